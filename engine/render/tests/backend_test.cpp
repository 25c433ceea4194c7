// The back end: where routed calls land for each output kind, the direct-draw decision, the dirty
// rectangle, page start and end, and drawing an object band by band on a printer page.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/render/backend.h"
#include "engine/render/page_walk.h"
#include "page_fixture.h"
#include "recording_surface.h"

namespace rpt::engine::render::testing {
namespace {

constexpr Handle kMain = 1, kOffscreen = 50;

class BackendTest : public PageFixture {
protected:
    void SetUp() override {
        PageFixture::SetUp();
        ctx->targetDc = kMain;
        // A page of 1 x 2 inches at 300 dpi: 300 x 600 pixels.
        page().block.info.settings[kSetPaperWidth] = 1440;
        page().block.info.settings[kSetPaperHeight] = 2880;
    }
    void printer(i32 kind, i32 fast = 0) {
        ctx->outputKind = kind;
        ctx->fastPrint = fast;
    }
    // The DCs a rectangle aimed at `dc` reached.
    std::vector<std::string> rectangleOn(Handle dc) {
        device.calls.clear();
        g_intfunRectangle(*ctx, dc, 1, 2, 3, 4);
        return device.named("rect");
    }

    RecordingSurface device;
    SurfaceOverride use{device};
};

TEST_F(BackendTest, ScreenCallsGoToTheNamedDC) {
    printer(kOutputScreen);
    EXPECT_EQ(rectangleOn(kMain), (std::vector<std::string>{"rect 1 1,2,3,4"}));
    EXPECT_EQ(rectangleOn(kOffscreen), (std::vector<std::string>{"rect 50 1,2,3,4"}));
}

TEST_F(BackendTest, PageBitmapCallsAllGoToTheBackBuffer) {
    printer(kOutputPageBitmap);
    ASSERT_EQ(startPage(*ctx), 1);
    const std::string bb = std::to_string(ctx->backBufferDc);
    EXPECT_EQ(rectangleOn(kMain), (std::vector<std::string>{"rect " + bb + " 1,2,3,4"}));
    EXPECT_EQ(rectangleOn(kOffscreen), (std::vector<std::string>{"rect " + bb + " 1,2,3,4"}));
    device.calls.clear();
    EXPECT_EQ(endPage(*ctx), 0);
    EXPECT_TRUE(device.named("endpage").empty());
    EXPECT_EQ(ctx->backBufferDc, 0);
}

TEST_F(BackendTest, FastPrintSendsEverythingToThePrinter) {
    printer(kOutputPrinter, 1);
    EXPECT_EQ(startPage(*ctx), 1);
    EXPECT_EQ(ctx->backBufferDc, 0);
    EXPECT_EQ(rectangleOn(kOffscreen), (std::vector<std::string>{"rect 1 1,2,3,4"}));
    SetDirectDrawFlag(*ctx, kKindBox2, 150, 0, nullptr);
    EXPECT_EQ(rectangleOn(kMain), (std::vector<std::string>{"rect 1 1,2,3,4"}));
    EXPECT_EQ(endPage(*ctx), 1);
}

TEST_F(BackendTest, PrinterPageDrawsDirectObjectsOnThePrinterAndTheRecording) {
    printer(kOutputPrinter);
    ASSERT_EQ(startPage(*ctx), 1);
    const i32 rec = ctx->print.recordingDc;
    ASSERT_NE(rec, 0);
    EXPECT_EQ(ctx->print.pageHeight, 600);
    EXPECT_EQ(ctx->print.bandRows, 256);
    SetDirectDrawFlag(*ctx, kKindBox2, 0, 0, nullptr);
    EXPECT_EQ(rectangleOn(kMain), (std::vector<std::string>{"rect 1 1,2,3,4", "rect " + std::to_string(rec) + " 1,2,3,4"}));
    EXPECT_EQ(rectangleOn(kOffscreen), (std::vector<std::string>{"rect 50 1,2,3,4"}));
    // State reaches the printer, the recording and the band.
    device.calls.clear();
    g_intfunSetTextColor(*ctx, kMain, 0xFF);
    EXPECT_EQ(device.named("textcolor").size(), 3u);
    // An object that reads the page back draws nothing outside its bands.
    SetDirectDrawFlag(*ctx, kKindBox2, 101, 0, nullptr);
    EXPECT_TRUE(rectangleOn(kMain).empty());
    device.calls.clear();
    EXPECT_EQ(endPage(*ctx), 1);
    EXPECT_EQ(device.named("endpage").size(), 1u);
    EXPECT_EQ(ctx->renderCacheSwitch, 1);
}

// A test object that reads the page back: it inverts its box through the back buffer.
int drawReadBack(EngineContext& ctx, i32) {
    SetDirectDrawFlag(ctx, kKindBox2, 101, 0, nullptr);
    g_intfunBitBltFrom(ctx, 77, 0, 0, 100, 500, 10, 50, kSrcCopy);
    g_intfunRectangle(ctx, ctx.targetDc, 10, 50, 110, 550);
    UpdateDirtyRect(ctx, 10, 50, 100, 500, 0);
    FlushDirtyRect(ctx);
    return 0;
}

TEST_F(BackendTest, AReadBackObjectIsComposedInBandsOverItsDirtyRectangle) {
    printer(kOutputPrinter);
    ASSERT_EQ(startPage(*ctx), 1);
    const std::string band = std::to_string(ctx->backBufferDc), rec = std::to_string(ctx->print.recordingDc);
    DrawerTable t;
    t.byKind[kKindBox2] = drawReadBack;
    DrawerOverride drawers(t);
    seq(kKindBox2, record(kKindBox2));
    device.calls.clear();
    drawAllObjects(*ctx);
    // Rows 50 to 549 take two bands: 50-305, 306-561 (cut at 549). Each band's raster holds four
    // rows of the page above and below it: from 46 and from 302.
    EXPECT_EQ(device.named("replay"), (std::vector<std::string>{"replay " + band + " " + rec + ",0,-46",
                                                                 "replay " + band + " " + rec + ",0,-302"}));
    // Each band is cleared white before the recording is replayed into it.
    EXPECT_EQ(device.named("rect"), (std::vector<std::string>{"rect " + band + " 0,0,300,264", "rect " + band + " 10,4,110,504",
                                                               "rect " + band + " 0,0,300,264", "rect " + band + " 10,-252,110,248"}));
    // Only the band's own rows reach the printer and the recording, not its margins.
    EXPECT_EQ(device.named("blt"),
              (std::vector<std::string>{"blt 77 0,0,100,500," + band + ",10,4",
                                        "blt 1 10,50,100,256," + band + ",10,4",
                                        "blt " + rec + " 10,50,100,256," + band + ",10,4",
                                        "blt 77 0,0,100,500," + band + ",10,-252",
                                        "blt 1 10,306,100,244," + band + ",10,4",
                                        "blt " + rec + " 10,306,100,244," + band + ",10,4"}));
    endPage(*ctx);
}

TEST_F(BackendTest, ThreeBandsWhenTheObjectSpansThem) {
    printer(kOutputPrinter);
    page().block.info.settings[kSetPaperHeight] = 1440 * 4;  // 1200 rows
    ASSERT_EQ(startPage(*ctx), 1);
    i32 first = 0, last = 0;
    beginMeasurePass(*ctx);
    SetDirectDrawFlag(*ctx, kKindText2, 0, 0, nullptr);
    ctx->directDraw = 0;
    UpdateDirtyRect(*ctx, 0, 100, 10, 600, 0);
    ASSERT_TRUE(beginBands(*ctx, first, last));
    EXPECT_EQ(first, 100);
    EXPECT_EQ(last, 700);
    EXPECT_EQ((last - first + kBandRows - 1) / kBandRows, 3);
    endBands(*ctx);
    endPage(*ctx);
}

// A band's rows cost about the same at every resolution: as many as fit the budget, at most 256,
// at least 16, never more than the page; a context's own budget has no upper bound of rows.
TEST_F(BackendTest, BandRowsFollowTheBudgetNotTheResolution) {
    struct Case {
        i32 width, height;
        std::int64_t own;
        i32 rows;
    };
    const Case cases[] = {
        {300, 600, 0, 256},      // narrow: the most rows
        {2480, 3508, 0, 256},    // A4 at 300 dpi
        {4961, 7016, 0, 140},    // A4 at 600 dpi: 2 MiB of 14,884-byte rows
        {9921, 14031, 0, 70},    // A4 at 1,200 dpi
        {14031, 19843, 0, 49},   // A3 at 1,200 dpi
        {400000, 9000, 0, 16},   // the fewest rows
        {300, 100, 0, 100},      // a short page
        {300, 600, 900 * 37, 37},
        {300, 600, std::int64_t{1} << 30, 600},
    };
    for (const Case& c : cases) {
        ctx->bandBytes = c.own;
        EXPECT_EQ(bandRowsFor(*ctx, c.width, c.height), c.rows) << c.width << " " << c.own;
    }
}

TEST_F(BackendTest, PageStartFailsBeforeStartPageWhenNoBackBufferCanBeHad) {
    printer(kOutputPrinter);
    device.failRecording = true;
    EXPECT_EQ(startPage(*ctx), 0);
    EXPECT_TRUE(device.named("startpage").empty());
    EXPECT_EQ(ctx->backBufferDc, 0);
    // Everything made so far is released.
    EXPECT_EQ(device.named("deleteDC").size(), 1u);

    printer(kOutputPageBitmap);
    page().block.info.settings[kSetPaperWidth] = 1440 * 100;
    page().block.info.settings[kSetPaperHeight] = 1440 * 100;  // 30,000 x 30,000 pixels: 2.7 GB
    EXPECT_EQ(startPage(*ctx), 0);
}

TEST_F(BackendTest, APageWithoutWidthGetsTenInches) {
    page().block.info.settings[kSetPaperWidth] = 0;
    i32 w = 0, h = 0;
    pagePixelSize(*ctx, w, h);
    EXPECT_EQ(w, 3000);
    EXPECT_EQ(h, 600);
    ctx->zoom = 50;
    pagePixelSize(*ctx, w, h);
    EXPECT_EQ(h, 300);
}

TEST_F(BackendTest, SectionFormsTakeThePageSizeFromTheHeader) {
    ctx->header.version = kVersionSection;
    ctx->header.pageSettings[kSetPaperWidth] = 720;
    ctx->header.pageSettings[kSetPaperHeight] = 1440;
    i32 w = 0, h = 0;
    pagePixelSize(*ctx, w, h);
    EXPECT_EQ(w, 150);
    EXPECT_EQ(h, 300);
}

TEST_F(BackendTest, TheDirtyRectangleGrowsOverEachBox) {
    printer(kOutputPageBitmap);
    SetDirectDrawFlag(*ctx, kKindBox2, 0, 0, nullptr);
    EXPECT_TRUE(dirtyRectEmpty(*ctx));
    UpdateDirtyRect(*ctx, 10, 20, 5, 5, 2);
    EXPECT_EQ(ctx->print.dirtyLeft, 8);
    EXPECT_EQ(ctx->print.dirtyTop, 18);
    EXPECT_EQ(ctx->print.dirtyWidth, 9);
    EXPECT_EQ(ctx->print.dirtyHeight, 9);
    UpdateDirtyRect(*ctx, 100, 100, 1, 1, 0);
    EXPECT_EQ(ctx->print.dirtyLeft, 8);
    EXPECT_EQ(ctx->print.dirtyTop, 18);
    EXPECT_EQ(ctx->print.dirtyWidth, 93);
    EXPECT_EQ(ctx->print.dirtyHeight, 83);
}

TEST_F(BackendTest, FlushingAnUntouchedDirtyRectangleCopiesNothing) {
    printer(kOutputPageBitmap);
    ASSERT_EQ(startPage(*ctx), 1);
    ctx->outputKind = kOutputPrinter;  // the page bitmap of kind 9, flushed as a printer would
    ctx->print.banded = false;
    SetDirectDrawFlag(*ctx, kKindBox2, 101, 0, nullptr);
    device.calls.clear();
    FlushDirtyRect(*ctx);
    EXPECT_TRUE(device.named("blt").empty());
    UpdateDirtyRect(*ctx, 5, 6, 7, 8, 0);
    FlushDirtyRect(*ctx);
    EXPECT_EQ(device.named("blt"), (std::vector<std::string>{"blt 1 5,6,7,8," + std::to_string(ctx->backBufferDc) + ",5,6"}));
    ReleasePageBuffer(*ctx);
}

struct DirectCase {
    int kind, fill, closed;
    int fxOffset;  // an ExtAttrBlock byte or i16 set to 1, -1 for none
    int fxOffset2;
    int expected;
};

TEST_F(BackendTest, DirectDrawDecision) {
    printer(kOutputPageBitmap);
    const DirectCase cases[] = {
        {kKindBox2, 101, 0, -1, -1, 0},  {kKindBox2, 100, 0, -1, -1, 1},   {kKindPolygon2, 205, 1, -1, -1, 0},
        {kKindPolygon2, 205, 0, -1, -1, 1}, {kKindLine2, 205, 0, -1, -1, 1}, {12, 0, 0, -1, -1, 0},
        {13, 0, 0, -1, -1, 1},           {kKindLine, 0, 0, 3, 24, 1},      {kKindText2, 0, 0, 8, -1, 0},
        {kKindBox2, 0, 0, 8, -1, 1},     {kKindCircle2, 0, 0, 11, 12, 0},  {kKindCircle2, 0, 0, 11, -1, 1},
        {kKindArc2, 0, 0, 11, 12, 1},    {kKindLine2, 0, 0, 4, 38, 0},     {kKindLine2, 0, 0, 4, -1, 1},
        {kKindData2, 0, 0, 3, 24, 0},    {kKindData2, 0, 0, 3, -1, 1},     {kKindArc2, 101, 0, -1, -1, 0},
    };
    for (const DirectCase& c : cases) {
        u8 fx[56] = {};
        if (c.fxOffset >= 0) fx[c.fxOffset] = 1;
        if (c.fxOffset2 >= 0) fx[c.fxOffset2] = 1;
        SetDirectDrawFlag(*ctx, c.kind, c.fill, c.closed, fx);
        EXPECT_EQ(ctx->directDraw, c.expected) << c.kind << " " << c.fill << " " << c.fxOffset;
    }
}

TEST_F(BackendTest, EffectResolution) {
    ctx->zoom = 200;
    ctx->dpi = 600;
    printer(kOutputPrinter);
    EXPECT_EQ(GetEffectZoom(*ctx), 150);
    EXPECT_EQ(GetEffectDpi(*ctx), 144);
    EXPECT_EQ(GetEffectScale(*ctx), 1000);
    EXPECT_TRUE(IsPrintFill(*ctx, 101));
    EXPECT_FALSE(IsPrintFill(*ctx, 100));
    printer(kOutputPageBitmap);
    EXPECT_EQ(GetEffectZoom(*ctx), 200);
    EXPECT_EQ(GetEffectDpi(*ctx), 600);
    printer(kOutputPrinter, 1);
    EXPECT_EQ(GetEffectDpi(*ctx), 600);
    EXPECT_FALSE(IsPrintFill(*ctx, 100));
    ctx->dpi = 0;
    EXPECT_EQ(GetEffectScale(*ctx), 0);
}

TEST_F(BackendTest, SelectionKeepsAndPutsBackWhatItReplaced) {
    printer(kOutputScreen);
    const Handle pen = device.createPen(0, 1, 0);
    Handle old1 = 0, old2 = 0;
    g_intfunSelectObjectSave(*ctx, kMain, pen, &old1, &old2);
    EXPECT_EQ(old1, 2000);  // the DC's own pen
    EXPECT_EQ(old2, 0);     // no secondary on screen
    device.calls.clear();
    g_intfunRestoreObjectDelete(*ctx, kMain, old1, old2);
    EXPECT_EQ(device.calls, (std::vector<std::string>{"select 1 2000", "delete " + std::to_string(pen)}));
    // Selecting a pen over itself deletes nothing.
    g_intfunSelectObject(*ctx, kMain, pen);
    device.calls.clear();
    g_intfunSelectObjectDelete(*ctx, kMain, pen);
    EXPECT_TRUE(device.named("delete").empty());
}

}  // namespace
}  // namespace rpt::engine::render::testing
