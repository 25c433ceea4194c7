// The small pieces of the multi-line layout: bounded record attributes, reversing a Shift-JIS line
// and the cell margins of turned characters.
#include <algorithm>
#include <cmath>

#include "engine/page_reader.h"
#include "engine/text/multiline.h"

namespace rpt::engine::text {
namespace {

// Turns a text record into bounded layout attributes, reverses a Shift-JIS line, and finds how far
// the drawing origin of a turned character moves within its cell. The record overloads share one
// copying step, so a bound changed there holds for all three record kinds. The reversal and the
// margin keep no state and depend on their arguments alone.
template <class T>
T clampTo(T v, T low, T high) {
    return std::clamp(v, low, high);
}

// The fields every generation keeps at the same place.
template <class Record>
TextAttributes commonAttributes(const Record& r) {
    TextAttributes a;
    a.place = r.align;
    a.widthRatio = clampTo<i16>(r.widthRatio, 25, 400);
    a.fontAngle = r.rotation;
    a.textAngle = r.direction;
    a.fontSize = clampTo<i16>(r.fontSize, 1, 10000);
    a.linePitch = r.linePitch;
    a.charPitch = r.charPitch;
    a.underline = r.underline;
    a.strikeOut = r.strikeOut;
    a.kinsoku = r.kinsoku;
    a.wordWrap = r.wordWrap;
    a.lineFeed = r.lineFeed;
    a.outline = r.outline;
    // A column count outside 1 to 5 becomes 1 instead of the nearest bound: 6 gives one column,
    // not five.
    a.columns = r.columns >= 1 && r.columns <= 5 ? r.columns : 1;
    a.columnGap = std::min<u8>(r.columnGap, 100);
    a.lineDistance = clampTo<i16>(r.lineDistance, 0, 100);
    a.indent = clampTo<i16>(r.indent, -100, 100);
    a.x = r.x;
    a.y = r.y;
    a.width = r.width;
    a.height = r.height;
    a.textColor = static_cast<u32>(r.textColor);
    a.backColor = static_cast<u32>(r.backColor);
    a.backMode = r.backMode;
    a.fill = r.fill;
    a.fineX = clampTo<i16>(r.fineX, -50, 50);
    a.fineY = clampTo<i16>(r.fineY, -50, 50);
    return a;
}

bool lead(char c) { return isSjisLeadByte(static_cast<unsigned char>(c)); }

}  // namespace

TextAttributes textAttributesOf(const model::TextRecord& r) { return commonAttributes(r); }
TextAttributes textAttributesOf(const model::DataRecord& r) { return commonAttributes(r); }
TextAttributes textAttributesOf(const model::Text2Record& r) {
    TextAttributes a = commonAttributes(r);
    a.outlineWidth = clampTo<i16>(r.outlineWidth, 0, 1000);
    a.outlineColor = static_cast<u32>(r.outlineColor);
    a.outlinePenStyle = r.outlinePenStyle;
    a.outlineCap = r.outlineCap;
    a.outlineJoin = r.outlineJoin;
    return a;
}

// Stops at a NUL before n and gives an empty string for n outside 1 to 512. Characters change
// places, but the bytes within one keep their order.
std::string textNReverse(const char* text, int n) {
    if (n <= 0 || n > 512) return {};
    int length = 0;
    while (length < n && text[length]) ++length;
    std::string out(static_cast<std::size_t>(length), '\0');
    for (int i = 0; i < length;) {
        const int k = lead(text[i]) && i + 1 < length ? 2 : 1;
        // A character lands as far from the end as it stood from the start: in A followed by a
        // two-byte character, A goes to byte 2 and the pair to bytes 0 and 1.
        std::copy(text + i, text + i + k, out.end() - i - k);
        i += k;
    }
    return out;
}

Margin GetMarginByFontAngle(int degrees, bool doubleByte, i32 width, i32 height) {
    if (degrees > 360) return {};
    constexpr double kPi = 3.14159265358979;
    const double w = width / 2.0, h = height / 2.0;
    const double radius = std::sqrt(h * h + w * w);
    const int a = 10 * degrees;
    // The turn at which the glyph's corner changes sides: 36.9 degrees for a square cell, 56.3 for
    // a half-width one.
    const int corner = doubleByte ? 369 : 563;
    const bool firstHalf = a <= 1269 + (doubleByte ? 0 : 194) || a > 3069 + (doubleByte ? 0 : 194);
    // Turning back by 180 degrees negates sine and cosine, and sign negates them again, so both
    // halves follow one circle round the cell's centre. A 20 by 20 double-byte cell at 90 degrees
    // has t = 531 and gives about (1.5, 21.3), returned times 1000.
    const int t = firstHalf ? a - corner : a - corner - 1800;
    const double rad = t * kPi / 1800;
    const double sign = firstHalf ? 1.0 : -1.0;
    const double x = w - sign * radius * std::cos(rad);
    const double y = h + sign * radius * std::sin(rad);
    return {static_cast<i64>(x * 1000), static_cast<i64>(y * 1000)};
}

}  // namespace rpt::engine::text
