// UTF-16 text for the designer's layout: output characters (a surrogate pair, or a unit with the
// combining marks that follow it), half-width columns, and line breaking over 16-bit units.
//
// The second-generation functions (names ending in 2W) take output characters as their unit, the
// first-generation ones (ending in W) every 16-bit unit. Texts end at a 0 unit; positions and
// lengths are in units. UTF-16 texts are broken without kinsoku: the layout keeps kinsoku lists
// for Shift-JIS only.
#pragma once

#include <cstdint>
#include <string_view>
#include <unordered_map>

#include "engine/text/line_breaking.h"
#include "platform/gdi.h"

namespace rpt::engine::text {

class WideCharMeasurer {
public:
    virtual ~WideCharMeasurer() = default;
    // The extent of one character of `units` units (1 for the first-generation engine).
    virtual CharExtent measure(const char16_t* character, int units) = 0;
};

// Half-width units (IsWideCharW false) `singleWidth` wide, the others `doubleWidth`; a character of
// several units measures as its first.
class FixedAdvanceWideMeasurer final : public WideCharMeasurer {
public:
    FixedAdvanceWideMeasurer(i32 singleWidth, i32 doubleWidth, i32 height)
        : single_(singleWidth), double_(doubleWidth), height_(height) {}
    CharExtent measure(const char16_t* character, int units) override;

private:
    i32 single_, double_, height_;
};

// Measures on a device context in the font selected into it. Characters of one unit are cached per
// font; longer ones (surrogate pairs, combined marks) are measured each time.
class DeviceWideCharMeasurer final : public WideCharMeasurer {
public:
    explicit DeviceWideCharMeasurer(platform::gdi::Handle dc) : dc_(dc) {}
    CharExtent measure(const char16_t* character, int units) override;

private:
    platform::gdi::Handle dc_;
    platform::gdi::Handle font_ = 0;
    std::unordered_map<char16_t, CharExtent> cache_;
};

// Units of the output character at `pos`: 2 for a high surrogate followed by its low half, else 1
// plus the combining marks that follow.
int getOutChars(const char16_t* text, int pos);
// Whether the unit is a combining mark that joins the character before it.
bool isCombiningUnit(char16_t unit);
// Output characters in the first `units` units.
int GetCharNum(const char16_t* text, int units);
// Full width: everything but 1 to 126 and the half-width katakana U+FF61 to U+FF9F.
bool IsWideCharW(char16_t unit);
// Display width in half-width columns (full-width units count 2).
int GetColumnCountW(const char16_t* text);
// Copies units up to `columns` columns, never splitting a full-width unit; the destination is
// left as it was when no unit is copied. Returns 0.
int CopyByColumnsW(char16_t* dest, const char16_t* src, int columns);

// Word characters: units 33 to 44 and 46 to 127.
int WordCheckW(const char16_t* text, int pos);
int EngWordLapW(const char16_t* text, int breakPos);
// The break unchanged: no kinsoku lists exist for UTF-16 texts.
int KinsokuShoriW(const TextDrawEnv& env, const char16_t* text, int breakPos);

// The first-generation engine: every unit is a character.
int GetFontSizeW(WideCharMeasurer& m, const char16_t* text, int units, i32* width, i32* height,
                 const TextLayoutStyle& style);
i64 GetTextPixelsW(WideCharMeasurer& m, const char16_t* text, int units, bool alongHeight,
                   const TextLayoutStyle& style);
int GetByteByWidthW(WideCharMeasurer& m, const char16_t* text, i64 limit, i64 pitch, bool alongHeight,
                    const TextLayoutStyle& style);
int GetOneLineByteW(WideCharMeasurer& m, const TextDrawEnv& env, i64 width, i64 height, i64 pitch,
                    const TextLayoutStyle& style, bool wordWrap, bool kinsoku, const char16_t* text);
int GetLineBytesW(WideCharMeasurer& target, WideCharMeasurer& reference, const TextDrawEnv& env, i64 width,
                  i64 height, i64 pitch, i64 indent, const TextLayoutStyle& style, bool wordWrap, bool kinsoku,
                  const char16_t* text, LineTable& table);

// The second-generation engine: output characters.
int GetFontSize2W(WideCharMeasurer& m, const char16_t* text, int units, i32* width, i32* height,
                  const TextLayoutStyle& style);
i64 GetTextPixels2W(WideCharMeasurer& m, const char16_t* text, int units, bool alongHeight,
                    const TextLayoutStyle& style);
int GetByteByWidth2W(WideCharMeasurer& m, const char16_t* text, i64 limit, i64 pitch, bool alongHeight,
                     const TextLayoutStyle& style);
int GetOneLineByte2W(WideCharMeasurer& m, const TextDrawEnv& env, i64 width, i64 height, i64 pitch,
                     const TextLayoutStyle& style, bool wordWrap, bool kinsoku, const char16_t* text);
int GetLineBytes2W(WideCharMeasurer& target, WideCharMeasurer& reference, const TextDrawEnv& env, i64 width,
                   i64 height, i64 pitch, i64 indent, const TextLayoutStyle& style, bool wordWrap, bool kinsoku,
                   const char16_t* text, LineTable& table);

// The first `units` units (at most the text's length) with the order of their output characters
// reversed, each character's units kept in order; empty when units is 0 or above 512.
std::u16string textNReverseW(const char16_t* text, int units);

}  // namespace rpt::engine::text
