#include "designer/core/state/drawing_attributes.h"

#include <limits>

#include "designer/core/common/neighbours.h"
#include "designer/core/common/numbers.h"
#include "designer/core/common/ports.h"
#include "designer/core/state/designer_state.h"

namespace rpt::designer {
namespace {

constexpr bool fitsByte(std::int32_t v) { return v >= 0 && v <= 255; }
constexpr bool fits16(std::int32_t v) {
    return v >= std::numeric_limits<std::int16_t>::min() && v <= std::numeric_limits<std::int16_t>::max();
}

// Narrowing stores into packed record fields (no reference can bind to them): a value that does not
// fit ends the copy with the overflow result, leaving that field and the later ones as they were.
#define RPT_PUT_BYTE(field, value)                                                   \
    do {                                                                             \
        const std::int32_t v_ = (value);                                             \
        if (!fitsByte(v_)) return AttributeResult::Overflow;                         \
        (field) = static_cast<std::uint8_t>(v_);                                     \
    } while (0)
#define RPT_PUT16(field, value)                                                      \
    do {                                                                             \
        const std::int32_t v_ = (value);                                             \
        if (!fits16(v_)) return AttributeResult::Overflow;                           \
        (field) = static_cast<std::int16_t>(v_);                                     \
    } while (0)
#define RPT_CHECK(call)                                                              \
    do {                                                                             \
        if ((call) != AttributeResult::Ok) return AttributeResult::Overflow;         \
    } while (0)

const EffectSlot kOrdinarySlotDefaults{25, 0, 500, 250};
const EffectSlot kTextSlotDefaults{25, 0, 100, 0};

EffectSlot& slotOf(EffectAttributes& a, std::int16_t textSlot) { return textSlot ? a.TextSlot : a.OrdinarySlot; }
const EffectSlot& slotOf(const EffectAttributes& a, std::int16_t textSlot) {
    return textSlot ? a.TextSlot : a.OrdinarySlot;
}

// Bytes 10..15 back to the ordinary slot's defaults.
void defaultSlotBytes(ExtAttrBlock& e) {
    ExtAttrBlock d;
    DefaultEffectInfo(d);
    e.depth3d = d.depth3d;
    e.frameStyle = d.frameStyle;
    e.frameSize1 = d.frameSize1;
    e.frameSize2 = d.frameSize2;
}

// The pen and fill of a box, circle, arc or polygon, in record order; the line join where the
// record has one.
template <typename R>
AttributeResult putShapePen(const DesignerState& s, R& r) {
    r.lineWidth = s.Lwidth;
    r.backMode = s.BackMode;
    r.fill = s.FillPattern;
    r.foreColor = s.g_lngForeColor.ForeColor;
    r.backColor = s.g_lngForeColor.BackColor;
    RPT_PUT16(r.penStyle, s.LStyle);
    RPT_PUT16(r.lineCap, s.LineCap);
    if constexpr (requires { r.lineJoin; }) RPT_PUT16(r.lineJoin, s.LineJoin);
    return AttributeResult::Ok;
}

template <typename R>
void takeShapePen(DesignerState& s, const R& r) {
    s.Lwidth = r.lineWidth;
    s.BackMode = r.backMode;
    s.FillPattern = r.fill;
    s.g_lngForeColor = {r.foreColor, r.backColor};
    s.LStyle = r.penStyle;
    s.LineCap = r.lineCap;
    if constexpr (requires { r.lineJoin; }) s.LineJoin = r.lineJoin;
}

// The selected object's box.
template <typename R>
void putBox(const DesignerState& s, R& r) {
    r.x = s.g_lngSelX[0];
    r.y = s.g_lngSelX[1];
    r.width = s.g_lngSelX[2];
    r.height = s.g_lngSelX[3];
}

// The text attributes shared by texts and text fields, in record order up to the fine offsets.
template <typename R>
AttributeResult putTextFields(const DesignerState& s, R& r) {
    const TextAttributes& t = s.g_lngTextAttr;
    r.x = s.g_lngSelX[0];
    r.y = s.g_lngSelX[1];
    r.width = s.g_lngSelX[2];
    r.height = s.g_lngSelX[3];
    r.textColor = s.g_lngForeColor.ForeColor;
    r.backColor = s.g_lngForeColor.BackColor;
    r.backMode = s.BackMode;
    r.fill = s.TextFillPattern;
    r.align = t.TextPlace;
    r.widthRatio = t.YokoBai;
    r.fontNumber = t.FontNo;
    r.rotation = t.FontAngle;
    r.direction = t.TextAngle;
    r.fontSize = t.FontSize;
    r.linePitch = t.LinePitch;
    r.charPitch = t.CharPitch;
    r.indent = t.Indent;
    r.bold = t.FontBold;
    r.italic = t.FontItalic;
    r.underline = t.UnderLine;
    r.strikeOut = t.DeleteLine;
    r.kinsoku = t.Kinsoku;
    r.wordWrap = t.WordLap;
    r.lineFeed = t.LineFeed;
    r.outline = t.TextOutline;
    r.columns = t.DanSuu;
    r.columnGap = t.DanPitch;
    r.lineDistance = t.LineDistance;
    r.textLength = s.g_lngTextLength;
    r.fineX = s.g_lngFineOffsetX[0];
    r.fineY = s.g_lngFineOffsetX[1];
    return AttributeResult::Ok;
}

template <typename R>
AttributeResult putOutline(const DesignerState& s, R& r) {
    RPT_PUT16(r.outlineWidth, s.g_lngOutlineAttr[0]);
    r.outlineColor = s.g_lngOutlineAttr[1];
    RPT_PUT16(r.outlinePenStyle, s.g_lngOutlineAttr[2]);
    RPT_PUT16(r.outlineCap, s.g_lngOutlineAttr[3]);
    RPT_PUT16(r.outlineJoin, s.g_lngOutlineAttr[4]);
    return AttributeResult::Ok;
}

template <typename R>
void takeTextFields(DesignerState& s, const R& r) {
    TextAttributes& t = s.g_lngTextAttr;
    s.g_lngSelX = {r.x, r.y, r.width, r.height};
    s.g_lngForeColor.ForeColor = r.textColor;
    s.g_lngForeColor.BackColor = r.backColor;
    s.BackMode = r.backMode;
    s.TextFillPattern = r.fill;
    t.TextPlace = r.align;
    t.YokoBai = r.widthRatio;
    t.FontNo = r.fontNumber;
    t.FontAngle = r.rotation;
    t.TextAngle = r.direction;
    t.FontSize = r.fontSize;
    t.LinePitch = r.linePitch;
    t.CharPitch = r.charPitch;
    t.Indent = r.indent;
    t.FontBold = r.bold;
    t.FontItalic = r.italic;
    t.UnderLine = r.underline;
    t.DeleteLine = r.strikeOut;
    t.Kinsoku = r.kinsoku;
    t.WordLap = r.wordWrap;
    t.LineFeed = r.lineFeed;
    t.TextOutline = r.outline;
    t.DanSuu = r.columns;
    t.DanPitch = r.columnGap;
    t.LineDistance = r.lineDistance;
    s.g_lngTextLength = r.textLength;
    s.g_lngFineOffsetX = {r.fineX, r.fineY};
    s.g_lngOutlineAttr = {r.outlineWidth, r.outlineColor, r.outlinePenStyle, r.outlineCap, r.outlineJoin};
}

}  // namespace

ExtAttrBlock& DefaultEffectInfo(ExtAttrBlock& b) {
    b = ExtAttrBlock{};
    b.gradientColorCount = 1;
    b.gradientShade = 100;
    b.gradientVariant = 1;
    b.textureHue = b.textureLightness = b.textureSaturation = 50;
    b.transformDegree = 50;
    b.depth3d = 25;
    b.frameSize1 = 500;
    b.frameSize2 = 250;
    b.gradientColor2 = 0xFFFFFF;
    b.shadowType = 1;
    b.shadowSize = 100;
    b.shadowSlant = 45;
    b.shadowTransparency = 50;
    b.shadowOffsetX = b.shadowOffsetY = 100;
    b.shadowSoftEdge = 200;
    b.colorCount3d = 2;
    b.offset3dX = b.offset3dY = 200;
    b.color3d2 = 0xFFFFFF;
    b.softEdge3d = 300;
    return b;
}

void ResetEffectAttributes(DesignerState& s) {
    ExtAttrBlock d;
    DefaultEffectInfo(d);
    if (s.FillPattern > 100) s.FillPattern = 1;
    s.TextFillPattern = 1;
    s.BackMode = 2;
    // Every effect attribute from the defaults' bytes 0..9 and 16..53; the slots by their own rule.
    SetEffectInfo(s, d, 0);
    s.g_lngEffectAttr.GrdColor2 = 0xFFFFFF;
    s.g_lngEffectAttr.OrdinarySlot = kOrdinarySlotDefaults;
    s.g_lngEffectAttr.TextSlot = kTextSlotDefaults;
}

void ResetV7Attributes(DesignerState& s) {
    s.g_lngArrowAttr = {0, 1, 0, 1};
    s.LineCap = 0;
    s.LineJoin = 0;
    ResetEffectAttributes(s);
    s.g_lngOutlineAttr = {};
    s.gLineStyle = 0;
    s.gLineCap = 0;
    s.gLineWidth = 1;
    s.g_lngGraphAttr.g_lngLegendOff = 0;
    s.g_lngGraphAttr.g_lngWallFill = {};
    s.g_lngGraphAttr.g_lngFloorFill = {};
}

AttributeResult GetEffectInfo(const DesignerState& s, ExtAttrBlock& b, std::int16_t textSlot) {
    const EffectAttributes& a = s.g_lngEffectAttr;
    const EffectSlot& slot = slotOf(a, textSlot);
    RPT_PUT_BYTE(b.gradientColorCount, a.GrdColorCount);
    RPT_PUT_BYTE(b.gradientShade, a.GrdShade);
    RPT_PUT_BYTE(b.gradientVariant, a.GrdVariant);
    RPT_PUT_BYTE(b.shadowOn, a.ShadowOn);
    RPT_PUT_BYTE(b.effect3dOn, a.Effect3DOn);
    RPT_PUT_BYTE(b.textureHue, a.TexHue);
    RPT_PUT_BYTE(b.textureLightness, a.TexLightness);
    RPT_PUT_BYTE(b.textureSaturation, a.TexSaturation);
    RPT_PUT_BYTE(b.textTransform, a.TransformKind);
    RPT_PUT_BYTE(b.transformDegree, a.TransformDegree);
    RPT_PUT_BYTE(b.depth3d, slot.Depth3D);
    RPT_PUT_BYTE(b.frameStyle, slot.FrameStyle);
    RPT_PUT16(b.frameSize1, slot.FrameSize);
    RPT_PUT16(b.frameSize2, slot.FlatSize);
    b.gradientColor1 = a.GrdColor1;
    b.gradientColor2 = a.GrdColor2;
    RPT_PUT_BYTE(b.shadowType, a.ShadowType);
    RPT_PUT_BYTE(b.shadowSize, a.ShadowSize);
    RPT_PUT_BYTE(b.shadowSlant, a.ShadowSlant);
    RPT_PUT_BYTE(b.shadowTransparency, a.ShadowTransparency);
    b.shadowColor = a.ShadowColor;
    RPT_PUT16(b.shadowOffsetX, a.ShadowOffsetX);
    RPT_PUT16(b.shadowOffsetY, a.ShadowOffsetY);
    RPT_PUT16(b.shadowSoftEdge, a.ShadowSoftEdge);
    RPT_PUT_BYTE(b.mode3d, a.Effect3DMode);
    RPT_PUT_BYTE(b.colorCount3d, a.Effect3DColorCount);
    RPT_PUT16(b.offset3dX, a.Effect3DOffsetX);
    RPT_PUT16(b.offset3dY, a.Effect3DOffsetY);
    b.color3d1 = a.Effect3DColor1;
    b.color3d2 = a.Effect3DColor2;
    RPT_PUT16(b.softEdge3d, a.SoftEdgeSize);
    return AttributeResult::Ok;
}

void SetEffectInfo(DesignerState& s, const ExtAttrBlock& b, std::int16_t textSlot) {
    EffectAttributes& a = s.g_lngEffectAttr;
    EffectSlot& slot = slotOf(a, textSlot);
    a.GrdColorCount = b.gradientColorCount;
    a.GrdShade = b.gradientShade;
    a.GrdVariant = b.gradientVariant;
    a.ShadowOn = b.shadowOn;
    a.Effect3DOn = b.effect3dOn;
    a.TexHue = b.textureHue;
    a.TexLightness = b.textureLightness;
    a.TexSaturation = b.textureSaturation;
    a.TransformKind = b.textTransform;
    a.TransformDegree = b.transformDegree;
    slot = {b.depth3d, b.frameStyle, b.frameSize1, b.frameSize2};
    a.GrdColor1 = b.gradientColor1;
    a.GrdColor2 = b.gradientColor2;
    a.ShadowType = b.shadowType;
    a.ShadowSize = b.shadowSize;
    a.ShadowSlant = b.shadowSlant;
    a.ShadowTransparency = b.shadowTransparency;
    a.ShadowColor = b.shadowColor;
    a.ShadowOffsetX = b.shadowOffsetX;
    a.ShadowOffsetY = b.shadowOffsetY;
    a.ShadowSoftEdge = b.shadowSoftEdge;
    a.Effect3DMode = b.mode3d;
    a.Effect3DColorCount = b.colorCount3d;
    a.Effect3DOffsetX = b.offset3dX;
    a.Effect3DOffsetY = b.offset3dY;
    a.Effect3DColor1 = b.color3d1;
    a.Effect3DColor2 = b.color3d2;
    a.SoftEdgeSize = b.softEdge3d;
}

AttributeResult GetLineInfo(DesignerState& s, LineInfo& r) {
    r.x = s.g_lngSelX[0];
    r.y = s.g_lngSelX[1];
    r.dx = s.g_lngSelX[2];
    r.dy = s.g_lngSelX[3];
    r.lineWidth = s.gLineWidth;
    r.backMode = s.BackMode;
    r.lineColor = s.g_lngForeColor.ForeColor;
    r.backColor = s.g_lngForeColor.BackColor;
    RPT_PUT16(r.penStyle, s.gLineStyle);
    RPT_PUT16(r.lineCap, s.gLineCap);
    RPT_PUT16(r.startArrowStyle, s.g_lngArrowAttr[0]);
    RPT_PUT16(r.startArrowSize, s.g_lngArrowAttr[1]);
    RPT_PUT16(r.endArrowStyle, s.g_lngArrowAttr[2]);
    RPT_PUT16(r.endArrowSize, s.g_lngArrowAttr[3]);
    ExtAttrBlock& e = s.g_udtEffectInfo;
    RPT_CHECK(GetEffectInfo(s, e, 0));
    // A line has no fill, texture or frame: those bytes go back to their defaults (byte 7, the
    // texture saturation, keeps the current value).
    ExtAttrBlock d;
    DefaultEffectInfo(d);
    e.gradientColorCount = d.gradientColorCount;
    e.gradientShade = d.gradientShade;
    e.gradientVariant = d.gradientVariant;
    e.textureHue = d.textureHue;
    e.textureLightness = d.textureLightness;
    defaultSlotBytes(e);
    e.gradientColor1 = d.gradientColor1;
    e.gradientColor2 = d.gradientColor2;
    return AttributeResult::Ok;
}

AttributeResult GetBoxInfo(DesignerState& s, BoxInfo& r) {
    putBox(s, r);
    r.cornerRadius = s.RoundSize;
    r.roundCorners = s.RoundPoint;
    RPT_CHECK(putShapePen(s, r));
    return GetEffectInfo(s, s.g_udtEffectInfo, 0);
}

AttributeResult GetCircleInfo(DesignerState& s, CircleInfo& r) {
    putBox(s, r);
    RPT_CHECK(putShapePen(s, r));
    return GetEffectInfo(s, s.g_udtEffectInfo, 0);
}

AttributeResult GetArcInfo(DesignerState& s, ArcInfo& r) {
    putBox(s, r);
    r.startX = s.g_lngArcRelX1;
    r.startY = s.g_lngArcRelY1;
    r.endX = s.g_lngArcRelX2;
    r.endY = s.g_lngArcRelY2;
    r.arcKind = s.ArcMode;
    RPT_CHECK(putShapePen(s, r));
    RPT_CHECK(GetEffectInfo(s, s.g_udtEffectInfo, 0));
    defaultSlotBytes(s.g_udtEffectInfo);  // arcs have no frame
    return AttributeResult::Ok;
}

AttributeResult GetPolygonInfo(DesignerState& s, PolygonInfo& r) {
    r.lineKind = s.g_lngPolygonKind;
    r.closed = s.g_lngPolygonClosed;
    RPT_CHECK(putShapePen(s, r));
    RPT_PUT16(r.startArrowStyle, s.g_lngArrowAttr[0]);
    RPT_PUT16(r.startArrowSize, s.g_lngArrowAttr[1]);
    RPT_PUT16(r.endArrowStyle, s.g_lngArrowAttr[2]);
    RPT_PUT16(r.endArrowSize, s.g_lngArrowAttr[3]);
    RPT_CHECK(GetEffectInfo(s, s.g_udtEffectInfo, 0));
    defaultSlotBytes(s.g_udtEffectInfo);  // polygons have no frame
    return AttributeResult::Ok;
}

AttributeResult GetTextInfo(DesignerState& s, TextInfo& r) {
    s.TextFillPattern = 1;  // texts are always filled plainly
    RPT_CHECK(putTextFields(s, r));
    RPT_CHECK(putOutline(s, r));
    RPT_PUT16(r.rtf, s.TextCharSet);
    return GetEffectInfo(s, s.g_udtEffectInfo, 1);
}

AttributeResult GetDataInfo(DesignerState& s, DataInfo& r) {
    if (s.g_intFieldKind == 2) {
        // A select button: its six codes in the fields of the strike-out .. underline distance,
        // everything else of the record 0, default effects.
        r = DataInfo{};
        r.x = s.g_lngSelX[0];
        r.y = s.g_lngSelX[1];
        r.width = s.g_lngSelX[2];
        r.height = s.g_lngSelX[3];
        r.textColor = s.g_lngForeColor.ForeColor;
        r.textLength = s.g_lngTextLength;
        r.fieldNumber = s.g_lngFieldNo;
        const SelectButtonAttributes& b = s.g_lngSelectButtonAttr;
        r.strikeOut = b.HPos;
        r.kinsoku = b.VPos;
        r.wordWrap = b.Style;
        r.lineFeed = b.Size;
        r.outline = b.LineWidth;
        r.lineDistance = b.MaxSelect;
        DefaultEffectInfo(s.g_udtEffectInfo);
        return AttributeResult::Ok;
    }
    s.TextFillPattern = 1;
    RPT_CHECK(putTextFields(s, r));
    r.fieldNumber = s.g_lngFieldNo;
    RPT_CHECK(putOutline(s, r));
    return GetEffectInfo(s, s.g_udtEffectInfo, 1);
}

void SetLineInfo(DesignerState& s, const LineInfo& r) {
    s.g_lngSelX = {r.x, r.y, r.dx, r.dy};
    s.gLineWidth = r.lineWidth;
    s.BackMode = r.backMode;
    s.g_lngForeColor = {r.lineColor, r.backColor};
    s.gLineStyle = r.penStyle;
    s.gLineCap = r.lineCap;
    s.g_lngArrowAttr = {r.startArrowStyle, r.startArrowSize, r.endArrowStyle, r.endArrowSize};
    SetEffectInfo(s, s.g_udtEffectInfo, 0);
}

void SetBoxInfo(DesignerState& s, const BoxInfo& r) {
    s.g_lngSelX = {r.x, r.y, r.width, r.height};
    s.RoundSize = r.cornerRadius;
    s.RoundPoint = r.roundCorners;
    takeShapePen(s, r);
    SetEffectInfo(s, s.g_udtEffectInfo, 0);
}

void SetCircleInfo(DesignerState& s, const CircleInfo& r) {
    s.g_lngSelX = {r.x, r.y, r.width, r.height};
    takeShapePen(s, r);
    SetEffectInfo(s, s.g_udtEffectInfo, 0);
}

void SetArcInfo(DesignerState& s, const ArcInfo& r) {
    s.g_lngSelX = {r.x, r.y, r.width, r.height};
    s.g_lngArcRelX1 = r.startX;
    s.g_lngArcRelY1 = r.startY;
    s.g_lngArcRelX2 = r.endX;
    s.g_lngArcRelY2 = r.endY;
    s.ArcMode = r.arcKind;
    takeShapePen(s, r);
    SetEffectInfo(s, s.g_udtEffectInfo, 0);
}

void SetPolygonInfo(DesignerState& s, const PolygonInfo& r) {
    s.g_lngPolygonKind = r.lineKind;
    s.g_lngPolygonClosed = r.closed;
    takeShapePen(s, r);
    s.g_lngArrowAttr = {r.startArrowStyle, r.startArrowSize, r.endArrowStyle, r.endArrowSize};
    SetEffectInfo(s, s.g_udtEffectInfo, 0);
}

void SetTextInfo(DesignerState& s, const TextInfo& r) {
    takeTextFields(s, r);
    s.TextCharSet = r.rtf;
    s.TextFillPattern = 1;
    SetEffectInfo(s, s.g_udtEffectInfo, 1);
}

void SetDataInfo(DesignerState& s, const DataInfo& r) {
    s.g_lngSelX = {r.x, r.y, r.width, r.height};
    s.g_lngForeColor.ForeColor = r.textColor;
    s.g_lngTextLength = r.textLength;
    s.g_lngFieldNo = r.fieldNumber;
    // The select-button styles 11..19 live in the word-wrap field.
    if (r.wordWrap > 10) {
        s.g_intFieldKind = 2;
        s.g_lngSelectButtonAttr = {r.strikeOut, r.kinsoku, r.wordWrap, r.lineFeed, r.outline, r.lineDistance};
        return;
    }
    s.g_intFieldKind = 1;
    takeTextFields(s, r);
    s.TextFillPattern = 1;
    SetEffectInfo(s, s.g_udtEffectInfo, 1);
}

void DrawFillSample(EngineApi& engine, const ScreenPort& screen, std::int32_t dc, std::int32_t widthTwips,
                    std::int32_t heightTwips, std::int32_t fill, std::int32_t foreColor, std::int32_t backColor,
                    std::int32_t hue, std::int32_t lightness, std::int32_t saturation, std::int32_t colorCount,
                    std::int32_t color1, std::int32_t color2, std::int32_t shade, std::int32_t variant) {
    const ScreenMetrics m = screen.metrics();
    const auto pixels = [](std::int32_t twips, std::int32_t perPixel) {
        return perPixel > 0 ? roundHalfEvenOr(static_cast<double>(twips) / perPixel, 0) : 0;
    };
    const std::int32_t w = pixels(widthTwips, m.twipsPerPixelX), h = pixels(heightTwips, m.twipsPerPixelY);
    if ((fill >= 0 && fill <= 100) || (fill >= 201 && fill <= 248))
        engine.drawPatternSample(foreColor, backColor, 0, 0, 0, dc, fill, 0, 0, w, h);
    else if (fill >= 101 && fill <= 107)
        engine.drawGradientSample(dc, w, h, colorCount, color1, color2, shade, fill, variant);
    else if (fill >= 301 && fill <= 340)
        engine.drawPatternSample(0, 0, hue, lightness, saturation, dc, fill, 0, 0, w, h);
    // Other codes draw nothing; the painters' results are not looked at.
}

void DrawFillSampleBox(DesignerState& s, EngineApi& engine, const ScreenPort& screen, SidePanelServices& panels) {
    std::int32_t fill = s.FillPattern;
    if (s.g_lngEditState >= 190 && s.g_lngEditState <= 209) {  // text and data field
        fill = s.TextFillPattern;
        s.TextFillPattern = 1;
    }
    const std::int32_t dc = panels.ClearFillSampleBox();
    const EffectAttributes& a = s.g_lngEffectAttr;
    DrawFillSample(engine, screen, dc, kFillSampleWidth, kFillSampleHeight, fill, s.g_lngForeColor.ForeColor,
                   s.g_lngForeColor.BackColor, a.TexHue - 50, a.TexLightness - 50, a.TexSaturation - 50,
                   a.GrdColorCount, a.GrdColor1, a.GrdColor2, a.GrdShade, a.GrdVariant);
    panels.RefreshFillSampleBox();
}

}  // namespace rpt::designer
