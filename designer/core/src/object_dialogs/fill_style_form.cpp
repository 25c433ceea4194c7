/*
 * Runs the fill dialog: load copies the fill of a chart or of the current drawing attributes into
 * controls and working copies, the handlers change those and redraw the samples, and
 * ApplyFillStyle writes them back. The kind switched on last decides which controls supply the
 * fill code at the apply. Shade and texture values that the bars cannot show are kept aside, so
 * they survive an apply unless the user moves the bar. load has to come before activate, which
 * draws the first sample from the loaded code and hides two of the tabs.
 */
#include "designer/core/object_dialogs/fill_style_form.h"

#include <algorithm>
#include <cmath>

#include "designer/core/charts/chart_fill_tables.h"
#include "designer/core/common/neighbours.h"
#include "designer/core/common/ports.h"
#include "designer/core/engine/engine_api.h"
#include "designer/core/object_dialogs/color_chooser.h"
#include "designer/core/state/designer_state.h"
#include "designer/core/state/drawing_attributes.h"
#include "model/attr_codes.h"

namespace rpt::designer {

namespace {

// Both ends belong to the range. The 64-bit parameters let sums and differences be tested before
// they are narrowed.
bool inRange(std::int64_t v, std::int64_t lo, std::int64_t hi) { return v >= lo && v <= hi; }

bool isStockCode(std::int32_t code) { return inRange(code, 0, kStockBrushCount - 1); }
bool isCustomCode(std::int32_t code) {
    return inRange(code, kFirstCustomBrushCode, kFirstCustomBrushCode + kCustomBrushCount - 1);
}
// Texture numbers start at 1, so kFirstTextureCode itself is no texture: texture 1 has the code
// kFirstTextureCode + 1.
bool isTextureCode(std::int32_t code) { return inRange(code, kFirstTextureCode + 1, kFirstTextureCode + kTextureCount); }

constexpr std::array<const char*, kStockBrushCount> kStockLabels{
    "塗り潰しなし", "前景色で塗り潰し", "ﾀﾞｰｸｸﾞﾚｲ", "ｸﾞﾚｲ", "ﾗｲﾄｸﾞﾚｲ", "白で塗り潰し",
    "45度右上がりハッチ", "45度右下がりハッチ", "水平ハッチ", "垂直ハッチ", "水平と垂直のクロスハッチ", "45度のクロスハッチ"};
constexpr std::array<const char*, kGradientTypeCount> kGradientTypes{"横", "縦", "右上対角線", "右下対角線",
                                                                     "角から", "中央から", "楕円"};

// Gradient types 5 and 6 have two variants only.
bool hasTwoVariants(int type) { return type == 5 || type == 6; }

}  // namespace

QString StockBrushLabel(int i) {
    return inRange(i, 0, kStockBrushCount - 1) ? QString::fromUtf8(kStockLabels[static_cast<std::size_t>(i)]) : QString();
}

QString GradientTypeCaption(int i) {
    return inRange(i, 0, kGradientTypeCount - 1) ? QString::fromUtf8(kGradientTypes[static_cast<std::size_t>(i)])
                                                 : QString();
}

FillStyleForm::FillStyleForm(DesignerState& state, SidePanelServices& panels, EngineApi& engine,
                             const ScreenPort& screen, ColorDialogPort& colorDialog, HelpPort& help,
                             FillSampleSurfaces& samples)
    : s_(state), panels_(panels), engine_(engine), screen_(screen), colorDialog_(colorDialog), help_(help),
      samples_(samples) {}

// The edit state decides where the fill lives: in this range load and ApplyFillStyle work on the
// chart's fill table instead of the drawing attributes.
bool FillStyleForm::isChart() const { return inRange(s_.g_lngEditState, 130, 139); }

bool FillStyleForm::isTextKind() const {
    return inRange(s_.g_lngEditState, 190, 209) || inRange(s_.g_lngEditState, 90, 99);
}

// Fills the controls from the stored fill. The controls and the kept values are reset first,
// because the bar setters below leave a bar where it stands when a stored value does not fit.
void FillStyleForm::load() {
    c_ = FillStyleControls{};
    keptShade_.reset();
    keptTexture_ = {};

    // Texts, data fields and grids are always filled plainly.
    if (isTextKind()) {
        s_.TextFillPattern = 1;
        fillCode_ = 1;
    } else {
        fillCode_ = s_.FillPattern;
    }
    // A chart's code comes from its own table and replaces the one read from FillPattern just
    // above.
    if (isChart()) {
        const ChartFillTable& t = TargetChartFill(s_);
        fillCode_ = t[kChartFillCode];
        patternFore_ = static_cast<std::uint32_t>(t[kChartFillFore]);
        patternBack_ = static_cast<std::uint32_t>(t[kChartFillBack]);
        // The chart table holds texture values around 0, the attributes hold them 50 higher, and
        // the working copy uses the higher scale for both: a table value of -20 becomes 30. The
        // sum is made in 64 bits so that no stored value can overflow.
        for (std::size_t k = 0; k < 3; ++k) effects_.texture[k] = std::int64_t{t[kChartFillHue + k]} + 50;
        effects_.colorCount = t[kChartFillColorCount];
        effects_.shade = t[kChartFillShade];
        effects_.color1 = t[kChartFillColor1];
        effects_.color2 = t[kChartFillColor2];
        effects_.variant = t[kChartFillVariant];
    } else {
        const EffectAttributes& a = s_.g_lngEffectAttr;
        patternFore_ = static_cast<std::uint32_t>(s_.g_lngForeColor.ForeColor);
        patternBack_ = static_cast<std::uint32_t>(s_.g_lngForeColor.BackColor);
        effects_.texture = {a.TexHue, a.TexLightness, a.TexSaturation};
        effects_.colorCount = a.GrdColorCount;
        effects_.shade = a.GrdShade;
        effects_.color1 = a.GrdColor1;
        effects_.color2 = a.GrdColor2;
        effects_.variant = a.GrdVariant;
    }

    // A gradient or texture code stays what it is: the dialog cannot show it, so it opens with the
    // picture kind on, as the codes 12 to 100 do, and an apply keeps it.
    markBrush(-1, -1);
    // With any other fill the list starts at texture 1, which counts only if the texture kind is
    // switched on later.
    textureNo_ = isTextureCode(fillCode_) ? fillCode_ - kFirstTextureCode : 1;
    c_.textureItem = textureNo_;
    for (int k = 0; k < 3; ++k) setTextureBar(k, effects_.texture[static_cast<std::size_t>(k)]);
    // The two code ranges mark at most one brush; for a gradient, texture or unknown code both
    // marks stay at -1.
    if (isStockCode(fillCode_)) markBrush(fillCode_, -1);
    if (isCustomCode(fillCode_)) markBrush(-1, fillCode_ - kFirstCustomBrushCode);

    // Only a count of exactly 1 selects the one-colour option; any other stored count shows as two
    // colours.
    c_.gradientColorOption = effects_.colorCount == 1 ? 0 : 1;
    layOutColors(c_.gradientColorOption);
    c_.gradientColors = {static_cast<std::uint32_t>(effects_.color1), static_cast<std::uint32_t>(effects_.color2)};
    c_.patternColors = {patternFore_, patternBack_};
    setShadeBar(effects_.shade);
    // The loaded variant is not marked. It stays in effects_.variant, and an apply replaces it
    // only when the gradient kind is on.
    c_.markedVariant = -1;
    // The option's own behaviour draws the previews: with no gradient type on they stay unpainted.
    DrawVariantSamples();

    c_.kind = isStockCode(fillCode_) || isCustomCode(fillCode_) ? kFillKindPattern : kFillKindImage;
    // In print mode 1 the handlers for custom brushes, gradients and textures return at once,
    // which leaves the stock brushes, the pattern colours and the picture kind to choose from.
    c_.effectControlsEnabled = s_.PrintMode != 1;
    c_.selectedTab = kFillTabPattern;
}

void FillStyleForm::activate() {
    if (isStockCode(fillCode_) || isCustomCode(fillCode_)) DrawPatternSample();
    c_.tabVisible[kFillTabGradient] = false;
    c_.tabVisible[kFillTabTexture] = false;
    // A selected tab that has just been hidden gives way to the pattern tab, so the selection is
    // on a visible tab.
    if (!c_.tabVisible[static_cast<std::size_t>(c_.selectedTab)]) c_.selectedTab = kFillTabPattern;
}

// Moves the bar for a shade from 0 to kShadeMax and drops any kept value. Another shade, such as
// -1, is remembered in keptShade_, and ApplyFillStyle prefers that to the bar's position.
void FillStyleForm::setShadeBar(std::int32_t shade) {
    if (inRange(shade, 0, kShadeMax)) {
        c_.shade = shade;
        keptShade_.reset();
    } else {
        keptShade_ = shade;  // the bar stays where it was
    }
}

// Takes a value on the stored scale, which lies 50 above the bar's: 70 asks for bar position 20.
// If that position is outside the bar, the bar stays and the stored value is kept for the apply.
void FillStyleForm::setTextureBar(int k, std::int64_t value) {
    const auto i = static_cast<std::size_t>(k);
    const std::int64_t bar = value - 50;
    if (inRange(bar, kTextureBarMin, kTextureBarMax)) {
        c_.textureBars[i] = static_cast<std::int32_t>(bar);
        keptTexture_[i].reset();
    } else {
        keptTexture_[i] = value;
    }
    // The label tells the bar's position, not the kept value, so the two controls agree even when
    // the stored value did not fit.
    c_.textureLabels[i] = QString::number(c_.textureBars[i]);
}

// Both marks are set in one call so that a stock and a custom brush are not marked together; -1
// means none.
void FillStyleForm::markBrush(int stock, int custom) {
    c_.markedStock = stock;
    c_.markedCustom = custom;
}

void FillStyleForm::switchKindOn(int kind) { c_.kind = kind; }

// Option 0 has one colour and the shade bar; option 1 has a second colour in place of the bar.
void FillStyleForm::layOutColors(int option) {
    const bool one = option == 0;
    c_.secondGradientColorShown = !one;
    c_.shadeShown = one;
}

// Types count from 0 and follow each other from kFirstGradientCode. With no type on the result is
// 0, which is also a stock brush code, so ApplyFillStyle tests the type before it uses this.
std::int32_t FillStyleForm::gradientCode() const {
    return c_.gradientType < 0 ? 0 : kFirstGradientCode + c_.gradientType;
}

// Draws fillCode_, not the marked brush, so the brush handlers must set the code before they call
// this. The zeros stand in for the texture and gradient arguments.
void FillStyleForm::DrawPatternSample() {
    const std::int32_t dc = samples_.clearSample();
    DrawFillSample(engine_, screen_, dc, kFillStyleSampleWidth, kFillStyleSampleHeight, fillCode_,
                   static_cast<std::int32_t>(c_.patternColors[0]), static_cast<std::int32_t>(c_.patternColors[1]), 0,
                   0, 0, 0, 0, 0, 0, 0);
    samples_.refreshSample();
}

void FillStyleForm::DrawGradientSample() {
    if (c_.gradientType < 0) return;  // not even cleared
    const std::int32_t dc = samples_.clearSample();
    DrawFillSample(engine_, screen_, dc, kFillStyleSampleWidth, kFillStyleSampleHeight, gradientCode(), 0, 0, 0, 0,
                   0, sampleColorCount(), static_cast<std::int32_t>(c_.gradientColors[0]),
                   static_cast<std::int32_t>(c_.gradientColors[1]), c_.shade, sampleVariant());
    samples_.refreshSample();
}

void FillStyleForm::DrawTextureSample() {
    const std::int32_t dc = samples_.clearSample();
    // The texture values go in as bar positions, without the 50 that the stored scale adds.
    DrawFillSample(engine_, screen_, dc, kFillStyleSampleWidth, kFillStyleSampleHeight,
                   textureNo_ + kFirstTextureCode, 0, 0, c_.textureBars[0], c_.textureBars[1], c_.textureBars[2], 0,
                   0, 0, 0, 0);
    samples_.refreshSample();
}

void FillStyleForm::DrawVariantSamples() {
    const ScreenMetrics m = screen_.metrics();
    const auto pixels = [](std::int32_t twips, std::int32_t perPixel) {
        // Turns twips into the nearest whole pixel: 1000 twips at 15 per pixel give 66.67, so 67.
        // A screen that reports 0 twips per pixel gives a size of 0 instead of a division by zero.
        return perPixel > 0 ? static_cast<std::int32_t>(std::lround(static_cast<double>(twips) / perPixel)) : 0;
    };
    const std::int32_t w = pixels(kVariantPreviewWidth, m.twipsPerPixelX);
    const std::int32_t h = pixels(kVariantPreviewHeight, m.twipsPerPixelY);
    for (int j = 0; j < 4; ++j) {
        const std::int32_t dc = samples_.variantDc(j);
        // The engine gets the variants numbered from 1, while the controls count them from 0.
        engine_.drawGradientSample(dc, w, h, sampleColorCount(), static_cast<std::int32_t>(c_.gradientColors[0]),
                                   static_cast<std::int32_t>(c_.gradientColors[1]), c_.shade, gradientCode(), j + 1);
        samples_.refreshVariant(j);
    }
}

void FillStyleForm::clickStockBrush(int i) {
    if (!inRange(i, 0, kStockBrushCount - 1)) return;
    markBrush(i, -1);
    fillCode_ = i;
    DrawPatternSample();
    switchKindOn(kFillKindPattern);
}

void FillStyleForm::clickCustomBrush(int j) {
    // Custom brushes depend on the effect controls being enabled; stock brushes do not.
    if (!c_.effectControlsEnabled || !inRange(j, 0, kCustomBrushCount - 1)) return;
    markBrush(-1, j);
    fillCode_ = kFirstCustomBrushCode + j;
    DrawPatternSample();
    switchKindOn(kFillKindPattern);
}

void FillStyleForm::clickPatternColor(int k) {
    if (!inRange(k, 0, 1)) return;
    auto& panel = c_.patternColors[static_cast<std::size_t>(k)];
    const std::optional<std::uint32_t> chosen = AskColor(s_, colorDialog_, panel);
    // A cancelled dialog changes nothing, not even the kind: the pattern kind comes on only with a
    // chosen colour.
    if (!chosen) return;
    panel = *chosen;
    DrawPatternSample();
    switchKindOn(kFillKindPattern);
}

void FillStyleForm::clickGradientColor(int k) {
    if (!c_.effectControlsEnabled || !inRange(k, 0, 1)) return;
    auto& panel = c_.gradientColors[static_cast<std::size_t>(k)];
    const std::optional<std::uint32_t> chosen = AskColor(s_, colorDialog_, panel);
    if (!chosen) return;
    panel = *chosen;
    DrawVariantSamples();
    DrawGradientSample();
    switchKindOn(kFillKindGradient);
}

// Only repaints the previews. The gradient kind is not switched on, so this click alone does not
// change what an apply stores.
void FillStyleForm::clickGradientColorPanel(int k) {
    if (c_.effectControlsEnabled && inRange(k, 0, 1)) DrawVariantSamples();
}

void FillStyleForm::clickGradientColorOption(int option) {
    if (!c_.effectControlsEnabled || !inRange(option, 0, 1)) return;
    c_.gradientColorOption = option;
    layOutColors(option);
    DrawVariantSamples();
    DrawGradientSample();
    switchKindOn(kFillKindGradient);
}

void FillStyleForm::clickGradientType(int i) {
    if (!c_.effectControlsEnabled || !inRange(i, 0, kGradientTypeCount - 1)) return;
    // Compared before the new type is stored; afterwards the two would be equal on each click.
    const bool switchingOn = c_.gradientType != i;
    c_.gradientType = i;
    if (hasTwoVariants(i)) {
        // A click on the type already on leaves its previews as they are.
        if (switchingOn) {
            // Types 5 and 6 have no third or fourth variant. Going from type 1 with variant 3
            // marked to type 5 moves the mark to 0 and hides the last two previews.
            if (c_.markedVariant >= 2) c_.markedVariant = 0;
            c_.lastVariantsShown = false;
        }
    } else {
        c_.lastVariantsShown = true;
    }
    DrawVariantSamples();
    DrawGradientSample();
    switchKindOn(kFillKindGradient);
}

void FillStyleForm::clickVariant(int j) {
    // Variants 2 and 3 can be clicked only while their previews are shown.
    if (!c_.effectControlsEnabled || !inRange(j, 0, 3) || (j >= 2 && !c_.lastVariantsShown)) return;
    c_.markedVariant = j;
    DrawGradientSample();
    switchKindOn(kFillKindGradient);
}

void FillStyleForm::changeShade(std::int32_t value) {
    if (!c_.effectControlsEnabled) return;
    // The clamped value fits the bar, so this also drops a shade kept from load: once the user
    // moves the bar, its position is what gets stored.
    setShadeBar(std::clamp(value, 0, kShadeMax));
    DrawVariantSamples();
    DrawGradientSample();
    switchKindOn(kFillKindGradient);
}

void FillStyleForm::chooseTexture(int item) {
    textureNo_ = item;
    c_.textureItem = item;
}

void FillStyleForm::clickTexture(int item) {
    if (!c_.effectControlsEnabled || !inRange(item, 1, kTextureCount)) return;
    chooseTexture(item);
    DrawTextureSample();
    switchKindOn(kFillKindTexture);
}

// Follows the bar while it is dragged: the sample is redrawn, but the kind changes only in
// changeTextureBar.
void FillStyleForm::scrollTextureBar(int k, std::int32_t value) {
    if (!c_.effectControlsEnabled || !inRange(k, 0, 2)) return;
    // The 50 added here is what setTextureBar takes off again: position 20 goes in as 70 and lands
    // on 20. As the clamped value fits, a kept texture value is dropped.
    setTextureBar(k, std::int64_t{std::clamp(value, kTextureBarMin, kTextureBarMax)} + 50);
    DrawTextureSample();
}

void FillStyleForm::changeTextureBar(int k, std::int32_t value) {
    if (!c_.effectControlsEnabled || !inRange(k, 0, 2)) return;
    scrollTextureBar(k, value);
    switchKindOn(kFillKindTexture);
}

void FillStyleForm::clickImage(bool on) {
    if (on) {
        switchKindOn(kFillKindImage);
    } else if (c_.kind == kFillKindImage) {
        c_.kind = kFillKindNone;
    }
}

bool FillStyleForm::selectTab(int tab) {
    if (!inRange(tab, kFillTabGradient, kFillTabImage) || !c_.tabVisible[static_cast<std::size_t>(tab)]) return false;
    c_.selectedTab = tab;
    return true;
}

void FillStyleForm::help() { help_.showTopic(kFillStyleHelpTopic); }

// Settles the fill code from the kind, gathers the effect values from the controls, then writes
// both to the chart table or to the drawing attributes. The effect values are gathered for every
// kind, so a gradient colour changed earlier is stored even if a pattern is on at the end.
void FillStyleForm::ApplyFillStyle() {
    s_.g_lngModified = 1;
    switch (c_.kind) {
    case kFillKindGradient:
        // With no gradient type on, the code that was loaded or last clicked stays.
        if (c_.gradientType >= 0) fillCode_ = gradientCode();
        break;
    case kFillKindTexture:
        fillCode_ = textureNo_ + kFirstTextureCode;
        break;
    case kFillKindPattern:
        // At most one of the two marks is set. If neither is, as after only a colour change on a
        // gradient fill, the code stays and just the colours are taken.
        if (c_.markedStock >= 0) fillCode_ = c_.markedStock;
        if (c_.markedCustom >= 0) fillCode_ = kFirstCustomBrushCode + c_.markedCustom;
        patternFore_ = c_.patternColors[0];
        patternBack_ = c_.patternColors[1];
        break;
    default:  // the picture kind or none: code and colours stay
        break;
    }

    effects_.colorCount = c_.gradientColorOption == 0 ? 1 : 2;
    // A shade that never fitted the bar goes back as it was loaded; otherwise the bar's position
    // counts.
    effects_.shade = keptShade_.value_or(c_.shade);
    effects_.color1 = static_cast<std::int32_t>(c_.gradientColors[0]);
    effects_.color2 = static_cast<std::int32_t>(c_.gradientColors[1]);
    // load marks no variant, so taking it for another kind would lose the stored one.
    if (c_.kind == kFillKindGradient) effects_.variant = sampleVariant();
    for (std::size_t k = 0; k < 3; ++k)
        effects_.texture[k] = keptTexture_[k].value_or(std::int64_t{c_.textureBars[k]} + 50);

    if (isChart()) {
        ChartFillTable& t = TargetChartFill(s_);
        t[kChartFillCode] = fillCode_;
        t[kChartFillFore] = static_cast<std::int32_t>(patternFore_);
        t[kChartFillBack] = static_cast<std::int32_t>(patternBack_);
        // Back to -50..50; a kept value returns to exactly what the table held.
        for (std::size_t k = 0; k < 3; ++k) t[kChartFillHue + k] = static_cast<std::int32_t>(effects_.texture[k] - 50);
        t[kChartFillColorCount] = effects_.colorCount;
        t[kChartFillShade] = effects_.shade;
        t[kChartFillColor1] = effects_.color1;
        t[kChartFillColor2] = effects_.color2;
        t[kChartFillVariant] = effects_.variant;
        // A chart is done once its table is written: the drawing attributes and the side panels
        // are not touched.
        return;
    }
    if (isTextKind()) {
        s_.TextFillPattern = 1;
    } else {
        s_.FillPattern = fillCode_;
    }
    s_.g_lngForeColor.ForeColor = static_cast<std::int32_t>(patternFore_);
    s_.g_lngForeColor.BackColor = static_cast<std::int32_t>(patternBack_);
    EffectAttributes& a = s_.g_lngEffectAttr;
    a.GrdColorCount = effects_.colorCount;
    a.GrdShade = effects_.shade;
    a.GrdVariant = effects_.variant;
    a.GrdColor1 = effects_.color1;
    a.GrdColor2 = effects_.color2;
    // The attributes use the same scale as the working copy, so nothing is taken off here, unlike
    // for the chart table.
    a.TexHue = static_cast<std::int32_t>(effects_.texture[0]);
    a.TexLightness = static_cast<std::int32_t>(effects_.texture[1]);
    a.TexSaturation = static_cast<std::int32_t>(effects_.texture[2]);
    // The state is complete before the panels are called: first the selected objects get the fill
    // code, then the default properties are shown.
    panels_.ChangeSelectedAttributes(model::kAttrFill, fillCode_);
    panels_.ShowDefaultProperties();
}

}  // namespace rpt::designer
