// The device layer's calls into the PDF writer's font and text operations.
#pragma once

#include <cstdint>
#include <string>

#include "device/devicestate.h"

namespace rpt::device {

// Sets the writer's font; non-zero when the writer refuses it.
int selectPdfFont(DeviceState& d, const std::string& family, const std::string& trueTypePath, int size, int italic,
                  int bold, int pitch, int angle);

}  // namespace rpt::device
