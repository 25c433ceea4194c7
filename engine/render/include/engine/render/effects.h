// The record in which drawers hand one object (or one character of a text) to the effect
// renderers, and the renderers' entry points. The renderers come with their own modules; until
// then each draws nothing and answers 0, so the drawers' hand-over stands on its own.
#pragma once

#include <cstdint>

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

// Shadows (outer types 1 to 6, inner 7 to 10).
i32 m_intfunDrawEffect(EngineContext& ctx, const EffectParams& params, const ExtAttrBlock& ext);
// 3-D extrusion (modes 21 to 24) and soft edge (25).
i32 m_intfunDraw3DEffect(EngineContext& ctx, const EffectParams& params, const ExtAttrBlock& ext);
// One character with a bevel, drawn as a bitmap through its silhouette.
i32 m_intfunDrawFilledText(EngineContext& ctx, const EffectParams& params, const ExtAttrBlock& ext);

// The hooks the text layout calls before and after a text; neither does anything.
i32 m_intfunTextEffectNone(EngineContext& ctx, const void* textRecord, const ExtAttrBlock* ext);
EngineContext& m_intfunPassContext(EngineContext& ctx);

}  // namespace rpt::engine::render
