/*
 * Converts canvas positions to form twips and snaps points, offsets and rectangles to the grid.
 * The screen conversions undo scroll and zoom, take off the margin on a page form and then snap if
 * the attach mode asks for it; the snap functions start from form twips. Pitches are held in
 * hundredths of a twip, so values are multiplied by 100 before the grid arithmetic and divided by
 * 100 after it. GetZoomPercent is the one function here that writes to the state.
 */
#include "designer/core/canvas/view_geometry.h"

#include <array>
#include <limits>

#include "designer/core/common/numbers.h"
#include "designer/core/engine/engine_api.h"
#include "designer/core/state/designer_state.h"

namespace rpt::designer {
namespace {

// Indexed by the scale step less 1: step 5 is 100 percent.
constexpr std::array<std::int32_t, kZoomSteps> kZoomPercent = {10, 25, 50, 75, 100, 150, 200, 300, 400};
// Hundredths of a twip, at 1440 twips to the inch: 10 mm is 56693 and ten to the inch is 14400.
// The order must match the step names in the status bar.
constexpr std::array<std::int32_t, kGridSteps> kGridPitch = {56693, 28346, 5669,  28800, 24000, 19200, 18000,
                                                            16000, 14400, 12000, 9600,  9000,  7200,  4800};

// What the conversions read of one axis.
struct Axis {
    std::int32_t scroll, margin, pitch;
};

Axis horizontal(const DesignerState& s) {
    return {s.g_lngScrollX, s.g_lngPaperAttr.DrawMarginX, s.g_lngGridPitchX};
}
Axis vertical(const DesignerState& s) { return {s.g_lngScrollY, s.g_lngPaperAttr.DrawMarginY, s.g_lngGridPitchY}; }

// The grid rule shared by every snap: n = round(v × 100 + pitch / 2), q = n / pitch truncated toward
// zero, the line q × pitch / 100. nullopt when the pitch is 0 or n does not fit 32 bits.
std::optional<double> gridLine(double hundredths, std::int32_t pitch) {
    if (pitch == 0) return std::nullopt;
    const auto n = roundHalfEven(hundredths + static_cast<double>(pitch) / 2.0);
    if (!n) return std::nullopt;
    const std::int64_t q = std::int64_t{*n} / pitch;  // 64 bits: no overflow for any pitch
    return static_cast<double>(q * pitch) / 100.0;
}

// Canvas to form, before any snapping: (c + scroll) × 100 / zoom, less the page form's margin.
std::optional<double> unsnapped(const DesignerState& s, const Axis& axis, float canvas) {
    // Canvas 3000 with scroll 1000 at 200 percent gives 4000 × 100 / 200 = 2000, and a margin of
    // 500 on a page form leaves 1500. A zoom of 0 has no answer.
    if (s.g_lngZoom == 0) return std::nullopt;
    double v = (static_cast<double>(canvas) + axis.scroll) * 100.0 / s.g_lngZoom;
    if (s.g_lngStaticForm != 0) v -= axis.margin;
    return v;
}

std::optional<std::int32_t> toForm(const DesignerState& s, const Axis& axis, float canvas) {
    const auto v = unsnapped(s, axis, canvas);
    if (!v) return std::nullopt;
    // Single precision is exact for whole numbers up to 16777216; beyond that the result can
    // differ from the no-snap conversion, which keeps the double.
    float single = static_cast<float>(*v);
    // Attach modes up to 1 leave the pointer off the grid. Above that, a pitch of 0 yields no
    // result, not the unsnapped point.
    if (s.g_lngGridAttachMode > 1) {
        const auto line = gridLine(static_cast<double>(single) * 100.0, axis.pitch);
        if (!line) return std::nullopt;
        single = static_cast<float>(*line);
    }
    return roundHalfEven(single);
}

std::optional<std::int32_t> toFormNoSnap(const DesignerState& s, const Axis& axis, float canvas) {
    const auto v = unsnapped(s, axis, canvas);
    if (!v) return std::nullopt;
    return roundHalfEven(*v);
}

std::int32_t snap(std::int32_t x, std::int32_t pitch) {
    // x × 100 is taken as a 32-bit product: one that overflows gives 0.
    const std::int64_t hundredths = std::int64_t{x} * 100;
    // The limit is reached just beyond 21474836 twips in either direction.
    if (hundredths < std::numeric_limits<std::int32_t>::min() || hundredths > std::numeric_limits<std::int32_t>::max())
        return 0;
    const auto line = gridLine(static_cast<double>(hundredths), pitch);
    return line ? roundHalfEvenOr(*line, 0) : 0;
}

// Offsets snap symmetrically: half a pitch is added away from zero before the quotient truncates.
std::int32_t snapOffset(std::int32_t d, std::int32_t pitch) {
    const std::int64_t hundredths = std::int64_t{d} * 100;
    if (pitch == 0 || hundredths < std::numeric_limits<std::int32_t>::min() ||
        hundredths > std::numeric_limits<std::int32_t>::max())
        return 0;
    // With pitch 14400, -200 twips gives -20000 - 7200 = -27200, quotient -1, offset -144, the
    // mirror image of 200 giving 144.
    const double half = static_cast<double>(pitch) / 2.0;
    const auto e = roundHalfEven(static_cast<double>(hundredths) + (d >= 0 ? half : -half));
    if (!e) return 0;
    const std::int64_t q = std::int64_t{*e} / pitch;
    return roundHalfEvenOr(static_cast<double>(q * pitch) / 100.0, 0);
}

}  // namespace

// An unknown step gives 0, which the conversions above take as no grid.
std::int32_t GetGridPitch(std::int32_t step) {
    return step >= 1 && step <= kGridSteps ? kGridPitch[static_cast<std::size_t>(step - 1)] : 0;
}

std::int32_t GetZoomPercent(DesignerState& s, std::int16_t step, float twipsPerPixelY) {
    if (step < 1 || step > kZoomSteps) return 0;
    // At 15 twips per pixel, steps 1 to 5 allow 14 twips, and steps 6 and 7 allow 22.5, rounded to
    // 22. Steps 8 and 9 keep the allowance set before them.
    if (step <= 5)
        s.g_lngPixelAllowance = roundHalfEvenOr(static_cast<double>(twipsPerPixelY - 1.0f), s.g_lngPixelAllowance);
    else if (step <= 7)
        s.g_lngPixelAllowance = roundHalfEvenOr(1.5 * static_cast<double>(twipsPerPixelY), s.g_lngPixelAllowance);
    return kZoomPercent[static_cast<std::size_t>(step - 1)];
}

std::optional<std::int32_t> ScreenToFormX(const DesignerState& s, float x) { return toForm(s, horizontal(s), x); }
std::optional<std::int32_t> ScreenToFormY(const DesignerState& s, float y) { return toForm(s, vertical(s), y); }
std::optional<std::int32_t> ScreenToFormXNoSnap(const DesignerState& s, float x) {
    return toFormNoSnap(s, horizontal(s), x);
}
std::optional<std::int32_t> ScreenToFormYNoSnap(const DesignerState& s, float y) {
    return toFormNoSnap(s, vertical(s), y);
}

std::int32_t SnapGridX(const DesignerState& s, std::int32_t x) { return snap(x, s.g_lngGridPitchX); }
std::int32_t SnapGridY(const DesignerState& s, std::int32_t y) { return snap(y, s.g_lngGridPitchY); }

std::int32_t SnapOffsetX(const DesignerState& s, std::int32_t dx) { return snapOffset(dx, s.g_lngGridPitchX); }
std::int32_t SnapOffsetY(const DesignerState& s, std::int32_t dy) { return snapOffset(dy, s.g_lngGridPitchY); }

SnappedRect SnapRectToGrid(const DesignerState& s, std::int32_t x, std::int32_t y, std::int32_t w, std::int32_t h) {
    SnappedRect r;
    // Mode 1 keeps the corner as given. In modes 2 and 3 it snaps and the size is kept: with pitch
    // 14400, x 200 and width 300 give 144 and 444.
    const bool snapCorner = s.g_lngGridAttachMode != 1;
    r.x1 = snapCorner ? SnapGridX(s, x) : x;
    r.y1 = snapCorner ? SnapGridY(s, y) : y;
    // Added in 64 bits and then clamped, so a huge width cannot wrap round to a negative edge.
    r.x2 = clampToInt32(std::int64_t{r.x1} + w);
    r.y2 = clampToInt32(std::int64_t{r.y1} + h);
    // Modes above 3 also snap the far corner, which may change the size: 444 in the example above
    // becomes 432.
    if (s.g_lngGridAttachMode > 3) {
        r.x2 = SnapGridX(s, r.x2);
        r.y2 = SnapGridY(s, r.y2);
    }
    return r;
}

void PushScrollFrame(const DesignerState& s, EngineApi& engine, double frameWidth, double frameHeight) {
    engine.putFramePoint(s.g_lngViewLeft, s.g_lngViewTop, roundHalfEvenOr(frameWidth, 0), roundHalfEvenOr(frameHeight, 0));
}

}  // namespace rpt::designer
