// Pictures drawn from memory onto the job's page.
#pragma once

#include <cstdint>
#include <span>
#include <string>

#include "report/job.h"

namespace rpt::report {

// Draws a 1-bit picture (rows top first, each padded to 4 bytes, bit 7 of a byte the leftmost
// pixel, a set bit dark) into the device rectangle (x, y, w, h), under `name`.
void drawMonoBitmap(RuntimeJob& job, const std::string& name, std::span<const std::uint8_t> rows,
                    std::int32_t columns, std::int32_t rowCount, std::int32_t x, std::int32_t y, std::int32_t w,
                    std::int32_t h);

}  // namespace rpt::report
