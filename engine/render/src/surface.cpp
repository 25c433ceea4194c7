// The surface the back end draws on: the platform's device API unless a test puts its own.
#include "engine/render/surface.h"

#include <vector>

#include "engine/render/dib.h"
#include "engine/render/pixels32.h"

namespace rpt::engine::render {

Surface& platformSurface();  // platform_surface.cpp

namespace {

// Returns a reference to the pointer itself, so that SurfaceOverride can swap it. The platform
// surface is fetched on the first call, even when that call comes from an override.
Surface*& current() {
    static Surface* s = &platformSurface();
    return s;
}

}  // namespace

Surface& surface() { return *current(); }

// Keeps only the replacement's address, so the replacement must outlive the override. Nested
// overrides must end in reverse order, since each puts back the surface it found.
SurfaceOverride::SurfaceOverride(Surface& replacement) : previous_(current()) { current() = &replacement; }
SurfaceOverride::~SurfaceOverride() { current() = previous_; }

namespace {

// A null pen leaves out the last row and column of a rectangle, so the rectangle is one larger.
bool paintRect(Surface& s, Handle dc, const Rect& r, Handle brush, int rop2) {
    const Handle oldPen = s.selectObject(dc, s.getStockObject(kNullPen));
    const Handle oldBrush = s.selectObject(dc, brush);
    const int oldRop = s.setROP2(dc, rop2);
    // Draws only if all three selections succeeded. With the null pen, a rectangle from 0 to 10 is
    // passed as 0 to 11 and covers pixels 0 to 9.
    const bool ok = oldPen && oldBrush && oldRop && s.rectangle(dc, r.left, r.top, r.right + 1, r.bottom + 1);
    // Each setting is put back only if it was replaced, also after a failure, so the caller's
    // brush does not stay selected and can be deleted.
    if (oldRop) s.setROP2(dc, oldRop);
    if (oldBrush) s.selectObject(dc, oldBrush);
    if (oldPen) s.selectObject(dc, oldPen);
    return ok;
}

}  // namespace

// Builds a packed 24-bit DIB in memory, header first and then the rows, and makes the brush from
// it. A missing picture or a size below 1 gives 0.
Handle Surface::createPixelPatternBrush(const PixelPicture& picture) {
    if (!picture.pixels || picture.width < 1 || picture.height < 1) return 0;
    const std::int64_t stride = dibStride(picture.width, 24);
    std::vector<std::uint8_t> dib(static_cast<std::size_t>(kDibHeaderBytes + stride * picture.height), 0);
    // The negative height marks the DIB as top-down, matching the loop, which writes row 0 first.
    writeDibHeader(dib.data(), picture.width, -picture.height, 24, 0);
    const std::size_t width = static_cast<std::size_t>(picture.width);
    for (std::size_t y = 0; y < static_cast<std::size_t>(picture.height); ++y)
        toRow24(picture.pixels.get() + width * y, picture.width, dib.data() + kDibHeaderBytes + static_cast<std::size_t>(stride) * y);
    return createDIBPatternBrush(dib);
}

// Only the null source is caught here; a source without a picture is turned away by
// createPixelPatternBrush.
Handle Surface::createSourcePatternBrush(std::shared_ptr<const PatternSource> source) {
    if (!source) return 0;
    return createPixelPatternBrush({source->width(), source->height(), source->picture()});
}

bool Surface::readPixels(Handle dc, int x, int y, int width, int height, std::span<std::uint32_t> out) {
    // The size test divides instead of multiplying, so a huge width and height cannot overflow it;
    // width is known to be positive by then.
    if (width <= 0 || height <= 0 || out.size() / static_cast<std::size_t>(width) < static_cast<std::size_t>(height))
        return false;
    const Handle memory = createCompatibleDC(dc);
    if (!memory) return false;
    const Handle bitmap = createBitmap(width, height, 24);  // white where the blit leaves it
    const Handle replaced = bitmap ? selectObject(memory, bitmap) : 0;
    std::vector<std::uint8_t> bits;
    // If the bitmap could not be made or selected, bits stays empty and the cleanup below still
    // runs.
    if (replaced) {
        bitBlt(memory, 0, 0, width, height, dc, x, y, kSrcCopy);
        selectObject(memory, replaced);  // all drawing has reached the bitmap
        bits = getDIBits24(bitmap);
    }
    if (bitmap) deleteObject(bitmap);
    deleteDC(memory);
    return toPixels32(bits, width, height, out);
}

// Source and target sizes are equal, so the stretch call copies without scaling. Pixels that
// cannot be converted draw nothing and return false.
bool Surface::drawPixels(Handle dc, int x, int y, int width, int height, std::span<const std::uint32_t> pixels) {
    std::vector<std::uint8_t> bits;
    if (!toPixels24(pixels, width, height, bits)) return false;
    return stretchDIBits(dc, x, y, width, height, bits, width, height, kSrcCopy) != 0;
}

bool Surface::fillRect(Handle dc, const Rect& r, Handle brush) { return paintRect(*this, dc, r, brush, kR2CopyPen); }
bool Surface::invertRect(Handle dc, const Rect& r) {
    // The raster operation inverts what is already on the DC and ignores the brush colour; the
    // white brush is there only so that the interior is painted.
    return paintRect(*this, dc, r, getStockObject(kWhiteBrush), kR2Not);
}

}  // namespace rpt::engine::render
