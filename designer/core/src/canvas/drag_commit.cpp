// The release at the end of a move or resize drag of the selection: the dragged band becomes the
// object's new box (or the group's or area's), sent through the kind's change as one undo step.
#include <cstdlib>

#include "designer/core/canvas/canvas_pointer.h"
#include "designer/core/canvas/canvas_release.h"
#include "designer/core/canvas/canvas_states.h"
#include "designer/core/canvas/dirty_rect.h"
#include "designer/core/canvas/drawing_tools.h"
#include "designer/core/canvas/view_geometry.h"
#include "designer/core/common/neighbours.h"
#include "designer/core/common/numbers.h"
#include "designer/core/engine/attribute_setter.h"
#include "designer/core/engine/engine_api.h"
#include "designer/core/engine/undo_protocol.h"
#include "designer/core/object_dialogs/grid_info.h"
#include "designer/core/state/designer_state.h"
#include "model/attr_codes.h"
#include "model/records.h"

namespace rpt::designer {
namespace {

constexpr std::int32_t kHitTopLeft = 1, kHitTopRight = 4, kHitTop = 9, kHitBottom = 10, kHitLeft = 11;
constexpr std::int32_t kHitRight = 12, kHitInside = 13, kHitInFigure = 31, kHitArcStart = 41, kHitArcEnd = 42;
constexpr std::int32_t kHitFirstVertex = 51, kHitLastVertex = 53, kHitPolygonEdge = 54, kHitPolygonInside = 55;
constexpr std::int32_t kNoSnap = 1, kSnapAllVertices = 4;
constexpr std::int32_t kErrorDivisionByZero = 11;
constexpr std::int32_t kRefused = -1;

std::int32_t difference(std::int32_t a, std::int32_t b) { return clampToInt32(std::int64_t{a} - b); }
std::int32_t sum(std::int32_t a, std::int32_t b) { return clampToInt32(std::int64_t{a} + b); }

// rel × signed size / old size, the product in integers, the quotient rounded half to even.
std::int32_t scaled(std::int32_t rel, std::int32_t size, std::int32_t oldSize) {
    const double q = static_cast<double>(std::int64_t{rel} * size) / oldSize;
    return roundHalfEvenOr(q, q < 0 ? INT32_MIN : INT32_MAX);
}

}  // namespace

// The band rectangle differs from the selection box in X, Y, W or H (before normalising).
bool CanvasRelease::dragChanged() const {
    const auto& sel = s_.g_lngSelX;
    return s_.g_lngBandX1 != sel[0] || s_.g_lngBandY1 != sel[1] ||
           difference(s_.g_lngBandX2, s_.g_lngBandX1) != sel[2] || difference(s_.g_lngBandY2, s_.g_lngBandY1) != sel[3];
}

void CanvasRelease::takeBandAsSelection(bool normalise) {
    auto& sel = s_.g_lngSelX;
    sel = {s_.g_lngBandX1, s_.g_lngBandY1, difference(s_.g_lngBandX2, s_.g_lngBandX1),
           difference(s_.g_lngBandY2, s_.g_lngBandY1)};
    if (normalise) NormalizeRect(sel[0], sel[1], sel[2], sel[3]);
}

// A single-object change the engine refused left the object where it was: the selection box is
// read back from it, so the next change does not send the dragged box.
void CanvasRelease::checkSingleChange(std::int32_t result) {
    if (result != kRefused && result != kUndoLogFull) return;
    const std::int32_t state = s_.g_lngEditState;
    const std::int32_t kind = DrawingKind(state);
    const std::int32_t engineType = kind >= model::kBigBarcode && kind <= model::kBigChart ? model::kKindBig : kind;
    rereadSelection(engineType);
    setObjectKind(state);  // the phase the drag left (a new object keeps its tool armed)
}

void CanvasRelease::commitDrag(std::int16_t shift, const Point& p) {
    const std::int32_t state = s_.g_lngEditState;
    if (state == kStateGroupDrag || IsToolPhase(state, kPhaseSelectedDrag)) {
        if (services_.setHitPointer) services_.setHitPointer(p.x0, p.y0);
    }
    // Every drag returns to its selected phase, whatever the engine answered: 16 → 15, 211 → 210,
    // x3 → x2, x6 → x5.
    const std::int32_t selected = state - 1;
    if (state == kStateGroupDrag || state == kStateAreaDrag) {
        commitGroupOrArea(shift);
        return finish();
    }
    setObjectKind(selected);
    switch (DrawingKind(state)) {
    case model::kKindGrid: commitGrid(); break;
    case model::kBigBarcode:
    case model::kBigImage:
    case model::kBigChart: commitBigObject(); break;
    case model::kKindLine2: commitLine(); break;
    case model::kKindArc2:
        if (!commitArc()) return;
        break;
    case model::kKindPolygon2: commitPolygon(p); break;
    default: commitFrame(); break;  // box, circle, text, data field
    }
    finish();
}

void CanvasRelease::commitGroupOrArea(std::int16_t shift) {
    const std::int32_t state = s_.g_lngEditState;
    s_.g_lngModified = 1;
    addSelectionToDirty();
    auto& sel = s_.g_lngSelX;
    const TwipsBox from{sel[0], sel[1], sel[2], sel[3]};
    TwipsBox to;
    std::function<std::int32_t(std::int32_t)> change;
    if (s_.g_lngHitCode == kHitInside || shift == kShiftMask) {
        const SnappedRect r = SnapRectToGrid(s_, sum(from.x, s_.g_lngDragDX), sum(from.y, s_.g_lngDragDY), from.width,
                                             from.height);
        to = {r.x1, r.y1, difference(r.x2, r.x1), difference(r.y2, r.y1)};
        const std::int32_t dx = difference(to.x, from.x), dy = difference(to.y, from.y);
        change = [&, dx, dy](std::int32_t undo) { return engine_.objectsChangeInfo(rpt::model::kAttrMove, dx, dy, undo); };
    } else {
        std::int32_t w = difference(s_.g_lngBandX2, s_.g_lngBandX1), h = difference(s_.g_lngBandY2, s_.g_lngBandY1);
        NormalizeRect(s_.g_lngBandX1, s_.g_lngBandY1, w, h);
        to = {s_.g_lngBandX1, s_.g_lngBandY1, w, h};
        change = [&](std::int32_t undo) { return engine_.objectsChangeSize(from, to, undo); };
    }
    AddDirtyRect(s_, to.x, to.y, to.width, to.height);
    sel = {to.x, to.y, to.width, to.height};
    setObjectKind(state - 1);
    // A release where the drag began records no empty undo step.
    if (to == from) return;
    UndoOutcome outcome;
    if (services_.messages) {
        outcome = RunUndoable(*services_.messages, kMessageTitle, change);
    } else {
        outcome.first = outcome.last = change(kUndoRecord);
    }
    if (outcome.declined || outcome.last == kRefused || outcome.last == kUndoLogFull) {
        // The objects stayed: the selection box is read back from them.
        rereadSelection(state == kStateAreaDrag ? model::kKindMultiple : model::kKindGroup);
        setObjectKind(state - 1);
    }
}

void CanvasRelease::commitLine() {
    if (!dragChanged()) return;
    s_.g_lngModified = 1;
    addSelectionToDirty();
    takeBandAsSelection(false);  // start point and signed extent
    addSelectionToDirty();
    checkSingleChange(ChangeSelectedObject(s_, engine_, kClassLine));
}

void CanvasRelease::commitFrame() {
    if (!dragChanged()) return;
    s_.g_lngModified = 1;
    addSelectionToDirty();
    takeBandAsSelection(true);
    addSelectionToDirty();
    checkSingleChange(ChangeSelectedObject(s_, engine_, DrawingKind(s_.g_lngEditState) * 10));
}

void CanvasRelease::commitBigObject() {
    if (dragChanged()) {
        s_.g_lngModified = 1;
        addSelectionToDirty();
        takeBandAsSelection(true);
        addSelectionToDirty();
        checkSingleChange(ChangeSelectedObject(s_, engine_, kClassBarcode));
    }
    // A chart repaints the whole canvas.
    if (DrawingKind(s_.g_lngEditState) == model::kBigChart) ClearDirtyRect(s_);
}

// False when the arc cannot be scaled (no old width or height): the handler ends with the error box.
bool CanvasRelease::commitArc() {
    s_.g_lngModified = 1;
    addSelectionToDirty();
    auto& sel = s_.g_lngSelX;
    const std::int32_t oldWidth = sel[2], oldHeight = sel[3];
    const std::int32_t bandWidth = difference(s_.g_lngBandX2, s_.g_lngBandX1);
    const std::int32_t bandHeight = difference(s_.g_lngBandY2, s_.g_lngBandY1);
    takeBandAsSelection(true);
    const std::int32_t hit = s_.g_lngHitCode;
    if (hit == kHitArcStart || hit == kHitArcEnd) {
        s_.g_lngArcRelX1 = difference(s_.g_lngArcX1, sel[0]);
        s_.g_lngArcRelY1 = difference(s_.g_lngArcY1, sel[1]);
        s_.g_lngArcRelX2 = difference(s_.g_lngArcX2, sel[0]);
        s_.g_lngArcRelY2 = difference(s_.g_lngArcY2, sel[1]);
    } else if (hit != kHitInFigure) {
        if (oldWidth == 0 || oldHeight == 0) {
            if (services_.messages)
                services_.messages->show({kMouseUpError + QString::number(kErrorDivisionByZero), kMessageTitle,
                                          MessageIcon::Critical, MessageButtons::Ok});
            return false;
        }
        // The points keep their place in the box; a corner dragged across the opposite one mirrors them.
        s_.g_lngArcRelX1 = scaled(s_.g_lngArcRelX1, bandWidth, oldWidth);
        s_.g_lngArcRelY1 = scaled(s_.g_lngArcRelY1, bandHeight, oldHeight);
        s_.g_lngArcRelX2 = scaled(s_.g_lngArcRelX2, bandWidth, oldWidth);
        s_.g_lngArcRelY2 = scaled(s_.g_lngArcRelY2, bandHeight, oldHeight);
    }
    const std::int32_t snap = s_.g_lngGridAttachMode == kNoSnap ? 0 : 1;
    if (hit != kHitArcEnd && hit != kHitInFigure)
        engine_.arcGridAttach(snap, sel[0], sel[1], sel[2], sel[3], s_.g_lngArcRelX1, s_.g_lngArcRelY1);
    if (hit != kHitArcStart && hit != kHitInFigure)
        engine_.arcGridAttach(snap, sel[0], sel[1], sel[2], sel[3], s_.g_lngArcRelX2, s_.g_lngArcRelY2);
    s_.g_lngArcX1 = sum(sel[0], s_.g_lngArcRelX1);
    s_.g_lngArcY1 = sum(sel[1], s_.g_lngArcRelY1);
    s_.g_lngArcX2 = sum(sel[0], s_.g_lngArcRelX2);
    s_.g_lngArcY2 = sum(sel[1], s_.g_lngArcRelY2);
    addSelectionToDirty();
    checkSingleChange(ChangeSelectedObject(s_, engine_, kClassArc));
    return true;
}

void CanvasRelease::commitPolygon(const Point& p) {
    s_.g_lngModified = 1;
    addSelectionToDirty();
    const std::int32_t hit = s_.g_lngHitCode;
    if (hit >= kHitFirstVertex && hit <= kHitLastVertex) {
        engine_.polygonChangeMidPtr(p.xs, p.ys);
    } else if (hit == kHitPolygonEdge || hit == kHitPolygonInside) {
        std::int32_t dx = difference(p.xs, s_.g_lngDownX), dy = difference(p.ys, s_.g_lngDownY);
        if (s_.g_lngGridAttachMode != kNoSnap) {
            // Whole pitches alike on both sides of the press, as the movements snapped the outline.
            dx = SnapOffsetX(s_, dx);
            dy = SnapOffsetY(s_, dy);
        }
        engine_.polygonChangeStartPtr(dx, dy);
    }
    if (s_.g_lngGridAttachMode == kSnapAllVertices) engine_.polygonGridAttach();
    TwipsBox box;
    if (engine_.polygonGetBoxSize(box) == 0) s_.g_lngSelX = {box.x, box.y, box.width, box.height};
    addSelectionToDirty();
    checkSingleChange(ChangeSelectedObject(s_, engine_, kClassPolygon));
}

void CanvasRelease::commitGrid() {
    addSelectionToDirty();
    const std::int32_t hit = s_.g_lngHitCode;
    auto& sel = s_.g_lngSelX;
    if (hit != kGridBorderHit) {
        if (dragChanged()) s_.g_lngModified = 1;
        s_.g_lngGridOldWidth = sel[2];
        s_.g_lngGridOldHeight = sel[3];
        takeBandAsSelection(true);
        addSelectionToDirty();
    }
    const bool vertical = s_.g_lngGridAttr.Vertical == 1;
    const bool corner = hit >= kHitTopLeft && hit <= kHitTopRight;
    const bool columnEdge = vertical ? hit == kHitTop || hit == kHitBottom : hit == kHitLeft || hit == kHitRight;
    if (hit != kGridBorderHit && !corner && !columnEdge) {
        checkSingleChange(ChangeSelectedObject(s_, engine_, kClassGrid));
        return;
    }
    // The columns change with the drag: the grid is stored with its new string.
    s_.g_lngModified = 1;
    const GridDrag drag{hit,           s_.g_lngGridBorder, s_.g_lngGridOldWidth, s_.g_lngGridOldHeight,
                        s_.g_lngGridDownX, s_.g_lngGridDownY, s_.g_lngBandX2,     s_.g_lngBandY2};
    GridInfo info;
    UpdateGridInfo(s_, engine_, services_.messages, s_.g_strGridInfo, drag, info);
}

}  // namespace rpt::designer
