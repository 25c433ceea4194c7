// The record in which a drawer hands one object to the effect renderers (shadows, 3-D edges, fill
// over, framed shapes), and those renderers.
#pragma once

#include <cstdint>

#include "engine/context.h"
#include "engine/render/surface.h"

namespace rpt::engine::render {

// Shape codes of the effect renderers.
enum EffectShape : i32 {
    kEffectLine = 2,
    kEffectBox = 3,
    kEffectCircle = 4,
    kEffectArc = 5,
    kEffectPolygon = 6,
    kEffectText = 7,
    kEffectImage = 8,
};

struct EffectParams {
    Handle targetDc = 0;
    i32 shape = 0;
    i32 x1 = 0, y1 = 0, x2 = 0, y2 = 0;            // 0.01 mm page coordinates (a line: its end points)
    i32 radialX1 = 0, radialY1 = 0, radialX2 = 0, radialY2 = 0;  // an arc's radial points, 0.01 mm
    i32 referenceX = 0, referenceY = 0;             // device position of the object's left, top
    i32 referenceRight = 0, referenceBottom = 0;    // device position of its right, bottom
    i32 arcMode = 0;
    i32 closed = 0;
    i32 straight = 0;
    i32 pointCount = 0;
    const Point* points = nullptr;  // pixels at the effect resolution
    i32 cornerRadius = 0, cornerFlags = 0;
    const char* text = nullptr;
    const char16_t* wideText = nullptr;
    i32 characterCount = 0;
    i32 fontHeight = 0, widthRatio = 0;
    i32 effectType = 0;  // ShadowType 1 to 10, or 3-D mode 21 to 25
    i32 offsetX = 0, offsetY = 0;
    i32 size = 0, escapement = 0, transparency = 0, softEdge = 0;
    i32 colorCount = 0;
    ColorRef effectColor1 = 0, effectColor2 = 0;
    i32 fillCode = 0;
    ColorRef foreColor = 0, backColor = 0;
    i32 backMode = 0;
    i32 glyphShiftX = 0, glyphShiftY = 0;
    i32 pathText = 0;
    Handle font = 0;
    i32 lineWidth = 0;  // lwidth encoding
    i32 lineStyle = 0, lineCap = 0, lineJoin = 0;
    i32 textOutline = 0;
    i32 startArrowStyle = 0, startArrowSize = 0, endArrowStyle = 0, endArrowSize = 0;
    i32 outline = 0;
    i32 silhouettePass = 0, shadowPass = 0, innerPass = 0, keepBrush = 0, fontSelected = 0;
    u8 frameDepth = 0, frameStyle = 0;
    i16 frameSize1 = 0, frameSize2 = 0;
    i16 objectIndex = 0, objectKind = 0, subKey = 0;
    i32 textMargin = 0;
};

// The renderers; each answers what it drew with.
int m_intfunDrawEffect(EngineContext& ctx, EffectParams& params);    // shadows
int m_intfunDraw3DEffect(EngineContext& ctx, EffectParams& params);  // 3-D edges and soft edges
int m_intfunDrawFillOver(EngineContext& ctx, EffectParams& params);  // a fill through a bitmap
// Framed shapes: the whole box or circle over left, top, right, bottom (device pixels) with the
// brush given; record is the object's record.
int m_intfunDrawFramedBox(EngineContext& ctx, Handle brush, int left, int top, int right, int bottom, const u8* record,
                          i32 index);
int m_intfunDrawFramedCircle(EngineContext& ctx, Handle brush, int left, int top, int right, int bottom,
                             const u8* record, i32 index);

}  // namespace rpt::engine::render
