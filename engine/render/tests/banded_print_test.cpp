// A printed page composed in bands equals the same page drawn whole into a page bitmap: direct
// objects, and an object that reads the page back over three bands, at 300 dpi on a DC over an
// image, compared pixel for pixel by ImageMagick. Also the routing of both kinds on the device.
#include <gtest/gtest.h>

#include <QGuiApplication>
#include <QImage>
#include <cstdio>
#include <filesystem>
#include <string>

#include "engine/render/backend.h"
#include "engine/render/offscreen.h"
#include "engine/render/page_walk.h"
#include "page_fixture.h"
#include "platform/gdi.h"
#include "tool_check.h"

namespace rpt::engine::render::testing {
namespace {

namespace gdi = rpt::platform::gdi;

constexpr int kDpi = 300;
constexpr int kWidth = 600, kHeight = 900;  // 2 x 3 inches

// Direct objects: a filled box, a circle, lines, a polygon and a text, each with its own pen and
// brush selected through the back end.
int drawShapes(EngineContext& ctx, i32 index) {
    SetDirectDrawFlag(ctx, kKindBox2, 1, 0, nullptr);
    const Handle dc = ctx.targetDc;
    const int o = index * 40;
    g_intfunSelectObjectDelete(ctx, dc, surface().createPen(0, 3, 0x0000C0));
    g_intfunSelectObjectDelete(ctx, dc, surface().createSolidBrush(0x40A0F0 + index));
    g_intfunRectangle(ctx, dc, 20 + o, 30 + o, 300 + o, 500 + o);
    g_intfunEllipse(ctx, dc, 200 + o, 250 + o, 550, 820);
    g_intfunMoveToEx(ctx, dc, 0, 5 + o);
    g_intfunLineTo(ctx, dc, 599, 880 - o);
    const Point tri[3] = {{400, 40 + o}, {580, 300}, {330, 600 - o}};
    g_intfunPolygon(ctx, dc, tri);
    g_intfunSetTextColor(ctx, dc, 0x008000);
    g_intfunTextOut(ctx, dc, 60, 700 - o, "BANDS 123");
    return 0;
}

// An object that reads the page back: the page under its box, inverted.
int drawInverted(EngineContext& ctx, i32) {
    SetDirectDrawFlag(ctx, kKindBox2, 101, 0, nullptr);
    const int x = 100, y = 100, w = 380, h = 620;  // rows 100 to 719: three bands
    Handle bitmap = 0, replaced = 0;
    const Handle mem = CreateMemoryDC(ctx, w, h, &bitmap, &replaced);
    if (!mem) return -1;
    g_intfunBitBltFrom(ctx, mem, 0, 0, w, h, x, y, kSrcCopy);
    g_intfunBitBlt(ctx, ctx.targetDc, x, y, w, h, mem, 0, 0, gdi::kNotSrcCopy);
    DeleteMemoryDC(mem, bitmap, replaced);
    UpdateDirtyRect(ctx, x, y, w, h, 0);
    FlushDirtyRect(ctx);
    return 0;
}

class BandedPrintTest : public PageFixture {
protected:
    // Text needs the fonts of an application object.
    static void SetUpTestSuite() {
        if (!QGuiApplication::instance()) {
            static int argc = 1;
            static char name[] = "render_test";
            static char* argv[] = {name, nullptr};
            new QGuiApplication(argc, argv);
        }
    }
    void SetUp() override {
        PageFixture::SetUp();
        page().block.info.settings[kSetPaperWidth] = 1440 * 2;
        page().block.info.settings[kSetPaperHeight] = 1440 * 3;
        ctx->dpi = ctx->deviceDpi = kDpi;
        // Shapes, the inverting object, then shapes over it again.
        seq(kKindBox2, record(kKindBox2));
        seq(kKindCircle2, record(kKindCircle2));
        seq(kKindBox2, record(kKindBox2));
        dir = std::filesystem::temp_directory_path() / ("render_bands_" + std::to_string(::getpid()));
        std::filesystem::create_directories(dir);
    }
    void TearDown() override { std::filesystem::remove_all(dir); }

    // The page printed on a DC over an image, kind 2.
    std::string printed() {
        QImage paper(kWidth, kHeight, QImage::Format_RGB32);
        paper.fill(Qt::white);
        const Handle printer = gdi::createImageDC(&paper, kDpi);
        ctx->outputKind = kOutputPrinter;
        ctx->targetDc = printer;
        EXPECT_EQ(startPage(*ctx), 1);
        EXPECT_TRUE(ctx->print.banded);
        drawAllObjects(*ctx);
        EXPECT_EQ(endPage(*ctx), 1);
        gdi::deleteDC(printer);
        const std::string path = (dir / "banded.png").string();
        EXPECT_TRUE(paper.save(QString::fromStdString(path)));
        return path;
    }

    // The page drawn whole into the page bitmap, kind 9, read before the page ends.
    std::string pageBitmap() {
        QImage screen(8, 8, QImage::Format_RGB32);
        const Handle main = gdi::createImageDC(&screen, kDpi);
        ctx->outputKind = kOutputPageBitmap;
        ctx->targetDc = main;
        EXPECT_EQ(startPage(*ctx), 1);
        drawAllObjects(*ctx);
        gdi::flush(ctx->backBufferDc);
        const std::vector<std::uint8_t> bits = gdi::getDIBits24(ctx->print.pageBitmap);
        EXPECT_EQ(endPage(*ctx), 0);
        gdi::deleteDC(main);
        QImage out(kWidth, kHeight, QImage::Format_RGB32);
        const std::size_t row = static_cast<std::size_t>(dibRowBytes(kWidth));
        EXPECT_GE(bits.size(), row * kHeight);
        for (int y = 0; y < kHeight && bits.size() >= row * kHeight; ++y)
            for (int x = 0; x < kWidth; ++x) {
                const std::uint8_t* p = bits.data() + y * row + x * 3;
                out.setPixel(x, y, qRgb(p[2], p[1], p[0]));
            }
        const std::string path = (dir / "whole.png").string();
        EXPECT_TRUE(out.save(QString::fromStdString(path)));
        return path;
    }

    std::filesystem::path dir;
    DrawerTable table = [] {
        DrawerTable t;
        t.byKind[kKindBox2] = drawShapes;
        t.byKind[kKindCircle2] = drawInverted;
        return t;
    }();
    DrawerOverride useDrawers{table};
};

TEST_F(BandedPrintTest, BandsPrintThePageThePageBitmapHolds) {
    const std::string banded = printed();
    const std::string whole = pageBitmap();
    const std::string diff = toolOutput("compare -metric AE '" + banded + "' '" + whole + "' null:");
    EXPECT_EQ(diff, "0") << banded << " " << whole;
    // The page is not blank: the inverted box turned white paper black somewhere.
    const QImage img(QString::fromStdString(banded));
    EXPECT_EQ(img.pixel(470, 120) & 0xFFFFFF, 0u);
}

// The masked compositing on the device: the image where the mask is black, the canvas elsewhere,
// in equal and in doubled size.
TEST_F(BandedPrintTest, MaskBlendPutsTheImageThroughTheMaskOntoTheCanvas) {
    for (int size : {8, 4}) {
        QImage canvas(8, 8, QImage::Format_RGB32);
        canvas.fill(qRgb(255, 0, 0));
        const Handle dc = gdi::createImageDC(&canvas, 96);
        ctx->outputKind = kOutputScreen;
        ctx->targetDc = ctx->canvasDc = dc;
        const std::size_t row = static_cast<std::size_t>(dibRowBytes(size));
        std::vector<std::uint8_t> image(row * size, 0), mask(row * size, 255);
        for (int y = 0; y < size; ++y)
            for (int x = 0; x < size; ++x) {
                image[y * row + x * 3] = 255;  // blue
                if (x < size / 2) mask[y * row + x * 3] = mask[y * row + x * 3 + 1] = mask[y * row + x * 3 + 2] = 0;
            }
        EXPECT_EQ(m_intfunMaskBlend(*ctx, dc, 0, 0, size, size, 8, 8, image, mask), 1);
        gdi::flush(dc);
        EXPECT_EQ(canvas.pixel(1, 1) & 0xFFFFFF, 0x0000FFu) << size;
        EXPECT_EQ(canvas.pixel(3, 6) & 0xFFFFFF, 0x0000FFu) << size;
        EXPECT_EQ(canvas.pixel(7, 7) & 0xFFFFFF, 0xFF0000u) << size;
        // Right of the straight edge, with nothing blended beside it: the canvas stays.
        EXPECT_EQ(canvas.pixel(4, 4) & 0xFFFFFF, 0xFF0000u) << size;
        gdi::deleteDC(dc);
    }
}

}  // namespace
}  // namespace rpt::engine::render::testing
