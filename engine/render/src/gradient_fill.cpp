// Gradient fills: the tone curve, the seven generators, the gradient state and its brush.
//
// Every generator reduces a pixel to a step n of some count and looks its colour up in a ramp made
// once per picture; where a row is runs of one colour or a piece of a ramp (codes 101, 102, 105 and
// 106) it is written as fills and copies, elsewhere a pixel is one lookup. Rows depend on the ramps
// only, not on each other, so any piece of any row can be written on its own, on any thread: the
// brush writes the rows a rectangle covers straight into the page, and a whole picture (for other
// fills, kept in the shared cache) is written in bands on several threads. The 24-bit DIB of the
// generators' own calls is converted from the same rows.
#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <initializer_list>
#include <memory>
#include <new>
#include <utility>
#include <vector>

#include "base/export.h"
#include "engine/export_guard.h"
#include "engine/render/backend.h"
#include "engine/render/dib.h"
#include "engine/render/fill.h"
#include "engine/render/gradient.h"
#include "engine/render/gradient_cache.h"
#include "engine/render/pixels32.h"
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

int redOf(ColorRef c) { return static_cast<int>(c & 0xFF); }
int greenOf(ColorRef c) { return static_cast<int>((c >> 8) & 0xFF); }
int blueOf(ColorRef c) { return static_cast<int>((c >> 16) & 0xFF); }

// One component at curve step t (0 to 300) of the way from a to b.
int blendAtStep(int a, int b, int t) {
    if (a == b) return a;
    const int v = a < b ? a + GradientCurve[static_cast<std::size_t>(t)] * (b - a) / 300
                        : b + GradientCurve[static_cast<std::size_t>(300 - t)] * (a - b) / 300;
    return std::clamp(v, 0, 255);
}

// The curve step of step n of count: n x 300 / (count - 1) within 0..300, 300 for a single step.
std::int64_t stepOf(int n, int count) {
    const std::int64_t t = count == 1 ? 300 : std::int64_t{n} * 300 / (count - 1);
    return std::clamp<std::int64_t>(t, 0, 300);
}

// Pixels are 0xFFRRGGBB, the surface's own format, which a brush takes without a conversion.
using Pixel = std::uint32_t;

Pixel pixelAtStep(ColorRef p, ColorRef q, int t) {
    return 0xFF000000u | static_cast<Pixel>(blendAtStep(redOf(p), redOf(q), t)) << 16 |
           static_cast<Pixel>(blendAtStep(greenOf(p), greenOf(q), t)) << 8 |
           static_cast<Pixel>(blendAtStep(blueOf(p), blueOf(q), t));
}

// The blend of p and q at steps n = 0..last of count. A step's colour depends on n only through
// its curve step, so the 301 colours are blended once and the curve step is followed along n
// without a division.
std::vector<Pixel> ramp(ColorRef p, ColorRef q, int count, int last) {
    std::vector<Pixel> out(static_cast<std::size_t>(std::max(last, 0)) + 1);
    std::array<Pixel, 301> atStep;
    for (int t = 0; t <= 300; ++t) atStep[static_cast<std::size_t>(t)] = pixelAtStep(p, q, t);
    if (count <= 1) {  // one step is the end colour; none (a negative divisor) the start
        std::fill(out.begin(), out.end(), atStep[count == 1 ? 300 : 0]);
        return out;
    }
    const int divisor = count - 1;
    int t = 0, rest = 0;  // n x 300 = t x divisor + rest
    for (std::size_t n = 0; n < out.size(); ++n) {
        out[n] = atStep[static_cast<std::size_t>(t)];
        for (rest += 300; rest >= divisor && t < 300; rest -= divisor) ++t;
    }
    return out;
}

// Each column's or row's position in thousandths of the side (i x 1000 / side), from the start or,
// reversed, from the far end.
std::vector<int> fractions(int side, bool reversed) {
    std::vector<int> f(static_cast<std::size_t>(side));
    int value = 0, rest = 0;  // i x 1000 = value x side + rest
    for (int i = 0; i < side; ++i) {
        f[static_cast<std::size_t>(reversed ? side - 1 - i : i)] = value;
        for (rest += 1000; rest >= side; rest -= side) ++value;
    }
    return f;
}

// How many of the rising fractions are below f.
int countBelow(const std::vector<int>& rising, int f) {
    return static_cast<int>(std::lower_bound(rising.begin(), rising.end(), f) - rising.begin());
}

bool firstIsA(int variant) { return variant == 1 || variant == 3; }
bool knownVariant(int variant) { return variant >= 1 && variant <= 4; }

// The steps along one side: `side` steps straight, or mirrored about the centre for variants 3, 4.
std::vector<Pixel> sideRamp(int variant, int side, ColorRef a, ColorRef b) {
    const ColorRef first = firstIsA(variant) ? a : b, second = firstIsA(variant) ? b : a;
    if (variant <= 2) return ramp(first, second, side, side - 1);
    const int half = side / 2;
    auto out = ramp(first, second, half, half - 1);
    const auto up = ramp(second, first, half, side - half - 1);
    out.resize(static_cast<std::size_t>(half));
    out.insert(out.end(), up.begin(), up.end());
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

std::vector<Pixel> reversedCopy(const std::vector<Pixel>& v) { return {v.rbegin(), v.rend()}; }

// A gradient prepared for one picture size: its ramps and tables are made once, then any piece of
// any row is written on demand, on any thread. Rows that are runs of one colour and pieces of a
// ramp are written as such.
class GradientRows {
public:
    virtual ~GradientRows() = default;
    // Pixels x..x+count-1 of row y.
    virtual void write(int y, int x, int count, Pixel* out) const = 0;
    // Rows of equal keys are equal (PatternSource::rowKey).
    virtual std::int64_t rowKey(int y) const { return y; }
};

// A row made of up to three pieces, each up to its end column: a ramp read at the column, or one
// colour.
struct RowPiece {
    int end = 0;
    const Pixel* ramp = nullptr;
    Pixel colour = 0;
};

void writePieces(std::initializer_list<RowPiece> pieces, int x, int count, Pixel* out) {
    int from = 0;
    for (const RowPiece& piece : pieces) {
        const int first = std::max(from, x), last = std::min(piece.end, x + count);
        if (first < last) {
            Pixel* to = out + (first - x);
            if (piece.ramp) std::memcpy(to, piece.ramp + first, static_cast<std::size_t>(last - first) * sizeof(Pixel));
            else std::fill_n(to, last - first, piece.colour);
        }
        from = piece.end;
    }
}

// Code 101: a colour per row.
class TopBottom final : public GradientRows {
public:
    TopBottom(int variant, int height, ColorRef a, ColorRef b) : rows_(sideRamp(variant, height, a, b)) {}
    void write(int y, int, int count, Pixel* out) const override {
        std::fill_n(out, count, rows_[static_cast<std::size_t>(y)]);
    }

private:
    std::vector<Pixel> rows_;
};

// Code 102: every row the same ramp.
class LeftRight final : public GradientRows {
public:
    LeftRight(int variant, int width, ColorRef a, ColorRef b) : columns_(sideRamp(variant, width, a, b)) {}
    void write(int, int x, int count, Pixel* out) const override {
        std::memcpy(out, columns_.data() + x, static_cast<std::size_t>(count) * sizeof(Pixel));
    }

private:
    std::vector<Pixel> columns_;
};

// Codes 103 and 104: the step is the column's and the row's fractions added (from the right for
// 104), over 2000 steps, or folded back past 1000 over 1000 steps for variants 3 and 4. The steps
// are laid out for every sum, folded or not, so a pixel is one lookup.
class Diagonal final : public GradientRows {
public:
    Diagonal(bool fromTopLeft, int variant, int width, int height, ColorRef a, ColorRef b)
        : fx_(fractions(width, !fromTopLeft)), fy_(fractions(height, false)) {
        const ColorRef first = firstIsA(variant) ? a : b, second = firstIsA(variant) ? b : a;
        if (variant >= 3) {
            const auto half = ramp(first, second, 1000, 1000);
            bySum_.resize(2001);
            for (int m = 0; m <= 2000; ++m)
                bySum_[static_cast<std::size_t>(m)] = half[static_cast<std::size_t>(m > 1000 ? 2000 - m : m)];
        } else {
            bySum_ = ramp(first, second, 2000, 2000);
        }
    }
    std::int64_t rowKey(int y) const override { return fy_[static_cast<std::size_t>(y)]; }
    void write(int y, int x, int count, Pixel* out) const override {
        const Pixel* steps = bySum_.data() + fy_[static_cast<std::size_t>(y)];
        const int* fx = fx_.data() + x;
        for (int i = 0; i < count; ++i) out[i] = steps[fx[i]];
    }

private:
    std::vector<int> fx_, fy_;
    std::vector<Pixel> bySum_;
};

// Code 105: from a corner, each pixel takes the ramp along the row or the column, whichever the
// pixel is nearer in fractions of the sides; a row is one colour up to a column and a piece of the
// horizontal ramp after it, or the other way round.
class Corner final : public GradientRows {
public:
    Corner(int variant, int width, int height, ColorRef a, ColorRef b)
        : variant_(variant), width_(width), height_(height), alongX_(ramp(a, b, width, width - 1)),
          alongXBack_(reversedCopy(alongX_)), alongY_(ramp(a, b, height, height - 1)), fx_(fractions(width, false)),
          fy_(fractions(height, false)) {}
    void write(int y, int x, int count, Pixel* out) const override {
        // Columns below k have a fraction below the row's; counted from the right for variants 2, 3.
        const int k = countBelow(fx_, fy_[static_cast<std::size_t>(y)]), w = width_;
        const Pixel down = alongY_[static_cast<std::size_t>(y)], up = alongY_[static_cast<std::size_t>(height_ - 1 - y)];
        switch (variant_) {
            case 1: return writePieces({{k, nullptr, down}, {w, alongX_.data()}}, x, count, out);
            case 2: return writePieces({{w - k, alongXBack_.data()}, {w, nullptr, down}}, x, count, out);
            case 3: return writePieces({{w - k, nullptr, up}, {w, alongX_.data()}}, x, count, out);
            default: return writePieces({{k, alongXBack_.data()}, {w, nullptr, up}}, x, count, out);
        }
    }

private:
    int variant_, width_, height_;
    std::vector<Pixel> alongX_, alongXBack_, alongY_;
    std::vector<int> fx_, fy_;
};

// Code 106: from the centre outwards, a pixel takes the ramp of the side whose edge it is nearer in
// fractions; a row is the left half's ramp, one colour in the middle and the right half's ramp.
class FromCenter final : public GradientRows {
public:
    FromCenter(int variant, int width, int height, ColorRef a, ColorRef b)
        : width_(width), halfH_(height / 2), fx_(fractions(width, false)), fy_(fractions(height, false)) {
        const ColorRef first = variant == 1 ? a : b, second = variant == 1 ? b : a;
        const int halfW = width / 2;
        alongY_ = ramp(first, second, halfH_, height);
        const auto alongX = ramp(first, second, halfW, width);
        const auto at = [](const std::vector<Pixel>& r, int n) { return r[static_cast<std::size_t>(std::max(n, 0))]; };
        left_.resize(static_cast<std::size_t>(width));
        right_.resize(static_cast<std::size_t>(width));
        for (int x = 0; x < width; ++x) {
            left_[static_cast<std::size_t>(x)] = at(alongX, halfW - x - 1);
            right_[static_cast<std::size_t>(x)] = at(alongX, x - halfW);
        }
    }
    void write(int y, int x, int count, Pixel* out) const override {
        // Columns below k are nearer the left edge than the row is to the top; columns from
        // width - k on are nearer the right edge.
        const int k = countBelow(fx_, fy_[static_cast<std::size_t>(y)]);
        const int low = std::min(k, width_ - k), high = std::max(k, width_ - k);
        const int n = k > width_ - k ? y - halfH_ : halfH_ - y - 1;
        const Pixel middle = alongY_[static_cast<std::size_t>(std::max(n, 0))];
        writePieces({{low, left_.data()}, {high, nullptr, middle}, {width_, right_.data()}}, x, count, out);
    }

private:
    int width_, halfH_;
    std::vector<int> fx_, fy_;
    std::vector<Pixel> alongY_, left_, right_;
};

// Code 107: rings round the centre, the step the sum of the squared distances in hundredths of
// the half sides, at most 10000.
class Radial final : public GradientRows {
public:
    Radial(int variant, int width, int height, ColorRef a, ColorRef b) : cy_(std::max(height / 2, 1)) {
        const ColorRef first = variant == 1 ? a : b, second = variant == 1 ? b : a;
        rings_ = ramp(first, second, 10000, 10000);
        const int cx = std::max(width / 2, 1);
        dx2_.resize(static_cast<std::size_t>(width));
        for (int x = 0; x < width; ++x) {
            const int d = std::abs(cx - x) * 100 / cx;
            dx2_[static_cast<std::size_t>(x)] = d * d;
        }
    }
    std::int64_t rowKey(int y) const override { return std::abs(cy_ - y) * 100 / cy_; }
    void write(int y, int x, int count, Pixel* out) const override {
        const int d = std::abs(cy_ - y) * 100 / cy_, dy2 = d * d;
        const Pixel* rings = rings_.data();
        const int* dx2 = dx2_.data() + x;
        for (int i = 0; i < count; ++i) out[i] = rings[std::min(dx2[i] + dy2, 10000)];
    }

private:
    int cy_;
    std::vector<Pixel> rings_;
    std::vector<int> dx2_;
};

// A picture of one colour: what a picture holds where no generator writes.
class OneColour final : public GradientRows {
public:
    explicit OneColour(Pixel colour) : colour_(colour) {}
    void write(int, int, int count, Pixel* out) const override { std::fill_n(out, count, colour_); }
    std::int64_t rowKey(int) const override { return 0; }

private:
    Pixel colour_;
};

// The rows of code `fill` at width x height from a to b; null for a variant the generators of
// codes 101 to 105 do not know (they leave the pixels as they were).
std::unique_ptr<GradientRows> prepareRows(int fill, int variant, int width, int height, ColorRef a, ColorRef b) {
    if (fill <= 105 && !knownVariant(variant)) return nullptr;
    switch (fill) {
        case 101: return std::make_unique<TopBottom>(variant, height, a, b);
        case 102: return std::make_unique<LeftRight>(variant, width, a, b);
        case 103: return std::make_unique<Diagonal>(true, variant, width, height, a, b);
        case 104: return std::make_unique<Diagonal>(false, variant, width, height, a, b);
        case 105: return std::make_unique<Corner>(variant, width, height, a, b);
        case 106: return std::make_unique<FromCenter>(variant, width, height, a, b);
        default: return std::make_unique<Radial>(variant, width, height, a, b);
    }
}

// Writes the rows into a top-down 24-bit image (blue, green, red; rows `pad` bytes longer than
// the pixels), one row at a time through a row of pixels.
void writeBgr24(const GradientRows& rows, std::uint8_t* pixels, int width, int height, int pad) {
    std::vector<Pixel> row(static_cast<std::size_t>(width));
    const std::size_t stride = static_cast<std::size_t>(width) * 3 + static_cast<std::size_t>(pad);
    for (int y = 0; y < height; ++y) {
        rows.write(y, 0, width, row.data());
        toRow24(row.data(), width, pixels + stride * static_cast<std::size_t>(y));
    }
}

void generateBgr24(int fill, int variant, std::uint8_t* pixels, int width, int height, int pad, ColorRef a,
                   ColorRef b) {
    if (width < 1 || height < 1) return;
    if (const auto rows = prepareRows(fill, variant, width, height, a, b))
        writeBgr24(*rows, pixels, width, height, pad);
}

}  // namespace

int m_intfunBlendComponent(int a, int b, int n, int count) {
    return blendAtStep(a, b, static_cast<int>(stepOf(n, count)));
}

void m_subGradTopBottom(int variant, u8* pixels, int width, int height, int pad, ColorRef a, ColorRef b) {
    generateBgr24(101, variant, pixels, width, height, pad, a, b);
}

void m_subGradLeftRight(int variant, u8* pixels, int width, int height, int pad, ColorRef a, ColorRef b) {
    generateBgr24(102, variant, pixels, width, height, pad, a, b);
}

void m_subGradDiagonal(int fromTopLeft, int variant, u8* pixels, int width, int height, int pad, ColorRef a,
                       ColorRef b) {
    generateBgr24(fromTopLeft == 0 ? 104 : 103, variant, pixels, width, height, pad, a, b);
}

void m_subGradCorner(int variant, u8* pixels, int width, int height, int pad, ColorRef a, ColorRef b) {
    generateBgr24(105, variant, pixels, width, height, pad, a, b);
}

void m_subGradFromCenter(int variant, u8* pixels, int width, int height, int pad, ColorRef a, ColorRef b) {
    generateBgr24(106, variant, pixels, width, height, pad, a, b);
}

void m_subGradRadial(int variant, u8* pixels, int width, int height, int pad, ColorRef a, ColorRef b) {
    generateBgr24(107, variant, pixels, width, height, pad, a, b);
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

namespace {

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

GradientPictureKey keyOf(const GradientState& g, int width, int height) {
    const auto [a, b] = endsOf(g);
    return {g.fill, g.variant, a, b, width, height};
}

// The rows of the key's picture: black where the generator leaves a variant it does not know.
std::unique_ptr<GradientRows> pictureRows(const GradientPictureKey& k) {
    if (auto rows = prepareRows(k.fill, k.variant, k.width, k.height, k.from, k.to)) return rows;
    return std::make_unique<OneColour>(Pixel{0xFF000000u});
}

// The picture of the rows at width x height, written into `buffer` (width x height pixels) or,
// when null, into a new one; several threads share the rows of a large one.
PixelPicture makePictureInto(const GradientRows& rows, int width, int height, std::shared_ptr<std::uint32_t[]> buffer) {
    const std::size_t count = static_cast<std::size_t>(width) * static_cast<std::size_t>(height);
    if (!buffer) buffer.reset(new (std::nothrow) std::uint32_t[count]);  // every pixel is written below
    if (!buffer) return {};
    // Freshly allocated pages cost a fault each on their first write, so the bands share those too.
    Pixel* const pixels = buffer.get();
    rpt::platform::runRowBands(height, rpt::platform::bandCount(static_cast<long long>(count), height),
                               [&](int first, int n) {
                                   for (int y = first; y < first + n; ++y)
                                       rows.write(y, 0, width, pixels + static_cast<std::size_t>(width) * y);
                               });
    return {width, height, std::move(buffer)};
}

// The picture of the key from the shared cache, made from `rows` (the key's) and kept there when
// it is not.
PixelPicture cachedPicture(const GradientPictureKey& key, const GradientRows& rows) {
    GradientPictureCache& cache = gradientPictures();
    if (PixelPicture kept = cache.find(key); kept.pixels) return kept;
    PixelPicture made =
        makePictureInto(rows, key.width, key.height, cache.reusableBuffer(std::int64_t{key.width} * key.height * 4));
    cache.add(key, made);
    return made;
}

// A gradient brush's picture, computed where a fill needs it: a rectangle filled with the brush
// has its rows written straight into the page, and only other fills make (or share) the whole
// picture through the cache.
class GradientSource final : public PatternSource {
public:
    explicit GradientSource(const GradientPictureKey& key)
        : PatternSource(key.width, key.height), key_(key), rows_(pictureRows(key)) {}
    void writeRow(int y, int x, int count, std::uint32_t* out) const override { rows_->write(y, x, count, out); }
    std::int64_t rowKey(int y) const override { return rows_->rowKey(y); }
    std::shared_ptr<const std::uint32_t[]> picture() const override { return cachedPicture(key_, *rows_).pixels; }

private:
    GradientPictureKey key_;
    std::unique_ptr<GradientRows> rows_;
};

}  // namespace

std::vector<u8> makeGradientImage(const GradientState& g, int width, int height) {
    if (!gradientSize(g, width, height)) return {};
    const std::int64_t row = dibStride(width, 24);
    std::vector<u8> dib(static_cast<std::size_t>(kDibHeaderBytes + row * height), 0);
    writeDibHeader(dib.data(), width, -height, 24, 0);
    const auto [a, b] = endsOf(g);
    generateBgr24(g.fill, g.variant, dib.data() + kDibHeaderBytes, width, height, static_cast<int>(row) - 3 * width, a, b);
    return dib;
}

PixelPicture makeGradientPicture(const GradientState& g, int width, int height) {
    if (!gradientSize(g, width, height)) return {};
    return makePictureInto(*pictureRows(keyOf(g, width, height)), width, height, nullptr);
}

PixelPicture cachedGradientPicture(const GradientState& g, int width, int height) {
    if (!gradientSize(g, width, height)) return {};
    const GradientPictureKey key = keyOf(g, width, height);
    return cachedPicture(key, *pictureRows(key));
}

Handle CreateGradientBrush(EngineContext& ctx, Handle dc, int width, int height) {
    if (!gradientSize(ctx.gradient, width, height)) return 0;
    g_intfunSetStretchBltMode(ctx, dc, kHalftone);
    return surface().createSourcePatternBrush(std::make_shared<GradientSource>(keyOf(ctx.gradient, width, height)));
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
