/*
 * Turns underline codes into a pen style and width, and lengths in hundredths of a millimetre into
 * pixels at a given resolution.
 */
#include "engine/text/text_pens.h"

#include <algorithm>
#include <cstdint>

namespace rpt::engine::text {

int GetUnderLineInfo(int code, i32* width, i32* style) {
    // none, dashed, dotted, dash-dot, dash-dot-dot, single, double, thick
    using namespace platform::gdi;
    static constexpr i32 kStyle[8] = {kPenNull, kPenDash, kPenDot, kPenDashDot, kPenDashDotDot,
                                      kPenSolid, kPenSolid, kPenSolid};
    static constexpr i32 kWidth[8] = {0, 0, 0, 0, 0, 0, 0, 50};
    const int k = code & 0xFF;
    // An unknown code leaves both outputs as they were, so the caller has to look at the result.
    if (k > 7) return -1;
    if (width) *width = kWidth[k];
    if (style) *style = kStyle[k];
    return 0;
}

i32 mmtopx(i32 hundredthsMm, i32 dpi) {
    if (dpi <= 0) return 0;
    // The divisor is cut to an integer before it is used. At 600 dpi it is 4233, so 2540 (one
    // inch) gives 2540000 / 4233 = 600 pixels. Above 2540000 dpi it would be 0, hence the check.
    const i32 divisor = 2540000 / dpi;
    if (divisor == 0) return 0;
    const std::int64_t px = std::int64_t{hundredthsMm} * 1000 / divisor;
    return static_cast<i32>(std::clamp<std::int64_t>(px, INT32_MIN, INT32_MAX));
}

}  // namespace rpt::engine::text
