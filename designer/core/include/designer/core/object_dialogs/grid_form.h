// The grid field dialog (gridForm) without its widgets. The tab "全体" edits the whole field: column
// and row counts, field width and height, rule lines (ordinary or 3-D), the data-rows-only flag,
// vertical writing and the query. The tab "列情報" shows one column at a time: font, size, width
// ratio, pitches, width, text shifts, line-feed reduction, placements, bold, italic, name, keyword
// flag and the column's edit format (shown through a format page the widget layer owns).
//
// The controls mirror what the widgets show; only the user's actions store into the grid record,
// so merely showing a value never rewrites it. A stored value that its control cannot take leaves
// the control as it was, and the apply writes the stored value back unless the user changed that
// control. The apply checks the formats, writes the string and replaces the selected grid in the
// engine as one undo step, redrawing its old and new extent.
#pragma once

#include <array>
#include <cstdint>
#include <functional>
#include <optional>
#include <vector>

#include <QString>
#include <QStringList>

#include "designer/core/object_dialogs/grid_info.h"

namespace rpt::designer {

struct DesignerState;
class EngineApi;
class HelpPort;
class MessagesPort;
class SidePanelServices;

inline const QString kGridFormHelpTopic = QStringLiteral("グリッドフィールド.htm");
inline const QString kGridMessageTitle = QStringLiteral("グリッド");
inline constexpr char16_t kGridUnreadableMessage[] = u"ｸﾞﾘｯﾄﾞのﾌﾟﾛﾊﾟﾃｨが不正です。";
inline constexpr char16_t kGridMissingFormatMessage[] = u"列目の編集子を設定して下さい。";

// The ordinary rule-line choices: 20 list positions, each carrying its stored code.
inline constexpr int kGridRuleChoices = 20;
// The list position's code; -1 outside 0..19.
std::int32_t GridRuleCode(int position);
// The first position carrying the code; -1 when none does.
int GridRulePosition(std::int32_t code);
QString GridRuleCaption(int position);
// The 3-D frame widths (codes 0..5) and the 3-D horizontal and vertical rule choices (0 no, 1 yes).
inline constexpr int kGrid3dFrameChoices = 6;
QString Grid3dFrameCaption(int position);

// Control ranges.
inline constexpr std::int32_t kGridMinRows = 1, kGridMaxRows = 100;
inline constexpr std::int32_t kGridMaxFieldSize = 32767;
inline constexpr std::int32_t kGridMaxColumnWidth = 23040;
inline constexpr std::int32_t kGridMaxFormatLength = 256;
inline constexpr std::int32_t kGridMaxNameLength = 32;
inline constexpr std::int32_t kGridMaxQueryLength = 1024;

// Width and height texts: the value and the unit beside it.
struct GridWidthText {
    QString value, unit;
};
// A length in twips on the layout grid of `index` and `pitch` (1/100 twip): in pitch cells
// ("10.00桁", "/10CPI単位") for the inch steps, else in millimetres ("25.40mm", no unit).
// `cell` and `perInch` name the cells: "桁" and "CPI単位" across, "行" and "LPI単位" down.
GridWidthText GridLengthText(std::int32_t twips, std::int32_t index, std::int32_t pitch, const QString& cell,
                             const QString& perInch);
// "改行幅の調整 0ﾐﾘ", "改行幅の調整 -1.5ﾐﾘ".
QString GridLineFeedText(std::int32_t tenths);
// A text shift in 0.1 mm: "-2.5ﾐﾘ".
QString GridOffsetText(std::int32_t tenths);

enum GridFormTab : int { kGridTabWhole = 0, kGridTabColumns = 1 };

// A scroll bar: value, range, large step, enabled.
struct GridBar {
    std::int32_t value = 0, min = 0, max = 0, largeStep = 1;
    bool enabled = true;
};

struct GridFormControls {
    int tab = kGridTabWhole;
    // 全体
    GridBar cols{1, kGridMinColumns, kGridMaxColumns, 10};
    GridBar rows{1, kGridMinRows, kGridMaxRows, 10};
    GridBar fieldWidth{1, 1, kGridMaxFieldSize, 1};
    GridBar fieldHeight{1, 1, kGridMaxFieldSize, 1};
    QString labelCols, labelRows;
    GridWidthText labelFieldWidth, labelFieldHeight;
    bool threeD = false;           // chk3D
    bool dataRowsOnly = false;     // chkLineMode
    bool vertical = false;         // chkVertical
    std::array<int, 3> ruleChoice{-1, -1, -1};  // ListLineType(0..2): chosen position, -1 none
    int rule3dChoice = -1;                      // ListLineType3D
    QString query;
    bool queryEnabled = true;
    // 列情報
    GridBar colNo{1, 1, 1, 10};
    QString labelColNo;
    QStringList fontNames;
    int fontChoice = -1;
    GridBar fontSize{10, 1, 200, 10};
    GridBar yokobai{100, 25, 400, 25};
    GridBar charPitch{0, -100, 100, 25};
    GridBar linePitch{0, -100, 100, 25};
    GridBar colWidth{1, 1, kGridMaxColumnWidth, 1};
    GridBar offsetX{0, -500, 500, 10};
    GridBar offsetY{0, -500, 500, 10};
    GridBar lineFeed{0, 0, 100, 10};
    QString labelFontSize, labelYokobai, labelCharPitch, labelLinePitch, labelColWidth, labelOffsetX, labelOffsetY,
        labelLineFeed;
    int alignment = -1;       // cmbAlignment: 左寄せ, 右寄せ, 中央揃え, 均等割付
    int verticalPlace = -1;   // cmbAlnV: 上詰め, 中央揃え, 下詰め
    bool verticalPlaceEnabled = true;
    bool multiline = false;   // chkMultiline
    bool bold = false, italic = false, keyword = false;
    QString colName;          // txtColName
    QString format;           // TextGridFormat
};

struct GridFormServices {
    EngineApi& engine;
    SidePanelServices& panels;
    MessagesPort& messages;
    HelpPort& help;
    // The canvas redraw within the dirty rectangle.
    std::function<void()> redrawDirtyRect;
    // The property panel's font names, in its order.
    std::function<QStringList()> fontNames;
};

class GridForm {
public:
    GridForm(DesignerState& state, GridFormServices services);

    // Shows a column's stored edit format in the format frame (its controls follow the text, the
    // text is not rebuilt). The format frame's own changes come back through setFormat.
    std::function<void(const QString&)> showColumnFormat;

    // The Load event: fills the dialog from g_strGridInfo and the selection. True when this is the
    // first load of the run, which centres the dialog over the main window.
    bool load();
    bool loaded() const { return loaded_; }

    // 全体
    void changeCols(std::int32_t count);
    void changeRows(std::int32_t count);
    void changeFieldWidth(std::int32_t twips);
    void changeFieldHeight(std::int32_t twips);
    void clickVertical(bool on);
    void click3d(bool on);
    void clickDataRowsOnly(bool on);
    void chooseRule(int list, int position);
    void chooseRule3d(int position);
    void setQuery(const QString& text);
    // The tab control; entering 列情報 brings the columns to the chosen count and shows column 1.
    void selectTab(int tab);

    // 列情報
    void changeColNo(std::int32_t column);
    void chooseFont(int position);
    void changeFontSize(std::int32_t points);
    void changeYokobai(std::int32_t percent);
    void changeCharPitch(std::int32_t points);
    void changeLinePitch(std::int32_t points);
    void changeColWidth(std::int32_t twips);
    void changeOffsetX(std::int32_t tenths);
    void changeOffsetY(std::int32_t tenths);
    void changeLineFeed(std::int32_t tenths);
    void chooseAlignment(int position);
    void chooseVerticalPlace(int position);
    void clickMultiline(bool on);
    void clickBold(bool on);
    void clickItalic(bool on);
    void clickKeyword(bool on);
    void setColName(const QString& text);
    // The format frame's text, trimmed, into the shown column.
    void setFormat(const QString& text);

    // Brings the per-column arrays to the count of the column bar and shows column 1.
    void ResizeColumnArrays();
    // Checks, stores in the engine and redraws; false when a check or the engine stops it.
    bool UpdateGridValue();
    // OK: true when the dialog closes.
    bool ok() { return UpdateGridValue(); }
    // 適用: applies and refreshes the property panel whatever the result; the dialog stays.
    void apply();
    void help();

    const GridFormControls& controls() const { return c_; }
    // g_lngGridAttr with the field name and query read with it.
    const GridInfo& grid() const { return info_; }

private:
    void fillRuleLists(bool threeD);
    void loadRuleLists();
    void showColumn(std::int32_t column);
    void relabelWholeField();
    void relabelColumnWidth();
    void equalSplit(std::int32_t total);
    std::int32_t total() const;
    std::int32_t appliedRule(int list) const;
    bool reportRefusal();
    // The designer-wide first values of the grid (counts, rules, direction) as loaded or stored.
    void keepFirstValues();

    DesignerState& s_;
    GridFormServices services_;
    GridFormControls c_;
    GridInfo info_;
    bool loaded_ = false;
    // Stored values their controls could not show, written back until the user changes the control.
    std::optional<std::int32_t> keptRows_, keptWidth_, keptHeight_;
    std::array<std::optional<std::int32_t>, 3> keptRule_;
};

}  // namespace rpt::designer
