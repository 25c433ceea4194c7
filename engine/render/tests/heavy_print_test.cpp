// The heavy pages (large shadows, 3-D effects and soft edges, gradients, a stretched photograph,
// shadowed, warped, filled and bevelled texts) on small paper: printed to PDF on a registered
// printer they look as the canvas shows them (both at 144 dpi), and printed in narrow bands they
// equal, row for row, the same page printed in one band, so no band edge shows.
#include <gtest/gtest.h>

#include <QImage>
#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <unistd.h>
#include <vector>

#include "engine/context_table.h"
#include "engine/render/backend.h"
#include "engine/render/page_walk.h"
#include "engine/render/printing.h"
#include "engine/zev_core.h"
#include "gui_app.h"
#include "heavy_pages.h"
#include "platform/gdi.h"
#include "tool_check.h"

namespace rpt::engine::render::testing {
namespace {

namespace gdi = rpt::platform::gdi;
namespace printing = rpt::platform::printing;

constexpr char kPrinter[] = "HeavyPdf1";
constexpr int kPrintDpi = 300, kCanvasDpi = 144;
constexpr i32 kPaperW = 3402, kPaperH = 4535;  // 60 x 80 mm in twips
constexpr int kPaperWmm10 = 600, kPaperHmm10 = 800;

class HeavyPrintTest : public ::testing::TestWithParam<heavy::Page> {
protected:
    static void SetUpTestSuite() { ensureGuiApplication(); }
    void SetUp() override {
        printing::useSystemPrinters(false);
        static int made = 0;
        dir = std::filesystem::temp_directory_path() / ("render_heavy_" + std::to_string(::getpid()) + "_" +
                                                        std::to_string(++made) + "_" + heavy::pageName(GetParam()));
        std::filesystem::create_directories(dir);
        ASSERT_TRUE(printing::registerPdfPrinter(kPrinter, path("out.pdf"), kPrintDpi));
        handle = zevInitMemAlloc();
        ASSERT_GT(handle, 0);
        ctx = findContext(handle);
        ASSERT_TRUE(heavy::writePhoto(path("photo.jpg"), 480, 360));
        heavy::build(*ctx, GetParam(), kPaperW, kPaperH, path("photo.jpg"));
        ctx->clip = {0, 0, kPaperW, kPaperH};
    }
    void TearDown() override {
        printing::unregisterPdfPrinter(kPrinter);
        printing::useSystemPrinters(true);
        zevTermMemFree(handle);
        if (!HasFailure()) std::filesystem::remove_all(dir);  // a failure keeps its pictures for a look
    }
    std::string path(const std::string& name) const { return (dir / name).string(); }
    std::string save(const QImage& image, const std::string& name) {
        const std::string p = path(name + ".png");
        image.save(QString::fromStdString(p));
        return p;
    }

    // The page drawn on a white canvas at 144 dpi, as the designer shows it.
    QImage canvas() {
        QImage image(kPaperW * kCanvasDpi / 1440, kPaperH * kCanvasDpi / 1440, QImage::Format_RGB32);
        image.fill(Qt::white);
        const Handle dc = gdi::createImageDC(&image, kCanvasDpi);
        ctx->outputKind = kOutputScreen;
        // Texts are measured in twips on a reference DC, as the designer's canvas measures them.
        QImage measuring(8, 8, QImage::Format_RGB32);
        const Handle reference = gdi::createImageDC(&measuring, 1440);
        ctx->targetDc = ctx->canvasDc = dc;
        ctx->referenceDc = reference;
        ctx->dpi = ctx->deviceDpi = ctx->lineWidthDpi = kCanvasDpi;
        ctx->zoom = 100;
        drawAllObjects(*ctx);
        gdi::flush(dc);
        gdi::deleteDC(dc);
        gdi::deleteDC(reference);
        ctx->referenceDc = 0;
        RenderCacheFreePage(*ctx);
        return image;
    }

    // The page printed through the registered PDF printer, rasterised by poppler at 144 dpi.
    QImage printedPdf() {
        const gdi::Handle printer = zevGetPrinterDC(handle, kPrinter, 1, 256, kPaperWmm10, kPaperHmm10);
        EXPECT_NE(printer, 0);
        EXPECT_GT(zevStartDoc(printer, "heavy"), 0);
        printOn(printer, kPrintDpi);
        EXPECT_EQ(printing::endDoc(printer), 1);
        gdi::deleteDC(printer);
        EXPECT_TOOL_OK("qpdf --check '" + path("out.pdf") + "'");
        EXPECT_TOOL_OK("pdftoppm -r 144 -png -singlefile '" + path("out.pdf") + "' '" + path("pdf") + "'");
        return QImage(QString::fromStdString(path("pdf.png"))).convertToFormat(QImage::Format_RGB32);
    }

    // The page printed at 300 dpi on a DC over white paper, in bands of the context's band bytes.
    QImage printedInBands(std::int64_t bandBytes) {
        QImage paper(kPaperW * kPrintDpi / 1440, kPaperH * kPrintDpi / 1440, QImage::Format_RGB32);
        paper.fill(Qt::white);
        const Handle dc = gdi::createImageDC(&paper, kPrintDpi);
        ctx->bandBytes = bandBytes;
        printOn(dc, kPrintDpi);
        ctx->bandBytes = 0;
        gdi::deleteDC(dc);
        return paper;
    }

    void printOn(Handle dc, int dpi) {
        ctx->outputKind = kOutputPrinter;
        ctx->targetDc = dc;
        ctx->canvasDc = 0;
        ctx->dpi = ctx->deviceDpi = ctx->lineWidthDpi = dpi;
        ctx->zoom = 100;
        ASSERT_EQ(startPage(*ctx), 1);
        ASSERT_TRUE(ctx->print.banded);
        bandRows = ctx->print.bandRows;
        drawAllObjects(*ctx);
        EXPECT_TRUE(ctx->renderCache.empty());  // each object's effects went with its last band
        ASSERT_EQ(endPage(*ctx), 1);
    }

    std::filesystem::path dir;
    std::int32_t handle = 0;
    EngineContext* ctx = nullptr;
    i32 bandRows = 0;
};

int channelDistance(QRgb a, QRgb b) {
    return std::max({std::abs(qRed(a) - qRed(b)), std::abs(qGreen(a) - qGreen(b)), std::abs(qBlue(a) - qBlue(b))});
}

// Pixels whose colour differs by more than `tolerance` in a channel and that lie farther than
// `reach` pixels from any edge of `reference` (a step of more than `tolerance` to a neighbour):
// where the image shows something else.
int differentAwayFromEdges(const QImage& image, const QImage& reference, int tolerance, int reach) {
    const int w = std::min(image.width(), reference.width()), h = std::min(image.height(), reference.height());
    // The reference's edges, grown by the reach, found once.
    std::vector<unsigned char> edge(static_cast<std::size_t>(w) * h, 0);
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x) {
            const QRgb c = reference.pixel(x, y);
            const bool changes = (x + 1 < w && channelDistance(reference.pixel(x + 1, y), c) > tolerance) ||
                                 (y + 1 < h && channelDistance(reference.pixel(x, y + 1), c) > tolerance);
            if (!changes) continue;
            for (int dy = -reach; dy <= reach + 1; ++dy)
                for (int dx = -reach; dx <= reach + 1; ++dx) {
                    const int nx = x + dx, ny = y + dy;
                    if (nx >= 0 && ny >= 0 && nx < w && ny < h) edge[static_cast<std::size_t>(ny) * w + nx] = 1;
                }
        }
    int n = 0;
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x) {
            if (edge[static_cast<std::size_t>(y) * w + x]) continue;
            n += channelDistance(image.pixel(x, y), reference.pixel(x, y)) > tolerance;
        }
    return n;
}

// Pixels that are not white: the page carries what it should.
int inked(const QImage& image) {
    int n = 0;
    for (int y = 0; y < image.height(); ++y)
        for (int x = 0; x < image.width(); ++x) n += (image.pixel(x, y) & 0xFFFFFF) != 0xFFFFFF;
    return n;
}

TEST_P(HeavyPrintTest, ThePrintedPdfLooksLikeTheCanvas) {
    const QImage shown = canvas();
    const QImage printed = printedPdf();
    ASSERT_FALSE(printed.isNull());
    EXPECT_NEAR(printed.width(), shown.width(), 1);
    EXPECT_NEAR(printed.height(), shown.height(), 1);
    const int area = shown.width() * shown.height();
    EXPECT_GT(inked(shown), area / 10);
    // Away from colour changes (text and outlines are drawn by two rasterisers) the two pages
    // agree to a few levels; a lost effect, band or picture would differ over far more.
    const int off = differentAwayFromEdges(printed, shown, 40, 2);
    EXPECT_LE(off, area / 200) << save(shown, "canvas") << " " << path("pdf.png");
}

TEST_P(HeavyPrintTest, NarrowBandsPrintThePageOneBandPrints) {
    const QImage whole = printedInBands(std::int64_t{1} << 30);
    EXPECT_EQ(bandRows, whole.height());  // one band over the page
    const QImage banded = printedInBands(std::int64_t{whole.width()} * 3 * 37);
    EXPECT_EQ(bandRows, 37);
    ASSERT_EQ(banded.size(), whole.size());
    EXPECT_GT(inked(whole), whole.width() * whole.height() / 10);
    // Row by row: a row that differs anywhere is a seam (or a band drawn apart from the rest).
    std::vector<int> rows;
    for (int y = 0; y < whole.height(); ++y)
        for (int x = 0; x < whole.width(); ++x)
            if (banded.pixel(x, y) != whole.pixel(x, y)) {
                rows.push_back(y);
                break;
            }
    EXPECT_TRUE(rows.empty()) << rows.size() << " rows differ, the first " << rows.front() << "; "
                              << save(banded, "banded") << " " << save(whole, "whole");
}

INSTANTIATE_TEST_SUITE_P(Pages, HeavyPrintTest,
                         ::testing::Values(heavy::Page::Shadow, heavy::Page::Mixed, heavy::Page::Texts),
                         [](const ::testing::TestParamInfo<heavy::Page>& info) {
                             return std::string(heavy::pageName(info.param));
                         });

}  // namespace
}  // namespace rpt::engine::render::testing
