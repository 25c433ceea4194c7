// Shift-JIS character tests, measuring, width fitting, line-start/line-end rules, English word
// wrap and the line table shared by both generations of text layout.
#include <cmath>
#include <cstring>
#include <vector>

#include "device/fonts.h"
#include "report/drawtext.h"
#include "text/sj2uni.h"

namespace rpt::report {
namespace {

constexpr char kCR = '\r', kLF = '\n';

// The cast matters where char is signed: Shift-JIS lead bytes are 0x81 and up and would otherwise
// reach the test as negative numbers.
bool lead(char c) { return text::g_intfunIsDBCSLeadByte(static_cast<unsigned char>(c)) != 0; }

// Length of the character at pos: a lead byte takes its trail byte unless the text ends there.
int charLen(const char* t, std::size_t pos) { return lead(t[pos]) && t[pos + 1] != 0 ? 2 : 1; }

bool endsLine(char c, const BreakRules& rules) { return c == 0 || c == kCR || (c == kLF && rules.lfBreaks); }

// Whether byte i begins a double-byte character, for every i in [0, upto], counted from the start.
std::vector<char> pairStarts(const char* t, int upto) {
    // A trail byte can have the value of a lead byte, so one byte alone cannot be classified. In
    // 0x83 0x83 the first byte is marked and the second is not. The caller must make sure that
    // t[upto] is readable.
    std::vector<char> starts(static_cast<std::size_t>(upto) + 1, 0);
    bool previous = false;
    for (int i = 0; i <= upto; ++i) {
        const bool s = !previous && lead(t[i]);
        starts[static_cast<std::size_t>(i)] = s;
        previous = s;
    }
    return starts;
}

// Space (0x20) and hyphen (0x2D) are left out, so a line may break after either. Bytes above 0x7F,
// such as half-width katakana, are no word bytes either.
bool wordByte(unsigned char b) { return (b >= 0x21 && b <= 0x2C) || (b >= 0x2E && b <= 0x7F); }

bool wordAt(const char* t, const std::vector<char>& starts, int pos) {
    if (pos < 0) return false;
    // A trail byte such as 0x41 looks like a Latin letter, so the byte before it decides. The
    // starts table must reach at least to pos.
    if (pos > 0 && starts[static_cast<std::size_t>(pos - 1)]) return false;
    if (starts[static_cast<std::size_t>(pos)]) return false;
    return wordByte(static_cast<unsigned char>(t[pos]));
}

// Whether the character (len 1 or 2 bytes at c) is one of the list's characters.
bool inList(const char* list, int listLength, const char* c, int len) {
    // Steps by whole characters, so a single-byte character cannot match the trail byte of a
    // double-byte entry.
    for (int i = 0; i < listLength;) {
        const int n = lead(list[i]) && i + 1 < listLength ? 2 : 1;
        if (n == len && std::memcmp(list + i, c, static_cast<std::size_t>(n)) == 0) return true;
        i += n;
    }
    return false;
}

// The list lengths are plain numbers in the draw state; limiting them to the array keeps inList
// from reading past its end.
int clampList(int length, std::size_t capacity) {
    if (length < 0) return 0;
    return length > static_cast<int>(capacity) ? static_cast<int>(capacity) : length;
}

double radians(int degrees) { return degrees * 3.14159 / 180; }

// Converting a NaN or an out-of-range double to an integer is undefined in C++, so those cases get
// fixed results. The limit 9.0e18 lies just below the 64-bit maximum of about 9.22e18.
std::int64_t truncToI64(double v) {
    if (std::isnan(v)) return 0;
    if (v > 9.0e18) return INT64_MAX;
    if (v < -9.0e18) return INT64_MIN;
    return static_cast<std::int64_t>(v);
}

}  // namespace

// ---- Character tests ---------------------------------------------------------------------------

int CheckLeadByte(const char* text, int pos) {
    // Counts pairs from the start of the text, so text must point at a character boundary. A trail
    // byte gives 0 even if its value is in the lead range.
    if (pos < 0) return 0;
    bool previous = false;
    for (int i = 0; i < pos; ++i) previous = !previous && lead(text[i]);
    if (previous) return 0;
    return lead(text[pos]) ? 1 : 0;
}

int WordCheck(const char* text, int pos) {
    if (pos < 0) return 0;
    return wordAt(text, pairStarts(text, pos), pos) ? 1 : 0;
}

// Moves a break that falls inside a word back to the word's start. For "the cat" and pos 6, bytes
// 6, 5 and 4 are word bytes and the space at 3 is not, so the result is 4 and the space stays on
// the first line.
int EngWordLap(const char* text, int pos) {
    if (pos <= 0 || text[pos] == 0) return pos;
    const std::vector<char> starts = pairStarts(text, pos);
    // The break splits a word only if there are word bytes on both sides of it; otherwise it stays
    // where it is.
    if (!wordAt(text, starts, pos) || !wordAt(text, starts, pos - 1)) return pos;
    for (int i = pos - 2; i >= 1; --i)
        if (!wordAt(text, starts, i)) return i + 1;
    return pos;  // the word fills the line: it is split
}

// If bytes ends in the middle of a pair, the pair still counts as one double-byte character,
// because charLen looks at the text and not at the limit.
int checkAnkCount(const char* text, int bytes) {
    int count = 0;
    for (int i = 0; i < bytes && text[i];) {
        const int n = charLen(text, static_cast<std::size_t>(i));
        if (n == 1) ++count;
        i += n;
    }
    return count;
}

// Returns 0 for empty text, 1 for single-byte characters only, 2 for double-byte only and 3 for a
// mixture.
int checkAnkKanjiKubun(const char* text) {
    bool single = false, dbl = false;
    for (std::size_t i = 0; text[i];) {
        const int n = charLen(text, i);
        (n == 1 ? single : dbl) = true;
        i += static_cast<std::size_t>(n);
    }
    return (single ? 1 : 0) + (dbl ? 2 : 0);
}

// Counts the places where single-byte and double-byte characters meet: one single, one double and
// one single give 2. The starting value 0 of previous keeps the first character from counting as a
// change.
int GetSpace25(const char* text, int bytes) {
    int changes = 0, previous = 0;
    for (int i = 0; i < bytes && text[i];) {
        const int n = charLen(text, static_cast<std::size_t>(i));
        if (previous != 0 && previous != n) ++changes;
        previous = n;
        i += n;
    }
    return changes;
}

int checkVerticalChar(const char* pair) {
    const auto a = static_cast<unsigned char>(pair[0]), b = static_cast<unsigned char>(pair[1]);
    if (a != 0x81) return 0;
    switch (b) {
        case 0x42: case 0x41: case 0x43: case 0x44: return 2;  // 。、，．
        case 0x5C: return 3;                                      // ―
        case 0x69: case 0x6A: case 0x6D: case 0x6E: case 0x75: case 0x76:
        case 0x6F: case 0x70: case 0x62: case 0x60: case 0x51: case 0x46: return 1;
        default: return 0;
    }
}

// Looks at the first byte only, so ch must point at the start of a character; a trail byte can
// also lie in 0xF0 to 0xF9.
int IsSjisGaiji(const char* ch) {
    const auto b = static_cast<unsigned char>(ch[0]);
    return b >= 0xF0 && b <= 0xF9 ? 1 : 0;
}

// Only the low byte of kind counts: 0x0107 is looked up as 7 and gives style 0 and width 50. On -1
// the outputs are left untouched.
int GetUnderLineInfo(int kind, int* width, int* style) {
    static constexpr int kStyle[8] = {5, 1, 2, 3, 4, 0, 0, 0};
    static constexpr int kWidth[8] = {0, 0, 0, 0, 0, 0, 0, 50};
    const int k = kind & 0xFF;
    if (k > 7) return -1;
    *style = kStyle[k];
    *width = kWidth[k];
    return 0;
}

// True within 44 degrees of 90 or 270; 45 and 135 themselves are not turned. The angle is compared
// as given, without reducing it to 0 to 359.
bool isTurnedAngle(int angle) { return (angle >= 46 && angle <= 134) || (angle >= 226 && angle <= 314); }

// ---- Measuring ---------------------------------------------------------------------------------

int GetFontSize(RuntimeJob& job, const char* text, int bytes, std::int32_t* width, std::int32_t* height, int mode) {
    device::TextSize s;
    // Whole mode measures the run in one call. The other mode adds up the characters, heights
    // included, so its height grows with their number.
    if (mode == kMeasureWhole) {
        device::g_intfunGetTextExtentPoint32(job.device, text, bytes, &s);
        *width = s.cx;
        *height = s.cy;
        return 0;
    }
    std::int64_t w = 0, h = 0;
    for (int i = 0; i < bytes && text[i];) {
        const int n = charLen(text, static_cast<std::size_t>(i));
        device::g_intfunGetTextExtentPoint32(job.device, text + i, n, &s);
        w += s.cx;
        h += s.cy;
        i += n;
    }
    *width = static_cast<std::int32_t>(w);
    *height = static_cast<std::int32_t>(h);
    return 0;
}

// The result is 1000 times the measured size. With heightFlag the line advances by character
// heights, which are summed one by one in either mode, as a whole run's height would not give that
// sum.
std::int64_t GetTextPixels(RuntimeJob& job, const char* text, int bytes, bool heightFlag, int mode) {
    if (bytes <= 0) return 0;
    std::int32_t w = 0, h = 0;
    if (!heightFlag) {
        GetFontSize(job, text, bytes, &w, &h, mode);
        return std::int64_t{w} * 1000;
    }
    std::int64_t sum = 0;
    for (int i = 0; i < bytes && text[i];) {
        const int n = charLen(text, static_cast<std::size_t>(i));
        GetFontSize(job, text + i, n, &w, &h, mode);
        sum += h;
        i += n;
    }
    return sum * 1000;
}

// ---- Breaking ----------------------------------------------------------------------------------

int GetByteByWidth(RuntimeJob& job, const char* text, std::int64_t available, std::int64_t spacing, bool heightFlag,
                   int mode, const BreakRules& rules) {
    // A length of 0 is returned only here; other text yields at least one character.
    if (endsLine(text[0], rules) || text[0] == kLF) return 0;
    std::int64_t sum = 0;
    int pos = 0;
    for (std::int64_t k = 0;; ++k) {
        const int n = charLen(text, static_cast<std::size_t>(pos));
        std::int32_t w = 0, h = 0;
        GetFontSize(job, text + pos, n, &w, &h, mode);
        sum += std::int64_t{heightFlag ? h : w} * 1000;
        // k gaps lie before the current character; after also counts the gap behind it. With
        // characters of 10000, spacing 1000 and 32000 available, the third character has before =
        // 32000 and after = 33000, so the loop stops there.
        const std::int64_t before = sum + spacing * k, after = sum + spacing * (k + 1);
        if (before < available && after < available) {
            pos += n;
            const char next = text[pos];
            if (next == 0 || next == kCR || next == kLF) return pos;
            continue;
        }
        // In that example the non-strict rule still takes the third character, since 32000 <=
        // 32000, while the strict rule ends the line after two.
        if (!rules.strict && before <= available) return pos + n;
        // A first character wider than the line is taken anyway; otherwise lineTable could not
        // advance.
        return pos == 0 ? n : pos;
    }
}

// pos is the start of the next line. If the character before it is in tailList, or the one at it
// is in headList, that next character is pulled into the line, which may then exceed the measured
// width. The break never moves back here.
int KinsokuShori(const DrawState& params, const char* text, int pos) {
    const char c = text[pos];
    if (c == 0 || c == kCR || c == kLF || pos <= 1) return pos;
    const char* previous = text + pos - 1;
    int previousLen = 1;
    // Tells whether the last character of the line takes two bytes. A line made of one such
    // character is left as it is, like the one-byte line above.
    if (CheckLeadByte(text, pos - 2)) {
        if (pos == 2) return pos;
        previous = text + pos - 2;
        previousLen = 2;
    }
    const int currentLen = charLen(text, static_cast<std::size_t>(pos));
    const int tail = clampList(params.tailListLength, sizeof params.tailList - 1);
    if (inList(params.tailList, tail, previous, previousLen)) return pos + currentLen;
    const int head = clampList(params.headListLength, sizeof params.headList - 1);
    if (inList(params.headList, head, text + pos, currentLen)) return pos + currentLen;
    return pos;
}

int GetOneLineByte(RuntimeJob& job, const DrawState& params, std::int64_t horizontal, std::int64_t vertical,
                   std::int64_t spacing, int direction, int angle, bool wordWrap, bool kinsoku, int mode,
                   const char* text, const BreakRules& rules) {
    const bool across = isHorizontal(direction);
    const std::int64_t available = across ? horizontal : vertical;
    // Upright characters advance by width in horizontal text and by height in vertical text; a
    // turned angle swaps the two.
    const bool heightFlag = across ? isTurnedAngle(angle) : !isTurnedAngle(angle);
    int pos = GetByteByWidth(job, text, available, spacing, heightFlag, mode, rules);
    // Each call moves the break by at most one character; with word wrap a second call can take in
    // one more listed character.
    if (kinsoku) {
        pos = KinsokuShori(params, text, pos);
        if (wordWrap) pos = KinsokuShori(params, text, pos);
    }
    // Must follow the steps above: they can lengthen the line into the middle of a word, and this
    // step moves the break back to the word's start.
    if (wordWrap) pos = EngWordLap(text, pos);
    return pos;
}

namespace {

// The line table of both generations; `rules.lfBreaks` tells whether a lone LF breaks lines.
int lineTable(RuntimeJob& job, const DrawState& params, std::int64_t horizontal, std::int64_t vertical,
              std::int64_t spacing, std::int64_t indent, int direction, int angle, bool wordWrap, bool kinsoku,
              int mode, const char* text, int* table, const BreakRules& rules) {
    const bool across = isHorizontal(direction);
    bool paragraphStart = true;
    int count = 0;
    std::size_t pos = 0;
    // The table needs room for kMaxLines entries; text beyond that gets no entry. Entries leave
    // out the line-end bytes: "AB", CR, LF, "CD" gives 2 and 2.
    while (count < kMaxLines) {
        const char c = text[pos];
        if (c == 0) break;
        // A CR is consumed with the byte after it; terminateText leaves no final CR.
        if (c == kCR) {
            // An empty line. paragraphStart is already true here, since a line end behind text is
            // consumed together with that text below.
            table[count++] = 0;
            pos += text[pos + 1] ? 2 : 1;
            continue;
        }
        if (c == kLF && rules.lfBreaks) {
            table[count++] = 0;
            pos += 1;
            continue;
        }
        // An indent of 20000 shortens the first line of a paragraph, and one of -20000 shortens
        // the lines after it. With 100000 available the shortened line gets 80000 either way.
        std::int64_t h = horizontal, v = vertical;
        if (paragraphStart && indent >= 0) {
            (across ? h : v) -= indent;
        } else if (!paragraphStart && indent < 0) {
            (across ? h : v) += indent;
        }
        const int n = GetOneLineByte(job, params, h, v, spacing, direction, angle, wordWrap, kinsoku, mode,
                                     text + pos, rules);
        // A length of 0 would leave pos unchanged, so the walk ends here.
        if (n < 1) break;
        table[count++] = n;
        pos += static_cast<std::size_t>(n);
        paragraphStart = false;
        // Consumes the line end that belongs to the line just stored; left in place, it would add
        // an empty line on the next round.
        if (text[pos] == kCR) {
            pos += text[pos + 1] ? 2 : 1;
            paragraphStart = true;
        } else if (text[pos] == kLF && rules.lfBreaks) {
            pos += 1;
            paragraphStart = true;
        }
    }
    return count;
}

}  // namespace

int GetLineBytes(RuntimeJob& job, const DrawState& params, std::int64_t horizontal, std::int64_t vertical,
                 std::int64_t spacing, std::int64_t indent, int direction, int angle, bool wordWrap, bool kinsoku,
                 int mode, const char* text, int* table, const BreakRules& rules) {
    return lineTable(job, params, horizontal, vertical, spacing, indent, direction, angle, wordWrap, kinsoku, mode,
                     text, table, rules);
}

// Direction and angle come from the record and the break rules are fixed here; otherwise the walk
// is the same as for GetLineBytes.
int GetLineBytes2(RuntimeJob& job, const DrawState& params, std::int64_t horizontal, std::int64_t vertical,
                  std::int64_t spacing, std::int64_t indent, const model::Text2Record& record, bool wordWrap,
                  bool kinsoku, int mode, const char* text, int* table) {
    const BreakRules rules{true, false};
    return lineTable(job, params, horizontal, vertical, spacing, indent, record.direction, record.rotation, wordWrap,
                     kinsoku, mode, text, table, rules);
}

// ---- Reversal, turning, text ends ----------------------------------------------------------------

std::string textNReverse(const char* text, int bytes) {
    const int length = static_cast<int>(std::strlen(text));
    if (bytes > length) bytes = length;
    // A length above kReverseMax gives an empty string, not a shortened one.
    if (bytes < 1 || bytes > kReverseMax) return {};
    std::string out;
    out.reserve(static_cast<std::size_t>(bytes) + 1);
    for (int i = 0; i < bytes;) {
        const int n = charLen(text, static_cast<std::size_t>(i));
        // Inserts whole characters, so the two bytes of a pair keep their order. A pair cut by
        // bytes is copied in full, which can make the result one byte longer than bytes.
        out.insert(0, text + i, static_cast<std::size_t>(n));
        i += n;
    }
    return out;
}

int GetMarginByFontAngle(int angle, int, std::int32_t w, std::int32_t h, std::int64_t* xShift, std::int64_t* yShift) {
    // The halves are cut to integers first, so a width of 5 gives 2. For 20 x 10 at 90 degrees the
    // shifts are 14999 and 5000, in thousandths of the input unit.
    const double hx = w / 2, hy = h / 2;
    const double t = radians(angle);
    *xShift = truncToI64(1000 * (hx - hx * std::cos(t) + hy * std::sin(t)));
    *yShift = truncToI64(1000 * (hx * std::sin(t) + hy * std::cos(t) - hy));
    return 0;
}

// Unlike GetMarginByFontAngle, the results stay in the unit of a and b. With 10000 and 4000 at 90
// degrees, dx is -5999 and dy is -13999; at 0 degrees both are 0.
void g_subRotateFont(double a, double b, int angle, std::int64_t* dx, std::int64_t* dy) {
    const double t = radians(angle);
    *dx = truncToI64(a * std::cos(t) + b * std::sin(t) - a);
    *dy = -truncToI64(a * std::sin(t) - b * std::cos(t) + b);
}

void terminateText(std::string& text) {
    const std::size_t nul = text.find('\0');
    if (nul != std::string::npos) text.resize(nul);
    // Repeats because a cut can expose another bad ending: "A", CR and a lone lead byte lose first
    // the lead byte, then the CR. Each round removes at least one byte or returns, so the loop
    // ends.
    for (;;) {
        // Walk the characters to find where the last one begins.
        std::size_t last = std::string::npos;
        for (std::size_t i = 0; i < text.size();) {
            last = i;
            i += lead(text[i]) ? 2 : 1;
        }
        if (last == std::string::npos) return;
        if (lead(text[last]) && last + 1 >= text.size()) {
            text.resize(last);  // a lead byte without its trail byte
        } else if (text[last] == kCR) {
            text.resize(last);  // a CR would take a partner byte beyond the text
        } else {
            return;
        }
    }
}

}  // namespace rpt::report
