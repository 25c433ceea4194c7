// The engine and the runtime print the same texts and field values: a saved form of first- and
// second-generation static texts and second-generation data fields in Japanese and English is
// filled through the engine's own setters and drawn by the engine at 144 dpi in report printing,
// and printed by the runtime library (loaded at run time, never linked) with the same values and
// rasterised by pdftoppm at 144 dpi. Each text's ink lies inside its box on the engine's page, and
// the two pictures agree box by box: the ink's bounding boxes within a few pixels, and ImageMagick
// finds little of one picture's ink away from the other's.
#include <gtest/gtest.h>

#include <QGuiApplication>
#include <QImage>
#include <unistd.h>

#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "engine/render/page_walk.h"
#include "engine/zev_core.h"
#include "engine/zev_fields.h"
#include "engine/zev_formfile.h"
#include "engine/zev_settings.h"
#include "form_builder.h"
#include "model/records.h"
#include "platform/gdi.h"
#include "platform/sjis.h"
#include "print_road.h"
#include "tool_check.h"

namespace {

using namespace rpt;
namespace gdi = rpt::platform::gdi;

constexpr int kPaperW = 11906, kPaperH = 16838;  // A4 in twips
constexpr int kDpi = 144;                        // 10 twips a pixel
// Bounding boxes of the two pictures' ink agree to this many pixels on every side: the faces are
// the same files, but each side rounds its advances and glyph positions on its own grid. The
// runtime sets a first-generation text's line 4 to 6 pixels lower than a second-generation one's,
// where the engine sets both alike, so first-generation boxes are allowed 6 pixels.
constexpr int kBoxTolerance = 4, kFirstGenerationTolerance = 6;
// Share of a box's ink (engine's and runtime's) allowed farther than the tolerance from the other's.
constexpr double kStrayShare = 0.08;

struct Item {
    const char* what;
    int kind;             // 7, 19 or 20
    i32 x, y, w, h;       // twips
    const char* utf8;     // the text, or the field's value
    const char* field;    // data fields: the name
};

// Boxes well apart, so that a box's region grown by the search margin holds only its own ink. One
// face for both languages: IPA Gothic's cell is its em, so that the engine's fonts (made by their
// cell height) and the runtime's (by their em) are the same size.
const Item kItems[] = {
    {"second-generation Japanese text", model::kKindText2, 1440, 1440, 4320, 600, "請求書の見本", nullptr},
    {"second-generation English text", model::kKindText2, 1440, 2880, 4320, 600, "Sample invoice", nullptr},
    {"first-generation Japanese text", model::kKindText, 1440, 4320, 4320, 600, "合計金額", nullptr},
    {"first-generation English text", model::kKindText, 1440, 5760, 4320, 600, "Total amount", nullptr},
    {"Japanese field value", model::kKindData2, 1440, 7200, 5760, 600, "株式会社テスト商会", "customer"},
    {"English field value", model::kKindData2, 1440, 8640, 5760, 600, "Sample Trading Ltd.", "company"},
};
constexpr int kMargin = 60;  // pixels searched around a box

struct InkBox {
    int left = 1 << 30, top = 1 << 30, right = -1, bottom = -1;
    long pixels = 0;
    bool empty() const { return pixels == 0; }
};
InkBox inkIn(const QImage& img, int l, int t, int r, int b) {
    InkBox box;
    for (int y = std::max(0, t); y < std::min(img.height(), b); ++y)
        for (int x = std::max(0, l); x < std::min(img.width(), r); ++x)
            if (qGray(img.pixel(x, y)) < 128) {
                box.left = std::min(box.left, x), box.right = std::max(box.right, x);
                box.top = std::min(box.top, y), box.bottom = std::max(box.bottom, y);
                ++box.pixels;
            }
    return box;
}

std::string sjis(const char* utf8) { return platform::utf8ToSjis(utf8).value_or(""); }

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
    void TearDown() override { std::filesystem::remove_all(dir); }
    std::string path(const std::string& name) const { return (dir / name).string(); }

    std::string writeForm() {
        model::FormBuilder form;
        form.addFont("IPAGothic");
        form.addPage("P1", kPaperW, kPaperH);
        for (const Item& it : kItems) {
            const std::string text = sjis(it.utf8);
            if (it.kind == model::kKindText2) {
                form.text(it.x, it.y, it.w, it.h, text, 0, 140);
            } else if (it.kind == model::kKindData2) {
                form.dataField(it.x, it.y, it.w, it.h, std::string(it.field) + "\t" + std::string(40, '&') + "\t\t\t", 1,
                               0, 140);
            } else {
                model::TextRecord r{};
                r.head.valid = 1;
                r.backMode = 1;
                r.fill = 1;
                r.widthRatio = 100;
                r.fontNumber = 0;
                r.fontSize = 140;
                r.textLength = static_cast<i16>(text.size());
                r.linePitch = r.charPitch = 128;
                r.columns = 1;
                r.lineDistance = 50;
                r.x = it.x, r.y = it.y, r.width = it.w, r.height = it.h;
                r.backColor = 0xFFFFFF;
                std::memcpy(r.text, text.data(), std::min(text.size(), sizeof r.text));
                form.rawRecord(model::kKindText, &r);
            }
        }
        const std::string file = path("texts.tfm");
        const auto bytes = form.bytes();
        std::ofstream(file, std::ios::binary).write(reinterpret_cast<const char*>(bytes.data()),
                                                    static_cast<std::streamsize>(bytes.size()));
        return file;
    }

    // The engine's page in report printing, with the values set through its own setters.
    QImage enginePage(const std::string& form) {
        const std::int32_t handle = zevInitMemAlloc();
        EXPECT_GT(handle, 0);
        const std::string work = path("w.work"), temp = path("t.temp");
        EXPECT_EQ(zevPutGlbInfo(handle, 1, 0, 0, 276, 1, 96, 0, work.c_str(), temp.c_str(), "", "", "", nullptr,
                                nullptr, nullptr), 0);
        std::int32_t readOnly = 0;
        EXPECT_GE(zevFormFileRead(handle, form.c_str(), &readOnly), 0);  // the fonts it added
        for (const Item& it : kItems) {
            if (it.field) {
                EXPECT_EQ(tbSetFieldText(handle, it.field, sjis(it.utf8).c_str()), 0) << it.field;
            }
        }
        QImage canvas(kPaperW * kDpi / 1440, kPaperH * kDpi / 1440, QImage::Format_RGB32);
        canvas.fill(Qt::white);
        const std::int32_t dc = gdi::createImageDC(&canvas, kDpi);
        QImage scratch(8, 8, QImage::Format_RGB32);  // the reference DC texts are measured on
        const std::int32_t reference = gdi::createImageDC(&scratch, kDpi);
        EXPECT_EQ(zevPutVbInfo(handle, 1, 0, dc, reference, kDpi, 100, 1, kPaperW, kPaperH, 0, 0, 0, 0, 0, 0, 1, 0, 0xFFFFFF,
                               0, 0, 0, 0, 0), 0);
        EXPECT_EQ(zevDrawAllObj(handle), 0);
        gdi::flush(dc);
        gdi::deleteDC(dc);
        gdi::deleteDC(reference);
        zevTermMemFree(handle);
        return canvas;
    }

    // The runtime's page with the same values, measured with metrics of the same font files.
    std::string runtimePage(const std::string& form) {
        print_road::Options options;
        options.textCode = 2;
        options.fontConfig.clear();
        const std::string file = toolOutput("fc-match 'IPAGothic' --format=%{file}");
        EXPECT_TOOL_OK(std::string(RPT_FONTMETRICS_PATH) + " '" + file + "' '" + path("ipag.fmi") + "' IPAGothic");
        options.fontConfig = "IPAGothic,ipag.fmi,IPAGothic," + file + ",embed\nDEFAULT,fixed.fmi,IPAGothic,ipag.ttf\n";
        print_road::PageFields fields(1);
        for (const Item& it : kItems) {
            if (it.field) fields[0][it.field] = it.utf8;
        }
        const std::string pdf = path("texts.pdf");
        const print_road::Printed printed = print_road::printForm(RPT_RPTC_PATH, form, pdf, dir.string(), fields, options);
        EXPECT_TRUE(printed.ok) << printed.error;
        EXPECT_PDF_VALID(pdf);
        EXPECT_TOOL_OK("pdftoppm -r 144 -gray -aa no -aaVector no -singlefile '" + pdf + "' '" + path("runtime_raw") + "'");
        const std::string png = path("runtime.png");
        EXPECT_TOOL_OK("convert '" + path("runtime_raw.pgm") + "' -threshold 50% '" + png + "'");
        return png;
    }

    // Ink of `a` in the region farther than `reach` pixels from the ink of `b`, counted by ImageMagick.
    long strayInk(const std::string& a, const std::string& b, const std::string& region, int reach) {
        const std::string ca = path("ca.png"), cb = path("cb.png"), grown = path("grown.png"), kept = path("kept.png");
        EXPECT_TOOL_OK("convert '" + a + "' -crop " + region + " +repage '" + ca + "'");
        EXPECT_TOOL_OK("convert '" + b + "' -crop " + region + " +repage -morphology Erode Square:" + std::to_string(reach) + " '" + cb + "'");
        EXPECT_TOOL_OK("convert '" + ca + "' '" + cb + "' -compose Lighten -composite '" + kept + "'");
        return std::atol(toolOutput("compare -metric AE '" + ca + "' '" + kept + "' null: 2>&1").c_str());
    }

    std::filesystem::path dir;
};

TEST_F(TextRuntimeCheck, EachValueInksItsBoxAsTheRuntimePrintsIt) {
    const std::string form = writeForm();
    const QImage engine = enginePage(form);
    const std::string enginePng = path("engine.png");
    ASSERT_TRUE(engine.convertToFormat(QImage::Format_Grayscale8).save(QString::fromStdString(enginePng)));
    const std::string runtimePng = runtimePage(form);
    const QImage runtime(QString::fromStdString(runtimePng));
    ASSERT_FALSE(runtime.isNull());
    for (const Item& it : kItems) {
        SCOPED_TRACE(it.what);
        const int l = it.x / 10, t = it.y / 10, r = (it.x + it.w) / 10, b = (it.y + it.h) / 10;
        const InkBox e = inkIn(engine, l - kMargin, t - kMargin, r + kMargin, b + kMargin);
        const InkBox p = inkIn(runtime, l - kMargin, t - kMargin, r + kMargin, b + kMargin);
        ASSERT_FALSE(e.empty());
        ASSERT_FALSE(p.empty());
        // The engine's ink stays in the box (its last pixel row and column included).
        EXPECT_GE(e.left, l);
        EXPECT_GE(e.top, t);
        EXPECT_LE(e.right, r);
        EXPECT_LE(e.bottom, b);
        const int tolerance = it.kind == model::kKindText ? kFirstGenerationTolerance : kBoxTolerance;
        EXPECT_NEAR(e.left, p.left, tolerance);
        EXPECT_NEAR(e.top, p.top, tolerance);
        EXPECT_NEAR(e.right, p.right, tolerance);
        EXPECT_NEAR(e.bottom, p.bottom, tolerance);
        const std::string region = std::to_string(r - l + 2 * kMargin) + "x" + std::to_string(b - t + 2 * kMargin) +
                                   "+" + std::to_string(l - kMargin) + "+" + std::to_string(t - kMargin);
        EXPECT_LE(strayInk(enginePng, runtimePng, region, tolerance), static_cast<long>(e.pixels * kStrayShare));
        EXPECT_LE(strayInk(runtimePng, enginePng, region, tolerance), static_cast<long>(p.pixels * kStrayShare));
    }
}

}  // namespace
