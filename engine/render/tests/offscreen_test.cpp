// 24-bit pixel data: sizes, masked copying, the edge smoothing along a mask's outline and the
// device calls of the masked compositing.
#include <gtest/gtest.h>

#include <cstdint>
#include <set>
#include <vector>

#include "engine/render/backend.h"
#include "engine/render/offscreen.h"
#include "page_fixture.h"
#include "recording_surface.h"

namespace rpt::engine::render::testing {
namespace {

using Bits = std::vector<std::uint8_t>;

// A w x h image of one grey level per pixel (all three bytes equal).
struct Image {
    int w, h;
    Bits bits;
    Image(int w_, int h_, std::uint8_t fill) : w(w_), h(h_), bits(static_cast<std::size_t>(dibRowBytes(w_) * h_), fill) {}
    std::uint8_t* px(int x, int y) { return bits.data() + dibRowBytes(w) * y + x * 3; }
    void set(int x, int y, std::uint8_t v) { px(x, y)[0] = px(x, y)[1] = px(x, y)[2] = v; }
    int at(int x, int y) { return px(x, y)[0]; }
};

TEST(OffscreenTest, BitmapFileSizeOf24BitData) {
    EXPECT_EQ(g_intfunGetBitmapFileSize24(3, 2), 64);
    EXPECT_EQ(g_intfunGetBitmapFileSize24(1, 1), 44);
    EXPECT_EQ(g_intfunGetBitmapFileSize24(40000, 40000), std::int64_t{120000} * 40000 + 40);
}

TEST(OffscreenTest, SmoothPixelWeighsTheCentreAndCountsOnlyPixelsInside) {
    Image in(3, 3, 0), out(3, 3, 7);
    in.set(1, 1, 90);
    SmoothPixel(2, out.bits, in.bits, 1, 1, 3, 3, dibRowBytes(3));
    EXPECT_EQ(out.at(1, 1), 180 / 10);
    in.set(0, 0, 40);
    SmoothPixel(1, out.bits, in.bits, 0, 0, 3, 3, dibRowBytes(3));  // corner: 4 pixels
    EXPECT_EQ(out.at(0, 0), (40 + 90) / 4);
    EXPECT_EQ(out.at(2, 2), 7);  // untouched
}

TEST(OffscreenTest, MaskedPixelsComeFromTheImageWhereTheMaskIsNotWhite) {
    Image result(2, 1, 10), image(2, 1, 200), mask(2, 1, 255);
    mask.set(1, 0, 254);  // not pure white
    CopyMaskedPixels(result.bits, image.bits, mask.bits, 2, 1);
    EXPECT_EQ(result.at(0, 0), 10);
    EXPECT_EQ(result.at(1, 0), 200);
}

// Smoothing one outside pixel at (2, 2) of a 5 x 5 image whose inside pixels are the given
// neighbour positions; the image is 0 inside and 240 outside.
int smoothCentre(const std::set<int>& insidePositions, const std::set<std::pair<int, int>>& extraInside = {}) {
    static const int offsets[8][2] = {{-1, -1}, {0, -1}, {1, -1}, {1, 0}, {1, 1}, {0, 1}, {-1, 1}, {-1, 0}};
    Image image(5, 5, 240), mask(5, 5, 255);
    auto inside = [&](int x, int y) {
        mask.set(x, y, 0);
        image.set(x, y, 0);
    };
    for (int p : insidePositions) inside(2 + offsets[p][0], 2 + offsets[p][1]);
    for (auto [x, y] : extraInside) inside(x, y);
    SmoothMaskEdges(image.bits, mask.bits, 5, 5);
    return image.at(2, 2);
}

TEST(OffscreenTest, EdgeSmoothingByTheRunOfInsideNeighbours) {
    // A run of four: the first pass blends with centre weight 2: (240 x 2 + 240 x 4) / 10.
    EXPECT_EQ(smoothCentre({0, 1, 2, 3}), (240 * 2 + 240 * 4) / 10);
    // Not one run: left alone.
    EXPECT_EQ(smoothCentre({0, 1, 3}), 240);
    // A corner run of three (1, 2, 3) blends at once with centre weight 4: (240 x 4 + 240 x 5) / 12.
    EXPECT_EQ(smoothCentre({1, 2, 3}), 240 * 9 / 12);
    // Right of a straight vertical edge (6, 7, 0) and nothing marked above or below: left alone.
    EXPECT_EQ(smoothCentre({6, 7, 0}), 240);
    // All inside or none: nothing to smooth.
    EXPECT_EQ(smoothCentre({}), 240);
}

TEST(OffscreenTest, AStraightEdgeIsSmoothedNextToAPixelOfTheFirstPass) {
    // Inside: the column x = 1 for y = 0..3 and (2, 0), so that (2, 1) has the run 6, 7, 0, 1 (four)
    // and is marked, and (2, 2) right of the column has the run 6, 7, 0.
    Image image(5, 5, 240), mask(5, 5, 255);
    for (auto [x, y] : std::vector<std::pair<int, int>>{{1, 1}, {1, 2}, {1, 3}, {1, 0}, {2, 0}}) {
        mask.set(x, y, 0);
        image.set(x, y, 0);
    }
    SmoothMaskEdges(image.bits, mask.bits, 5, 5);
    EXPECT_NE(image.at(2, 1), 240);  // the first pass
    EXPECT_EQ(image.at(2, 2), 240 * 9 / 12);  // run 6, 7, 0 next to the marked pixel above
    EXPECT_EQ(image.at(2, 3), 240);           // run 7, 0 only
}

TEST(OffscreenTest, MasksOfOneColourSmoothNothing) {
    Image image(4, 4, 0), black(4, 4, 0), white(4, 4, 255);
    for (int i = 0; i < 16; ++i) image.set(i % 4, i / 4, static_cast<std::uint8_t>(i * 10));
    const Bits before = image.bits;
    SmoothMaskEdges(image.bits, black.bits, 4, 4);
    EXPECT_EQ(image.bits, before);
    SmoothMaskEdges(image.bits, white.bits, 4, 4);
    EXPECT_EQ(image.bits, before);
    Image result(4, 4, 77);
    CopyMaskedPixels(result.bits, image.bits, white.bits, 4, 4);
    EXPECT_EQ(result.bits, Bits(result.bits.size(), 77));
}

TEST(OffscreenTest, BuffersShorterThanTheirSizeAreLeftAlone) {
    Bits small(5, 9);
    Image mask(4, 4, 0);
    SmoothMaskEdges(small, mask.bits, 4, 4);
    CopyMaskedPixels(small, mask.bits, mask.bits, 4, 4);
    EXPECT_EQ(small, Bits(5, 9));
}

class MaskBlendTest : public PageFixture {
protected:
    RecordingSurface device;
    SurfaceOverride use{device};
};

TEST_F(MaskBlendTest, EqualSizesNeedNoResamplingAndTheResultGoesThroughTheRouter) {
    ctx->outputKind = kOutputScreen;
    ctx->targetDc = ctx->canvasDc = 1;
    Image image(3, 3, 0), mask(3, 3, 0);
    EXPECT_EQ(m_intfunMaskBlend(*ctx, 1, 10, 20, 3, 3, 3, 3, image.bits, mask.bits), 1);
    EXPECT_EQ(device.named("stretchdib"), (std::vector<std::string>{"stretchdib 1 10,20,3,3,3,3"}));
    EXPECT_EQ(device.named("blt").size(), 1u);  // the background read from the main DC
    EXPECT_EQ(device.named("blt").front().substr(device.named("blt").front().find(',') - 1), "0,0,3,3,1,10,20");
    device.calls.clear();
    EXPECT_EQ(m_intfunMaskBlend(*ctx, 1, 10, 20, 3, 3, 6, 6, image.bits, mask.bits), 1);
    EXPECT_EQ(device.named("stretchdib").size(), 3u);  // mask and image resampled, then the result
    EXPECT_EQ(device.named("createDC").size(), device.named("deleteDC").size());
    EXPECT_EQ(m_intfunMaskBlend(*ctx, 1, 0, 0, 3, 3, 3, 3, Bits(4), mask.bits), 0);
}

}  // namespace
}  // namespace rpt::engine::render::testing
