/*
 * Tests the sizing arithmetic without any picture. drawnImageSize works out the drawn width and
 * height from dpi, stretch flag or box, and its fitted flag tells centreInBox whether it may move
 * the picture inside the box. Both return an empty optional when a result cannot be held in an
 * int.
 */
#include <gtest/gtest.h>

#include <climits>

#include "image/sizing.h"

namespace rpt::image {
namespace {

// The numbers up to stretch are the arguments in call order, and the rest is the expected result.
struct SizingCase {
    const char* what;
    int pixelWidth, pixelHeight, zoom, resolution, imageDpi, boxWidth, boxHeight, stretch;
    int width, height;
    bool fitted;
};

TEST(DrawnImageSize, FollowsDpiStretchAndFitRules) {
    const SizingCase cases[] = {
        {"72 dpi picture on the 144 dpi device, box ignored", 100, 50, 100, 144, 72, 7, 9, 1, 200, 100, false},
        {"dpi sizing truncates after each division", 3, 7, 100, 144, 100, 0, 0, 0, 4, 10, false},
        {"zoom enters before the divisions", 3, 3, 150, 144, 100, 0, 0, 0, 6, 6, false},
        {"stretch fills the box", 100, 50, 100, 144, 0, 300, 77, 1, 300, 77, false},
        {"wider box: full height, width from the height scale", 100, 100, 100, 144, 0, 300, 100, 0, 100, 100, true},
        {"taller box: full width, height from the width scale", 100, 50, 100, 144, 0, 200, 200, 0, 200, 100, true},
        {"same proportions: the box", 40, 20, 100, 144, 0, 80, 40, 0, 80, 40, true},
        {"fitted side truncates toward zero", 3, 7, 100, 144, 0, 100, 100, 0, 42, 100, true},
        {"stretch values other than 1 keep proportions", 100, 50, 100, 144, 0, 200, 200, 2, 200, 100, true},
        {"imageDpi 0 or below fits", 100, 50, 100, 144, -5, 200, 200, 0, 200, 100, true},
        {"box of no height", 10, 10, 100, 144, 0, 50, 0, 0, 0, 0, true},
        {"empty box", 10, 10, 100, 144, 0, 0, 0, 0, 0, 0, true},
    };
    // Worked rows: at 100 dpi, 3 · 144 / 100 = 4.32 gives 4. With zoom 150, 3 · 150 · 144 / 100 /
    // 100 = 6.48 gives 6, where truncating right after the zoom would give 5. Fitting 3x7 into
    // 100x100 gives a width of 3 · 100 / 7 = 42.
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        const auto s = drawnImageSize(c.pixelWidth, c.pixelHeight, c.zoom, c.resolution, c.imageDpi, c.boxWidth,
                                      c.boxHeight, c.stretch);
        // Fatal, because the lines below dereference the optional.
        ASSERT_TRUE(s.has_value());
        EXPECT_EQ(s->width, c.width);
        EXPECT_EQ(s->height, c.height);
        EXPECT_EQ(s->fitted, c.fitted);
    }
}

TEST(DrawnImageSize, RefusesWhatCannotBeComputed) {
    // A zero or negative picture side is refused both with a dpi and when fitting.
    EXPECT_FALSE(drawnImageSize(0, 10, 100, 144, 72, 10, 10, 0));
    EXPECT_FALSE(drawnImageSize(10, -1, 100, 144, 0, 10, 10, 0));
    // The product passes 32 bits; the quotient does not fit an int either.
    EXPECT_FALSE(drawnImageSize(65536, 10, INT_MAX, 144, 1, 0, 0, 0));
    // The product passes 32 bits, the quotient fits: computed exactly, as narrow arithmetic
    // would have if it had not overflowed.
    const auto wide = drawnImageSize(65536, 1, 100000, 144, 72, 0, 0, 0);
    ASSERT_TRUE(wide);
    EXPECT_EQ(wide->width, 131072000);
    // A negative box yields a height of a size no int holds.
    EXPECT_FALSE(drawnImageSize(1, 65536, 100, 144, 0, INT_MIN, 100, 0));
}

TEST(CentreInBox, MovesOnlyFittedPicturesAlongTheShortenedSide) {
    // The spare width is 300 - 100 = 200, and half of it is added to x: 10 + 100 = 110.
    const auto wide = centreInBox(10, 20, 300, 100, DrawnSize{100, 100, true});
    ASSERT_TRUE(wide);
    EXPECT_EQ(wide->x, 110);
    EXPECT_EQ(wide->y, 20);

    const auto tall = centreInBox(10, 20, 200, 201, DrawnSize{200, 100, true});
    ASSERT_TRUE(tall);
    EXPECT_EQ(tall->x, 10);
    EXPECT_EQ(tall->y, 70);  // (201 - 100) / 2 truncates

    // Same box and size as the first case: the cleared flag alone keeps the picture at the corner.
    const auto stretched = centreInBox(10, 20, 300, 100, DrawnSize{100, 100, false});
    ASSERT_TRUE(stretched);
    EXPECT_EQ(stretched->x, 10);
    EXPECT_EQ(stretched->y, 20);

    // Adding half the spare width to an x of INT_MAX would overflow, so no position is returned.
    EXPECT_FALSE(centreInBox(INT_MAX, 0, INT_MAX, 0, DrawnSize{1, 0, true}));
}

}  // namespace
}  // namespace rpt::image
