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

}  // namespace rpt::engine::render
