// UTF-16 characters, columns and line breaking. Sums run in 64 bits, as in the Shift-JIS breaker.
#include "engine/text/utf16_text.h"

#include <algorithm>
#include <array>
#include <climits>

namespace rpt::engine::text {
namespace {

constexpr char16_t kCR = u'\r', kLF = u'\n';

// The terminator counts as a line end, so a scan that tests this cannot run past the text.
bool endsLine(char16_t c) { return c == 0 || c == kCR || c == kLF; }
bool highSurrogate(char16_t c) { return c >= 0xD800 && c <= 0xDBFF; }

// Marks that join the character before them, inclusive ranges in ascending order.
struct UnitRange {
    char16_t first, last;
};
// isCombiningUnit searches this table by halves, so the ranges must stay ascending and must not
// overlap. The size has to match the entries: a larger one would append zero ranges at the end and
// break the order.
constexpr std::array<UnitRange, 91> kCombiningRanges{{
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

// Factor from a measured extent to the real one: 1 up to size 500, 2 up to 1000, 4 above. Every
// sum of extents here has to apply it exactly once.
i32 measureScale(const TextLayoutStyle& style) { return style.fontSize > 1000 ? 4 : style.fontSize > 500 ? 2 : 1; }

// The advance along the line in thousandths: an extent of 12 at font size 600 gives 12 x 2 x 1000
// = 24000. Limits and pitches compared with it must be in thousandths too.
i64 advance(WideCharMeasurer& m, const char16_t* c, int units, bool alongHeight, const TextLayoutStyle& style) {
    const CharExtent e = m.measure(c, units);
    return i64{alongHeight ? e.cy : e.cx} * measureScale(style) * 1000;
}

// Units 33 to 127 except the hyphen (45). A space, a hyphen or anything beyond ASCII therefore
// ends a word, and the line may break next to it.
bool wordUnit(char16_t u) { return (u >= 33 && u <= 44) || (u >= 46 && u <= 127); }

i32 clamp32(i64 v) { return static_cast<i32>(std::clamp<i64>(v, INT32_MIN, INT32_MAX)); }

// How a character is taken: by output characters or unit by unit.
using CharUnits = int (*)(const char16_t* text, int pos);
int oneUnit(const char16_t*, int) { return 1; }

// Adds up both the widths and the heights of the characters, so that either output can serve as
// the length of a run, across or down. `height` is a sum, not the tallest character. Either
// pointer may be null.
int fontSize(CharUnits units, WideCharMeasurer& m, const char16_t* text, int count, i32* width, i32* height,
             const TextLayoutStyle& style) {
    i64 w = 0, h = 0;
    for (int i = 0; i < count && text[i];) {
        const int k = units(text, i);
        const CharExtent e = m.measure(text + i, k);
        w += e.cx;
        h += e.cy;
        i += k;
    }
    if (width) *width = clamp32(w * measureScale(style));
    if (height) *height = clamp32(h * measureScale(style));
    return 0;
}

// `count` limits where a character may begin, not where it ends: a character of several units that
// starts inside the range is measured whole.
i64 textPixels(CharUnits units, WideCharMeasurer& m, const char16_t* text, int count, bool alongHeight,
               const TextLayoutStyle& style) {
    i64 sum = 0;
    for (int i = 0; i < count && text[i];) {
        const int k = units(text, i);
        sum += advance(m, text + i, k, alongHeight, style);
        i += k;
    }
    return sum;
}

// Returns how many units of `text` go on one line. The pitch is counted between characters, so the
// last one needs no pitch after it. With advances of 10000, a pitch of 2000 and a limit of 23000,
// two characters take 22000 and fit; a third pitch step would reach 24000, so the line ends there
// with 2.
int byteByWidth(CharUnits units, WideCharMeasurer& m, const char16_t* text, i64 limit, i64 pitch, bool alongHeight,
                const TextLayoutStyle& style) {
    i64 total = 0, taken = 0;
    int pos = 0;
    while (!endsLine(text[pos])) {
        const int k = units(text, pos);
        total += advance(m, text + pos, k, alongHeight, style);
        const i64 withPitch = total + pitch * taken;
        if (withPitch >= limit || total + pitch * (taken + 1) >= limit) {
            if (withPitch <= limit) return pos + k;
            // Taking at least one character keeps the line breaker moving; a result of 0 would
            // leave it at the same position.
            return pos == 0 ? k : pos;  // a character too long alone still gets a line
        }
        ++taken;
        pos += k;
    }
    return pos;
}

using OneLine = int (*)(WideCharMeasurer&, const TextDrawEnv&, i64, i64, i64, const TextLayoutStyle&, bool, bool,
                        const char16_t*);

// A CR ends a paragraph and takes an LF after it along; an LF alone ends the layout.
int lineBytes(OneLine oneLine, WideCharMeasurer& target, WideCharMeasurer& reference, const TextDrawEnv& env,
              i64 width, i64 height, i64 pitch, i64 indent, const TextLayoutStyle& style, bool wordWrap,
              bool kinsoku, const char16_t* text, LineTable& table) {
    // The device is chosen once for the whole table, so that all lines of a text are broken with
    // the same advances.
    WideCharMeasurer& m = env.outputKind == 2 || env.outputKind == 9 ? target : reference;
    return breakIntoLines(text, width, height, indent, isVerticalWriting(style), table,
                          [&](i64 w, i64 h, const char16_t* at) {
                              return oneLine(m, env, w, h, pitch, style, wordWrap, kinsoku, at);
                          });
}

}  // namespace

CharExtent FixedAdvanceWideMeasurer::measure(const char16_t* character, int units) {
    // Only the first unit decides, so a base character with its marks has the advance of the base
    // alone.
    return {units > 0 && IsWideCharW(character[0]) ? double_ : single_, height_};
}

CharExtent DeviceWideCharMeasurer::measure(const char16_t* character, int units) {
    namespace gdi = platform::gdi;
    if (units <= 0) return {};
    // The cache holds advances of one font. The DC is asked for its current font at each call,
    // because callers may select another between two measurements.
    const gdi::Handle font = gdi::getCurrentObject(dc_, gdi::kObjectFont);
    if (font != font_) {  // another font was selected since: its advances differ
        cache_.clear();
        font_ = font;
    }
    // Only single units are cached. A surrogate pair or a character with marks goes to the device
    // each time, since the key has room for one unit.
    if (units == 1)
        if (const auto it = cache_.find(character[0]); it != cache_.end()) return it->second;
    gdi::Size size;
    // A failed measurement counts as zero size and is not stored, so the next call asks the device
    // again.
    if (!gdi::getTextExtentW(dc_, std::u16string_view(character, static_cast<std::size_t>(units)), &size)) return {};
    const CharExtent e{size.cx, size.cy};
    if (units == 1) cache_.emplace(character[0], e);
    return e;
}

bool isCombiningUnit(char16_t u) {
    // This test and the next are shortcuts for common characters: no range of the table reaches
    // into them, so they change the speed and not the answer.
    if (u == 0 || u == kCR || u == kLF || (u >= 0x20 && u <= 0x7F)) return false;
    if ((u >= 0x3040 && u <= 0x30FF) || (u >= 0x4E00 && u <= 0x9FFF)) return false;
    // Finds the first range that ends at or after `u`; `u` is a mark if that range also begins at
    // or before it. For 0x05C3 the search stops at 0x05C4 to 0x05C5, which begins too late, so the
    // answer is false.
    const auto it = std::lower_bound(kCombiningRanges.begin(), kCombiningRanges.end(), u,
                                     [](const UnitRange& r, char16_t v) { return r.last < v; });
    return it != kCombiningRanges.end() && it->first <= u;
}

// Number of units drawn as one character, never less than 1, even at the terminator. Loops
// therefore have to test for the terminator themselves, or they would step over it.
int getOutChars(const char16_t* text, int pos) {
    if (text[pos] == 0) return 1;
    // A high surrogate takes whatever nonzero unit follows it, without a check that it is a low
    // one. Marks after a pair are not joined to it and count as characters of their own.
    if (highSurrogate(text[pos])) return text[pos + 1] != 0 ? 2 : 1;
    int k = 1;
    while (isCombiningUnit(text[pos + k])) ++k;
    return k;
}

int GetCharNum(const char16_t* text, int units) {
    int n = 0;
    for (int i = 0; i < units && text[i]; i += getOutChars(text, i)) ++n;
    return n;
}

// One column for units 1 to 126 and the half-width katakana block, two for everything else.
bool IsWideCharW(char16_t u) { return !((u >= 1 && u <= 126) || (u >= 0xFF61 && u <= 0xFF9F)); }

// Counts unit by unit, not by output characters: a surrogate pair adds four columns, and a
// combining mark adds its own.
int GetColumnCountW(const char16_t* text) {
    int columns = 0;
    for (; *text; ++text) columns += IsWideCharW(*text) ? 2 : 1;
    return columns;
}

// Copies whole units while they fit: with 3 columns and two wide characters only the first is
// copied, as one column is left for the second. The terminator is written along with each unit, so
// `dest` needs room for one unit more than it receives and stays untouched when nothing is copied.
int CopyByColumnsW(char16_t* dest, const char16_t* src, int columns) {
    int used = 0;
    for (int i = 0; src[i]; ++i) {
        const bool wide = IsWideCharW(src[i]);
        if (wide && columns - used < 2) break;
        dest[i] = src[i];
        dest[i + 1] = 0;
        used += wide ? 2 : 1;
        if (used >= columns) break;
    }
    return 0;
}

int WordCheckW(const char16_t* text, int pos) { return pos >= 0 && wordUnit(text[pos]) ? 1 : 0; }

// Moves a break that falls inside a word back to the word's start. In "ab cdef" a break at 5 lies
// between d and e; the scan finds the space at 2 and returns 3. Unit 0 is not examined, so a moved
// break is at least 2 and a line never becomes empty.
int EngWordLapW(const char16_t* text, int breakPos) {
    if (breakPos <= 0 || text[breakPos] == 0) return breakPos;
    if (!WordCheckW(text, breakPos) || !WordCheckW(text, breakPos - 1)) return breakPos;
    for (int k = breakPos - 2; k > 0; --k)
        if (!WordCheckW(text, k)) return k + 1;
    return breakPos;  // the word fills the line from its start: it is broken where it is
}

int KinsokuShoriW(const TextDrawEnv&, const char16_t*, int breakPos) { return breakPos; }

int GetFontSizeW(WideCharMeasurer& m, const char16_t* text, int units, i32* width, i32* height,
                 const TextLayoutStyle& style) {
    // The functions without a 2 in their names go unit by unit: a combining mark or half of a
    // surrogate pair is measured on its own.
    return fontSize(oneUnit, m, text, units, width, height, style);
}
i64 GetTextPixelsW(WideCharMeasurer& m, const char16_t* text, int units, bool alongHeight,
                   const TextLayoutStyle& style) {
    return textPixels(oneUnit, m, text, units, alongHeight, style);
}
int GetByteByWidthW(WideCharMeasurer& m, const char16_t* text, i64 limit, i64 pitch, bool alongHeight,
                    const TextLayoutStyle& style) {
    return byteByWidth(oneUnit, m, text, limit, pitch, alongHeight, style);
}

int GetFontSize2W(WideCharMeasurer& m, const char16_t* text, int units, i32* width, i32* height,
                  const TextLayoutStyle& style) {
    // The functions with a 2 take a base with its marks, or a surrogate pair, as one character, so
    // a break found by width does not fall inside it.
    return fontSize(getOutChars, m, text, units, width, height, style);
}
i64 GetTextPixels2W(WideCharMeasurer& m, const char16_t* text, int units, bool alongHeight,
                    const TextLayoutStyle& style) {
    return textPixels(getOutChars, m, text, units, alongHeight, style);
}
int GetByteByWidth2W(WideCharMeasurer& m, const char16_t* text, i64 limit, i64 pitch, bool alongHeight,
                     const TextLayoutStyle& style) {
    return byteByWidth(getOutChars, m, text, limit, pitch, alongHeight, style);
}

namespace {
// Whether `pos` begins an output character (walking from the line's start).
bool startsOutChar(const char16_t* text, int pos) {
    // Character boundaries can only be found going forward. If the walk steps beyond `pos`, then
    // `pos` lies inside a character.
    int i = 0;
    while (i < pos && text[i]) i += getOutChars(text, i);
    return i == pos;
}

// One line for either generation: Fit finds the break by width, then word wrap may move it back.
// ByOutChars must be true when Fit counts output characters, as this turns on the boundary check
// below.
template <auto Fit, bool ByOutChars>
int oneLineWith(WideCharMeasurer& m, const TextDrawEnv& env, i64 width, i64 height, i64 pitch,
                const TextLayoutStyle& style, bool wordWrap, bool kinsoku, const char16_t* text) {
    // Vertical writing runs down the box, so there its height is the limit of a line.
    const i64 limit = isVerticalWriting(style) ? height : width;
    int b = Fit(m, text, limit, pitch, measuresAlongHeight(style), style);
    if (kinsoku) {
        b = KinsokuShoriW(env, text, b);
        if (wordWrap) b = KinsokuShoriW(env, text, b);
    }
    if (wordWrap) {
        // A word start after a lone high surrogate would split its pair: the break stays then.
        const int wrapped = EngWordLapW(text, b);
        // Take x, a lone high surrogate, then a, b, c, with a break at 4. Word wrap proposes 2,
        // but the surrogate has taken the a as its second half, so 2 is inside a character and the
        // break remains at 4.
        if (!ByOutChars || wrapped == b || startsOutChar(text, wrapped)) b = wrapped;
    }
    return b;
}
}  // namespace

int GetOneLineByteW(WideCharMeasurer& m, const TextDrawEnv& env, i64 width, i64 height, i64 pitch,
                    const TextLayoutStyle& style, bool wordWrap, bool kinsoku, const char16_t* text) {
    return oneLineWith<GetByteByWidthW, false>(m, env, width, height, pitch, style, wordWrap, kinsoku, text);
}
int GetOneLineByte2W(WideCharMeasurer& m, const TextDrawEnv& env, i64 width, i64 height, i64 pitch,
                     const TextLayoutStyle& style, bool wordWrap, bool kinsoku, const char16_t* text) {
    return oneLineWith<GetByteByWidth2W, true>(m, env, width, height, pitch, style, wordWrap, kinsoku, text);
}

int GetLineBytesW(WideCharMeasurer& target, WideCharMeasurer& reference, const TextDrawEnv& env, i64 width,
                  i64 height, i64 pitch, i64 indent, const TextLayoutStyle& style, bool wordWrap, bool kinsoku,
                  const char16_t* text, LineTable& table) {
    return lineBytes(GetOneLineByteW, target, reference, env, width, height, pitch, indent, style, wordWrap, kinsoku,
                     text, table);
}
int GetLineBytes2W(WideCharMeasurer& target, WideCharMeasurer& reference, const TextDrawEnv& env, i64 width,
                   i64 height, i64 pitch, i64 indent, const TextLayoutStyle& style, bool wordWrap, bool kinsoku,
                   const char16_t* text, LineTable& table) {
    return lineBytes(GetOneLineByte2W, target, reference, env, width, height, pitch, indent, style, wordWrap,
                     kinsoku, text, table);
}

std::u16string textNReverseW(const char16_t* text, int units) {
    // A count of 0 or less, or above 512, gives an empty string and not a shortened one.
    if (units <= 0 || units > 512) return {};
    int length = 0;
    while (length < units && text[length]) ++length;
    std::u16string out(static_cast<std::size_t>(length), u'\0');
    for (int i = 0; i < length;) {
        // A character that starts before the end may reach beyond it, so it is cut to the units
        // that remain and the copy stays inside `out`.
        const int k = std::min(getOutChars(text, i), length - i);
        // Characters change places but the units inside them keep their order, so marks still
        // follow their base. With 4 units split 1, 2, 1, the middle character at 1 goes to 4 - 1 -
        // 2 = 1.
        std::copy(text + i, text + i + k, out.end() - i - k);
        i += k;
    }
    return out;
}

}  // namespace rpt::engine::text
