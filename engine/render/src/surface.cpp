// The surface the back end draws on: the platform's device API unless a test puts its own.
#include "engine/render/surface.h"

namespace rpt::engine::render {

Surface& platformSurface();  // platform_surface.cpp

namespace {

Surface*& current() {
    static Surface* s = &platformSurface();
    return s;
}

}  // namespace

Surface& surface() { return *current(); }

SurfaceOverride::SurfaceOverride(Surface& replacement) : previous_(current()) { current() = &replacement; }
SurfaceOverride::~SurfaceOverride() { current() = previous_; }

namespace {

// A null pen leaves out the last row and column of a rectangle, so the rectangle is one larger.
bool paintRect(Surface& s, Handle dc, const Rect& r, Handle brush, int rop2) {
    const Handle oldPen = s.selectObject(dc, s.getStockObject(kNullPen));
    const Handle oldBrush = s.selectObject(dc, brush);
    const int oldRop = s.setROP2(dc, rop2);
    const bool ok = oldPen && oldBrush && oldRop && s.rectangle(dc, r.left, r.top, r.right + 1, r.bottom + 1);
    if (oldRop) s.setROP2(dc, oldRop);
    if (oldBrush) s.selectObject(dc, oldBrush);
    if (oldPen) s.selectObject(dc, oldPen);
    return ok;
}

}  // namespace

bool Surface::fillRect(Handle dc, const Rect& r, Handle brush) { return paintRect(*this, dc, r, brush, kR2CopyPen); }
bool Surface::invertRect(Handle dc, const Rect& r) {
    return paintRect(*this, dc, r, getStockObject(kWhiteBrush), kR2Not);
}

}  // namespace rpt::engine::render
