// The engine and the runtime draw the same shapes: a form of every shape kind made through the
// engine's exports and saved is printed by the runtime library (loaded at run time, never
// linked) and rasterised by pdftoppm at 144 dpi, the runtime's device resolution; the engine
// draws the same page on its 144-dpi canvas. ImageMagick then counts the ink of each picture that
// lies more than one pixel from the other's ink.
#include <gtest/gtest.h>

#include <QGuiApplication>
#include <QImage>
#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <unistd.h>
#include <vector>

#include "engine/attr_records.h"
#include "engine/zev_core.h"
#include "engine/zev_formfile.h"
#include "engine/zev_objects.h"
#include "engine/zev_settings.h"
#include "engine/render/page_walk.h"
#include "model/records.h"
#include "platform/gdi.h"
#include "print_road.h"
#include "tool_check.h"

namespace {

using namespace rpt::engine;
using rpt::model::ExtAttrBlock;

namespace gdi = rpt::platform::gdi;

using rpt::model::kLineWidthMetricBase;                  // line widths from here on are 0.01 mm
constexpr std::int32_t kWide = kLineWidthMetricBase + 100;  // 1 mm: 5.67 pixels at 144 dpi
constexpr int kPaperW = 11906, kPaperH = 16838;  // A4 in twips
constexpr int kDpi = 144;
// Ink pixels of one picture allowed farther than a pixel from the other's ink: outlines agree to
// a pixel, except where the two sides round an ellipse's or a curve's flattening differently, and
// where the runtime's ellipses and arcs reach their box's last pixel column and row while the
// engine's stop a pixel short of it, as GDI draws them: with strokes of equal width the outer
// edge of a curve's right and bottom half lies up to two pixels apart (about 460 pixels here).
constexpr long kStrayBudget = 600;

class ShapesRuntimeCheck : public ::testing::Test {
protected:
    static void SetUpTestSuite() {
        if (!QGuiApplication::instance()) {
            static int argc = 1;
            static char name[] = "shapes_runtime_check";
            static char* argv[] = {name, nullptr};
            new QGuiApplication(argc, argv);
        }
    }
    void SetUp() override {
        dir = std::filesystem::temp_directory_path() / ("render_runtime_" + std::to_string(::getpid()));
        std::filesystem::create_directories(dir);
        handle = zevInitMemAlloc();
        ASSERT_GT(handle, 0);
        const std::string work = path("w.work"), temp = path("t.temp");
        ASSERT_EQ(zevPutGlbInfo(handle, 0, 0, 0, 276, 1, 96, 0, work.c_str(), temp.c_str(), "Shapes", "tests",
                                "every shape kind", "", "", nullptr), 0);
        ASSERT_EQ(zevPutFormInfo(handle, 9, 1, kPaperW, kPaperH, kPaperW, kPaperH, 0, 0, 14400, 14400, 0, 0, "P1",
                                 "", 0, 0, 0, 0, 0, 0, 0, ""), 0);
    }
    void TearDown() override {
        zevTermMemFree(handle);
        if (!HasFailure()) std::filesystem::remove_all(dir);  // a failure leaves its pictures to look at
    }
    std::string path(const std::string& name) const { return (dir / name).string(); }

    // The ink of `a` farther than one pixel from the ink of `b`, counted by ImageMagick.
    long strayInk(const std::string& a, const std::string& b, const std::string& tag) {
        const std::string grown = path(tag + "_grown.png"), kept = path(tag + "_kept.png");
        EXPECT_TOOL_OK("convert '" + b + "' -morphology Erode Square:1 '" + grown + "'");
        EXPECT_TOOL_OK("convert '" + a + "' '" + grown + "' -compose Lighten -composite '" + kept + "'");
        const std::string out = toolOutput("compare -metric AE '" + a + "' '" + kept + "' null:");
        return std::atol(out.c_str());
    }
    // The dark rows of a picture's column x within rows [top, bottom]: a level line's width.
    static int darkRows(const QImage& img, int x, int top, int bottom) {
        int n = 0;
        for (int y = top; y <= bottom; ++y) n += qGray(img.pixel(x, y)) < 128;
        return n;
    }
    long inkOf(const std::string& png) {
        // Pixels of the black picture; its mean is the white share.
        const std::string mean = toolOutput("convert '" + png + "' -format '%[fx:w*h*(1-mean)]' info:");
        return std::atol(mean.c_str());
    }

    std::filesystem::path dir;
    std::int32_t handle = 0;
};

TEST_F(ShapesRuntimeCheck, TheEngineCanvasMatchesTheRuntimesPageWithinAPixel) {
    const ExtAttrBlock fx = [] {
        ExtAttrBlock e;
        rpt::model::InitObjectDefaults(e, 0);
        return e;
    }();
    LineInfo across{1440, 1440, 4320, 0, kWide, 1, 0, 0xFFFFFF, 0, 0, 0, 0, 0, 0};
    ASSERT_EQ(zevLinePutInfo(handle, &across, &fx), 0);
    LineInfo slant{6480, 720, 2880, 1440, kWide, 1, 0, 0xFFFFFF, 0, 2, 0, 0, 0, 0};
    ASSERT_EQ(zevLinePutInfo(handle, &slant, &fx), 0);
    BoxInfo plain{1440, 2880, 2880, 1440, kWide, 1, 0, 0, 0, 0, 0xFFFFFF, 0, 0, 0, 0};
    ASSERT_EQ(zevBoxPutInfo(handle, &plain, &fx), 0);
    BoxInfo rounded{5760, 2880, 2880, 1440, kWide, 1, 0, 300, 15, 0, 0xFFFFFF, 0, 0, 0, 0};
    ASSERT_EQ(zevBoxPutInfo(handle, &rounded, &fx), 0);
    CircleInfo circle{1440, 5040, 2880, 1440, kWide, 1, 0, 0, 0xFFFFFF, 0, 0};
    ASSERT_EQ(zevCirclePutInfo(handle, &circle, &fx), 0);
    ArcInfo pie{5760, 5040, 2880, 2880, 2880, 1440, 1440, 0, 2, kWide, 1, 0, 0, 0xFFFFFF, 0, 0, 0, 0};
    ASSERT_EQ(zevArcPutInfo(handle, &pie, &fx), 0);
    ArcInfo chord{1440, 7200, 2880, 2880, 0, 1440, 2880, 1440, 3, kWide, 1, 0, 0, 0xFFFFFF, 0, 0, 0, 0};
    ASSERT_EQ(zevArcPutInfo(handle, &chord, &fx), 0);
    ArcInfo arc{5760, 8640, 2880, 2880, 2880, 1440, 0, 1440, 1, kWide, 1, 0, 0, 0xFFFFFF, 0, 0, 0, 0};
    ASSERT_EQ(zevArcPutInfo(handle, &arc, &fx), 0);
    struct Poly {
        std::vector<std::pair<int, int>> points;
        int lineKind, closed;
    };
    const Poly polys[] = {
        {{{1440, 11520}, {4320, 11520}, {2880, 13680}}, 1, 1},
        {{{5760, 11520}, {7200, 11160}, {8640, 12240}, {8280, 13680}, {6480, 14040}, {5400, 12960}}, 0, 1},
        {{{1440, 14400}, {2880, 15480}, {4320, 14400}, {5760, 15480}, {7200, 14400}}, 0, 0},
    };
    for (const Poly& p : polys) {
        int k = 0;
        ASSERT_EQ(zevPushPolygonPoint(handle, 0, 0, 0, p.lineKind, p.closed), 0);
        for (const auto& [x, y] : p.points) ASSERT_EQ(zevPushPolygonPoint(handle, x, y, ++k, p.lineKind, p.closed), 0);
        PolygonInfo info{p.lineKind, p.closed, kWide, 1, 0, 0, 0xFFFFFF, 0, 0, 0, 0, 0, 0, 0, 0};
        ASSERT_EQ(zevPolygonPutInfo(handle, &info, &fx), 0);
    }
    // Level lines of 0.5 and 2 mm along the bottom.
    struct Level {
        std::int32_t mm100;
        int y;  // twips
    };
    const Level levels[] = {{50, 16000}, {200, 16400}};
    for (const Level& l : levels) {
        LineInfo level{1440, l.y, 4320, 0, kLineWidthMetricBase + l.mm100, 1, 0, 0xFFFFFF, 0, 0, 0, 0, 0, 0};
        ASSERT_EQ(zevLinePutInfo(handle, &level, &fx), 0);
    }
    const std::string form = path("shapes.tfm");
    ASSERT_EQ(zevFormFileWrite(handle, form.c_str()), 0);

    // The runtime's page.
    const std::string pdf = path("shapes.pdf");
    const print_road::Printed printed = print_road::printForm(RPT_RPTC_PATH, form, pdf, dir.string());
    ASSERT_TRUE(printed.ok) << printed.error;
    EXPECT_PDF_VALID(pdf);
    const std::string runtimePng = path("runtime.png");
    EXPECT_TOOL_OK("pdftoppm -r 144 -gray -aa no -aaVector no -singlefile '" + pdf + "' '" + path("runtime_raw") + "'");
    EXPECT_TOOL_OK("convert '" + path("runtime_raw.pgm") + "' -threshold 50% '" + runtimePng + "'");

    // The engine's canvas of the same page, as large as the rendered one (pdftoppm rounds the
    // page's points to whole pixels).
    const QImage rendered(QString::fromStdString(runtimePng));
    ASSERT_GE(rendered.width(), kPaperW * kDpi / 1440 - 1);
    ASSERT_GE(rendered.height(), kPaperH * kDpi / 1440 - 1);
    QImage canvas(rendered.width(), rendered.height(), QImage::Format_RGB32);
    canvas.fill(Qt::white);
    const std::int32_t dc = gdi::createImageDC(&canvas, kDpi);
    ASSERT_EQ(zevPutVbInfo(handle, 1, 0, dc, 0, kDpi, 100, 1, kPaperW, kPaperH, 0, 0, 0, 0, 0, 0, 1, 0, 0xFFFFFF, 0,
                           0, 0, 0, 0), 0);
    EXPECT_EQ(zevDrawAllObj(handle), 0);
    gdi::flush(dc);
    gdi::deleteDC(dc);
    const std::string enginePng = path("engine.png"), engineRaw = path("engine_raw.png");
    ASSERT_TRUE(canvas.save(QString::fromStdString(engineRaw)));
    EXPECT_TOOL_OK("convert '" + engineRaw + "' -colorspace gray -threshold 50% '" + enginePng + "'");

    // Millimetre widths print their millimetres, to the nearest pixel, on both halves: a level
    // line's and a box side's width in pixels (a truncated width is a pixel short, and the PDF
    // writer's stroke of w - 1 units one more).
    const QImage engineGrey(QString::fromStdString(enginePng));
    struct Width {
        std::int32_t mm100;
        int x, top, bottom;  // a column across the line, pixels
        bool level;
    };
    std::vector<Width> widths = {{100, 300, 134, 154, true}};
    for (const Level& l : levels) widths.push_back({l.mm100, 300, l.y / 10 - 12, l.y / 10 + 12, true});
    widths.push_back({100, 0, 0, 0, false});  // the plain box's left side, along row 360
    for (const Width& w : widths) {
        const int expected = static_cast<int>(std::lround(w.mm100 * kDpi / 2540.0));
        for (const QImage* img : {&engineGrey, &rendered}) {
            const char* side = img == &rendered ? "runtime" : "engine";
            int n = 0;
            if (w.level) {
                n = darkRows(*img, w.x, w.top, w.bottom);
            } else {
                for (int x = 134; x <= 154; ++x) n += qGray(img->pixel(x, 360)) < 128;
            }
            EXPECT_EQ(n, expected) << side << ": " << w.mm100 << " hundredths of a millimetre"
                                   << (w.level ? " level line" : " box side");
            RecordProperty(std::string(side) + " width " + std::to_string(w.mm100) + (w.level ? "" : " box"), n);
        }
    }

    const long engineInk = inkOf(enginePng), runtimeInk = inkOf(runtimePng);
    EXPECT_GT(engineInk, 20000);  // every shape drew
    EXPECT_GT(runtimeInk, 20000);
    const long engineStray = strayInk(enginePng, runtimePng, "engine");
    const long runtimeStray = strayInk(runtimePng, enginePng, "runtime");
    EXPECT_LE(engineStray, kStrayBudget) << enginePng << " " << runtimePng;
    EXPECT_LE(runtimeStray, kStrayBudget);
    // The measure can fail: the runtime's page moved by three pixels leaves much ink stray.
    const std::string moved = path("moved.png");
    EXPECT_TOOL_OK("convert '" + runtimePng + "' -roll +3+0 '" + moved + "'");
    const long movedStray = strayInk(moved, enginePng, "moved");
    EXPECT_GT(movedStray, 10 * kStrayBudget);
    RecordProperty("stray engine", static_cast<int>(engineStray));
    RecordProperty("stray runtime", static_cast<int>(runtimeStray));
    RecordProperty("stray moved", static_cast<int>(movedStray));
}

}  // namespace
