// Gradient fills: the blend along the tone curve, every generator against a per-pixel reference
// written straight from the rules of each gradient, the edge cases of small images, and the brush
// painted on the platform's device with its origin at the object's corner.
#include <gtest/gtest.h>

#include <QImage>
#include <algorithm>
#include <cstdlib>

#include "engine/context_table.h"
#include "engine/render/backend.h"
#include "engine/render/fill.h"
#include "engine/render/gradient.h"
#include "engine/render/gradient_cache.h"
#include "canvas_fixture.h"
#include "recording_surface.h"
#include "platform/gdi.h"

namespace rpt::engine::render::testing {
namespace {

namespace gdi = rpt::platform::gdi;

constexpr ColorRef kRed = 0x0000FF, kBlue = 0xFF0000, kWhite = 0xFFFFFF, kBlack = 0;

// Reference blend: the curve, t = n x 300 / (count - 1), from the smaller value of the two.
int refBlend(int a, int b, int n, int count) {
    if (a == b) return a;
    long t = count == 1 ? 300 : static_cast<long>(n) * 300 / (count - 1);
    t = t < 0 ? 0 : t > 300 ? 300 : t;
    const int v = a < b ? a + GradientCurve[t] * (b - a) / 300 : b + GradientCurve[300 - t] * (a - b) / 300;
    return v < 0 ? 0 : v > 255 ? 255 : v;
}
ColorRef refColour(ColorRef p, ColorRef q, int n, int count) {
    ColorRef c = 0;
    for (int s = 0; s < 24; s += 8) c |= static_cast<ColorRef>(refBlend((p >> s) & 0xFF, (q >> s) & 0xFF, n, count)) << s;
    return c;
}

// The colour of pixel (x, y) of code `fill`, variant v, on a W x H image, from A to B.
ColorRef refPixel(int fill, int v, int x, int y, int W, int H, ColorRef A, ColorRef B) {
    const ColorRef first = (v == 1 || v == 3) ? A : B, second = (v == 1 || v == 3) ? B : A;
    const int fx = x * 1000 / W, gx = (W - x - 1) * 1000 / W, fy = y * 1000 / H;
    switch (fill) {
        case 101:
        case 102: {
            const int p = fill == 101 ? y : x, side = fill == 101 ? H : W;
            if (v <= 2) return refColour(first, second, p, side);
            return p < side / 2 ? refColour(first, second, p, side / 2) : refColour(second, first, p - side / 2, side / 2);
        }
        case 103:
        case 104: {
            int m = (fill == 103 ? fx : gx) + fy;
            if (v <= 2) return refColour(first, second, m, 2000);
            if (m > 1000) m = 2000 - m;
            return refColour(first, second, m, 1000);
        }
        case 105:
            switch (v) {
                case 1: return fx < fy ? refColour(A, B, y, H) : refColour(A, B, x, W);
                case 2: return gx < fy ? refColour(A, B, y, H) : refColour(A, B, W - x - 1, W);
                case 3: return gx < fy ? refColour(A, B, x, W) : refColour(A, B, H - y - 1, H);
                default: return fx < fy ? refColour(A, B, W - x - 1, W) : refColour(A, B, H - y - 1, H);
            }
        case 106: {
            int n, count;
            if (fx < fy) {
                if (gx < fy) n = y - H / 2, count = H / 2;
                else n = W / 2 - x - 1, count = W / 2;
            } else {
                if (gx < fy) n = x - W / 2, count = W / 2;
                else n = H / 2 - y - 1, count = H / 2;
            }
            if (n < 0) n = 0;
            return v == 1 ? refColour(A, B, n, count) : refColour(B, A, n, count);
        }
        default: {
            const int cx = W / 2 < 1 ? 1 : W / 2, cy = H / 2 < 1 ? 1 : H / 2;
            const int dx = std::abs(cx - x) * 100 / cx, dy = std::abs(cy - y) * 100 / cy;
            const int r = dx * dx + dy * dy > 10000 ? 10000 : dx * dx + dy * dy;
            return v == 1 ? refColour(A, B, r, 10000) : refColour(B, A, r, 10000);
        }
    }
}

ColorRef pixelOf(const std::vector<u8>& dib, int x, int y) {
    const int w = loadLE<i32>(dib.data() + 4);
    const std::size_t row = static_cast<std::size_t>((w * 3 + 3) / 4 * 4);
    const u8* p = dib.data() + 40 + row * static_cast<std::size_t>(y) + static_cast<std::size_t>(x) * 3;
    return static_cast<ColorRef>(p[2] | p[1] << 8 | p[0] << 16);
}

GradientState state(int fill, int variant, int count, ColorRef c1, ColorRef c2, int shade = 50) {
    GradientState g;
    g.set = 1;
    g.fill = fill, g.variant = variant, g.colorCount = count;
    g.color1 = static_cast<i32>(c1), g.color2 = static_cast<i32>(c2), g.shade = shade;
    return g;
}

TEST(GradientBlend, RunsAlongTheCurveFromEitherEnd) {
    // The curve rises from 0 to 300 and never falls.
    EXPECT_EQ(GradientCurve[0], 0);
    EXPECT_EQ(GradientCurve[150], 221);
    EXPECT_EQ(GradientCurve[300], 300);
    for (int t = 0; t < 300; ++t) ASSERT_LE(GradientCurve[t], GradientCurve[t + 1]) << t;
    // With 301 steps t = n: rising from 0 and falling from 255 meet the curve from the same side.
    for (int n = 0; n <= 300; ++n) {
        ASSERT_EQ(m_intfunBlendComponent(0, 255, n, 301), GradientCurve[n] * 255 / 300) << n;
        ASSERT_EQ(m_intfunBlendComponent(255, 0, 300 - n, 301), GradientCurve[n] * 255 / 300) << n;
    }
    struct Case {
        int a, b, n, count, want;
    } cases[] = {
        {10, 10, 5, 9, 10},     // equal ends
        {0, 200, 0, 9, 0},      // start
        {0, 200, 8, 9, 200},    // end
        {0, 200, 4, 9, 147},    // t = 150: 221 x 200 / 300
        {0, 200, 0, 1, 200},    // a single step is the end value
        {200, 0, 0, 0, 200},    // no steps: the start
        {200, 0, 50, 9, 0},     // past the end
        {0, 200, -5, 9, 0},     // before the start
        {0, 255, 1 << 30, 2, 255},
    };
    for (const Case& c : cases) EXPECT_EQ(m_intfunBlendComponent(c.a, c.b, c.n, c.count), c.want) << c.a << " " << c.n;
}

TEST(GradientImage, EveryGeneratorMatchesItsRulePixelForPixel) {
    const ColorRef A = 0x2080F0, B = 0xE01030;
    const std::pair<int, int> sizes[] = {{1, 1}, {2, 3}, {7, 5}, {16, 9}, {33, 40}};
    for (int fill = 101; fill <= 107; ++fill)
        for (int v = 1; v <= 4; ++v)
            for (auto [w, h] : sizes) {
                const auto dib = makeGradientImage(state(fill, v, 2, A, B), w, h);
                const int W = fill == 101 ? 1 : w, H = fill == 102 ? 1 : h;
                ASSERT_EQ(loadLE<i32>(dib.data() + 4), W);
                ASSERT_EQ(loadLE<i32>(dib.data() + 8), -H);  // top row first
                ASSERT_EQ(loadLE<i16>(dib.data() + 14), 24);
                ASSERT_EQ(loadLE<i32>(dib.data() + 24), 3870);
                ASSERT_EQ(dib.size(), 40u + static_cast<std::size_t>((W * 3 + 3) / 4 * 4 * H));
                for (int y = 0; y < H; ++y)
                    for (int x = 0; x < W; ++x)
                        ASSERT_EQ(pixelOf(dib, x, y), refPixel(fill, v, x, y, W, H, A, B))
                            << fill << " v" << v << " " << w << "x" << h << " at " << x << "," << y;
            }
}

// Keeps the computed picture of the last gradient brush.
class SourceKeepingSurface : public RecordingSurface {
public:
    std::shared_ptr<const PatternSource> last;
    Handle createSourcePatternBrush(std::shared_ptr<const PatternSource> source) override {
        last = source;
        return RecordingSurface::createSourcePatternBrush(std::move(source));
    }
    // The whole picture of the last brush, as a device that takes whole pictures gets it.
    PixelPicture lastPicture() const { return {last->width(), last->height(), last->picture()}; }
};

TEST(GradientImage, ABrushWritesAnyPieceOfAnyRowByTheRule) {
    // What a rectangle fill asks of the brush: pieces of rows, each written on its own, where a
    // row of runs and ramp pieces must start and end mid-run. Sides past 1000 pixels give columns
    // of equal fractions.
    SourceKeepingSurface device;
    SurfaceOverride use(device);
    EngineContext ctx;
    const ColorRef A = 0x2080F0, B = 0xE01030;
    const std::pair<int, int> sizes[] = {{1, 1}, {2, 3}, {33, 40}, {1203, 7}, {6, 1301}};
    std::vector<std::uint32_t> row;
    for (int fill = 101; fill <= 107; ++fill)
        for (int v = 1; v <= 4; ++v)
            for (auto [w, h] : sizes) {
                ctx.gradient = state(fill, v, 2, A, B);
                ASSERT_NE(CreateGradientBrush(ctx, 1, w, h), 0);
                const PatternSource& source = *device.last;
                const int W = fill == 101 ? 1 : w, H = fill == 102 ? 1 : h;
                ASSERT_EQ(source.width(), W);
                ASSERT_EQ(source.height(), H);
                for (int y = 0; y < H; ++y) {
                    // Three pieces of uneven length that change from row to row.
                    const int cut1 = (y * 7) % W, cut2 = cut1 + (W - cut1) / 3;
                    row.assign(static_cast<std::size_t>(W) + 1, 0x12345678u);
                    for (auto [from, to] : {std::pair{cut2, W}, std::pair{0, cut1}, std::pair{cut1, cut2}})
                        if (to > from) source.writeRow(y, from, to - from, row.data() + from);
                    ASSERT_EQ(row[static_cast<std::size_t>(W)], 0x12345678u) << "written past the piece";
                    for (int x = 0; x < W; ++x) {
                        const ColorRef c = refPixel(fill, v, x, y, W, H, A, B);
                        ASSERT_EQ(row[static_cast<std::size_t>(x)], 0xFF000000u | (c & 0xFF) << 16 | (c & 0xFF00) | c >> 16)
                            << fill << " v" << v << " " << w << "x" << h << " at " << x << "," << y;
                    }
                }
            }
}

TEST(GradientImage, EdgeCasesOfColoursAndSizes) {
    // One colour at shade 50: a flat fill of colour 1 from every generator.
    for (int fill = 101; fill <= 107; ++fill)
        for (int v = 1; v <= 4; ++v) {
            const auto dib = makeGradientImage(state(fill, v, 1, 0x336699, 0xFFFFFF, 50), 9, 6);
            for (int y = 0; y < (fill == 102 ? 1 : 6); ++y)
                for (int x = 0; x < (fill == 101 ? 1 : 9); ++x) ASSERT_EQ(pixelOf(dib, x, y), 0x336699u) << fill;
        }
    // Shade 0 takes red to black, 100 to white: the far end of a top-bottom gradient.
    EXPECT_EQ(pixelOf(makeGradientImage(state(101, 1, 1, kRed, 0, 0), 4, 2), 0, 1), kBlack);
    EXPECT_EQ(pixelOf(makeGradientImage(state(101, 1, 1, kRed, 0, 100), 4, 2), 0, 1), kWhite);
    EXPECT_EQ(pixelOf(makeGradientImage(state(101, 1, 1, kRed, 0, 25), 4, 2), 0, 1), 0x000080u);  // 255 - 50 x 255 / 100
    // Code 101 at height 2: A over B for variant 1, swapped for 2; at height 1 variant 3 is B.
    EXPECT_EQ(pixelOf(makeGradientImage(state(101, 1, 2, kRed, kBlue), 5, 2), 0, 0), kRed);
    EXPECT_EQ(pixelOf(makeGradientImage(state(101, 1, 2, kRed, kBlue), 5, 2), 0, 1), kBlue);
    EXPECT_EQ(pixelOf(makeGradientImage(state(101, 2, 2, kRed, kBlue), 5, 2), 0, 0), kBlue);
    EXPECT_EQ(pixelOf(makeGradientImage(state(101, 2, 2, kRed, kBlue), 5, 2), 0, 1), kRed);
    EXPECT_EQ(pixelOf(makeGradientImage(state(101, 3, 2, kRed, kBlue), 5, 1), 0, 0), kBlue);
    EXPECT_EQ(pixelOf(makeGradientImage(state(101, 1, 2, kRed, kBlue), 5, 1), 0, 0), kBlue);
    // Code 107 on one pixel: r is capped at 10000, the end colour.
    EXPECT_EQ(pixelOf(makeGradientImage(state(107, 1, 2, kRed, kBlue), 1, 1), 0, 0), kBlue);
    EXPECT_EQ(pixelOf(makeGradientImage(state(107, 2, 2, kRed, kBlue), 1, 1), 0, 0), kRed);
    // No image for codes without a generator, empty sides or sizes past the bound.
    EXPECT_TRUE(makeGradientImage(state(108, 1, 2, kRed, kBlue), 4, 4).empty());
    EXPECT_TRUE(makeGradientImage(state(100, 1, 2, kRed, kBlue), 4, 4).empty());
    EXPECT_TRUE(makeGradientImage(state(103, 1, 2, kRed, kBlue), 0, 4).empty());
    EXPECT_TRUE(makeGradientImage(state(103, 1, 2, kRed, kBlue), 4, -4).empty());
    EXPECT_TRUE(makeGradientImage(state(103, 1, 2, kRed, kBlue), 32767, 32767).empty());
    EXPECT_FALSE(makeGradientImage(state(101, 1, 2, kRed, kBlue), 32767, 32767).empty());  // one column
}

// Keeps the DIB a device without 32-bit brushes is handed.
class DibKeepingSurface : public RecordingSurface {
public:
    std::vector<u8> dib;
    Handle createDIBPatternBrush(std::span<const std::uint8_t> d) override {
        dib.assign(d.begin(), d.end());
        return RecordingSurface::createDIBPatternBrush(d);
    }
};

// Whether the 32-bit picture of g at w x h is its 24-bit image pixel for pixel (both or neither
// empty), and handed on as a DIB the image byte for byte.
::testing::AssertionResult pictureIsImage(const GradientState& g, int w, int h) {
    const auto dib = makeGradientImage(g, w, h);
    PixelPicture picture = makeGradientPicture(g, w, h);
    if ((picture.pixels == nullptr) != dib.empty()) return ::testing::AssertionFailure() << "one of the two is empty";
    if (dib.empty()) return ::testing::AssertionSuccess();
    if (picture.width != loadLE<i32>(dib.data() + 4) || -picture.height != loadLE<i32>(dib.data() + 8))
        return ::testing::AssertionFailure() << "sizes differ";
    for (int y = 0; y < picture.height; ++y)
        for (int x = 0; x < picture.width; ++x) {
            const ColorRef c = pixelOf(dib, x, y);
            const std::uint32_t want = 0xFF000000u | (c & 0xFF) << 16 | (c & 0xFF00) | c >> 16;
            const std::uint32_t got = picture.pixels[static_cast<std::size_t>(y) * picture.width + x];
            if (got != want)
                return ::testing::AssertionFailure() << got << " for " << want << " at " << x << ","
                                                     << y;
        }
    DibKeepingSurface device;
    if (device.createPixelPatternBrush(picture) == 0) return ::testing::AssertionFailure() << "no brush";
    if (device.dib != dib) return ::testing::AssertionFailure() << "the DIB differs";
    return ::testing::AssertionSuccess();
}

TEST(GradientImage, TheBrushPictureHoldsTheImagesPixels) {
    // Every code around the gradients, known and unknown variants (which leave the image black),
    // one and two colours: the 32-bit picture is the 24-bit image.
    const std::pair<int, int> sizes[] = {{1, 1}, {1, 2}, {7, 5}, {33, 40}};
    for (int fill = 100; fill <= 108; ++fill)
        for (int v = 0; v <= 5; ++v)
            for (int colours = 1; colours <= 2; ++colours)
                for (auto [w, h] : sizes)
                    ASSERT_TRUE(pictureIsImage(state(fill, v, colours, 0x2080F0, 0xE01030, 70), w, h))
                        << fill << " v" << v << " " << w << "x" << h;
    EXPECT_FALSE(makeGradientPicture(state(103, 1, 2, kRed, kBlue), 32767, 32767).pixels);
}

TEST(GradientImage, LargePicturesMadeInBandsAreTheImage) {
    // Pictures large enough to be written in row bands on several threads: every band's rows, the
    // band edges and a height that does not split evenly are the one-thread 24-bit image's.
    const std::pair<int, int> sizes[] = {{640, 430}, {531, 497}, {300, 1123}};
    for (int fill = 101; fill <= 107; ++fill)
        for (int v = 1; v <= 4; ++v)
            for (auto [w, h] : sizes)
                ASSERT_TRUE(pictureIsImage(state(fill, v, 2, 0x2080F0, 0xE01030), w, h))
                    << fill << " v" << v << " " << w << "x" << h;
}

bool samePixels(const PixelPicture& a, const PixelPicture& b) {
    return a.width == b.width && a.height == b.height && a.pixels && b.pixels &&
           std::equal(a.pixels.get(), a.pixels.get() + std::size_t(a.width) * std::size_t(a.height), b.pixels.get());
}

TEST(GradientPictures, AnUnchangedGradientSharesItsPictureAndAnyChangeMakesTheRightOne) {
    SourceKeepingSurface device;
    SurfaceOverride use(device);
    EngineContext ctx;
    const auto brushOf = [&](const GradientState& g, int w, int h) {
        ctx.gradient = g;
        EXPECT_NE(CreateGradientBrush(ctx, 1, w, h), 0);
        return device.lastPicture();
    };
    const GradientState base = state(103, 1, 2, 0x123456, 0xABCDEF);
    const PixelPicture first = brushOf(base, 31, 17);
    ASSERT_TRUE(samePixels(first, makeGradientPicture(base, 31, 17)));
    EXPECT_EQ(brushOf(base, 31, 17).pixels, first.pixels);
    // Each part of what a picture is made of, changed alone (the last, code 101 at another width,
    // draws the same one column and shares it).
    struct Change {
        GradientState g;
        int w, h;
    };
    const Change changes[] = {
        {state(104, 1, 2, 0x123456, 0xABCDEF), 31, 17}, {state(103, 3, 2, 0x123456, 0xABCDEF), 31, 17},
        {state(103, 1, 2, 0x123457, 0xABCDEF), 31, 17}, {state(103, 1, 2, 0x123456, 0xABCDEE), 31, 17},
        {state(103, 1, 1, 0x123456, 0xABCDEF, 20), 31, 17}, {state(103, 1, 1, 0x123456, 0xABCDEF, 80), 31, 17},
        {state(103, 1, 2, 0x123456, 0xABCDEF), 32, 17}, {state(103, 1, 2, 0x123456, 0xABCDEF), 31, 16},
        {state(101, 2, 2, 0x123456, 0xABCDEF), 31, 17}};
    PixelPicture made;
    for (const Change& c : changes) {
        made = brushOf(c.g, c.w, c.h);
        EXPECT_NE(made.pixels, first.pixels);
        EXPECT_TRUE(samePixels(made, makeGradientPicture(c.g, c.w, c.h))) << c.g.fill << " " << c.w << "x" << c.h;
    }
    const PixelPicture column = brushOf(state(101, 2, 2, 0x123456, 0xABCDEF), 5, 17);
    EXPECT_EQ(column.pixels, made.pixels);
    EXPECT_EQ(column.width, 1);
    // One colour at shade 50 is the same picture as two colours of that colour.
    const PixelPicture flat = brushOf(state(105, 2, 1, 0x336699, 0, 50), 9, 9);
    EXPECT_EQ(brushOf(state(105, 2, 2, 0x336699, 0x336699), 9, 9).pixels, flat.pixels);
    // No picture, no brush: nothing is kept for an empty size.
    ctx.gradient = base;
    EXPECT_EQ(CreateGradientBrush(ctx, 1, 0, 17), 0);
}

TEST(GradientPictures, TheCacheKeepsTheRecentlyUsedWithinItsBounds) {
    const auto picture = [](int w, int h) {
        return makeGradientPicture(state(107, 1, 2, kRed, kBlue), w, h);
    };
    const auto key = [](int n) { return GradientPictureKey{107, 1, kRed, kBlue, n, 1}; };
    GradientPictureCache cache(3, 4 * 100);  // three entries, 100 pixels
    const PixelPicture a = picture(10, 3), b = picture(10, 2), c = picture(10, 6);
    cache.add(key(1), a);
    cache.add(key(2), b);
    EXPECT_EQ(cache.find(key(1)).pixels, a.pixels);  // now the most recently used
    cache.add(key(3), c);                            // 110 pixels: b goes, a stays
    EXPECT_FALSE(cache.find(key(2)).pixels);
    EXPECT_EQ(cache.find(key(1)).pixels, a.pixels);
    EXPECT_EQ(cache.find(key(3)).pixels, c.pixels);
    EXPECT_EQ(cache.bytes(), 4 * 90);
    cache.add(key(4), picture(1, 1));
    cache.add(key(5), picture(1, 1));  // a fourth entry: the oldest, a, goes
    EXPECT_FALSE(cache.find(key(1)).pixels);
    EXPECT_TRUE(cache.find(key(3)).pixels);
    cache.add(key(6), picture(11, 10));  // past the byte bound: not kept, nothing evicted
    EXPECT_FALSE(cache.find(key(6)).pixels);
    EXPECT_TRUE(cache.find(key(3)).pixels);
    EXPECT_EQ(cache.bytes(), 4 * 62);
}

TEST(GradientPictures, AnEvictedPictureNobodySharesLendsItsPixels) {
    const auto key = [](int n) { return GradientPictureKey{107, 1, kRed, kBlue, n, 1}; };
    GradientPictureCache cache(1, 4 * 100);
    cache.add(key(1), makeGradientPicture(state(107, 1, 2, kRed, kBlue), 10, 3));
    const std::uint32_t* kept = cache.find(key(1)).pixels.get();
    EXPECT_FALSE(cache.reusableBuffer(4 * 31));  // another size: evicted, not lent
    EXPECT_FALSE(cache.find(key(1)).pixels);
    cache.add(key(2), makeGradientPicture(state(107, 1, 2, kRed, kBlue), 10, 3));
    kept = cache.find(key(2)).pixels.get();
    EXPECT_FALSE(cache.reusableBuffer(4 * 101));  // past the byte bound: nothing evicted
    EXPECT_EQ(cache.reusableBuffer(4 * 30).get(), kept);
    EXPECT_EQ(cache.bytes(), 0);
    // A picture a brush still shares is evicted but never written over.
    const PixelPicture held = makeGradientPicture(state(107, 1, 2, kRed, kBlue), 10, 3);
    cache.add(key(3), held);
    EXPECT_FALSE(cache.reusableBuffer(4 * 30));
    EXPECT_FALSE(cache.find(key(3)).pixels);
}

TEST(GradientPictures, ANewPageSizedPictureIsWrittenIntoTheOneItEvicts) {
    // Two pictures of this size pass the shared cache's byte bound, so the second evicts the first;
    // the first, no longer shared, lends its pixels, and what is written there is the new gradient.
    const int w = 3000, h = 2200;
    const GradientState first = state(106, 1, 2, 0x2080F0, 0xE01030), second = state(103, 2, 2, 0x10E040, 0x0000FF);
    const std::uint32_t* firstPixels = cachedGradientPicture(first, w, h).pixels.get();
    ASSERT_TRUE(firstPixels);
    const PixelPicture made = cachedGradientPicture(second, w, h);
    EXPECT_EQ(made.pixels.get(), firstPixels);
    EXPECT_TRUE(samePixels(made, makeGradientPicture(second, w, h)));
    // Now shared by `made`, the second is not written over by a third.
    const PixelPicture third = cachedGradientPicture(first, w, h);
    EXPECT_NE(third.pixels, made.pixels);
    EXPECT_TRUE(samePixels(made, makeGradientPicture(second, w, h)));
    EXPECT_TRUE(samePixels(third, makeGradientPicture(first, w, h)));
}

TEST(GradientState, OutOfRangeBlockBytesAreTakenAsTheNearestCase) {
    EngineContext ctx;
    struct Case {
        int count, shade, variant, wantCount, wantShade, wantVariant;
    } cases[] = {{0, 50, 1, 1, 50, 1}, {7, 255, 0, 2, 100, 1}, {2, 200, 9, 2, 100, 4}, {1, -4, 3, 1, 0, 3}};
    for (const Case& c : cases) {
        m_subSetGradientInfo(ctx, c.count, kRed, kBlue, c.shade, 105, c.variant);
        EXPECT_EQ(ctx.gradient.set, 1);
        EXPECT_EQ(ctx.gradient.colorCount, c.wantCount);
        EXPECT_EQ(ctx.gradient.shade, c.wantShade);
        EXPECT_EQ(ctx.gradient.variant, c.wantVariant);
        EXPECT_EQ(ctx.gradient.fill, 105);
    }
}

using GradientDeviceTest = CanvasFixture;

TEST_F(GradientDeviceTest, TheBrushStartsAtTheObjectsCornerAndCoversItOnce) {
    std::array<u8, kExtBlockBytes> ext{};
    ext[kExtGradientCount] = 2;
    ext[kExtVariant] = 1;
    storeLE<i32>(ext.data() + kExtGradientColor1, static_cast<i32>(kRed));
    storeLE<i32>(ext.data() + kExtGradientColor2, static_cast<i32>(kBlue));
    for (int fill = 101; fill <= 107; ++fill) {
        const Handle dc = canvas(60, 50, Qt::green);
        const int l = 11, t = 7, r = 40, b = 30;  // 30 x 24 pixels with the last row and column
        const Handle brush = m_intfunCreateFillBrush(*ctx, dc, ext.data(), fill, 0, 0, l, t, r, b, 1, 96, 100);
        ASSERT_NE(brush, 0) << fill;
        const QImage& img = paint(dc, brush, l, t, r, b);
        const auto ref = makeGradientImage(state(fill, 1, 2, kRed, kBlue), r + 1 - l, b + 1 - t);
        for (int y = t; y <= b; ++y)
            for (int x = l; x <= r; ++x) {
                const ColorRef want = pixelOf(ref, fill == 101 ? 0 : x - l, fill == 102 ? 0 : y - t);
                ASSERT_EQ(img.pixel(x, y) & 0xFFFFFF, qRgb(want & 0xFF, (want >> 8) & 0xFF, want >> 16) & 0xFFFFFF)
                    << fill << " at " << x << "," << y;
            }
        EXPECT_EQ(img.pixel(l - 1, t), qRgb(0, 255, 0));
        EXPECT_EQ(img.pixel(r + 1, b), qRgb(0, 255, 0));
    }
}

TEST_F(GradientDeviceTest, TheSampleExportDrawsTheGradientOrReportsNoBrush) {
    const auto ctxHandle = registerContext(std::move(ctx));
    ASSERT_GT(ctxHandle, 0);
    QImage img(20, 10, QImage::Format_RGB32);
    img.fill(Qt::green);
    const Handle dc = gdi::createImageDC(&img, 96);
    gdi::selectObject(dc, gdi::getStockObject(gdi::kNullPen));
    EXPECT_EQ(g_intfunDrawGrdSample(ctxHandle, dc, 20, 10, 2, kRed, kBlue, 50, 102, 1), 0);
    gdi::flush(dc);
    EXPECT_EQ(img.pixel(0, 5), qRgb(255, 0, 0));
    const ColorRef at18 = pixelOf(makeGradientImage(state(102, 1, 2, kRed, kBlue), 20, 10), 18, 0);
    EXPECT_EQ(img.pixel(18, 5) & 0xFFFFFF, qRgb(at18 & 0xFF, (at18 >> 8) & 0xFF, at18 >> 16) & 0xFFFFFF);
    EXPECT_EQ(img.pixel(19, 5), qRgb(0, 255, 0));  // the null pen leaves the last column out
    EXPECT_EQ(g_intfunDrawGrdSample(ctxHandle, dc, 0, 10, 2, kRed, kBlue, 50, 102, 1), -51);
    EXPECT_EQ(g_intfunDrawGrdSample(ctxHandle, dc, 20, 10, 2, kRed, kBlue, 50, 150, 1), -51);
    EXPECT_EQ(g_intfunDrawGrdSample(-5, dc, 20, 10, 2, kRed, kBlue, 50, 102, 1), -1);
    gdi::deleteDC(dc);
    releaseContext(*unregisterContext(ctxHandle));
}

}  // namespace
}  // namespace rpt::engine::render::testing
