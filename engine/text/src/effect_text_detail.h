// What the transformed-text drawers share inside the module: clamping and measuring.
#pragma once

#include <algorithm>
#include <climits>
#include <cstdint>
#include <string_view>
#include <vector>

#include "engine/context.h"
#include "engine/text/effect_text.h"
#include "platform/gdi.h"

namespace rpt::engine::text::effect_detail {

using i64 = std::int64_t;

inline i32 clamp32(i64 v) { return static_cast<i32>(std::clamp<i64>(v, INT32_MIN, INT32_MAX)); }
// Truncation toward zero held to the i32 range; not-a-number gives 0.
inline i32 truncated(double v) {
    if (v != v) return 0;
    return static_cast<i32>(std::clamp(v, -2147483648.0, 2147483647.0));
}
// The extent of `count` bytes of Shift-JIS, or units of UTF-16 when `wide` is given, in the DC's font.
inline platform::gdi::Size extentOf(platform::gdi::Handle dc, const char* sjis, const char16_t* wide,
                                    std::size_t count) {
    platform::gdi::Size s;
    if (wide) platform::gdi::getTextExtentW(dc, std::u16string_view(wide, count), &s);
    else if (sjis) platform::gdi::getTextExtentA(dc, std::string_view(sjis, count), &s);
    return s;
}

// One character of a text, pointing into it: `count` bytes of Shift-JIS or units of UTF-16.
struct CharSpan {
    const char* sjis = nullptr;
    const char16_t* wide = nullptr;
    int count = 0;
};
// The characters of the text in order, in one pass (a double-byte pair or a surrogate pair is one).
std::vector<CharSpan> splitChars(EffectChars chars);

}  // namespace rpt::engine::text::effect_detail
