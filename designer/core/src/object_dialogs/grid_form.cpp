/*
 * Edits a grid: load reads the stored grid string into info_ and fills the controls, and
 * UpdateGridValue turns both into a new string, hands it to the engine and redraws. Settings of
 * the whole grid wait in the controls until the apply, while settings of a column go at once into
 * the array entry of the column shown. The column count joins the two: ResizeColumnArrays must
 * bring the arrays to the chosen count before columns are edited or stored. Row counts, sizes and
 * rule codes that a control cannot take are kept aside and written back unless the user changes
 * them.
 */
#include "designer/core/object_dialogs/grid_form.h"

#include <algorithm>

#include "designer/core/canvas/dirty_rect.h"
#include "designer/core/canvas/view_geometry.h"
#include "designer/core/common/ansi_text.h"
#include "designer/core/common/neighbours.h"
#include "designer/core/common/numbers.h"
#include "designer/core/common/ports.h"
#include "designer/core/engine/engine_api.h"
#include "designer/core/engine/field_info.h"
#include "designer/core/object_dialogs/line_form.h"
#include "designer/core/panels/dialog_dispatch.h"
#include "designer/core/panels/selection_reader.h"
#include "designer/core/state/designer_state.h"
#include "model/records.h"

namespace rpt::designer {

namespace {

// One entry of the rule lists. The position is what the control knows and the code is what the
// grid stores; they differ from position 6 on, where position 6 carries code 15 and position 7
// code 6.
struct RuleChoice {
    const char16_t* caption;
    std::int32_t code;
};

// From position 6 on the millimetre widths interleave with the older codes.
constexpr RuleChoice kRuleChoices[kGridRuleChoices] = {
    {u"なし", 0},           {u"実線(１ﾋﾟｸｾﾙ)", 1},  {u"実線(２ﾋﾟｸｾﾙ)", 2}, {u"実線(３ﾋﾟｸｾﾙ)", 3},
    {u"実線(４ﾋﾟｸｾﾙ)", 4},  {u"実線(５ﾋﾟｸｾﾙ)", 5},  {u"実線(0.1mm)", 15},   {u"実線(0.2mm)", 6},
    {u"実線(0.3mm)", 16},   {u"実線(0.4mm)", 7},    {u"実線(0.5mm)", 17},   {u"実線(0.6mm)", 8},
    {u"実線(0.7mm)", 18},   {u"実線(0.8mm)", 9},    {u"実線(0.9mm)", 19},   {u"実線(1.0mm)", 10},
    {u"破線", 11},          {u"点線", 12},          {u"一点鎖線", 13},      {u"二点鎖線", 14},
};

constexpr const char16_t* k3dFrameCaptions[kGrid3dFrameChoices] = {u"約0.8mm", u"約1.0mm", u"約1.6mm",
                                                                   u"約1.9mm", u"約2.2mm", u"約3.0mm"};
// The 3-D horizontal and vertical rule lists: なし, あり.
constexpr int k3dRuleChoices = 2;

// cmbAlnV positions and the line layouts they store.
constexpr std::array<std::int32_t, 3> kVerticalPlaces{0, 3, 4};
// This layout has no position in the vertical list; the multiline check box stands for it.
constexpr std::int32_t kPlaceMultiline = 1;
constexpr int kAlignments = 4;

// The 64-bit value lets callers test a difference before it is narrowed to the bar's type.
bool inBar(const GridBar& bar, std::int64_t v) { return v >= bar.min && v <= bar.max; }

// A value the bar can take goes in; any other leaves it as it was.
bool setBar(GridBar& bar, std::int64_t v) {
    // The false result tells load that the stored value must be kept aside, as the bar does not
    // show it.
    if (!inBar(bar, v)) return false;
    bar.value = static_cast<std::int32_t>(v);
    return true;
}

std::int32_t clampToBar(const GridBar& bar, std::int32_t v) { return std::clamp(v, bar.min, bar.max); }

// A layout-grid pitch (1/100 twip) as a large step in whole twips; nothing for a pitch below a twip.
void setLargeStep(GridBar& bar, std::int32_t pitch) {
    // A pitch of 12000 gives a step of 120 twips. One of 40 gives 0.4, which rounds to 0, and the
    // bar keeps the step it had.
    const std::int32_t step = roundHalfEvenOr(pitch / 100.0, 0);
    if (step >= 1) bar.largeStep = step;
}

QString pointsText(std::int32_t v) { return QString::number(v) + QStringLiteral("ﾎﾟｲﾝﾄ"); }

}  // namespace

// Converts a list position to the stored code; -1, which no entry carries, answers a position
// outside the list.
std::int32_t GridRuleCode(int position) {
    return position >= 0 && position < kGridRuleChoices ? kRuleChoices[position].code : -1;
}

// The way back from GridRuleCode: code 15 gives position 6. The -1 for an unlisted code makes
// loadRuleLists keep that code instead of choosing an entry.
int GridRulePosition(std::int32_t code) {
    for (int i = 0; i < kGridRuleChoices; ++i)
        if (kRuleChoices[i].code == code) return i;
    return -1;
}

QString GridRuleCaption(int position) {
    return position >= 0 && position < kGridRuleChoices ? QString::fromUtf16(kRuleChoices[position].caption) : QString();
}

QString Grid3dFrameCaption(int position) {
    return position >= 0 && position < kGrid3dFrameChoices ? QString::fromUtf16(k3dFrameCaptions[position]) : QString();
}

// Gives a length in cells when the step index is past the metric ones, else in millimetres. The
// pitch is in 1/100 twip, so 1440 twips at a pitch of 14400 are 10.00 cells; with 1440 twips to
// the inch the same length is 25.40mm.
GridWidthText GridLengthText(std::int32_t twips, std::int32_t index, std::int32_t pitch, const QString& cell,
                             const QString& perInch) {
    // A pitch of zero cannot count cells; the length is then given in millimetres.
    if (index > kLastMetricGridStep && pitch > 0)
        return {Format(twips * 100.0 / pitch, u"#0.00") + cell, QStringLiteral("/") + GetPitchText(index) + perInch};
    return {Format(twips * 25.4 / 1440.0, u"##0.00") + QStringLiteral("mm"), QString()};
}

// The amount is stored positive and shown as a reduction: 5 reads -0.5. Zero is handled apart so
// that it carries no minus sign.
QString GridLineFeedText(std::int32_t tenths) {
    const QString head = QStringLiteral("改行幅の調整 ");
    if (tenths == 0) return head + QStringLiteral("0ﾐﾘ");
    return head + QStringLiteral("-") + Format(tenths / 10.0, u"#0.0") + QStringLiteral("ﾐﾘ");
}

QString GridOffsetText(std::int32_t tenths) { return Format(tenths / 10.0, u"#0.0") + QStringLiteral("ﾐﾘ"); }

GridForm::GridForm(DesignerState& state, GridFormServices services) : s_(state), services_(std::move(services)) {}

// Returns whether the dialog is to be centred, also when the grid string cannot be read. All
// controls and kept values start afresh, so nothing of a grid edited before can reach this one.
bool GridForm::load() {
    const bool centre = TakeFirstCentring(s_, kGridFormName);
    c_ = GridFormControls{};
    info_ = GridInfo{};
    loaded_ = false;
    keptRows_.reset();
    keptWidth_.reset();
    keptHeight_.reset();
    keptRule_ = {};
    // Labels the default values, so the texts match the bars even if the string turns out
    // unreadable.
    relabelWholeField();

    if (StringToGridInfo(s_.g_strGridInfo, s_.g_lngSelX, s_.g_lngTextAttr, info_) != 0) {
        services_.messages.show({QString::fromUtf16(kGridUnreadableMessage), kGridMessageTitle, MessageIcon::Critical,
                                 MessageButtons::Ok});
        // Nothing of the grid is shown; an apply starts from no columns at all.
        info_.g_lngGridAttr = GridAttributes{};
        return centre;
    }
    loaded_ = true;
    const GridAttributes& a = info_.g_lngGridAttr;
    keepFirstValues();

    setBar(c_.cols, a.ColCount);
    c_.colNo.max = a.ColCount;
    // A row count beyond the bar is kept and stored again by the apply; without this, opening and
    // applying would shrink the grid to the bar's value. The width and height below follow the
    // same rule.
    if (!setBar(c_.rows, a.RowCount)) keptRows_ = a.RowCount;
    if (!setBar(c_.fieldWidth, s_.g_lngSelX[2])) keptWidth_ = s_.g_lngSelX[2];
    if (!setBar(c_.fieldHeight, s_.g_lngSelX[3])) keptHeight_ = s_.g_lngSelX[3];
    setLargeStep(c_.fieldWidth, s_.g_lngGridPitchX);
    setLargeStep(c_.fieldHeight, s_.g_lngGridPitchY);
    relabelWholeField();

    loadRuleLists();
    c_.query = info_.g_strQueryText;
    // LineMode holds independent flags: this one and the 3-D flag that loadRuleLists reads.
    c_.dataRowsOnly = (a.LineMode & kGridRulesDataRowsOnly) != 0;
    c_.vertical = a.Vertical == 1;

    // The names must be in place before showColumn, which accepts a font number only if it lies
    // within this list.
    c_.fontNames = services_.fontNames ? services_.fontNames() : QStringList();
    setLargeStep(c_.colWidth, s_.g_lngGridPitchX);
    showColumn(1);

    if (s_.g_lngStaticForm == 0) {
        // A section form's grids carry no query: an apply stores it empty.
        c_.queryEnabled = false;
        c_.query.clear();
    }
    return centre;
}

// Chooses an entry in each of the three rule lists from the stored codes. In 3-D mode the code is
// itself the position; otherwise GridRulePosition looks it up.
void GridForm::loadRuleLists() {
    const GridAttributes& a = info_.g_lngGridAttr;
    const bool threeD = (a.LineMode & kGridRules3d) != 0;
    c_.threeD = threeD;
    // Clears the choices and kept codes, so it has to come before the loop that sets them.
    fillRuleLists(threeD);
    for (int i = 0; i < 3; ++i) {
        const std::int32_t code = a.RuleKind[static_cast<std::size_t>(i)];
        int position = -1;
        if (!threeD) {
            // The 3-D frame list is longer than the other two, which hold two entries. Code 4 can
            // therefore be a valid frame while the same code in another list has no entry and is
            // kept.
            position = GridRulePosition(code);
        } else if (code >= 0 && code < (i == 0 ? kGrid3dFrameChoices : k3dRuleChoices)) {
            position = code;
        }
        if (position < 0) {
            keptRule_[static_cast<std::size_t>(i)] = code;
        } else if (threeD && i == 0) {
            c_.rule3dChoice = position;
        } else {
            c_.ruleChoice[static_cast<std::size_t>(i)] = position;
        }
    }
}

// Leaves no choice in any list. The kept codes go too, because a code kept from the flat lists
// would mean something else in the 3-D ones.
void GridForm::fillRuleLists(bool threeD) {
    c_.threeD = threeD;
    c_.ruleChoice = {-1, -1, -1};
    c_.rule3dChoice = -1;
    keptRule_ = {};
}

// The length the columns share: the field's height in a vertical grid, else its width. A kept size
// counts before the bar, as it is the one the apply will store.
std::int32_t GridForm::total() const {
    return c_.vertical ? keptHeight_.value_or(c_.fieldHeight.value) : keptWidth_.value_or(c_.fieldWidth.value);
}

void GridForm::relabelWholeField() {
    c_.labelCols = QString::number(c_.cols.value) + QStringLiteral("列");
    c_.labelRows = QString::number(c_.rows.value) + QStringLiteral("行");
    c_.labelFieldWidth = GridLengthText(c_.fieldWidth.value, s_.g_lngGridWidthIndex[0], s_.g_lngGridPitchX,
                                        QStringLiteral("桁"), QStringLiteral("CPI単位"));
    c_.labelFieldHeight = GridLengthText(c_.fieldHeight.value, s_.g_lngGridWidthIndex[1], s_.g_lngGridPitchY,
                                         QStringLiteral("行"), QStringLiteral("LPI単位"));
}

void GridForm::relabelColumnWidth() {
    // The column width is measured across also in a vertical grid.
    c_.labelColWidth = QStringLiteral(" 列幅 ") + GridLengthText(c_.colWidth.value, s_.g_lngGridWidthIndex[0],
                                                                 s_.g_lngGridPitchX, QStringLiteral("桁"),
                                                                 QStringLiteral("CPI単位"))
                                                      .value;
}

// Makes a column the current one and copies its entries to the controls. An entry that does not
// fit its control leaves the control as it was, while the array still holds the stored value and
// the apply writes that.
void GridForm::showColumn(std::int32_t column) {
    c_.colNo.value = column;
    c_.labelColNo = QString::number(column) + QStringLiteral("列目");
    GridAttributes& a = info_.g_lngGridAttr;
    // The handlers find their array entry through CurCol, so it must change together with the
    // controls.
    a.CurCol = column;
    const auto k = static_cast<std::size_t>(column - 1);
    // In a grid without columns the number is shown, but there are no entries to read.
    if (column < 1 || k >= a.ColFormat.size()) return;

    if (a.ColFontNo[k] >= 0 && a.ColFontNo[k] < c_.fontNames.size()) c_.fontChoice = a.ColFontNo[k];
    // Sizes are stored in tenths of a point: 120 shows as 12. A size such as 105 is rounded for
    // the bar only and stays 105 in the array until the user moves the bar.
    if (const auto points = roundHalfEven(a.ColFontSize[k] / 10.0)) setBar(c_.fontSize, *points);
    setBar(c_.yokobai, a.ColYokoBai[k]);
    // Pitches are stored with 128 added so that negative ones fit: 130 shows as 2 and 126 as -2.
    // The 64-bit difference cannot overflow.
    setBar(c_.charPitch, static_cast<std::int64_t>(a.ColCharPitch[k]) - 128);
    setBar(c_.linePitch, static_cast<std::int64_t>(a.ColLinePitch[k]) - 128);
    c_.colName = TrimBlanks(a.ColName[k]);
    c_.format = TrimBlanks(a.ColFormat[k]);
    c_.keyword = a.ColKeyword[k] == 1;
    setBar(c_.colWidth, a.ColWidth[k]);
    setBar(c_.offsetX, a.ColOffsetX[k]);
    setBar(c_.offsetY, a.ColOffsetY[k]);
    c_.italic = a.ColItalic[k] == 1;
    c_.bold = a.ColBold[k] == 1;
    // Multiline and the vertical places share one stored field, so while multiline is on the list
    // of places is disabled.
    if (a.ColPlace[k] == kPlaceMultiline) {
        c_.multiline = true;
        c_.verticalPlaceEnabled = false;
    } else {
        c_.multiline = false;
        c_.verticalPlaceEnabled = true;
        // Translates the stored layout to a list position: 3 is found at position 1 and 4 at
        // position 2. An unknown layout leaves the list as it was.
        const auto place = std::find(kVerticalPlaces.begin(), kVerticalPlaces.end(), a.ColPlace[k]);
        if (place != kVerticalPlaces.end()) c_.verticalPlace = static_cast<int>(place - kVerticalPlaces.begin());
    }
    if (a.ColAlign[k] >= 0 && a.ColAlign[k] < kAlignments) c_.alignment = a.ColAlign[k];
    // The last column takes what the others leave of the total, so its width is not for the user
    // to set.
    c_.colWidth.enabled = column != c_.colNo.max;
    setBar(c_.lineFeed, a.ColLineFeed[k]);

    c_.labelFontSize = pointsText(c_.fontSize.value);
    c_.labelYokobai = QString::number(c_.yokobai.value) + QStringLiteral("%");
    c_.labelCharPitch = pointsText(c_.charPitch.value);
    c_.labelLinePitch = pointsText(c_.linePitch.value);
    relabelColumnWidth();
    c_.labelOffsetX = GridOffsetText(c_.offsetX.value);
    c_.labelOffsetY = GridOffsetText(c_.offsetY.value);
    c_.labelLineFeed = GridLineFeedText(c_.lineFeed.value);
    // The format frame only shows the stored text: a format its controls cannot express stays as typed.
    if (showColumnFormat) showColumnFormat(c_.format);
}

// ---- 全体 ----

void GridForm::changeCols(std::int32_t count) {
    // Only the control changes here. The arrays follow in ResizeColumnArrays, which runs on
    // entering the column tab, on an equal split or at the apply.
    c_.cols.value = clampToBar(c_.cols, count);
    c_.labelCols = QString::number(c_.cols.value) + QStringLiteral("列");
}

void GridForm::changeRows(std::int32_t count) {
    // A count from the user replaces the stored one that did not fit the bar.
    keptRows_.reset();
    c_.rows.value = clampToBar(c_.rows, count);
    c_.labelRows = QString::number(c_.rows.value) + QStringLiteral("行");
}

void GridForm::changeFieldWidth(std::int32_t twips) {
    keptWidth_.reset();
    c_.fieldWidth.value = clampToBar(c_.fieldWidth, twips);
    relabelWholeField();
    // In a vertical grid the columns share the height, so a new width leaves them alone.
    if (!c_.vertical) equalSplit(total());
}

void GridForm::changeFieldHeight(std::int32_t twips) {
    keptHeight_.reset();
    c_.fieldHeight.value = clampToBar(c_.fieldHeight, twips);
    relabelWholeField();
    if (c_.vertical) equalSplit(total());
}

void GridForm::clickVertical(bool on) {
    c_.vertical = on;
    // The direction must be set first: total() then gives the other side of the field, and the
    // columns are spread over that.
    equalSplit(total());
}

void GridForm::equalSplit(std::int32_t totalTwips) {
    // A count chosen on 全体 is brought into the arrays first, so every column ends with its share.
    if (c_.cols.value != info_.g_lngGridAttr.ColCount) ResizeColumnArrays();
    GridAttributes& a = info_.g_lngGridAttr;
    // A grid without columns has nothing to share and would divide by zero.
    if (a.ColCount < 1) return;
    // Each column gets the rounded share: 1000 twips over 3 columns give 333 each, which is 1
    // short of the total.
    const std::int32_t share = roundHalfEvenOr(static_cast<double>(totalTwips) / a.ColCount, 0);
    std::fill(a.ColWidth.begin(), a.ColWidth.end(), share);
    setBar(c_.colWidth, share);
    showColumn(1);
}

void GridForm::click3d(bool on) {
    // Refilling the lists leaves all three without a choice: an apply then stores 0, 0, 0.
    fillRuleLists(on);
}

void GridForm::clickDataRowsOnly(bool on) { c_.dataRowsOnly = on; }

void GridForm::chooseRule(int list, int position) {
    // In 3-D mode the frame has a list of its own, which chooseRule3d handles, so list 0 is
    // refused here.
    if (list < 0 || list > 2 || (c_.threeD && list == 0)) return;
    const int choices = c_.threeD ? k3dRuleChoices : kGridRuleChoices;
    if (position < 0 || position >= choices) return;
    const auto i = static_cast<std::size_t>(list);
    c_.ruleChoice[i] = position;
    keptRule_[i].reset();
}

void GridForm::chooseRule3d(int position) {
    if (!c_.threeD || position < 0 || position >= kGrid3dFrameChoices) return;
    c_.rule3dChoice = position;
    keptRule_[0].reset();
}

void GridForm::setQuery(const QString& text) {
    // The query is disabled in section forms, where load emptied it; ignoring text here keeps it
    // empty.
    if (c_.queryEnabled) c_.query = text.left(kGridMaxQueryLength);
}

void GridForm::selectTab(int tab) {
    if (tab != kGridTabWhole && tab != kGridTabColumns) return;
    c_.tab = tab;
    // Brings the arrays to the count chosen on the first tab before a column can be picked. It
    // also returns to column 1.
    if (tab == kGridTabColumns) ResizeColumnArrays();
}

// ---- 列情報 ----

namespace {

// The shown column's entry of a per-column vector, or null when no column is shown.
template <typename T>
T* shownEntry(std::vector<T>& column, std::int32_t curCol) {
    // For column 0 the subtraction wraps to a huge index, but the test for at least 1 comes first
    // and gives null. The pointer is good only until the vector changes its length.
    const auto k = static_cast<std::size_t>(curCol - 1);
    return curCol >= 1 && k < column.size() ? &column[k] : nullptr;
}

}  // namespace

void GridForm::changeColNo(std::int32_t column) {
    // The upper bound follows the arrays, not the count bar, so a count not yet brought in does
    // not open columns that have no entries.
    if (column < 1 || column > c_.colNo.max) return;
    showColumn(column);
}

void GridForm::chooseFont(int position) {
    if (position < 0 || position >= c_.fontNames.size()) return;
    c_.fontChoice = position;
    // The control is set even when no column is shown; only the write to the array depends on an
    // entry. The handlers below work the same way.
    if (auto* v = shownEntry(info_.g_lngGridAttr.ColFontNo, info_.g_lngGridAttr.CurCol)) *v = position;
}

void GridForm::changeFontSize(std::int32_t points) {
    c_.fontSize.value = clampToBar(c_.fontSize, points);
    c_.labelFontSize = pointsText(c_.fontSize.value);
    // Back to tenths of a point, as showColumn reads them: 12 is stored as 120.
    if (auto* v = shownEntry(info_.g_lngGridAttr.ColFontSize, info_.g_lngGridAttr.CurCol)) *v = c_.fontSize.value * 10;
}

void GridForm::changeYokobai(std::int32_t percent) {
    c_.yokobai.value = clampToBar(c_.yokobai, percent);
    c_.labelYokobai = QString::number(c_.yokobai.value) + QStringLiteral("%");
    if (auto* v = shownEntry(info_.g_lngGridAttr.ColYokoBai, info_.g_lngGridAttr.CurCol)) *v = c_.yokobai.value;
}

void GridForm::changeCharPitch(std::int32_t points) {
    c_.charPitch.value = clampToBar(c_.charPitch, points);
    c_.labelCharPitch = pointsText(c_.charPitch.value);
    if (auto* v = shownEntry(info_.g_lngGridAttr.ColCharPitch, info_.g_lngGridAttr.CurCol))
        *v = c_.charPitch.value + 128;
}

void GridForm::changeLinePitch(std::int32_t points) {
    c_.linePitch.value = clampToBar(c_.linePitch, points);
    c_.labelLinePitch = pointsText(c_.linePitch.value);
    if (auto* v = shownEntry(info_.g_lngGridAttr.ColLinePitch, info_.g_lngGridAttr.CurCol))
        *v = c_.linePitch.value + 128;
}

// Sets the shown column's width and spreads what is left over the columns after it. With a total
// of 9000, 2000 ahead and 4 columns, 3000 for column 2 leaves 4000, so columns 3 and 4 get 2000
// each.
void GridForm::changeColWidth(std::int32_t twips) {
    if (!c_.colWidth.enabled) return;
    GridAttributes& a = info_.g_lngGridAttr;
    std::int32_t* shown = shownEntry(a.ColWidth, a.CurCol);
    if (!shown) return;
    std::int64_t width = clampToBar(c_.colWidth, twips);
    const std::int64_t room = total();
    std::int64_t before = 0;
    // Sums the columns ahead of the shown one, which keep their widths. For column 1 the loop does
    // not run. The sum is 64 bits wide, as several widths together could pass the range of one.
    for (std::int32_t i = 0; i + 1 < a.CurCol; ++i) before += a.ColWidth[static_cast<std::size_t>(i)];
    // A width beyond the room the columns ahead leave takes exactly that room.
    if (width + before > room) width = std::max<std::int64_t>(room - before, c_.colWidth.min);
    const std::int64_t rest = room - before - width;
    const std::int32_t following = a.ColCount - a.CurCol;
    // With no rest or no following column the following widths stay; the apply gives the last
    // column whatever remains of the total. A rest below 0 (no room at all, the bar's least width
    // taken all the same) is no rest: it would make the following widths negative.
    if (rest > 0 && following > 0) {
        const std::int32_t share = roundHalfEvenOr(static_cast<double>(rest) / following, 0);
        std::fill(a.ColWidth.begin() + a.CurCol, a.ColWidth.begin() + a.ColCount, share);
    }
    c_.colWidth.value = static_cast<std::int32_t>(width);
    *shown = c_.colWidth.value;
    relabelColumnWidth();
}

void GridForm::changeOffsetX(std::int32_t tenths) {
    c_.offsetX.value = clampToBar(c_.offsetX, tenths);
    c_.labelOffsetX = GridOffsetText(c_.offsetX.value);
    if (auto* v = shownEntry(info_.g_lngGridAttr.ColOffsetX, info_.g_lngGridAttr.CurCol)) *v = c_.offsetX.value;
}

void GridForm::changeOffsetY(std::int32_t tenths) {
    c_.offsetY.value = clampToBar(c_.offsetY, tenths);
    c_.labelOffsetY = GridOffsetText(c_.offsetY.value);
    if (auto* v = shownEntry(info_.g_lngGridAttr.ColOffsetY, info_.g_lngGridAttr.CurCol)) *v = c_.offsetY.value;
}

void GridForm::changeLineFeed(std::int32_t tenths) {
    c_.lineFeed.value = clampToBar(c_.lineFeed, tenths);
    c_.labelLineFeed = GridLineFeedText(c_.lineFeed.value);
    if (auto* v = shownEntry(info_.g_lngGridAttr.ColLineFeed, info_.g_lngGridAttr.CurCol)) *v = c_.lineFeed.value;
}

void GridForm::chooseAlignment(int position) {
    if (position < 0 || position >= kAlignments) return;
    c_.alignment = position;
    if (auto* v = shownEntry(info_.g_lngGridAttr.ColAlign, info_.g_lngGridAttr.CurCol)) *v = position;
}

void GridForm::chooseVerticalPlace(int position) {
    if (!c_.verticalPlaceEnabled || position < 0 || position >= static_cast<int>(kVerticalPlaces.size())) return;
    // Set before the call below, which reads it to find the layout to store.
    c_.verticalPlace = position;
    clickMultiline(false);
}

void GridForm::clickMultiline(bool on) {
    c_.multiline = on;
    c_.verticalPlaceEnabled = !on;
    // The place is used as an index, so a list with no choice yet falls back to its first entry
    // instead of -1.
    if (!on && c_.verticalPlace < 0) c_.verticalPlace = 0;
    std::int32_t* place = shownEntry(info_.g_lngGridAttr.ColPlace, info_.g_lngGridAttr.CurCol);
    if (!place) return;
    *place = on ? kPlaceMultiline : kVerticalPlaces[static_cast<std::size_t>(c_.verticalPlace)];
}

void GridForm::clickBold(bool on) {
    c_.bold = on;
    if (auto* v = shownEntry(info_.g_lngGridAttr.ColBold, info_.g_lngGridAttr.CurCol)) *v = on ? 1 : 0;
}

void GridForm::clickItalic(bool on) {
    c_.italic = on;
    if (auto* v = shownEntry(info_.g_lngGridAttr.ColItalic, info_.g_lngGridAttr.CurCol)) *v = on ? 1 : 0;
}

void GridForm::clickKeyword(bool on) {
    c_.keyword = on;
    if (auto* v = shownEntry(info_.g_lngGridAttr.ColKeyword, info_.g_lngGridAttr.CurCol)) *v = on ? 1 : 0;
}

void GridForm::setColName(const QString& text) {
    c_.colName = text.left(kGridMaxNameLength);
    // The control keeps the text as typed, blanks at the ends included; the array gets it trimmed.
    if (auto* v = shownEntry(info_.g_lngGridAttr.ColName, info_.g_lngGridAttr.CurCol)) *v = TrimBlanks(c_.colName);
}

void GridForm::setFormat(const QString& text) {
    c_.format = text.left(kGridMaxFormatLength);
    if (auto* v = shownEntry(info_.g_lngGridAttr.ColFormat, info_.g_lngGridAttr.CurCol)) *v = TrimBlanks(c_.format);
}

// Brings every column array to the count on the bar. Growing splits the old last column: from 3
// columns to 5, a last width of 3000 becomes 1000 for each of columns 3, 4 and 5.
void GridForm::ResizeColumnArrays() {
    GridAttributes& a = info_.g_lngGridAttr;
    c_.labelCols = QString::number(c_.cols.value) + QStringLiteral("列");
    const std::int32_t n = c_.cols.value;
    // Taken before the arrays change their length, and no larger than they are, so that old - 1
    // names an entry that exists.
    const std::int32_t old = std::min<std::int32_t>(a.ColCount, static_cast<std::int32_t>(a.ColFormat.size()));
    a.keepColumns(n);
    // A grid that had no columns has none to copy from, so its new entries stay as keepColumns
    // leaves them.
    if (n > old && old >= 1) {
        // The old last column shares its width with the new ones, which copy everything else of it.
        const auto last = static_cast<std::size_t>(old - 1);
        const std::int32_t share = roundHalfEvenOr(static_cast<double>(a.ColWidth[last]) / (n - old + 1), 0);
        a.ColFormat[last] = TrimBlanks(a.ColFormat[last]);
        a.ColName[last] = TrimBlanks(a.ColName[last]);
        for (auto k = last + 1; k < static_cast<std::size_t>(n); ++k) {
            a.ColFormat[k] = a.ColFormat[last];
            a.ColName[k] = a.ColName[last];
            for (auto* column : a.numberColumns()) (*column)[k] = (*column)[last];
        }
        // The share is written after the copying and starts at the old last column itself, which
        // gives up its former width.
        for (auto k = last; k < static_cast<std::size_t>(n); ++k) a.ColWidth[k] = share;
    }
    a.ColCount = n;
    c_.colNo.max = n;
    // Shown afresh also when column 1 was shown: its entries and the last-column test may have changed.
    showColumn(1);
}

// Gives the code to store for one list. A choice comes first: in 3-D mode its position is the
// code, otherwise position 6 becomes 15. With no choice the kept code returns, and with neither
// the result is 0.
std::int32_t GridForm::appliedRule(int list) const {
    const auto i = static_cast<std::size_t>(list);
    const int chosen = c_.threeD && list == 0 ? c_.rule3dChoice : c_.ruleChoice[i];
    if (chosen >= 0) return c_.threeD ? chosen : GridRuleCode(chosen);
    // A stored code no entry carries goes back as it was.
    return keptRule_[i].value_or(0);
}

void GridForm::keepFirstValues() {
    // The canvas reads the grid's direction from here when its borders are dragged.
    const GridAttributes& a = info_.g_lngGridAttr;
    s_.g_lngGridAttr = {a.ColCount, a.RowCount, a.RuleKind, a.LineMode, a.Vertical};
}

// Returns false so that a caller can report and leave in one statement.
bool GridForm::reportRefusal() {
    services_.messages.show({QString::fromUtf16(kGridUpdateFailedMessage), kGridMessageTitle, MessageIcon::Critical,
                             MessageButtons::Ok});
    return false;
}

// Stores the edited grid and returns whether the engine took it. The column check comes first, so
// a column without a format ends the apply before the box, the query and the grid string in the
// state are touched.
bool GridForm::UpdateGridValue() {
    s_.g_lngModified = 1;
    GridAttributes& a = info_.g_lngGridAttr;
    // A count chosen without entering the column tab has not reached the arrays yet, and the loop
    // below reads one format for each column on the bar.
    if (c_.cols.value != a.ColCount) ResizeColumnArrays();
    for (std::int32_t i = 0; i < c_.cols.value; ++i) {
        if (!a.ColFormat[static_cast<std::size_t>(i)].isEmpty()) continue;
        // The message counts columns from 1, as the dialog shows them.
        services_.messages.show({QString::number(i + 1) + QString::fromUtf16(kGridMissingFormatMessage),
                                 kGridMessageTitle, MessageIcon::Exclamation, MessageButtons::Ok});
        return false;
    }

    auto& box = s_.g_lngSelX;
    ClearDirtyRect(s_);
    // The old box is marked before its size changes and the new box further down, so that a grid
    // made smaller is also erased where it used to be.
    AddDirtyRect(s_, box[0], box[1], box[2], box[3]);
    a.RowCount = keptRows_.value_or(c_.rows.value);
    box[2] = keptWidth_.value_or(c_.fieldWidth.value);
    box[3] = keptHeight_.value_or(c_.fieldHeight.value);
    s_.g_strQuery = TrimBlanks(c_.query);
    // GridInfoToString reads the query from info_, so the trimmed text must be there before the
    // string is built.
    info_.g_strQueryText = s_.g_strQuery;
    a.LineMode = (c_.dataRowsOnly ? kGridRulesDataRowsOnly : 0) | (c_.threeD ? kGridRules3d : 0);
    a.Vertical = c_.vertical ? 1 : 0;
    for (int i = 0; i < 3; ++i) a.RuleKind[static_cast<std::size_t>(i)] = appliedRule(i);

    // Built only after the box and all grid attributes have their new values, as it is made from
    // both.
    const std::optional<QString> text = GridInfoToString(box, info_);
    if (!text) return reportRefusal();
    // The state must hold the new string and values before the panels and SelectedGridValues read
    // from it.
    s_.g_strGridInfo = *text;
    keepFirstValues();
    services_.panels.ShowDefaultProperties();
    AddDirtyRect(s_, box[0], box[1], box[2], box[3]);
    // Blanks only are trimmed: the TAB that ends the last item belongs to the string, and the length
    // is that of the bytes sent.
    GridValues values = SelectedGridValues(s_);
    const std::int32_t result = services_.engine.gridChange2(values, TrimBlanks(*text));
    // A negative result is a refusal; the text length is taken over only from a call the engine
    // accepted.
    if (result >= 0) s_.g_lngTextLength = values.textLength;
    // Done for a refusal too, so the marked area is painted again in either case, before the
    // message appears.
    if (services_.redrawDirtyRect) services_.redrawDirtyRect();
    if (result < 0) {
        reportRefusal();
        // What the engine holds rules again: the selected grid's box, attributes and string.
        ShowObjectProperties(s_, {&services_.engine, &services_.panels, nullptr, {}}, rpt::model::kKindGrid);
        return false;
    }
    return true;
}

void GridForm::apply() {
    // The result is not needed here: refusals have been reported already, and the parameter window
    // is set in either case.
    UpdateGridValue();
    services_.panels.g_subSetParamWindow();
}

void GridForm::help() { services_.help.showTopic(kGridFormHelpTopic); }

}  // namespace rpt::designer
