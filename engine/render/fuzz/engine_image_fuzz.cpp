// Draws arbitrary bytes as one kind of picture (chosen at build time) on a surface that only
// records, through the engine's decoder of that kind: the result is one of the drawers' codes, and
// every picture handed to the device covers the rows and columns it claims.
#include <cstddef>
#include <cstdint>
#include <span>

#include "engine/render/backend.h"
#include "engine/render/images.h"
#include "recording_surface.h"

namespace {

using namespace rpt::engine::render;

class CheckingSurface final : public testing::RecordingSurface {
public:
    int stretchDIBits(Handle dc, int x, int y, int w, int h, std::span<const std::uint8_t> bits, int sw, int sh,
                      std::uint32_t rop) override {
        const auto need = rpt::image::dibImageBytes(sw, sh, 24);
        if (!need || bits.size() < *need) __builtin_trap();
        calls.clear();  // the record of calls is not needed, only the check
        return RecordingSurface::stretchDIBits(dc, x, y, w, h, bits, sw, sh, rop);
    }
};

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    CheckingSurface checking;
    SurfaceOverride use(checking);
    auto ctx = rpt::engine::createContext();
    if (!ctx) return 0;
    ctx->outputKind = kOutputScreen;
    ctx->targetDc = ctx->canvasDc = checking.createCompatibleDC(0);
    const std::span<const std::uint8_t> bytes(data, size);
    const ImagePlacement at{100, 96, static_cast<int>(size % 3) * 150, 5, 7, 64, 48, kRopSrcCopy};
    int rc = 0;
#if defined(ENGINE_IMAGE_BMP)
    rc = drawBitmapBytes(*ctx, ctx->targetDc, bytes, at);
#elif defined(ENGINE_IMAGE_EMF)
    rc = drawMetafileBytes(*ctx, ctx->targetDc, bytes, at);
#elif defined(ENGINE_IMAGE_JPEG)
    rc = g_intfunDrawJpegData(*ctx, bytes, ctx->targetDc, at);
#elif defined(ENGINE_IMAGE_PNG)
    int flush = 1;
    DrawnRect drawn;
    rc = g_intfunDrawPngData(*ctx, bytes, ctx->targetDc, at, flush, drawn);
    if (flush != 0 && flush != 1) __builtin_trap();
#elif defined(ENGINE_IMAGE_TIFF)
    rc = g_intfunDrawTiffData(*ctx, bytes, ctx->targetDc, at);
#endif
    if (rc > 0 || rc < kImageBadOffset) __builtin_trap();
    return 0;
}
