/*
 * Moves the selection by one step when an arrow key is pressed. MainForm_KeyDown first leaves
 * alone the keys meant for an open entry, takes the distance from NudgeStep, tests the new
 * rectangle against the form area and then has the engine make the move. The selection box in
 * g_lngSelX is changed before the engine is called, so after a refusal it has to be read back.
 */
#include "designer/core/canvas/keyboard_nudge.h"

#include "designer/core/canvas/rubber_bands.h"
#include "designer/core/common/neighbours.h"
#include "designer/core/common/numbers.h"
#include "designer/core/common/placement.h"
#include "designer/core/common/ports.h"
#include "designer/core/engine/attribute_setter.h"
#include "designer/core/engine/engine_api.h"
#include "designer/core/engine/undo_protocol.h"
#include "designer/core/state/designer_state.h"

namespace rpt::designer {
namespace {

constexpr std::int32_t kRefused = -1;

// The edit states in which a key moves the selection: a group, one object just made or selected
// (polygons included), several objects.
bool isNudgeState(std::int32_t state) {
    return state == kStateGroup || state == kStateArea || SelectedObjectClass(state) != 0;
}

// The engine type that reads the selection of an edit state again.
std::int32_t engineTypeOf(std::int32_t state) {
    if (state == kStateGroup) return 1;
    if (state == kStateArea) return 21;
    const std::int32_t objectClass = SelectedObjectClass(state);
    if (objectClass == kClassGrid) return 9;
    if (objectClass >= kClassBarcode && objectClass <= kClassChart) return 10;
    return objectClass / 10;
}

}  // namespace

std::int32_t NudgeStep(const DesignerState& s, const ScreenMetrics& screen) {
    // A grid mode above 1 gives a hundredth of the horizontal pitch, which serves vertical moves
    // too. Otherwise the step is about one screen pixel on the zoomed drawing: with 15 twips per
    // pixel it is 10 at zoom 150, 8 at 200 (7.5 rounded to even), 5 at 300 and 4 at 400. Other
    // zooms use the full 15.
    if (s.g_lngGridAttachMode > 1) return roundHalfEvenOr(s.g_lngGridPitchX / 100.0, 0);
    const double pixel = screen.twipsPerPixelX;
    switch (s.g_lngZoom) {
    case 150: return roundHalfEvenOr(pixel * 2 / 3, 0);
    case 200: return roundHalfEvenOr(pixel / 2, 0);
    case 300: return roundHalfEvenOr(pixel / 3, 0);
    case 400: return roundHalfEvenOr(pixel / 4, 0);
    default: return roundHalfEvenOr(pixel, 0);
    }
}

// Returns false when the key is left to others and true when it was used up, even if nothing
// moved.
bool MainForm_KeyDown(DesignerState& s, EngineApi& engine, const NudgeServices& services, std::int16_t keyCode,
                      std::int16_t /*shift*/) {
    if (s.g_intTextRowFocus == -1 || s.g_intPropNumEditing == -1) return false;
    if (services.textEntryOpen && services.textEntryOpen()) return false;
    if (keyCode < kKeyLeft || keyCode > kKeyDown) return false;
    const std::int32_t state = s.g_lngEditState;
    if (!isNudgeState(state)) return false;
    s.g_lngModified = 1;  // also when the move is refused below

    const std::int32_t step = services.screen ? NudgeStep(s, services.screen->metrics()) : NudgeStep(s, ScreenMetrics{});
    std::int32_t dx = 0, dy = 0;
    switch (keyCode) {
    case kKeyRight: dx = step; break;
    case kKeyLeft: dx = -step; break;
    case kKeyUp: dy = -step; break;
    default: dy = step; break;
    }
    const std::int32_t x = clampToInt32(static_cast<std::int64_t>(s.g_lngSelX[0]) + dx);
    const std::int32_t y = clampToInt32(static_cast<std::int64_t>(s.g_lngSelX[1]) + dy);
    const std::int64_t right = static_cast<std::int64_t>(x) + s.g_lngSelX[2];
    const std::int64_t bottom = static_cast<std::int64_t>(y) + s.g_lngSelX[3];
    // A step over the edge is dropped whole, not shortened: from x 10, a step of 15 to the left
    // would give -5, so x stays 10.
    if (IsInsideFormArea(s, x, y, clampToInt32(right), clampToInt32(bottom)) != 0) return true;
    // ChangeSelectedObject is given no offset, so the new position must be in the state before it
    // is called.
    s.g_lngSelX[0] = x;
    s.g_lngSelX[1] = y;

    bool refused = false;
    const std::int32_t objectClass = SelectedObjectClass(state);
    if (state == kStateGroup || state == kStateArea || objectClass == kClassPolygon) {
        auto move = [&](std::int32_t undo) { return engine.objectsChangeInfo(rpt::model::kAttrMove, dx, dy, undo); };
        UndoOutcome outcome;
        if (services.messages) {
            outcome = RunUndoable(*services.messages, kMessageTitle, move);
        } else {
            // Without a message service no question can be asked, so the move is tried once, with
            // undo recording.
            outcome.first = outcome.last = move(kUndoRecord);
        }
        refused = outcome.declined || outcome.last == kRefused || outcome.last == kUndoLogFull;
    } else {
        const std::int32_t r = ChangeSelectedObject(s, engine, objectClass);
        refused = r == kRefused || r == kUndoLogFull;
    }
    // A refused move leaves the object where it was: the selection box is read back from it.
    if (refused && services.rereadSelection) services.rereadSelection(engineTypeOf(state));

    // Comes after the reread so that the box is drawn at the restored position when the move was
    // refused.
    RedrawSelectionBox(s, engine, services.screen, services.canvas);
    if (services.panels) services.panels->g_subSetParamWindow();
    return true;
}

}  // namespace rpt::designer
