/*
 * Classifies the canvas's integer states and answers from them how a drag is set up and which
 * rubber band is drawn. A tool state is ten times a drawing kind plus a phase digit, so the
 * predicates take it apart by division and remainder. Selection bands, groups and areas have state
 * constants of their own, which are compared directly. The two lookups at the end combine these
 * predicates with one table row per kind.
 */
#include "designer/core/canvas/canvas_states.h"

#include <array>

namespace rpt::designer {
namespace {

// Kind 10 is not a drawing kind: 9 is followed by 11, so states 100 to 109 belong to no tool.
constexpr std::int32_t kGridKind = 9, kFirstObjectKind = 11, kLastObjectKind = 20;
constexpr std::int32_t kBarcodeKind = 11, kImageKind = 12, kLineKind = 14, kArcKind = 17, kPolygonKind = 18;
constexpr std::int32_t kCircleKind = 16;

struct KindRow {
    std::int32_t kind;  // K of the states 10K + phase
    DragSetUp setUp;
    BandDrawer drawer;  // of the drawing band and the drags
};

// One row per drawing kind.
constexpr std::array<KindRow, 11> kKinds = {{
    {kGridKind, {9, BandFrom::SnapRect, BandDrawer::Box, PressHit::GridBorder, 13}, BandDrawer::GridBorder},
    {kBarcodeKind, {10, BandFrom::SnapRect, BandDrawer::Box, PressHit::BarcodeMoveOnly, 13}, BandDrawer::Box},
    {kImageKind, {10, BandFrom::SnapRect, BandDrawer::Box, PressHit::FixedImageMoveOnly, 13}, BandDrawer::Box},
    {13, {10, BandFrom::SnapRect, BandDrawer::Box, PressHit::Kept, 13}, BandDrawer::Box},
    {kLineKind, {14, BandFrom::SnapRect, BandDrawer::None, PressHit::Kept, 23}, BandDrawer::Line},
    {15, {15, BandFrom::SnapRect, BandDrawer::None, PressHit::Kept, 13}, BandDrawer::Box},
    {kCircleKind, {16, BandFrom::SnapRect, BandDrawer::None, PressHit::Kept, 31}, BandDrawer::Circle},
    {kArcKind, {17, BandFrom::SnapArc, BandDrawer::None, PressHit::Kept, 31}, BandDrawer::Arc},
    {kPolygonKind, {18, BandFrom::Unchanged, BandDrawer::None, PressHit::Kept, 55}, BandDrawer::Polygon},
    {19, {19, BandFrom::SnapRect, BandDrawer::Box, PressHit::Kept, 13}, BandDrawer::Box},
    {20, {20, BandFrom::SnapRect, BandDrawer::Box, PressHit::Kept, 13}, BandDrawer::Box},
}};

// Groups and areas have no table row. Their set-ups differ only in the first value, 1 against 21.
constexpr DragSetUp kGroupSetUp{1, BandFrom::SnapRect, BandDrawer::Select, PressHit::Kept, 0};
constexpr DragSetUp kAreaSetUp{21, BandFrom::SnapRect, BandDrawer::Select, PressHit::Kept, 0};

// Searches by kind because the gap after 9 keeps kind and row index from matching. Gives null for
// a kind without a row, such as the 0 of DrawingKind.
const KindRow* rowOf(std::int32_t kind) {
    for (const auto& row : kKinds)
        if (row.kind == kind) return &row;
    return nullptr;
}

std::int32_t phaseOf(std::int32_t state) { return state % 10; }

}  // namespace

// Returns 0 for a state that belongs to no tool. State 143 gives kind 14, while 105 gives 10 and
// so 0.
std::int32_t DrawingKind(std::int32_t state) {
    if (state < 0) return 0;
    const std::int32_t kind = state / 10;
    return kind == kGridKind || (kind >= kFirstObjectKind && kind <= kLastObjectKind) ? kind : 0;
}

// The kind is checked as well as the digit, since a state outside the tools can end in the same
// digit.
bool IsToolPhase(std::int32_t state, std::int32_t phase) {
    return DrawingKind(state) != 0 && phaseOf(state) == phase;
}

bool IsDrawingBand(std::int32_t state) {
    return state == kStateSelectBand || IsToolPhase(state, kPhaseDrawing);
}

bool IsSelectionState(std::int32_t state) {
    return state == kStateGroupSelected || state == kStateAreaSelected || IsToolPhase(state, kPhaseNew) ||
           IsToolPhase(state, kPhaseSelected);
}

bool IsObjectDrag(std::int32_t state) {
    return state == kStateGroupDrag || state == kStateAreaDrag || IsToolPhase(state, kPhaseNewDrag) ||
           IsToolPhase(state, kPhaseSelectedDrag);
}

bool IsLineDrag(std::int32_t state) {
    return DrawingKind(state) == kLineKind && IsObjectDrag(state);
}

BandDrawer BandDrawerOf(std::int32_t state) {
    if (state == kStateSelectBand || state == kStateGroupDrag || state == kStateAreaDrag) return BandDrawer::Select;
    if (!IsToolPhase(state, kPhaseDrawing) && !IsObjectDrag(state)) return BandDrawer::None;
    const KindRow* row = rowOf(DrawingKind(state));
    if (!row) return BandDrawer::None;
    // The phase matters for three kinds: an arc being drawn shows a circle, but the same arc being
    // dragged shows its row's Arc drawer.
    if (IsToolPhase(state, kPhaseDrawing)) {
        // A new band follows the pointer as a plain shape: arcs as their ellipse, polygons as the
        // segment to the pointer, grids as their box.
        switch (row->kind) {
        case kArcKind: return BandDrawer::Circle;
        case kPolygonKind: return BandDrawer::Line;
        case kGridKind: return BandDrawer::Box;
        default: return row->drawer;
        }
    }
    return row->drawer;
}

std::optional<DragSetUp> DragSetUpOf(std::int32_t state) {
    if (state == kStateGroupSelected) return kGroupSetUp;
    if (state == kStateAreaSelected) return kAreaSetUp;
    // A drag can start only from a new or selected object, so drawing bands and drags already
    // under way have no set-up.
    if (!IsToolPhase(state, kPhaseNew) && !IsToolPhase(state, kPhaseSelected)) return std::nullopt;
    const KindRow* row = rowOf(DrawingKind(state));
    if (!row) return std::nullopt;
    return row->setUp;
}

}  // namespace rpt::designer
