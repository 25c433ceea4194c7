/*
 * Turns button presses and pointer movements on the canvas into edit-state changes and rubber
 * bands. A press first settles pending panel edits, converts the point to form coordinates, and
 * then branches on g_lngEditState to pick an object, start a new one or set up the drag of the
 * selection. Movements erase the band, advance it by the drag step that fits the state, and draw
 * it again, scrolling the view when the pointer or band asks for it. Everything is handed on
 * through DesignerState: the press must have set the band, hit code, press points and
 * g_lngBandPhase before a movement uses them, and CanvasRelease reads the same fields to finish
 * the action.
 */
#include "designer/core/canvas/canvas_pointer.h"

#include <algorithm>
#include <cstdlib>
#include <optional>
#include <utility>

#include "designer/core/canvas/auto_scroll.h"
#include "designer/core/canvas/canvas_states.h"
#include "designer/core/canvas/dirty_rect.h"
#include "designer/core/canvas/drawing_tools.h"
#include "designer/core/canvas/rubber_bands.h"
#include "designer/core/canvas/view_geometry.h"
#include "designer/core/common/neighbours.h"
#include "designer/core/common/numbers.h"
#include "designer/core/engine/engine_api.h"
#include "designer/core/state/designer_state.h"
#include "designer/core/state/ui_helpers.h"

namespace rpt::designer {
namespace {

// Grip codes as the engine's hit test reports them. The press keeps one in g_lngHitCode, and it
// decides for the whole drag which edges, ends or points follow the pointer.
constexpr std::int32_t kHitTopLeft = 1, kHitBottomLeft = 2, kHitBottomRight = 3, kHitTopRight = 4;
constexpr std::int32_t kHitTop = 9, kHitBottom = 10, kHitLeft = 11, kHitRight = 12, kHitInside = 13;
constexpr std::int32_t kHitLineStart = 21, kHitLineEnd = 22, kHitOnLine = 23;
constexpr std::int32_t kHitInFigure = 31, kHitArcStart = 41, kHitArcEnd = 42;
// The range tests below depend on these codes being consecutive: 51 to 53 are vertices, 54 an edge
// and 55 the inside.
constexpr std::int32_t kHitFirstVertex = 51, kHitLastVertex = 53, kHitPolygonEdge = 54, kHitPolygonInside = 55;
constexpr std::int32_t kArcKind = 17;
constexpr std::int32_t kBigFixed = 1;
constexpr std::int32_t kReportPrintMode = 1;
constexpr std::int32_t kNoWrapLineFeed = 2;

bool isPolygonVertex(std::int32_t hit) { return hit >= kHitFirstVertex && hit <= kHitLastVertex; }
// Wider than isPolygonVertex by the two codes that move the whole polygon, 54 and 55; drawBand
// uses it to decide whether an erase pass draws the polygon.
bool isPolygonGrip(std::int32_t hit) { return hit >= kHitFirstVertex && hit <= kHitPolygonInside; }

// A negative limit counts as 0, because std::clamp requires its lower bound not to exceed the
// upper one. With a limit of 12000, -40 becomes 0 and 12500 becomes 12000.
std::int32_t clampTo(std::int32_t v, std::int32_t limit) { return std::clamp(v, 0, std::max(limit, 0)); }

// Computed in 64 bits and then limited to the 32-bit range, so coordinates near the ends of the
// range saturate instead of overflowing.
std::int32_t sum(std::int32_t a, std::int32_t b) { return clampToInt32(std::int64_t{a} + b); }
std::int32_t difference(std::int32_t a, std::int32_t b) { return clampToInt32(std::int64_t{a} - b); }
// Stays 64-bit, since the distance between two extreme 32-bit values does not fit in 32 bits.
std::int64_t distance(std::int32_t a, std::int32_t b) { return std::llabs(std::int64_t{a} - b); }

// X1 + rel / size × (X2 − X1), rounded; nullopt for a zero size.
std::optional<std::int32_t> scaledPoint(std::int32_t origin, std::int32_t rel, std::int32_t size, std::int32_t far) {
    // The division below needs a nonzero size. Example: origin 100, rel 30, size 60 and far 400
    // give 100 + 0.5 × 300 = 250; a far edge left of the origin mirrors the point.
    if (size == 0) return std::nullopt;
    return roundHalfEven(origin + static_cast<double>(rel) / size * (static_cast<double>(far) - origin));
}

}  // namespace

CanvasPointer::CanvasPointer(DesignerState& state, EngineApi& engine, CanvasPointerServices services)
    : s_(state), engine_(engine), services_(std::move(services)) {}

void CanvasPointer::setObjectKind(std::int32_t code) { SetObjectKind(services_.panels, s_, code); }

void CanvasPointer::setHitPointer(std::int32_t x, std::int32_t y) {
    if (services_.setHitPointer) services_.setHitPointer(x, y);
}

// ---- Press --------------------------------------------------------------------------------------

// The steps every press runs before it looks at the canvas: pending edits of the panels are
// committed; false when one of them swallows the press or the form is read-only.
bool CanvasPointer::prelude() {
    if (services_.resetFieldPanelTitle) services_.resetFieldPanelTitle();
    if (s_.g_intTextRowFocus == -1 && services_.panels) services_.panels->g_blnfuntxtPropTextLostFocus(s_.g_intTextRowEdit);
    // The results are ignored here; only the check further down can stop the press.
    for (std::int16_t slot : s_.g_intPropNumPending)
        if (slot != -1 && services_.panels) services_.panels->g_blnfunCheckTxtProp();
    // The flag is cleared as it is read, so one refused name swallows one press and the next press
    // goes through.
    if (s_.g_intNameRefused == -1) {
        s_.g_intNameRefused = 0;
        return false;
    }
    if (s_.g_intSpreadNameEdit == -1) {
        // Without a commit service the edit counts as committed. The edit flag is cleared on
        // either outcome, so a failed commit stops this press only.
        const bool committed = services_.commitFieldSpreadEdit ? services_.commitFieldSpreadEdit() : true;
        s_.g_intSpreadNameEdit = 0;
        if (!committed) return false;
    }
    // Tested after the pending edits above, so those are still handled on a read-only form.
    if (s_.g_lngReadOnly != 0) return false;
    if (services_.panels && !services_.panels->g_blnfunCheckTxtProp()) return false;
    // Holds automatic scrolling back until scrollDirection has seen one step that needs none.
    s_.g_lngScrollHold = 1;
    s_.g_lngDragDX = s_.g_lngDragDY = 0;
    s_.g_lngDragScrolled = 0;
    return true;
}

void CanvasPointer::CanvasMouseDown(std::int16_t button, std::int16_t shift, float x, float y) {
    // Read before prelude runs, so a panel edit committed there does not change the value passed
    // to the text entry below.
    const std::int16_t textBox = s_.g_lngTextAttr.LineFeed >= kNoWrapLineFeed ? 1 : 0;
    if (!prelude()) return;

    auto fail = [&] {
        if (services_.messages)
            services_.messages->show({kMouseDownError, kMessageTitle, MessageIcon::Critical, MessageButtons::Ok});
    };
    // Handled ahead of the print-mode test, so the popup menu also opens in that mode. The click
    // point is stored only when both coordinates convert.
    if (button == kRightButton) {
        const auto clickX = roundHalfEven(x), clickY = roundHalfEven(y);
        if (!clickX || !clickY) return fail();
        if (services_.setCanvasPointer) services_.setCanvasPointer(PointerShape::Default);
        s_.g_lngClickX = *clickX;
        s_.g_lngClickY = *clickY;
        if (services_.showPopupMenu) services_.showPopupMenu();
        return;
    }
    // Report print mode shows the form without its design objects: a press selects nothing.
    if (s_.g_lngReportPrintMode == kReportPrintMode) return;

    if (services_.textEntryVisible && services_.commitTextInput && services_.textEntryVisible(textBox))
        services_.commitTextInput();
    s_.g_lngBandPhase = 1;
    ClearDirtyRect(s_);

    // Each axis is needed twice: unsnapped for hit tests and move offsets, snapped for the corners
    // of new and resized objects. A failed conversion ends the press before any point is stored.
    const auto x0 = ScreenToFormXNoSnap(s_, x), y0 = ScreenToFormYNoSnap(s_, y);
    const auto xs = ScreenToFormX(s_, x), ys = ScreenToFormY(s_, y);
    if (!x0 || !y0 || !xs || !ys) return fail();
    const std::int32_t width = s_.g_lngDrawExtent[0], height = s_.g_lngDrawExtent[1];
    // The press is pulled into the drawing area, unlike a movement, which is ignored when it lies
    // outside.
    const Point p{clampTo(*x0, width), clampTo(*y0, height), clampTo(*xs, width), clampTo(*ys, height)};
    // The grid copy stays fixed during the drag; gridBorderRefused measures from it.
    s_.g_lngDownX = s_.g_lngGridDownX = p.x0;
    s_.g_lngDownY = s_.g_lngGridDownY = p.y0;
    s_.g_lngDownSnapX = p.xs;
    s_.g_lngDownSnapY = p.ys;
    dispatchPress(shift, p);
}

void CanvasPointer::dropSelection() {
    // The old frame joins the dirty rectangle so that the repaint covers the place the selection
    // leaves.
    AddDirtyRect(s_, s_.g_lngSelX[0], s_.g_lngSelX[1], s_.g_lngSelX[2], s_.g_lngSelX[3]);
    engine_.objectsUnselect();
}

void CanvasPointer::restartPolygon(std::int32_t x, std::int32_t y) {
    // Point number 0 carries the kind and the closed flag, and number 1 is the first real point.
    // The count becomes 1 only if the engine accepts that point; later points are numbered from
    // the count plus one.
    engine_.pushPolygonPoint(0, 0, 0, s_.g_lngPolygonKind, s_.g_lngPolygonClosed);
    if (engine_.pushPolygonPoint(x, y, 1, 0, 0) == 0) s_.g_lngPolyCount = 1;
}

// Runs the press through the state machine until a branch returns or breaks. Example: a press
// beside the selection on another object misses (r = 1), switches to the select tool, selects that
// object (r = 2), then goes round again, hits it and sets up its drag. Only the paths that break
// reach endPress; those that return leave g_lngBandPhase at 1, so the first movement has no band
// to erase.
void CanvasPointer::dispatchPress(std::int16_t shift, const Point& p) {
    auto setBand = [&](std::int32_t x, std::int32_t y) {
        s_.g_lngBandX1 = s_.g_lngBandX2 = x;
        s_.g_lngBandY1 = s_.g_lngBandY2 = y;
    };
    // r counts the re-dispatches of this press: a miss on the selection falls back to a select-tool
    // press once, and an object that press selects is hit-tested once more to start its drag.
    int r = 0;
    bool selectedByPress = false;
    for (;;) {
        const std::int32_t state = s_.g_lngEditState;
        if (state == kStateSelectTool) {
            // The selection band starts at the unsnapped point, while the drawing tools below
            // start on the grid.
            setBand(p.x0, p.y0);
            s_.g_lngSelectDownX = p.x0;
            s_.g_lngSelectDownY = p.y0;
            // Any modifier key keeps the current selection, so the press can add to it.
            if (shift == 0) dropSelection();
            s_.g_lngHitKind = 0;
            const std::int32_t type = engine_.cursorGetObjectInfo(p.x0, p.y0, s_.g_lngHitKind, s_.g_lngHitIndex);
            // A negative type means no object lies under the pointer, so the press starts a
            // selection band.
            if (type < 0) {
                setObjectKind(kStateSelectBand);
                return;
            }
            if (!services_.selectStateFromType || !services_.selectStateFromType(type)) return;
            AddDirtyRect(s_, s_.g_lngSelX[0], s_.g_lngSelX[1], s_.g_lngSelX[2], s_.g_lngSelX[3]);
            // Bounds the loop should the state still be the select tool after an object was
            // selected.
            if (r > 1) return;
            ++r;
            selectedByPress = true;
            continue;
        }
        if (IsToolPhase(state, kPhaseArmed) && state != kStatePolygonArmed) {
            setBand(p.xs, p.ys);
            // The drawing code follows the armed one: for a grid 90 becomes 91, the state from
            // which the release creates it.
            setObjectKind(state + 1);
            return;
        }
        if (state == kStatePolygonArmed) {
            setBand(p.xs, p.ys);
            setObjectKind(kStatePolygonDrawing);
            // Only an empty polygon gets a new start; with points already counted, drawing
            // continues from them.
            if (s_.g_lngPolyCount == 0) {
                s_.g_lngSelX[0] = p.xs;
                s_.g_lngSelX[1] = p.ys;
                restartPolygon(p.xs, p.ys);
            }
            return;
        }
        if (!IsSelectionState(state)) break;  // a drag or a mode: the final redraw only

        setBand(p.xs, p.ys);
        // The arc's end points are kept relative to the corner of its box and are needed here as
        // form coordinates.
        s_.g_lngArcX1 = sum(s_.g_lngSelX[0], s_.g_lngArcRelX1);
        s_.g_lngArcY1 = sum(s_.g_lngSelX[1], s_.g_lngArcRelY1);
        s_.g_lngArcX2 = sum(s_.g_lngSelX[0], s_.g_lngArcRelX2);
        s_.g_lngArcY2 = sum(s_.g_lngSelX[1], s_.g_lngArcRelY2);
        const bool rows = s_.g_lngGridAttr.Vertical == 1;
        std::int32_t several = 0;
        // Bound by reference, so the hit test works on the very pair gridBorderRefused reads
        // later: one pair for vertical grids, the other for the rest.
        std::int32_t& before = rows ? s_.g_lngGridSizeBeforeV : s_.g_lngGridSizeBefore;
        std::int32_t& after = rows ? s_.g_lngGridSizeAfterV : s_.g_lngGridSizeAfter;
        s_.g_lngHitCode = engine_.cursorCheckSelectObject(p.x0, p.y0, several, before, after);
        // A border hit carries its index in the code: kGridBorderHit + 2 is stored as border 2,
        // and the code is reduced to the plain border hit that the drag compares against.
        if (s_.g_lngHitCode >= kGridBorderHit && s_.g_lngHitCode <= kLastGridBorderHit) {
            s_.g_lngGridBorder = s_.g_lngHitCode - kGridBorderHit;
            s_.g_lngHitCode = kGridBorderHit;
        }
        const bool justCreated = IsToolPhase(state, kPhaseNew);
        // A Shift press on a selection for which the engine sets several to 1 is treated as a
        // miss, so that it reaches the select tool with the selection kept. This applies on the
        // first round only, otherwise the object just picked could not be dragged.
        const bool miss = s_.g_lngHitCode <= 0 || (shift == kShiftMask && r == 0 && several == 1);
        if (miss) {
            // A newly created object is deselected even with Shift held, because the press starts
            // the next one.
            if (shift == 0 || justCreated) dropSelection();
            // A polygon needs its first point at once, so it goes straight to drawing with this
            // press as point 1.
            if (state == kStateNewPolygon) {
                setObjectKind(kStatePolygonDrawing);
                restartPolygon(p.xs, p.ys);
                return;
            }
            if (justCreated) {
                setObjectKind(state - 1);  // the next object of the kind starts here
                return;
            }
            // A second miss ends the press; falling back again would repeat the same search.
            if (r != 0) return;
            r = 1;
            setObjectKind(kStateSelectTool);
            continue;
        }
        if (selectedByPress) {
            // An object picked by this same press is moved as a whole, even when the pointer
            // landed on one of its grips. A move code of 0 leaves the hit as it is.
            if (const auto row = DragSetUpOf(state); row && row->moveCode != 0) s_.g_lngHitCode = row->moveCode;
        }
        setUpDrag(p);
        break;
    }
    endPress(p);
}

// Prepares the drag from the table row of the selection state; a state without a row is left
// unchanged. The band is computed before the state advances, and a row that snaps nothing keeps
// the band at the snapped press point.
void CanvasPointer::setUpDrag(const Point& p) {
    const std::int32_t state = s_.g_lngEditState;
    const auto row = DragSetUpOf(state);
    if (!row) return;
    // Whatever grip was hit, a barcode is moved and not resized.
    if (row->hit == PressHit::BarcodeMoveOnly) s_.g_lngHitCode = kHitInside;
    if (services_.panels) services_.panels->ShowObjectProperties(row->engineKind);
    if (row->hit == PressHit::FixedImageMoveOnly && s_.g_lngBigFixed == kBigFixed && s_.g_lngImageDpi > 0)
        s_.g_lngHitCode = kHitInside;

    const auto& sel = s_.g_lngSelX;
    if (row->band == BandFrom::SnapRect) {
        // g_lngSelX holds position and size, while the band needs two opposite corners.
        const SnappedRect r = SnapRectToGrid(s_, sel[0], sel[1], sel[2], sel[3]);
        s_.g_lngBandX1 = r.x1;
        s_.g_lngBandY1 = r.y1;
        s_.g_lngBandX2 = r.x2;
        s_.g_lngBandY2 = r.y2;
    } else if (row->band == BandFrom::SnapArc) {
        // The snapped box brings its own end points, which replace those dispatchPress derived
        // from the unsnapped corner.
        const ArcSnap a = SnapArcToGrid(s_, engine_, sel[0], sel[1], sel[2], sel[3], s_.g_lngArcRelX1,
                                        s_.g_lngArcRelY1, s_.g_lngArcRelX2, s_.g_lngArcRelY2);
        s_.g_lngBandX1 = a.x;
        s_.g_lngBandY1 = a.y;
        s_.g_lngBandX2 = a.right;
        s_.g_lngBandY2 = a.bottom;
        s_.g_lngArcX1 = a.startX;
        s_.g_lngArcY1 = a.startY;
        s_.g_lngArcX2 = a.endX;
        s_.g_lngArcY2 = a.endY;
    }
    // Must precede endPress, which shows the grip's pointer only once the state is a drag.
    setObjectKind(state + 1);
    // A border drag uses just one coordinate of the band, the border's position, so it starts at
    // the press point instead of the grid's far edge.
    if (row->hit == PressHit::GridBorder && s_.g_lngHitCode == kGridBorderHit) {
        if (s_.g_lngGridAttr.Vertical == 1)
            s_.g_lngBandY2 = p.y0;
        else
            s_.g_lngBandX2 = p.x0;
    }
    if (row->drawnAtPress == BandDrawer::Select)
        DrawRubberMarquee(engine_, s_.g_lngBandX1, s_.g_lngBandY1, s_.g_lngBandX2, s_.g_lngBandY2);
    else if (row->drawnAtPress == BandDrawer::Box)
        DrawRubberBox(engine_, s_.g_lngBandX1, s_.g_lngBandY1, s_.g_lngBandX2, s_.g_lngBandY2);
}

// A drag shows its grip's pointer; the dirty rectangle of the press is repainted (which also wipes
// a band drawn at the press) or, when there is none, the band stays drawn for the first movement.
void CanvasPointer::endPress(const Point& p) {
    if (IsToolPhase(s_.g_lngEditState, kPhaseSelectedDrag) || s_.g_lngEditState == kStateGroupDrag)
        setHitPointer(p.x0, p.y0);
    // A positive third element means the press collected something to repaint. The phase then
    // stays at 1 and the first movement skips its erase; phase 2 below makes that movement erase
    // the band first.
    if (s_.g_lngDirtyRect[2] > 0) {
        if (services_.screen) RedrawDirtyRect(s_, engine_, *services_.screen, services_.redrawCanvas);
    } else {
        if (services_.refreshCanvas) services_.refreshCanvas();
        s_.g_lngBandPhase = 2;
    }
}

// ---- Movement -----------------------------------------------------------------------------------

void CanvasPointer::CanvasMouseMove(std::int16_t button, std::int16_t shift, float x, float y) {
    const auto x0 = ScreenToFormXNoSnap(s_, x), y0 = ScreenToFormYNoSnap(s_, y);
    const auto xs = ScreenToFormX(s_, x), ys = ScreenToFormY(s_, y);
    // A position that cannot be converted is dropped silently, without the error box a press
    // shows.
    if (!x0 || !y0 || !xs || !ys) return;
    Point p{*x0, *y0, *xs, *ys};
    // Reported before the mode checks, so the position display also follows the pointer in print
    // mode and on a read-only form.
    if (services_.showPointerPosition) services_.showPointerPosition(p.x0, p.y0, p.xs, p.ys);
    if (s_.g_lngReportPrintMode == kReportPrintMode || s_.g_lngReadOnly != 0) return;

    const std::int32_t state = s_.g_lngEditState;
    const bool drawing = IsDrawingBand(state) && state != kStateSelectBand;
    // Shift holds every drag but a new band and a line still.
    if (shift == kShiftMask && !drawing && !IsLineDrag(state)) return;
    // Outside the form area the movement is ignored and the band stays at its last accepted place.
    if (IsInsideFormArea(s_, p.x0, p.y0, p.xs, p.ys) != 0) return;
    if (shift == kShiftMask) constrainWithShift(p);
    // No drag is running in a selection state, so the movement only updates the pointer shape,
    // whichever button is down.
    if (IsSelectionState(state)) {
        setHitPointer(p.x0, p.y0);
        return;
    }
    if (button != kLeftButton) return;
    if (BandDrawerOf(state) == BandDrawer::None) return;

    std::int16_t direction = kScrollNone;
    // The second pass runs only when the first asks for a scroll: it erases the band just drawn,
    // scrolls one step and draws the band again. One movement therefore scrolls at most once.
    for (int pass = 0; pass < 2; ++pass) {
        s_.g_lngBandPhase += 1;
        // A press that left no band has phase 1, which becomes 2 here, so there is nothing to
        // erase. Drawing a band a second time at the same place removes it, so a surplus erase
        // would leave a stray one.
        if (s_.g_lngBandPhase != 2) drawBand(true);
        if (direction != kScrollNone) {
            if (services_.view) ScrollStep(*services_.view, direction);
            direction = kScrollNone;
            s_.g_lngDragScrolled = 1;
        }
        // The step functions store the new band and draw it, or return Refused with the stored
        // band untouched.
        const Pass done = IsDrawingBand(state) ? dragDrawingBand(p) : IsLineDrag(state) ? dragLine(p) : dragObject(p);
        if (done == Pass::Refused) {
            // The kept band is drawn again, so that the next erase removes it.
            drawBand(true);
            return;
        }
        direction = scrollDirection(p);
        if (direction == kScrollNone) break;
    }
    if (services_.refreshCanvas) services_.refreshCanvas();
}

void CanvasPointer::constrainWithShift(Point& p) const {
    const std::int32_t state = s_.g_lngEditState;
    auto constrain = [&](std::int32_t fromX, std::int32_t fromY, std::int32_t keepX0, std::int32_t keepXs,
                         std::int32_t keepY0, std::int32_t keepYs) {
        // The longer axis wins, and a tie keeps the line horizontal. From (1000, 1000) with the
        // pointer at (1600, 1200), 600 exceeds 200, so y goes back to its kept value.
        if (distance(fromX, p.x0) >= distance(fromY, p.y0)) {
            p.y0 = keepY0;
            p.ys = keepYs;
        } else {
            p.x0 = keepX0;
            p.xs = keepXs;
        }
    };
    // A new line is held to its press point, in both the snapped and the unsnapped form.
    if (state == kStateLineDrawing) {
        constrain(s_.g_lngBandX1, s_.g_lngBandY1, s_.g_lngDownX, s_.g_lngDownSnapX, s_.g_lngDownY, s_.g_lngDownSnapY);
    } else if (IsLineDrag(state) && s_.g_lngHitCode == kHitLineStart) {
        // When an end is dragged, the opposite end is the fixed point, so it supplies both the
        // distances and the kept coordinates. Moving the line as a whole is not constrained.
        constrain(s_.g_lngBandX2, s_.g_lngBandY2, s_.g_lngBandX2, s_.g_lngBandX2, s_.g_lngBandY2, s_.g_lngBandY2);
    } else if (IsLineDrag(state) && s_.g_lngHitCode == kHitLineEnd) {
        constrain(s_.g_lngBandX1, s_.g_lngBandY1, s_.g_lngBandX1, s_.g_lngBandX1, s_.g_lngBandY1, s_.g_lngBandY1);
    }
}

// The new band of a drawing tool or of the selection band: its far corner follows the pointer.
CanvasPointer::Pass CanvasPointer::dragDrawingBand(const Point& p) {
    const bool selectBand = s_.g_lngEditState == kStateSelectBand;
    // No area check is needed here, as CanvasMouseMove has already turned away pointers outside
    // the form.
    s_.g_lngBandX2 = selectBand ? p.x0 : p.xs;
    s_.g_lngBandY2 = selectBand ? p.y0 : p.ys;
    drawBand(false);
    return Pass::Done;
}

CanvasPointer::Pass CanvasPointer::dragLine(const Point& p) {
    // The step works on copies, so that a refusal leaves the stored band intact for the redraw.
    std::int32_t a = s_.g_lngBandX1, b = s_.g_lngBandY1, c = s_.g_lngBandX2, d = s_.g_lngBandY2;
    if (s_.g_lngHitCode == kHitLineStart) {
        a = p.xs;
        b = p.ys;
    } else if (s_.g_lngHitCode == kHitLineEnd) {
        c = p.xs;
        d = p.ys;
    } else if (s_.g_lngHitCode == kHitOnLine) {
        // The offset counts from the press and is added to the original position, so snapping
        // errors do not build up over many movements. A line at x 2000, pressed at 2100 and
        // dragged to 2350, goes to 2250 before snapping.
        const std::int32_t dx = difference(p.x0, s_.g_lngDownX), dy = difference(p.y0, s_.g_lngDownY);
        const SnappedRect r =
            SnapRectToGrid(s_, sum(s_.g_lngSelX[0], dx), sum(s_.g_lngSelX[1], dy), s_.g_lngSelX[2], s_.g_lngSelX[3]);
        a = r.x1;
        b = r.y1;
        c = r.x2;
        d = r.y2;
    }
    if (IsInsideFormArea(s_, a, b, c, d) != 0) return Pass::Refused;
    s_.g_lngBandX1 = a;
    s_.g_lngBandY1 = b;
    s_.g_lngBandX2 = c;
    s_.g_lngBandY2 = d;
    drawBand(false);
    return Pass::Done;
}

// Keeps a dragged grid border strictly between its neighbours, along the axis the grid's
// orientation selects.
bool CanvasPointer::gridBorderRefused(const Point& p) const {
    const bool rows = s_.g_lngGridAttr.Vertical == 1;
    // Measured from the press in 64 bits. With 500 before and 800 after, offsets from -499 to 799
    // are allowed, while -500 and 800 are refused.
    const std::int64_t d = rows ? std::int64_t{p.ys} - s_.g_lngGridDownY : std::int64_t{p.xs} - s_.g_lngGridDownX;
    const std::int64_t before = rows ? s_.g_lngGridSizeBeforeV : s_.g_lngGridSizeBefore;
    const std::int64_t after = rows ? s_.g_lngGridSizeAfterV : s_.g_lngGridSizeAfter;
    const bool pastAfter = d > 0 && d >= after;     // onto or over the next border
    const bool pastBefore = d <= 0 && -d >= before;  // onto or over the previous border
    const std::int32_t hit = s_.g_lngHitCode;
    if (hit == kGridBorderHit) return pastAfter || pastBefore;
    // Moving the leading edge forward narrows the first section, so only the size after it limits
    // the drag; moving it outward is not limited here. The trailing edge below is the mirror case,
    // and corner grips are not checked.
    if (hit == (rows ? kHitTop : kHitLeft)) return pastAfter;
    if (hit == (rows ? kHitBottom : kHitRight)) return pastBefore;
    return false;
}

// One movement of an object drag: the hit code picks what moves, the result is tested, and only
// then are band, arc points and offsets stored. CanvasMouseMove relies on this order when it
// redraws the old band after a refusal.
CanvasPointer::Pass CanvasPointer::dragObject(const Point& p) {
    const std::int32_t state = s_.g_lngEditState;
    const bool arc = DrawingKind(state) == kArcKind;
    const auto& sel = s_.g_lngSelX;
    std::int32_t l = s_.g_lngBandX1, t = s_.g_lngBandY1, r = s_.g_lngBandX2, b = s_.g_lngBandY2;
    std::int32_t ax1 = s_.g_lngArcX1, ay1 = s_.g_lngArcY1, ax2 = s_.g_lngArcX2, ay2 = s_.g_lngArcY2;
    std::int32_t dx = 0, dy = 0;
    switch (const std::int32_t hit = s_.g_lngHitCode) {
    case kHitTopLeft: l = p.xs; t = p.ys; break;
    case kHitBottomLeft: l = p.xs; b = p.ys; break;
    case kHitBottomRight: r = p.xs; b = p.ys; break;
    case kHitTopRight: r = p.xs; t = p.ys; break;
    case kHitTop: t = p.ys; break;
    case kHitBottom: b = p.ys; break;
    case kHitLeft: l = p.xs; break;
    case kHitRight: r = p.xs; break;
    case kHitInside:
    case kHitInFigure: {
        // As with lines, the offset from the press is applied to the original box, and the moved
        // box is then snapped.
        dx = difference(p.x0, s_.g_lngDownX);
        dy = difference(p.y0, s_.g_lngDownY);
        const std::int32_t x = sum(sel[0], dx), y = sum(sel[1], dy);
        if (arc) {
            const ArcSnap a = SnapArcToGrid(s_, engine_, x, y, sel[2], sel[3], s_.g_lngArcRelX1, s_.g_lngArcRelY1,
                                            s_.g_lngArcRelX2, s_.g_lngArcRelY2);
            l = a.x; t = a.y; r = a.right; b = a.bottom;
            ax1 = a.startX; ay1 = a.startY; ax2 = a.endX; ay2 = a.endY;
        } else {
            const SnappedRect s = SnapRectToGrid(s_, x, y, sel[2], sel[3]);
            l = s.x1; t = s.y1; r = s.x2; b = s.y2;
        }
        break;
    }
    // The ends of an arc follow the unsnapped pointer, so they can be set between grid positions;
    // the box does not change.
    case kHitArcStart: ax1 = p.x0; ay1 = p.y0; break;
    case kHitArcEnd: ax2 = p.x0; ay2 = p.y0; break;
    case kHitPolygonEdge:
    case kHitPolygonInside:
        dx = difference(p.xs, s_.g_lngDownX);
        dy = difference(p.ys, s_.g_lngDownY);
        // The press point is unsnapped, so the difference can fall between grid steps; the offset
        // itself is snapped unless the attach mode is 1.
        if (s_.g_lngGridAttachMode != 1) {
            dx = SnapOffsetX(s_, dx);
            dy = SnapOffsetY(s_, dy);
        }
        // Moves the engine's polygon, not the band: l, t, r and b keep their values for the area
        // test below.
        engine_.polygonChangeStartPtr(dx, dy);
        DrawRubberPolygon(engine_);
        break;
    case kGridBorderHit:
        if (s_.g_lngGridAttr.Vertical == 1)
            b = p.ys;
        else
            r = p.xs;
        break;
    default:
        if (isPolygonVertex(hit)) {
            engine_.polygonChangeMidPtr(p.xs, p.ys);
            DrawRubberPolygon(engine_);
        }
        break;
    }
    if (IsInsideFormArea(s_, l, t, r, b) != 0) return Pass::Refused;
    if (DrawingKind(state) == 9 && gridBorderRefused(p)) return Pass::Refused;

    if (arc) {
        // The end points are worked out from the accepted box. A hit in the figure adds the stored
        // offsets to the new corner, and a dragged end keeps the pointer's position set above.
        const std::int32_t hit = s_.g_lngHitCode;
        if (hit == kHitInFigure) {
            ax1 = sum(l, s_.g_lngArcRelX1);
            ay1 = sum(t, s_.g_lngArcRelY1);
            ax2 = sum(l, s_.g_lngArcRelX2);
            ay2 = sum(t, s_.g_lngArcRelY2);
        } else if (hit != kHitArcStart && hit != kHitArcEnd) {
            // The points keep their place in the box as it is resized; a box without width or
            // height gives them none.
            const auto x1 = scaledPoint(l, s_.g_lngArcRelX1, sel[2], r);
            const auto y1 = scaledPoint(t, s_.g_lngArcRelY1, sel[3], b);
            const auto x2 = scaledPoint(l, s_.g_lngArcRelX2, sel[2], r);
            const auto y2 = scaledPoint(t, s_.g_lngArcRelY2, sel[3], b);
            // Leaves before anything is stored, so arc points and band stay in step.
            if (!x1 || !y1 || !x2 || !y2) return Pass::Refused;
            ax1 = *x1; ay1 = *y1; ax2 = *x2; ay2 = *y2;
        }
        s_.g_lngArcX1 = ax1;
        s_.g_lngArcY1 = ay1;
        s_.g_lngArcX2 = ax2;
        s_.g_lngArcY2 = ay2;
    }
    // Only moves of the whole object leave an offset behind; after a resize or a vertex drag it is
    // zero.
    const bool offsetMove = s_.g_lngHitCode == kHitInside || s_.g_lngHitCode == kHitInFigure ||
                            s_.g_lngHitCode == kHitPolygonEdge || s_.g_lngHitCode == kHitPolygonInside;
    s_.g_lngDragDX = offsetMove ? dx : 0;
    s_.g_lngDragDY = offsetMove ? dy : 0;
    s_.g_lngBandX1 = l;
    s_.g_lngBandY1 = t;
    s_.g_lngBandX2 = r;
    s_.g_lngBandY2 = b;
    // Follows each accepted step, so it no longer marks the press; g_lngGridDownX and
    // g_lngGridDownY still do.
    s_.g_lngDownSnapX = p.xs;
    s_.g_lngDownSnapY = p.ys;
    drawBand(false);
    return Pass::Done;
}

// Tells CanvasMouseMove which way to scroll. New bands are judged by the pointer and object drags
// by the band's box; without a view or a screen nothing scrolls.
std::int16_t CanvasPointer::scrollDirection(const Point& p) {
    if (!services_.view || !services_.screen) return kScrollNone;
    const std::int32_t state = s_.g_lngEditState;
    const CanvasScrollView& view = *services_.view;
    if (state == kStateLineDrawing) return AutoScroll(s_, view, *services_.screen, kHitLineStart, p.x0, p.y0, p.x0, p.y0);
    if (IsDrawingBand(state)) return AutoScroll(s_, view, *services_.screen, kHitTopLeft, p.x0, p.y0, 0, 0);
    const std::int16_t d = AutoScroll(s_, view, *services_.screen, s_.g_lngHitCode, s_.g_lngBandX1, s_.g_lngBandY1,
                                      s_.g_lngBandX2, s_.g_lngBandY2);
    // A drag that started partly outside the view scrolls only once it has been inside.
    if (s_.g_lngScrollHold == 1) {
        // The step that ends the hold does not scroll either; the next one can.
        if (d == kScrollNone) s_.g_lngScrollHold = 0;
        return kScrollNone;
    }
    return d;
}

// The band with the state's shape. The erase pass of a polygon drag draws the work buffer (which
// the drag has moved); its draw pass adds the band's box after the buffer the drag step drew.
void CanvasPointer::drawBand(bool erasePass) {
    // Must pick the same shape and coordinates for erasing as for drawing, so the stored band may
    // not change between the two calls.
    const std::int32_t x1 = s_.g_lngBandX1, y1 = s_.g_lngBandY1, x2 = s_.g_lngBandX2, y2 = s_.g_lngBandY2;
    switch (BandDrawerOf(s_.g_lngEditState)) {
    case BandDrawer::None: break;
    case BandDrawer::Select: DrawRubberMarquee(engine_, x1, y1, x2, y2); break;
    case BandDrawer::Line: DrawRubberLine(engine_, x1, y1, x2, y2); break;
    case BandDrawer::Box: DrawRubberBox(engine_, x1, y1, x2, y2); break;
    case BandDrawer::Circle: DrawRubberEllipse(engine_, x1, y1, x2, y2); break;
    case BandDrawer::Arc:
        DrawRubberArc(engine_, x1, y1, x2, y2, s_.g_lngArcX1, s_.g_lngArcY1, s_.g_lngArcX2, s_.g_lngArcY2);
        break;
    case BandDrawer::Polygon:
        if (!erasePass)
            DrawRubberBox(engine_, x1, y1, x2, y2);
        else if (isPolygonGrip(s_.g_lngHitCode))
            DrawRubberPolygon(engine_);
        break;
    case BandDrawer::GridBorder:
        // Edges and corners of a grid drag its whole box. An inner border is a single line across
        // the box, at y2 for vertical grids and at x2 otherwise.
        if (s_.g_lngHitCode != kGridBorderHit)
            DrawRubberBox(engine_, x1, y1, x2, y2);
        else if (s_.g_lngGridAttr.Vertical == 1)
            DrawRubberLine(engine_, x1, y2, x2, y2);
        else
            DrawRubberLine(engine_, x2, y1, x2, y2);
        break;
    }
}

}  // namespace rpt::designer
