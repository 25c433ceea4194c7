// Line breaking of Shift-JIS text. Positions are byte offsets from the start of the text handed in,
// which the line table always makes a character boundary. Sums run in 64 bits so that no pitch or
// paragraph length can overflow them.
#include "engine/text/line_breaking.h"

#include <algorithm>
#include <cstring>
#include <vector>

#include "engine/page_reader.h"

namespace rpt::engine::text {
namespace {

constexpr char kCR = '\r', kLF = '\n';

bool lead(char c) { return isSjisLeadByte(static_cast<unsigned char>(c)); }

// Bytes of the character at `t`: a lead byte takes its trail byte unless the text ends there.
int charLen(const char* t) { return lead(t[0]) && t[1] != 0 ? 2 : 1; }

bool endsLine(char c) { return c == 0 || c == kCR || c == kLF; }

bool wordByte(unsigned char b) { return (b >= 0x21 && b <= 0x2C) || (b >= 0x2E && b <= 0x7F); }

// For every i in [0, upto]: whether byte i begins a double-byte character, counted from the start.
std::vector<char> pairStarts(const char* t, int upto) {
    std::vector<char> starts(static_cast<std::size_t>(upto) + 1, 0);
    bool previous = false;
    for (int i = 0; i <= upto; ++i) {
        previous = !previous && lead(t[i]);
        starts[static_cast<std::size_t>(i)] = previous;
    }
    return starts;
}

bool wordAt(const char* t, const std::vector<char>& starts, int pos) {
    if (pos < 0) return false;
    if (starts[static_cast<std::size_t>(pos)]) return false;
    if (pos > 0 && starts[static_cast<std::size_t>(pos - 1)]) return false;
    return wordByte(static_cast<unsigned char>(t[pos]));
}

// Whether the character of `len` bytes at `c` is one of the list's characters. A list entry is a
// double-byte character only when its trail byte is inside the list.
bool inList(const char* list, int listLength, const char* c, int len) {
    for (int i = 0; i < listLength;) {
        const int n = lead(list[i]) && i + 1 < listLength ? 2 : 1;
        if (n == len && std::memcmp(list + i, c, static_cast<std::size_t>(n)) == 0) return true;
        i += n;
    }
    return false;
}

int clampLength(i32 length, std::size_t capacity) {
    if (length < 0) return 0;
    return static_cast<int>(std::min<std::size_t>(static_cast<std::size_t>(length), capacity));
}

// The scale of the measuring font: sizes above 50 and 100 points are measured at half and a quarter.
i32 measureScale(const TextLayoutStyle& style) { return style.fontSize > 1000 ? 4 : style.fontSize > 500 ? 2 : 1; }

i64 advance(CharMeasurer& m, const char* c, int n, bool alongHeight, const TextLayoutStyle& style) {
    const CharExtent e = m.measure(c, n);
    return i64{alongHeight ? e.cy : e.cx} * measureScale(style) * 1000;
}

bool isTurnedFontAngle(int angle) { return (angle >= 46 && angle <= 134) || (angle >= 226 && angle <= 314); }

}  // namespace

bool isVerticalWriting(const TextLayoutStyle& style) { return style.textAngle == 1 || style.textAngle == 3; }

bool measuresAlongHeight(const TextLayoutStyle& style) {
    return isVerticalWriting(style) != isTurnedFontAngle(style.fontAngle);
}

int CheckLeadByte(const char* text, int pos) {
    if (pos < 0) return 0;
    bool previous = false;
    for (int i = 0; i < pos; ++i) {
        if (text[i] == 0) return 0;  // the position lies past the text's end
        previous = !previous && lead(text[i]);
    }
    return !previous && lead(text[pos]) ? 1 : 0;
}

int checkAnkCount(const char* text, int bytes) {
    int count = 0;
    for (int i = 0; i < bytes && text[i];) {
        const int n = charLen(text + i);
        if (n == 1) ++count;
        i += n;
    }
    return count;
}

int WordCheck(const char* text, int pos) {
    if (pos < 0 || static_cast<std::size_t>(pos) > std::strlen(text)) return 0;
    return wordAt(text, pairStarts(text, pos), pos) ? 1 : 0;
}

int EngWordLap(const char* text, int breakPos) {
    if (breakPos <= 0 || text[breakPos] == 0) return breakPos;
    const std::vector<char> starts = pairStarts(text, breakPos);
    if (!wordAt(text, starts, breakPos) || !wordAt(text, starts, breakPos - 1)) return breakPos;
    for (int k = breakPos - 2; k > 0; --k)
        if (!wordAt(text, starts, k)) return k + 1;
    return breakPos;  // the word fills the line from its start: it is broken where it is
}

int KinsokuShori(const TextDrawEnv& env, const char* text, int breakPos) {
    // A line end is no character to pull or hang: an LF ends the layout and must stay after the line.
    if (breakPos <= 1 || endsLine(text[breakPos])) return breakPos;
    const char* last = text + breakPos - 1;
    int lastLen = 1;
    if (CheckLeadByte(text, breakPos - 2)) {
        if (breakPos == 2) return breakPos;
        last = text + breakPos - 2;
        lastLen = 2;
    }
    const int nextLen = charLen(text + breakPos);
    const int endLength = clampLength(env.lineEndLength, env.lineEndList.size() - 1);
    if (inList(env.lineEndList.data(), endLength, last, lastLen)) return breakPos + nextLen;
    const int startLength = clampLength(env.lineStartLength, env.lineStartList.size() - 1);
    if (inList(env.lineStartList.data(), startLength, text + breakPos, nextLen)) return breakPos + nextLen;
    return breakPos;
}

int GetFontSize(CharMeasurer& m, const char* text, int bytes, i32* width, i32* height, const TextLayoutStyle& style) {
    i64 w = 0, h = 0;
    for (int i = 0; i < bytes && text[i];) {
        const int n = charLen(text + i);
        const CharExtent e = m.measure(text + i, n);
        w += e.cx;
        h += e.cy;
        i += n;
    }
    const i64 scale = measureScale(style);
    auto clamp32 = [](i64 v) { return static_cast<i32>(std::clamp<i64>(v, INT32_MIN, INT32_MAX)); };
    if (width) *width = clamp32(w * scale);
    if (height) *height = clamp32(h * scale);
    return 0;
}

i64 GetTextPixels(CharMeasurer& m, const char* text, int bytes, bool alongHeight, const TextLayoutStyle& style) {
    i64 sum = 0;
    for (int i = 0; i < bytes && text[i];) {
        const int n = charLen(text + i);
        sum += advance(m, text + i, n, alongHeight, style);
        i += n;
    }
    return sum;
}

int GetByteByWidth(CharMeasurer& m, const char* text, i64 limit, i64 pitch, bool alongHeight,
                   const TextLayoutStyle& style) {
    i64 total = 0, taken = 0;
    int pos = 0;
    while (!endsLine(text[pos])) {
        const int n = charLen(text + pos);
        total += advance(m, text + pos, n, alongHeight, style);
        const i64 withPitch = total + pitch * taken;
        if (withPitch >= limit || total + pitch * (taken + 1) >= limit) {
            if (withPitch <= limit) return pos + n;
            return pos == 0 ? n : pos;  // a character too long alone still gets a line
        }
        ++taken;
        pos += n;
    }
    return pos;
}

int GetOneLineByte(CharMeasurer& m, const TextDrawEnv& env, i64 width, i64 height, i64 pitch,
                   const TextLayoutStyle& style, bool wordWrap, bool kinsoku, const char* text) {
    const i64 limit = isVerticalWriting(style) ? height : width;
    int b = GetByteByWidth(m, text, limit, pitch, measuresAlongHeight(style), style);
    if (kinsoku) {
        b = KinsokuShori(env, text, b);
        if (wordWrap) b = KinsokuShori(env, text, b);
    }
    if (wordWrap) b = EngWordLap(text, b);
    return b;
}

int GetLineBytes(CharMeasurer& target, CharMeasurer& reference, const TextDrawEnv& env, i64 width, i64 height,
                 i64 pitch, i64 indent, const TextLayoutStyle& style, bool wordWrap, bool kinsoku, const char* text,
                 LineTable& table) {
    CharMeasurer& m = env.outputKind == 2 || env.outputKind == 9 ? target : reference;
    // 0 comes back at an LF that follows no CR: the rest of the text is not laid out.
    return breakIntoLines(text, width, height, indent, isVerticalWriting(style), table,
                          [&](i64 w, i64 h, const char* at) {
                              return GetOneLineByte(m, env, w, h, pitch, style, wordWrap, kinsoku, at);
                          });
}

int GetFontSize2(EngineContext&, CharMeasurer& m, const char* text, int bytes, i32* width, i32* height,
                 const TextLayoutStyle& style) {
    return GetFontSize(m, text, bytes, width, height, style);
}

i64 GetTextPixels2(EngineContext&, CharMeasurer& m, const char* text, int bytes, bool alongHeight,
                   const TextLayoutStyle& style) {
    return GetTextPixels(m, text, bytes, alongHeight, style);
}

int GetByteByWidth2(EngineContext&, CharMeasurer& m, const char* text, i64 limit, i64 pitch, bool alongHeight,
                    const TextLayoutStyle& style) {
    return GetByteByWidth(m, text, limit, pitch, alongHeight, style);
}

int GetOneLineByte2(EngineContext&, CharMeasurer& m, const TextDrawEnv& env, i64 width, i64 height, i64 pitch,
                    const TextLayoutStyle& style, bool wordWrap, bool kinsoku, const char* text) {
    return GetOneLineByte(m, env, width, height, pitch, style, wordWrap, kinsoku, text);
}

int GetLineBytes2(EngineContext&, CharMeasurer& target, CharMeasurer& reference, const TextDrawEnv& env, i64 width,
                  i64 height, i64 pitch, i64 indent, const TextLayoutStyle& style, bool wordWrap, bool kinsoku,
                  const char* text, LineTable& table) {
    return GetLineBytes(target, reference, env, width, height, pitch, indent, style, wordWrap, kinsoku, text, table);
}

}  // namespace rpt::engine::text
