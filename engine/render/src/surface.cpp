// The surface the back end draws on: the platform's device API unless a test puts its own.
#include "engine/render/surface.h"

#include <vector>

#include "engine/render/dib.h"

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

Handle Surface::createPixelPatternBrush(PixelPicture&& picture) {
    if (!picture.pixels || picture.width < 1 || picture.height < 1) return 0;
    const std::int64_t stride = dibStride(picture.width, 24);
    std::vector<std::uint8_t> dib(static_cast<std::size_t>(kDibHeaderBytes + stride * picture.height), 0);
    writeDibHeader(dib.data(), picture.width, -picture.height, 24, 0);
    for (int y = 0; y < picture.height; ++y) {
        const std::uint32_t* from = picture.pixels.get() + static_cast<std::size_t>(picture.width) * static_cast<std::size_t>(y);
        std::uint8_t* to = dib.data() + kDibHeaderBytes + static_cast<std::size_t>(stride) * static_cast<std::size_t>(y);
        for (int x = 0; x < picture.width; ++x, to += 3) {
            to[0] = static_cast<std::uint8_t>(from[x]);
            to[1] = static_cast<std::uint8_t>(from[x] >> 8);
            to[2] = static_cast<std::uint8_t>(from[x] >> 16);
        }
    }
    return createDIBPatternBrush(dib);
}

bool Surface::fillRect(Handle dc, const Rect& r, Handle brush) { return paintRect(*this, dc, r, brush, kR2CopyPen); }
bool Surface::invertRect(Handle dc, const Rect& r) {
    return paintRect(*this, dc, r, getStockObject(kWhiteBrush), kR2Not);
}

}  // namespace rpt::engine::render
