// The effect hook of the shape drawers: shadows and 3-D edges under the shape, or a fill drawn
// through a bitmap, each handed to its renderer in an EffectParams record.
#include <cstddef>

#include "base/bytes.h"
#include "engine/render/backend.h"
#include "engine/render/draw_services.h"
#include "engine/render/effect_params.h"
#include "engine/render/shapes.h"
#include "model/records.h"

namespace rpt::engine::render {

using model::ExtAttrBlock;

namespace {

// Adds in 64 bits and clamps, so the far edge of a box near the end of the range stays at the
// limit instead of wrapping: 2147483000 + 1000 gives 2147483647.
i32 sum(i32 a, i32 b) {
    const std::int64_t v = std::int64_t{a} + b;
    return v > INT32_MAX ? INT32_MAX : v < INT32_MIN ? INT32_MIN : static_cast<i32>(v);
}

// Fills the fields that the fill, shadow and 3-D branches share. Each branch starts from its own
// zeroed record, so no setting of one effect reaches the next. Corners and arc ends are converted
// with tp2mm, while the reference point is in device pixels.
EffectParams common(const EngineContext& ctx, int shape, const u8* fx, const ObjectEffectArgs& a) {
    EffectParams p{};
    p.targetDc = ctx.targetDc;
    p.shape = shape;
    const i32 right = sum(a.x, a.w), bottom = sum(a.y, a.h);
    p.x1 = tp2mm(a.x), p.y1 = tp2mm(a.y), p.x2 = tp2mm(right), p.y2 = tp2mm(bottom);
    p.radialX1 = tp2mm(a.arcStartX), p.radialY1 = tp2mm(a.arcStartY);
    p.radialX2 = tp2mm(a.arcEndX), p.radialY2 = tp2mm(a.arcEndY);
    p.referenceX = pixelX(ctx, a.x), p.referenceY = pixelY(ctx, a.y);
    p.arcMode = a.arcKind;
    p.cornerRadius = a.cornerRadius, p.cornerFlags = a.cornerBits;
    p.pointCount = a.pointCount, p.points = a.points;
    p.closed = a.closed, p.straight = a.lineKind == 1 ? 1 : 0;
    p.foreColor = a.lineColor, p.backColor = a.backColor;
    p.fillCode = a.fillCode, p.backMode = a.backMode;
    p.lineWidth = a.lwidth, p.lineStyle = a.penStyle, p.lineCap = a.cap;
    p.startArrowStyle = a.startArrowStyle, p.startArrowSize = a.startArrowSize;
    p.endArrowStyle = a.endArrowStyle, p.endArrowSize = a.endArrowSize;
    p.frameDepth = fx[offsetof(ExtAttrBlock, depth3d)];
    p.frameStyle = fx[offsetof(ExtAttrBlock, frameStyle)];
    // fx is a plain byte pointer, so the wider fields are loaded from their offsets instead of
    // through an i16 pointer, which would need alignment.
    p.frameSize1 = loadLE<i16>(fx + offsetof(ExtAttrBlock, frameSize1));
    p.frameSize2 = loadLE<i16>(fx + offsetof(ExtAttrBlock, frameSize2));
    // Kind and index come from the attribute cache and not from the arguments, so the cache must
    // name this object before the call.
    p.objectKind = static_cast<i16>(ctx.attrs.objectKind);
    p.objectIndex = static_cast<i16>(ctx.attrs.objectIndex);
    p.subKey = 0;
    return p;
}

// Sets only the effect fields and expects a record that common has already filled.
void add3d(EffectParams& p, const u8* fx) {
    p.effectType = fx[offsetof(ExtAttrBlock, mode3d)];
    p.offsetX = loadLE<i16>(fx + offsetof(ExtAttrBlock, offset3dX));
    p.offsetY = loadLE<i16>(fx + offsetof(ExtAttrBlock, offset3dY));
    p.softEdge = loadLE<i16>(fx + offsetof(ExtAttrBlock, softEdge3d));
    p.colorCount = fx[offsetof(ExtAttrBlock, colorCount3d)];
    p.effectColor1 = loadLE<std::uint32_t>(fx + offsetof(ExtAttrBlock, color3d1));
    p.effectColor2 = loadLE<std::uint32_t>(fx + offsetof(ExtAttrBlock, color3d2));
}

}  // namespace

// Pass 1 draws only the fill; any other pass draws the shadow first and the 3-D edges after it.
// The result is -1 when neither is switched on, and with both on the 3-D result replaces the
// shadow's. Fast printing returns 0 before any record is built.
int m_intfunDrawObjectEffects(EngineContext& ctx, int shape, const u8* fx, const ObjectEffectArgs& a, int pass) {
    if (ctx.fastPrint != 0) return 0;
    if (pass == 1) {
        EffectParams p = common(ctx, shape, fx, a);
        add3d(p, fx);
        // Here the outline depends on a nonzero line width; the shadow and 3-D branches set it
        // regardless.
        p.outline = a.lwidth != 0 ? 1 : 0;
        return m_intfunDrawFillOver(ctx, p, *reinterpret_cast<const ExtAttrBlock*>(fx));
    }
    int result = -1;
    if (fx[offsetof(ExtAttrBlock, shadowOn)] != 0) {
        EffectParams p = common(ctx, shape, fx, a);
        p.lineJoin = a.join;
        p.effectType = fx[offsetof(ExtAttrBlock, shadowType)];
        p.offsetX = loadLE<i16>(fx + offsetof(ExtAttrBlock, shadowOffsetX));
        p.offsetY = loadLE<i16>(fx + offsetof(ExtAttrBlock, shadowOffsetY));
        p.size = fx[offsetof(ExtAttrBlock, shadowSize)];
        p.escapement = fx[offsetof(ExtAttrBlock, shadowSlant)];
        p.transparency = fx[offsetof(ExtAttrBlock, shadowTransparency)];
        p.softEdge = loadLE<i16>(fx + offsetof(ExtAttrBlock, shadowSoftEdge));
        p.effectColor1 = loadLE<std::uint32_t>(fx + offsetof(ExtAttrBlock, shadowColor));
        p.outline = 1;
        result = m_intfunDrawEffect(ctx, p, *reinterpret_cast<const ExtAttrBlock*>(fx));
    }
    if (fx[offsetof(ExtAttrBlock, effect3dOn)] != 0) {
        EffectParams p = common(ctx, shape, fx, a);
        add3d(p, fx);
        // Type 25 takes the shape's line colour as its first effect colour. This has to follow
        // add3d, which would overwrite it.
        if (p.effectType == 25) p.effectColor1 = a.lineColor;
        p.outline = 1;
        result = m_intfunDraw3DEffect(ctx, p, *reinterpret_cast<const ExtAttrBlock*>(fx));
    }
    return result;
}

}  // namespace rpt::engine::render
