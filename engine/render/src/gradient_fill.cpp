// Gradient fills: the tone curve, the seven generators, the gradient state and its brush.
//
// Every generator reduces a pixel to a step n of some count and looks its colour up in a ramp made
// once per image, so the per-pixel work is integer arithmetic and one lookup.
#include <algorithm>
#include <cstdlib>
#include <cstring>

#include "base/export.h"
#include "engine/export_guard.h"
#include "engine/render/backend.h"
#include "engine/render/dib.h"
#include "engine/render/fill.h"
#include "engine/render/gradient.h"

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

// Rows of the image being generated.
class Image {
public:
    Image(u8* pixels, int width, int height, int pad)
        : pixels_(pixels), width_(width), height_(height), stride_(static_cast<std::size_t>(width) * 3 + pad) {}
    int width() const { return width_; }
    int height() const { return height_; }
    void put(int x, int y, Rgb c) {
        u8* p = pixels_ + stride_ * static_cast<std::size_t>(y) + static_cast<std::size_t>(x) * 3;
        p[0] = c.blue, p[1] = c.green, p[2] = c.red;
    }
    void fillRow(int y, Rgb c) {
        for (int x = 0; x < width_; ++x) put(x, y, c);
    }
    // Every row a copy of row 0.
    void repeatFirstRow() {
        for (int y = 1; y < height_; ++y)
            std::memcpy(pixels_ + stride_ * static_cast<std::size_t>(y), pixels_, static_cast<std::size_t>(width_) * 3);
    }

private:
    u8* pixels_;
    int width_, height_;
    std::size_t stride_;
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

void m_subGradTopBottom(int variant, u8* pixels, int width, int height, int pad, ColorRef a, ColorRef b) {
    if (!knownVariant(variant) || width < 1 || height < 1) return;
    Image img(pixels, width, height, pad);
    const auto rows = sideRamp(variant, height, a, b);
    for (int y = 0; y < height; ++y) img.fillRow(y, rows[static_cast<std::size_t>(y)]);
}

void m_subGradLeftRight(int variant, u8* pixels, int width, int height, int pad, ColorRef a, ColorRef b) {
    if (!knownVariant(variant) || width < 1 || height < 1) return;
    Image img(pixels, width, height, pad);
    const auto columns = sideRamp(variant, width, a, b);
    for (int x = 0; x < width; ++x) img.put(x, 0, columns[static_cast<std::size_t>(x)]);
    img.repeatFirstRow();
}

void m_subGradDiagonal(int fromTopLeft, int variant, u8* pixels, int width, int height, int pad, ColorRef a,
                       ColorRef b) {
    if (!knownVariant(variant) || width < 1 || height < 1) return;
    Image img(pixels, width, height, pad);
    const ColorRef first = firstIsA(variant) ? a : b, second = firstIsA(variant) ? b : a;
    const bool folded = variant >= 3;
    const auto steps = folded ? ramp(first, second, 1000, 1000) : ramp(first, second, 2000, 2000);
    const auto fx = fractions(width, fromTopLeft == 0), fy = fractions(height, false);
    for (int y = 0; y < height; ++y)
        for (int x = 0; x < width; ++x) {
            int m = fx[static_cast<std::size_t>(x)] + fy[static_cast<std::size_t>(y)];
            if (folded && m > 1000) m = 2000 - m;
            img.put(x, y, steps[static_cast<std::size_t>(m)]);
        }
}

void m_subGradCorner(int variant, u8* pixels, int width, int height, int pad, ColorRef a, ColorRef b) {
    if (!knownVariant(variant) || width < 1 || height < 1) return;
    Image img(pixels, width, height, pad);
    const auto alongX = ramp(a, b, width, width - 1), alongY = ramp(a, b, height, height - 1);
    const auto fx = fractions(width, false), gx = fractions(width, true), fy = fractions(height, false);
    for (int y = 0; y < height; ++y)
        for (int x = 0; x < width; ++x) {
            const auto ux = static_cast<std::size_t>(x);
            const int f = fy[static_cast<std::size_t>(y)];
            Rgb c;
            switch (variant) {
                case 1: c = fx[ux] < f ? alongY[y] : alongX[ux]; break;
                case 2: c = gx[ux] < f ? alongY[y] : alongX[static_cast<std::size_t>(width - x - 1)]; break;
                case 3: c = gx[ux] < f ? alongX[ux] : alongY[static_cast<std::size_t>(height - y - 1)]; break;
                default: c = fx[ux] < f ? alongX[static_cast<std::size_t>(width - x - 1)] : alongY[static_cast<std::size_t>(height - y - 1)]; break;
            }
            img.put(x, y, c);
        }
}

void m_subGradFromCenter(int variant, u8* pixels, int width, int height, int pad, ColorRef a, ColorRef b) {
    if (width < 1 || height < 1) return;
    Image img(pixels, width, height, pad);
    const ColorRef first = variant == 1 ? a : b, second = variant == 1 ? b : a;
    const int halfW = width / 2, halfH = height / 2;
    const auto alongX = ramp(first, second, halfW, width), alongY = ramp(first, second, halfH, height);
    const auto fx = fractions(width, false), gx = fractions(width, true), fy = fractions(height, false);
    auto at = [](const std::vector<Rgb>& r, int n) { return r[static_cast<std::size_t>(std::max(n, 0))]; };
    for (int y = 0; y < height; ++y)
        for (int x = 0; x < width; ++x) {
            const auto ux = static_cast<std::size_t>(x);
            const int f = fy[static_cast<std::size_t>(y)];
            Rgb c;
            if (fx[ux] < f) c = gx[ux] < f ? at(alongY, y - halfH) : at(alongX, halfW - x - 1);
            else c = gx[ux] < f ? at(alongX, x - halfW) : at(alongY, halfH - y - 1);
            img.put(x, y, c);
        }
}

void m_subGradRadial(int variant, u8* pixels, int width, int height, int pad, ColorRef a, ColorRef b) {
    if (width < 1 || height < 1) return;
    Image img(pixels, width, height, pad);
    const ColorRef first = variant == 1 ? a : b, second = variant == 1 ? b : a;
    const auto rings = ramp(first, second, 10000, 10000);
    const int cx = std::max(width / 2, 1), cy = std::max(height / 2, 1);
    std::vector<int> dx2(static_cast<std::size_t>(width));
    for (int x = 0; x < width; ++x) {
        const int d = std::abs(cx - x) * 100 / cx;
        dx2[static_cast<std::size_t>(x)] = d * d;
    }
    for (int y = 0; y < height; ++y) {
        const int d = std::abs(cy - y) * 100 / cy;
        for (int x = 0; x < width; ++x)
            img.put(x, y, rings[static_cast<std::size_t>(std::min(dx2[static_cast<std::size_t>(x)] + d * d, 10000))]);
    }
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
    if (!isGradientFill(g.fill) || width < 1 || height < 1) return {};
    if (g.fill == 101) width = 1;
    if (g.fill == 102) height = 1;
    const std::int64_t row = dibStride(width, 24);
    if (row * height > kMaxGradientBytes) return {};
    const auto c1 = static_cast<ColorRef>(g.color1);
    const ColorRef a = c1, b = g.colorCount == 1 ? shaded(c1, g.shade) : static_cast<ColorRef>(g.color2);
    std::vector<u8> dib(static_cast<std::size_t>(kDibHeaderBytes + row * height), 0);
    writeDibHeader(dib.data(), width, -height, 24, 0);
    u8* pixels = dib.data() + kDibHeaderBytes;
    const int pad = static_cast<int>(row) - 3 * width;
    switch (g.fill) {
        case 101: m_subGradTopBottom(g.variant, pixels, width, height, pad, a, b); break;
        case 102: m_subGradLeftRight(g.variant, pixels, width, height, pad, a, b); break;
        case 103: m_subGradDiagonal(1, g.variant, pixels, width, height, pad, a, b); break;
        case 104: m_subGradDiagonal(0, g.variant, pixels, width, height, pad, a, b); break;
        case 105: m_subGradCorner(g.variant, pixels, width, height, pad, a, b); break;
        case 106: m_subGradFromCenter(g.variant, pixels, width, height, pad, a, b); break;
        default: m_subGradRadial(g.variant, pixels, width, height, pad, a, b); break;
    }
    return dib;
}

Handle CreateGradientBrush(EngineContext& ctx, Handle dc, int width, int height) {
    const std::vector<u8> dib = makeGradientImage(ctx.gradient, width, height);
    if (dib.empty()) return 0;
    g_intfunSetStretchBltMode(ctx, dc, kHalftone);
    return surface().createDIBPatternBrush(dib);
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
