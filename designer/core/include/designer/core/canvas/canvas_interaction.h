// The state of a press and drag on the canvas that mouse-down prepares, mouse-move drags and
// mouse-up commits: the rubber band, the press points, the band phase and the scroll hold, the drag
// offset and the absolute arc points. Form twips unless said. The hit code, the hit object, the grid
// border and the polygon point count live beside the other canvas globals of DesignerState.
#pragma once

#include <cstdint>

namespace rpt::designer {

struct CanvasInteraction {
    // The band: the anchored corner (or start point) and the moving corner (or end point).
    std::int32_t g_lngBandX1 = 0, g_lngBandY1 = 0, g_lngBandX2 = 0, g_lngBandY2 = 0;
    // The press point unsnapped and clamped to the drawing area.
    std::int32_t g_lngDownX = 0, g_lngDownY = 0;
    // The press point snapped; a drag keeps its last snapped pointer here.
    std::int32_t g_lngDownSnapX = 0, g_lngDownSnapY = 0;
    // The last press with the select tool.
    std::int32_t g_lngSelectDownX = 0, g_lngSelectDownY = 0;
    // 0 no press pending, 1 after a press, 2 the press left its band drawn; each drag pass adds 1.
    std::int32_t g_lngBandPhase = 0;
    // 1 from the press until the dragged rectangle has once been inside the scroll-free zone.
    std::int32_t g_lngScrollHold = 0;
    // Offset of a whole-object or polygon move from the press point.
    std::int32_t g_lngDragDX = 0, g_lngDragDY = 0;
    // Absolute start and end point of the arc being dragged.
    std::int32_t g_lngArcX1 = 0, g_lngArcY1 = 0, g_lngArcX2 = 0, g_lngArcY2 = 0;
    // The unsnapped press point, for the neighbour test of grid border drags.
    std::int32_t g_lngGridDownX = 0, g_lngGridDownY = 0;
    // The grid's width and height before a resize, for the new column widths.
    std::int32_t g_lngGridOldWidth = 0, g_lngGridOldHeight = 0;
};

}  // namespace rpt::designer
