// Multi-line text layout: places a text object's lines in its box (columns, line feed direction,
// vertical writing, indents, one-line placement), clips to the box and draws every line character
// by character (alignment, justification, reversed writing, pitch, rotation margins), with
// underline and strike-out, outlined characters and the hand-over of each character to the effect
// renderers.
//
// One algorithm serves four engines: Shift-JIS and UTF-16 texts of the first and the second
// generation of text records. The caller fetches the text, makes the fonts (the TextDrawEnv holds
// them) and hands in the measurers of its device contexts; the layout draws through the engine's
// back end.
//
// Units: layout units (LU, 1/1000 of a measuring-font pixel, 16,000 per twip) along the lines the
// breaker compares; device positions in milli-pixels of the target DC, cut to pixels at each call.
// Every product that can pass 32 bits is formed in 64 bits in the order the formulas give.
#pragma once

#include <string>

#include "engine/context.h"
#include "engine/render/effects.h"
#include "engine/render/surface.h"
#include "engine/text/line_breaking.h"
#include "engine/text/utf16_text.h"
#include "model/records.h"

namespace rpt::engine::text {

using render::Handle;
using render::Rect;

// The record fields the layout reads, bounded to the ranges the designer writes (a form file may
// hold anything): columns outside 1 to 5 as 1, the column gap 0 to 100 points, the underline
// distance 0 to 100, the indent -100 to 100 points, the width ratio 25 to 400 %, the font size
// 1 to 10,000 tenths of a point, the fine offsets -50 to 50 (0.1 mm).
struct TextAttributes {
    i16 place = 0;         // 0 start, 1 end, 2 centre, 3 justify
    i16 widthRatio = 100;  // percent
    i16 fontAngle = 0;     // degrees
    i16 textAngle = 0;     // 0 horizontal, 1 vertical, 2 and 3 the same reversed
    i16 fontSize = 100;    // tenths of a point
    u8 linePitch = 128, charPitch = 128;  // points + 128
    u8 underline = 0, strikeOut = 0;      // codes 0 to 7
    u8 kinsoku = 0, wordWrap = 0;
    u8 lineFeed = 0;  // 0 forward, 1 reverse, 2 to 4 one line at the top, middle or bottom
    u8 outline = 0;
    u8 columns = 1, columnGap = 0;
    i16 lineDistance = 50;
    i16 indent = 0;
    i32 x = 0, y = 0, width = 0, height = 0;  // twips
    u32 textColor = 0, backColor = 0;
    i16 backMode = 1;  // 1 transparent, 2 opaque
    i16 fill = 1;      // fill code of the characters
    i16 fineX = 0, fineY = 0;
    // Second generation only.
    i16 outlineWidth = 0;  // 0.01 mm
    u32 outlineColor = 0;
    u8 outlinePenStyle = 0, outlineCap = 0, outlineJoin = 0;
};
TextAttributes textAttributesOf(const model::TextRecord& r);
TextAttributes textAttributesOf(const model::DataRecord& r);
TextAttributes textAttributesOf(const model::Text2Record& r);

// Which pass of a second-generation text this layout draws.
enum class EffectPass { Plain, Shadow, ThreeD };

// What the caller made for the text. Measurers measure in the font their DC holds when asked.
template <class Measurer>
struct LayoutSetup {
    Measurer* target = nullptr;      // the target DC (printers and page bitmaps measure here)
    Measurer* reference = nullptr;   // the reference DC with the measuring font
    Measurer* backBuffer = nullptr;  // the back buffer with the target font; null: the target's extents
    bool trueType = false;           // the face's TrueType flag
    bool specialFace = false;        // the face is the special barcode face: one TextOut, no layout
    EffectPass pass = EffectPass::Plain;
    // The outline pen of a second-generation text (0 when none could be made); the caller owns it.
    Handle outlinePen = 0;
};
using SjisSetup = LayoutSetup<CharMeasurer>;
using WideSetup = LayoutSetup<WideCharMeasurer>;

// The drivers: 0, or -2 when a fault was caught while drawing.
int DrawMultiLine2(EngineContext& ctx, TextDrawEnv& env, const model::Text2Record& record,
                   const model::ExtAttrBlock& ext, const char* text, int alignment, const SjisSetup& setup);
int DrawMultiLine(EngineContext& ctx, TextDrawEnv& env, const TextAttributes& attrs, const char* text,
                  const SjisSetup& setup);
int DrawMultiLine2W(EngineContext& ctx, TextDrawEnv& env, const model::Text2Record& record,
                    const model::ExtAttrBlock& ext, const char16_t* text, int alignment, const WideSetup& setup);
int DrawMultiLineW(EngineContext& ctx, TextDrawEnv& env, const TextAttributes& attrs, const char16_t* text,
                   const WideSetup& setup);

// One line as the drivers hand it to a line drawer.
struct LineRequest {
    i64 x = 0, y = 0;           // start, milli-pixels
    i64 width = 0, height = 0;  // room, LU
    i64 pitch = 0;              // character pitch, LU
    bool firstLine = false, endOfParagraph = false;
    int length = 0;      // units of the line
    int offset = 0;      // units of the text before the line
    int alignment = 0;
};

// The line drawers: 0, or -1 when the outline pen is missing (nothing drawn). `drawn` receives the
// line's rectangle in device pixels when a character was placed.
int DrawSingleLineText2(EngineContext& ctx, TextDrawEnv& env, const TextAttributes& attrs,
                        const model::ExtAttrBlock& ext, const SjisSetup& setup, const LineRequest& line,
                        const char* lineText, Rect& drawn);
int DrawSingleLineText(EngineContext& ctx, TextDrawEnv& env, const TextAttributes& attrs, const SjisSetup& setup,
                       const LineRequest& line, const char* lineText, Rect& drawn);
int DrawSingleLineText2W(EngineContext& ctx, TextDrawEnv& env, const TextAttributes& attrs,
                         const model::ExtAttrBlock& ext, const WideSetup& setup, const LineRequest& line,
                         const char16_t* lineText, Rect& drawn);
int DrawSingleLineTextW(EngineContext& ctx, TextDrawEnv& env, const TextAttributes& attrs, const WideSetup& setup,
                        const LineRequest& line, const char16_t* lineText, Rect& drawn);

// The first n bytes of a text (at most its length) with its characters in reverse order, each
// double-byte pair kept in order; empty when n is 0 or above 512.
std::string textNReverse(const char* text, int n);

// The offset (x, y, each x 1000) that keeps a character turned by `degrees` in its cell, from its
// measured width and height; 0, 0 above 360 degrees.
struct Margin {
    i64 x = 0, y = 0;
};
Margin GetMarginByFontAngle(int degrees, bool doubleByte, i32 width, i32 height);

}  // namespace rpt::engine::text
