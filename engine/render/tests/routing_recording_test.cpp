// Where a page's drawing goes for each output kind, watched on the platform's recording DCs: the
// main DC is a recording, everything else (band, page bitmap) is the real device.
#include <gtest/gtest.h>

#include <QGuiApplication>
#include <QImage>

#include <string>
#include <vector>

#include "engine/render/backend.h"
#include "engine/render/page_walk.h"
#include "page_fixture.h"
#include "platform/gdi.h"

namespace rpt::engine::render::testing {
namespace {

namespace gdi = rpt::platform::gdi;

// A box and a text drawn straight on the page.
int drawDirect(EngineContext& ctx, i32) {
    SetDirectDrawFlag(ctx, kKindBox2, 1, 0, nullptr);
    g_intfunRectangle(ctx, ctx.targetDc, 20, 30, 200, 100);
    g_intfunTextOut(ctx, ctx.targetDc, 30, 40, "ROUTE");
    return 0;
}

// A box with a fill above 100, which reads the page back: rows 100 to 699, three bands.
int drawReadBack(EngineContext& ctx, i32) {
    SetDirectDrawFlag(ctx, kKindBox2, 101, 0, nullptr);
    g_intfunRectangle(ctx, ctx.targetDc, 10, 100, 210, 700);
    UpdateDirtyRect(ctx, 10, 100, 200, 600, 0);
    FlushDirtyRect(ctx);
    return 0;
}

class RoutingOnRecording : public PageFixture {
protected:
    static void SetUpTestSuite() {
        if (!QGuiApplication::instance()) {
            static int argc = 1;
            static char name[] = "routing_test";
            static char* argv[] = {name, nullptr};
            new QGuiApplication(argc, argv);
        }
    }
    void SetUp() override {
        PageFixture::SetUp();
        // 1 x 3 inches at 300 dpi: 300 x 900 device pixels.
        page().block.info.settings[kSetPaperWidth] = 1440;
        page().block.info.settings[kSetPaperHeight] = 1440 * 3;
        seq(kKindBox2, record(kKindBox2));
        seq(kKindCircle2, record(kKindCircle2));
        reference = gdi::createImageDC(&paper, 300);
        main = gdi::createRecordingDC(reference);
        ctx->targetDc = main;
    }
    void TearDown() override {
        gdi::deleteDC(main);
        gdi::deleteDC(reference);
    }

    // The page printed with the kind; the main DC's page and drawing calls.
    std::vector<std::string> route(i32 kind, i32 fast, int pageResult) {
        ctx->outputKind = kind;
        ctx->fastPrint = fast;
        EXPECT_EQ(startPage(*ctx), 1);
        drawAllObjects(*ctx);
        if (kind == kOutputPageBitmap) {
            // The page bitmap holds both boxes; read it before the page ends.
            gdi::flush(ctx->backBufferDc);
            const auto bits = gdi::getDIBits24(ctx->print.pageBitmap);
            const std::size_t row = (300 * 3 + 3) / 4 * 4;
            EXPECT_EQ(bits.size(), row * 900);
            if (bits.size() == row * 900) {
                EXPECT_EQ(bits[30 * row + 20 * 3], 0);    // the direct box's top-left corner: black pen
                EXPECT_EQ(bits[699 * row + 10 * 3], 0);   // the read-back box's bottom-left corner
                EXPECT_EQ(bits[800 * row + 250 * 3], 255);
            }
        }
        EXPECT_EQ(endPage(*ctx), pageResult);
        std::vector<std::string> out;
        for (const std::string& call : gdi::recordedCalls(main)) {
            const std::string name = call.substr(0, call.find(' '));
            if (name == "rectangle" || name == "textOutA" || name == "bitBlt" || name == "startPage" || name == "endPage")
                out.push_back(call);
        }
        return out;
    }

    QImage paper = QImage(8, 8, QImage::Format_RGB32);
    Handle reference = 0, main = 0;
    DrawerTable table = [] {
        DrawerTable t;
        t.byKind[kKindBox2] = drawDirect;
        t.byKind[kKindCircle2] = drawReadBack;
        return t;
    }();
    DrawerOverride useDrawers{table};
};

TEST_F(RoutingOnRecording, ScreenTakesEveryCallOnTheMainDC) {
    EXPECT_EQ(route(kOutputScreen, 0, 0), (std::vector<std::string>{
                                               "rectangle 20,30,200,100",
                                               "textOutA 30,40 ROUTE",
                                               "rectangle 10,100,210,700",
                                           }));
}

TEST_F(RoutingOnRecording, PrinterTakesDirectObjectsAndTheBandsOfAReadBackObject) {
    EXPECT_EQ(route(kOutputPrinter, 0, 1), (std::vector<std::string>{
                                                "startPage",
                                                "rectangle 20,30,200,100",
                                                "textOutA 30,40 ROUTE",
                                                "bitBlt 10,100,200,256 0x00CC0020",
                                                "bitBlt 10,356,200,256 0x00CC0020",
                                                "bitBlt 10,612,200,88 0x00CC0020",
                                                "endPage",
                                            }));
}

TEST_F(RoutingOnRecording, FastPrintSendsEveryObjectStraightToThePrinter) {
    EXPECT_EQ(route(kOutputPrinter, 1, 1), (std::vector<std::string>{
                                                "startPage",
                                                "rectangle 20,30,200,100",
                                                "textOutA 30,40 ROUTE",
                                                "rectangle 10,100,210,700",
                                                "endPage",
                                            }));
}

TEST_F(RoutingOnRecording, PageBitmapKeepsTheMainDCUntouched) {
    EXPECT_EQ(route(kOutputPageBitmap, 0, 0), std::vector<std::string>{});
}

}  // namespace
}  // namespace rpt::engine::render::testing
