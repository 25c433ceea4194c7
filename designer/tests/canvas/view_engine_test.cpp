// The ruler mark and the clipped redraw through the real engine: a mark drawn twice leaves the
// rulers as they were and a moving mark leaves only itself; a redraw after a one-box edit draws the
// objects inside the widened dirty rectangle and nothing else, and leaves no clip behind.
#include <gtest/gtest.h>

#include <array>
#include <functional>

#include <QImage>

#include "designer/core/canvas/dirty_rect.h"
#include "designer/core/canvas/rubber_bands.h"
#include "designer/core/canvas/ruler_status.h"
#include "designer/core/shell/tool_registry.h"
#include "designer/core/state/designer_state.h"
#include "designer/core/state/drawing_attributes.h"
#include "designer/fakes/fake_neighbours.h"
#include "designer/fakes/fake_ports.h"
#include "designer/fakes/fake_status_display.h"
#include "linked_engine_api.h"
#include "platform/gdi.h"
#include "test_paths.h"
#include "tool_check.h"

using namespace rpt::designer;
namespace gdi = rpt::platform::gdi;

namespace {

// At 96 dpi and 100 % a pixel is 15 twips; the page starts at the canvas's corner.
constexpr std::int32_t kTwipsPerPixel = 15;

class ViewThroughEngine : public ::testing::Test {
protected:
    void SetUp() override {
        canvas.fill(Qt::white);
        hRuler.fill(Qt::white);
        vRuler.fill(Qt::white);
        canvasDc = gdi::createImageDC(&canvas, 96);
        hRulerDc = gdi::createImageDC(&hRuler, 96);
        vRulerDc = gdi::createImageDC(&vRuler, 96);
        ASSERT_TRUE(canvasDc != 0 && hRulerDc != 0 && vRulerDc != 0);
        ASSERT_GT(engine.create(), 0);
        GlobalInfo global;
        global.workFile = testRoot() + QStringLiteral("/w.work");
        global.tempFile = testRoot() + QStringLiteral("/t.temp");
        global.hRulerDc = hRulerDc;
        global.vRulerDc = vRulerDc;
        ASSERT_EQ(engine.putGlbInfo(global), 0);
        FormInfo f;
        f.paperSize = 9;
        f.paperOrient = 2;
        f.paperWidth = f.drawWidth = 16838;
        f.paperHeight = f.drawHeight = 11906;
        f.gridPitchX = f.gridPitchY = 28346;
        f.gridWidthIndex = f.gridHeightIndex = 2;
        ASSERT_EQ(engine.putFormInfo(f), 0);
        VbInfo display;
        display.dc = canvasDc;
        display.dpi = 96;
        display.zoom = 100;
        display.pictureWidth = canvas.width();
        display.pictureHeight = canvas.height();
        ASSERT_EQ(engine.putVbInfo(display), 0);
        ResetV7Attributes(s);
        s.g_lngEffectAttr.ShadowType = 0;
        s.FillPattern = 1;
        s.g_lngForeColor = {0x000000, 0x000000};  // black boxes
        fakes.canvas.onRedrawCanvas = [this] {
            engine.drawAllObj();
            gdi::flush(canvasDc);
        };
    }
    void TearDown() override {
        engine.release();
        gdi::deleteDC(canvasDc);
        gdi::deleteDC(hRulerDc);
        gdi::deleteDC(vRulerDc);
    }

    void putBox(const std::array<std::int32_t, 4>& box) {
        s.g_lngSelX = box;
        BoxInfo r{};
        ASSERT_EQ(GetBoxInfo(s, r), AttributeResult::Ok);
        ASSERT_EQ(engine.boxPut(r, s.g_udtEffectInfo), 0);
    }

    // Whether any pixel inside the box (form twips), a pixel in from its edges, is not white.
    bool inked(const std::array<std::int32_t, 4>& box) const {
        const int left = box[0] / kTwipsPerPixel + 1, top = box[1] / kTwipsPerPixel + 1;
        const int right = (box[0] + box[2]) / kTwipsPerPixel - 1, bottom = (box[1] + box[3]) / kTwipsPerPixel - 1;
        for (int y = top; y <= bottom; ++y)
            for (int x = left; x <= right; ++x)
                if (canvas.pixel(x, y) != qRgb(255, 255, 255)) return true;
        return false;
    }

    std::string saveRulers(const std::string& name) {
        gdi::flush(hRulerDc);
        gdi::flush(vRulerDc);
        const std::string h = testRootStd() + "/" + name + "_h.png", v = testRootStd() + "/" + name + "_v.png";
        EXPECT_TRUE(hRuler.save(QString::fromStdString(h)));
        EXPECT_TRUE(vRuler.save(QString::fromStdString(v)));
        return h + "|" + v;
    }
    // ImageMagick's count of differing pixels of both rulers, "0" when both are identical.
    static std::string differingPixels(const std::string& a, const std::string& b) {
        const auto split = [](const std::string& p) { return std::make_pair(p.substr(0, p.find('|')), p.substr(p.find('|') + 1)); };
        const auto [ah, av] = split(a);
        const auto [bh, bv] = split(b);
        const std::string h = toolOutput("compare -metric AE '" + ah + "' '" + bh + "' null:");
        const std::string v = toolOutput("compare -metric AE '" + av + "' '" + bv + "' null:");
        return h == "0" && v == "0" ? "0" : h + " / " + v;
    }

    std::string saveCanvas(const std::string& name) {
        gdi::flush(canvasDc);
        const std::string path = testRootStd() + "/" + name + "_canvas.png";
        EXPECT_TRUE(canvas.save(QString::fromStdString(path)));
        return path;
    }

    QImage canvas{1200, 850, QImage::Format_RGB32};
    QImage hRuler{1200, 20, QImage::Format_RGB32};
    QImage vRuler{20, 850, QImage::Format_RGB32};
    std::int32_t canvasDc = 0, hRulerDc = 0, vRulerDc = 0;
    LinkedEngineApi engine;
    DesignerState s;
    FakeNeighbours fakes;
    FakeScreen screen;  // 15 twips per pixel
};

}  // namespace

TEST_F(ViewThroughEngine, AMarkDrawnTwiceLeavesTheRulersAsTheyWere) {
    ASSERT_EQ(engine.drawHruler(15), 0);
    ASSERT_EQ(engine.drawVruler(15), 0);
    const std::string before = saveRulers("before");
    DrawRulerMark(engine, 2880, 1440);
    const std::string once = saveRulers("once");
    DrawRulerMark(engine, 2880, 1440);
    const std::string twice = saveRulers("twice");
    EXPECT_NE(differingPixels(before, once), "0");
    EXPECT_EQ(differingPixels(before, twice), "0");
}

// The fresh rulers are drawn after the marks left their transparent background mode on the ruler
// DCs, the tracked ones before: the numbers ("0" on both rulers here) must look the same either way.
TEST_F(ViewThroughEngine, AMovingMarkLeavesOnlyItsLastPosition) {
    ASSERT_EQ(engine.drawHruler(15), 0);
    ASSERT_EQ(engine.drawVruler(15), 0);
    ToolRegistry tools;
    tools.setState(QStringLiteral("ID_DispRuler"), 1);
    RecordingStatusDisplay display;
    RulerCursor cursor;
    s.g_lngDrawExtent = {16838, 11906};
    s.g_lngGridWidthIndex = {2, 2};
    s.g_lngGridPitchX = s.g_lngGridPitchY = 28346;
    for (const auto& [x, y] : {std::pair{1440, 720}, std::pair{4320, 2880}, std::pair{7200, 5760}})
        cursor.TrackRulerCursor(s, engine, tools, display, x, y, x, y);
    const std::string tracked = saveRulers("tracked");

    // The same rulers drawn afresh with the last mark alone.
    hRuler.fill(Qt::white);
    vRuler.fill(Qt::white);
    ASSERT_EQ(engine.drawHruler(15), 0);
    ASSERT_EQ(engine.drawVruler(15), 0);
    DrawRulerMark(engine, 7200, 5760);
    EXPECT_EQ(differingPixels(tracked, saveRulers("fresh")), "0");
}

TEST_F(ViewThroughEngine, AOneBoxEditRedrawsOnlyInsideTheWidenedDirtyRectangle) {
    const std::array<std::int32_t, 4> edited{1500, 1500, 750, 750};
    const std::array<std::int32_t, 4> withinMargin{1500 + 750 + 600, 1500, 300, 300};  // 40 pixels off
    const std::array<std::int32_t, 4> farAway{9000, 6000, 750, 750};
    putBox(edited);
    putBox(withinMargin);
    putBox(farAway);
    engine.objectsUnselect();

    ClearDirtyRect(s);
    AddDirtyRect(s, edited[0], edited[1], edited[2], edited[3]);
    RedrawDirtyRect(s, engine, screen, fakes.canvas);
    EXPECT_TRUE(inked(edited));
    EXPECT_TRUE(inked(withinMargin));
    EXPECT_FALSE(inked(farAway));

    // No clip is left behind: the next whole redraw reaches every object.
    fakes.canvas.RedrawCanvas();
    EXPECT_TRUE(inked(farAway));
}

TEST_F(ViewThroughEngine, EveryRubberBandDrawnTwiceLeavesTheCanvasAsItWas) {
    // Bands over drawn objects as well as over white paper: the inversion must undo itself on both.
    putBox({3000, 3000, 3000, 1500});
    putBox({9000, 6000, 1500, 3000});
    engine.objectsUnselect();
    fakes.canvas.RedrawCanvas();
    // The polygon band draws the engine's work buffer: three points entered as the polygon tool does.
    ASSERT_EQ(engine.pushPolygonPoint(0, 0, 0, s.g_lngPolygonKind, s.g_lngPolygonClosed), 0);
    std::int32_t k = 0;
    for (const auto& p : {std::array{2000, 8000}, std::array{7000, 5000}, std::array{11000, 10000}})
        ASSERT_EQ(engine.pushPolygonPoint(p[0], p[1], ++k, s.g_lngPolygonKind, s.g_lngPolygonClosed), 0);

    const struct {
        const char* name;
        std::function<void()> draw;
    } bands[] = {
        {"line", [this] { DrawRubberLine(engine, 1500, 1500, 12000, 9000); }},
        {"box", [this] { DrawRubberBox(engine, 2500, 2500, 7500, 5500); }},
        {"marquee", [this] { DrawRubberMarquee(engine, 1000, 1000, 13000, 10500); }},
        {"ellipse", [this] { DrawRubberEllipse(engine, 4000, 2000, 11000, 8000); }},
        {"arc", [this] { DrawRubberArc(engine, 4000, 2000, 11000, 8000, 11000, 5000, 7500, 2000); }},
        {"reversed box", [this] { DrawRubberBox(engine, 10000, 9000, 8000, 4000); }},
        {"polygon", [this] { DrawRubberPolygon(engine); }},
    };
    const std::string before = saveCanvas("bands_before");
    for (const auto& band : bands) {
        band.draw();
        const std::string once = saveCanvas("band_once");
        EXPECT_NE(toolOutput("compare -metric AE '" + before + "' '" + once + "' null:"), "0") << band.name;
        band.draw();
        const std::string twice = saveCanvas("band_twice");
        EXPECT_EQ(toolOutput("compare -metric AE '" + before + "' '" + twice + "' null:"), "0") << band.name;
    }
}
