/*
 * Holds the values and rules behind a dialog for line attributes and corner rounding, working on a
 * controls struct. load fills the controls from the designer state according to the edit state,
 * the click and change methods alter them, and ApplyLineProps writes them back to the state before
 * it passes the width on to the panels. Stored values that a bar cannot show are held in
 * keptWidth_ and keptRoundSize_ until the user moves that control, so opening and applying does
 * not alter them. load has to run first, since it decides which tabs and frames the later calls
 * accept.
 */
#include "designer/core/object_dialogs/line_form.h"

#include <algorithm>

#include "designer/core/common/neighbours.h"
#include "designer/core/common/numbers.h"
#include "designer/core/common/ports.h"
#include "designer/core/state/designer_state.h"

namespace rpt::designer {

namespace {

constexpr std::int32_t kAttrLineWidth = 4;
// The index is the option number, and each step equals ten bar units: option 3 is 300 here and
// puts the bar at 30 tenths, both 3.0 mm.
constexpr std::array<std::int32_t, 6> kRoundChoices{0, 100, 200, 300, 400, 500};  // 0.01 mm

// What the dialog offers in an edit state (tens digit = kind).
struct Availability {
    bool lineTrio;  // gLineStyle, gLineWidth, gLineCap instead of LStyle, Lwidth, LineCap
    bool endsTab, capFrame, joinFrame, roundTab;
};

// load uses the result to choose the fields it reads and ApplyLineProps to choose those it writes,
// so the two agree as long as the edit state does not change in between. State 155 gets the plain
// set with ends tab, cap, join and round tab; a state outside 140 to 189 gets just the ends tab.
Availability availabilityFor(std::int32_t editState) {
    if (editState >= 140 && editState <= 149) return {true, true, true, false, false};
    if (editState >= 150 && editState <= 159) return {false, true, true, true, true};
    if (editState >= 160 && editState <= 169) return {false, false, false, false, false};
    if (editState >= 170 && editState <= 189) return {false, true, true, true, false};
    return {false, true, false, false, false};
}

// A selected line or polygon: its arrowheads are the current ones and stay on it.
bool selectedLineOrPolygon(std::int32_t editState) {
    return editState == 142 || editState == 145 || editState == 182 || editState == 185;
}

bool inRange(std::int32_t v, std::int32_t lo, std::int32_t hi) { return v >= lo && v <= hi; }

}  // namespace

QString DotWidthText(std::int32_t dots) { return QString::number(dots) + QStringLiteral("ﾄﾞｯﾄ"); }
QString HundredthWidthText(std::int32_t hundredths) { return Format(hundredths / 100.0, u"0.00") + QStringLiteral("ﾐﾘ"); }
QString RoundRadiusText(std::int32_t tenths) { return Format(tenths / 10.0, u"#0.0") + QStringLiteral("ﾐﾘ"); }

QString LineFormHelpTopic(int tab) {
    const QString page = QStringLiteral("図形プロパティの設定.htm");
    switch (tab) {
    case kLineTabKind: return page;
    case kLineTabEnds: return page + QStringLiteral("#２．線の端と接合部タブ");
    case kLineTabArrows: return page + QStringLiteral("#３．矢印タブ");
    default: return page + QStringLiteral("#４．角丸めタブ");
    }
}

// A dialog name without an entry reads as 0, so the first call for it sets the mark and returns
// true; later calls with that name return false while the mark stands.
bool TakeFirstCentring(DesignerState& s, const QString& dialog) {
    std::int32_t& centred = s.g_lngDialogCentred[dialog];
    if (centred != 0) return false;
    centred = 1;
    return true;
}

LineForm::LineForm(DesignerState& state, SidePanelServices& panels, HelpPort& help)
    : s_(state), panels_(panels), help_(help) {}

void LineForm::load() {
    c_ = LineFormControls{};
    keptWidth_.reset();
    keptRoundSize_.reset();
    const Availability a = availabilityFor(s_.g_lngEditState);
    c_.tabOn[kLineTabArrows] = false;

    const std::int32_t kind = a.lineTrio ? s_.gLineStyle : s_.LStyle;
    const std::int32_t cap = a.lineTrio ? s_.gLineCap : s_.LineCap;
    const std::int32_t width = a.lineTrio ? s_.gLineWidth : s_.Lwidth;

    if (inRange(kind, 0, 5)) c_.lineKind = kind;

    // One stored number carries both units: values below kWidthHundredthsBase are dots, the others
    // are hundredths of a millimetre added to that base. appliedWidth reverses this.
    const int unit = width < kWidthHundredthsBase ? kWidthDots : kWidthHundredths;
    const std::int32_t barValue = unit == kWidthDots ? width : width - kWidthHundredthsBase;
    // The unit is chosen before the width is placed because chooseWidthUnit rewrites the label
    // from the bar; run afterwards, it would replace the text of a width held in keptWidth_.
    chooseWidthUnit(unit);
    if (inRange(barValue, kWidthBarMin[unit], kWidthBarMax[unit])) {
        setWidthBar(unit, barValue);
    } else {
        // The bar stays where it was; the panel names the stored width, which an apply keeps.
        keptWidth_ = width;
        c_.widthLabel[unit] = unit == kWidthDots ? DotWidthText(barValue) : HundredthWidthText(barValue);
    }

    c_.capFrameEnabled = a.capFrame;
    if (a.capFrame) c_.cap = cap == 1 || cap == 2 ? cap : 0;
    c_.joinFrameEnabled = a.joinFrame;
    if (a.joinFrame) c_.join = s_.LineJoin == 1 || s_.LineJoin == 2 ? s_.LineJoin : 0;

    c_.tabOn[kLineTabEnds] = a.endsTab;
    c_.tabOn[kLineTabPanel] = false;

    c_.tabOn[kLineTabRound] = a.roundTab;
    if (a.roundTab) {
        // A size that matches no fixed choice belongs to the bar option. For a fixed choice
        // chooseRoundOption moves the bar itself: 200 gives option 2 and bar 20, and the lines
        // below arrive at the same 20 tenths.
        int option = kRoundByBar;
        for (int i = 0; i < static_cast<int>(kRoundChoices.size()); ++i)
            if (s_.RoundSize == kRoundChoices[static_cast<std::size_t>(i)]) option = i;
        chooseRoundOption(option);
        const std::optional<std::int32_t> tenths = roundHalfEven(s_.RoundSize / 10.0);
        if (tenths && inRange(*tenths, 0, kRoundBarMax)) {
            setRoundBar(*tenths);
        } else {
            keptRoundSize_ = s_.RoundSize;
            c_.roundLabel = Format(s_.RoundSize / 100.0, u"#0.0") + QStringLiteral("ﾐﾘ");
        }
        // Bit i of RoundPoint is corner i: 5 rounds corners 0 and 2.
        for (int i = 0; i < 4; ++i) c_.cornerRounded[static_cast<std::size_t>(i)] = (s_.RoundPoint >> i & 1) != 0;
    }

    // Done last, because selectTab refuses a tab whose tabOn flag is off; a remembered tab that
    // this edit state lacks leaves the default selection.
    if (s_.g_intLineTab != 0) selectTab(s_.g_intLineTab);
}

void LineForm::clickLineKind(std::int32_t kind) {
    if (inRange(kind, 0, 5)) c_.lineKind = kind;
}

void LineForm::chooseWidthUnit(int unit) {
    c_.widthUnit = unit;
    c_.widthBarEnabled = {false, false};
    c_.widthBarEnabled[static_cast<std::size_t>(unit)] = true;
    refreshWidthLabel(unit);
}

void LineForm::clickWidthUnit(int unit) {
    if (unit != kWidthDots && unit != kWidthHundredths) return;
    // From here the user's choice counts, so the kept width is dropped and appliedWidth reads the
    // bar of the chosen unit.
    keptWidth_.reset();
    chooseWidthUnit(unit);
}

void LineForm::setWidthBar(int unit, std::int32_t value) {
    const auto u = static_cast<std::size_t>(unit);
    c_.widthBar[u] = std::clamp(value, kWidthBarMin[u], kWidthBarMax[u]);
    refreshWidthLabel(unit);
}

void LineForm::changeWidthBar(int unit, std::int32_t value) {
    if (unit != kWidthDots && unit != kWidthHundredths) return;
    keptWidth_.reset();
    setWidthBar(unit, value);
}

void LineForm::refreshWidthLabel(int unit) {
    const auto u = static_cast<std::size_t>(unit);
    c_.widthLabel[u] = unit == kWidthDots ? DotWidthText(c_.widthBar[u]) : HundredthWidthText(c_.widthBar[u]);
}

void LineForm::clickCap(std::int32_t cap) {
    if (c_.capFrameEnabled && inRange(cap, 0, 2)) c_.cap = cap;
}

void LineForm::clickJoin(std::int32_t join) {
    if (c_.joinFrameEnabled && inRange(join, 0, 2)) c_.join = join;
}

void LineForm::chooseRoundOption(int option) {
    c_.roundOption = option;
    c_.roundBarEnabled = option == kRoundByBar;
    if (option < kRoundByBar) setRoundBar(option * 10);
}

void LineForm::clickRoundOption(int option) {
    if (!c_.tabOn[kLineTabRound] || option < 0 || option > kRoundByBar) return;
    keptRoundSize_.reset();
    chooseRoundOption(option);
    refreshRoundLabel();
}

void LineForm::setRoundBar(std::int32_t tenths) {
    c_.roundBar = std::clamp(tenths, 0, kRoundBarMax);
    refreshRoundLabel();
}

void LineForm::changeRoundBar(std::int32_t tenths) {
    if (!c_.roundBarEnabled) return;
    keptRoundSize_.reset();
    setRoundBar(tenths);
}

void LineForm::refreshRoundLabel() { c_.roundLabel = RoundRadiusText(c_.roundBar); }

void LineForm::clickCorner(int corner) {
    if (corner < 0 || corner > 3) return;
    bool& rounded = c_.cornerRounded[static_cast<std::size_t>(corner)];
    rounded = !rounded;
}

// Switches all four corners together: one or more square corners make all of them round, and four
// round ones become square.
void LineForm::releaseRoundButton() {
    bool anySquare = false;
    for (bool rounded : c_.cornerRounded) anySquare = anySquare || !rounded;
    c_.cornerRounded.fill(anySquare);
}

bool LineForm::selectTab(int tab) {
    if (tab < kLineTabKind || tab > kLineTabPanel || !c_.tabOn[static_cast<std::size_t>(tab)]) return false;
    c_.selectedTab = tab;
    return true;
}

std::int32_t LineForm::appliedWidth() const {
    if (keptWidth_) return *keptWidth_;
    if (c_.widthUnit == kWidthDots) return c_.widthBar[kWidthDots];
    return kWidthHundredthsBase + c_.widthBar[kWidthHundredths];
}

// The kept size wins, then the table value of a fixed choice, then the bar turned from tenths into
// hundredths of a millimetre: bar 25 gives 250.
std::int32_t LineForm::appliedRoundSize() const {
    if (keptRoundSize_) return *keptRoundSize_;
    if (c_.roundOption >= 0 && c_.roundOption < kRoundByBar) return kRoundChoices[static_cast<std::size_t>(c_.roundOption)];
    return c_.roundBar * 10;
}

void LineForm::ApplyLineProps() {
    s_.g_lngModified = 1;
    const Availability a = availabilityFor(s_.g_lngEditState);
    const std::int32_t width = appliedWidth();
    const std::int32_t kind = inRange(c_.lineKind, 1, 5) ? c_.lineKind : 0;
    // A disabled cap frame stores 0, whereas a disabled join frame leaves LineJoin as it was.
    const std::int32_t cap = c_.capFrameEnabled && (c_.cap == 1 || c_.cap == 2) ? c_.cap : 0;
    if (c_.joinFrameEnabled) s_.LineJoin = c_.join;
    // The dialog offers no arrowheads: new objects get none, a selected line or polygon keeps its own.
    if (!selectedLineOrPolygon(s_.g_lngEditState)) s_.g_lngArrowAttr = {0, 1, 0, 1};
    // With the round tab off, RoundSize and RoundPoint stay as stored, since load did not fill
    // that tab's controls from them.
    if (c_.tabOn[kLineTabRound]) {
        s_.RoundSize = appliedRoundSize();
        std::int32_t corners = 0;
        for (int i = 0; i < 4; ++i)
            if (c_.cornerRounded[static_cast<std::size_t>(i)]) corners |= 1 << i;
        s_.RoundPoint = corners;
    }
    if (a.lineTrio) {
        s_.gLineStyle = kind;
        s_.gLineCap = cap;
        s_.gLineWidth = width;
    } else {
        s_.LStyle = kind;
        s_.LineCap = cap;
        s_.Lwidth = width;
    }
    panels_.ChangeSelectedAttributes(kAttrLineWidth, width);
    panels_.ShowDefaultProperties();
}

void LineForm::update() {
    ApplyLineProps();
    panels_.g_subSetParamWindow();
}

void LineForm::help() { help_.showTopic(LineFormHelpTopic(c_.selectedTab)); }

}  // namespace rpt::designer
