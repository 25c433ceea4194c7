// The small conversions the text drawers share: underline and strike-out codes to pens, and
// 0.01 mm lengths to device pixels.
#pragma once

#include "base/bytes.h"
#include "platform/gdi.h"

namespace rpt::engine::text {

// Maps an underline or strike-out code (its low byte) to a pen width in 0.01 mm (0: one pixel)
// and a pen style of the device API; 0, or -1 for a code above 7, leaving both untouched. Code 6
// is drawn as two solid lines 1 mm apart.
int GetUnderLineInfo(int code, i32* width, i32* style);
// A length in 0.01 mm as pixels at `dpi`: v x 1000 / (2540000 / dpi) in integers; 0 for a dpi
// of 0 or less, or one so high that the divisor is 0.
i32 mmtopx(i32 hundredthsMm, i32 dpi);

}  // namespace rpt::engine::text
