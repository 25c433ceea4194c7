// Transformed texts: a second-generation text or data field whose effect block names a transform
// kind is drawn as one run of characters shaped as a whole.
// - Kinds 1 to 18 draw the characters spread over the box into an off-screen image and move each
//   image column's pixels up or down (a height function per kind), then composite the image
//   through its silhouette, with the shadow, 3-D and bevel effects applied to the warped shape.
// - Kinds 19 to 22 place the characters one by one along a straight line across the box, kinds 23
//   to 26 along an elliptical arc inside it; each character draws its shadow, its 3-D effect, its
//   bevelled bitmap or itself.
// Texts are Shift-JIS (double-byte aware) or UTF-16 (a surrogate pair is one character).
#pragma once

#include <cstdint>
#include <span>
#include <string>
#include <vector>

#include "engine/context.h"
#include "engine/render/surface.h"
#include "model/field_values.h"
#include "model/records.h"

namespace rpt::engine::text {

using render::Handle;

inline constexpr int kLastWarpKind = 18;
inline constexpr int kFirstSlantKind = 19, kLastSlantKind = 22;
inline constexpr int kFirstArcKind = 23, kLastArcKind = 26;
// The sub-key of a warped text's cached images.
inline constexpr i16 kWarpSubKey = 1;

// One text: Shift-JIS when `wide` is null, else UTF-16. Both NUL-terminated.
struct EffectChars {
    const char* sjis = nullptr;
    const char16_t* wide = nullptr;
    bool empty() const { return sjis ? sjis[0] == 0 : !wide || wide[0] == 0; }
};

// The transform kind and amount of a block as drawn: an amount of 0 is 1, one above 100 is 100.
int transformAmount(const model::ExtAttrBlock& ext);

// ---- Entry --------------------------------------------------------------------------------------

// Draws the transformed text of a kind-19 or kind-20 record: `chars` when given, else the record's
// own text, or for a data field with `values` its value. 0, or -1 when the text cannot be fetched.
int DrawEffectText(EngineContext& ctx, const model::Text2Record& record, int kind,
                   const model::FieldValueTables* values, EffectChars chars, i32 index);

// ---- Characters ---------------------------------------------------------------------------------

int m_intfunCountChars(const char* sjis);
int m_intfunCountCharsW(const char16_t* wide);
// Character `number` (from 1): its bytes (units) into `out` and their count; 0 beyond the text.
int m_intfunGetNthChar(const char* sjis, int number, std::string& out);
int m_intfunGetNthCharW(const char16_t* wide, int number, std::u16string& out);

// ---- Fonts and turning --------------------------------------------------------------------------

double g_dblfunGetRadian(double degrees);
// The offset (dx, dy) that keeps a cell of half width a and half height b, drawn with the font's
// escapement `angle`, turning about its own centre; the character is drawn at position - offset.
void m_subRotateOffset(double a, double b, double angle, i32& dx, i32& dy);
// The font of a transformed text at device scale `scale` (144000 / dpi) and `zoom`: em height
// trunc(size x 2 x 100 / scale x zoom / 100) (given back in *height), escapement angle x 10 (moved
// by a tenth of a degree off the four upright angles with `nudge`). 0 when none can be made.
Handle CreateEffectFont(EngineContext& ctx, const model::Text2Record& record, i32* height, i32 boxHeight,
                        double angle, bool nudge, i32 scale, i32 zoom);

// ---- Warped texts (kinds 1 to 18) ---------------------------------------------------------------

// Moves each column's pixels of a 24-bit top-down image (rows padded to 4 bytes, `bytes` long)
// to their rows for the kind and amount; white never covers ink, unreached rows stay white.
// Kinds outside 1 to 18 and boxes too small to warp keep every row.
void m_subWarpTextImage(std::int64_t bytes, std::span<std::uint8_t> image, int width, int height, int kind,
                        int amount);
// The row pixel (x, y) of a width x height image moves to; -1 for a kind that keeps every row.
int warpedRow(int kind, int amount, int width, int height, int x, int y);

// Where the characters of a spread text go in a width x height box: x of each character (its cell's
// left) and the common y. widths: each character's advance; cellHeight: the whole text's height.
struct SpreadLayout {
    std::vector<i32> xs;
    i32 y = 0;
};
SpreadLayout spreadLayout(int kind, int width, int height, std::span<const i32> widths, i32 textWidth,
                          i32 cellHeight);

void m_subDrawSpreadChars(EngineContext& ctx, Handle dc, const model::Text2Record& record, double angle,
                          EffectChars chars, int width, int height);
void m_subDrawTextPath(EngineContext& ctx, Handle dc, int pathFlag, int width, int height, EffectChars chars,
                       const model::Text2Record& record);
// Image 0 (colours, outline pen), 1 (black silhouette, black pen) or 2 (shadow) of the text at the
// effect resolution, warped; empty when it cannot be made.
std::vector<std::uint8_t> m_intfunRenderTextImage(int image, EngineContext& ctx, const std::uint8_t* header,
                                                  Handle pen, int pathFlag, const model::Text2Record& record,
                                                  const model::ExtAttrBlock& ext, EffectChars chars);
i32 m_intfunDrawWarpedText(EngineContext& ctx, Handle outlinePen, Handle blackPen, int pathFlag,
                           const model::Text2Record& record, const model::ExtAttrBlock& ext, EffectChars chars);

// ---- Slanted lines and arcs (kinds 19 to 26) -----------------------------------------------------

// One placed character: the number (from 1) of the character, its cell's top-left in the box
// (device pixels from the box's top-left, before the turning offset) and its escapement (degrees).
struct PlacedEffectChar {
    int number = 0;
    i32 x = 0, y = 0;
    double angle = 0;
};

// The line of kinds 19 to 22 in a box of w x h: the slope (degrees, 0 for kinds 21 and 22) and the
// characters' places (x with the margin cy / 8 added, y likewise).
struct SlantLayout {
    double slope = 0;
    std::vector<PlacedEffectChar> chars;
};
SlantLayout slantLayout(int kind, i32 w, i32 h, i32 cy, i32 wW, std::span<const i32> widths);

void m_subPolarPoint(double radius, double degrees, double& x, double& y);
// The crossing of the line through a and b with the ellipse x^2 / rx^2 + y^2 / ry^2 = 1 in the
// upper half, searched between the two x values.
void m_subEllipseCross(double ax, double ay, double bx, double by, double rx, double ry, double& x, double& y);
// The place (x >= 0 from the centre, y up from the centre) and the turn of arc step `index`.
void m_subArcPosition(int kind, double start, double step, int index, i32 rx, i32 ry, i32& x, i32& y,
                      double& angle, int side);
// The arc of kinds 23 to 26 for n characters in a box of w x h, with cx and cy the size of "XX":
// every character's place relative to the box and its turn (added to the text's angle for kinds 23
// and 24), in drawing order.
std::vector<PlacedEffectChar> arcLayout(int kind, int amount, i32 w, i32 h, i32 cx, i32 cy, int n);

i32 m_intfunSumCharWidths(Handle dc, const char* sjis);
i32 m_intfunSumCharWidthsW(Handle dc, const char16_t* wide);
i32 m_intfunCharHeightInFont(Handle dc, Handle font, const char* c, int count);
i32 m_intfunCharHeightInFontW(Handle dc, Handle font, const char16_t* c, int count);

// One character of a slanted or arc text at (x, y) with its turning offset (dx, dy).
struct EffectCharRequest {
    i16 subKey = 0;
    Handle font = 0, font2 = 0, brush = 0, pen = 0;
    i32 height = 0, height2 = 0;
    i32 dx = 0, dy = 0, x = 0, y = 0;
    const char* sjis = nullptr;
    const char16_t* wide = nullptr;
    int count = 0;
};
void m_subDrawEffectChar(EngineContext& ctx, const model::Text2Record& record, const model::ExtAttrBlock& ext,
                         Handle dc, const EffectCharRequest& c);

i32 m_intfunDrawSlantText(EngineContext& ctx, Handle dc, Handle pen, int pathFlag, const model::Text2Record& record,
                          const model::ExtAttrBlock& ext, EffectChars chars);
i32 m_intfunDrawArcText(EngineContext& ctx, Handle dc, Handle pen, int pathFlag, const model::Text2Record& record,
                        const model::ExtAttrBlock& ext, EffectChars chars);

}  // namespace rpt::engine::text
