/*
 * Draws the temporary outlines of shapes, tests and snaps their coordinates, and carries out
 * polygon cutting and completion. The DrawRubber functions share RubberPen and differ in the
 * engine call and pen style. SnapArcToGrid returns its result and leaves the DesignerState alone,
 * whereas CutPolygonEdge and FinishPolygon change the engine's polygon first, then bring the
 * selection box and point count in the state up to date and redraw through the dirty rectangle.
 */
#include "designer/core/canvas/rubber_bands.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <optional>

#include "designer/core/canvas/dirty_rect.h"
#include "designer/core/canvas/view_geometry.h"
#include "designer/core/common/neighbours.h"
#include "designer/core/common/numbers.h"
#include "designer/core/state/designer_state.h"
#include "designer/core/state/drawing_attributes.h"

namespace rpt::designer {

namespace {

// An edit state above this value carries the offset on top of a normal state: 1182 stands for 182,
// and CutPolygonEdge takes the offset off again.
constexpr std::int32_t kScissorsOffset = 1000;
constexpr std::int32_t kPolygonToolArmed = 180, kNewPolygonSelected = 182;
constexpr std::int32_t kHitArcStart = 41, kHitArcEnd = 42;

// v × newSize / size rounded half to even; nullopt for a zero size (the caller keeps v).
std::optional<std::int32_t> scaled(std::int32_t v, std::int64_t newSize, std::int32_t size) {
    if (size == 0) return std::nullopt;
    // Working in double keeps the product from overflowing: 100 scaled from size 120 to 150 gives
    // 125. The clamp has to precede the cast, since converting an out-of-range double to an
    // integer is undefined.
    const double q = static_cast<double>(v) * static_cast<double>(newSize) / static_cast<double>(size);
    constexpr double lo = std::numeric_limits<std::int32_t>::min(), hi = std::numeric_limits<std::int32_t>::max();
    return static_cast<std::int32_t>(std::clamp(std::nearbyint(q), lo, hi));
}

void setObjectKind(const PolygonEditServices& services, std::int32_t code) {
    if (services.panels) services.panels->SetObjectKind(code);
}

void redrawDirty(DesignerState& s, EngineApi& engine, const PolygonEditServices& services) {
    if (services.screen && services.canvas) RedrawDirtyRect(s, engine, *services.screen, *services.canvas);
}

}  // namespace

BandPen RubberPen(std::int32_t style) {
    BandPen pen;
    pen.width = 0;
    pen.style = style;
    pen.backMode = 1;
    // With an inverting mix, a second draw at the same coordinates removes the outline again, so
    // erasing needs exactly the values used for drawing.
    pen.mixMode = kInvertMix;
    pen.color = 0;
    pen.backColor = 0;
    return pen;
}

void DrawRubberLine(EngineApi& engine, std::int32_t x1, std::int32_t y1, std::int32_t x2, std::int32_t y2) {
    engine.drawSingleLine(x1, y1, x2, y2, RubberPen(kSolidPen));
}
void DrawRubberBox(EngineApi& engine, std::int32_t x1, std::int32_t y1, std::int32_t x2, std::int32_t y2) {
    engine.drawSingleBox(x1, y1, x2, y2, RubberPen(kSolidPen));
}
void DrawRubberMarquee(EngineApi& engine, std::int32_t x1, std::int32_t y1, std::int32_t x2, std::int32_t y2) {
    engine.drawSingleBox(x1, y1, x2, y2, RubberPen(kDottedPen));
}
void DrawRubberEllipse(EngineApi& engine, std::int32_t x1, std::int32_t y1, std::int32_t x2, std::int32_t y2) {
    engine.drawSingleCircle(x1, y1, x2, y2, RubberPen(kSolidPen));
}
void DrawRubberArc(EngineApi& engine, std::int32_t x1, std::int32_t y1, std::int32_t x2, std::int32_t y2,
                   std::int32_t startX, std::int32_t startY, std::int32_t endX, std::int32_t endY) {
    engine.drawSingleArc(x1, y1, x2, y2, startX, startY, endX, endY, RubberPen(kSolidPen));
}
// Takes no coordinates, because the engine draws from the polygon points it already holds.
void DrawRubberPolygon(EngineApi& engine) { engine.drawSinglePolygon(RubberPen(kSolidPen)); }

// Returns 0 when both corners lie in the form and -1 otherwise. The edges count as inside, and the
// corners may come in either order, since each value is tested alone.
std::int32_t IsInsideFormArea(const DesignerState& s, std::int32_t x1, std::int32_t y1, std::int32_t x2,
                              std::int32_t y2) {
    const std::int32_t width = s.g_lngDrawExtent[0], height = s.g_lngDrawExtent[1];
    auto within = [](std::int32_t v, std::int32_t limit) { return v >= 0 && v <= limit; };
    return within(x1, width) && within(x2, width) && within(y1, height) && within(y2, height) ? 0 : -1;
}

ArcSnap SnapArcToGrid(const DesignerState& s, EngineApi& engine, std::int32_t x, std::int32_t y, std::int32_t width,
                      std::int32_t height, std::int32_t startX, std::int32_t startY, std::int32_t endX,
                      std::int32_t endY) {
    const std::int32_t mode = s.g_lngGridAttachMode;
    ArcSnap r;
    // Mode 1 keeps the box as given. The other modes snap its origin, and only modes above 3 snap
    // the far corner too, so modes 2 and 3 move the box without resizing it.
    r.x = mode == 1 ? x : SnapGridX(s, x);
    r.y = mode == 1 ? y : SnapGridY(s, y);
    const std::int32_t farX = clampToInt32(static_cast<std::int64_t>(r.x) + width);
    const std::int32_t farY = clampToInt32(static_cast<std::int64_t>(r.y) + height);
    r.right = mode > 3 ? SnapGridX(s, farX) : farX;
    r.bottom = mode > 3 ? SnapGridY(s, farY) : farY;

    const std::int64_t newWidth = static_cast<std::int64_t>(r.right) - r.x;
    const std::int64_t newHeight = static_cast<std::int64_t>(r.bottom) - r.y;
    // The arc points are offsets from the box origin and follow a change of size: with width 1000
    // snapped to 1200, a startX of 500 becomes 600. A zero width or height gives no ratio, so the
    // offset is kept.
    r.startX = scaled(startX, newWidth, width).value_or(startX);
    r.startY = scaled(startY, newHeight, height).value_or(startY);
    r.endX = scaled(endX, newWidth, width).value_or(endX);
    r.endY = scaled(endY, newHeight, height).value_or(endY);

    const std::int32_t snap = mode == 1 ? 0 : 1;
    const std::int32_t boxWidth = clampToInt32(newWidth), boxHeight = clampToInt32(newHeight);
    auto attach = [&](std::int32_t& px, std::int32_t& py) {
        // The engine gets copies, so a failed call leaves the scaled point as it was.
        std::int32_t ax = px, ay = py;
        if (engine.arcGridAttach(snap, r.x, r.y, boxWidth, boxHeight, ax, ay) == 0) {
            px = ax;
            py = ay;
        }
    };
    // While one end is being dragged only that end is attached; with other hit codes both are.
    if (s.g_lngHitCode != kHitArcEnd) attach(r.startX, r.startY);
    if (s.g_lngHitCode != kHitArcStart) attach(r.endX, r.endY);

    // The offsets become form coordinates only now, because scaling and attaching work relative to
    // the box.
    r.startX = clampToInt32(static_cast<std::int64_t>(r.startX) + r.x);
    r.startY = clampToInt32(static_cast<std::int64_t>(r.startY) + r.y);
    r.endX = clampToInt32(static_cast<std::int64_t>(r.endX) + r.x);
    r.endY = clampToInt32(static_cast<std::int64_t>(r.endY) + r.y);
    return r;
}

void CutPolygonEdge(DesignerState& s, EngineApi& engine, const PolygonEditServices& services, float x, float y) {
    ClearDirtyRect(s);
    // No grid snap is applied, so the cut is made where the user clicked; a position that cannot
    // be converted counts as 0.
    const std::int32_t formX = ScreenToFormXNoSnap(s, x).value_or(0);
    const std::int32_t formY = ScreenToFormYNoSnap(s, y).value_or(0);
    // The offset comes off before the cut is tried, so the scissors state ends even if the cut
    // fails.
    if (s.g_lngEditState > kScissorsOffset) setObjectKind(services, s.g_lngEditState - kScissorsOffset);
    if (engine.polygonCut(formX, formY) != 0) return;

    // A cut adds one point, so four points become five. The count and the selection box are
    // updated before GetPolygonInfo builds the record for the engine.
    s.g_lngPolygonPointCount += 1;
    TwipsBox box;
    if (engine.polygonGetBoxSize(box) == 0) {
        s.g_lngSelX = {box.x, box.y, box.width, box.height};
        AddDirtyRect(s, box.x, box.y, box.width, box.height);
    }
    GetPolygonInfo(s, s.g_udtPolygonInfo);
    engine.polygonChangeInfo2(s.g_udtPolygonInfo, s.g_udtEffectInfo);
    redrawDirty(s, engine, services);
}

void FinishPolygon(DesignerState& s, EngineApi& engine, const PolygonEditServices& services) {
    AddDirtyRect(s, s.g_lngSelX[0], s.g_lngSelX[1], s.g_lngSelX[2], s.g_lngSelX[3]);
    if (s.g_lngPolyCount < 1) return;
    GetPolygonInfo(s, s.g_udtPolygonInfo);
    if (engine.polygonPut(s.g_udtPolygonInfo, s.g_udtEffectInfo) != 0) {
        // Too few points or no room: the points go, the tool stays armed for a new polygon.
        engine.pushPolygonPoint(0, 0, 0, s.g_lngPolygonKind, s.g_lngPolygonClosed);
        setObjectKind(services, kPolygonToolArmed);
        s.g_lngPolyCount = 0;
        ClearDirtyRect(s);
        ClearEngineClip(engine);
        if (services.canvas) services.canvas->RedrawCanvas();
        return;
    }
    TwipsBox box;
    const bool haveBox = engine.polygonGetBoxSize(box) == 0;
    if (haveBox) s.g_lngSelX = {box.x, box.y, box.width, box.height};
    // Taken over before g_lngPolyCount, the count of points in the polygon being drawn, goes back
    // to 0 for the next one.
    s.g_lngPolygonPointCount = s.g_lngPolyCount;
    setObjectKind(services, kNewPolygonSelected);
    s.g_lngPolyCount = 0;
    if (haveBox) AddDirtyRect(s, box.x, box.y, box.width, box.height);
    redrawDirty(s, engine, services);
    // The next redraw covers the new polygon too.
    ClearDirtyRect(s);
    if (haveBox) AddDirtyRect(s, box.x, box.y, box.width, box.height);
    if (services.panels) services.panels->g_subSetParamWindow();
}

}  // namespace rpt::designer
