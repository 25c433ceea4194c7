/*
 * Runs the chart property form: it reads the stored chart string into the shared attributes and
 * the control values, takes edits, and writes a new string to the engine. load must come first,
 * since it fills the controls and the copies that cancel returns to. Series and item edits go
 * straight into the attributes, while axis, font and scatter settings wait in the controls for
 * readControls. ok, apply and storeData all end in UpdateGraphInfo, which renews the copies on
 * success. The data grid functions turn the value arrays into cell text and back.
 */
#include "designer/core/charts/graph_form.h"

#include <algorithm>
#include <cmath>
#include <utility>

#include "designer/core/canvas/dirty_rect.h"
#include "designer/core/common/neighbours.h"
#include "designer/core/common/numbers.h"
#include "designer/core/common/ports.h"
#include "designer/core/engine/engine_api.h"
#include "designer/core/state/designer_state.h"
#include "designer/core/state/drawing_attributes.h"

namespace rpt::designer {
namespace {

constexpr std::int32_t kGraphObjectCode = 13;  // the field-name code and big-object type of a chart

bool inRange(std::int32_t v, std::int32_t low, std::int32_t high) { return v >= low && v <= high; }
// A negative index is refused before the cast, which would turn it into a huge size.
bool inList(std::int32_t index, std::size_t size) { return index >= 0 && static_cast<std::size_t>(index) < size; }
bool isFontName(std::int32_t v) { return inList(v, kGraphFontNames.size()); }
bool isFontSize(std::int32_t v) { return inList(v, static_cast<std::size_t>(kGraphFontSizeCount)); }
bool isColor(std::int32_t v) { return inList(v, kGraphColors.size()); }

// The element of a 1-based number in a per-series or per-item array, or nullptr.
template <typename T>
T* element(std::vector<T>& values, std::int32_t number) {
    return number >= 1 && static_cast<std::size_t>(number) <= values.size() ? &values[static_cast<std::size_t>(number - 1)]
                                                                             : nullptr;
}

// An axis box's number: the leading number, halves to even; nullopt beyond 32 bits.
std::optional<std::int32_t> axisNumber(const QString& text) { return roundHalfEven(Val(text)); }

void showMessage(MessagesPort* messages, const char16_t* text) {
    if (messages) messages->show({QString::fromUtf16(text), kMessageTitle, MessageIcon::Critical, MessageButtons::Ok});
}

}  // namespace

GraphFillSample GraphFillSampleOf(const std::array<std::int32_t, kGraphFillValues>& t) {
    // The table and the sample differ in order near the end: entries 8 and 9 go in before entry 7.
    // Neither order may be changed alone.
    return {t[0], t[1], t[2], t[3], t[4], t[5], t[6], t[8], t[9], t[7], t[10]};
}

void DrawGraphFillSample(EngineApi& engine, const ScreenPort& screen, std::int32_t dc,
                         const std::array<std::int32_t, kGraphFillValues>& table) {
    const GraphFillSample f = GraphFillSampleOf(table);
    // Without a device context, or with a fill that is not drawn, the sample area is left as it
    // is.
    if (!dc || !f.drawn()) return;
    DrawFillSample(engine, screen, dc, kGraphFillSampleWidth, kGraphFillSampleHeight, f.fill, f.foreColor, f.backColor,
                   f.hue, f.lightness, f.saturation, f.colorCount, f.color1, f.color2, f.shade, f.variant);
}

GraphForm::GraphForm(DesignerState& state, GraphFormServices services) : s_(state), services_(std::move(services)) {}

// Checks that every index about to be shown has an entry in its list. It must run after the arrays
// are resized, because the loops below index them up to the counts without a size test.
bool GraphForm::listsFit() const {
    const GraphAttributes& a = s_.g_lngGraphAttr;
    if (!inRange(a.g_lngGraphType, kGraphFirstType, kGraphLastType)) return false;
    if (s_.g_lngBigFixed != 0 && s_.g_lngBigFixed != 1) return false;
    // Fonts are stored as pairs of name and size: slots 0 and 1 for the value axis, 2 and 3 for
    // the series or the scatter X axis, 4 and 5 for the items.
    for (std::size_t k = 0; k < a.g_lngGraphFonts.size(); k += 2) {
        if (!isFontName(a.g_lngGraphFonts[k]) || !isFontSize(a.g_lngGraphFonts[k + 1])) return false;
    }
    if (!isColor(a.g_lngValueAxis[3]) || !isColor(a.g_lngXAxis[3]) || !isColor(a.g_lngScatterPoint[1]) ||
        !inList(a.g_lngScatterPoint[0], kGraphScatterPoints.size())) {
        return false;
    }
    if (!inRange(a.g_lngScatterCount, kGraphMinPoints, kGraphMaxPoints)) return false;
    // The series and item arrays of a scatter chart do not come from its own string, so they are
    // not held against it.
    if (a.g_lngGraphType == kGraphScatter) return true;
    // Every series and item the number bars can show.
    for (std::size_t j = 0; j < static_cast<std::size_t>(a.g_lngSeriesCount); ++j) {
        if (!isColor(a.g_lngSeriesColor1[j]) || !isColor(a.g_lngSeriesColor2[j]) || !isColor(a.g_lngSeriesColor3[j]) ||
            !inList(a.g_lngSeriesFill[j], kGraphHatchings.size()) || !inList(a.g_lngSeriesLine[j], kGraphLineStyles.size()) ||
            !inList(a.g_lngSeriesPoint[j], kGraphSeriesPoints.size())) {
            return false;
        }
    }
    for (std::size_t i = 0; i < static_cast<std::size_t>(a.g_lngItemCount); ++i) {
        if (!isColor(a.g_lngItemColor[i])) return false;
    }
    return true;
}

// Returns false with a message when the string cannot be read or holds an index without a list
// entry. The controls and the copies for cancel are then left untouched.
bool GraphForm::load() {
    GraphAttributes& a = s_.g_lngGraphAttr;
    GraphSource source{QString(), s_.g_lngBigFixed, QString()};
    const bool read = StringToGraphInfo(s_.g_strGraphInfo, a, source);
    s_.g_strFieldName = source.g_strFieldName;
    // A chart with fixed data does not use the query, so the one in the state is left alone.
    if (s_.g_lngBigFixed != 1) s_.g_strQuery = source.g_strQueryText;
    // A scatter chart's string carries no series part, a series chart's no point count: their
    // arrays are the ones the chart had before, sized to their counts.
    if (!read || !ResizeGraphSeries(a) || !ResizeGraphItems(a) || !listsFit()) {
        showMessage(services_.messages, kGraphInvalidMessage);
        return false;
    }
    // The scatter values are only grown here, never cut: an x and a y for each point and one
    // spare, so 10 points need at least 21 values.
    ResizeGraphData(a);
    if (a.g_dblScatterData.size() < 2 * static_cast<std::size_t>(a.g_lngScatterCount) + 1)
        a.g_dblScatterData.resize(2 * static_cast<std::size_t>(a.g_lngScatterCount) + 1, 0.0);
    // Taken before the count handlers below start writing to the attributes, so that cancel gets
    // back what was loaded.
    loaded_ = a;

    c_ = GraphFormControls{};
    // The wall and floor fills are worked on in their own state fields and return to the
    // attributes only in ok.
    s_.g_lngGraphWallFill = a.g_lngWallFill;
    s_.g_lngGraphFloorFill = a.g_lngFloorFill;
    loadedWall_ = s_.g_lngGraphWallFill;
    loadedFloor_ = s_.g_lngGraphFloorFill;
    if (services_.drawSample) {
        services_.drawSample(0);
        services_.drawSample(1);
    }
    const bool pageForm = s_.g_lngStaticForm != 0;
    c_.txtQueryEnabled = pageForm;
    c_.OptionShubetu = s_.g_lngBigFixed;
    if (s_.g_lngBigFixed == 1) {
        clickShubetu(1);
    } else {
        // Set directly and not through clickShubetu(0), which would empty the query box on a form
        // other than a page form; here the stored query is to be shown.
        c_.CommandDataEnabled = false;
        c_.txtQuery = s_.g_strQuery;
    }
    clickGraphType(a.g_lngGraphType);
    // Element 0 of each axis control belongs to the value axis; element 1, filled further down,
    // belongs to the X axis of a scatter chart.
    c_.TextSuuchiMin[0] = QString::number(a.g_lngValueAxis[0]);
    c_.TextSuuchiMax[0] = QString::number(a.g_lngValueAxis[1]);
    c_.TextSuuchiZoubun[0] = QString::number(a.g_lngValueAxis[2]);
    c_.TextSuuchiTani[0] = a.g_strValueAxisUnit;
    c_.ListMemoriColor[0] = a.g_lngValueAxis[3];
    c_.ListSuuchiFontName = a.g_lngGraphFonts[0];
    c_.ListSuuchiFontSize = a.g_lngGraphFonts[1];

    c_.ListKeiretuFontName = a.g_lngGraphFonts[2];
    c_.ListKeiretuFontSize = a.g_lngGraphFonts[3];
    c_.ListKoumokuFontName = a.g_lngGraphFonts[4];
    c_.ListKoumokuFontSize = a.g_lngGraphFonts[5];
    // Passing the counts already held reuses the handlers to set the bars, labels and limits. The
    // shape of the data stays the same, since the old and new counts are equal.
    changeSeriesCount(a.g_lngSeriesCount);
    changeItemCount(a.g_lngItemCount);
    // With no items, changeItemCount does not select one, so the number is set to 1 here for that
    // case as well.
    a.g_lngCurItem = 1;
    c_.HScrollKoumokuNo = 1;
    c_.LabelKoumokuNo = QStringLiteral("1");
    SetGraphItemControls();

    c_.TextSuuchiMin[1] = QString::number(a.g_lngXAxis[0]);
    c_.TextSuuchiMax[1] = QString::number(a.g_lngXAxis[1]);
    c_.TextSuuchiZoubun[1] = QString::number(a.g_lngXAxis[2]);
    c_.TextSuuchiTani[1] = a.g_strXAxisUnit;
    c_.ListMemoriColor[1] = a.g_lngXAxis[3];
    // The X axis shares font slots 2 and 3 with the series names, so both pairs of lists start out
    // equal. The chart type decides in readControls which pair is stored.
    c_.ListXFontName = a.g_lngGraphFonts[2];
    c_.ListXnFontSize = a.g_lngGraphFonts[3];
    c_.ListSanpuPoint = a.g_lngScatterPoint[0];
    c_.ListSanpuColor = a.g_lngScatterPoint[1];
    c_.HScrollSanpuDataCount = a.g_lngScatterCount;
    c_.LabelSanpuDataCount = QString::number(a.g_lngScatterCount);
    // The attribute says that the legend is off, the box that it is on, hence the inversion here
    // and again in readControls.
    c_.chkHanrei = a.g_lngLegendOff == 0;
    return true;
}

void GraphForm::clickShubetu(std::int32_t option) {
    // Any option but 1 counts as 0.
    c_.OptionShubetu = option == 1 ? 1 : 0;
    if (c_.OptionShubetu == 1) {
        c_.CommandDataEnabled = true;
        c_.txtQueryEnabled = false;
        return;
    }
    c_.CommandDataEnabled = false;
    c_.txtQueryEnabled = s_.g_lngStaticForm != 0;
    // The query can be typed only on a page form; on any other form, choosing this option also
    // discards the text in the box.
    if (!c_.txtQueryEnabled) c_.txtQuery.clear();
}

// Changes only the controls. The type in the attributes follows in readControls, so the two can
// differ until the form is stored.
void GraphForm::clickGraphType(std::int32_t type) {
    c_.OptionGraphType = type;
    c_.scatterFramesShown = type == kGraphScatter;
    c_.colors3DEnabled = type == kGraphHorizontalBar3D || type == kGraphVerticalBar3D;
}

void GraphForm::changeSeriesCount(std::int32_t count) {
    GraphAttributes& a = s_.g_lngGraphAttr;
    // A count outside the limits is ignored, and the bar and label keep their values.
    if (!inRange(count, kGraphMinSeries, kGraphMaxSeries)) return;
    // Kept for ReshapeGraphData, which is given the former shape once the attributes hold the new
    // one.
    const std::int32_t oldSeries = a.g_lngSeriesCount;
    a.g_lngSeriesCount = count;
    ResizeGraphSeries(a);
    c_.HScrollKeiretu = count;
    c_.LabelKeiretu = QString::number(count);
    // The limit has to be raised before changeSeriesNo runs, because that refuses a number above
    // it.
    c_.HScrollKeiretuNoMax = count;
    changeSeriesNo(1);
    ReshapeGraphData(a, oldSeries, a.g_lngItemCount);
}

void GraphForm::changeSeriesNo(std::int32_t number) {
    if (number < 1 || number > c_.HScrollKeiretuNoMax) return;
    s_.g_lngGraphAttr.g_lngCurSeries = number;
    c_.HScrollKeiretuNo = number;
    c_.LabelKeiretuNo = QString::number(number);
    SetGraphSeriesControls();
}

void GraphForm::changeItemCount(std::int32_t count) {
    GraphAttributes& a = s_.g_lngGraphAttr;
    if (!inRange(count, kGraphMinItems, kGraphMaxItems)) return;
    const std::int32_t oldItems = a.g_lngItemCount;
    a.g_lngItemCount = count;
    c_.HScrollKoumoku = count;
    // At 0 items the number bar is disabled and keeps its last limit and number, since the block
    // below is skipped.
    c_.HScrollKoumokuNoEnabled = count > 0;
    ResizeGraphItems(a);
    if (count > 0) {
        // As with the series, the limit comes before the selection that is checked against it.
        c_.HScrollKoumokuNoMax = count;
        changeItemNo(1);
    }
    c_.LabelKoumoku = QString::number(count);
    // Comes last, when the new item count is in the attributes; the series count is passed
    // unchanged.
    ReshapeGraphData(a, a.g_lngSeriesCount, oldItems);
}

void GraphForm::changeItemNo(std::int32_t number) {
    if (number < 1 || number > c_.HScrollKoumokuNoMax) return;
    s_.g_lngGraphAttr.g_lngCurItem = number;
    c_.HScrollKoumokuNo = number;
    c_.LabelKoumokuNo = QString::number(number);
    SetGraphItemControls();
}

// Going from 10 points to 12 lengthens the array from 21 values to 25, the added ones 0; going
// down cuts off the tail. The point count in the attributes changes only in readControls.
void GraphForm::changeScatterCount(std::int32_t count) {
    if (!inRange(count, kGraphMinPoints, kGraphMaxPoints)) return;
    s_.g_lngGraphAttr.g_dblScatterData.resize(2 * static_cast<std::size_t>(count) + 1, 0.0);
    c_.HScrollSanpuDataCount = count;
    c_.LabelSanpuDataCount = QString::number(count);
}

void GraphForm::SetGraphSeriesControls() {
    GraphAttributes& a = s_.g_lngGraphAttr;
    const std::int32_t n = a.g_lngCurSeries;
    // This one test on the names stands for all the per-series arrays read below, so they must all
    // have the same length.
    if (!element(a.g_strSeriesName, n)) return;
    const auto at = [n](const std::vector<std::int32_t>& v) { return v[static_cast<std::size_t>(n - 1)]; };
    c_.TextKeiretuName = a.g_strSeriesName[static_cast<std::size_t>(n - 1)];
    c_.ListKeiretuColor = {at(a.g_lngSeriesColor1), at(a.g_lngSeriesColor2), at(a.g_lngSeriesColor3)};
    c_.ListKeiretuFill = at(a.g_lngSeriesFill);
    c_.ListKeiretuLine = at(a.g_lngSeriesLine);
    c_.ListKeiretuPoint = at(a.g_lngSeriesPoint);
}

void GraphForm::SetGraphItemControls() {
    GraphAttributes& a = s_.g_lngGraphAttr;
    const QString* name = element(a.g_strItemName, a.g_lngCurItem);
    const std::int32_t* color = element(a.g_lngItemColor, a.g_lngCurItem);
    // An item without an element shows an empty name and the first colour.
    c_.TextKoumokuName = name ? *name : QString();
    c_.ListKoumokuColor = color ? *color : 0;
}

// Edits of the series and item controls go to the element of the series or item shown. With no
// items the item controls keep showing the last item, which is no longer edited.
void GraphForm::editSeriesName(const QString& name) {
    c_.TextKeiretuName = name;
    GraphAttributes& a = s_.g_lngGraphAttr;
    // The count is tested as well as the array size: an array longer than the count would
    // otherwise take an edit for a series the chart does not have.
    if (a.g_lngCurSeries <= a.g_lngSeriesCount)
        if (QString* e = element(a.g_strSeriesName, a.g_lngCurSeries)) *e = name;
}

void GraphForm::editItemName(const QString& name) {
    c_.TextKoumokuName = name;
    GraphAttributes& a = s_.g_lngGraphAttr;
    if (a.g_lngCurItem <= a.g_lngItemCount)
        if (QString* e = element(a.g_strItemName, a.g_lngCurItem)) *e = name;
}

// The shown series' element of a per-series list, when that series is one of the chart's.
void GraphForm::storeForSeries(std::vector<std::int32_t>& values, std::int32_t index) {
    const GraphAttributes& a = s_.g_lngGraphAttr;
    // The list control has already changed by now; only the chart's own value is left alone.
    if (a.g_lngCurSeries > a.g_lngSeriesCount) return;
    if (std::int32_t* e = element(values, a.g_lngCurSeries)) *e = index;
}

void GraphForm::clickSeriesColor(int which, std::int32_t index) {
    // Refused before the number is used as an index into the three colour lists.
    if (which < 0 || which > 2) return;
    c_.ListKeiretuColor[static_cast<std::size_t>(which)] = index;
    GraphAttributes& a = s_.g_lngGraphAttr;
    std::vector<std::int32_t>* lists[] = {&a.g_lngSeriesColor1, &a.g_lngSeriesColor2, &a.g_lngSeriesColor3};
    storeForSeries(*lists[which], index);
}

void GraphForm::clickSeriesFill(std::int32_t index) {
    c_.ListKeiretuFill = index;
    storeForSeries(s_.g_lngGraphAttr.g_lngSeriesFill, index);
}

void GraphForm::clickSeriesLine(std::int32_t index) {
    c_.ListKeiretuLine = index;
    storeForSeries(s_.g_lngGraphAttr.g_lngSeriesLine, index);
}

void GraphForm::clickSeriesPoint(std::int32_t index) {
    c_.ListKeiretuPoint = index;
    storeForSeries(s_.g_lngGraphAttr.g_lngSeriesPoint, index);
}

void GraphForm::clickItemColor(std::int32_t index) {
    c_.ListKoumokuColor = index;
    GraphAttributes& a = s_.g_lngGraphAttr;
    // The same double test as for the item name, so a colour picked while there are no items
    // changes only the control.
    if (a.g_lngCurItem <= a.g_lngItemCount)
        if (std::int32_t* e = element(a.g_lngItemColor, a.g_lngCurItem)) *e = index;
}

void GraphForm::click3DColor(int target) {
    if (target != 0 && target != 1) return;
    // The target has to be set before the fill effects open, because it is how they are told which
    // of the two fills is meant. The sample is redrawn after they return.
    s_.g_intGraphFillTarget = static_cast<std::int16_t>(target);
    if (services_.showFillEffects) services_.showFillEffects();
    if (services_.drawSample) services_.drawSample(target);
}

bool GraphForm::ok() {
    // The fills must be in the attributes before UpdateGraphInfo builds the string from them.
    s_.g_lngGraphAttr.g_lngWallFill = s_.g_lngGraphWallFill;
    s_.g_lngGraphAttr.g_lngFloorFill = s_.g_lngGraphFloorFill;
    return UpdateGraphInfo();
}

bool GraphForm::apply() {
    const bool stored = ok();
    // Refreshed after a failure too, as UpdateGraphInfo may then have put earlier values back.
    if (services_.panels) services_.panels->g_subSetParamWindow();
    return stored;
}

// Goes back to the last stored state, not always the first: after a successful apply the copies
// hold what was applied, so only later edits are lost.
void GraphForm::cancel() {
    s_.g_lngGraphAttr = loaded_;
    s_.g_lngGraphWallFill = loadedWall_;
    s_.g_lngGraphFloorFill = loadedFloor_;
}

void GraphForm::help() {
    if (services_.help) services_.help->showTopic(kGraphHelpTopic);
}

// Writes to the attributes as it goes, so a false return can leave them partly updated.
// UpdateGraphInfo deals with that by reading the stored string again.
bool GraphForm::readControls() {
    GraphAttributes& a = s_.g_lngGraphAttr;
    a.g_lngGraphType = c_.OptionGraphType;
    // Reads one axis: k is 0 for the value axis and 1 for the X axis. Slots 0 to 2 take the
    // minimum, maximum and step, slot 3 the colour.
    const auto axis = [this](std::size_t k, std::array<std::int32_t, 4>& values) {
        for (const auto& [box, slot] : {std::pair{&c_.TextSuuchiMin, 0}, std::pair{&c_.TextSuuchiMax, 1},
                                        std::pair{&c_.TextSuuchiZoubun, 2}}) {
            const auto v = axisNumber((*box)[k]);
            // A number too large for 32 bits stops the whole read.
            if (!v) return false;
            values[static_cast<std::size_t>(slot)] = *v;
        }
        values[3] = c_.ListMemoriColor[k];
        return true;
    };
    if (!axis(0, a.g_lngValueAxis)) return false;
    a.g_strValueAxisUnit = c_.TextSuuchiTani[0];
    a.g_lngGraphFonts[0] = c_.ListSuuchiFontName;
    a.g_lngGraphFonts[1] = c_.ListSuuchiFontSize;
    // Only the part that belongs to the chosen type is collected; the attributes of the other part
    // stay as they were.
    if (c_.OptionGraphType == kGraphScatter) {
        if (!axis(1, a.g_lngXAxis)) return false;
        a.g_strXAxisUnit = c_.TextSuuchiTani[1];
        a.g_lngGraphFonts[2] = c_.ListXFontName;
        a.g_lngGraphFonts[3] = c_.ListXnFontSize;
        a.g_lngScatterPoint = {c_.ListSanpuPoint, c_.ListSanpuColor};
        a.g_lngScatterCount = c_.HScrollSanpuDataCount;
    } else {
        a.g_lngSeriesCount = c_.HScrollKeiretu;
        a.g_lngGraphFonts[2] = c_.ListKeiretuFontName;
        a.g_lngGraphFonts[3] = c_.ListKeiretuFontSize;
        a.g_lngGraphFonts[4] = c_.ListKoumokuFontName;
        a.g_lngGraphFonts[5] = c_.ListKoumokuFontSize;
        a.g_lngItemCount = c_.HScrollKoumoku;
    }
    a.g_lngLegendOff = c_.chkHanrei ? 0 : 1;
    return true;
}

// Builds the chart string from the controls and gives it to the engine. It returns true only once
// the engine has accepted the string; each earlier exit goes through fail.
bool GraphForm::UpdateGraphInfo() {
    s_.g_lngModified = 1;
    // What a failure puts back.
    const std::int32_t fixedBefore = s_.g_lngBigFixed;
    const QString nameBefore = s_.g_strFieldName, queryBefore = s_.g_strQuery;
    const auto fail = [&] {
        showMessage(services_.messages, kGraphUpdateFailedMessage);
        s_.g_lngBigFixed = fixedBefore;
        s_.g_strFieldName = nameBefore;
        s_.g_strQuery = queryBefore;
        GraphSource source{QString(), fixedBefore, QString()};
        // Brings back the attributes that the stored string carries, over whatever readControls
        // has written.
        StringToGraphInfo(s_.g_strGraphInfo, s_.g_lngGraphAttr, source);
        return false;
    };

    // The controls first: a box that cannot be read stops the update before any name is made.
    if (!readControls()) return fail();
    if (c_.OptionShubetu == 0) {
        // Only a chart that had fixed data until now may need a name; one that was already fed by
        // a query keeps its own.
        if (s_.g_lngBigFixed == 1) {
            const QString trimmed = s_.g_strFieldName.trimmed();
            // The old name is used again only if it is not blank and no listed field has it;
            // otherwise a new one is made.
            if (trimmed.isEmpty() || (services_.isFieldNameListed && services_.isFieldNameListed(trimmed))) {
                s_.g_strFieldName = services_.makeNewFieldName ? services_.makeNewFieldName(kGraphObjectCode) : QString();
            }
            if (services_.addFieldNameItem) services_.addFieldNameItem(s_.g_strFieldName);
            if (services_.panels) services_.panels->RefreshFieldList();
        }
        s_.g_lngBigFixed = 0;
        s_.g_strQuery = c_.txtQuery.trimmed();
    } else {
        // Fixed data needs neither a field name nor a query, so both are emptied before the string
        // is built from them.
        s_.g_lngBigFixed = 1;
        s_.g_strFieldName.clear();
        s_.g_strQuery.clear();
    }

    const auto text =
        GraphInfoToString(s_.g_lngGraphAttr, GraphSource{s_.g_strFieldName, s_.g_lngBigFixed, s_.g_strQuery});
    // A chart that cannot be written as a string and a form without an engine end the same way,
    // before the dirty area or the panel is touched.
    if (!text || text->isEmpty() || !services_.engine) return fail();
    ClearDirtyRect(s_);
    if (services_.panels) services_.panels->ShowDefaultProperties();
    // The position and size of the selected object, passed on with the new string.
    const TwipsBox box{s_.g_lngSelX[0], s_.g_lngSelX[1], s_.g_lngSelX[2], s_.g_lngSelX[3]};
    s_.g_lngBigType = kGraphObjectCode;
    // Starts at 0 and is passed to the engine call; the state takes it over only after success.
    std::int32_t length = 0;
    const std::int32_t stored =
        services_.engine->bigChange2(box, s_.g_lngBigFixed, s_.g_lngBigType, length, s_.g_lngFieldNo, *text);
    // A negative result means that the engine did not take the chart.
    if (stored < 0) return fail();
    // From here the new string is the one a later failure reads back, and the three copies below
    // make it the state that cancel returns to.
    s_.g_strGraphInfo = *text;
    s_.g_lngTextLength = length;
    loaded_ = s_.g_lngGraphAttr;
    loadedWall_ = s_.g_lngGraphWallFill;
    loadedFloor_ = s_.g_lngGraphFloorFill;
    if (services_.canvas) services_.canvas->RedrawCanvas();
    if (services_.panels) {
        services_.panels->SetFieldNameCombo();
        services_.panels->RefreshFieldList();
        services_.panels->g_subSetParamWindow();
    }
    return true;
}

// Not just a read: the value arrays in the attributes are resized to the counts shown in the
// controls.
GraphDataGrid GraphForm::setUpData() { return SetUpGraphData(s_.g_lngGraphAttr, c_); }

bool GraphForm::storeData(const GraphDataGrid& grid) {
    StoreGraphData(s_.g_lngGraphAttr, grid);
    // Runs the full update, so pending changes in the other controls are stored together with the
    // cells.
    return UpdateGraphInfo();
}

// ---- Data grid ----

QString GraphDataCellText(double value) { return ShortestDecimal(value); }

GraphDataGrid SetUpGraphData(GraphAttributes& a, const GraphFormControls& c) {
    GraphDataGrid g;
    g.scatter = c.OptionGraphType == kGraphScatter;
    if (g.scatter) {
        // The size comes from the controls and not from the attributes, so the grid fits a type
        // and counts that have been chosen but not stored yet.
        g.rows = std::clamp(c.HScrollSanpuDataCount, kGraphMinPoints, kGraphMaxPoints);
        g.columns = 2;
        g.columnHeadings = {QStringLiteral("X"), QStringLiteral("Y")};
        for (std::int32_t r = 1; r <= g.rows; ++r) g.rowHeadings << QString::number(r);
        a.g_dblScatterData.resize(2 * static_cast<std::size_t>(g.rows) + 1, 0.0);
        // The spare last value gets no cell: 10 points give 20 cells from 21 values.
        for (std::size_t k = 0; k < 2 * static_cast<std::size_t>(g.rows); ++k)
            g.cells.push_back(GraphDataCellText(a.g_dblScatterData[k]));
        return g;
    }
    // One column without items: the string keeps one value per series then.
    g.rows = std::clamp(c.HScrollKeiretu, kGraphMinSeries, kGraphMaxSeries);
    // Kept apart from the column count so that the single column of a chart without items gets an
    // empty heading below.
    const std::int32_t items = std::clamp(c.HScrollKoumoku, kGraphMinItems, kGraphMaxItems);
    g.columns = std::max(items, 1);
    for (std::int32_t r = 0; r < g.rows; ++r)
        g.rowHeadings << (static_cast<std::size_t>(r) < a.g_strSeriesName.size() ? a.g_strSeriesName[static_cast<std::size_t>(r)]
                                                                                 : QString());
    for (std::int32_t col = 0; col < g.columns; ++col)
        g.columnHeadings << (col < items && static_cast<std::size_t>(col) < a.g_strItemName.size()
                                 ? a.g_strItemName[static_cast<std::size_t>(col)]
                                 : QString());
    // Three series with four items need 12 values and one spare, 13 in all; added values are 0.
    a.g_lngGraphData.resize(static_cast<std::size_t>(g.rows * g.columns) + 1, 0);
    // Cells follow the order of the array, and StoreGraphData writes them back in that order, so
    // whoever edits the grid must keep it.
    for (std::size_t k = 0; k < static_cast<std::size_t>(g.rows * g.columns); ++k)
        g.cells.push_back(QString::number(a.g_lngGraphData[k]));
    return g;
}

void StoreGraphData(GraphAttributes& a, const GraphDataGrid& g) {
    // Surplus cells are ignored, and a grid with too few cells leaves the remaining values as they
    // were.
    const std::size_t cells = std::min(g.cells.size(), static_cast<std::size_t>(g.rows * g.columns));
    if (g.scatter) {
        // Grown only when too short, so values beyond the grid survive.
        if (a.g_dblScatterData.size() < cells) a.g_dblScatterData.resize(cells + 1, 0.0);
        for (std::size_t k = 0; k < cells; ++k) a.g_dblScatterData[k] = Val(g.cells[k]);
        return;
    }
    if (a.g_lngGraphData.size() < cells) a.g_lngGraphData.resize(cells + 1, 0);
    for (std::size_t k = 0; k < cells; ++k) {
        // Series values are whole numbers, halves to even: 2.5 is stored as 2. A number beyond 32
        // bits leaves the old value in place, while the scatter values above keep their fractions.
        if (const auto v = roundHalfEven(Val(g.cells[k]))) a.g_lngGraphData[k] = *v;
    }
}

}  // namespace rpt::designer
