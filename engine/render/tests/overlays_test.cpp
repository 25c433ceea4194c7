// The designer's marks on a canvas of the platform's device: rubber bands that an identical
// second call removes (checked by ImageMagick), selection handles counted on the canvas, the clip
// region of a partial repaint, clearing and the sample box.
#include <gtest/gtest.h>

#include <QImage>
#include <cstdio>
#include <filesystem>
#include <functional>
#include <string>
#include <unistd.h>

#include "canvas_fixture.h"
#include "engine/context_table.h"
#include "engine/render/draw_services.h"
#include "engine/render/overlays.h"
#include "tool_check.h"

namespace rpt::engine::render::testing {
namespace {

namespace gdi = rpt::platform::gdi;

constexpr int kW = 200, kH = 160;
const BandStyle kInvert{0, 0, 1, 6, 0, 0};

class OverlaysTest : public CanvasFixture {
protected:
    void SetUp() override {
        CanvasFixture::SetUp();
        ctx->zoom = 100;
        ctx->dpi = 96;
        dir = std::filesystem::temp_directory_path() / ("render_overlays_" + std::to_string(::getpid()));
        std::filesystem::create_directories(dir);
    }
    void TearDown() override {
        CanvasFixture::TearDown();
        std::filesystem::remove_all(dir);
    }

    // A canvas with stripes of several colours, so that an inversion shows on every pixel.
    Handle stripedCanvas() {
        const Handle dc = canvas(kW, kH);
        QImage& img = images.back();
        for (int y = 0; y < kH; ++y)
            for (int x = 0; x < kW; ++x) img.setPixel(x, y, qRgb((x * 7) & 0xFF, (y * 5) & 0xFF, ((x + y) * 3) & 0xFF));
        return dc;
    }
    std::string save(const std::string& name) {
        gdi::flush(ctx->targetDc);
        const std::string path = (dir / (name + ".png")).string();
        EXPECT_TRUE(images.back().save(QString::fromStdString(path)));
        return path;
    }
    // Black 6 x 6 squares on a white canvas: pixels that are black with no black pixel left of or
    // above them.
    int blackSquares() {
        gdi::flush(ctx->targetDc);
        const QImage& img = images.back();
        auto black = [&](int x, int y) {
            return x >= 0 && y >= 0 && x < img.width() && y < img.height() && (img.pixel(x, y) & 0xFFFFFF) == 0;
        };
        int n = 0;
        for (int y = 0; y < img.height(); ++y)
            for (int x = 0; x < img.width(); ++x)
                if (black(x, y) && !black(x - 1, y) && !black(x, y - 1)) {
                    ++n;
                    EXPECT_TRUE(black(x + 5, y + 5) && !black(x + 6, y) && !black(x, y + 6)) << x << "," << y;
                }
        return n;
    }
    // One selected record of the kind with its box at (x, y, w, h) (twips) at the offsets given.
    u8* selected(int kind, std::size_t xOffset, i32 x, i32 y, i32 w, i32 h) {
        const i32 index = record(kind);
        seq(kind, index);
        u8* r = at(kind, index);
        storeLE<i16>(r + offsetof(RecordHead, selected), 1);
        storeLE<i32>(r + xOffset, x);
        storeLE<i32>(r + xOffset + 4, y);
        storeLE<i32>(r + xOffset + 8, w);
        storeLE<i32>(r + xOffset + 12, h);
        return r;
    }

    std::filesystem::path dir;
};

// Each band drawn twice with the inverting operation leaves the canvas as it was; drawn once it
// changed the canvas, its end pixel included.
TEST_F(OverlaysTest, ABandDrawnTwiceLeavesTheCanvasAsItWas) {
    struct Case {
        const char* name;
        std::function<int(EngineContext&)> draw;
    };
    auto polygon = [](EngineContext& c, std::vector<std::pair<i32, i32>> pts, i32 kind, i32 closed) {
        c.polygon.offsetX = 300, c.polygon.offsetY = 200;
        c.polygon.xs.clear(), c.polygon.ys.clear();
        for (auto [x, y] : pts) c.polygon.xs.push_back(x), c.polygon.ys.push_back(y);
        c.polygon.pointCount = static_cast<i32>(pts.size());
        c.polygon.lineKind = kind, c.polygon.closed = closed;
        return DrawSinglePolygon(c, kInvert);
    };
    const std::vector<std::pair<i32, i32>> five{{0, 0}, {1500, 100}, {1800, 1200}, {600, 1700}, {-100, 900}};
    const Case cases[] = {
        {"line", [](EngineContext& c) { return DrawSingleLine(c, 150, 150, 2400, 1800, kInvert); }},
        {"box", [](EngineContext& c) { return DrawSingleBox(c, 2400, 1800, 150, 150, kInvert); }},
        {"circle", [](EngineContext& c) { return DrawSingleCircle(c, 150, 150, 2400, 1800, kInvert); }},
        {"arc", [](EngineContext& c) { return DrawSingleArc(c, 150, 150, 2400, 1800, 2400, 150, 150, 1800, kInvert); }},
        {"straight closed", [&](EngineContext& c) { return polygon(c, five, 1, 1); }},
        {"smooth closed", [&](EngineContext& c) { return polygon(c, five, 0, 1); }},
        {"smooth open", [&](EngineContext& c) { return polygon(c, five, 0, 0); }},
    };
    for (const Case& k : cases) {
        stripedCanvas();
        const std::string before = save(std::string(k.name) + "_0");
        ASSERT_EQ(k.draw(*ctx), 0) << k.name;
        const std::string once = save(std::string(k.name) + "_1");
        ASSERT_EQ(k.draw(*ctx), 0) << k.name;
        const std::string twice = save(std::string(k.name) + "_2");
        EXPECT_EQ(toolOutput("compare -metric AE '" + before + "' '" + twice + "' null:"), "0") << k.name;
        EXPECT_NE(toolOutput("compare -metric AE '" + before + "' '" + once + "' null:"), "0") << k.name;
    }
    // The line's end pixel (2400, 1800 twips: 160, 120 pixels) is inverted by one pass.
    stripedCanvas();
    const QRgb end = images.back().pixel(160, 120), beyond = images.back().pixel(161, 120);
    DrawSingleLine(*ctx, 150, 150, 2400, 1800, kInvert);
    gdi::flush(ctx->targetDc);
    EXPECT_EQ(images.back().pixel(160, 120) & 0xFFFFFF, ~end & 0xFFFFFF);
    EXPECT_EQ(images.back().pixel(161, 120), beyond);
}

TEST_F(OverlaysTest, APenThatCannotBeMadeDrawsNothing) {
    stripedCanvas();
    const QImage before = images.back().copy();
    const BandStyle bad{0, 99, 1, 6, 0, 0};
    EXPECT_EQ(DrawSingleLine(*ctx, 0, 0, 1000, 1000, bad), 1);
    EXPECT_EQ(DrawSingleBox(*ctx, 0, 0, 1000, 1000, bad), 1);
    ctx->polygon.pointCount = 0;
    EXPECT_EQ(DrawSinglePolygon(*ctx, bad), 1);
    gdi::flush(ctx->targetDc);
    EXPECT_EQ(images.back(), before);
}

// Three points make no smooth curve: a side's midpoint is on the line even when a curve is asked.
TEST_F(OverlaysTest, APolygonOfThreePointsIsDrawnStraight) {
    canvas(kW, kH);
    ctx->polygon.offsetX = 150, ctx->polygon.offsetY = 150;
    ctx->polygon.xs = {0, 2250, 0};
    ctx->polygon.ys = {0, 0, 1650};
    ctx->polygon.pointCount = 3, ctx->polygon.lineKind = 0, ctx->polygon.closed = 0;
    ASSERT_EQ(DrawSinglePolygon(*ctx, kInvert), 0);
    gdi::flush(ctx->targetDc);
    EXPECT_EQ(images.back().pixel(85, 10) & 0xFFFFFF, 0u);   // on the first side (10,10)-(160,10)
    EXPECT_EQ(images.back().pixel(85, 60) & 0xFFFFFF, 0xFFFFFFu);  // the open polygon has no fill
}

TEST_F(OverlaysTest, SelectedObjectsShowTheirHandles) {
    struct Case {
        const char* name;
        std::function<void()> build;
        int handles;
    };
    const Case cases[] = {
        {"box", [&] { selected(kKindBox2, offsetof(Box2Record, x), 300, 300, 1500, 900); }, 4},
        {"box of width 0", [&] { selected(kKindBox2, offsetof(Box2Record, x), 300, 300, 0, 900); }, 2},
        {"line", [&] { selected(kKindLine2, offsetof(Line2Record, x), 300, 300, 1500, 900); }, 2},
        {"text", [&] { selected(kKindText2, offsetof(Text2Record, x), 300, 300, 1500, 900); }, 4},
        {"group", [&] { selected(kKindGroup, offsetof(GroupRecord, x), 300, 300, 1500, 900); }, 4},
        {"arc",
         [&] {
             u8* r = selected(kKindArc2, offsetof(Arc2Record, x), 300, 300, 1500, 1200);
             storeLE<i32>(r + offsetof(Arc2Record, startX), 750);
             storeLE<i32>(r + offsetof(Arc2Record, endX), 1500);
             storeLE<i32>(r + offsetof(Arc2Record, endY), 600);
         },
         6},
        {"unselected circle",
         [&] {
             u8* r = selected(kKindCircle2, offsetof(Circle2Record, x), 300, 300, 1500, 900);
             storeLE<i16>(r + offsetof(RecordHead, selected), 0);
         },
         0},
        {"polygon of 9 points",
         [&] {
             const i32 first = record(kKindPolygon2);
             record(kKindPolygon2);
             seq(kKindPolygon2, first);
             u8* r = at(kKindPolygon2, first);
             storeLE<i16>(r + offsetof(RecordHead, selected), 1);
             storeLE<i32>(r + offsetof(Polygon2Record, pointCount), 9);
             storeLE<i32>(r + offsetof(Polygon2Record, px), 300);
             storeLE<i32>(r + offsetof(Polygon2Record, py), 300);
             // Points 1 to 6 along a row, 7 and 8 in the continuation record on a second row.
             for (int i = 1; i < 9; ++i) {
                 u8* rr = at(kKindPolygon2, first + i / kPolygonPointsPerRecord);
                 const std::size_t slot = static_cast<std::size_t>(i % kPolygonPointsPerRecord) * 4;
                 storeLE<i32>(rr + offsetof(Polygon2Record, px) + slot, i < 7 ? i * 300 : (i - 6) * 600);
                 storeLE<i32>(rr + offsetof(Polygon2Record, py) + slot, i < 7 ? 0 : 1200);
             }
         },
         9},
    };
    for (const Case& k : cases) {
        page().records = {};
        ctx->slots[0].seqLength = 0;
        canvas(kW, kH);
        k.build();
        EXPECT_EQ(ObjectsDrawSelectBox(*ctx), 0) << k.name;
        EXPECT_EQ(blackSquares(), k.handles) << k.name;
    }
    // The polygon's continuation record holds the last two: (300 + 600, 300 + 1200) twips.
    EXPECT_EQ(images.back().pixel(60, 100) & 0xFFFFFF, 0u);
    EXPECT_EQ(images.back().pixel(100, 100) & 0xFFFFFF, 0u);
}

TEST_F(OverlaysTest, HandlesNeedTheSequenceList) {
    canvas(kW, kH);
    ctx->slots[0].seqLength = 3;  // entries counted, list missing
    EXPECT_EQ(ObjectsDrawSelectBox(*ctx), -1);
}

TEST_F(OverlaysTest, ClipInfoSetsTheClipRegionOrRemovesIt) {
    canvas(kW, kH);
    const i32 handle = registerContext(std::move(ctx));
    ASSERT_NE(handle, 0);
    EngineContext& c = *findContext(handle);
    auto lineAcross = [&] {
        gdi::selectObject(c.targetDc, gdi::getStockObject(gdi::kBlackPen));
        gdi::moveTo(c.targetDc, 0, 100);
        gdi::lineTo(c.targetDc, kW, 100);
        gdi::flush(c.targetDc);
    };
    EXPECT_EQ(zevPutClipInfo(handle, 750, 750, 500, 1500), 0);
    EXPECT_EQ(c.clip, (std::array<i32, 4>{750, 750, 500, 1500}));
    lineAcross();
    // 750 to 1250 twips: pixels 50 to 82 at 96 dpi (83 is the region's excluded right edge).
    EXPECT_EQ(images.back().pixel(49, 100) & 0xFFFFFF, 0xFFFFFFu);
    EXPECT_EQ(images.back().pixel(50, 100) & 0xFFFFFF, 0u);
    EXPECT_EQ(images.back().pixel(82, 100) & 0xFFFFFF, 0u);
    EXPECT_EQ(images.back().pixel(83, 100) & 0xFFFFFF, 0xFFFFFFu);
    // An object outside the clip grown by 100 twips is culled, one inside it is not.
    EXPECT_TRUE(culled(c, 1400, 800, 100, 100));
    EXPECT_FALSE(culled(c, 1300, 800, 100, 100));
    EXPECT_EQ(zevPutClipInfo(handle, 0, 0, 0, 0), 0);
    lineAcross();
    EXPECT_EQ(images.back().pixel(10, 100) & 0xFFFFFF, 0u);
    EXPECT_EQ(images.back().pixel(190, 100) & 0xFFFFFF, 0u);
    EXPECT_FALSE(culled(c, 1400, 800, 100, 100));
    ctx = unregisterContext(handle);
}

TEST_F(OverlaysTest, ClearPictureFillsThePictureInTheBackgroundColour) {
    for (const ColorRef colour : {0xFFFFFFu, 0x00FF00u}) {
        canvas(kW, kH, Qt::black);
        ctx->backgroundColor = static_cast<i32>(colour);
        ctx->pictureWidth = 1500, ctx->pictureHeight = 750;  // 100 x 50 pixels, one more each way
        EXPECT_EQ(ClearPicture(*ctx), 0);
        gdi::flush(ctx->targetDc);
        EXPECT_EQ(images.back().pixel(100, 50), rgbOf(colour));
        EXPECT_EQ(images.back().pixel(101, 50) & 0xFFFFFF, 0u);
        EXPECT_EQ(images.back().pixel(50, 51) & 0xFFFFFF, 0u);
    }
    ctx->targetDc = 0;
    EXPECT_EQ(ClearPicture(*ctx), 0);
}

TEST_F(OverlaysTest, FillBoxDrawsTheSampleInBlackOnWhiteWithoutColours) {
    const Handle dc = canvas(kW, kH);
    ctx->zoom = 50;  // not applied: the sample takes the dpi alone
    ctx->header.colorFlag = 0;
    EXPECT_EQ(DrawFillBox(*ctx, dc, 150, 150, 1500, 1500, 0, 2, 1, 0, 0, 0x0000FF, 0x00FF00), 0);
    gdi::flush(dc);
    EXPECT_EQ(images.back().pixel(10, 10) & 0xFFFFFF, 0u);
    EXPECT_EQ(images.back().pixel(109, 109) & 0xFFFFFF, 0u);
    EXPECT_EQ(images.back().pixel(111, 111) & 0xFFFFFF, 0xFFFFFFu);

    // Rounded top-left corner in colour: its corner pixel stays, the opposite square corner fills.
    const Handle dc2 = canvas(kW, kH);
    ctx->header.colorFlag = 1;
    EXPECT_EQ(DrawFillBox(*ctx, dc2, 150, 150, 1500, 1500, 0, 2, 1, 500, 1, 0x0000FF, 0x00FF00), 0);
    gdi::flush(dc2);
    EXPECT_EQ(images.back().pixel(11, 11) & 0xFFFFFF, 0xFFFFFFu);
    EXPECT_EQ(images.back().pixel(108, 108) & 0xFFFFFF, 0xFF0000u);
    EXPECT_EQ(DrawFillBox(*ctx, dc2, 0, 0, 10, 10, -99, 2, 1, 0, 0, 0, 0), 1);
}

}  // namespace
}  // namespace rpt::engine::render::testing
