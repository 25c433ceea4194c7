// The edit-state codes as the canvas's press and drag handlers read them, and the tables that tie
// a state to its rubber band and to the set-up of a drag. A code is the tool or object kind K in the
// tens and hundreds (1 group, 9 grid, 11 barcode, 12 image, 13 chart, 14 line, 15 box, 16 circle,
// 17 arc, 18 polygon, 19 text, 20 field, 21 several objects) and the phase of the gesture in the
// units: 10K armed, + 1 drawing its band, + 2 just created and selected, + 3 dragging it, + 5
// selected with the select tool, + 6 dragging it; 0 the select tool, 1 its selection band, 15 and 16
// a group, 210 and 211 several objects.
#pragma once

#include <cstdint>
#include <optional>

namespace rpt::designer {

inline constexpr std::int32_t kStateSelectTool = 0, kStateSelectBand = 1;
inline constexpr std::int32_t kStateGroupSelected = 15, kStateGroupDrag = 16;
inline constexpr std::int32_t kStateAreaSelected = 210, kStateAreaDrag = 211;
inline constexpr std::int32_t kStatePolygonArmed = 180, kStatePolygonDrawing = 181, kStateNewPolygon = 182;
inline constexpr std::int32_t kStateLineDrawing = 141;

// Phases of a drawing tool's code.
inline constexpr std::int32_t kPhaseArmed = 0, kPhaseDrawing = 1, kPhaseNew = 2, kPhaseNewDrag = 3;
inline constexpr std::int32_t kPhaseSelected = 5, kPhaseSelectedDrag = 6;

// The tool of a drawing state: 9 and 11 to 20 (0 for any other code).
std::int32_t DrawingKind(std::int32_t state);
// 10K + phase for a drawing kind K.
bool IsToolPhase(std::int32_t state, std::int32_t phase);
// A drawing band: 1 and the x1 states.
bool IsDrawingBand(std::int32_t state);
// States whose press runs the hit test on the selection: x2, x5, 15 and 210.
bool IsSelectionState(std::int32_t state);
// The drags of a selected or just-created object: x3, x6, 16 and 211.
bool IsObjectDrag(std::int32_t state);
// A line being moved or resized (143, 146).
bool IsLineDrag(std::int32_t state);

// The inverting shapes of the bands.
enum class BandDrawer {
    None,
    Select,      // dotted box: the selection band and the drags of groups and areas
    Line,
    Box,
    Circle,
    Arc,         // the box with the arc points
    Polygon,     // the polygon work buffer, then the box of the band
    GridBorder,  // the dragged border line on a border hit, the box otherwise
};
// The shape a state's band is drawn with; None for a state without a band.
BandDrawer BandDrawerOf(std::int32_t state);

// How a press on the selection prepares its drag.
enum class BandFrom { SnapRect, SnapArc, Unchanged };
enum class PressHit {
    Kept,              // the engine's hit code
    BarcodeMoveOnly,   // barcodes are only moved: 13
    FixedImageMoveOnly,  // 13 for an image with its own picture and a fixed resolution
    GridBorder,        // on a border hit the band's far edge follows the press point
};
struct DragSetUp {
    std::int32_t engineKind;  // the kind whose attributes and box are read
    BandFrom band;
    BandDrawer drawnAtPress;  // None, Select or Box
    PressHit hit;
    std::int32_t moveCode;  // the hit code of a whole-object move, 0 to keep the engine's code
};
// The row of a selection state (x2, x5, 15, 210); nullopt for any other state.
std::optional<DragSetUp> DragSetUpOf(std::int32_t state);

}  // namespace rpt::designer
