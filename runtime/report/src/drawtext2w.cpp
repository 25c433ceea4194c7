// UTF-16 text layout: output characters, measuring, line breaking and the placement of the lines
// of a text in its record's box, with cells, indent, line modes, underline and strike-out.
#include "report/drawtext2w.h"

#include <algorithm>
#include <array>
#include <utility>

#include "device/device.h"
#include "device/fonts.h"
#include "pdf/pdffunc.h"
#include "report/units.h"
#include "textlayout.h"

namespace rpt::report {

using model::Text2Record;
using units16::i64;

// Converts in two truncating steps, first to whole pixels at the resolution and then by the zoom
// percentage, so a result of 7 pixels at zoom 50 gives 3. The zoom has to come second, because
// mm2px takes only the resolution.
i64 units16::marginToDevice(const DrawState& s, i64 m) {
    return i64{mm2px(static_cast<std::int32_t>(m * 10), s.resolutionX)} * s.zoom / 100;
}

// ---- Output characters -----------------------------------------------------------------------

namespace {

// Combining marks that stay with the character before them (bounds included), in ascending order.
constexpr std::array<std::pair<char16_t, char16_t>, 91> kCombiningRanges{{
    {0x0591, 0x05BD}, {0x05BF, 0x05BF}, {0x05C1, 0x05C2}, {0x05C4, 0x05C5}, {0x05C7, 0x05C7}, {0x0610, 0x0615},
    {0x064B, 0x065E}, {0x0670, 0x0670}, {0x06D6, 0x06DC}, {0x06DF, 0x06E4}, {0x06E7, 0x06E8}, {0x06EA, 0x06ED},
    {0x0711, 0x0711}, {0x0730, 0x074A}, {0x07A6, 0x07B0}, {0x0901, 0x0903}, {0x093C, 0x093C}, {0x093E, 0x094D},
    {0x0951, 0x0954}, {0x0962, 0x0963}, {0x0981, 0x0983}, {0x09BC, 0x09BC}, {0x09BE, 0x09C4}, {0x09C7, 0x09C8},
    {0x09CB, 0x09CD}, {0x09D7, 0x09D7}, {0x09E2, 0x09E3}, {0x0A01, 0x0A03}, {0x0A3C, 0x0A3C}, {0x0A3E, 0x0A42},
    {0x0A47, 0x0A48}, {0x0A4B, 0x0A4D}, {0x0A70, 0x0A71}, {0x0A81, 0x0A83}, {0x0ABC, 0x0ABC}, {0x0ABE, 0x0AC5},
    {0x0AC7, 0x0AC9}, {0x0ACB, 0x0ACD}, {0x0AE2, 0x0AE3}, {0x0B01, 0x0B03}, {0x0B3C, 0x0B3C}, {0x0B3E, 0x0B43},
    {0x0B47, 0x0B48}, {0x0B4B, 0x0B4D}, {0x0B56, 0x0B57}, {0x0B82, 0x0B82}, {0x0BBE, 0x0BC2}, {0x0BC6, 0x0BC8},
    {0x0BCA, 0x0BCD}, {0x0BD7, 0x0BD7}, {0x0C01, 0x0C03}, {0x0C3E, 0x0C44}, {0x0C46, 0x0C48}, {0x0C4A, 0x0C4D},
    {0x0C55, 0x0C56}, {0x0C82, 0x0C83}, {0x0CBC, 0x0CBC}, {0x0CBE, 0x0CC4}, {0x0CC6, 0x0CC8}, {0x0CCA, 0x0CCD},
    {0x0CD5, 0x0CD6}, {0x0D02, 0x0D03}, {0x0D3E, 0x0D43}, {0x0D46, 0x0D48}, {0x0D4A, 0x0D4D}, {0x0D57, 0x0D57},
    {0x0D82, 0x0D83}, {0x0DCA, 0x0DCA}, {0x0DCF, 0x0DD1}, {0x0DD4, 0x0DD4}, {0x0DD6, 0x0DD6}, {0x0DD8, 0x0DDF},
    {0x0DF2, 0x0DF3}, {0x0E31, 0x0E31}, {0x0E33, 0x0E3A}, {0x0E47, 0x0E4E}, {0x0EB1, 0x0EB1}, {0x0EB3, 0x0EBC},
    {0x0EC8, 0x0ECD}, {0x0F18, 0x0F19}, {0x0F35, 0x0F35}, {0x0F37, 0x0F37}, {0x0F39, 0x0F39}, {0x0F3E, 0x0F3F},
    {0x0F71, 0x0F84}, {0x0F86, 0x0F87}, {0x0F90, 0x0F97}, {0x0F99, 0x0FBC}, {0x17B6, 0x17D2}, {0x17DD, 0x17DD},
    {0x18A9, 0x18A9},
}};

bool isHighSurrogate(char16_t u) { return u >= 0xD800 && u <= 0xDBFF; }

// Units that end an output character at once, before the mark table is consulted.
bool endsOutputChar(char16_t u) {
    // None of these ranges overlaps the mark table, so the test only saves getOutChars a search
    // for the commonest text. The zero test also stops its scan at the terminator.
    return u == 0 || u == u'\n' || u == u'\r' || (u >= 0x20 && u <= 0x7F) || (u >= 0x3040 && u <= 0x30FF) ||
           (u >= 0x4E00 && u <= 0x9FFF);
}

bool isBreakUnit(char16_t u) { return u == 0 || u == u'\n' || u == u'\r'; }

}  // namespace

int isCombiningMark16(char16_t u) {
    // Finds the first range that starts after u; the one before it is then the only range that can
    // hold u. This relies on the table staying sorted and free of overlaps. For 0x05BE the search
    // lands on 0x05BF, steps back to 0x0591-0x05BD and returns 0.
    auto it = std::upper_bound(kCombiningRanges.begin(), kCombiningRanges.end(), u,
                               [](char16_t v, const std::pair<char16_t, char16_t>& r) { return v < r.first; });
    if (it == kCombiningRanges.begin()) return 0;
    --it;
    return u <= it->second ? 1 : 0;
}

// Number of units in the output character at index: a surrogate pair, or a base unit with the
// marks after it. It is at least 1 even at the terminator, so loops that step by it always
// advance. For 0x0E01 0x0E31 0x0E48 it returns 3, as both later units are in the mark table.
int getOutChars(const char16_t* text, int index) {
    const char16_t u = text[index];
    if (u == 0) return 1;
    // A pair takes no marks; a high surrogate before the terminator stands alone so that nothing
    // past the text is read.
    if (isHighSurrogate(u)) return text[index + 1] != 0 ? 2 : 1;
    // The first unit is not looked up in the table, so a mark with no base before it counts as a
    // character and collects the marks that follow.
    int n = 1;
    while (!endsOutputChar(text[index + n]) && isCombiningMark16(text[index + n])) ++n;
    return n;
}

// Counts output characters that start within the first `units` units. One that starts inside and
// ends beyond still counts as a whole character.
int GetCharNum(const char16_t* text, int units) {
    int count = 0;
    for (int i = 0; i < units && text[i] != 0; i += getOutChars(text, i)) ++count;
    return count;
}

// Half width is ASCII from 0x0001 to 0x007E and the half-width katakana block; all other values,
// including 0 and 0x007F, count as full width.
int isFullWidth16(char16_t u) { return (u >= 0x0001 && u <= 0x007E) || (u >= 0xFF61 && u <= 0xFF9F) ? 0 : 1; }

// Class 2 is the commas and full stops, class 3 the horizontal bar, and class 1 the brackets,
// vertical bar, wave dash, low line and colon. Everything else is 0.
int checkVerticalCharW(char16_t u) {
    switch (u) {
        case 0x3002: case 0x3001: case 0xFF0C: case 0xFF0E:
            return 2;
        case 0x2015:
            return 3;
        case 0xFF08: case 0xFF09: case 0xFF3B: case 0xFF3D: case 0x300C: case 0x300D:
        case 0xFF5B: case 0xFF5D: case 0xFF5C: case 0x301C: case 0xFF3F: case 0xFF1A:
            return 1;
        default:
            return 0;
    }
}

// The range is the private use area of the basic plane.
int IsUnicodeGaiji(char16_t u) { return u >= 0xE000 && u <= 0xF8FF ? 1 : 0; }

// Word units are visible ASCII without the hyphen (45), plus 127. Space and hyphen are therefore
// the places in English text where EngWordLapW can end a line.
int WordCheckW(const char16_t* text, int index) {
    const char16_t u = text[index];
    return (u >= 33 && u <= 44) || (u >= 46 && u <= 127) ? 1 : 0;
}

std::u16string textNReverseW(const char16_t* text, int units) {
    std::u16string out;
    if (units <= 0) return out;
    out.reserve(static_cast<std::size_t>(units));
    // Output characters from the last to the first, each with its units in their own order.
    std::vector<std::pair<int, int>> chars;
    for (int i = 0; i < units && text[i] != 0;) {
        // Clipped to the units left, so a pair or marked letter that straddles the limit adds only
        // its part inside and the copy never exceeds `units`.
        const int n = std::min(getOutChars(text, i), units - i);
        chars.emplace_back(i, n);
        i += n;
    }
    for (auto it = chars.rbegin(); it != chars.rend(); ++it) out.append(text + it->first, static_cast<std::size_t>(it->second));
    return out;
}

// ---- Measuring -------------------------------------------------------------------------------------

bool measuresByHeight16(const Text2Record& r) {
    // Decides which extent of a character runs along the line. Turning text to within 44 degrees
    // of 90 or 270 swaps the axes: horizontal text at 90 is measured by height and vertical text
    // at 90 by width. At exactly 45 or 135 degrees the text still counts as unturned.
    const int a = r.rotation;
    const bool turned = (a >= 46 && a <= 134) || (a >= 226 && a <= 314);
    const bool vertical = r.direction == 1 || r.direction == 3;
    const bool horizontal = r.direction == 0 || r.direction == 2;
    return (vertical && !turned) || (horizontal && turned);
}

// `count` is in output characters, not units; callers holding units convert with GetCharNum first.
// Widths and heights are both summed, so the height is the length of the characters stacked in a
// column, not the height of a line. Either result pointer may be null.
int GetFontSize2W(RuntimeJob& job, const char16_t* text, int count, i64* width, i64* height) {
    i64 w = 0, h = 0;
    int i = 0;
    for (int k = 0; k < count && text[i] != 0; ++k) {
        const int n = getOutChars(text, i);
        device::TextSize size;
        device::g_intfunGetTextExtentPoint32W(job.device, text + i, n, &size);
        w += size.cx;
        h += size.cy;
        i += n;
    }
    if (width) *width = w;
    if (height) *height = h;
    return 0;
}

namespace {

// Extent of one output character along the line (extent units).
i64 charAdvance(RuntimeJob& job, const char16_t* text, bool byHeight) {
    i64 w = 0, h = 0;
    GetFontSize2W(job, text, 1, &w, &h);
    return byHeight ? h : w;
}

}  // namespace

// Length of the text along the line in thousandths of an extent unit, the scale that the breaking
// functions compare with box lengths. Character spacing is not included.
i64 GetTextPixels2W(RuntimeJob& job, const char16_t* text, int units, bool byHeight) {
    if (units <= 0) return 0;
    if (byHeight) {
        i64 sum = 0;
        for (int i = 0; i < units && text[i] != 0; i += getOutChars(text, i)) sum += charAdvance(job, text + i, true);
        return sum * 1000;
    }
    i64 w = 0;
    GetFontSize2W(job, text, GetCharNum(text, units), &w, nullptr);
    return w * 1000;
}

// ---- Breaking ----------------------------------------------------------------------------------------

int GetByteByWidth2W(RuntimeJob& job, const char16_t* text, i64 length, i64 spacing, bool byHeight) {
    // Returns how many units fit in `length`, or 0 when the text starts with a break or is empty.
    // In every other case the result is at least 1, which keeps the callers' loops moving.
    if (isBreakUnit(text[0])) return 0;
    i64 run = 0;
    int i = 0;
    for (i64 k = 0;; ++k) {
        const int n = getOutChars(text, i);
        run += charAdvance(job, text + i, byHeight) * 1000;
        // Character k has k spacings before it. With advances of 400, spacing 100 and length 850
        // in the same scale, the second character ends at 900, so the line keeps one. At length
        // 950 it fits, and the loop stops there because another spacing would reach 1000.
        if (run + spacing * k >= length || run + spacing * (k + 1) >= length) {
            // The first character always stays on the line, however long it is.
            return (run + spacing * k <= length || k == 0) ? i + n : i;
        }
        // A break unit ends the line without being counted; the caller has to step over it.
        if (isBreakUnit(text[i + n])) return i + n;
        i += n;
    }
}

// When the last unit of the line is in the tail or head list, the break moves one output character
// further on. Lines of at most one unit, and breaks at the end of the text or at a CR, stay as
// they are.
int KinsokuShoriW(const DrawState& s, const char16_t* text, int index) {
    if (index <= 1 || text[index] == 0 || text[index] == u'\r') return index;
    const char16_t before = text[index - 1];
    // The list lengths are clamped to the array sizes, so a wrong length in the state cannot make
    // the search read past the arrays.
    const int tail = std::clamp(s.tailListLength16, 0, static_cast<int>(std::size(s.tailList16)));
    const int head = std::clamp(s.headListLength16, 0, static_cast<int>(std::size(s.headList16)));
    const bool listed = std::find(s.tailList16, s.tailList16 + tail, before) != s.tailList16 + tail ||
                        std::find(s.headList16, s.headList16 + head, before) != s.headList16 + head;
    // The character at the break comes along whole, so a surrogate pair or a marked letter is
    // never cut.
    return listed ? index + getOutChars(text, index) : index;
}

// Moves a break that falls inside a word back to the start of that word. In "ab cdef" with index 5
// the scan stops at the space at 2 and returns 3, so "cdef" goes to the next line.
int EngWordLapW(const char16_t* text, int index) {
    if (index < 1 || text[index] == 0 || !WordCheckW(text, index) || !WordCheckW(text, index - 1)) return index;
    int n = index - 2;
    while (n > 0 && WordCheckW(text, n)) --n;
    // With no earlier break point beyond unit 0 the word is cut at the original index; moving back
    // would leave an empty or nearly empty line.
    return n <= 0 ? index : n + 1;
}

int GetOneLineByte2W(RuntimeJob& job, const DrawState& s, i64 horizontal, i64 vertical, i64 spacing,
                     const Text2Record& r, bool wordWrap, bool kinsoku, const char16_t* text) {
    const bool verticalText = r.direction == 1 || r.direction == 3;
    int n = GetByteByWidth2W(job, text, verticalText ? vertical : horizontal, spacing, measuresByHeight16(r));
    if (kinsoku) {
        // With word wrap on, a second pass checks the character that the first one pulled in, so
        // the line can grow by up to two characters. The word check must come last, since these
        // passes can move the break into the middle of a word.
        n = KinsokuShoriW(s, text, n);
        if (wordWrap) n = KinsokuShoriW(s, text, n);
    }
    if (wordWrap) n = EngWordLapW(text, n);
    return n;
}

// Fills `table` with the units of each line, line breaks not counted, and returns the number of
// lines. The table needs room for kMaxLines16 entries. "AB\r\n\r\nC" gives 2, 0, 1;
// DrawMultiLine2W has to skip the same breaks to stay in step with it.
int GetLineBytes2W(RuntimeJob& job, const DrawState& s, i64 horizontal, i64 vertical, i64 spacing, i64 indent,
                   const Text2Record& r, bool wordWrap, bool kinsoku, const char16_t* text, int* table) {
    const bool verticalText = r.direction == 1 || r.direction == 3;
    int lines = 0;
    int pos = 0;
    bool paragraph = true;
    while (lines < kMaxLines16) {
        if (text[pos] == 0) break;
        if (text[pos] == u'\r') {
            table[lines++] = 0;
            ++pos;
            if (text[pos] == u'\n') ++pos;
            continue;
        }
        i64 h = horizontal, v = vertical;
        i64 cut = 0;
        // A positive indent shortens the first line of a paragraph, a negative one the lines after
        // it. Only the dimension along the line is reduced.
        if (paragraph && indent >= 0) cut = indent;
        else if (!paragraph && indent < 0) cut = -indent;
        (verticalText ? v : h) -= cut;
        const int n = GetOneLineByte2W(job, s, h, v, spacing, r, wordWrap, kinsoku, text + pos);
        // Zero means the text here begins with a break unit. Going on would record empty lines at
        // the same position until the table is full.
        if (n <= 0) break;
        table[lines++] = n;
        pos += n;
        paragraph = false;
        if (text[pos] == u'\r') {
            ++pos;
            if (text[pos] == u'\n') ++pos;
            paragraph = true;
        }
    }
    return lines;
}

// ---- Placing the lines in the box ------------------------------------------------------------------

namespace {

struct LinePen {
    int style = 5, width = 0;
};

// Pen of an underline or strike-out type: 1 to 4 broken, 5 and 6 solid, 7 solid and 0.5 mm wide.
LinePen linePenFor(const DrawState& s, int type) {
    static constexpr int kStyles[8] = {5, 1, 2, 3, 4, 0, 0, 0};
    LinePen pen;
    if (type < 0 || type > 7) return pen;
    pen.style = kStyles[type];
    const int widthMm100 = type == 7 ? 50 : 0;
    // Rounded up, so zoom cannot thin a non-zero width to 0: 3 pixels at zoom 50 give 2, and 1
    // pixel at zoom 10 still gives 1.
    pen.width = static_cast<int>((i64{mmtopx(widthMm100, s.resolutionX)} * s.zoom + 99) / 100);
    return pen;
}

// Draws the underline and strike-out of the lines of one DrawMultiLine2W call. It holds references
// to the job and the state, so it must not outlive that call.
struct Decorations {
    RuntimeJob& job;
    const DrawState& s;
    int colour;
    int underline, strike;
    LinePen underlinePen, strikePen;
    i64 distance;  // underline distance, device units
    i64 gap;       // half the distance of a double line, device units
    int lastPen = 0;  // 1 underline, 2 strike-out: the pen this layout selected last

    void select(int which) {
        if (lastPen == which) return;  // a pen the line drawer selected in between goes unnoticed
        const LinePen& p = which == 1 ? underlinePen : strikePen;
        device::g_intfunCreatePen(job.device, p.style, p.width, colour, 2, 2);
        // An open PDF document is also given the line colour directly, in addition to the pen.
        if (job.device.writer && job.device.docOpen && job.device.deviceKind == device::kDevicePdf)
            pdf::PdfLib_set_LineColor(job.device.writer, colour);
        lastPen = which;
    }
    void line(i64 x1, i64 y1, i64 x2, i64 y2) {
        device::g_intfunDrawLine(job.device, static_cast<int>(x1), static_cast<int>(y1), static_cast<int>(x2),
                                 static_cast<int>(y2));
    }
    void draw(const LineRect16& rc, bool horizontal) {
        if (underline != 0) {
            select(1);
            if (horizontal) {
                line(rc.left, rc.bottom + distance, rc.right, rc.bottom + distance);
                // The second line of a double underline lies 2 * gap further from the text,
                // whereas a double strike-out is spread by one gap to each side of the middle. The
                // spacing between the two lines is the same in both.
                if (underline == 6) line(rc.left, rc.bottom + distance + 2 * gap, rc.right, rc.bottom + distance + 2 * gap);
            } else {
                // For vertical text the underline runs down the left side, and a larger distance
                // moves it further left.
                line(rc.left - distance, rc.top, rc.left - distance, rc.bottom);
                if (underline == 6) line(rc.left - distance - 2 * gap, rc.top, rc.left - distance - 2 * gap, rc.bottom);
            }
        }
        if (strike != 0) {
            select(2);
            if (horizontal) {
                const i64 mid = (i64{rc.top} + rc.bottom) / 2;
                if (strike == 6) {
                    line(rc.left, mid - gap, rc.right, mid - gap);
                    line(rc.left, mid + gap, rc.right, mid + gap);
                } else {
                    line(rc.left, mid, rc.right, mid);
                }
            } else {
                const i64 mid = (i64{rc.left} + rc.right) / 2;
                if (strike == 6) {
                    line(mid - gap, rc.top, mid - gap, rc.bottom);
                    line(mid + gap, rc.top, mid + gap, rc.bottom);
                } else {
                    line(mid, rc.top, mid, rc.bottom);
                }
            }
        }
    }
};

}  // namespace

// Works in two passes: GetLineBytes2W first splits the whole text into lines, then the loop places
// each one and hands it to DrawSingleLineText2W. Lengths that decide what fits are in layout units
// and positions in 1/1000 device unit, so most measures exist in both and must not be mixed.
int DrawMultiLine2W(RuntimeJob& job, DrawState& s, const Text2Record& r, int trueTypeFlag, const char16_t* text,
                    int align) {
    if (!text || text[0] == 0) return 0;
    int penStyle = 0, penWidth = 0, penColour = 0, penJoin = 0, penCap = 0;
    // The decorations select pens of their own, so the current pen is saved here and put back at
    // the end.
    device::g_intfunGetPen(job.device, &penStyle, &penWidth, &penColour, &penJoin, &penCap);

    using namespace units16;
    const bool horizontal = !(r.direction == 1 || r.direction == 3);
    // Mode 0 stacks lines from the top down, or columns from right to left; mode 1 runs the
    // opposite way. Modes 2 to 4 draw a single line at the starting edge, in the middle or at the
    // far edge.
    const int mode = r.lineFeed;
    const int ratio = r.widthRatio;

    // Box, and its equal cells when divided.
    // The text lays out in the box less its margins on both sides; the start point adds the
    // margin below.
    const i64 marginX = marginToDevice(s, r.fineX), marginY = marginToDevice(s, r.fineY);
    const i64 left = posXToMilli(s, r.x) / 1000, right = posXToMilli(s, i64{r.x} + r.width) / 1000;
    const i64 top = posYToMilli(s, r.y) / 1000, bottom = posYToMilli(s, i64{r.y} + r.height) / 1000;
    i64 boxW = layout::innerLayoutLength(left, right, marginX, s.resolutionX, s.zoom);
    i64 boxH = layout::innerLayoutLength(top, bottom, marginY, s.resolutionX, s.zoom);
    const int cells = r.columns;
    const bool divided = cells >= 2 && cells <= 5;
    const i64 gap = pointsToLayout(s, r.columnGap);
    // The gaps are taken out before dividing: a length of 1000 with three cells and a gap of 50
    // leaves (1000 - 100) / 3 = 300 each. Horizontal text divides the width, vertical text the
    // height.
    if (divided) (horizontal ? boxW : boxH) = ((horizontal ? boxW : boxH) - (cells - 1) * gap) / cells;

    // Single-line modes may run half a character past the box before they break.
    i64 lengthW = boxW, lengthH = boxH;
    if (mode >= 2 && mode <= 4) {
        if (horizontal) {
            i64 half = halfSizeToLayout(s, r.fontSize);
            if (ratio != 100) half = half * ratio / 100;
            lengthW += half;
        } else {
            lengthH += halfSizeToLayout(s, r.fontSize);
        }
    }
    // The stored pitch is biased by 128, so 128 means no extra spacing and smaller values draw the
    // characters together.
    const i64 spacing = pointsToLayout(s, i64{r.charPitch} - 128);
    const i64 indent = pointsToLayout(s, r.indent);
    const bool wordWrap = r.wordWrap == 1;
    std::vector<int> table(kMaxLines16);
    const int lines = GetLineBytes2W(job, s, lengthW, lengthH, spacing, indent, r, wordWrap, r.kinsoku == 1, text,
                                     table.data());

    // Steps across lines (1/1000 device unit).
    const i64 pitch10 = (i64{r.linePitch} - 128) * 10;
    i64 half = r.fontSize / 2;
    if (ratio != 100) half = half * ratio / 100;
    const i64 lineStep = sizeToMilli(s, r.fontSize + pitch10);
    // The width ratio narrows the glyph part of a column but not the added pitch. Size 100, ratio
    // 80 and pitch 130 give 2 * (40 + 20) = 120.
    const i64 columnStep = 2 * sizeToMilli(s, half + pitch10);
    const i64 lineStepLayout = sizeToLayout(s, r.fontSize + pitch10);
    const i64 columnStepLayout = 2 * sizeToLayout(s, half + pitch10);
    const i64 sizeLayout = sizeToLayout(s, r.fontSize);

    // Start point (margins included).
    i64 x0 = (marginX + left) * 1000;
    i64 y0 = (marginY + top) * 1000;
    const i64 boxWMilli = layout::innerMilli(left, right, marginX), boxHMilli = layout::innerMilli(top, bottom, marginY);
    // Reverse line order starts one font size above the lower edge, so that the first line stands
    // inside the box. Vertical text in the other modes likewise starts one column in from the
    // right edge.
    if (mode == 1 && horizontal) y0 += boxHMilli - sizeToMilli(s, r.fontSize);
    if (mode != 1 && !horizontal) x0 += boxWMilli - 2 * sizeToMilli(s, half);

    const int colour = s.colorMode ? r.textColor : 0;
    // Types above 7 draw no line. A lineDistance of 50 gives distance 0, which puts the underline
    // on the edge of the line's rectangle.
    Decorations deco{job, s, colour, r.underline <= 7 ? r.underline : 0, r.strikeOut <= 7 ? r.strikeOut : 0,
                     linePenFor(s, r.underline), linePenFor(s, r.strikeOut),
                     i64{mm2px(static_cast<std::int32_t>(i64{r.lineDistance} * 10 - 500), s.resolutionX)} * s.zoom / 100,
                     i64{mmtopx(50, s.resolutionX)} * s.zoom / 100};

    // Cells: in reverse line order the text starts in the last one.
    int cell = divided && mode == 1 ? cells - 1 : 0;
    // Each start is computed from x0 and y0 rather than from the previous cell, so rounding does
    // not add up from cell to cell.
    auto cellStart = [&](int c, i64& cx, i64& cy) {
        cx = x0;
        cy = y0;
        if (!divided) return;
        if (horizontal) cx += c * layoutToMilli(s, gap + boxW);
        else cy += c * layoutToMilli(s, gap + boxH);
    };
    i64 cellX = 0, cellY = 0;
    cellStart(cell, cellX, cellY);

    int pos = 0;
    bool paragraph = true;
    int k = 0;
    for (int line = 0; line < lines; ++line) {
        const int units = table[static_cast<std::size_t>(line)];
        // Must be read before pos moves on: the unit just behind the line tells the line drawer
        // whether the paragraph ends here.
        const char16_t after = text[pos + units];
        const bool endsParagraph = after == u'\n' || after == u'\r' || after == 0;

        if (divided && (horizontal ? boxH < k * lineStepLayout + sizeLayout
                                   : boxW < k * columnStepLayout + sizeLayout * 3 / 2)) {
            k = 0;
            cell += mode == 0 ? 1 : -1;
            cellStart(cell, cellX, cellY);
        }
        i64 x = cellX, y = cellY;
        if (horizontal) y += (mode == 1 ? -1 : 1) * k * lineStep;
        else x += (mode == 1 ? 1 : -1) * k * columnStep;

        // Indent: the first line of a paragraph when positive, the others when negative.
        i64 cut = 0;
        if (paragraph && r.indent > 0) cut = r.indent;
        else if (!paragraph && r.indent < 0) cut = -i64{r.indent};
        // The same indent in both scales: one moves the start point, the other shortens the room
        // for the characters.
        const i64 cutMilli = pointsToMilli(s, cut), cutLayout = pointsToLayout(s, cut);
        i64 width = boxW, height = boxH;
        switch (r.direction) {
            case 0: x += cutMilli; width -= cutLayout; break;
            case 1: y += cutMilli; height -= cutLayout; break;
            // For directions 2 and 3 the start point stays and only the length shrinks, so the
            // indent opens at the right or lower end.
            case 2: width -= cutLayout; break;
            case 3: height -= cutLayout; break;
            default: break;
        }
        if (mode == 3) {
            // Half of the room left over goes before the line: box 100 and step 20 move it by 40.
            // Mode 4 uses all of it, 80.
            if (horizontal) y += (boxHMilli - lineStep) / 2;
            else x += columnStep / 2 - (boxWMilli - columnStep / 2) / 2;
        } else if (mode == 4) {
            if (horizontal) y += boxHMilli - lineStep;
            else x += columnStep - boxWMilli;
        }

        LineRect16 rect;
        const int hidden = DrawSingleLineText2W(job, x, y, width, height, spacing, r, wordWrap, paragraph,
                                                endsParagraph, trueTypeFlag, s, &rect, units, text + pos, align);
        // A non-zero result or an unset rectangle leaves the line without underline and
        // strike-out.
        if (hidden == 0 && rect.set) deco.draw(rect, horizontal);
        // Single-line modes draw just the first entry of the table; text that broke onto later
        // lines is not drawn.
        if (mode >= 2 && mode <= 4) break;

        pos += units;
        paragraph = false;
        // Skips CR or CR LF just as GetLineBytes2W did. An entry of 0 adds nothing to pos, so this
        // step alone moves past an empty line.
        if (text[pos] == u'\r') {
            ++pos;
            if (text[pos] == u'\n') ++pos;
            paragraph = true;
        }
        ++k;
    }
    device::g_intfunCreatePen(job.device, penStyle, penWidth, penColour, penJoin, penCap);
    return 0;
}

}  // namespace rpt::report
