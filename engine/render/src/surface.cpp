// The surface the back end draws on.
#include "engine/render/surface.h"

namespace rpt::engine::render {

namespace {

// Refuses every call: what the engine draws on until a device layer is plugged in.
class NoDevice final : public Surface {
public:
    Handle createCompatibleDC(Handle) override { return 0; }
    bool deleteDC(Handle) override { return false; }
    Handle createCompatibleBitmap(Handle, int, int) override { return 0; }
    Handle createBitmap(int, int, int) override { return 0; }
    int getDeviceCaps(Handle, int) override { return 0; }
    bool bitmapSize(Handle, int&, int&) override { return false; }
    std::vector<std::uint8_t> getDIBits24(Handle) override { return {}; }
    Handle createPen(int, int, ColorRef) override { return 0; }
    Handle createSolidBrush(ColorRef) override { return 0; }
    Handle createHatchBrush(int, ColorRef) override { return 0; }
    Handle createFontIndirect(const LogFont&) override { return 0; }
    Handle getStockObject(int) override { return 0; }
    Handle selectObject(Handle, Handle) override { return 0; }
    bool deleteObject(Handle) override { return false; }
    int setROP2(Handle, int) override { return 0; }
    int setBkMode(Handle, int) override { return 0; }
    ColorRef setBkColor(Handle, ColorRef) override { return 0xFFFFFFFF; }
    ColorRef setTextColor(Handle, ColorRef) override { return 0xFFFFFFFF; }
    int setMapMode(Handle, int) override { return 0; }
    int setArcDirection(Handle, int) override { return 0; }
    int setStretchBltMode(Handle, int) override { return 0; }
    int selectClipRgn(Handle, Handle) override { return 0; }
    bool setBrushOrg(Handle, int, int) override { return false; }
    bool moveTo(Handle, int, int) override { return false; }
    bool lineTo(Handle, int, int) override { return false; }
    bool rectangle(Handle, int, int, int, int) override { return false; }
    bool ellipse(Handle, int, int, int, int) override { return false; }
    bool arc(Handle, ArcShape, int, int, int, int, int, int, int, int) override { return false; }
    bool poly(Handle, PolyShape, std::span<const Point>) override { return false; }
    bool textOutA(Handle, int, int, std::string_view) override { return false; }
    bool textOutW(Handle, int, int, std::u16string_view) override { return false; }
    bool path(Handle, PathCall) override { return false; }
    bool playEnhMetaFile(Handle, Handle, int, int, int, int) override { return false; }
    int stretchDIBits(Handle, int, int, int, int, std::span<const std::uint8_t>, int, int, std::uint32_t) override {
        return 0;
    }
    bool bitBlt(Handle, int, int, int, int, Handle, int, int, std::uint32_t) override { return false; }
    bool plgBlt(Handle, const Point[3], Handle, int, int, int, int, Handle, int, int) override { return false; }
    int startPage(Handle) override { return 0; }
    int endPage(Handle) override { return 0; }
    Handle createRecordingDC(Handle) override { return 0; }
    bool replay(Handle, Handle, int, int) override { return false; }
};

Surface*& current() {
    static NoDevice none;
    static Surface* s = &none;
    return s;
}

}  // namespace

Surface& surface() { return *current(); }

SurfaceOverride::SurfaceOverride(Surface& replacement) : previous_(current()) { current() = &replacement; }
SurfaceOverride::~SurfaceOverride() { current() = previous_; }

}  // namespace rpt::engine::render
