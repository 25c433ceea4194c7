// The record in which drawers hand one object (or one character of a text) to the effect
// renderers, the sizing of an effect's off-screen bitmap, the renderers that draw one object into
// such a bitmap at the effect resolution, and the effects' entry points.
#pragma once

#include <array>
#include <cstdint>
#include <span>
#include <vector>

#include "engine/context.h"
#include "engine/render/surface.h"
#include "model/records.h"

namespace rpt::engine::render {

using model::ExtAttrBlock;

// Shape codes of an effect request.
enum EffectShape : i32 {
    kEffectLine = 2,
    kEffectBox = 3,
    kEffectCircle = 4,
    kEffectArc = 5,
    kEffectPolygon = 6,
    kEffectText = 7,
    kEffectImage = 8,
};
// The effect type a filled (bevelled) character is marked with; it adds no margin.
inline constexpr i32 kEffectFilledText = 26;

// Zeroed before filling. Lengths in 0.01 mm unless a field says otherwise.
struct EffectParams {
    Handle targetDc = 0;  // where the effect is composited
    i32 shape = 0;
    // The object's rectangle (a line: its end points); a text character: its position in pixels.
    i32 x1 = 0, y1 = 0, x2 = 0, y2 = 0;
    i32 radialX1 = 0, radialY1 = 0, radialX2 = 0, radialY2 = 0;  // an arc's radial points
    i32 referenceX = 0, referenceY = 0;  // the object's left and top in device pixels of this draw
    i32 arcMode = 0;                     // 1 arc, 2 pie, 3 chord
    i32 closed = 0;
    i32 straight = 0;
    i32 pointCount = 0;
    const Point* points = nullptr;  // pixels at the effect resolution
    i32 cornerRadius = 0;
    i32 cornerFlags = 0;            // 1 top-left, 2 top-right, 4 bottom-left, 8 bottom-right
    const char* text = nullptr;     // Shift-JIS characters, used when wideText is null
    const char16_t* wideText = nullptr;
    i32 charCount = 0;              // bytes of text or units of wideText
    i32 fontHeight = 0;             // twips
    i32 widthRatio = 0;             // percent
    i32 effectType = 0;             // shadow type 1 to 10, 3-D mode 21 to 25, or kEffectFilledText
    i32 offsetX = 0, offsetY = 0;
    i32 size = 0;                   // shadow size, percent
    i32 escapement = 0;             // degrees
    i32 transparency = 0;           // 0 to 99
    i32 softEdge = 0;
    i32 colorCount = 0;             // 3-D: 1 one colour, 2 two
    ColorRef effectColor1 = 0, effectColor2 = 0;
    i32 fillCode = 0;
    ColorRef foreColor = 0, backColor = 0;
    i32 backMode = 0;
    i32 glyphShiftX = 0, glyphShiftY = 0;  // texts: pixels at the effect resolution
    i32 pathText = 0;                      // 1: the text is drawn as a path
    Handle font = 0;
    i32 imageWidth = 0, imageHeight = 0;
    const u8* imageHeader = nullptr;
    const u8* normalPixels = nullptr;
    const u8* darkPixels = nullptr;
    const u8* silhouettePixels = nullptr;
    i32 lineWidth = 0;  // in the units of the record's line width
    i32 lineStyle = 0, lineCap = 0, lineJoin = 0;
    i32 textOutlineAttribute = 0;
    i32 startArrowStyle = 0, startArrowSize = 0, endArrowStyle = 0, endArrowSize = 0;
    i32 outline = 0;
    i32 silhouettePass = 0, shadowPass = 0, innerPass = 0, keepBrush = 0, fontSelected = 0;
    u8 frameDepth = 0, frameStyle = 0;
    i16 frameSize1 = 0, frameSize2 = 0;
    i16 objectIndex = 0, objectKind = 0, subKey = 0;  // the render-cache key
    i32 textMargin = 0;
};

// ---- Off-screen object rendering ----------------------------------------------------------------

// Results of the renderers; none of them stops an effect.
enum EffectRenderResult : i32 {
    kEffectMoveToFailed = -52,
    kEffectLineToFailed = -53,
    kEffectRectangleFailed = -54,
    kEffectPolyBezierToFailed = -55,
    kEffectBeginPathFailed = -56,
    kEffectEndPathFailed = -57,
    kEffectStrokeAndFillFailed = -58,
    kEffectEllipseFailed = -59,
    kEffectPolygonFailed = -61,
    kEffectPolylineFailed = -62,
    kEffectPolyBezierFailed = -63,
};

// The object's extent in 0.01 mm (a text: its character cell grown by the text margin, which it
// stores in params.textMargin).
void m_subGetEffectExtent(const EngineContext& ctx, EffectParams& params, i32& left, i32& top, i32& width,
                          i32& height);
// Grows width and height (0.01 mm) by what the effect and the pen need around the object and gives
// where the object's rectangle starts inside the bitmap.
void m_subGetEffectMargins(const EngineContext& ctx, const EffectParams& params, i32& width, i32& height,
                           i32& marginX, i32& marginY, i32 effectDpi, i32 effectZoom);
// 0.01 mm to off-screen pixels at the effect resolution: dpi x (zoom x twips / 100) / 1440.
i32 effectPixels(i32 hundredthsMm, i32 effectDpi, i32 effectZoom);
// The side of an off-screen bitmap for an extent: mmtopx(v, dpi) x zoom / 100, in 64 bits.
std::int64_t effectBitmapSide(i32 hundredthsMm, i32 effectDpi, i32 effectZoom);
// Off-screen bitmaps larger than this on a side are never made.
inline constexpr std::int64_t kMaxEffectBitmapSide = 16384;

// Draws the object alone into `dc` with its rectangle starting at the margins (0.01 mm); the
// renderer's result, 0 for a shape code it does not know.
i32 m_intfunDrawEffectObject(EngineContext& ctx, Handle dc, EffectParams& params, const ExtAttrBlock& ext, i32 marginX,
                             i32 marginY, i32 effectDpi, i32 effectZoom);
i32 m_intfunEffectLine(EngineContext& ctx, Handle dc, EffectParams& p, const ExtAttrBlock& ext, i32 mx, i32 my,
                       i32 dpi, i32 zoom);
i32 m_intfunEffectBox(EngineContext& ctx, Handle dc, EffectParams& p, const ExtAttrBlock& ext, i32 mx, i32 my, i32 dpi,
                      i32 zoom);
i32 m_intfunEffectCircle(EngineContext& ctx, Handle dc, EffectParams& p, const ExtAttrBlock& ext, i32 mx, i32 my,
                         i32 dpi, i32 zoom);
i32 m_intfunEffectArc(EngineContext& ctx, Handle dc, EffectParams& p, const ExtAttrBlock& ext, i32 mx, i32 my, i32 dpi,
                      i32 zoom);
i32 m_intfunEffectPolygon(EngineContext& ctx, Handle dc, EffectParams& p, const ExtAttrBlock& ext, i32 mx, i32 my,
                          i32 dpi, i32 zoom);
i32 m_intfunEffectText(EngineContext& ctx, Handle dc, EffectParams& p, const ExtAttrBlock& ext, i32 mx, i32 my,
                       i32 dpi, i32 zoom);
i32 m_intfunEffectImage(EngineContext& ctx, Handle dc, EffectParams& p, const ExtAttrBlock& ext, i32 mx, i32 my,
                        i32 dpi, i32 zoom);

// ---- Shadow pixels ------------------------------------------------------------------------------

// Mask bytes (one per pixel, rows unpadded): 1 where the image pixel is not pure white (with
// invert: where it is).
void m_subMakeMask(std::vector<u8>& mask, int width, int height, std::span<const u8> image, bool invert);
// The offsets of a disk of the diameter around a pixel; their number.
int m_intfunMakeDiskOffsets(int diameter, std::vector<Point>& offsets);
// Set mask pixels among (x, y) moved by each offset.
int m_intfunCountCovered(const std::vector<u8>& mask, int width, int height, int x, int y,
                         const std::vector<Point>& offsets);
// The shadow colour lightened by the transparency where the mask covers the disk around a pixel,
// fading to white where it covers none; image is resized to the 24-bit layout.
void m_subColourSoftShadow(const EffectParams& params, const std::vector<u8>& mask, int width, int height,
                           std::vector<u8>& image, i32 effectDpi, i32 effectZoom);
// Shears the mask's set pixels sideways by their height above its lowest set row; -1 for
// escapement 0. The margins of the set pixels before the shear come back.
int m_intfunSkewMask(int escapement, std::vector<u8>& mask, int width, int height, int margins[4]);
// Distances from each edge to the nearest non-white pixel, each less 3 and not below 0.
void m_subFindImageMargins(std::span<const u8> image, int width, int height, int& left, int& right, int& top,
                           int& bottom);
// Cuts the margins off the image in place; the new byte size with a 40-byte header, 0 when memory
// is short (the image stays).
std::int64_t m_intfunCropImage(std::vector<u8>& image, int& width, int& height, int left, int right, int top,
                               int bottom);
// Where the shadow image a is not pure white, each channel of b becomes min(b, a - (255 - b) x d /
// 255) with d = transparency x 255 / 100.
void m_subBlendPixels(std::span<const u8> a, std::span<u8> b, int width, int height, int transparency);
// That blend one channel at a time: lift[b] is (255 - b) x d / 255.
using ShadowLift = std::array<int, 256>;
ShadowLift MakeShadowLift(int transparency);
inline u8 BlendShadowChannel(int a, int b, const ShadowLift& lift) {
    const int v = a - lift[static_cast<std::size_t>(b)];
    return static_cast<u8>(v < 0 ? 0 : v < b ? v : b);
}
// Composites the bitmap selected in `source` (w x h) stretched to dw x dh at (x, y) on `target`
// through the blend above; 1, 0 when a buffer cannot be had.
int m_intfunBlendTransparent(EngineContext& ctx, Handle target, int transparency, Point at, Handle source, int width,
                             int height, int destWidth, int destHeight, Handle sourceBitmap);
// The same from 24-bit pixels in memory.
int BlendShadowPixels(EngineContext& ctx, Handle target, int transparency, Point at, std::span<const u8> pixels,
                      int width, int height, int destWidth, int destHeight);

// Shadows (outer types 1 to 6, inner 7 to 10).
i32 m_intfunDrawEffect(EngineContext& ctx, const EffectParams& params, const ExtAttrBlock& ext);
i32 m_intfunDrawInnerShadow(EngineContext& ctx, const EffectParams& params, const ExtAttrBlock& ext);
// 3-D extrusion (modes 21 to 24) and soft edge (25) under the object: 0 when drawn, taken from the
// render cache or for another mode; -1 when the image cannot be had (nothing drawn).
i32 m_intfunDraw3DEffect(EngineContext& ctx, const EffectParams& params, const ExtAttrBlock& ext);
// The object's fill (and its outline when params.outline is set) rendered off-screen and laid over
// the page, each channel the darker of fill and page; 0.
i32 m_intfunDrawFillOver(EngineContext& ctx, const EffectParams& params, const ExtAttrBlock& ext);
// The extrusion image (24-bit, the mask's size) of modes 21 to 24: white, or colour 1 on the object
// fading along the gradient curve to colour 2 at the far end of the extrusion.
void m_subColour3DExtrusion(const EffectParams& params, const std::vector<u8>& mask, int width, int height,
                            std::vector<u8>& image, i32 effectDpi, i32 effectZoom);
// The moves from a pixel towards the object, nearest first, for stepsX by stepsY pixels of offset;
// their number (0 for a mode that is not an extrusion).
int m_intfunMake3DSteps(const EffectParams& params, int stepsX, int stepsY, std::vector<Point>& steps);
// A pixel's rank along the extrusion: the step count on the object, fewer the further a step must
// go to reach it, 0 off the extrusion; with `single` (a one-pixel offset) 1 on the object, else 0.
int m_intfunFind3DStep(const std::vector<u8>& mask, int width, int height, int x, int y,
                       const std::vector<Point>& steps, bool single);
// The floating conversions of the 3-D placement: 0.01 mm to twips and twips to pixels.
double m_dblfunMmToTwips(double hundredthsMm);
double m_dblfunTwipsToPixels(double twips, i32 dpi);
// One character with a bevel, drawn as a bitmap through its silhouette: 0 when drawn, taken from the
// render cache or when memory is short, -2 when a fault was caught. The record describes the
// character (shape kEffectText, effect type kEffectFilledText) with the bevel depth, style and size
// in frameDepth, frameStyle and frameSize1.
i32 m_intfunDrawFilledText(EngineContext& ctx, const EffectParams& params, const ExtAttrBlock& ext);
// One bevelled character of a text on a slanted line or an arc, drawn as a bitmap through its
// silhouette and kept in the render cache under the record's key (the record also gives the target
// DC and the reference point). The glyph is drawn with `font` (made at the effect resolution), the
// outline pen and the fill brush into a square of 3 x cellSize effect pixels at (cellSize -
// glyphOffsetX, cellSize - glyphOffsetY); the glyph offsets are effect pixels. It lands where
// TextOut of the character with the device font at (deviceX - dx, deviceY - dy) would put it, with
// dx = glyphOffsetX x zoom x dpi / effect zoom / effect dpi (integer arithmetic; dy likewise).
// `margin` is the character height on the device. wideText, when not null, is drawn instead of
// text; count is its units (or text's bytes). The bevel comes from the record's ExtAttrBlock.
void m_intfunDrawCharBitmap(EngineContext& ctx, const EffectParams& params, Handle font, Handle fillBrush,
                            Handle outlinePen, i32 margin, i32 cellSize, const model::Text2Record& record,
                            i32 deviceX, i32 deviceY, i32 glyphOffsetX, i32 glyphOffsetY, const char* text,
                            const char16_t* wideText, i32 count);
// Every pixel of a 24-bit image (rows padded to 4 bytes) that is not pure white becomes black.
void m_subBlackenMask(std::span<u8> image, int width, int height);

// The hooks the text layout calls before and after a text; neither does anything.
i32 m_intfunTextEffectNone(EngineContext& ctx, const void* textRecord, const ExtAttrBlock* ext);
EngineContext& m_intfunPassContext(EngineContext& ctx);

}  // namespace rpt::engine::render
