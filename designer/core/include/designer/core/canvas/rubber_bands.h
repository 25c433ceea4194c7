// The feedback of the drawing tools while the mouse drags, and the ends of polygon entry: the
// rubber bands (inverting outlines the engine draws, removed by drawing them again), the test that
// a shape stays on the form, the arc snap, the scissors cut of a polygon edge and the end of a new
// polygon. Coordinates are form twips unless said otherwise.
//
// None of these reports a failure: an engine or conversion step that fails is skipped.
#pragma once

#include <cstdint>

#include "designer/core/engine/engine_api.h"

namespace rpt::designer {

struct DesignerState;
class ScreenPort;
class CanvasServices;
class SidePanelServices;

// One pixel, black, transparent background, inverting mix: a second draw restores the pixels.
inline constexpr std::int32_t kInvertMix = 6;
inline constexpr std::int32_t kSolidPen = 0;
inline constexpr std::int32_t kDottedPen = 2;
BandPen RubberPen(std::int32_t style);

void DrawRubberLine(EngineApi& engine, std::int32_t x1, std::int32_t y1, std::int32_t x2, std::int32_t y2);
void DrawRubberBox(EngineApi& engine, std::int32_t x1, std::int32_t y1, std::int32_t x2, std::int32_t y2);
// The area selection and the drag of a group or of several objects: a dotted outline.
void DrawRubberMarquee(EngineApi& engine, std::int32_t x1, std::int32_t y1, std::int32_t x2, std::int32_t y2);
void DrawRubberEllipse(EngineApi& engine, std::int32_t x1, std::int32_t y1, std::int32_t x2, std::int32_t y2);
void DrawRubberArc(EngineApi& engine, std::int32_t x1, std::int32_t y1, std::int32_t x2, std::int32_t y2,
                   std::int32_t startX, std::int32_t startY, std::int32_t endX, std::int32_t endY);
// The polygon in the engine's work buffer.
void DrawRubberPolygon(EngineApi& engine);

// 0 when both corners lie on the drawing area (g_lngDrawExtent, its borders included), else -1.
std::int32_t IsInsideFormArea(const DesignerState& s, std::int32_t x1, std::int32_t y1, std::int32_t x2,
                              std::int32_t y2);

// An arc's box snapped by the snap mode, with its two points scaled to the new size and moved onto
// the box's ellipse: the point being dragged (hit code 41 start, 42 end) alone, or both.
struct ArcSnap {
    std::int32_t x = 0, y = 0, right = 0, bottom = 0;
    std::int32_t startX = 0, startY = 0, endX = 0, endY = 0;  // form positions
    bool operator==(const ArcSnap&) const = default;
};
// The points are given relative to the box. With a zero width (height) the x (y) coordinates of
// the points are not scaled.
ArcSnap SnapArcToGrid(const DesignerState& s, EngineApi& engine, std::int32_t x, std::int32_t y, std::int32_t width,
                      std::int32_t height, std::int32_t startX, std::int32_t startY, std::int32_t endX,
                      std::int32_t endY);

struct PolygonEditServices {
    const ScreenPort* screen = nullptr;
    CanvasServices* canvas = nullptr;     // RedrawCanvas
    SidePanelServices* panels = nullptr;  // SetObjectKind, g_subSetParamWindow
};

// The scissors drop at a canvas position (screen twips of the drawing surface): ends scissors mode
// and, when an edge of the selected polygon lies there, adds a point on it with one undo step.
void CutPolygonEdge(DesignerState& s, EngineApi& engine, const PolygonEditServices& services, float x, float y);
// The end of polygon entry: the entered points become a selected polygon (state 182), or, when the
// engine refuses them, are dropped and the polygon tool is armed again (state 180).
void FinishPolygon(DesignerState& s, EngineApi& engine, const PolygonEditServices& services);

}  // namespace rpt::designer
