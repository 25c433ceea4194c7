// Off-screen bitmaps, resampling and masked compositing.
#include "engine/render/offscreen.h"

#include <algorithm>
#include <array>
#include <cstring>
#include <new>
#include <optional>
#include <vector>

#include "engine/render/backend.h"

namespace rpt::engine::render {

namespace {

bool fits(std::span<const std::uint8_t> bits, int width, int height) {
    if (width <= 0 || height <= 0) return false;
    return static_cast<std::int64_t>(bits.size()) >= dibRowBytes(width) * height;
}

Handle memoryBase(const EngineContext& ctx) {
    const i32 k = ctx.outputKind;
    if (k == kOutputNoShapes5 || k == kOutputNoShapes7 || k == kOutputPageBitmap) return ctx.targetDc;
    return ctx.canvasDc ? ctx.canvasDc : ctx.targetDc;
}

Handle memoryDC(Handle base, int width, int height, bool mono, Handle* bitmap, Handle* replaced) {
    Surface& s = surface();
    if (!base || width <= 0 || height <= 0) return 0;
    const Handle dc = s.createCompatibleDC(base);
    if (!dc) return 0;
    const Handle bmp = mono ? s.createCompatibleBitmap(dc, width, height) : s.createBitmap(width, height, 24);
    const Handle old = bmp ? s.selectObject(dc, bmp) : 0;
    if (!old) {
        if (bmp) s.deleteObject(bmp);
        s.deleteDC(dc);
        return 0;
    }
    if (bitmap) *bitmap = bmp;
    if (replaced) *replaced = old;
    return dc;
}

// Reads a memory DC's bitmap after selecting it out (so that all drawing has reached it).
std::vector<std::uint8_t> readBack(Handle dc, Handle bitmap, Handle replaced) {
    Surface& s = surface();
    s.selectObject(dc, replaced);
    std::vector<std::uint8_t> bits = s.getDIBits24(bitmap);
    s.selectObject(dc, bitmap);
    return bits;
}

bool isBlack(std::span<const std::uint8_t> m, std::int64_t at) { return m[at] == 0 && m[at + 1] == 0 && m[at + 2] == 0; }
bool isWhite(std::span<const std::uint8_t> m, std::int64_t at) {
    return m[at] == 255 && m[at + 1] == 255 && m[at + 2] == 255;
}

constexpr std::array<std::array<int, 2>, 8> kNeighbours = {
    {{-1, -1}, {0, -1}, {1, -1}, {1, 0}, {1, 1}, {0, 1}, {-1, 1}, {-1, 0}}};

}  // namespace

std::int64_t dibRowBytes(std::int64_t width) { return width < 0 ? 0 : (width * 3 + 3) / 4 * 4; }

std::int64_t g_intfunGetBitmapFileSize24(std::int64_t width, std::int64_t height) {
    return dibRowBytes(width) * height + kDibInfoHeaderBytes;
}

Handle CreateMemoryDC(const EngineContext& ctx, int width, int height, Handle* bitmap, Handle* replaced) {
    return memoryDC(memoryBase(ctx), width, height, false, bitmap, replaced);
}

Handle CreateCanvasMemoryDC(const EngineContext& ctx, int width, int height, Handle* bitmap, Handle* replaced) {
    return memoryDC(ctx.canvasDc ? ctx.canvasDc : ctx.targetDc, width, height, true, bitmap, replaced);
}

void DeleteMemoryDC(Handle dc, Handle bitmap, Handle replaced) {
    Surface& s = surface();
    if (dc && replaced) s.selectObject(dc, replaced);
    if (bitmap) s.deleteObject(bitmap);
    if (dc) s.deleteDC(dc);
}

void ClearMemoryDC(Handle dc, int width, int height) {
    Surface& s = surface();
    const Handle brush = s.selectObject(dc, s.getStockObject(kWhiteBrush));
    const Handle pen = s.selectObject(dc, s.getStockObject(kWhitePen));
    s.rectangle(dc, 0, 0, width + 1, height + 1);
    if (brush) s.selectObject(dc, brush);
    if (pen) s.selectObject(dc, pen);
}

bool ResampleDib(const EngineContext& ctx, int srcW, int srcH, int dstW, int dstH, std::span<const std::uint8_t> src,
                 std::span<std::uint8_t> dst, int stretchMode) {
    return ResampleDibPart(ctx, srcW, srcH, dstW, dstH, src, Rect{0, 0, dstW, dstH}, dst, stretchMode);
}

bool ResampleDibPart(const EngineContext& ctx, int srcW, int srcH, int dstW, int dstH, std::span<const std::uint8_t> src,
                     const Rect& part, std::span<std::uint8_t> dst, int stretchMode) {
    const int w = part.right - part.left, h = part.bottom - part.top;
    if (!fits(src, srcW, srcH) || !fits(dst, w, h) || dstW <= 0 || dstH <= 0) return false;
    Handle bitmap = 0, replaced = 0;
    const Handle dc = CreateMemoryDC(ctx, w, h, &bitmap, &replaced);
    if (!dc) return false;
    Surface& s = surface();
    s.setStretchBltMode(dc, stretchMode);
    // The whole stretch placed so that the part lands on the bitmap: only the part is stretched.
    s.stretchDIBits(dc, -part.left, -part.top, dstW, dstH, src, srcW, srcH, kSrcCopy);
    const std::vector<std::uint8_t> bits = readBack(dc, bitmap, replaced);
    DeleteMemoryDC(dc, bitmap, replaced);
    const std::size_t need = static_cast<std::size_t>(dibRowBytes(w) * h);
    if (bits.size() < need) return false;
    std::memcpy(dst.data(), bits.data(), need);
    return true;
}

int StretchBitmapToDC(EngineContext&, Handle dst, const Point points[3], Handle src, int width, int height,
                      Handle otherBitmap) {
    Surface& s = surface();
    // The source's bitmap is read while another one stands in for it in the DC.
    const Handle current = s.selectObject(src, otherBitmap);
    if (!current) return 0;
    int bw = 0, bh = 0;
    std::vector<std::uint8_t> bits;
    if (s.bitmapSize(current, bw, bh)) bits = s.getDIBits24(current);
    s.selectObject(src, current);
    width = std::min(width, bw);
    height = std::min(height, bh);
    if (bits.empty() || width <= 0 || height <= 0) return 0;
    // Cut the bitmap to the w x h the caller reads.
    std::vector<std::uint8_t> cut;
    const std::int64_t from = dibRowBytes(bw), to = dibRowBytes(width);
    try {
        cut.assign(static_cast<std::size_t>(to * height), 0);
    } catch (const std::bad_alloc&) {
        return 0;
    }
    for (int y = 0; y < height; ++y)
        std::memcpy(cut.data() + y * to, bits.data() + y * from, static_cast<std::size_t>(width) * 3);
    s.setStretchBltMode(dst, kHalftone);
    s.stretchDIBits(dst, points[0].x, points[0].y, points[1].x - points[0].x, points[2].y - points[0].y, cut, width,
                    height, kSrcCopy);
    return 1;
}

int g_intfunStretchBitmap(EngineContext& ctx, Handle dc, const Point points[3], Handle src, int width, int height,
                          Handle otherBitmap) {
    const Route r = RouteTargetDC(ctx, dc);
    int result = 0;
    for (const Dest& d : {r.primary, r.secondary}) {
        if (!d.dc) continue;
        const Point moved[3] = {{points[0].x, points[0].y + d.dy}, {points[1].x, points[1].y + d.dy},
                                {points[2].x, points[2].y + d.dy}};
        result = StretchBitmapToDC(ctx, d.dc, moved, src, width, height, otherBitmap);
    }
    return result;
}

void CopyMaskedPixels(std::span<std::uint8_t> result, std::span<const std::uint8_t> image,
                      std::span<const std::uint8_t> mask, int width, int height) {
    if (!fits(result, width, height) || !fits(image, width, height) || !fits(mask, width, height)) return;
    const std::int64_t row = dibRowBytes(width);
    for (int y = 0; y < height; ++y)
        for (int x = 0; x < width; ++x) {
            const std::int64_t at = y * row + x * 3;
            if (!isWhite(mask, at)) std::memcpy(&result[at], &image[at], 3);
        }
}

namespace {

// The weighted mean of a pixel's 3 x 3 neighbourhood in 24-bit rows; none when nothing counts.
std::optional<std::array<std::uint8_t, 3>> smoothedValue(int weight, std::span<const std::uint8_t> in, int x, int y,
                                                         int width, int height, std::int64_t rowBytes) {
    std::array<std::uint8_t, 3> v{};
    const auto channel = [&](int px, int py, int c) { return in[static_cast<std::size_t>(py * rowBytes + px * 3 + c)]; };
    if (!MeanAround(weight, x, y, width, height, channel, v)) return std::nullopt;
    return v;
}

}  // namespace

void SmoothPixel(int weight, std::span<std::uint8_t> out, std::span<const std::uint8_t> in, int x, int y, int width,
                 int height, std::int64_t rowBytes) {
    const auto v = smoothedValue(weight, in, x, y, width, height, rowBytes);
    if (v) std::memcpy(&out[static_cast<std::size_t>(std::int64_t{y} * rowBytes + std::int64_t{x} * 3)], v->data(), 3);
}

namespace {

// For each pattern of inside (pure black) neighbours, bit i for kNeighbours[i]: the length of
// their one cyclic run and the run's first position; length 0 when there is none, when all eight
// are inside, or when they are broken up.
struct NeighbourRun {
    std::uint8_t length = 0, start = 0;
};
constexpr std::array<NeighbourRun, 256> neighbourRuns() {
    std::array<NeighbourRun, 256> runs{};
    for (int pattern = 0; pattern < 256; ++pattern) {
        int n = 0, starts = 0, start = 0;
        for (int i = 0; i < 8; ++i) {
            const bool in = (pattern >> i) & 1, before = (pattern >> ((i + 7) % 8)) & 1;
            n += in;
            if (in && !before) start = i, ++starts;
        }
        if (n != 0 && n != 8 && starts == 1)
            runs[static_cast<std::size_t>(pattern)] = {static_cast<std::uint8_t>(n), static_cast<std::uint8_t>(start)};
    }
    return runs;
}
constexpr std::array<NeighbourRun, 256> kNeighbourRuns = neighbourRuns();

}  // namespace

std::vector<MaskEdgePixel> FindMaskEdges(std::span<const std::uint8_t> mask, int width, int height) {
    if (!fits(mask, width, height)) return {};
    const std::int64_t row = dibRowBytes(width);
    // The mask as one byte a pixel with a border of outside pixels, so that every pixel's eight
    // neighbours are read without bounds tests.
    const std::size_t paddedWidth = static_cast<std::size_t>(width) + 2;
    std::vector<std::uint8_t> inside(paddedWidth * (static_cast<std::size_t>(height) + 2), 0);
    bool anyInside = false, anyOutside = false;
    for (int y = 0; y < height; ++y) {
        std::uint8_t* to = &inside[(static_cast<std::size_t>(y) + 1) * paddedWidth + 1];
        for (int x = 0; x < width; ++x) {
            to[x] = isBlack(mask, y * row + x * 3) ? 1 : 0;
            (to[x] ? anyInside : anyOutside) = true;
        }
    }
    if (!anyInside || !anyOutside) return {};

    // Only outside pixels along the mask's edge are smoothed: collect them with their runs instead
    // of keeping a run for every pixel.
    struct Edge {
        int x, y;
        std::uint8_t start;
    };
    std::vector<Edge> firstPass, secondPass;
    const std::ptrdiff_t pw = static_cast<std::ptrdiff_t>(paddedWidth);
    const std::ptrdiff_t offsets[8] = {-pw - 1, -pw, -pw + 1, 1, pw + 1, pw, pw - 1, -1};
    for (int y = 0; y < height; ++y) {
        const std::uint8_t* at = &inside[(static_cast<std::size_t>(y) + 1) * paddedWidth + 1];
        for (int x = 0; x < width; ++x, ++at) {
            if (*at) continue;
            unsigned pattern = 0;
            for (int i = 0; i < 8; ++i) pattern |= static_cast<unsigned>(at[offsets[i]]) << i;
            if (pattern == 0) continue;
            const NeighbourRun run = kNeighbourRuns[pattern];
            if (run.length == 4) firstPass.push_back({x, y, run.start});
            else if (run.length == 3) secondPass.push_back({x, y, run.start});
        }
    }
    // The first pass's pixels marked in the bordered map, where the second pass looks for them
    // (the border is never marked).
    constexpr std::uint8_t kMarked = 2;
    const auto cell = [&](int x, int y) -> std::uint8_t& {
        return inside[(static_cast<std::size_t>(y) + 1) * paddedWidth + static_cast<std::size_t>(x) + 1];
    };
    for (const Edge& e : firstPass) cell(e.x, e.y) = kMarked;
    const auto markedAt = [&](const Edge& e, int position) {
        return cell(e.x + kNeighbours[position][0], e.y + kNeighbours[position][1]) == kMarked;
    };

    std::vector<MaskEdgePixel> edges;
    edges.reserve(firstPass.size() + secondPass.size());
    for (const Edge& e : firstPass) edges.push_back({e.x, e.y, 2});
    for (const Edge& e : secondPass) {
        // Runs centred on an edge neighbour (1, 3, 5) are corners; the others are straight edges,
        // smoothed only next to a pixel that the first pass blended.
        const bool corner = e.start == 1 || e.start == 3 || e.start == 5;
        if (corner || markedAt(e, (e.start + 7) % 8) || markedAt(e, (e.start + 3) % 8)) edges.push_back({e.x, e.y, 4});
    }
    return edges;
}

void SmoothMaskEdges(std::span<std::uint8_t> image, std::span<const std::uint8_t> mask, int width, int height) {
    if (!fits(image, width, height)) return;
    const std::vector<MaskEdgePixel> edges = FindMaskEdges(mask, width, height);
    const std::int64_t row = dibRowBytes(width);
    // Every new value is computed from the picture as it was before any is written.
    struct Smoothed {
        std::int64_t at;
        std::array<std::uint8_t, 3> value;
    };
    std::vector<Smoothed> out;
    out.reserve(edges.size());
    for (const MaskEdgePixel& e : edges)
        if (const auto v = smoothedValue(e.weight, image, e.x, e.y, width, height, row))
            out.push_back({e.y * row + std::int64_t{e.x} * 3, *v});
    for (const Smoothed& s : out) std::memcpy(&image[static_cast<std::size_t>(s.at)], s.value.data(), 3);
}

int m_intfunMaskBlend(EngineContext& ctx, Handle dc, int x, int y, int srcW, int srcH, int dstW, int dstH,
                      std::span<const std::uint8_t> image, std::span<const std::uint8_t> mask) {
    if (!fits(image, srcW, srcH) || !fits(mask, srcW, srcH) || dstW <= 0 || dstH <= 0) return 0;
    // Only the part this draw produces (on a printed page the band's rows, margins and all, so
    // that the smoothed edge reads the rows beside the band) is resampled and composited.
    const PixelBox part = drawnPart(ctx, x, y, dstW, dstH);
    if (part.empty()) return 1;
    const int w = part.width, h = part.height;
    const std::size_t bytes = static_cast<std::size_t>(dibRowBytes(w) * h);
    std::vector<std::uint8_t> result, scaledImage, scaledMask;
    const bool resample = srcW != dstW || srcH != dstH || w != dstW || h != dstH;
    try {
        result.resize(bytes);
        if (resample) {
            scaledImage.resize(bytes);
            scaledMask.resize(bytes);
        }
    } catch (const std::bad_alloc&) {
        return 0;
    }
    if (resample) {
        const Rect wanted{part.x - x, part.y - y, part.x - x + w, part.y - y + h};
        // Black-on-white keeps the thin black parts of the mask.
        if (!ResampleDibPart(ctx, srcW, srcH, dstW, dstH, mask, wanted, scaledMask, kBlackOnWhite)) return 0;
        if (!ResampleDibPart(ctx, srcW, srcH, dstW, dstH, image, wanted, scaledImage, kHalftone)) return 0;
        image = scaledImage;
        mask = scaledMask;
    }
    Handle bitmap = 0, replaced = 0;
    const Handle mem = CreateMemoryDC(ctx, w, h, &bitmap, &replaced);
    if (!mem) return 0;
    g_intfunBitBltFrom(ctx, mem, 0, 0, w, h, part.x, part.y, kSrcCopy);
    const std::vector<std::uint8_t> background = readBack(mem, bitmap, replaced);
    DeleteMemoryDC(mem, bitmap, replaced);
    if (background.size() < bytes) return 0;
    std::memcpy(result.data(), background.data(), bytes);
    CopyMaskedPixels(result, image, mask, w, h);
    SmoothMaskEdges(result, mask, w, h);
    g_intfunSetStretchBltMode(ctx, dc, kBlackOnWhite);
    g_intfunStretchDIBits(ctx, dc, part.x, part.y, w, h, result, w, h, kSrcCopy);
    return 1;
}

}  // namespace rpt::engine::render
