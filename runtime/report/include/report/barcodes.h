// Barcodes drawn on the job's current page.
#pragma once

#include <cstdint>
#include <string>

#include "report/job.h"

namespace rpt::report {

// zevDrawBarcode at the job's scale on the job's page: positions, height and widths in 0.01 mm,
// data in Shift-JIS. Returns the drawn width in device units or a negative code.
int drawBarcodeOnJob(RuntimeJob& job, std::int32_t x, std::int32_t y, std::int32_t height, const char* options,
                     std::int32_t charGap, std::int32_t type, std::int32_t checkDigit, std::int32_t rotation,
                     const char* sjisData, std::string* out, std::int32_t* widthTwips);

}  // namespace rpt::report
