// The line and shape dialog (lwform) without its widgets: the line kind, the width in dots or in
// 0.01 mm, the cap, the join and the rounded corners of boxes. It edits the current attributes, not
// an object: OK and 適用 write the controls into them and hand the width to the attribute setter,
// which rewrites the selection. A widget layer mirrors `controls()` and forwards the user's actions.
#pragma once

#include <array>
#include <cstdint>
#include <optional>

#include <QString>

namespace rpt::designer {

struct DesignerState;
class SidePanelServices;
class HelpPort;

inline const QString kLineFormName = QStringLiteral("lwform");

// Tabs, numbered as g_intLineTab numbers them.
enum LineFormTab : int { kLineTabKind = 1, kLineTabEnds = 2, kLineTabArrows = 3, kLineTabRound = 4, kLineTabPanel = 5 };

// The width encoding of Lwidth and gLineWidth: below this the width in dots, from it on this plus
// the width in 0.01 mm.
inline constexpr std::int32_t kWidthHundredthsBase = 65536;
inline constexpr int kWidthDots = 0, kWidthHundredths = 1;
inline constexpr std::array<std::int32_t, 2> kWidthBarMin{1, 1}, kWidthBarMax{100, 1000};
inline constexpr std::int32_t kRoundBarMax = 100;  // tenths of a millimetre
inline constexpr int kRoundByBar = 6;              // OptionRoundSize(6): the radius from the bar
inline constexpr std::uint32_t kCornerRounded = 0xFF0000, kCornerSquare = 0xFFFFFF;  // blue, white

struct LineFormControls {
    std::int32_t lineKind = -1;  // OptionLineWidth: 0 solid .. 5 none, -1 none chosen
    std::int32_t widthUnit = -1;  // OptionLineWidth2: 0 dots, 1 hundredths, -1 none chosen
    std::array<std::int32_t, 2> widthBar{1, 1};
    std::array<bool, 2> widthBarEnabled{false, false};  // the bar and its panel
    std::array<QString, 2> widthLabel;
    bool capFrameEnabled = false;
    std::int32_t cap = 0;  // optLineCap: 0 round, 1 square, 2 flat
    bool joinFrameEnabled = false;
    std::int32_t join = 0;  // optLineJoin: 0 round, 1 miter, 2 bevel
    std::int32_t roundOption = -1;  // OptionRoundSize 0..6, -1 none chosen
    std::int32_t roundBar = 1;
    bool roundBarEnabled = false;
    QString roundLabel;
    std::array<bool, 4> cornerRounded{};  // RoundCheckPic: top-left, top-right, bottom-left, bottom-right
    std::array<bool, 6> tabOn{false, true, true, false, true, false};  // by tab number 1..5
    int selectedTab = kLineTabKind;
};

// The panel texts of the bars: "3ﾄﾞｯﾄ", "0.25ﾐﾘ", "2.5ﾐﾘ".
QString DotWidthText(std::int32_t dots);
QString HundredthWidthText(std::int32_t hundredths);
QString RoundRadiusText(std::int32_t tenths);
// The help topic of a tab.
QString LineFormHelpTopic(int tab);

// What a dialog's first opening in a run does: true (and the flag set) only the first time.
bool TakeFirstCentring(DesignerState& s, const QString& dialog);

class LineForm {
public:
    LineForm(DesignerState& state, SidePanelServices& panels, HelpPort& help);

    // Fills the controls from the current attributes for the current edit state.
    void load();

    // The user's actions.
    void clickLineKind(std::int32_t kind);
    void clickWidthUnit(int unit);
    void changeWidthBar(int unit, std::int32_t value);
    void clickCap(std::int32_t cap);
    void clickJoin(std::int32_t join);
    void clickRoundOption(int option);
    void changeRoundBar(std::int32_t tenths);
    void clickCorner(int corner);
    void releaseRoundButton();
    // False for a tab that is off.
    bool selectTab(int tab);

    // OK: applies; the dialog then closes.
    void ok() { ApplyLineProps(); }
    // 適用: applies and rebuilds the property panel; the dialog stays open.
    void update();
    void help();
    void ApplyLineProps();

    const LineFormControls& controls() const { return c_; }

private:
    void chooseWidthUnit(int unit);
    void chooseRoundOption(int option);
    void setWidthBar(int unit, std::int32_t value);
    void setRoundBar(std::int32_t tenths);
    void refreshWidthLabel(int unit);
    void refreshRoundLabel();
    std::int32_t appliedWidth() const;
    std::int32_t appliedRoundSize() const;

    DesignerState& s_;
    SidePanelServices& panels_;
    HelpPort& help_;
    LineFormControls c_;
    // A stored width or radius that its bar cannot show: applied unchanged until the user touches
    // the width or the radius controls.
    std::optional<std::int32_t> keptWidth_, keptRoundSize_;
};

}  // namespace rpt::designer
