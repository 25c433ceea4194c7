#include "designer/core/canvas/canvas_release.h"

#include <algorithm>
#include <utility>

#include "designer/core/canvas/canvas_pointer.h"
#include "designer/core/canvas/canvas_states.h"
#include "designer/core/canvas/dirty_rect.h"
#include "designer/core/canvas/rubber_bands.h"
#include "designer/core/canvas/view_geometry.h"
#include "designer/core/charts/graph_info.h"
#include "designer/core/common/neighbours.h"
#include "designer/core/common/numbers.h"
#include "designer/core/engine/engine_api.h"
#include "designer/core/object_dialogs/barcode_info.h"
#include "designer/core/object_dialogs/grid_info.h"
#include "designer/core/shell/dialog_registry.h"
#include "designer/core/state/designer_state.h"
#include "designer/core/state/ui_helpers.h"
#include "model/records.h"

namespace rpt::designer {
namespace {

constexpr std::int32_t kReportPrintMode = 1;
// The run-time error numbers the error box shows.
constexpr std::int32_t kErrorOverflow = 6;
constexpr std::int32_t kLineKind = 14, kArcKind = 17;
constexpr std::int32_t kStateGridDrawing = 91, kStateBarcodeDrawing = 111, kStateImageDrawing = 121;
constexpr std::int32_t kStateChartDrawing = 131, kStateTextDrawing = 191, kStateFieldDrawing = 201;
constexpr std::int16_t kDataFieldKind = 1, kSelectButtonKind = 2;

std::int32_t clampTo(std::int32_t v, std::int32_t limit) { return std::clamp(v, 0, std::max(limit, 0)); }
std::int32_t difference(std::int32_t a, std::int32_t b) { return clampToInt32(std::int64_t{a} - b); }
std::int32_t sum(std::int32_t a, std::int32_t b) { return clampToInt32(std::int64_t{a} + b); }

}  // namespace

CanvasRelease::CanvasRelease(DesignerState& state, EngineApi& engine, CanvasReleaseServices services)
    : s_(state), engine_(engine), services_(std::move(services)) {}

void CanvasRelease::setObjectKind(std::int32_t code) { SetObjectKind(services_.panels, s_, code); }

bool CanvasRelease::rereadSelection(std::int32_t engineType) {
    return services_.selectStateFromType && services_.selectStateFromType(engineType);
}

void CanvasRelease::redrawDirty() {
    if (services_.screen) RedrawDirtyRect(s_, engine_, *services_.screen, services_.redrawCanvas);
}

void CanvasRelease::finish() {
    redrawDirty();
    if (services_.panels) services_.panels->g_subSetParamWindow();
}

void CanvasRelease::addSelectionToDirty() {
    AddDirtyRect(s_, s_.g_lngSelX[0], s_.g_lngSelX[1], s_.g_lngSelX[2], s_.g_lngSelX[3]);
}

// The selection box := the band from its anchor to the snapped release point, normalised.
void CanvasRelease::takeDragRectangle(const Point& p) {
    auto& sel = s_.g_lngSelX;
    sel = {s_.g_lngBandX1, s_.g_lngBandY1, difference(p.xs, s_.g_lngBandX1), difference(p.ys, s_.g_lngBandY1)};
    NormalizeRect(sel[0], sel[1], sel[2], sel[3]);
}

// The engine did not make the object: the tool stays armed, nothing opens, the canvas shows what
// is there, and the designer beeps as it does for every refusal.
void CanvasRelease::refused(std::int32_t armedState) {
    setObjectKind(armedState);
    redrawDirty();
    if (services_.beep) services_.beep->beep();
}

bool CanvasRelease::openDialog(const QString& name) { return services_.dialogs && services_.dialogs->open(name); }

// ---- The handler ---------------------------------------------------------------------------------

void CanvasRelease::CanvasMouseUp(std::int16_t /*button*/, std::int16_t shift, float x, float y) {
    if (s_.g_lngReportPrintMode == kReportPrintMode || s_.g_lngReadOnly != 0 || s_.g_lngBandPhase == 0) return;
    s_.g_lngBandPhase = 0;
    s_.g_lngScrollHold = 0;
    ClearDirtyRect(s_);

    const auto x0 = ScreenToFormXNoSnap(s_, x), y0 = ScreenToFormYNoSnap(s_, y);
    const auto xs = ScreenToFormX(s_, x), ys = ScreenToFormY(s_, y);
    if (!x0 || !y0 || !xs || !ys) {
        if (services_.messages)
            services_.messages->show({kMouseUpError + QString::number(kErrorOverflow), kMessageTitle,
                                      MessageIcon::Critical, MessageButtons::Ok});
        return;
    }
    Point p{*x0, *y0, *xs, *ys};
    const std::int32_t state = s_.g_lngEditState;
    // Shift keeps a line horizontal, or vertical when the pointer moved more vertically.
    if (shift == kShiftMask && (state == kStateLineDrawing || IsLineDrag(state))) {
        const std::int64_t dx = std::llabs(std::int64_t{s_.g_lngBandX1} - p.x0);
        const std::int64_t dy = std::llabs(std::int64_t{s_.g_lngBandY1} - p.y0);
        if (dx < dy) {
            p.x0 = s_.g_lngDownX;
            p.xs = s_.g_lngDownSnapX;
        } else {
            p.y0 = s_.g_lngDownY;
            p.ys = s_.g_lngDownSnapY;
        }
    }
    const std::int32_t width = s_.g_lngDrawExtent[0], height = s_.g_lngDrawExtent[1];
    p = {clampTo(p.x0, width), clampTo(p.y0, height), clampTo(p.xs, width), clampTo(p.ys, height)};
    eraseBand();
    dispatch(shift, p, x, y);
}

// The band the movements left on the canvas of a drawing state, drawn once more with the shape the
// movements drew it with. The polygon tool keeps its segment; drags draw no band here.
void CanvasRelease::eraseBand() {
    const std::int32_t state = s_.g_lngEditState;
    if (!IsDrawingBand(state) || state == kStatePolygonDrawing) return;
    const std::int32_t x1 = s_.g_lngBandX1, y1 = s_.g_lngBandY1, x2 = s_.g_lngBandX2, y2 = s_.g_lngBandY2;
    switch (BandDrawerOf(state)) {
    case BandDrawer::Select: DrawRubberMarquee(engine_, x1, y1, x2, y2); break;
    case BandDrawer::Line: DrawRubberLine(engine_, x1, y1, x2, y2); break;
    case BandDrawer::Box: DrawRubberBox(engine_, x1, y1, x2, y2); break;
    case BandDrawer::Circle: DrawRubberEllipse(engine_, x1, y1, x2, y2); break;
    case BandDrawer::Arc:
        DrawRubberArc(engine_, x1, y1, x2, y2, s_.g_lngArcX1, s_.g_lngArcY1, s_.g_lngArcX2, s_.g_lngArcY2);
        break;
    default: break;
    }
}

void CanvasRelease::dispatch(std::int16_t shift, const Point& p, float x, float y) {
    const std::int32_t state = s_.g_lngEditState;
    if (state == kStateSelectBand) return selectionBand(p);
    if (IsObjectDrag(state)) return commitDrag(shift, p);
    if (!IsToolPhase(state, kPhaseDrawing)) return;  // nothing pending: no redraw
    switch (state) {
    case kStateLineDrawing:
    case 151:
    case 161:
    case 171: return createShape(p);
    case kStatePolygonDrawing: return pushPolygonPoint(p);
    case kStateTextDrawing:
    case kStateFieldDrawing: return openTextOrField(p);
    case kStateGridDrawing: return createGrid(p);
    case kStateBarcodeDrawing:
    case kStateImageDrawing:
    case kStateChartDrawing: return createBigObject(p, x, y);
    default: return;
    }
}

// ---- Selection band -------------------------------------------------------------------------------

void CanvasRelease::selectionBand(const Point& p) {
    s_.g_lngHitKind = 0;
    s_.g_lngHitIndex = 0;
    addSelectionToDirty();
    engine_.objectsUnselect();
    if (s_.g_lngBandX1 == s_.g_lngBandX2 && s_.g_lngBandY1 == s_.g_lngBandY2) {
        setObjectKind(kStateSelectTool);
        return finish();
    }
    // The unsnapped release point closes the band.
    TwipsBox band{s_.g_lngBandX1, s_.g_lngBandY1, difference(p.x0, s_.g_lngBandX1), difference(p.y0, s_.g_lngBandY1)};
    NormalizeRect(band.x, band.y, band.width, band.height);
    std::int32_t kind = 0;
    const std::int32_t count = engine_.objectsSelect(kind, band);
    if (count <= 0) {
        setObjectKind(kStateSelectTool);
        return finish();
    }
    if (count == 1) {
        rereadSelection(kind);  // an unknown kind leaves the state
    } else {
        TwipsBox area;
        if (engine_.areaGetSize(area) == 0) s_.g_lngSelX = {area.x, area.y, area.width, area.height};
        setObjectKind(kStateAreaSelected);
    }
    addSelectionToDirty();
    finish();
}

// ---- Lines, boxes, circles and arcs -----------------------------------------------------------------

void CanvasRelease::createShape(const Point& p) {
    const std::int32_t state = s_.g_lngEditState;
    const std::int32_t kind = state / 10;
    s_.g_lngModified = 1;
    addSelectionToDirty();
    auto& sel = s_.g_lngSelX;
    if (kind == kLineKind) {
        // A line keeps its direction: its extents may be negative.
        sel = {s_.g_lngBandX1, s_.g_lngBandY1, difference(p.xs, s_.g_lngBandX1), difference(p.ys, s_.g_lngBandY1)};
    } else {
        takeDragRectangle(p);
    }
    addSelectionToDirty();
    const bool empty = kind == kLineKind ? sel[2] == 0 && sel[3] == 0 : sel[2] == 0 || sel[3] == 0;
    if (empty) {
        setObjectKind(state - 1);
        redrawDirty();
        return;
    }
    if (kind != kLineKind) {
        s_.g_lngBandX2 = p.xs;
        s_.g_lngBandY2 = p.ys;
    }
    if (kind == kArcKind) {
        // From the top middle to the right middle of the box.
        s_.g_lngArcRelX1 = roundHalfEvenOr(sel[2] / 2.0, 0);
        s_.g_lngArcRelY1 = 0;
        s_.g_lngArcRelX2 = sel[2];
        s_.g_lngArcRelY2 = roundHalfEvenOr(sel[3] / 2.0, 0);
    }
    ResetEffectAttributes(s_);
    std::int32_t r = 0;
    switch (kind) {
    case kLineKind:
        GetLineInfo(s_, s_.g_udtLineInfo);
        r = engine_.linePut(s_.g_udtLineInfo, s_.g_udtEffectInfo);
        break;
    case 15:
        GetBoxInfo(s_, s_.g_udtBoxInfo);
        r = engine_.boxPut(s_.g_udtBoxInfo, s_.g_udtEffectInfo);
        break;
    case 16:
        GetCircleInfo(s_, s_.g_udtCircleInfo);
        r = engine_.circlePut(s_.g_udtCircleInfo, s_.g_udtEffectInfo);
        break;
    default:
        GetArcInfo(s_, s_.g_udtArcInfo);
        r = engine_.arcPut(s_.g_udtArcInfo, s_.g_udtEffectInfo);
        break;
    }
    if (r != 0) return refused(state - 1);
    setObjectKind(state + 1);
    finish();
}

// The frame of a new text, field, grid or big object: the drag rectangle, or the default size (both
// snapped with the horizontal pitch) for a click or always, kept inside the drawing area.
void CanvasRelease::placeNewFrame(const Point& p, bool defaultSize) {
    s_.g_lngModified = 1;
    addSelectionToDirty();
    takeDragRectangle(p);
    auto& sel = s_.g_lngSelX;
    if (defaultSize) addSelectionToDirty();
    if (defaultSize || sel[2] == 0 || sel[3] == 0) {
        sel[2] = SnapGridX(s_, kNewObjectWidth);
        sel[3] = SnapGridX(s_, kNewObjectHeight);
    }
    ClampScroll(s_, sel[0], sel[1], sel[2], sel[3]);
    addSelectionToDirty();
    s_.g_lngBandX2 = sum(s_.g_lngBandX1, sel[2]);
    s_.g_lngBandY2 = sum(s_.g_lngBandY1, sel[3]);
}

// ---- Polygon points -------------------------------------------------------------------------------

// A point equal to the last one, or beyond the engine's limit, is not counted; the next segment's
// band starts here either way.
void CanvasRelease::pushPolygonPoint(const Point& p) {
    s_.g_lngModified = 1;
    ResetEffectAttributes(s_);
    if (engine_.pushPolygonPoint(p.xs, p.ys, sum(s_.g_lngPolyCount, 1), 0, 0) == 0) ++s_.g_lngPolyCount;
    s_.g_lngBandX1 = p.xs;
    s_.g_lngBandY1 = p.ys;
}

// ---- Texts and data fields -------------------------------------------------------------------------

void CanvasRelease::openTextOrField(const Point& p) {
    const std::int32_t state = s_.g_lngEditState;
    placeNewFrame(p, false);
    const auto& sel = s_.g_lngSelX;
    redrawDirty();
    if (services_.clearTextInputBoxes) services_.clearTextInputBoxes();

    if (state == kStateTextDrawing) {
        // The state stays 191: committing the entry creates the text.
        if (services_.showTextInputBox)
            services_.showTextInputBox(sel[0], sel[1], sum(sel[0], sel[2]), sum(sel[1], sel[3]));
        if (services_.panels) services_.panels->g_subSetParamWindow();
        return;
    }
    s_.g_strQuery.clear();
    const bool dialog = s_.g_intFieldKind == kDataFieldKind || s_.g_intFieldKind == kSelectButtonKind;
    if (dialog) {
        // The dialog creates the field when applied; the state moves on from where it leaves it.
        openDialog(s_.g_intFieldKind == kDataFieldKind ? QStringLiteral("textForm") : QStringLiteral("checkBox"));
        setObjectKind(s_.g_lngEditState + 1);
    }
    if (services_.panels) services_.panels->g_subSetParamWindow();
}

// ---- Grids ---------------------------------------------------------------------------------------------

void CanvasRelease::createGrid(const Point& p) {
    // A new grid always starts at the default size at the drag's top-left corner.
    placeNewFrame(p, true);
    const auto& sel = s_.g_lngSelX;

    s_.g_strFieldName = services_.makeNewFieldName ? services_.makeNewFieldName(model::kKindGrid) : QString();
    if (services_.addFieldNameItem) services_.addFieldNameItem(s_.g_strFieldName);
    GridInfo info;
    info.g_strFieldName = s_.g_strFieldName;
    const auto text = MakeDefaultGridInfo(sel, s_.g_lngTextAttr, info);
    s_.g_strGridInfo = text.value_or(QString());
    const GridAttributes& a = info.g_lngGridAttr;
    s_.g_lngGridAttr = {a.ColCount, a.RowCount, a.RuleKind, a.LineMode, a.Vertical};
    s_.g_lngFieldNo = engine_.nextFieldNo();
    const TextAttributes& t = s_.g_lngTextAttr;
    GridValues v{sel[0],      sel[1],       sel[2],     sel[3], 0,          s_.g_lngFieldNo,
                 t.CharPitch, t.FontBold,   t.FontItalic, -1,   t.FontSize, t.YokoBai,
                 s_.g_lngForeColor.ForeColor, s_.g_lngForeColor.BackColor};
    const std::int32_t r = engine_.gridPut(v, s_.g_strGridInfo);
    s_.g_lngTextLength = v.textLength;
    if (r != 0) return refused(kStateGridDrawing - 1);

    setObjectKind(kStateGridDrawing + 1);
    redrawDirty();
    if (services_.panels) {
        services_.panels->RefreshFieldList();
        services_.panels->g_subSetParamWindow();
    }
    if (sel[2] <= 0 || sel[3] <= 0) {
        if (services_.messages)
            services_.messages->show({kGridSizeMessage, QString(), MessageIcon::None, MessageButtons::Ok});
        return;
    }
    openDialog(QStringLiteral("gridForm"));
    if (services_.panels) services_.panels->ShowDefaultProperties();
}

// ---- Barcodes, images and charts ---------------------------------------------------------------------------

// The info string of a new big object of the kind; a barcode also takes its sample's size.
QString CanvasRelease::bigObjectInfo(std::int32_t kind) {
    s_.g_lngBigFixed = 0;
    s_.g_strQuery.clear();
    const QString tab = QStringLiteral("\t");
    switch (kind) {
    case model::kBigBarcode: {
        const auto text = DrawBarcodeSample(s_.g_lngBarcodeAttr, s_.g_strFieldName, services_.measureBarcode, s_.g_lngSelX);
        addSelectionToDirty();
        s_.g_strBarcodeInfo = text.value_or(QString());
        return s_.g_strBarcodeInfo;
    }
    case model::kBigImage:
        s_.g_lngImageDpi = 0;
        s_.g_strImageFile.clear();
        return s_.g_strFieldName + tab + QString::number(s_.BackMode) + tab + QString::number(s_.g_lngImageDpi) + tab;
    default: {
        // A new chart starts without 3-D wall and floor fills.
        s_.g_lngGraphAttr.g_lngWallFill = {};
        s_.g_lngGraphAttr.g_lngFloorFill = {};
        const GraphSource source{s_.g_strFieldName, 0, QString()};
        const auto text = GraphInfoToString(s_.g_lngGraphAttr, source);
        if (!text && services_.messages)
            services_.messages->show({QString::fromUtf16(kGraphInfoErrorMessage), kMessageTitle, MessageIcon::Critical,
                                      MessageButtons::Ok});
        s_.g_strGraphInfo = text.value_or(QString());
        return s_.g_strGraphInfo;
    }
    }
}

void CanvasRelease::createBigObject(const Point& p, float x, float y) {
    const std::int32_t state = s_.g_lngEditState;
    const std::int32_t kind = state / 10;  // 11 barcode, 12 image, 13 chart: also the big-object type
    placeNewFrame(p, false);
    const auto& sel = s_.g_lngSelX;
    s_.g_strFieldName = services_.makeNewFieldName ? services_.makeNewFieldName(kind) : QString();
    if (services_.addFieldNameItem) services_.addFieldNameItem(s_.g_strFieldName);

    const QString info = bigObjectInfo(kind);
    s_.g_lngBigType = kind;
    s_.g_lngFieldNo = engine_.nextFieldNo();
    const std::int32_t r =
        engine_.bigPut({sel[0], sel[1], sel[2], sel[3]}, s_.g_lngBigFixed, kind, s_.g_lngTextLength, s_.g_lngFieldNo, info);
    if (r != 0) return refused(state - 1);

    setObjectKind(state + 1);
    redrawDirty();
    if (services_.panels) {
        services_.panels->RefreshFieldList();
        services_.panels->g_subSetParamWindow();
    }
    s_.g_lngClickX = roundHalfEvenOr(x, s_.g_lngClickX);
    s_.g_lngClickY = roundHalfEvenOr(y, s_.g_lngClickY);
    const QString dialog = kind == model::kBigBarcode ? QStringLiteral("barForm")
                           : kind == model::kBigImage ? QStringLiteral("ImageForm")
                                                      : QStringLiteral("graphForm");
    if (services_.placeDialogBesideCanvas) services_.placeDialogBesideCanvas(dialog);
    // The barcode and chart dialogs' fillers read the string just put and show them; the image
    // dialog is only shown.
    if (kind == model::kBigImage)
        openDialog(dialog);
    else if (services_.dialogs)
        services_.dialogs->fill(dialog);
    if (services_.panels) services_.panels->ShowDefaultProperties();
}

}  // namespace rpt::designer
