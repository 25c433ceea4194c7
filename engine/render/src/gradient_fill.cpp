// Gradient fills: the tone curve, the seven generators, the gradient state and its brush.
//
// Every generator reduces a pixel to a step n of some count and looks its colour up in a ramp made
// once per image, so the per-pixel work is integer arithmetic and one lookup. Rows depend on the
// ramps only, not on each other, so a large picture's rows are written in bands on several threads. The generators write
// either 24-bit DIB rows or the 32-bit pixels a brush takes as they are; a brush is made from the
// latter, so a fill costs one pass over the pixels and no conversion.
#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <new>
#include <utility>

#include "base/export.h"
#include "engine/export_guard.h"
#include "engine/render/backend.h"
#include "engine/render/dib.h"
#include "engine/render/fill.h"
#include "engine/render/gradient.h"
#include "engine/render/gradient_cache.h"
#include "platform/bands.h"

namespace rpt::engine::render {

const std::array<std::uint16_t, 301> GradientCurve = {
    0, 4, 8, 11, 14, 18, 21, 24, 27, 30, 33, 36, 38, 41, 43, 45, 47, 49, 51, 53, 55, 57, 59, 61, 63,
    65, 67, 68, 70, 71, 73, 75, 77, 78, 80, 82, 83, 85, 87, 88, 90, 92, 93, 95, 97, 98, 100, 102, 103, 105,
    107, 108, 110, 111, 112, 114, 115, 116, 118, 119, 120, 122, 123, 124, 126, 127, 128, 130, 131, 132, 134, 135, 136, 138, 139,
    140, 142, 143, 144, 145, 146, 148, 150, 151, 152, 154, 155, 156, 158, 159, 160, 162, 163, 164, 165, 166, 167, 168, 169, 170,
    171, 172, 173, 174, 175, 176, 177, 178, 179, 180, 181, 182, 183, 184, 185, 186, 187, 188, 189, 190, 191, 192, 193, 194, 195,
    196, 197, 198, 199, 200, 201, 202, 203, 204, 205, 206, 207, 208, 209, 210, 211, 212, 213, 214, 215, 216, 217, 218, 219, 220,
    221, 222, 223, 224, 225, 226, 227, 228, 229, 230, 231, 232, 233, 234, 235, 236, 237, 238, 239, 240, 241, 242, 243, 244, 245,
    246, 247, 248, 249, 250, 251, 252, 253, 254, 255, 256, 257, 258, 259, 260, 261, 261, 262, 263, 263, 264, 265, 265, 266, 267,
    267, 268, 269, 269, 270, 271, 271, 272, 273, 273, 274, 275, 275, 276, 277, 277, 278, 278, 278, 279, 279, 279, 280, 280, 280,
    281, 281, 281, 282, 282, 282, 283, 283, 283, 284, 284, 284, 285, 285, 285, 286, 286, 286, 287, 287, 287, 288, 288, 288, 289,
    289, 289, 290, 290, 290, 291, 291, 291, 292, 292, 292, 293, 293, 293, 294, 294, 294, 294, 294, 294, 295, 295, 295, 295, 295,
    295, 296, 296, 296, 296, 296, 296, 297, 297, 297, 297, 297, 297, 298, 298, 298, 298, 298, 298, 299, 299, 299, 299, 299, 299,
    300
};

namespace {

struct Rgb {
    u8 blue = 0, green = 0, red = 0;
};

int redOf(ColorRef c) { return static_cast<int>(c & 0xFF); }
int greenOf(ColorRef c) { return static_cast<int>((c >> 8) & 0xFF); }
int blueOf(ColorRef c) { return static_cast<int>((c >> 16) & 0xFF); }

Rgb blend(ColorRef p, ColorRef q, int n, int count) {
    return {static_cast<u8>(m_intfunBlendComponent(blueOf(p), blueOf(q), n, count)),
            static_cast<u8>(m_intfunBlendComponent(greenOf(p), greenOf(q), n, count)),
            static_cast<u8>(m_intfunBlendComponent(redOf(p), redOf(q), n, count))};
}

// blend(p, q, n, count) for n = 0..last.
std::vector<Rgb> ramp(ColorRef p, ColorRef q, int count, int last) {
    std::vector<Rgb> r(static_cast<std::size_t>(std::max(last, 0)) + 1);
    for (int n = 0; n <= last; ++n) r[static_cast<std::size_t>(n)] = blend(p, q, n, count);
    return r;
}

// The rows a generator writes: 24-bit blue-green-red rows padded to `pad` bytes beyond the pixels
// (the packed DIB), or 32-bit 0xFFRRGGBB pixels, the surface's own format, which a brush takes
// without a conversion. A generator turns its colour ramps into the rows' Pixel once and writes
// through a Row of one y at a time, so a pixel costs a lookup and a store.
class Bgr24Rows {
public:
    using Pixel = Rgb;
    Bgr24Rows(u8* pixels, int width, int height, int pad)
        : pixels_(pixels), width_(width), height_(height), stride_(static_cast<std::size_t>(width) * 3 + pad) {}
    static const std::vector<Rgb>& pixels(const std::vector<Rgb>& colours) { return colours; }
    struct Row {
        u8* at;
        void put(int x, Rgb c) const {
            u8* p = at + static_cast<std::size_t>(x) * 3;
            p[0] = c.blue, p[1] = c.green, p[2] = c.red;
        }
    };
    int width() const { return width_; }
    int height() const { return height_; }
    Row row(int y) const { return {pixels_ + stride_ * static_cast<std::size_t>(y)}; }
    // Every row a copy of row 0.
    void repeatFirstRow() const {
        for (int y = 1; y < height_; ++y)
            std::memcpy(pixels_ + stride_ * static_cast<std::size_t>(y), pixels_, static_cast<std::size_t>(width_) * 3);
    }

private:
    u8* pixels_;
    int width_, height_;
    std::size_t stride_;
};

class Xrgb32Rows {
public:
    using Pixel = std::uint32_t;
    Xrgb32Rows(std::uint32_t* pixels, int width, int height) : pixels_(pixels), width_(width), height_(height) {}
    static std::uint32_t pack(Rgb c) {
        return 0xFF000000u | std::uint32_t{c.red} << 16 | std::uint32_t{c.green} << 8 | c.blue;
    }
    static std::vector<std::uint32_t> pixels(const std::vector<Rgb>& colours) {
        std::vector<std::uint32_t> out(colours.size());
        std::transform(colours.begin(), colours.end(), out.begin(), pack);
        return out;
    }
    struct Row {
        std::uint32_t* at;
        void put(int x, std::uint32_t c) const { at[x] = c; }
    };
    int width() const { return width_; }
    int height() const { return height_; }
    Row row(int y) const { return {pixels_ + static_cast<std::size_t>(width_) * static_cast<std::size_t>(y)}; }
    void repeatFirstRow() const {
        for (int y = 1; y < height_; ++y)
            std::memcpy(pixels_ + static_cast<std::size_t>(width_) * static_cast<std::size_t>(y), pixels_,
                        static_cast<std::size_t>(width_) * 4);
    }

private:
    std::uint32_t* pixels_;
    int width_, height_;
};

// Position of each column or row in thousandths of the side, from the left/top or from the right.
std::vector<int> fractions(int side, bool reversed) {
    std::vector<int> f(static_cast<std::size_t>(side));
    for (int i = 0; i < side; ++i) f[static_cast<std::size_t>(i)] = (reversed ? side - i - 1 : i) * 1000 / side;
    return f;
}

bool firstIsA(int variant) { return variant == 1 || variant == 3; }
bool knownVariant(int variant) { return variant >= 1 && variant <= 4; }

// The steps along one side: `side` steps straight, or mirrored about the centre for variants 3, 4.
std::vector<Rgb> sideRamp(int variant, int side, ColorRef a, ColorRef b) {
    const ColorRef first = firstIsA(variant) ? a : b, second = firstIsA(variant) ? b : a;
    std::vector<Rgb> out(static_cast<std::size_t>(side));
    if (variant <= 2) {
        const auto r = ramp(first, second, side, side - 1);
        std::copy(r.begin(), r.end(), out.begin());
        return out;
    }
    const int half = side / 2;
    const auto down = ramp(first, second, half, half);
    const auto up = ramp(second, first, half, side - half);
    for (int i = 0; i < side; ++i)
        out[static_cast<std::size_t>(i)] = i < half ? down[static_cast<std::size_t>(i)] : up[static_cast<std::size_t>(i - half)];
    return out;
}

ColorRef shaded(ColorRef c, int shade) {
    auto one = [shade](int v) {
        if (shade < 50) v -= (50 - shade) * 2 * v / 100;
        else if (shade > 50) v += (shade * 2 - 100) * (255 - v) / 100;
        return static_cast<ColorRef>(std::clamp(v, 0, 255));
    };
    return one(redOf(c)) | one(greenOf(c)) << 8 | one(blueOf(c)) << 16;
}

}  // namespace

int m_intfunBlendComponent(int a, int b, int n, int count) {
    if (a == b) return a;
    std::int64_t t = count == 1 ? 300 : std::int64_t{n} * 300 / (count - 1);
    t = std::clamp<std::int64_t>(t, 0, 300);
    const int v = a < b ? a + GradientCurve[static_cast<std::size_t>(t)] * (b - a) / 300
                        : b + GradientCurve[static_cast<std::size_t>(300 - t)] * (a - b) / 300;
    return std::clamp(v, 0, 255);
}

namespace {

// Runs row(y) for every row, in order, on this thread.
struct EveryRow {
    int height;
    template <typename Row>
    void operator()(const Row& row) const {
        for (int y = 0; y < height; ++y) row(y);
    }
};

// Runs row(y) for every row, the rows split into `bands` bands run on the thread pool's free threads.
struct RowBands {
    int height, bands;
    template <typename Row>
    void operator()(const Row& row) const {
        rpt::platform::runRowBands(height, bands, [&row](int first, int count) {
            for (int y = first; y < first + count; ++y) row(y);
        });
    }
};

// The generators on either kind of rows: each makes its ramps, then writes each row through
// forRows (EveryRow or RowBands). Those of codes 101 to 105 leave the rows as they were for a
// variant they do not know.
template <typename Rows, typename ForRows>
void topBottom(int variant, const Rows& img, ColorRef a, ColorRef b, const ForRows& forRows) {
    if (!knownVariant(variant)) return;
    const auto rows = img.pixels(sideRamp(variant, img.height(), a, b));
    forRows([&](int y) {
        const auto row = img.row(y);
        const auto c = rows[static_cast<std::size_t>(y)];
        for (int x = 0; x < img.width(); ++x) row.put(x, c);
    });
}

// One row, copied to every other row.
template <typename Rows, typename ForRows>
void leftRight(int variant, const Rows& img, ColorRef a, ColorRef b, const ForRows&) {
    if (!knownVariant(variant)) return;
    const auto columns = img.pixels(sideRamp(variant, img.width(), a, b));
    const auto row = img.row(0);
    for (int x = 0; x < img.width(); ++x) row.put(x, columns[static_cast<std::size_t>(x)]);
    img.repeatFirstRow();
}

template <typename Rows, typename ForRows>
void diagonal(int fromTopLeft, int variant, const Rows& img, ColorRef a, ColorRef b, const ForRows& forRows) {
    if (!knownVariant(variant)) return;
    const int width = img.width(), height = img.height();
    const ColorRef first = firstIsA(variant) ? a : b, second = firstIsA(variant) ? b : a;
    const bool folded = variant >= 3;
    const auto steps = img.pixels(folded ? ramp(first, second, 1000, 1000) : ramp(first, second, 2000, 2000));
    const auto fx = fractions(width, fromTopLeft == 0), fy = fractions(height, false);
    forRows([&](int y) {
        const auto row = img.row(y);
        const int f = fy[static_cast<std::size_t>(y)];
        for (int x = 0; x < width; ++x) {
            int m = fx[static_cast<std::size_t>(x)] + f;
            if (folded && m > 1000) m = 2000 - m;
            row.put(x, steps[static_cast<std::size_t>(m)]);
        }
    });
}

template <typename Rows, typename ForRows>
void corner(int variant, const Rows& img, ColorRef a, ColorRef b, const ForRows& forRows) {
    if (!knownVariant(variant)) return;
    const int width = img.width(), height = img.height();
    const auto alongX = img.pixels(ramp(a, b, width, width - 1)), alongY = img.pixels(ramp(a, b, height, height - 1));
    const auto fx = fractions(width, false), gx = fractions(width, true), fy = fractions(height, false);
    forRows([&](int y) {
        const auto row = img.row(y);
        const int f = fy[static_cast<std::size_t>(y)];
        for (int x = 0; x < width; ++x) {
            const auto ux = static_cast<std::size_t>(x);
            typename Rows::Pixel c;
            switch (variant) {
                case 1: c = fx[ux] < f ? alongY[y] : alongX[ux]; break;
                case 2: c = gx[ux] < f ? alongY[y] : alongX[static_cast<std::size_t>(width - x - 1)]; break;
                case 3: c = gx[ux] < f ? alongX[ux] : alongY[static_cast<std::size_t>(height - y - 1)]; break;
                default: c = fx[ux] < f ? alongX[static_cast<std::size_t>(width - x - 1)] : alongY[static_cast<std::size_t>(height - y - 1)]; break;
            }
            row.put(x, c);
        }
    });
}

template <typename Rows, typename ForRows>
void fromCenter(int variant, const Rows& img, ColorRef a, ColorRef b, const ForRows& forRows) {
    const int width = img.width(), height = img.height();
    const ColorRef first = variant == 1 ? a : b, second = variant == 1 ? b : a;
    const int halfW = width / 2, halfH = height / 2;
    const auto alongX = img.pixels(ramp(first, second, halfW, width));
    const auto alongY = img.pixels(ramp(first, second, halfH, height));
    const auto fx = fractions(width, false), gx = fractions(width, true), fy = fractions(height, false);
    auto at = [](const auto& r, int n) { return r[static_cast<std::size_t>(std::max(n, 0))]; };
    forRows([&](int y) {
        const auto row = img.row(y);
        const int f = fy[static_cast<std::size_t>(y)];
        for (int x = 0; x < width; ++x) {
            const auto ux = static_cast<std::size_t>(x);
            typename Rows::Pixel c;
            if (fx[ux] < f) c = gx[ux] < f ? at(alongY, y - halfH) : at(alongX, halfW - x - 1);
            else c = gx[ux] < f ? at(alongX, x - halfW) : at(alongY, halfH - y - 1);
            row.put(x, c);
        }
    });
}

template <typename Rows, typename ForRows>
void radial(int variant, const Rows& img, ColorRef a, ColorRef b, const ForRows& forRows) {
    const int width = img.width(), height = img.height();
    const ColorRef first = variant == 1 ? a : b, second = variant == 1 ? b : a;
    const auto rings = img.pixels(ramp(first, second, 10000, 10000));
    const int cx = std::max(width / 2, 1), cy = std::max(height / 2, 1);
    std::vector<int> dx2(static_cast<std::size_t>(width));
    for (int x = 0; x < width; ++x) {
        const int d = std::abs(cx - x) * 100 / cx;
        dx2[static_cast<std::size_t>(x)] = d * d;
    }
    forRows([&](int y) {
        const auto row = img.row(y);
        const int d = std::abs(cy - y) * 100 / cy;
        for (int x = 0; x < width; ++x)
            row.put(x, rings[static_cast<std::size_t>(std::min(dx2[static_cast<std::size_t>(x)] + d * d, 10000))]);
    });
}

// Whether the generator of the code writes every pixel for the variant.
bool coversEveryPixel(int fill, int variant) { return fill >= 106 || knownVariant(variant); }

// The colours a gradient runs between: colour 1 to colour 2, or to colour 1 shaded.
std::pair<ColorRef, ColorRef> endsOf(const GradientState& g) {
    const auto c1 = static_cast<ColorRef>(g.color1);
    return {c1, g.colorCount == 1 ? shaded(c1, g.shade) : static_cast<ColorRef>(g.color2)};
}

// The picture's size for a box of width x height: one column for code 101 and one row for 102;
// false when there is no picture (no gradient code, an empty side, or past kMaxGradientBytes as a
// 24-bit image).
bool gradientSize(const GradientState& g, int& width, int& height) {
    if (!isGradientFill(g.fill) || width < 1 || height < 1) return false;
    if (g.fill == 101) width = 1;
    if (g.fill == 102) height = 1;
    return dibStride(width, 24) * height <= kMaxGradientBytes;
}

template <typename Rows, typename ForRows>
void generate(const GradientState& g, const Rows& img, const ForRows& forRows) {
    const auto [a, b] = endsOf(g);
    switch (g.fill) {
        case 101: topBottom(g.variant, img, a, b, forRows); break;
        case 102: leftRight(g.variant, img, a, b, forRows); break;
        case 103: diagonal(1, g.variant, img, a, b, forRows); break;
        case 104: diagonal(0, g.variant, img, a, b, forRows); break;
        case 105: corner(g.variant, img, a, b, forRows); break;
        case 106: fromCenter(g.variant, img, a, b, forRows); break;
        default: radial(g.variant, img, a, b, forRows); break;
    }
}

}  // namespace

void m_subGradTopBottom(int variant, u8* pixels, int width, int height, int pad, ColorRef a, ColorRef b) {
    if (width >= 1 && height >= 1) topBottom(variant, Bgr24Rows(pixels, width, height, pad), a, b, EveryRow{height});
}

void m_subGradLeftRight(int variant, u8* pixels, int width, int height, int pad, ColorRef a, ColorRef b) {
    if (width >= 1 && height >= 1) leftRight(variant, Bgr24Rows(pixels, width, height, pad), a, b, EveryRow{height});
}

void m_subGradDiagonal(int fromTopLeft, int variant, u8* pixels, int width, int height, int pad, ColorRef a,
                       ColorRef b) {
    if (width >= 1 && height >= 1)
        diagonal(fromTopLeft, variant, Bgr24Rows(pixels, width, height, pad), a, b, EveryRow{height});
}

void m_subGradCorner(int variant, u8* pixels, int width, int height, int pad, ColorRef a, ColorRef b) {
    if (width >= 1 && height >= 1) corner(variant, Bgr24Rows(pixels, width, height, pad), a, b, EveryRow{height});
}

void m_subGradFromCenter(int variant, u8* pixels, int width, int height, int pad, ColorRef a, ColorRef b) {
    if (width >= 1 && height >= 1) fromCenter(variant, Bgr24Rows(pixels, width, height, pad), a, b, EveryRow{height});
}

void m_subGradRadial(int variant, u8* pixels, int width, int height, int pad, ColorRef a, ColorRef b) {
    if (width >= 1 && height >= 1) radial(variant, Bgr24Rows(pixels, width, height, pad), a, b, EveryRow{height});
}

void m_subSetGradientInfo(EngineContext& ctx, int colorCount, ColorRef color1, ColorRef color2, int shade, int fill,
                          int variant) {
    GradientState& g = ctx.gradient;
    g.set = 1;
    g.colorCount = colorCount <= 1 ? 1 : 2;
    g.color1 = static_cast<i32>(color1);
    g.color2 = static_cast<i32>(color2);
    g.shade = std::clamp(shade, 0, 100);
    g.fill = fill;
    g.variant = std::clamp(variant, 1, 4);
}

std::vector<u8> makeGradientImage(const GradientState& g, int width, int height) {
    if (!gradientSize(g, width, height)) return {};
    const std::int64_t row = dibStride(width, 24);
    std::vector<u8> dib(static_cast<std::size_t>(kDibHeaderBytes + row * height), 0);
    writeDibHeader(dib.data(), width, -height, 24, 0);
    generate(g, Bgr24Rows(dib.data() + kDibHeaderBytes, width, height, static_cast<int>(row) - 3 * width),
             EveryRow{height});
    return dib;
}

namespace {

// The picture of g at width x height (its picture's own size), written into `buffer` (width x
// height pixels) or, when null, into a new one.
PixelPicture makePictureInto(const GradientState& g, int width, int height, std::shared_ptr<std::uint32_t[]> buffer) {
    const std::size_t count = static_cast<std::size_t>(width) * static_cast<std::size_t>(height);
    if (!buffer) buffer.reset(new (std::nothrow) std::uint32_t[count]);  // every pixel is written below
    if (!buffer) return {};
    if (!coversEveryPixel(g.fill, g.variant)) std::fill_n(buffer.get(), count, Xrgb32Rows::pack(Rgb{}));
    // Freshly allocated pages cost a fault each on their first write, so the bands share those too.
    const int bands = rpt::platform::bandCount(static_cast<long long>(count), height);
    generate(g, Xrgb32Rows(buffer.get(), width, height), RowBands{height, bands});
    return {width, height, std::move(buffer)};
}

}  // namespace

PixelPicture makeGradientPicture(const GradientState& g, int width, int height) {
    if (!gradientSize(g, width, height)) return {};
    return makePictureInto(g, width, height, nullptr);
}

PixelPicture cachedGradientPicture(const GradientState& g, int width, int height) {
    if (!gradientSize(g, width, height)) return {};
    const auto [a, b] = endsOf(g);
    const GradientPictureKey key{g.fill, g.variant, a, b, width, height};
    GradientPictureCache& cache = gradientPictures();
    if (PixelPicture kept = cache.find(key); kept.pixels) return kept;
    PixelPicture made = makePictureInto(g, width, height, cache.reusableBuffer(std::int64_t{width} * height * 4));
    cache.add(key, made);
    return made;
}

Handle CreateGradientBrush(EngineContext& ctx, Handle dc, int width, int height) {
    const PixelPicture picture = cachedGradientPicture(ctx.gradient, width, height);
    if (!picture.pixels) return 0;
    g_intfunSetStretchBltMode(ctx, dc, kHalftone);
    return surface().createPixelPatternBrush(picture);
}

Handle m_intfunGetGradientBrush(EngineContext& ctx, Handle dc, int x1, int y1, int x2, int y2) {
    if (ctx.gradient.set != 1) return 0;
    const Handle brush = CreateGradientBrush(ctx, dc, std::abs(x2 - x1), std::abs(y2 - y1));
    if (!brush) return 0;
    g_intfunSetBrushOrgEx(ctx, dc, std::min(x1, x2), std::min(y1, y2));
    return brush;
}

}  // namespace rpt::engine::render

using namespace rpt::engine;

RPT_EXPORT std::int32_t g_intfunDrawGrdSample(std::int32_t context, std::int32_t dc, std::int32_t width,
                                              std::int32_t height, std::int32_t colorCount, std::uint32_t color1,
                                              std::uint32_t color2, std::int32_t shade, std::int32_t fill,
                                              std::int32_t variant) {
    return withContext(context, [&](EngineContext& ctx) -> std::int32_t {
        render::m_subSetGradientInfo(ctx, colorCount, color1, color2, shade, fill, variant);
        const render::Handle brush = render::CreateGradientBrush(ctx, dc, width, height);
        if (!brush) return -51;
        render::Surface& s = render::surface();
        s.setBrushOrg(dc, 0, 0);
        const render::Handle old = s.selectObject(dc, brush);
        s.rectangle(dc, 0, 0, width, height);
        if (old) s.selectObject(dc, old);
        s.deleteObject(brush);
        return 0;
    });
}
