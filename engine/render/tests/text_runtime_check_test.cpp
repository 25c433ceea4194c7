// The engine and the runtime print the same page: a saved form of texts in the designer's Japanese
// and Latin faces at 8 to 24 points in every alignment and vertical placement, wrapped paragraphs
// in Japanese and English, first- and second-generation texts, data fields, shapes and barcodes
// is filled through the engine's own setters and drawn by the engine at 144 dpi in report printing
// three times: on its canvas (output kind 1), as a printer page on a picture (output kind 2) and
// through the print command on a PDF printer; the runtime library (loaded at run time, never
// linked) prints it with the same values. PDFs are rasterised by pdftoppm at 144 dpi. Per object,
// the ink of each engine picture stays in its box and agrees with the runtime's within two pixels:
// the whole ink box, and every text line's ink box and baseline. On the canvas ImageMagick finds
// little of one picture's ink away from the other's; zbarimg reads the barcodes from every
// picture. One rendering of each serves every check.
#include <gtest/gtest.h>

#include <QGuiApplication>
#include <QImage>
#include <unistd.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <map>
#include <string>
#include <vector>

#include "engine/render/page_walk.h"
#include "engine/zev_core.h"
#include "engine/zev_fields.h"
#include "engine/zev_formfile.h"
#include "engine/zev_settings.h"
#include "form_builder.h"
#include "model/records.h"
#include "engine/render/printing.h"
#include "platform/gdi.h"
#include "platform/printer.h"
#include "platform/sjis.h"
#include "print_road.h"
#include "tool_check.h"

namespace {

using namespace rpt;
namespace gdi = rpt::platform::gdi;

constexpr int kPaperW = 11906, kPaperH = 16838;  // A4 in twips
constexpr int kDpi = 144;                        // 10 twips a pixel
// Ink boxes, lines and baselines of the two halves agree to this many pixels: each side rounds its
// advances and glyph positions on its own grid.
constexpr int kTolerance = 2;
constexpr int kReach = 8;  // pixels searched around a box; boxes lie at least 20 pixels apart
// Share of a box's ink (engine's and runtime's) allowed farther than the tolerance from the other's.
constexpr double kStrayShare = 0.08;

// The faces of the form: the name it stores (UTF-8 here), the family the runtime embeds and the
// metrics file made from that family's font file.
struct Face {
    const char* name;
    const char* family;
    const char* metrics;
};
const Face kFaces[] = {
    {"IPAGothic", "IPAGothic", "ipag.fmi"},
    {"ＭＳ ゴシック", "IPAGothic", "ipag.fmi"},
    {"ＭＳ 明朝", "IPAMincho", "ipam.fmi"},
    {"Arial", "Liberation Sans", "sans.fmi"},
    {"Times New Roman", "Liberation Serif", "serif.fmi"},
    {"Liberation Sans", "Liberation Sans", "sans.fmi"},
    {"IPAPGothic", "IPAPGothic", "ipagp.fmi"},
};
enum FaceIndex { kIpaGothic, kMsGothic, kMsMincho, kArial, kTimes, kLiberationSans, kIpaPGothic };

enum class Shape { kText, kLine, kBox, kCircle, kBarcode };

struct Item {
    std::string what;
    Shape shape = Shape::kText;
    int kind = model::kKindText2;  // texts: 7, 19 or 20
    int face = kIpaGothic;
    int size = 105;      // tenths of a point
    int align = 0;       // 0 left, 1 right, 2 centre
    int widthRatio = 100;  // percent of the face's own advances
    int lineFeed = 0;    // 0 lines from the top; 2, 3, 4 one line at the top, centre, bottom
    bool wrap = false;
    i32 x = 0, y = 0, w = 0, h = 0;  // twips
    std::string utf8;                // the text, the field's value or the barcode's data
    std::string field;               // data fields and barcodes: the name
    std::string decoded;             // barcodes: what zbarimg reads
    bool stray = false;              // also counted by ImageMagick
};

const char kJapaneseLine[] = "請求 No.123";
const char kLatinLine[] = "Total 12,345";
const char kJapaneseParagraph[] = "お支払いは請求日から三十日以内に下記の口座へお振り込みください。 Please pay within thirty days.";
const char kEnglishParagraph[] =
    "Please pay within thirty days of the invoice date to the bank account below. Thank you for your business.";

std::vector<Item> formItems() {
    std::vector<Item> items;
    // One line in each face at three sizes: left at the top, centred across and along, right at the
    // bottom of its box. Every size from 8 to 24 points comes three times.
    const int sizes[] = {80, 105, 120, 140, 180, 240};
    const int singleFaces[] = {kMsGothic, kMsMincho, kArial, kTimes, kLiberationSans, kIpaPGothic};
    for (int f = 0; f < 6; ++f)
        for (int p = 0; p < 3; ++p) {
            const int n = f * 3 + p;
            Item it;
            it.face = singleFaces[f];
            it.size = sizes[(f + 2 * p) % 6];
            it.align = p == 0 ? 0 : p == 1 ? 2 : 1;
            it.lineFeed = 2 + p;
            it.x = 500 + (n % 3) * 3800, it.y = 500 + (n / 3) * 1000, it.w = 3500, it.h = 800;
            const bool japanese = it.face == kMsGothic || it.face == kMsMincho || it.face == kIpaPGothic;
            it.utf8 = japanese ? kJapaneseLine : kLatinLine;
            it.what = std::string(kFaces[it.face].name) + " " + std::to_string(it.size) + " align " +
                      std::to_string(it.align) + " line feed " + std::to_string(it.lineFeed);
            items.push_back(it);
        }
    // Wrapped paragraphs: spread lines and a left-aligned last one.
    struct Paragraph {
        int face, size;
        i32 w;
        const char* text;
    };
    const Paragraph paragraphs[] = {
        {kMsGothic, 105, 4200, kJapaneseParagraph}, {kArial, 100, 4800, kEnglishParagraph},
        {kTimes, 120, 4800, kEnglishParagraph},     {kIpaPGothic, 105, 4800, kJapaneseParagraph},
        {kMsMincho, 120, 4800, kJapaneseParagraph}, {kLiberationSans, 90, 4800, kEnglishParagraph},
    };
    for (int n = 0; n < 6; ++n) {
        const Paragraph& pg = paragraphs[n];
        Item it;
        it.what = std::string("paragraph in ") + kFaces[pg.face].name + " " + std::to_string(pg.size);
        it.face = pg.face, it.size = pg.size, it.wrap = true;
        it.x = 500 + (n % 2) * 5700, it.y = 6500 + (n / 2) * 1500, it.w = pg.w, it.h = 1300;
        it.utf8 = pg.text;
        items.push_back(it);
    }
    // Texts of both generations and data fields, Japanese and English.
    const auto add = [&](const char* what, int kind, int face, int size, int align, const char* text,
                         const char* field, int slot) {
        Item it;
        it.what = what, it.kind = kind, it.face = face, it.size = size, it.align = align, it.utf8 = text;
        it.field = field ? field : "";
        it.x = 500 + (slot % 2) * 5700, it.y = 11000 + (slot / 2) * 800, it.w = 4800, it.h = 600;
        it.stray = true;
        items.push_back(it);
    };
    add("second-generation Japanese text", model::kKindText2, kIpaGothic, 140, 0, "請求書の見本", nullptr, 0);
    add("second-generation English text", model::kKindText2, kIpaGothic, 140, 0, "Sample invoice", nullptr, 1);
    add("first-generation Japanese text", model::kKindText, kIpaGothic, 140, 0, "合計金額", nullptr, 2);
    add("first-generation English text", model::kKindText, kIpaGothic, 140, 0, "Total amount", nullptr, 3);
    add("Japanese field value", model::kKindData2, kMsGothic, 140, 1, "株式会社テスト商会", "customer", 4);
    add("English field value", model::kKindData2, kArial, 140, 2, "Sample Trading Ltd.", "company", 5);
    add("Arial 10 pt right aligned", model::kKindText2, kArial, 100, 1, "Right aligned 12345", nullptr, 6);
    add("Times New Roman 24 pt", model::kKindText2, kTimes, 240, 0, "Times 24 Hxg", nullptr, 7);
    add("Arial 12 pt at 80 percent width", model::kKindText2, kArial, 120, 0, "Narrowed 12,345", nullptr, 8);
    items.back().widthRatio = 80;
    add("IPA Gothic 12 pt at 150 percent width", model::kKindText2, kMsGothic, 120, 2, "横長 Wide 12", nullptr, 9);
    items.back().widthRatio = 150;
    // Shapes and barcodes along the bottom.
    const auto shape = [&](const char* what, Shape s, i32 x, i32 w, i32 h) {
        Item it;
        it.what = what, it.shape = s, it.x = x, it.y = 15000, it.w = w, it.h = h;
        items.push_back(it);
        return &items.back();
    };
    shape("line", Shape::kLine, 500, 2000, 0);
    shape("box", Shape::kBox, 2800, 2000, 1500);
    shape("circle", Shape::kCircle, 5100, 1500, 1500);
    Item* ean = shape("EAN-13", Shape::kBarcode, 6900, 2600, 1500);
    ean->field = "ean", ean->utf8 = "490123456789", ean->decoded = "EAN-13:4901234567894";
    Item* qr = shape("QR", Shape::kBarcode, 9800, 1500, 1500);
    qr->field = "qr", qr->utf8 = "INVOICE-103", qr->decoded = "QR-Code:INVOICE-103";
    return items;
}

std::string sjis(const std::string& utf8) { return platform::utf8ToSjis(utf8).value_or(""); }

std::string tabs(std::initializer_list<std::string> parts) {
    std::string s;
    for (const std::string& p : parts) s += (&p == parts.begin() ? "" : "\t") + p;
    return s;
}

struct InkBox {
    int left = 1 << 30, top = 1 << 30, right = -1, bottom = -1;
    long pixels = 0;
    int baseline = -1;  // the row where most ink ends with white below it
    bool empty() const { return pixels == 0; }
};
bool inked(const QImage& img, int x, int y) {
    return x >= 0 && y >= 0 && x < img.width() && y < img.height() && qGray(img.pixel(x, y)) < 128;
}
InkBox inkIn(const QImage& img, int l, int t, int r, int b) {
    InkBox box;
    std::map<int, int> ends;
    for (int y = std::max(0, t); y < std::min(img.height(), b); ++y)
        for (int x = std::max(0, l); x < std::min(img.width(), r); ++x)
            if (inked(img, x, y)) {
                box.left = std::min(box.left, x), box.right = std::max(box.right, x);
                box.top = std::min(box.top, y), box.bottom = std::max(box.bottom, y);
                ++box.pixels;
                if (!inked(img, x, y + 1)) ++ends[y];
            }
    int most = 0;
    for (const auto& [row, n] : ends)
        if (n > most) most = n, box.baseline = row;
    return box;
}

// The text lines of a box: bands one em high from the box's top (lines step by the em), each
// reaching a tenth of an em into the next so that descenders stay with their line; a single-line
// text is one band. No band reaches farther from the box than the search margin.
std::vector<std::pair<int, int>> lineBands(const Item& it) {
    const int t = it.y / 10, b = (it.y + it.h) / 10;
    if (it.lineFeed != 0) return {{t - kReach, b + kReach}};
    const int em = it.size * 2 / 10;
    std::vector<std::pair<int, int>> bands;
    for (int top = t; top < b; top += em)
        bands.push_back({top == t ? t - kReach : top + em / 10, std::min(top + em + em / 10, b + kReach)});
    return bands;
}

class TextRuntimeCheck : public ::testing::Test {
protected:
    static void SetUpTestSuite() {
        if (!QGuiApplication::instance()) {
            static int argc = 1;
            static char name[] = "text_runtime_check";
            static char* argv[] = {name, nullptr};
            new QGuiApplication(argc, argv);
        }
    }
    void SetUp() override {
        dir = std::filesystem::temp_directory_path() / ("text_runtime_" + std::to_string(::getpid()));
        std::filesystem::create_directories(dir);
    }
    // The pictures stay for a look when a check failed.
    void TearDown() override {
        if (!HasFailure()) std::filesystem::remove_all(dir);
    }
    std::string path(const std::string& name) const { return (dir / name).string(); }

    std::string writeForm(const std::vector<Item>& items) {
        model::FormBuilder form;
        for (const Face& f : kFaces) form.addFont(sjis(f.name).c_str());
        form.addPage("P1", kPaperW, kPaperH);
        for (const Item& it : items) {
            switch (it.shape) {
                case Shape::kLine: form.line(it.x, it.y, it.w, it.h); continue;
                case Shape::kBox: form.box(it.x, it.y, it.w, it.h); continue;
                case Shape::kCircle: form.circle(it.x, it.y, it.w, it.h); continue;
                case Shape::kBarcode:
                    // Bar and space widths of one to four modules of two device units (0.36 mm),
                    // as the designer writes them, 15 mm high; a QR of 2.5 mm modules.
                    form.big(it.x, it.y, it.w, it.h, model::kBigBarcode,
                             it.field == "qr" ? tabs({it.field, "11", "2", "0", "0", "250", "", "0"})
                                              : tabs({it.field, "1", "0", "150", "36", "72", "108", "144", "36", "72",
                                                      "108", "144", "0", "0", ""}),
                             static_cast<i16>(10 + (it.field == "qr")), false);
                    continue;
                case Shape::kText: break;
            }
            const std::string text = sjis(it.utf8);
            if (it.kind == model::kKindText) {
                model::TextRecord r{};
                r.head.valid = 1;
                r.backMode = 1;
                r.fill = 1;
                r.widthRatio = 100;
                r.fontNumber = static_cast<i16>(it.face);
                r.fontSize = static_cast<i16>(it.size);
                r.textLength = static_cast<i16>(text.size());
                r.linePitch = r.charPitch = 128;
                r.columns = 1;
                r.lineDistance = 50;
                r.x = it.x, r.y = it.y, r.width = it.w, r.height = it.h;
                r.backColor = 0xFFFFFF;
                std::memcpy(r.text, text.data(), std::min(text.size(), sizeof r.text));
                form.rawRecord(model::kKindText, &r);
                continue;
            }
            const model::ObjectRef ref =
                it.kind == model::kKindData2
                    ? form.dataField(it.x, it.y, it.w, it.h, it.field + "\t" + std::string(40, '&') + "\t\t\t", 1,
                                     it.face, static_cast<i16>(it.size))
                    : form.text(it.x, it.y, it.w, it.h, text, it.face, static_cast<i16>(it.size));
            auto* r = form.page().record<model::Text2Record>(ref.kind, ref.index);
            r->align = static_cast<i16>(it.align);
            r->lineFeed = static_cast<u8>(it.lineFeed);
            r->wordWrap = it.wrap ? 1 : 0;
            r->widthRatio = static_cast<i16>(it.widthRatio);
        }
        const std::string file = path("texts.tfm");
        const auto bytes = form.bytes();
        std::ofstream(file, std::ios::binary).write(reinterpret_cast<const char*>(bytes.data()),
                                                    static_cast<std::streamsize>(bytes.size()));
        return file;
    }

    // An engine context in report printing holding the form, with the values set through its own
    // setters.
    std::int32_t engineWithValues(const std::string& form, const std::vector<Item>& items) {
        const std::int32_t handle = zevInitMemAlloc();
        EXPECT_GT(handle, 0);
        const std::string work = path("w.work"), temp = path("t.temp");
        EXPECT_EQ(zevPutGlbInfo(handle, 1, 0, 0, 276, 1, 96, 0, work.c_str(), temp.c_str(), "", "", "", nullptr,
                                nullptr, nullptr), 0);
        std::int32_t readOnly = 0;
        EXPECT_GE(zevFormFileRead(handle, form.c_str(), &readOnly), 0);  // the fonts it added
        for (const Item& it : items) {
            if (it.shape == Shape::kBarcode) {
                std::vector<char> shown(8192);
                EXPECT_EQ(tbSetFieldBarcode(handle, it.field.c_str(), it.utf8.c_str(), shown.data()), 0) << it.field;
            } else if (!it.field.empty()) {
                EXPECT_EQ(tbSetFieldText(handle, it.field.c_str(), sjis(it.utf8).c_str()), 0) << it.field;
            }
        }
        return handle;
    }

    // The engine's page on its canvas (output kind 1) or as the printer page on a picture (output
    // kind 2).
    QImage enginePage(const std::string& form, const std::vector<Item>& items, int outputKind) {
        const std::int32_t handle = engineWithValues(form, items);
        QImage page(kPaperW * kDpi / 1440, kPaperH * kDpi / 1440, QImage::Format_RGB32);
        page.fill(Qt::white);
        const std::int32_t dc = gdi::createImageDC(&page, kDpi);
        QImage scratch(8, 8, QImage::Format_RGB32);  // the reference DC texts are measured on
        const std::int32_t reference = gdi::createImageDC(&scratch, kDpi);
        const std::int32_t main = outputKind == 2 ? 0 : dc, second = outputKind == 2 ? dc : reference;
        EXPECT_EQ(zevPutVbInfo(handle, outputKind, 0, main, second, kDpi, 100, 1, kPaperW, kPaperH, 0, 0, 0, 0, 0, 0, 1,
                               0, 0xFFFFFF, 0, 0, 0, 0, 0), 0);
        EXPECT_EQ(zevDrawAllObj(handle), 0);
        gdi::flush(dc);
        gdi::deleteDC(dc);
        gdi::deleteDC(reference);
        zevTermMemFree(handle);
        return page;
    }

    // The engine's page printed through the print command on a PDF printer, rasterised as the
    // runtime's is.
    QImage printedEnginePage(const std::string& form, const std::vector<Item>& items) {
        namespace printing = rpt::platform::printing;
        constexpr char kPrinter[] = "TextCheck";
        const std::string pdf = path("engine_printed.pdf");
        EXPECT_TRUE(printing::registerPdfPrinter(kPrinter, pdf, kDpi));
        const std::int32_t handle = engineWithValues(form, items);
        const gdi::Handle printer = zevGetPrinterDC(handle, kPrinter, 1, 9, 0, 0);  // A4, portrait
        EXPECT_NE(printer, 0);
        EXPECT_GT(zevStartDoc(printer, "text check"), 0);
        EXPECT_EQ(zevPutVbInfo(handle, 2, 0, 0, printer, 0, 100, 1, kPaperW, kPaperH, 0, 0, 0, 0, 0, 0, 1, 0, 0xFFFFFF, 0,
                               0, 0, 0, 0), 0);
        EXPECT_EQ(zevStartPage(handle), 1);
        EXPECT_EQ(zevDrawAllObj(handle), 0);
        EXPECT_EQ(zevEndPage(handle, 0), 1);
        EXPECT_EQ(printing::endDoc(printer), 1);
        gdi::deleteDC(printer);
        zevTermMemFree(handle);
        printing::unregisterPdfPrinter(kPrinter);
        EXPECT_TOOL_OK("pdftoppm -r 144 -gray -aa no -aaVector no -singlefile '" + pdf + "' '" + path("printed_raw") + "'");
        EXPECT_TOOL_OK("convert '" + path("printed_raw.pgm") + "' -threshold 50% '" + path("printed.png") + "'");
        return QImage(QString::fromStdString(path("printed.png")));
    }

    // The runtime's page with the same values, measured with metrics of the same font files.
    std::string runtimePage(const std::string& form, const std::vector<Item>& items) {
        print_road::Options options;
        options.textCode = 2;
        options.fontConfig.clear();
        std::map<std::string, bool> made;
        for (const Face& f : kFaces) {
            const std::string file = toolOutput(std::string("fc-match '") + f.family + "' --format=%{file}");
            if (!made[f.metrics]) {
                EXPECT_TOOL_OK(std::string(RPT_FONTMETRICS_PATH) + " '" + file + "' '" + path(f.metrics) + "' '" + f.family + "'");
                made[f.metrics] = true;
            }
            options.fontConfig += std::string(f.name) + "," + f.metrics + "," + f.family + "," + file + ",embed\n";
        }
        options.fontConfig += "DEFAULT,ipag.fmi,IPAGothic,ipag.ttf\n";
        print_road::PageFields fields(1);
        options.barcodes.resize(1);
        for (const Item& it : items) {
            if (it.shape == Shape::kBarcode) options.barcodes[0][it.field] = it.utf8;
            else if (!it.field.empty()) fields[0][it.field] = it.utf8;
        }
        const std::string pdf = path("texts.pdf");
        const print_road::Printed printed = print_road::printForm(RPT_RPTC_PATH, form, pdf, dir.string(), fields, options);
        EXPECT_TRUE(printed.ok) << printed.error;
        EXPECT_PDF_VALID(pdf);
        const auto errors = toolOutput("cat '" + path("errors.txt") + "' 2>/dev/null");
        EXPECT_EQ(errors.find("does not match"), std::string::npos) << errors;
        EXPECT_TOOL_OK("pdftoppm -r 144 -gray -aa no -aaVector no -singlefile '" + pdf + "' '" + path("runtime_raw") + "'");
        const std::string png = path("runtime.png");
        EXPECT_TOOL_OK("convert '" + path("runtime_raw.pgm") + "' -threshold 50% '" + png + "'");
        // Barcodes are read from a smoothed rendering: poppler's aliased fill rounds bars that
        // start between pixels one way or the other and may merge a narrow space away.
        EXPECT_TOOL_OK("pdftoppm -r 144 -gray -png -singlefile '" + pdf + "' '" + path("runtime_smooth") + "'");
        return png;
    }

    // Ink of `a` in the region farther than `reach` pixels from the ink of `b`, counted by ImageMagick.
    long strayInk(const std::string& a, const std::string& b, const std::string& region, int reach) {
        const std::string ca = path("ca.png"), cb = path("cb.png"), kept = path("kept.png");
        EXPECT_TOOL_OK("convert '" + a + "' -crop " + region + " +repage '" + ca + "'");
        EXPECT_TOOL_OK("convert '" + b + "' -crop " + region + " +repage -morphology Erode Square:" + std::to_string(reach) + " '" + cb + "'");
        EXPECT_TOOL_OK("convert '" + ca + "' '" + cb + "' -compose Lighten -composite '" + kept + "'");
        return std::atol(toolOutput("compare -metric AE '" + ca + "' '" + kept + "' null: 2>&1").c_str());
    }

    std::filesystem::path dir;
};

void expectSameBox(const InkBox& e, const InkBox& p) {
    EXPECT_NEAR(e.left, p.left, kTolerance);
    EXPECT_NEAR(e.top, p.top, kTolerance);
    EXPECT_NEAR(e.right, p.right, kTolerance);
    EXPECT_NEAR(e.bottom, p.bottom, kTolerance);
}

TEST_F(TextRuntimeCheck, EveryObjectInksItsBoxAsTheRuntimePrintsIt) {
    const std::vector<Item> items = formItems();
    const std::string form = writeForm(items);
    const std::string runtimePng = runtimePage(form, items);
    const QImage runtime(QString::fromStdString(runtimePng));
    ASSERT_FALSE(runtime.isNull());
    for (const int kind : {1, 2, 3}) {  // 3: output kind 2 on a PDF printer
        SCOPED_TRACE("output kind " + std::to_string(kind));
        const QImage engine = kind == 3 ? printedEnginePage(form, items) : enginePage(form, items, kind);
        ASSERT_FALSE(engine.isNull());
        const std::string enginePng = path("engine" + std::to_string(kind) + ".png");
        ASSERT_TRUE(engine.convertToFormat(QImage::Format_Grayscale8).save(QString::fromStdString(enginePng)));
        for (const Item& it : items) {
            SCOPED_TRACE(it.what);
            const int l = it.x / 10, t = it.y / 10, r = (it.x + it.w) / 10, b = (it.y + it.h) / 10;
            const InkBox e = inkIn(engine, l - kReach, t - kReach, r + kReach + 1, b + kReach + 1);
            const InkBox p = inkIn(runtime, l - kReach, t - kReach, r + kReach + 1, b + kReach + 1);
            EXPECT_FALSE(e.empty());
            EXPECT_FALSE(p.empty());
            if (e.empty() || p.empty()) continue;
            expectSameBox(e, p);
            const std::string region = std::to_string(r - l + 2 * kReach) + "x" + std::to_string(b - t + 2 * kReach) +
                                       "+" + std::to_string(l - kReach) + "+" + std::to_string(t - kReach);
            if (it.shape == Shape::kBarcode) {
                std::vector<std::string> pictures{enginePng};
                if (kind == 1) pictures.push_back(path("runtime_smooth.png"));  // the runtime's, read once
                for (const std::string& png : pictures) {
                    const std::string crop = path("code.png");
                    EXPECT_TOOL_OK("convert '" + png + "' -crop " + region + " +repage -bordercolor white -border 20 '" + crop + "'");
                    EXPECT_NE(toolOutput("zbarimg -q '" + crop + "'").find(it.decoded), std::string::npos) << png;
                }
                continue;
            }
            if (it.shape != Shape::kText) continue;
            // The ink stays in the box (its last pixel row and column included) on both halves.
            EXPECT_GE(e.left, l);
            EXPECT_GE(e.top, t);
            EXPECT_LE(e.right, r);
            EXPECT_LE(e.bottom, b);
            EXPECT_GE(p.top, t) << "the runtime's ink rises above the box";
            // Line by line: the ink box and the baseline.
            for (const auto& [top, bottom] : lineBands(it)) {
                SCOPED_TRACE("line from " + std::to_string(top));
                const InkBox el = inkIn(engine, l - kReach, top, r + kReach + 1, bottom);
                const InkBox pl = inkIn(runtime, l - kReach, top, r + kReach + 1, bottom);
                EXPECT_EQ(el.empty(), pl.empty());
                if (el.empty() || pl.empty()) continue;
                expectSameBox(el, pl);
                EXPECT_NEAR(el.baseline, pl.baseline, kTolerance);
                std::printf("figure kind %d | %s | line %d | engine x %d-%d width %d baseline %d | runtime x %d-%d width %d baseline %d\n",
                            kind, it.what.c_str(), top, el.left, el.right, el.right - el.left + 1, el.baseline - t, pl.left,
                            pl.right, pl.right - pl.left + 1, pl.baseline - t);
            }
            if (it.stray && kind == 1) {  // ImageMagick on the canvas; the line boxes hold for all
                EXPECT_LE(strayInk(enginePng, runtimePng, region, kTolerance), static_cast<long>(e.pixels * kStrayShare));
                EXPECT_LE(strayInk(runtimePng, enginePng, region, kTolerance), static_cast<long>(p.pixels * kStrayShare));
            }
        }
    }
}

}  // namespace
