// The chart dialog (graphForm) and its data grid (gdataForm) without their widgets. The dialog edits
// the current chart (g_lngGraphAttr): counts, series and items are written into it while edited,
// the other controls are read by UpdateGraphInfo, which rebuilds the chart's string and replaces
// the selected chart in the engine. A widget layer mirrors `controls()` and forwards the user's
// actions.
#pragma once

#include <array>
#include <cstdint>
#include <functional>
#include <vector>

#include <QString>
#include <QStringList>

#include "designer/core/charts/graph_info.h"

namespace rpt::designer {

struct DesignerState;
class EngineApi;
class MessagesPort;
class HelpPort;
class ScreenPort;
class SidePanelServices;
class CanvasServices;

inline const QString kGraphDataFormName = QStringLiteral("gdataForm");
inline const QString kGraphHelpTopic = QStringLiteral("グラフプロパティの設定.htm");
inline constexpr char16_t kGraphUpdateFailedMessage[] = u"グラフ情報の更新に失敗しました。";
inline constexpr std::int32_t kGraphTypesOffered = 7;  // types 8 to 10 are kept but not offered
inline constexpr std::int32_t kGraphAxisTextLength = 10, kGraphNameLength = 20, kGraphQueryLength = 1024;
inline constexpr std::int32_t kGraphCountLargeStep = 5;

// The dialog's controls under their names; list values are list indexes. Index 0 of the axis
// arrays is the value axis, index 1 the scatter X axis.
struct GraphFormControls {
    std::int32_t OptionShubetu = 0;  // 0 可変(ﾌｨｰﾙﾄﾞ), 1 固定
    bool CommandDataEnabled = false, txtQueryEnabled = true;
    QString txtQuery;
    std::int32_t OptionGraphType = kGraphVerticalBar;
    bool scatterFramesShown = false;  // FrameSanpu and FrameX; FrameKoumoku and FrameKeiretu otherwise
    bool colors3DEnabled = false;     // lblColor, pictColor and btn3DColor of the wall and floor
    std::array<QString, 2> TextSuuchiMin, TextSuuchiMax, TextSuuchiZoubun, TextSuuchiTani;
    std::array<std::int32_t, 2> ListMemoriColor{};
    std::int32_t ListSuuchiFontName = 0, ListSuuchiFontSize = 0;
    std::int32_t ListKeiretuFontName = 0, ListKeiretuFontSize = 0, ListKoumokuFontName = 0, ListKoumokuFontSize = 0;
    std::int32_t ListXFontName = 0, ListXnFontSize = 0;
    // Series.
    std::int32_t HScrollKeiretu = 1, HScrollKeiretuNo = 1, HScrollKeiretuNoMax = 1;
    QString LabelKeiretu, LabelKeiretuNo, TextKeiretuName;
    std::array<std::int32_t, 3> ListKeiretuColor{};  // fore, back, name colour
    std::int32_t ListKeiretuFill = 0, ListKeiretuLine = 0, ListKeiretuPoint = 0;
    // Items.
    std::int32_t HScrollKoumoku = 0, HScrollKoumokuNo = 1, HScrollKoumokuNoMax = 1;
    bool HScrollKoumokuNoEnabled = false;
    QString LabelKoumoku, LabelKoumokuNo, TextKoumokuName;
    std::int32_t ListKoumokuColor = 0;
    // Scatter.
    std::int32_t ListSanpuPoint = 0, ListSanpuColor = 0, HScrollSanpuDataCount = 3;
    QString LabelSanpuDataCount;
    bool chkHanrei = true;
};

struct GraphFormServices {
    EngineApi* engine = nullptr;
    MessagesPort* messages = nullptr;
    HelpPort* help = nullptr;
    SidePanelServices* panels = nullptr;  // default properties, field lists, parameter window
    CanvasServices* canvas = nullptr;     // RedrawCanvas
    // MakeNewFieldName, IsFieldNameListed (true when listed) and AddFieldNameItem of the field names.
    std::function<QString(std::int32_t)> makeNewFieldName;
    std::function<bool(const QString&)> isFieldNameListed;
    std::function<void(const QString&)> addFieldNameItem;
    // The fill effects dialog, modal, editing the working table g_intGraphFillTarget names.
    std::function<void()> showFillEffects;
    // Repaints the sample of the working table (0 wall, 1 floor).
    std::function<void(int)> drawSample;
};

// The DrawFillSample arguments of a wall or floor table: the fill code, the fore and back colours,
// the three texture values, then the gradient colour count, colours 1 and 2, shade and variant.
struct GraphFillSample {
    std::int32_t fill, foreColor, backColor, hue, lightness, saturation, colorCount, color1, color2, shade, variant;
    bool drawn() const { return fill > 0; }  // a code of 0 or less leaves the box clear
};
GraphFillSample GraphFillSampleOf(const std::array<std::int32_t, kGraphFillValues>& table);
// The wall and floor sample boxes (pictColor), in twips.
inline constexpr std::int32_t kGraphFillSampleWidth = 900, kGraphFillSampleHeight = 300;
// Paints a wall or floor table's fill over a whole sample box through dc, which the caller has
// cleared; a table that draws nothing leaves the box as it is.
void DrawGraphFillSample(EngineApi& engine, const ScreenPort& screen, std::int32_t dc,
                         const std::array<std::int32_t, kGraphFillValues>& table);

// The chart data grid: data cells start at row 1, column 1; headings in row 0 and column 0.
struct GraphDataGrid {
    bool scatter = false;
    std::int32_t rows = 0, columns = 0;
    QStringList rowHeadings, columnHeadings;  // one per row, one per column
    std::vector<QString> cells;               // row after row
    QString& cell(std::int32_t row, std::int32_t column) {
        return cells[static_cast<std::size_t>((row - 1) * columns + (column - 1))];
    }
};

class GraphForm {
public:
    GraphForm(DesignerState& state, GraphFormServices services);

    // SetGraphFormValues before showing: reads g_strGraphInfo into the chart attributes and fills
    // the controls. A stored value no control can take (a bad count, a type outside 1..10, a list
    // index beyond its list, a fixed flag other than 0 or 1) shows kGraphInvalidMessage: false, and
    // the dialog is not shown.
    bool load();
    const GraphFormControls& controls() const { return c_; }
    // The controls only UpdateGraphInfo reads (texts, font lists, axis colours, scatter lists,
    // legend): the view writes them here as the user changes them.
    GraphFormControls& editableControls() { return c_; }

    // The user's actions.
    void clickShubetu(std::int32_t option);
    void clickGraphType(std::int32_t type);
    void changeSeriesCount(std::int32_t count);
    void changeSeriesNo(std::int32_t number);
    void changeItemCount(std::int32_t count);
    void changeItemNo(std::int32_t number);
    void changeScatterCount(std::int32_t count);
    void editSeriesName(const QString& name);
    void editItemName(const QString& name);
    void clickSeriesColor(int which, std::int32_t index);
    void clickSeriesFill(std::int32_t index);
    void clickSeriesLine(std::int32_t index);
    void clickSeriesPoint(std::int32_t index);
    void clickItemColor(std::int32_t index);
    // btn3DColor(target): the fill effects dialog on the working table, then its sample again.
    void click3DColor(int target);
    // OK and 適用: the working fills become the chart's, then UpdateGraphInfo; 適用 also refreshes
    // the parameter window once more. True when the chart was stored.
    bool ok();
    bool apply();
    // ｷｬﾝｾﾙ: the chart attributes and working fills as they were loaded.
    void cancel();
    void help();

    // Reads the controls into the chart attributes, writes the string and replaces the selected
    // chart. A value that does not fit, a string that cannot be written or a change the engine
    // refuses shows kGraphUpdateFailedMessage, reads the stored string again and leaves the object,
    // the fixed flag, field name and query as they were: false.
    bool UpdateGraphInfo();

    // The data grid of the fixed chart (ｸﾞﾗﾌﾃﾞｰﾀ) set up from the controls, and its 更新: the cells
    // into the value arrays, then UpdateGraphInfo with the controls as they stand (the working
    // fills are not copied: only OK and 適用 copy them).
    GraphDataGrid setUpData();
    bool storeData(const GraphDataGrid& grid);

    // SetGraphSeriesControls and SetGraphItemControls: the current series or item into its controls.
    void SetGraphSeriesControls();
    void SetGraphItemControls();

private:
    bool readControls();
    bool listsFit() const;
    void storeForSeries(std::vector<std::int32_t>& values, std::int32_t index);

    DesignerState& s_;
    GraphFormServices services_;
    GraphFormControls c_;
    GraphAttributes loaded_;
    std::array<std::int32_t, kGraphFillValues> loadedWall_{}, loadedFloor_{};
};

// The grid of the chart dialog's current counts: a scatter chart (type 6 chosen) one row per pair
// with the columns "X" and "Y"; other types a row per series and a column per item (one column
// without items), headed by their names. The value arrays are sized to the grid first.
GraphDataGrid SetUpGraphData(GraphAttributes& attr, const GraphFormControls& controls);
// Reads every cell by its leading number into the value arrays: a scatter chart keeps the double,
// other types round halves to even and keep the old value for a number beyond 32 bits.
void StoreGraphData(GraphAttributes& attr, const GraphDataGrid& grid);
// The cell text of a scatter value (at most 15 significant digits) and of a value.
QString GraphDataCellText(double value);

}  // namespace rpt::designer
