// Printer DCs, the print dialog, print jobs and printer settings, on printers registered to write
// PDF files; a two-page form printed through one is checked with poppler and ImageMagick against
// the engine's own page image.
#include <gtest/gtest.h>

#include <QGuiApplication>
#include <QImage>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <optional>
#include <string>
#include <unistd.h>

#include "engine/attr_records.h"
#include "engine/context_table.h"
#include "engine/render/backend.h"
#include "engine/render/grid_rulers.h"
#include "engine/render/offscreen.h"
#include "engine/render/page_walk.h"
#include "engine/render/printing.h"
#include "engine/zev_core.h"
#include "engine/zev_objects.h"
#include "engine/zev_settings.h"
#include "gui_app.h"
#include "model/records.h"
#include "platform/gdi.h"
#include "tool_check.h"

namespace rpt::engine::render::testing {
namespace {

namespace gdi = rpt::platform::gdi;
namespace printing = rpt::platform::printing;

constexpr char kPrinter[] = "PdfTest01";  // nine characters

class PrintingTest : public ::testing::Test {
protected:
    static void SetUpTestSuite() { ensureGuiApplication(); }
    void SetUp() override {
        printing::useSystemPrinters(false);
        dir = std::filesystem::temp_directory_path() / ("render_printing_" + std::to_string(::getpid()));
        std::filesystem::create_directories(dir);
        ASSERT_TRUE(printing::registerPdfPrinter(kPrinter, path("out.pdf"), 300));
        handle = zevInitMemAlloc();
        ASSERT_GT(handle, 0);
        ctx = findContext(handle);
    }
    void TearDown() override {
        printing::setPrintChooser({});
        printing::unregisterPdfPrinter(kPrinter);
        printing::useSystemPrinters(true);
        for (gdi::Handle dc : dcs) gdi::deleteDC(dc);
        zevTermMemFree(handle);
        std::filesystem::remove_all(dir);
    }
    std::string path(const std::string& name) const { return (dir / name).string(); }
    gdi::Handle keep(gdi::Handle dc) {
        if (dc) dcs.push_back(dc);
        return dc;
    }

    std::filesystem::path dir;
    std::int32_t handle = 0;
    EngineContext* ctx = nullptr;
    std::vector<gdi::Handle> dcs;
};

TEST(PrinterText, SettingsAndChoiceTexts) {
    PrinterSettings s;
    s.fields = printing::kSetOrientation | printing::kSetPaperSize;
    s.orientation = 1, s.paperSize = 9, s.copies = 4;  // copies not marked: left empty
    EXPECT_EQ(DevModeText(s), "1,9,,,,,,,,,,,");
    s.fields = 0xFFFF;
    s.paperLength = 2970, s.paperWidth = -1, s.scale = 100, s.defaultSource = 7, s.printQuality = -3, s.color = 2;
    s.duplex = 1, s.yResolution = 600, s.trueTypeOption = 2, s.collate = 1;
    EXPECT_EQ(DevModeText(s), "1,9,2970,-1,100,4,7,-3,2,1,600,2,1");
    EXPECT_EQ(DevModeText(PrinterSettings{}), std::string(12, ','));
    EXPECT_EQ(PrinterChoiceText("PdfTest01", 1, -2, 3), "PdfTest01,1,-2,3");
    // A name is cut to 255 bytes without splitting a double-byte character.
    const std::string longName = "A" + std::string(300, '\x82');
    EXPECT_EQ(printing::cutName(longName).size(), 255u);
    EXPECT_EQ(printing::cutName(std::string(254, 'a') + "\x82\xA0").size(), 254u);
}

// The settings set holds exactly the form's values plus the merge bit; a user size that is not
// positive and an unknown printer give no DC; an unknown paper code keeps the printer's own size.
TEST_F(PrintingTest, PrinterDCTakesTheFormsOrientationAndPaper) {
    struct Case {
        std::int32_t orientation, paper, width, length;
        std::uint32_t fields;
        std::int16_t paperOut;
    };
    const Case cases[] = {
        {1, 256, 2000, 2500, 0x4000000F, 256},
        {1, 256, 2100, 2970, 0x4000000F, 9},  // a user size of A4's measures is A4
        {1, 9, 0, 0, 0x40000003, 9},
        {2, 8, 0, 0, 0x40000003, 8},
        {1, 99, 0, 0, 0x40000003, 9},  // not a known code: the printer's A4 stays
    };
    for (const Case& k : cases) {
        const gdi::Handle dc = keep(zevGetPrinterDC(handle, kPrinter, k.orientation, k.paper, k.width, k.length));
        ASSERT_NE(dc, 0) << k.paper;
        const auto kept = contextPrinterSettings(*ctx);
        ASSERT_TRUE(kept);
        EXPECT_EQ(kept->fields, k.fields) << k.paper;
        EXPECT_FALSE(contextPrinterName(*ctx));
        const auto used = printing::printerDCSettings(dc);
        ASSERT_TRUE(used);
        EXPECT_EQ(used->paperSize, k.paperOut) << k.paper;
        EXPECT_EQ(used->orientation, k.orientation);
        EXPECT_EQ(used->printQuality, 300);
        EXPECT_EQ(gdi::getDeviceCaps(dc, gdi::kLogPixelsX), 300);
    }
    const auto a3 = printing::printerDCSettings(dcs[3]);
    EXPECT_NEAR(gdi::getDeviceCaps(dcs[3], gdi::kHorzRes), 4961, 3);  // A3 landscape: 420 mm at 300 dpi
    EXPECT_EQ(a3->orientation, 2);
    const auto user = printing::printerDCSettings(dcs[0]);
    EXPECT_EQ(user->paperWidth, 2000);
    EXPECT_EQ(user->paperLength, 2500);

    const std::int32_t before = ctx->printerDevMode;
    EXPECT_EQ(zevGetPrinterDC(handle, kPrinter, 1, 256, 0, 2970), 0);
    EXPECT_EQ(zevGetPrinterDC(handle, kPrinter, 1, 256, 2100, -5), 0);
    EXPECT_EQ(zevGetPrinterDC(handle, "NoSuchPrinter", 1, 9, 0, 0), 0);
    EXPECT_EQ(zevGetPrinterDC(handle, nullptr, 1, 9, 0, 0), 0);
    EXPECT_EQ(ctx->printerDevMode, before);  // a refused DC leaves the kept settings
}

TEST_F(PrintingTest, PrinterSettingsText) {
    char buf[128];
    const std::string text = "1,9,,,100,1,,300,2,1,300,,1";
    EXPECT_EQ(tbGetPrinterDevMode(kPrinter, 0, buf), static_cast<std::int32_t>(text.size() + 2));
    EXPECT_EQ(tbGetPrinterDevMode(kPrinter, static_cast<std::int32_t>(text.size()), buf),
              static_cast<std::int32_t>(text.size() + 2));
    std::fill(std::begin(buf), std::end(buf), 'x');
    EXPECT_EQ(tbGetPrinterDevMode(kPrinter, static_cast<std::int32_t>(text.size() + 1), buf), 0);
    EXPECT_EQ(std::string(buf), text);
    EXPECT_EQ(tbGetPrinterDevMode("NoSuchPrinter", 128, buf), -20);
    EXPECT_EQ(tbGetPrinterDevMode(nullptr, 128, buf), -20);
    EXPECT_EQ(tbGetPrinterDevMode(kPrinter, 128, nullptr), -4);
}

TEST_F(PrintingTest, FormTextsAndTheDefaultPrinter) {
    char buf[kFormTextBytes];
    std::strcpy(ctx->header.formName, "Invoice");
    std::memset(ctx->header.description, 'd', sizeof ctx->header.description);  // no terminator
    EXPECT_EQ(tbGetString(handle, 1, buf), 7);
    EXPECT_STREQ(buf, "Invoice");
    EXPECT_EQ(tbGetString(handle, 3, buf), 256);
    EXPECT_EQ(std::string(buf), std::string(256, 'd'));
    EXPECT_EQ(tbGetString(handle, 4, buf), 0);
    EXPECT_STREQ(buf, "");
    EXPECT_EQ(tbGetString(handle, 5, buf), -2);
    EXPECT_EQ(tbGetString(handle, 1, nullptr), -4);
    EXPECT_EQ(tbGetString(handle, 6, buf), -10);  // no default printer
    ASSERT_TRUE(printing::registerPdfPrinter(kPrinter, path("out.pdf"), 300, true));
    EXPECT_EQ(tbGetString(handle, 6, buf), 9);
    EXPECT_STREQ(buf, kPrinter);
}

// The dialog through a chooser: cancelling leaves the kept settings; a choice hands back the DC,
// the choice text and the settings text and becomes the next dialog's start.
TEST_F(PrintingTest, PrintDialogKeepsOrReplacesTheSettings) {
    ASSERT_NE(keep(zevGetPrinterDC(handle, kPrinter, 2, 11, 0, 0)), 0);
    const auto first = contextPrinterSettings(*ctx);
    std::vector<printing::DialogRequest> requests;
    printing::DialogChoice answer;
    printing::setPrintChooser([&](const printing::DialogRequest& r) {
        requests.push_back(r);
        return answer;
    });
    char name[kChoiceTextBytes] = "unchanged", text[kSettingsTextBytes] = "unchanged";
    EXPECT_EQ(zevPrintDialog(handle, 0, 0, name, text), 0);
    ASSERT_EQ(requests.size(), 1u);
    ASSERT_TRUE(requests[0].start);
    EXPECT_EQ(requests[0].start->paperSize, 11);
    EXPECT_EQ(contextPrinterSettings(*ctx)->fields, first->fields);
    EXPECT_STREQ(name, "unchanged");

    answer.accepted = true;
    answer.device = kPrinter;
    answer.settings = printing::printerDefaults(kPrinter);
    answer.settings->copies = 2;
    answer.fromPage = 1, answer.toPage = 3, answer.copies = 2;
    EXPECT_NE(keep(zevPrintDialog(handle, 0, 0, name, text)), 0);
    EXPECT_STREQ(name, "PdfTest01,1,3,2");
    EXPECT_STREQ(text, "1,9,,,100,2,,300,2,1,300,,1");
    EXPECT_EQ(contextPrinterSettings(*ctx)->copies, 2);
    EXPECT_EQ(contextPrinterName(*ctx), std::string(kPrinter));
    // The next dialog starts from the choice.
    answer.accepted = false;
    EXPECT_EQ(zevPrintDialog(handle, 0, 0, name, text), 0);
    ASSERT_EQ(requests.size(), 3u);
    EXPECT_EQ(requests[2].startDevice, kPrinter);
    EXPECT_EQ(requests[2].start->copies, 2);

    // A printer that gives no settings: an empty name, no settings kept, the DC all the same.
    answer.accepted = true;
    answer.settings.reset();
    std::strcpy(text, "unchanged");
    EXPECT_NE(keep(zevPrintDialog(handle, 0, 0, name, text)), 0);
    EXPECT_STREQ(name, "");
    EXPECT_STREQ(text, "unchanged");
    EXPECT_FALSE(contextPrinterSettings(*ctx));
    EXPECT_FALSE(contextPrinterName(*ctx));
}

// A dialog that fails (not a cancel) runs once more; the extended one starts that second run from
// the default printer and writes the chosen settings record to the file.
TEST_F(PrintingTest, ExtendedDialogRetriesFromTheDefaultAndWritesTheSettingsFile) {
    ASSERT_NE(keep(zevGetPrinterDC(handle, kPrinter, 2, 11, 0, 0)), 0);
    ASSERT_TRUE(printing::registerPdfPrinter("PdfOther", path("other.pdf"), 150));
    std::vector<printing::DialogRequest> requests;
    printing::setPrintChooser([&](const printing::DialogRequest& r) {
        requests.push_back(r);
        printing::DialogChoice c;
        if (requests.size() == 1) {
            c.failed = true;
            return c;
        }
        c.accepted = true;
        c.device = "PdfOther";
        c.settings = printing::printerDefaults(kPrinter);
        c.settings->orientation = 2;
        c.fromPage = c.toPage = 0, c.copies = 1;
        return c;
    });
    char name[kChoiceTextBytes];
    const std::string file = path("chosen.settings");
    const gdi::Handle chosen = keep(zevPrintDialogExt(handle, 0, 0, name, file.c_str()));
    EXPECT_EQ(gdi::getDeviceCaps(chosen, gdi::kLogPixelsX), 300);  // the chosen settings' resolution
    EXPECT_EQ(contextPrinterName(*ctx), std::string("PdfOther"));
    ASSERT_EQ(requests.size(), 2u);
    EXPECT_TRUE(requests[0].start);
    EXPECT_FALSE(requests[1].start);
    EXPECT_STREQ(name, "PdfTest01,0,0,1");  // the name inside the settings, not the device's
    std::ifstream in(file, std::ios::binary);
    const std::vector<std::uint8_t> bytes{std::istreambuf_iterator<char>(in), {}};
    const auto back = printing::settingsFromBytes(bytes);
    ASSERT_TRUE(back);
    EXPECT_EQ(back->orientation, 2);
    EXPECT_STREQ(back->deviceName, kPrinter);

    // zevPrintDialog retries with the same start.
    requests.clear();
    char text[kSettingsTextBytes];
    EXPECT_NE(keep(zevPrintDialog(handle, 0, 0, name, text)), 0);
    ASSERT_EQ(requests.size(), 2u);
    EXPECT_TRUE(requests[1].start);

    // Without a widget application the default chooser answers cancelled: no window opens.
    printing::setPrintChooser({});
    EXPECT_EQ(zevPrintDialog(handle, 0, 0, name, text), 0);
    printing::unregisterPdfPrinter("PdfOther");
}


// Two pages of an A5 landscape form printed through a PDF printer at 300 dpi: poppler finds two
// pages of that paper with the title cut to 32 bytes, and each page rendered at 300 dpi has its
// ink where the engine's own page image (output kind 9) has it.
TEST_F(PrintingTest, ATwoPageFormPrintsAsThePageImagesShowIt) {
    constexpr int kPaperW = 11905, kPaperH = 8390;  // A5 landscape, twips
    const std::string work = path("w.work"), temp = path("t.temp");
    ASSERT_EQ(zevPutGlbInfo(handle, 0, 0, 0, 276, 1, 96, 0, work.c_str(), temp.c_str(), "Print", "tests", "two pages",
                            "", "", nullptr), 0);
    ASSERT_EQ(zevPutFormInfo(handle, 7, 2, kPaperW, kPaperH, kPaperW, kPaperH, 0, 0, 14400, 14400, 0, 0, "P1", "", 0,
                             0, 0, 0, 0, 0, 0, ""), 0);
    ExtAttrBlock fx;
    rpt::model::InitObjectDefaults(fx, 0);
    const std::int32_t wide = 0x10000 + 100;  // 1 mm
    BoxInfo box{1440, 1440, 4320, 2880, wide, 1, 1, 0, 0, 0, 0xFFFFFF, 0, 0, 0, 0};
    ASSERT_EQ(zevBoxPutInfo(handle, &box, &fx), 0);
    LineInfo line{720, 6480, 10080, 720, wide, 1, 0, 0xFFFFFF, 0, 0, 0, 0, 0, 0};
    ASSERT_EQ(zevLinePutInfo(handle, &line, &fx), 0);
    ASSERT_EQ(zevPageInsert(handle, 2), 0);
    CircleInfo circle{5760, 2160, 4320, 4320, wide, 1, 0, 0, 0xFFFFFF, 0, 0};
    ASSERT_EQ(zevCirclePutInfo(handle, &circle, &fx), 0);
    BoxInfo frame{360, 360, 11000, 7600, wide, 1, 0, 0, 0, 0, 0xFFFFFF, 0, 0, 0, 0};
    ASSERT_EQ(zevBoxPutInfo(handle, &frame, &fx), 0);

    auto putVb = [&](std::int32_t kind, gdi::Handle dc, std::int32_t dpi, std::int32_t page) {
        const gdi::Handle canvas = kind == kOutputPrinter ? 0 : dc, printer = kind == kOutputPrinter ? dc : 0;
        return zevPutVbInfo(handle, kind, 0, canvas, printer, dpi, 100, page, kPaperW, kPaperH, 0, 0, 0, 0, 0, 0, 0,
                            0xC0C0C0, 0xFFFFFF, 0, 0, 0, 0, 0);
    };
    const std::string title = "Invoice run of the seventeenth day";  // 34 bytes
    const gdi::Handle printer = zevGetPrinterDC(handle, kPrinter, 2, 11, 0, 0);
    ASSERT_NE(printer, 0);
    EXPECT_GT(zevStartDoc(printer, title.c_str()), 0);
    for (std::int32_t page = 1; page <= 2; ++page) {
        ASSERT_GE(zevPageChange(handle, page), 0);
        ASSERT_EQ(putVb(kOutputPrinter, printer, 0, page), 0);
        ASSERT_EQ(zevStartPage(handle), 1);
        EXPECT_EQ(zevDrawAllObj(handle), 0);
        ASSERT_EQ(zevEndPage(handle, 0), 1);
    }
    EXPECT_EQ(printing::endDoc(printer), 1);
    gdi::deleteDC(printer);

    const std::string pdf = path("out.pdf");
    const std::string info = toolOutput("pdfinfo '" + pdf + "'");
    EXPECT_NE(info.find("Pages:           2\n"), std::string::npos) << info;
    // A5 on its side: wider than tall.
    EXPECT_NE(info.find("Page size:       595 x 420 pts (A5)"), std::string::npos) << info;
    EXPECT_NE(info.find("Title:           " + title.substr(0, 32) + "\n"), std::string::npos) << info;
    EXPECT_TOOL_OK("qpdf --check '" + pdf + "'");

    for (std::int32_t page = 1; page <= 2; ++page) {
        // The engine's page image at 300 dpi.
        ASSERT_GE(zevPageChange(handle, page), 0);
        QImage screen(8, 8, QImage::Format_RGB32);
        const gdi::Handle main = gdi::createImageDC(&screen, 300);
        ASSERT_EQ(putVb(kOutputPageBitmap, main, 300, page), 0);
        ASSERT_EQ(zevStartPage(handle), 1);
        EXPECT_EQ(zevDrawAllObj(handle), 0);
        gdi::flush(ctx->backBufferDc);
        const int w = ctx->print.pageWidth, h = ctx->print.pageHeight;
        const std::vector<std::uint8_t> bits = gdi::getDIBits24(ctx->print.pageBitmap);
        zevEndPage(handle, 0);
        gdi::deleteDC(main);
        const std::size_t row = static_cast<std::size_t>(dibRowBytes(w));
        ASSERT_GE(bits.size(), row * static_cast<std::size_t>(h));
        QImage image(w, h, QImage::Format_RGB32);
        for (int y = 0; y < h; ++y)
            for (int x = 0; x < w; ++x) {
                const std::uint8_t* p = bits.data() + y * row + x * 3;
                image.setPixel(x, y, qRgb(p[2], p[1], p[0]));
            }
        const std::string tag = "p" + std::to_string(page);
        const std::string engine = path(tag + "_engine.png");
        ASSERT_TRUE(image.save(QString::fromStdString(engine)));

        // The printed page at 300 dpi, both made black and white and cut to the same size.
        EXPECT_TOOL_OK("pdftoppm -r 300 -gray -aa no -aaVector no -f " + std::to_string(page) + " -l " +
                       std::to_string(page) + " -singlefile '" + pdf + "' '" + path(tag + "_pdf") + "'");
        const std::string printed = path(tag + "_printed.png"), drawn = path(tag + "_drawn.png");
        const std::string crop = " -crop " + std::to_string(w) + "x" + std::to_string(h) + "+0+0 +repage";
        EXPECT_TOOL_OK("convert '" + path(tag + "_pdf.pgm") + "'" + crop + " -threshold 50% '" + printed + "'");
        EXPECT_TOOL_OK("convert '" + engine + "'" + crop + " -colorspace Gray -threshold 50% '" + drawn + "'");
        // Ink of one that lies farther than a pixel from the other's ink: none but a budget for the
        // two rasterisers' different rounding along curves. Both pages carry ink.
        const long ink = std::atol(toolOutput("convert '" + drawn + "' -format '%[fx:w*h*(1-mean)]' info:").c_str());
        EXPECT_GT(ink, 5000) << tag;
        for (const auto& [a, b] : {std::pair{printed, drawn}, std::pair{drawn, printed}}) {
            const std::string grown = path(tag + "_grown.png"), kept = path(tag + "_kept.png");
            EXPECT_TOOL_OK("convert '" + b + "' -morphology Erode Square:1 '" + grown + "'");
            EXPECT_TOOL_OK("convert '" + a + "' '" + grown + "' -compose Lighten -composite '" + kept + "'");
            const long stray = std::atol(toolOutput("compare -metric AE '" + a + "' '" + kept + "' null:").c_str());
            EXPECT_LE(stray, ink / 100) << tag << " " << a << " against " << b;
        }
    }
}

// The layout grid printed with a page (mode 1): black lines a pitch apart on the printed page.
TEST_F(PrintingTest, TheLayoutGridPrintsWithThePage) {
    constexpr int kPaperW = 11905, kPaperH = 8390;  // A5 landscape
    const std::string work = path("w.work"), temp = path("t.temp");
    ASSERT_EQ(zevPutGlbInfo(handle, 0, 0, 0, 276, 1, 96, 0, work.c_str(), temp.c_str(), "", "", "", "", "", nullptr),
              0);
    ASSERT_EQ(zevPutFormInfo(handle, 7, 2, kPaperW, kPaperH, kPaperW, kPaperH, 0, 0, 144000, 144000, 0, 0, "P1", "",
                             0, 0, 0, 0, 0, 0, 0, ""), 0);  // a one-inch grid
    const gdi::Handle printer = zevGetPrinterDC(handle, kPrinter, 2, 11, 0, 0);
    ASSERT_NE(printer, 0);
    EXPECT_GT(zevStartDoc(printer, "grid"), 0);
    ASSERT_EQ(zevPutVbInfo(handle, kOutputPrinter, 0, 0, printer, 0, 100, 1, kPaperW, kPaperH, 0, 0, 0, 0, 0, 0, 0,
                           0xC0C0C0, 0xFFFFFF, 0, 0, 0, 0, 0), 0);
    ASSERT_EQ(zevStartPage(handle), 1);
    EXPECT_EQ(zevDrawGrid(handle, 1), 0);
    EXPECT_EQ(zevDrawAllObj(handle), 0);
    ASSERT_EQ(zevEndPage(handle, 0), 1);
    EXPECT_EQ(printing::endDoc(printer), 1);
    gdi::deleteDC(printer);
    EXPECT_TOOL_OK("pdftoppm -r 300 -gray -aa no -aaVector no -singlefile '" + path("out.pdf") + "' '" +
                   path("grid") + "'");
    const QImage page(QString::fromStdString(path("grid.pgm")));
    ASSERT_FALSE(page.isNull());
    // Vertical lines at every 300 pixels, horizontal ones likewise; white between them.
    for (int x : {300, 600, 900})
        EXPECT_LT(qGray(page.pixel(x, 450)), 128) << x;
    EXPECT_LT(qGray(page.pixel(450, 600)), 128);
    EXPECT_GT(qGray(page.pixel(450, 450)), 128);
}

// Starting, ending and abandoning jobs: a second start on a running job is refused, an abandoned
// job leaves no file, a name of 40 bytes reaches the document as its first 32.
TEST_F(PrintingTest, JobsStartEndAndAbort) {
    const gdi::Handle dc = zevGetPrinterDC(handle, kPrinter, 1, 9, 0, 0);
    ASSERT_NE(dc, 0);
    const int job = zevStartDoc(dc, nullptr);
    EXPECT_GT(job, 0);
    EXPECT_LE(zevStartDoc(dc, "again"), 0);
    EXPECT_EQ(printing::abortDoc(dc), 1);
    EXPECT_FALSE(std::filesystem::exists(path("out.pdf")));
    EXPECT_EQ(printing::endDoc(dc), 0);
    EXPECT_GT(zevStartDoc(dc, std::string(40, 'T').c_str()), job);
    EXPECT_EQ(gdi::startPage(dc), 1);
    EXPECT_EQ(gdi::endPage(dc), 1);
    EXPECT_EQ(printing::endDoc(dc), 1);
    gdi::deleteDC(dc);
    EXPECT_NE(toolOutput("pdfinfo '" + path("out.pdf") + "'").find("Title:           " + std::string(32, 'T') + "\n"),
              std::string::npos);
    EXPECT_LE(zevStartDoc(0, "no DC"), 0);
}

// A PDF printer registered without a file (the designer's printer on a machine without one) asks
// for the file when a job starts: the job writes the chosen file, and a declined choice starts no
// job and writes nothing.
TEST_F(PrintingTest, APdfPrinterWithoutAFileAsksForItWhenTheJobStarts) {
    ASSERT_TRUE(printing::registerPdfPrinter("PDF", "", 150, true));
    EXPECT_EQ(printing::defaultPrinterName(), "PDF");
    std::vector<std::string> asked;
    std::optional<std::string> answer;
    printing::setPdfFileChooser([&](std::string_view docName) {
        asked.emplace_back(docName);
        return answer;
    });
    const gdi::Handle dc = keep(zevGetPrinterDC(handle, "PDF", 2, 9, 0, 0));
    ASSERT_NE(dc, 0);
    EXPECT_LE(zevStartDoc(dc, "declined"), 0);
    EXPECT_EQ(asked, std::vector<std::string>{"declined"});

    answer = path("chosen.pdf");
    ASSERT_GT(zevStartDoc(dc, "invoice"), 0);
    EXPECT_EQ(gdi::startPage(dc), 1);
    EXPECT_EQ(gdi::endPage(dc), 1);
    EXPECT_EQ(printing::endDoc(dc), 1);
    EXPECT_EQ(asked.back(), "invoice");
    EXPECT_EQ(runTool("qpdf --check '" + path("chosen.pdf") + "' > /dev/null"), 0);
    // Landscape A4 as the designer's start-up context asks for it: 842 x 595 points.
    const auto [width, height] = pdfPageSizePoints(path("chosen.pdf"));
    EXPECT_NEAR(width, 842, 1);
    EXPECT_NEAR(height, 595, 1);
    printing::setPdfFileChooser({});
    printing::unregisterPdfPrinter("PDF");
}

}  // namespace
}  // namespace rpt::engine::render::testing
