#include "designer/core/canvas/dirty_rect.h"

#include <algorithm>
#include <cmath>

#include "designer/core/common/neighbours.h"
#include "designer/core/common/numbers.h"
#include "designer/core/common/ports.h"
#include "designer/core/common/units.h"
#include "designer/core/engine/engine_api.h"
#include "designer/core/state/designer_state.h"

namespace rpt::designer {
namespace {

// Sides of a rectangle in 64 bits, so that the effect room can pass the 32-bit range before the
// result is clamped back into it.
struct Sides {
    std::int64_t left, top, right, bottom;
};

// An effect offset of 0.01 mm in twips, a whole number well inside 64 bits for any 32-bit offset.
std::int64_t offsetTwips(std::int32_t hundredthMm) {
    return static_cast<std::int64_t>(HundredthMmToTwips(hundredthMm));
}

// Grows the sides by the room of the current shadow: its type alone decides, whether or not the
// shadow is switched on.
void addShadowRoom(const EffectAttributes& e, Sides& r) {
    const std::int64_t sx = offsetTwips(e.ShadowOffsetX), sy = offsetTwips(e.ShadowOffsetY);
    switch (e.ShadowType) {
    case 1: r.left -= sx; r.top -= sy; break;
    case 2: r.right += sx; r.top -= sy; break;
    case 3: r.left -= sx; r.bottom += sy; break;
    case 4: r.right += sx; r.bottom += sy; break;
    case 5:  // oblique: the shadow falls three heights to the side
        r.left -= sx;
        r.top -= sy;
        r.left -= 3 * (r.bottom - r.top);
        break;
    case 6:
        r.right += sx;
        r.top -= sy;
        r.right += 3 * (r.bottom - r.top);
        break;
    default: break;  // none, and the inner shadows
    }
}

void add3dRoom(const EffectAttributes& e, Sides& r) {
    if (e.Effect3DOn == 0) return;
    const std::int64_t dx = offsetTwips(e.Effect3DOffsetX), dy = offsetTwips(e.Effect3DOffsetY);
    r.left -= dx;
    r.top -= dy;
    r.right += dx;
    r.bottom += dy;
}

bool isEmpty(const std::array<std::int32_t, 4>& dirty) { return dirty[2] == 0 && dirty[3] == 0; }

// 70 screen pixels in twips; 0 when the screen reports a size that cannot be converted.
std::int64_t clipMargin(const ScreenPort& screen) {
    const std::int64_t m = std::int64_t{kDirtyClipMarginPixels} * screen.metrics().twipsPerPixelX;
    return m == clampToInt32(m) ? m : 0;
}

}  // namespace

void ClearDirtyRect(DesignerState& s) { s.g_lngDirtyRect = {0, 0, 0, 0}; }

void ClearEngineClip(EngineApi& engine) { engine.putClipInfo(0, 0, 0, 0); }

void AddDirtyRect(DesignerState& s, std::int32_t x, std::int32_t y, std::int32_t w, std::int32_t h) {
    NormalizeRect(x, y, w, h);
    Sides r{x, y, std::int64_t{x} + w, std::int64_t{y} + h};
    const auto& d = s.g_lngDirtyRect;
    if (d[2] > 0 || d[3] > 0) {
        r.left = std::min<std::int64_t>(d[0], r.left);
        r.top = std::min<std::int64_t>(d[1], r.top);
        r.right = std::max<std::int64_t>(std::int64_t{d[0]} + d[2], r.right);
        r.bottom = std::max<std::int64_t>(std::int64_t{d[1]} + d[3], r.bottom);
    }
    addShadowRoom(s.g_lngEffectAttr, r);
    add3dRoom(s.g_lngEffectAttr, r);
    r.left = std::max<std::int64_t>(r.left, 0);
    r.top = std::max<std::int64_t>(r.top, 0);
    s.g_lngDirtyRect = {clampToInt32(r.left), clampToInt32(r.top), clampToInt32(r.right - r.left),
                        clampToInt32(r.bottom - r.top)};
}

void PutDirtyClip(const DesignerState& s, EngineApi& engine, const ScreenPort& screen) {
    const auto& d = s.g_lngDirtyRect;
    if (isEmpty(d)) {
        ClearEngineClip(engine);
        return;
    }
    const std::int64_t m = clipMargin(screen);
    engine.putClipInfo(clampToInt32(d[0] - m), clampToInt32(d[1] - m), clampToInt32(d[2] + 2 * m),
                       clampToInt32(d[3] + 2 * m));
}

void RedrawDirtyRect(DesignerState& s, EngineApi& engine, const ScreenPort& screen, CanvasServices& canvas) {
    RedrawDirtyRect(s, engine, screen, [&canvas] { canvas.RedrawCanvas(); });
}

void RedrawDirtyRect(DesignerState& s, EngineApi& engine, const ScreenPort& screen,
                     const std::function<void()>& redrawCanvas) {
    if (s.g_lngDragScrolled == 1) {
        // The visible part moved during the drag: nothing outside the rectangle is known to be right.
        ClearEngineClip(engine);
        if (redrawCanvas) redrawCanvas();
    } else {
        PutDirtyClip(s, engine, screen);
        if (redrawCanvas) redrawCanvas();
        ClearEngineClip(engine);
    }
    ClearDirtyRect(s);
    s.g_lngDragScrolled = 0;
}

}  // namespace rpt::designer
