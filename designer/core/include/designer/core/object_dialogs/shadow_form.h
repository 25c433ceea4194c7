// The effects dialog (frmShadow) without its widgets: a shadow, a fade-out (a 3-D extrusion toward
// one corner) or a soft edge, at most one of them on. It edits the current effect attributes; OK and
// 適用 store every value, switched-off effects included, and hand the selection a redraw. A widget
// layer mirrors `controls()` and forwards the user's actions.
#pragma once

#include <array>
#include <cstdint>
#include <optional>

#include <QString>

namespace rpt::designer {

struct DesignerState;
class SidePanelServices;
class HelpPort;
class ColorDialogPort;

inline constexpr int kShadowTypeCount = 10, kFadeDirectionCount = 4;
inline constexpr std::int32_t kFirstFadeMode = 21, kSoftEdgeMode = 25;
inline const QString kShadowHelpTopic = QStringLiteral("特殊効果00000019.htm");

// The nine scroll bars of the dialog.
enum ShadowBar : int {
    kBarOffsetX, kBarOffsetY, kBarShadowSize, kBarEscapement, kBarTransparency, kBarShadowSoftEdge,
    kBar3DOffsetX, kBar3DOffsetY, kBar3DSoft, kShadowBarCount,
};
struct ShadowBarRange {
    std::int32_t min, max, largeChange, initial;
};
ShadowBarRange ShadowBarRangeOf(int bar);
// The text of a bar's value label: "-5.00mm", "100%", "45°".
QString ShadowBarText(int bar, std::int32_t value);
// The tool tips of the shape buttons (type 1..10) and the captions of the direction buttons (0..3).
QString ShadowTypeName(int type);
QString FadeDirectionName(int index);

struct ShadowFormControls {
    bool shadowChecked = false, fadeOutChecked = false, softEdgeChecked = false;
    int shapePressed = -1;      // rbnShadowType(0..9); -1 none
    int directionPressed = -1;  // rbn3D(0..3); -1 none
    std::uint32_t shadowColor = 0, softEdgeColor = 0;
    std::array<std::uint32_t, 2> colors3D{};
    int colorOption = 1;  // opt3DColor: 0 one colour, 1 two
    std::array<std::int32_t, kShadowBarCount> bars{};
    std::array<QString, kShadowBarCount> labels;
    // Enabled states as the group rules leave them.
    bool shadowGroupEnabled = true;     // everything of the shadow frame under its check box
    bool escapementEnabled = true;      // "傾斜角度", its bar and its value label
    bool fadeOutGroupEnabled = true;    // the fade-out frame but its second colour and the colour buttons
    bool secondColorLabelEnabled = true, secondColorPanelEnabled = true, secondColorButtonEnabled = true;
    bool softEdgeGroupEnabled = true;
    bool effectsEnabled = true;  // the three check boxes and frames; off in fast print mode
    int tab = 1;
};

class ShadowForm {
public:
    ShadowForm(DesignerState& state, SidePanelServices& panels, ColorDialogPort& colorDialog, HelpPort& help);

    // Fills the controls from the current effect attributes.
    void load();

    void clickShadow(bool checked);
    void clickFadeOut(bool checked);
    void clickSoftEdge(bool checked);
    // A shape button pressed; the one pressed before comes up.
    void clickShape(int index);
    void clickDirection(int index);
    void clickColorOption(int option);
    void clickShadowColor();
    void click3DColor(int i);
    void clickSoftEdgeColor();
    void changeBar(int bar, std::int32_t value);

    void ok() { ApplyShadow(); }
    void update() { ApplyShadow(); }
    void help();
    void ApplyShadow();

    const ShadowFormControls& controls() const { return c_; }

private:
    void EnableShadowGroup();
    void EnableFadeOutGroup();
    void EnableSoftEdgeGroup();
    void colorCountRule(int option, bool selected);
    void setBar(int bar, std::int32_t value);
    std::int32_t appliedBar(int bar) const;
    void pickColor(std::uint32_t& panel);

    DesignerState& s_;
    SidePanelServices& panels_;
    ColorDialogPort& colorDialog_;
    HelpPort& help_;
    ShadowFormControls c_;
    std::int32_t shadowAtOpening_ = 0;
    // Stored values their bars cannot show: written back unchanged until the user moves the bar.
    std::array<std::optional<std::int32_t>, kShadowBarCount> kept_;
};

}  // namespace rpt::designer
