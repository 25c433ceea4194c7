// A whole page of every 3-D mode, every frame style and a bevelled text: drawn twice on the screen
// (the second time from the render cache), and printed in bands against the page bitmap.
#include <gtest/gtest.h>

#include <QImage>
#include <cstring>
#include <filesystem>
#include <string>
#include <unistd.h>

#include "canvas_fixture.h"
#include "engine/render/page_walk.h"
#include "engine/render/render_cache.h"
#include "engine/services.h"
#include "page_outputs.h"
#include "platform/gdi.h"

namespace rpt::engine::render::testing {
namespace {

namespace gdi = rpt::platform::gdi;

constexpr i32 kPx = 2646;  // 0.01 mm in 100 pixels at 96 dpi

class EffectsPageTest : public CanvasFixture {
protected:
    void SetUp() override {
        CanvasFixture::SetUp();
        ctx->deviceDpi = ctx->lineWidthDpi = 96;
        page().block.info.settings[kSetPaperWidth] = 1440 * 2;
        page().block.info.settings[kSetPaperHeight] = 1440 * 2;
        addFont("Liberation Sans");

        const u8 modes[4] = {21, 22, 23, 24};
        const int left[4] = {20, 60, 105, 145};
        for (int i = 0; i < 4; ++i) {
            Box2Record& b = shape<Box2Record>(kKindBox2, left[i], 20, 25, 25);
            b.ext.effect3dOn = 1, b.ext.mode3d = modes[i];
            b.ext.offset3dX = b.ext.offset3dY = static_cast<i16>(kPx * 8 / 100);
            b.ext.colorCount3d = static_cast<u8>(1 + i % 2);
            b.ext.color3d1 = 0x0000C0, b.ext.color3d2 = 0xC08000;
        }
        Circle2Record& soft = shape<Circle2Record>(kKindCircle2, 20, 75, 30, 30);
        soft.foreColor = 0x008000;
        soft.ext.effect3dOn = 1, soft.ext.mode3d = 25, soft.ext.softEdge3d = 100;

        const int frameLeft[4] = {70, 110, 150, 20};
        for (int style = 1; style <= 4; ++style) {
            const int i = style - 1;
            Box2Record& b = shape<Box2Record>(kKindBox2, frameLeft[i], style == 4 ? 140 : 75, style == 4 ? 40 : 30,
                                              style == 4 ? 40 : 30);  // the fourth crosses the first band
            b.fill = 1;
            b.foreColor = 0x3070B0;
            b.roundCorners = static_cast<i16>(style == 2 ? 15 : 0);
            b.ext.frameStyle = static_cast<u8>(style);
            b.ext.frameSize1 = static_cast<i16>(kPx * 8 / 100);
            b.ext.frameSize2 = static_cast<i16>(style == 3 ? kPx * 2 / 100 : 0);
            b.ext.depth3d = 20;
        }
        Circle2Record& framed = shape<Circle2Record>(kKindCircle2, 70, 140, 40, 40);
        framed.fill = 1;
        framed.foreColor = 0x30B070;
        framed.ext.frameStyle = 3, framed.ext.frameSize1 = static_cast<i16>(kPx * 10 / 100), framed.ext.depth3d = 25;

        i32 t = 0;
        Text2Record& r = plainText(120 * 15, 135 * 15, 1000, 800, 240, "A", &t);
        r.textColor = 0x2050A0;
        r.ext.frameStyle = 1, r.ext.frameSize1 = 100, r.ext.depth3d = 20;
        seq(kKindText2, t);

        dir = std::filesystem::temp_directory_path() / ("effects_page_" + std::to_string(::getpid()));
        std::filesystem::create_directories(dir);
    }
    void TearDown() override {
        std::filesystem::remove_all(dir);
        CanvasFixture::TearDown();
    }
    // A white shape with a one-pixel black outline at (x, y) pixels, w x h.
    template <typename Record>
    Record& shape(int kind, int x, int y, int w, int h) {
        const i32 i = record(kind);
        Record& r = *reinterpret_cast<Record*>(at(kind, i));
        r.x = x * 15, r.y = y * 15, r.width = w * 15, r.height = h * 15;
        r.lineWidth = 1;
        r.fill = 5;
        r.backMode = kOpaque;
        seq(kind, i);
        return r;
    }
    std::string save(const QImage& img, const char* name) {
        const std::string path = (dir / (std::string(name) + ".png")).string();
        EXPECT_TRUE(img.save(QString::fromStdString(path)));
        return path;
    }
    std::filesystem::path dir;
};

TEST_F(EffectsPageTest, ThePageDrawsTheSameFromTheRenderCache) {
    canvas(200, 200);
    drawAllObjects(*ctx);
    gdi::flush(ctx->targetDc);
    const QImage once = images.back().copy();
    // 4 extrusions, a soft edge, 5 framed shapes and a bevelled character.
    EXPECT_EQ(ctx->effectRenders, 11);
    EXPECT_EQ(ctx->renderCache.size(), 11u);
    canvas(200, 200);
    for (RenderCacheEntry& e : ctx->renderCache) e.targetDc = ctx->targetDc;
    drawAllObjects(*ctx);
    gdi::flush(ctx->targetDc);
    EXPECT_EQ(ctx->effectRenders, 11);
    EXPECT_EQ(images.back(), once) << save(once, "first") << " " << save(images.back(), "second");
    // The effects are there: an extrusion in its first colour, a frame shaded off its fill.
    EXPECT_EQ(once.pixel(33, 33) & 0xFFFFFF, 0xFFFFFFu);  // the first box over its extrusion
    EXPECT_EQ(once.pixel(16, 32) & 0xFFFFFF, 0xC00000u);  // the extrusion up and left of it
    EXPECT_EQ(once.pixel(8, 32) & 0xFFFFFF, 0xFFFFFFu);
    EXPECT_NE(once.pixel(85, 77) & 0xFFFFFF, once.pixel(85, 102) & 0xFFFFFF);  // top and bottom of a frame
}

TEST_F(EffectsPageTest, AHitOverAnyBackgroundGivesWhatAFreshRenderGives) {
    const OverNoise drawn = drawnOverNoise(200, 200);
    EXPECT_EQ(drawn.cached, drawn.uncached) << save(drawn.cached, "cached") << " " << save(drawn.uncached, "uncached");
    EXPECT_EQ(drawn.stored, drawn.uncached) << save(drawn.stored, "stored");
}

// Printing renders the 3-D effects and bevels at 144 dpi and stretches them to the printer, where
// the page bitmap renders them at the device's 300 dpi; framed shapes are rendered at the device's
// resolution in both. Bands must not show: outside the soft edge every differing pixel lies within
// 3 pixels of a colour change of the page bitmap.
TEST_F(EffectsPageTest, APrintedPageEqualsThePageBitmapButForEffectDetail) {
    const QImage paper = printPage(*ctx, 300, 2, 2);
    const QImage whole = drawPageBitmap(*ctx, 300, 100);
    ASSERT_EQ(paper.size(), whole.size());
    const QRect soft(QPoint(10 * 300 / 96, 65 * 300 / 96), QPoint(60 * 300 / 96, 115 * 300 / 96));
    const int away = differencesAwayFromEdges(paper, whole, 3, [&](int x, int y) { return soft.contains(x, y); });
    EXPECT_EQ(away, 0) << save(paper, "paper") << " " << save(whole, "whole");
    // The framed box across the band boundary at row 512 is the same in both, edges and all.
    const QRect framed(QPoint(20 * 300 / 96, 140 * 300 / 96), QPoint(60 * 300 / 96 - 1, 180 * 300 / 96 - 1));
    int differing = 0;
    for (int y = framed.top(); y <= framed.bottom(); ++y)
        for (int x = framed.left(); x <= framed.right(); ++x) differing += paper.pixel(x, y) != whole.pixel(x, y);
    EXPECT_EQ(differing, 0);
    EXPECT_NE(paper.pixel(40 * 300 / 96, 141 * 300 / 96) & 0xFFFFFF, 0xFFFFFFu);
}

}  // namespace
}  // namespace rpt::engine::render::testing
