// Breaking Shift-JIS text into lines for the designer's text layout: per-character measuring,
// fitting a length, the kinsoku rules, English word wrap and the table of line lengths.
//
// Lengths along a line are layout units (1/1000 of a measuring-font pixel). Characters are measured
// one at a time through a CharMeasurer, so that the layout can run on a device font or, in tests,
// on fixed advances. Texts are NUL-terminated; nothing is read past the NUL.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>

#include "base/bytes.h"

#include "engine/context.h"

namespace rpt::engine::text {

using i64 = std::int64_t;

// The extent of one character (one or two bytes) on a measuring font, in pixels.
struct CharExtent {
    i32 cx = 0;
    i32 cy = 0;
};

class CharMeasurer {
public:
    virtual ~CharMeasurer() = default;
    virtual CharExtent measure(const char* character, int bytes) = 0;
};

// Every single-byte character `singleWidth` wide, every double-byte one `doubleWidth`.
class FixedAdvanceMeasurer final : public CharMeasurer {
public:
    FixedAdvanceMeasurer(i32 singleWidth, i32 doubleWidth, i32 height)
        : single_(singleWidth), double_(doubleWidth), height_(height) {}
    CharExtent measure(const char*, int bytes) override { return {bytes == 2 ? double_ : single_, height_}; }

private:
    i32 single_, double_, height_;
};

// What the layout takes from the text record (all generations keep these fields at one place).
struct TextLayoutStyle {
    i16 fontSize = 100;  // tenths of a point
    i16 textAngle = 0;   // writing direction: 0 horizontal, 1 vertical, 2 and 3 reversed
    i16 fontAngle = 0;   // rotation of each character in degrees
};
template <class Record>
TextLayoutStyle layoutStyleOf(const Record& r) {
    return {r.fontSize, r.direction, r.rotation};
}

inline constexpr int kMaxLines = 1000;
using LineTable = std::array<i32, kMaxLines>;

bool isVerticalWriting(const TextLayoutStyle& style);
// Whether a line runs along the characters' heights rather than their widths.
bool measuresAlongHeight(const TextLayoutStyle& style);

// 1 when byte `pos` begins a double-byte character, counting pairs from the start of the text.
int CheckLeadByte(const char* text, int pos);
// Single-byte characters among the first `bytes` bytes.
int checkAnkCount(const char* text, int bytes);
// 1 when the byte at `pos` is a word character (printable ASCII but blank and hyphen) that is no
// part of a double-byte character.
int WordCheck(const char* text, int pos);
// A break inside a word moves back to the word's start, unless the word starts the line.
int EngWordLap(const char* text, int breakPos);
// A break extended by one character when the kinsoku rules (the environment's lists) ask for it.
int KinsokuShori(const TextDrawEnv& env, const char* text, int breakPos);

// The table of line lengths for a text of Unit (char or char16_t): `oneLine(width, height, at)`
// gives the units of the line starting at `at`. A CR ends a paragraph and takes an LF after it
// along; an empty paragraph is a line of 0; an LF alone (a line of 0 units) ends the layout. The
// indent narrows the first line of a paragraph (0 or more) or the lines after it (negative).
template <class Unit, class OneLine>
int breakIntoLines(const Unit* text, i64 width, i64 height, i64 indent, bool vertical, LineTable& table,
                   OneLine&& oneLine) {
    const auto skipParagraphEnd = [text](std::size_t pos) { return pos + (text[pos + 1] == Unit('\n') ? 2 : 1); };
    bool paragraphStart = true;
    int count = 0;
    std::size_t pos = 0;
    while (count < kMaxLines && text[pos] != 0) {
        if (text[pos] == Unit('\r')) {
            table[static_cast<std::size_t>(count++)] = 0;
            pos = skipParagraphEnd(pos);
            continue;
        }
        i64 w = width, h = height;
        if (indent >= 0 && paragraphStart) {
            (vertical ? h : w) -= indent;
        } else if (indent < 0 && !paragraphStart) {
            (vertical ? h : w) += indent;
        }
        const int n = oneLine(w, h, text + pos);
        if (n <= 0) break;
        table[static_cast<std::size_t>(count++)] = n;
        pos += static_cast<std::size_t>(n);
        paragraphStart = false;
        if (text[pos] == Unit('\r')) {
            pos = skipParagraphEnd(pos);
            paragraphStart = true;
        }
    }
    return count;
}

// Sums of the characters' extents in the first `bytes` bytes, scaled back up for the half and
// quarter scale fonts of sizes above 50 and 100 points. Returns 0.
int GetFontSize(CharMeasurer& m, const char* text, int bytes, i32* width, i32* height, const TextLayoutStyle& style);
// Total width (or height) of the characters times 1000; 0 for a count of 0 or less.
i64 GetTextPixels(CharMeasurer& m, const char* text, int bytes, bool alongHeight, const TextLayoutStyle& style);
// Bytes of the text that fit `limit` with `pitch` between characters.
int GetByteByWidth(CharMeasurer& m, const char* text, i64 limit, i64 pitch, bool alongHeight,
                   const TextLayoutStyle& style);
// Bytes of the next line, with kinsoku and word wrap applied.
int GetOneLineByte(CharMeasurer& m, const TextDrawEnv& env, i64 width, i64 height, i64 pitch,
                   const TextLayoutStyle& style, bool wordWrap, bool kinsoku, const char* text);
// Fills `table` from index 0 and returns the number of lines (0 stands for an empty paragraph).
// Printer output (kinds 2 and 9) is measured on the target, anything else on the reference.
int GetLineBytes(CharMeasurer& target, CharMeasurer& reference, const TextDrawEnv& env, i64 width, i64 height,
                 i64 pitch, i64 indent, const TextLayoutStyle& style, bool wordWrap, bool kinsoku, const char* text,
                 LineTable& table);

// The second-generation drawers call these; they break the same way.
int GetFontSize2(EngineContext&, CharMeasurer& m, const char* text, int bytes, i32* width, i32* height,
                 const TextLayoutStyle& style);
i64 GetTextPixels2(EngineContext&, CharMeasurer& m, const char* text, int bytes, bool alongHeight,
                   const TextLayoutStyle& style);
int GetByteByWidth2(EngineContext&, CharMeasurer& m, const char* text, i64 limit, i64 pitch, bool alongHeight,
                    const TextLayoutStyle& style);
int GetOneLineByte2(EngineContext&, CharMeasurer& m, const TextDrawEnv& env, i64 width, i64 height, i64 pitch,
                    const TextLayoutStyle& style, bool wordWrap, bool kinsoku, const char* text);
int GetLineBytes2(EngineContext&, CharMeasurer& target, CharMeasurer& reference, const TextDrawEnv& env, i64 width,
                  i64 height, i64 pitch, i64 indent, const TextLayoutStyle& style, bool wordWrap, bool kinsoku,
                  const char* text, LineTable& table);

}  // namespace rpt::engine::text
