// The fill effect dialog (frmFillStyle) without its widgets: the fill code, the pattern colours and
// the gradient and texture values of the effects record. It edits the current attributes, or for a
// chart the chart dialog's working table of the wall or the floor; OK and 適用 write the controls
// back and hand the fill code to the attribute setter. Gradient and texture fills are offered by no
// tab the user can reach: their values pass through unchanged, and a code the dialog cannot show
// opens with the picture kind on and is kept. A widget layer mirrors `controls()`.
#pragma once

#include <array>
#include <cstdint>
#include <optional>

#include <QString>

namespace rpt::designer {

struct DesignerState;
class SidePanelServices;
class HelpPort;
class EngineApi;
class ScreenPort;
class ColorDialogPort;

// Tabs, numbered from 1.
enum FillStyleTab : int { kFillTabGradient = 1, kFillTabTexture = 2, kFillTabPattern = 3, kFillTabImage = 4 };
// The one-of-four fill kind.
enum FillKind : int { kFillKindNone = -1, kFillKindGradient = 0, kFillKindTexture = 1, kFillKindPattern = 2, kFillKindImage = 3 };

inline constexpr int kStockBrushCount = 12, kCustomBrushCount = 48, kTextureCount = 40, kGradientTypeCount = 7;
inline constexpr std::int32_t kFirstGradientCode = 101, kFirstCustomBrushCode = 201, kFirstTextureCode = 300;
inline constexpr std::int32_t kShadeMax = 100, kTextureBarMin = -50, kTextureBarMax = 50;
// The sample box and a variant preview, in twips.
inline constexpr std::int32_t kFillStyleSampleWidth = 1215, kFillStyleSampleHeight = 1125;
inline constexpr std::int32_t kVariantPreviewWidth = 900, kVariantPreviewHeight = 600;
// The mark of the chosen brush button (pure red, RGB).
inline constexpr std::uint32_t kBrushMark = 255;

QString StockBrushLabel(int i);
QString GradientTypeCaption(int i);
inline const QString kFillStyleHelpTopic = QStringLiteral("塗り潰し効果.htm");

// The sample box and the four variant previews: each hands out a device context to draw into.
class FillSampleSurfaces {
public:
    virtual ~FillSampleSurfaces() = default;
    // pictPattern cleared to white; its device context, 0 when it has none.
    virtual std::int32_t clearSample() = 0;
    virtual void refreshSample() = 0;
    // pictGrdVar(j) as it stands; its device context, 0 when it has none.
    virtual std::int32_t variantDc(int j) = 0;
    virtual void refreshVariant(int j) = 0;
};

struct FillStyleControls {
    int kind = kFillKindNone;
    int markedStock = -1, markedCustom = -1;       // btnPattern(i), btnPattern2(j); -1 none
    std::array<std::uint32_t, 2> patternColors{};  // pnlPtnColor(0), (1)
    std::array<std::uint32_t, 2> gradientColors{};  // pnlGrdColor(0), (1)
    int gradientColorOption = 0;                   // optGrdColor: 0 one colour, 1 two
    bool secondGradientColorShown = false;         // pnlGrdColor(1), lblColor(1)
    bool shadeShown = true;                        // HScrollGrdColor with "暗" and "明"
    std::int32_t shade = 0;                        // HScrollGrdColor
    int gradientType = -1;                         // optGrdType on; -1 none
    int markedVariant = -1;                        // pnlVar; -1 none
    bool lastVariantsShown = true;                 // pictGrdVar(2), (3)
    int textureItem = 1;                           // ListView1's selected item, 1-based
    std::array<std::int32_t, 3> textureBars{};     // scrTex(0..2), -50..50
    std::array<QString, 3> textureLabels;          // lblTexValue
    bool effectControlsEnabled = true;             // off in fast print mode
    std::array<bool, 5> tabVisible{false, true, true, true, true};  // by tab number 1..4
    int selectedTab = kFillTabPattern;
};

class FillStyleForm {
public:
    FillStyleForm(DesignerState& state, SidePanelServices& panels, EngineApi& engine, const ScreenPort& screen,
                  ColorDialogPort& colorDialog, HelpPort& help, FillSampleSurfaces& samples);

    // Fills the controls from the current attributes or the chart table of g_intGraphFillTarget.
    void load();
    // The first showing: the pattern sample of a brush code, the gradient and texture tabs hidden.
    void activate();

    void clickStockBrush(int i);
    void clickCustomBrush(int j);
    void clickPatternColor(int k);
    void clickGradientColor(int k);
    void clickGradientColorPanel(int k);
    void clickGradientColorOption(int option);
    void clickGradientType(int i);
    void clickVariant(int j);
    void changeShade(std::int32_t value);
    void clickTexture(int item);
    void changeTextureBar(int k, std::int32_t value);
    void scrollTextureBar(int k, std::int32_t value);
    // chkImage: switching it on switches the other kinds off.
    void clickImage(bool on);
    // False for a hidden tab.
    bool selectTab(int tab);

    void ok() { ApplyFillStyle(); }
    void update() { ApplyFillStyle(); }
    void help();
    void ApplyFillStyle();

    const FillStyleControls& controls() const { return c_; }
    std::int32_t fillCode() const { return fillCode_; }
    std::int32_t textureNo() const { return textureNo_; }

private:
    struct EffectValues {
        std::int32_t colorCount = 1, shade = 100, variant = 1, color1 = 0, color2 = 0;
        std::array<std::int64_t, 3> texture{50, 50, 50};  // plus 50; a chart table may hold any integer
    };

    void switchKindOn(int kind);
    void markBrush(int stock, int custom);
    void layOutColors(int option);
    void setShadeBar(std::int32_t shade);
    void setTextureBar(int k, std::int64_t value);
    void chooseTexture(int item);
    void DrawPatternSample();
    void DrawGradientSample();
    void DrawTextureSample();
    void DrawVariantSamples();
    std::int32_t gradientCode() const;
    std::int32_t sampleColorCount() const { return c_.gradientColorOption == 0 ? 1 : 2; }
    std::int32_t sampleVariant() const { return c_.markedVariant < 0 ? 1 : c_.markedVariant + 1; }
    bool isChart() const;
    bool isTextKind() const;

    DesignerState& s_;
    SidePanelServices& panels_;
    EngineApi& engine_;
    const ScreenPort& screen_;
    ColorDialogPort& colorDialog_;
    HelpPort& help_;
    FillSampleSurfaces& samples_;
    FillStyleControls c_;
    std::int32_t fillCode_ = 0;  // FillCode: any stored code, kept unless the user picks another
    std::int32_t textureNo_ = 1;
    std::uint32_t patternFore_ = 0, patternBack_ = 0;  // PatternForeColor, PatternBackColor
    EffectValues effects_;
    // Stored values their bars cannot show: written back unchanged until the user moves the bar.
    std::optional<std::int32_t> keptShade_;
    std::array<std::optional<std::int64_t>, 3> keptTexture_;
};

}  // namespace rpt::designer
