// View geometry: the zoom and grid-pitch tables, canvas-to-form conversion with optional snapping,
// grid snapping of coordinates and rectangles, and the visible frame told to the engine.
//
// Units: form positions are twips at 100 %; canvas positions are twips of the zoomed canvas; grid
// pitches are hundredths of a twip. Rounding is to the nearest integer with ties to even, integer
// quotients truncate toward zero: snapping depends on both.
#pragma once

#include <cstdint>
#include <optional>

namespace rpt::designer {

struct DesignerState;
class EngineApi;

inline constexpr int kZoomSteps = 9;
inline constexpr int kGridSteps = 14;
// Steps above this are character (horizontal) or line (vertical) pitches, the others metric.
inline constexpr int kLastMetricGridStep = 3;

// The pitch of a grid step 1..14 in hundredths of a twip; 0 for any other step.
std::int32_t GetGridPitch(std::int32_t step);

// The zoom percent of a step 1..9; 0 for any other step. Also sets g_lngPixelAllowance from the
// screen's vertical twips per pixel t: t - 1 for steps 1..5, 1.5 × t for steps 6 and 7, unchanged
// for steps 8, 9 and invalid steps.
std::int32_t GetZoomPercent(DesignerState& s, std::int16_t step, float twipsPerPixelY);

// Canvas position to form position (zoom, scroll, the page form's left or top margin), snapped to
// the grid when the snap mode is above 1. nullopt when the conversion fails: a zoom of 0, a pitch of
// 0 while snapping, or a result outside 32 bits. The caller decides what a failure means.
std::optional<std::int32_t> ScreenToFormX(const DesignerState& s, float x);
std::optional<std::int32_t> ScreenToFormY(const DesignerState& s, float y);
// The same, never snapped.
std::optional<std::int32_t> ScreenToFormXNoSnap(const DesignerState& s, float x);
std::optional<std::int32_t> ScreenToFormYNoSnap(const DesignerState& s, float y);

// A form coordinate to a grid line of the horizontal or vertical pitch: the nearest line for
// positive values; the quotient truncates toward zero, so negative values land one line closer to
// zero. 0 when the pitch is 0 or x × 100 does not fit 32 bits.
std::int32_t SnapGridX(const DesignerState& s, std::int32_t x);
std::int32_t SnapGridY(const DesignerState& s, std::int32_t y);

// An offset (a relative move, in twips) to whole grid pitches: the nearest multiple, halves away
// from zero, the same on both sides of zero. 0 when the pitch is 0 or the offset × 100 does not fit
// 32 bits.
std::int32_t SnapOffsetX(const DesignerState& s, std::int32_t dx);
std::int32_t SnapOffsetY(const DesignerState& s, std::int32_t dy);

struct SnappedRect {
    std::int32_t x1 = 0, y1 = 0, x2 = 0, y2 = 0;
    bool operator==(const SnappedRect&) const = default;
};
// The corners of a rectangle after snapping by the snap mode: mode 1 leaves the corner, modes 2 and 3
// snap it and keep the size, mode 4 snaps the far corner too. Sums past 32 bits saturate.
SnappedRect SnapRectToGrid(const DesignerState& s, std::int32_t x, std::int32_t y, std::int32_t w, std::int32_t h);

// Tells the engine the visible frame: its left and top on the zoomed page and the frame control's
// width and height, all canvas twips. The engine's answer is not used.
void PushScrollFrame(const DesignerState& s, EngineApi& engine, double frameWidth, double frameHeight);

}  // namespace rpt::designer
