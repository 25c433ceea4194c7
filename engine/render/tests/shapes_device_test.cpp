// Second-generation shapes on the platform's device, a DC over an image at 96 dpi (one pixel per
// 15 twips): wide dashed pens, black-on-white drawing, rounded corners and filled heads, read back
// pixel by pixel.
#include <gtest/gtest.h>

#include <QGuiApplication>
#include <QImage>
#include <set>

#include "engine/render/backend.h"
#include "engine/render/page_walk.h"
#include "page_fixture.h"
#include "platform/gdi.h"

namespace rpt::engine::render::testing {
namespace {

namespace gdi = rpt::platform::gdi;

constexpr int kSize = 200;

class ShapesDeviceTest : public PageFixture {
protected:
    static void SetUpTestSuite() {
        if (!QGuiApplication::instance()) {
            static int argc = 1;
            static char name[] = "shapes_device_test";
            static char* argv[] = {name, nullptr};
            new QGuiApplication(argc, argv);
        }
    }
    void SetUp() override {
        PageFixture::SetUp();
        canvas.fill(Qt::white);
        dc = gdi::createImageDC(&canvas, 96);
        ctx->outputKind = kOutputScreen;
        ctx->targetDc = ctx->canvasDc = dc;
        ctx->dpi = ctx->deviceDpi = ctx->lineWidthDpi = 96;
        ctx->header.colorFlag = 1;
    }
    void TearDown() override { gdi::deleteDC(dc); }

    // Draws the page and reads the canvas back.
    void draw() {
        drawAllObjects(*ctx);
        gdi::flush(dc);
    }
    QRgb px(int x, int y) const { return canvas.pixel(x, y) & 0xFFFFFF; }
    bool ink(int x, int y) const { return px(x, y) != 0xFFFFFF; }

    template <typename T>
    void put(int kind, i32 index, std::size_t offset, T v) {
        storeLE<T>(at(kind, index) + offset, v);
    }
    i32 box(i32 x, i32 y, i32 w, i32 h) {
        const i32 i = record(kKindBox2);
        put<i32>(kKindBox2, i, offsetof(Box2Record, x), x);
        put<i32>(kKindBox2, i, offsetof(Box2Record, y), y);
        put<i32>(kKindBox2, i, offsetof(Box2Record, width), w);
        put<i32>(kKindBox2, i, offsetof(Box2Record, height), h);
        put<i32>(kKindBox2, i, offsetof(Box2Record, lineWidth), 1);
        put<i16>(kKindBox2, i, offsetof(Box2Record, backMode), 1);
        seq(kKindBox2, i);
        return i;
    }

    QImage canvas{kSize, kSize, QImage::Format_RGB32};
    Handle dc = 0;
};

TEST_F(ShapesDeviceTest, AWideDashedPenStaysDashedAndThreePixelsWide) {
    // From (10, 20) to (190, 20) pixels, width 3, dashes, flat ends.
    const i32 i = record(kKindLine2);
    put<i32>(kKindLine2, i, offsetof(Line2Record, x), 150);
    put<i32>(kKindLine2, i, offsetof(Line2Record, y), 300);
    put<i32>(kKindLine2, i, offsetof(Line2Record, dx), 2700);
    put<i32>(kKindLine2, i, offsetof(Line2Record, lineWidth), 3);
    put<u8>(kKindLine2, i, offsetof(Line2Record, penStyle), 1);
    put<u8>(kKindLine2, i, offsetof(Line2Record, lineCap), 2);
    seq(kKindLine2, i);
    draw();
    std::set<int> rows;
    int inked = 0, gaps = 0;
    for (int x = 12; x < 188; ++x) {
        if (ink(x, 20)) ++inked;
        else ++gaps;
        for (int y = 10; y < 30; ++y)
            if (ink(x, y)) rows.insert(y);
    }
    EXPECT_EQ(rows, (std::set<int>{19, 20, 21}));
    EXPECT_GT(inked, 40);
    EXPECT_GT(gaps, 10);
}

TEST_F(ShapesDeviceTest, WithoutColourARedHatchedBoxIsBlackOnWhite) {
    ctx->header.colorFlag = 0;
    const i32 i = box(300, 300, 1500, 1500);  // pixels 20 to 120
    put<i32>(kKindBox2, i, offsetof(Box2Record, foreColor), 0x0000FF);
    put<i32>(kKindBox2, i, offsetof(Box2Record, backColor), 0x00FFFF);
    put<i16>(kKindBox2, i, offsetof(Box2Record, fill), 6);
    put<i16>(kKindBox2, i, offsetof(Box2Record, backMode), 2);
    draw();
    int black = 0, white = 0;
    for (int y = 20; y <= 120; ++y)
        for (int x = 20; x <= 120; ++x) {
            const QRgb c = px(x, y);
            ASSERT_TRUE(c == 0 || c == 0xFFFFFF) << x << "," << y << " " << std::hex << c;
            (c == 0 ? black : white)++;
        }
    EXPECT_EQ(px(20, 70), 0u);  // the outline
    EXPECT_EQ(px(70, 20), 0u);
    EXPECT_GT(black, 1000);     // the hatch inside
    EXPECT_GT(white, 3000);
}

TEST_F(ShapesDeviceTest, RoundedCornersLeaveTheCornerPixelsBlank) {
    // 150 x 75 pixels, radius 10 mm: r = min(tp2mm(1125), tp2mm(562), 1000) = 991, R = 37 pixels.
    const i32 i = box(150, 150, 2250, 1125);
    put<i32>(kKindBox2, i, offsetof(Box2Record, cornerRadius), 1000);
    put<i16>(kKindBox2, i, offsetof(Box2Record, roundCorners), 1 | 8);
    draw();
    EXPECT_FALSE(ink(10, 10));    // top left, rounded
    EXPECT_FALSE(ink(160, 85));   // bottom right, rounded
    EXPECT_TRUE(ink(160, 10));    // top right, square
    EXPECT_TRUE(ink(10, 85));     // bottom left, square
    EXPECT_TRUE(ink(85, 10));     // the top edge
    EXPECT_TRUE(ink(10, 10 + 37 + 2));  // the left edge below the curve
    // The curve runs through the point R / 2 in from the corner's control polygon.
    bool curve = false;
    for (int d = 0; d < 6; ++d) curve |= ink(10 + 10 + d, 10 + 10 + d);
    EXPECT_TRUE(curve);
}

TEST_F(ShapesDeviceTest, TriangleHeadsAreFilledAndTheLineStopsInsideThem) {
    // Downwards from (100, 20) to (100, 180) pixels, width 5 at 96 dpi: the start head is the
    // triangle (100,20) (95,30) (105,30).
    const i32 i = record(kKindLine2);
    put<i32>(kKindLine2, i, offsetof(Line2Record, x), 1500);
    put<i32>(kKindLine2, i, offsetof(Line2Record, y), 300);
    put<i32>(kKindLine2, i, offsetof(Line2Record, dy), 2400);
    put<i32>(kKindLine2, i, offsetof(Line2Record, lineWidth), 5);
    put<i32>(kKindLine2, i, offsetof(Line2Record, lineColor), 0xFF0000);
    put<u8>(kKindLine2, i, offsetof(Line2Record, startArrowStyle), 1);
    put<u8>(kKindLine2, i, offsetof(Line2Record, startArrowSize), 1);
    seq(kKindLine2, i);
    draw();
    EXPECT_EQ(px(100, 28), 0x0000FFu);  // blue (COLORREF 0xFF0000) inside the head
    EXPECT_EQ(px(97, 29), 0x0000FFu);
    EXPECT_FALSE(ink(93, 29));          // beside the head
    EXPECT_FALSE(ink(100, 17));         // before the tip
    EXPECT_EQ(px(100, 100), 0x0000FFu); // the line
}

}  // namespace
}  // namespace rpt::engine::render::testing
