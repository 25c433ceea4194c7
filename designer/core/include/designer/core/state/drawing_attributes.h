// The current drawing attributes: what the next new object takes, and what the property panel and
// the attribute dialogs show and change for the selected object. The getters copy them into the
// engine's attribute record of one kind and the effects record; the setters copy a record read back
// from the engine into them.
#pragma once

#include <array>
#include <cstdint>

#include "designer/core/engine/engine_api.h"

namespace rpt::designer {

struct DesignerState;
class SidePanelServices;
class ScreenPort;

// One slot of effects bytes 10..15: the frame tab of the line dialog (ordinary slot) or the 3-D tab
// of the text dialog (text slot: depth, style, bevel size, a fourth value no dialog sets).
struct EffectSlot {
    std::int32_t Depth3D = 25, FrameStyle = 0, FrameSize = 500, FlatSize = 250;
    bool operator==(const EffectSlot&) const = default;
};

// g_lngEffectAttr: one integer per field of the effects record (ExtAttrBlock), two slots for
// bytes 10..15. Texture values are kept plus 50, as the record holds them.
struct EffectAttributes {
    std::int32_t GrdColorCount = 1, GrdShade = 100, GrdVariant = 1;
    std::int32_t ShadowOn = 0, Effect3DOn = 0;
    std::int32_t TexHue = 50, TexLightness = 50, TexSaturation = 50;
    std::int32_t TransformKind = 0, TransformDegree = 50;
    EffectSlot OrdinarySlot, TextSlot{25, 0, 100, 0};
    std::int32_t GrdColor1 = 0, GrdColor2 = 0xFFFFFF;
    std::int32_t ShadowType = 1, ShadowSize = 100, ShadowSlant = 45, ShadowTransparency = 50, ShadowColor = 0;
    std::int32_t ShadowOffsetX = 100, ShadowOffsetY = 100, ShadowSoftEdge = 200;
    std::int32_t Effect3DMode = 0, Effect3DColorCount = 2, Effect3DOffsetX = 200, Effect3DOffsetY = 200;
    std::int32_t Effect3DColor1 = 0, Effect3DColor2 = 0xFFFFFF, SoftEdgeSize = 300;
    bool operator==(const EffectAttributes&) const = default;
};

// g_lngTextAttr: the current text attributes (settings keys TextPlace .. Indent).
struct TextAttributes {
    std::int32_t TextPlace = 0, YokoBai = 100, FontNo = 0, FontAngle = 0, TextAngle = 0, FontSize = 120;
    std::int32_t LinePitch = 128, CharPitch = 128, Indent = 0, FontBold = 0, FontItalic = 0, UnderLine = 0;
    std::int32_t DeleteLine = 0, Kinsoku = 0, WordLap = 0, LineFeed = 0, TextOutline = 1, DanSuu = 1;
    std::int32_t DanPitch = 0, LineDistance = 50;
    bool operator==(const TextAttributes&) const = default;
};

// g_lngSelectButtonAttr: the six select-button codes, in their order.
struct SelectButtonAttributes {
    std::int32_t HPos = 0, VPos = 0, Style = 0, Size = 0, LineWidth = 0, MaxSelect = 0;
    bool operator==(const SelectButtonAttributes&) const = default;
};

// g_lngForeColor: the settings ForeColor and BackColor (red in the low byte).
struct ForeBackColors {
    std::int32_t ForeColor = 0, BackColor = 0xFFFFFF;
};

// The current attribute set, under the designer's canonical names.
struct CurrentAttributes {
    LineInfo g_udtLineInfo{};
    BoxInfo g_udtBoxInfo{};
    CircleInfo g_udtCircleInfo{};
    ArcInfo g_udtArcInfo{};
    PolygonInfo g_udtPolygonInfo{};
    TextInfo g_udtTextInfo{};
    DataInfo g_udtDataInfo{};
    ExtAttrBlock g_udtEffectInfo{};

    EffectAttributes g_lngEffectAttr;
    std::array<std::int32_t, 4> g_lngArrowAttr{0, 1, 0, 1};  // start style, start size, end style, end size
    SelectButtonAttributes g_lngSelectButtonAttr;
    std::array<std::int32_t, 5> g_lngOutlineAttr{};           // width, colour, kind, cap, join
    std::array<std::int32_t, 2> g_lngFineOffsetX{};           // x, y in 0.1 mm
    std::int32_t g_lngPolygonKind = 1;                       // 1 straight edges, else Bezier
    std::int32_t g_lngPolygonClosed = 1;
    std::int16_t g_intFieldKind = 1;                         // 1 text field, 2 select button
    std::int32_t g_lngTextLength = 0;
    std::int32_t g_lngFieldNo = 0;
    TextAttributes g_lngTextAttr;
    ForeBackColors g_lngForeColor;

    // Attributes that are settings keys of their own.
    std::int32_t FillPattern = 11, TextFillPattern = 1, BackMode = 2, ArcMode = 1;
    std::int32_t Lwidth = 1, LStyle = 0, LineCap = 0, LineJoin = 0, RoundSize = 0, RoundPoint = 0;
    std::int32_t gLineWidth = 1, gLineStyle = 0, gLineCap = 0;
    std::int32_t TextCharSet = 0;
};

// A copy that met a value outside its record field stops there: the fields before it are written,
// that field and the ones after it are left as they were.
enum class AttributeResult : int { Ok = 0, Overflow = 6 };

// Fills the 56-byte block with the defaults, bytes 54..55 (reserved) included.
ExtAttrBlock& DefaultEffectInfo(ExtAttrBlock& block);
void ResetEffectAttributes(DesignerState& s);
void ResetV7Attributes(DesignerState& s);
// Copies between the effect attributes and a block; textSlot not 0 uses the text slot for bytes
// 10..15. Bytes 54..55 are not touched.
AttributeResult GetEffectInfo(const DesignerState& s, ExtAttrBlock& block, std::int16_t textSlot);
void SetEffectInfo(DesignerState& s, const ExtAttrBlock& block, std::int16_t textSlot);

// Getters: the record of the kind and g_udtEffectInfo from the current attributes.
AttributeResult GetLineInfo(DesignerState& s, LineInfo& r);
AttributeResult GetBoxInfo(DesignerState& s, BoxInfo& r);
AttributeResult GetCircleInfo(DesignerState& s, CircleInfo& r);
AttributeResult GetArcInfo(DesignerState& s, ArcInfo& r);
AttributeResult GetPolygonInfo(DesignerState& s, PolygonInfo& r);
AttributeResult GetTextInfo(DesignerState& s, TextInfo& r);
AttributeResult GetDataInfo(DesignerState& s, DataInfo& r);

// Setters: the record and g_udtEffectInfo into the current attributes.
void SetLineInfo(DesignerState& s, const LineInfo& r);
void SetBoxInfo(DesignerState& s, const BoxInfo& r);
void SetCircleInfo(DesignerState& s, const CircleInfo& r);
void SetArcInfo(DesignerState& s, const ArcInfo& r);
void SetPolygonInfo(DesignerState& s, const PolygonInfo& r);
void SetTextInfo(DesignerState& s, const TextInfo& r);
void SetDataInfo(DesignerState& s, const DataInfo& r);

// The property panel's fill sample box, 1020 x 345 twips.
inline constexpr std::int32_t kFillSampleWidth = 1020, kFillSampleHeight = 345;

// Paints one fill sample into a device context: the size in twips becomes screen pixels, the fill
// code picks the engine's pattern or gradient painter, other codes draw nothing. Texture values
// are given -50..50.
void DrawFillSample(EngineApi& engine, const ScreenPort& screen, std::int32_t dc, std::int32_t widthTwips,
                    std::int32_t heightTwips, std::int32_t fill, std::int32_t foreColor, std::int32_t backColor,
                    std::int32_t hue, std::int32_t lightness, std::int32_t saturation, std::int32_t colorCount,
                    std::int32_t color1, std::int32_t color2, std::int32_t shade, std::int32_t variant);
// Repaints the property panel's sample box with the current fill.
void DrawFillSampleBox(DesignerState& s, EngineApi& engine, const ScreenPort& screen, SidePanelServices& panels);

}  // namespace rpt::designer
