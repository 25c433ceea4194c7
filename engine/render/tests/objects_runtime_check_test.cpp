// The engine and the runtime print the same field objects: a two-page form made through the
// engine's exports, with grids on both pages (cell margins, right-aligned numbers, millimetre
// rules), a customer barcode field, a fixed EAN-13 and a fixed picture, is filled with the same
// values on both halves. The engine draws each page on its 144-dpi canvas in report printing; the
// runtime library (loaded at run time, never linked) prints the PDF, rasterised by pdftoppm at
// 144 dpi. Every object's ink box agrees within 2 pixels, and zbarimg reads the EAN-13 from both.
#include <gtest/gtest.h>

#include <QImage>
#include <algorithm>
#include <cmath>
#include <filesystem>
#include <set>
#include <string>

#include "engine/zev_core.h"
#include "engine/zev_fields.h"
#include "engine/zev_formfile.h"
#include "engine/zev_objects.h"
#include "engine/zev_settings.h"
#include "model/records.h"
#include "print_road.h"
#include "runtime_check_fixture.h"
#include "tool_check.h"

namespace {

using namespace rpt::engine;

using runtime_check::kDpi;  // 10 twips a pixel
using runtime_check::kPaperW;
constexpr int kTolerance = 2;                     // pixels

struct Column {
    std::string picture;
    int width, align, margin;  // twips, 0 left / 1 right / 2 centre, 0.1 mm
    int font = -1;             // the font table's number; -1 names no face: the default face
};

// A per-column grid text: rows, columns with their margins, rule codes of the frame, the rows and
// the columns; every column in its font at 10 points.
std::string gridText(const std::string& name, const std::vector<Column>& columns, int rows, int frame, int rowRule,
                     int columnRule) {
    std::string t = name + "\t" + std::to_string(columns.size()) + "\t" + std::to_string(rows);
    for (const Column& c : columns)
        t += "\t" + c.picture + "\t" + std::to_string(c.width) + "\t" + std::to_string(c.align) + "\t" +
             std::to_string(c.margin) + "\t" + std::to_string(c.margin);
    t += "\t" + std::to_string(frame) + "\t" + std::to_string(rowRule) + "\t" + std::to_string(columnRule) + "\t\t0\t0";
    for (std::size_t i = 0; i < columns.size(); ++i)
        t += "\tC" + std::to_string(i) + "\t" + std::to_string(columns[i].font) + "\t100\t100\t0\t0\t0\t128\t128\t0";
    for (std::size_t i = 0; i < columns.size(); ++i) t += "\t0";
    return t;
}

struct Box {
    int left = 0, top = 0, right = -1, bottom = -1;  // inclusive; right < left when empty
    bool empty() const { return right < left; }
};

// The dark pixels' bounding box within a region.
Box inkBox(const QImage& img, const Box& region) {
    Box b{region.right + 1, region.bottom + 1, region.left - 1, region.top - 1};
    for (int y = std::max(region.top, 0); y <= std::min(region.bottom, img.height() - 1); ++y)
        for (int x = std::max(region.left, 0); x <= std::min(region.right, img.width() - 1); ++x)
            if (qGray(img.pixel(x, y)) < 128) {
                b.left = std::min(b.left, x), b.right = std::max(b.right, x);
                b.top = std::min(b.top, y), b.bottom = std::max(b.bottom, y);
            }
    return b;
}

std::string show(const Box& b) {
    return "(" + std::to_string(b.left) + "," + std::to_string(b.top) + ")-(" + std::to_string(b.right) + "," +
           std::to_string(b.bottom) + ")";
}

// Dark runs along a row: the bars a line across a barcode meets.
int darkRuns(const QImage& img, int y, int left, int right) {
    int runs = 0;
    bool inside = false;
    for (int x = left; x <= right; ++x) {
        const bool dark = qGray(img.pixel(x, y)) < 128;
        runs += dark && !inside;
        inside = dark;
    }
    return runs;
}

// The four-state bars of a customer barcode along the middle of its ink box: per bar whether it
// reaches the top (1) and the bottom (2) of the box.
std::vector<int> postalBars(const QImage& img, const Box& ink) {
    std::vector<int> bars;
    const int middle = (ink.top + ink.bottom) / 2;
    bool inside = false;
    for (int x = ink.left; x <= ink.right + 1; ++x) {
        const bool dark = x <= ink.right && qGray(img.pixel(x, middle)) < 128;
        if (dark && !inside) {
            const bool top = qGray(img.pixel(x, ink.top + 1)) < 128, bottom = qGray(img.pixel(x, ink.bottom - 1)) < 128;
            bars.push_back((top ? 1 : 0) + (bottom ? 2 : 0));
        }
        inside = dark;
    }
    return bars;
}

// A twips rectangle as the pixel region it covers, grown by `pad` pixels (negative: shrunk).
Box region(int x, int y, int w, int h, int pad) {
    return {x / 10 - pad, y / 10 - pad, (x + w) / 10 - 1 + pad, (y + h) / 10 - 1 + pad};
}

class ObjectsRuntimeCheck : public runtime_check::EnginePageFixture {
protected:
    std::string folderName() const override { return "objects_runtime"; }
    void putBig(int x, int y, int w, int h, int fixed, int type, const std::string& info, int field) {
        ASSERT_EQ(zevBigPutInfo(handle, x, y, w, h, fixed, type, static_cast<int>(info.size()), field, info.c_str()), 0);
    }
    // Page n of the runtime's PDF at 144 dpi, black and white. Smoothed and then cut at half grey:
    // without smoothing poppler fills every pixel a bar's edge touches, one more than the bar.
    QImage runtimePage(const std::string& pdf, int n) {
        const std::string base = path("runtime" + std::to_string(n));
        EXPECT_TOOL_OK("pdftoppm -r 144 -gray -f " + std::to_string(n) + " -l " +
                       std::to_string(n) + " -singlefile '" + pdf + "' '" + base + "'");
        EXPECT_TOOL_OK("convert '" + base + ".pgm' -threshold 50% '" + base + ".png'");
        return QImage(QString::fromStdString(base + ".png"));
    }
    // The two ink boxes of a region agree edge for edge; both hold ink.
    void expectSameInk(const QImage& engine, const QImage& runtime, const Box& where, const std::string& what) {
        const Box e = inkBox(engine, where), r = inkBox(runtime, where);
        ASSERT_FALSE(e.empty()) << what << ": no engine ink in " << show(where);
        ASSERT_FALSE(r.empty()) << what << ": no runtime ink in " << show(where);
        const int worst = std::max({std::abs(e.left - r.left), std::abs(e.top - r.top), std::abs(e.right - r.right),
                                    std::abs(e.bottom - r.bottom)});
        EXPECT_LE(worst, kTolerance) << what << ": engine " << show(e) << ", runtime " << show(r);
        figures += what + ": engine " + show(e) + " runtime " + show(r) + "\n";
    }

    // The font table as the designer fills it at start (the installed families, then the faces
    // forms name, Arial among them); the number of a face in it, -1 when it is missing. The table
    // is read through the context's reference device context, a scratch picture.
    int fontNumber(const std::string& face) {
        if (!scratchDc) {
            scratchDc = rpt::platform::gdi::createImageDC(&scratch, runtime_check::kDpi);
            EXPECT_EQ(zevPutVbInfo(handle, 1, 0, scratchDc, scratchDc, runtime_check::kDpi, 100, 1, kPaperW,
                                   runtime_check::kPaperH, 0, 0, 0, 0, 0, 0, 1, 0, 0xFFFFFF, 0, 0, 0, 0, 0), 0);
        }
        std::int32_t count = 0, total = 0;
        EXPECT_EQ(zevGetEnumFonts(handle, &count, &total, nullptr), 0);
        std::string names(static_cast<std::size_t>(total) * 2 + 1, '\0');
        EXPECT_EQ(zevGetFontName(handle, names.data()), 0);
        int n = 0;
        for (std::size_t at = 0; at < names.size() && names[at] != '\0'; ++n) {
            const std::size_t end = names.find(',', at);
            if (names.compare(at, end - at, face) == 0) return n;
            at = end + 1;
        }
        return -1;
    }
    void TearDown() override {
        EnginePageFixture::TearDown();  // the context lets go of the device context first
        if (scratchDc) rpt::platform::gdi::deleteDC(scratchDc);
    }

    std::string figures;  // every compared box, for the failure message
    QImage scratch{4, 4, QImage::Format_RGB32};
    std::int32_t scratchDc = 0;
};

TEST_F(ObjectsRuntimeCheck, GridsBarcodesAndPicturesMatchTheRuntimesPages) {
    // Page 1: a grid with a left-aligned and a right-aligned column in Arial (its own proportional
    // advances) and a centred one in IPA Gothic, margins of 1 mm, a 0.5 mm frame; a customer
    // barcode field; a fixed EAN-13 and a fixed picture.
    const int arial = fontNumber("Arial"), gothic = fontNumber("IPAGothic");
    ASSERT_GE(arial, 0);
    ASSERT_GE(gothic, 0);
    const std::vector<Column> list = {
        {"&&&&&&&&", 1440, 0, 10, arial}, {"###,###,###", 2160, 1, 10, arial}, {"&&&&", 1440, 2, 0, gothic}};
    putGrid(gridText("LIST", list, 3, 17, 1, 6), 1440, 1440, 5040, 1200);
    const std::string zip = "ZIP\t8\t0\t36\t360\t120\t0\t0\t60\t60\t0\t0\t0\t0\t";
    putBig(1440, 3600, 7200, 600, 0, rpt::model::kBigBarcode, zip, 2);
    const std::string ean = "EAN\t1\t0\t100\t33\t66\t99\t132\t33\t66\t99\t132\t0\t0\t490123456789";
    putBig(1440, 4800, 3000, 1200, 1, rpt::model::kBigBarcode, ean, 3);
    const std::string picture = path("logo.png");
    EXPECT_TOOL_OK("convert -size 96x48 xc:white -fill black -draw 'rectangle 8,8 87,39' '" + picture + "'");
    putBig(5760, 4800, 1440, 720, 1, rpt::model::kBigImage, "PIC\t0\t144\t" + picture, 4);
    // Page 2: a grid of names and right-aligned amounts with 2 mm margins, in no face of the
    // table: both halves draw it in their default face.
    ASSERT_EQ(zevPageInsert(handle, 2), 0);
    const std::vector<Column> items = {{"&&&&&&&&&&", 2880, 0, 20}, {"#,###,###", 2160, 1, 20}};
    putGrid(gridText("ITEMS", items, 4, 7, 1, 1), 1440, 1440, 5040, 1600);
    const std::string form = path("objects.tfm");
    ASSERT_EQ(zevFormFileWrite(handle, form.c_str()), 0);

    const char* listRows[] = {"Apples,1500000,A", "Pears,25,B", "Plums,987654321,C"};
    const char* itemRows[] = {"Rent,120000", "Power,8500", "Water,42", "Gas,1000000"};
    const std::string postal = "12345673-30-8";
    print_road::Options options;
    const std::string sans = toolOutput("fc-match 'Liberation Sans' --format=%{file}");
    EXPECT_TOOL_OK(std::string(RPT_FONTMETRICS_PATH) + " '" + sans + "' '" + path("sans.fmi") + "' 'Liberation Sans'");
    options.fontConfig = "Arial,sans.fmi,Liberation Sans," + sans + ",embed\nIPAGothic,fixed.fmi,IPAGothic,ipag.ttf\n" +
                         options.fontConfig;
    for (int r = 0; r < 3; ++r) options.gridRows.push_back({1, "LIST", r + 1, listRows[r]});
    for (int r = 0; r < 4; ++r) options.gridRows.push_back({2, "ITEMS", r + 1, itemRows[r]});
    options.barcodes = {{{"ZIP", postal}}};
    const std::string pdf = path("objects.pdf");
    const print_road::Printed printed = print_road::printForm(RPT_RPTC_PATH, form, pdf, dir.string(), {}, options);
    ASSERT_TRUE(printed.ok) << printed.error;
    ASSERT_EQ(printed.pages, 2);
    EXPECT_PDF_VALID(pdf);
    const QImage runtime1 = runtimePage(pdf, 1), runtime2 = runtimePage(pdf, 2);
    ASSERT_GE(runtime1.width(), kPaperW / 10 - 1);

    // The engine in report printing, each page with its own values.
    ASSERT_EQ(globalInfo(1), 0);
    ASSERT_EQ(zevPageChange(handle, 1), 1);
    for (int r = 0; r < 3; ++r) ASSERT_EQ(tbSetFieldGrid(handle, "LIST", r + 1, listRows[r]), 0);
    char shown[8192] = {};
    ASSERT_EQ(tbSetFieldBarcode(handle, "ZIP", postal.c_str(), shown), 0);
    const QImage engine1 = engineCanvas(runtime1.width(), runtime1.height());
    ASSERT_EQ(zevPageChange(handle, 2), 1);
    for (int r = 0; r < 4; ++r) ASSERT_EQ(tbSetFieldGrid(handle, "ITEMS", r + 1, itemRows[r]), 0);
    const QImage engine2 = engineCanvas(runtime2.width(), runtime2.height());
    ASSERT_TRUE(engine1.save(QString::fromStdString(path("engine1.png"))));
    ASSERT_TRUE(engine2.save(QString::fromStdString(path("engine2.png"))));

    // Grids: the whole grid (frame and rules) and every cell's text, clear of the rules: its whole
    // ink box, so that a text drawn wider or narrower than printed fails whatever its alignment.
    // The text keeps inside its margins on both halves: a left-aligned text starts inside the left
    // margin, a right-aligned number ends inside the right margin, never over the rule. The
    // runtime's number ends at the margin less its last glyph's bearing (a half-width "1" of the
    // Gothic face leaves 4 pixels) and a pixel of rounding; the engine's agrees with it as above.
    const auto checkGrid = [&](const QImage& e, const QImage& r, const std::string& name, const std::vector<Column>& cols,
                               int rows, int rowHeight) {
        expectSameInk(e, r, region(1440, 1440, 5040, rows * rowHeight, 6), name);
        int left = 1440;
        for (std::size_t c = 0; c < cols.size(); ++c) {
            const double marginPx = cols[c].margin * kDpi / 254.0;
            const int leftRule = left / 10, rightRule = (left + cols[c].width) / 10;
            for (int row = 0; row < rows; ++row) {
                const Box cell = region(left, 1440 + row * rowHeight, cols[c].width, rowHeight, -4);
                const std::string what = name + " cell " + std::to_string(row + 1) + "," + std::to_string(c + 1);
                expectSameInk(e, r, cell, what);
                const Box ei = inkBox(e, cell), ri = inkBox(r, cell);
                for (const Box* ink : {&ei, &ri}) {
                    if (cols[c].align == 0) {
                        EXPECT_GE(ink->left, leftRule + marginPx - 2) << what;
                    }
                    if (cols[c].align == 1) {
                        EXPECT_LE(ink->right, rightRule - marginPx + 1) << what;
                    }
                }
                if (cols[c].align == 1) {
                    EXPECT_GE(ri.right, rightRule - marginPx - 5) << what;
                }
            }
            left += cols[c].width;
        }
    };
    checkGrid(engine1, runtime1, "LIST", list, 3, 400);
    checkGrid(engine2, runtime2, "ITEMS", items, 4, 400);

    // The customer barcode: the same box, 3.6 mm tall (20.4 pixels), 67 bars on both pages.
    const Box zipArea = region(1440, 3600, 7200, 600, 4);
    expectSameInk(engine1, runtime1, zipArea, "customer barcode");
    for (const QImage* page : {&engine1, &runtime1}) {
        const Box bars = inkBox(*page, zipArea);
        EXPECT_LE(std::abs(bars.bottom - bars.top + 1 - 360 * kDpi / 2540.0), 1.0) << show(bars);
        EXPECT_EQ(darkRuns(*page, (bars.top + bars.bottom) / 2, zipArea.left, zipArea.right), 67);
    }
    // Both halves print the same long, ascending, descending and timing bars.
    const std::vector<int> engineBars = postalBars(engine1, inkBox(engine1, zipArea));
    EXPECT_EQ(engineBars, postalBars(runtime1, inkBox(runtime1, zipArea)));
    EXPECT_EQ(std::set<int>(engineBars.begin(), engineBars.end()), (std::set<int>{0, 1, 2, 3}));
    // The fixed EAN-13 and the fixed picture print without values of their own.
    expectSameInk(engine1, runtime1, region(1440, 4800, 3000, 1200, 4), "fixed EAN-13");
    expectSameInk(engine1, runtime1, region(5760, 4800, 1440, 720, 4), "fixed picture");
    for (const std::string& page : {path("engine1.png"), path("runtime1.png")}) {
        const std::vector<std::string> symbols = print_road::zbarSymbols(page);
        EXPECT_NE(std::find(symbols.begin(), symbols.end(), "EAN-13:4901234567894"), symbols.end()) << page;
    }
    // Page 2 holds nothing of page 1: its values stayed with page 1.
    EXPECT_TRUE(inkBox(engine2, region(1440, 3600, 7200, 2400, 4)).empty());
    RecordProperty("figures", figures);
}

}  // namespace
