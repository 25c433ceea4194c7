// The release on the real engine: Qt mouse gestures on an offscreen surface run the press, the
// movements and the release, and the objects they create, select or move are read back from the
// engine and from the form file it writes.
#include <gtest/gtest.h>

#include <cmath>

#include <QTest>
#include <QWidget>

#include "designer/core/canvas/canvas_pointer.h"
#include "designer/core/canvas/canvas_release.h"
#include "designer/core/canvas/drawing_tools.h"
#include "designer/core/object_dialogs/barcode_info.h"
#include "designer/core/shell/tool_registry.h"
#include "designer/core/state/designer_state.h"
#include "designer/core/state/drawing_attributes.h"
#include "designer/fakes/fake_neighbours.h"
#include "designer/fakes/fake_ports.h"
#include "designer/ui/canvas/canvas_pointer_input.h"
#include "engine_forms.h"
#include "linked_engine_api.h"
#include "platform/gdi.h"
#include "test_paths.h"

using namespace rpt::designer;
namespace gdi = rpt::platform::gdi;

namespace {

using CanvasReleaseEngineBox = std::array<std::int32_t, 4>;

// The state's paper attributes and the form record both carry this margin. pixel() adds it back,
// so a mouse position and an engine position name the same spot.
constexpr std::int32_t kMargin = 576;
// 1440 twips an inch over the 96 dpi of the device context made in SetUp gives 15.
constexpr std::int32_t kCanvasReleaseEngineTwipsPerPixel = 15;

// A form position as the pixel of the 96-dpi surface at 100 % (the print-area margin added back).
int pixel(std::int32_t form) { return (form + kMargin) / kCanvasReleaseEngineTwipsPerPixel; }

// A4 landscape with margins of 576 twips and a grid of 144 twips, 100 %, the select tool; the
// selection reader reads a box's record into the current attributes.
class ReleaseThroughEngine : public ::testing::Test {
protected:
    // The image must be white and its device context ready before the engine is told about the
    // surface. The hooks at the end are looked up when a gesture calls them, so it does no harm
    // that the pointer and release objects were built earlier.
    void SetUp() override {
        canvas.fill(Qt::white);
        canvasDc = gdi::createImageDC(&canvas, 96);
        ASSERT_NE(canvasDc, 0);
        ASSERT_TRUE(startEngine(engine));
        ASSERT_EQ(engine.putVbInfo(screenVbInfo(canvasDc, canvas.width(), canvas.height())), 0);

        // The reset runs ahead of the fixture's own values so that it cannot overwrite them.
        ResetV7Attributes(s);
        s.g_lngEffectAttr.ShadowType = 0;
        s.g_lngZoom = 100;
        s.g_lngStaticForm = 1;
        s.g_lngPaperAttr.DrawMarginX = s.g_lngPaperAttr.DrawMarginY = kMargin;
        s.g_lngDrawExtent = {form.drawWidth, form.drawHeight};
        // Mode 1 leaves positions unsnapped, so the move tests can expect offsets such as 450 that
        // are no multiple of 144. The tests that need the grid set mode 2 themselves.
        s.g_lngGridAttachMode = 1;
        s.g_lngGridPitchX = s.g_lngGridPitchY = form.gridPitchX;
        // A negative code means no object kind, which is edit state 0.
        fakes.panels.onSetObjectKind = [this](std::int32_t code) { s.g_lngEditState = code < 0 ? 0 : code; };
        // Copies the engine's record of a selected box into the state. Without this hook g_lngSelX
        // would not show which box a selection band picked.
        fakes.panels.onShowObjectProperties = [this](std::int32_t type) {
            BoxInfo box{};
            if (type == rpt::model::kKindBox2 && engine.boxGet(box, s.g_udtEffectInfo) == 0) SetBoxInfo(s, box);
        };
        fakes.canvas.onRedrawCanvas = [this] {
            engine.drawAllObj();
            gdi::flush(canvasDc);
        };
        // The drags reach pixel 200 at most, so they land well inside the widget.
        surface.resize(1000, 700);
        surface.show();
    }
    // The engine draws on the device context, so it is released before the context is deleted.
    void TearDown() override {
        engine.release();
        gdi::deleteDC(canvasDc);
    }

    // Starts either the fixture's engine or a second one that rereads a saved form; both get the
    // same form record. A create() result of zero or less is a failure.
    bool startEngine(LinkedEngineApi& e) {
        if (e.create() <= 0) return false;
        GlobalInfo global;
        global.workFile = testRoot() + QStringLiteral("/w.work");
        global.tempFile = testRoot() + QStringLiteral("/t.temp");
        return e.putGlbInfo(global) == 0 && e.putFormInfo(form) == 0;
    }
    // The drawing area is the page less a margin on both sides. Pitches are held in hundredths of
    // a twip, so 14400 is 144 twips.
    static FormInfo releaseForm() {
        FormInfo f = a4LandscapeFormInfo();
        f.drawWidth -= 2 * kMargin;
        f.drawHeight -= 2 * kMargin;
        f.drawMarginX = f.drawMarginY = kMargin;
        f.gridPitchX = f.gridPitchY = 14400;
        return f;
    }

    // Redraws and selections go through lambdas on the fixture, so they reach the hooks SetUp
    // installs and the same DrawingTools that arms the tool.
    CanvasPointerServices pointerServices() {
        CanvasPointerServices sv;
        sv.screen = &screen;
        sv.messages = &messages;
        sv.panels = &fakes.panels;
        sv.redrawCanvas = [this] { fakes.canvas.RedrawCanvas(); };
        sv.selectStateFromType = [this](std::int32_t t) { return drawing.SelectStateFromType(t) != 0; };
        return sv;
    }
    // Dialogs, text entry and barcode measuring stay unset because the mouse gestures here don't
    // need them. The barcode test adds its measuring function to a copy.
    CanvasReleaseServices releaseServices() {
        CanvasReleaseServices sv;
        sv.screen = &screen;
        sv.messages = &messages;
        sv.beep = &beep;
        sv.panels = &fakes.panels;
        sv.redrawCanvas = [this] { fakes.canvas.RedrawCanvas(); };
        sv.selectStateFromType = [this](std::int32_t t) { return drawing.SelectStateFromType(t) != 0; };
        return sv;
    }
    // Puts a box straight into the engine, bypassing the mouse, with the state's current
    // attributes and the given position. A failed ASSERT here leaves this helper but not the
    // calling test.
    void putBox(CanvasReleaseEngineBox box) {
        s.g_lngSelX = box;
        BoxInfo r{};
        ASSERT_EQ(GetBoxInfo(s, r), AttributeResult::Ok);
        ASSERT_EQ(engine.boxPut(r, s.g_udtEffectInfo), 0);
    }
    // The box the engine holds for the one object selected by a click at a form position (on an
    // edge: an unfilled box is not hit inside).
    CanvasReleaseEngineBox boxAt(EngineApi& e, std::int32_t x, std::int32_t y) {
        // Clears the earlier selection first, so that the record read below belongs to the object
        // under the point. The probe changes the engine's selection as a side effect.
        e.objectsUnselect();
        std::int32_t kind = 0, index = 0;
        EXPECT_EQ(e.cursorGetObjectInfo(x, y, kind, index), rpt::model::kKindBox2);
        BoxInfo r{};
        ExtAttrBlock ext{};
        EXPECT_EQ(e.boxGet(r, ext), 0);
        return {r.x, r.y, r.width, r.height};
    }
    // Takes surface pixels, not form twips. The move to the end point comes before the release, so
    // the band has already followed the mouse when the button goes up.
    void drag(QPoint from, QPoint to) {
        QTest::mousePress(&surface, Qt::LeftButton, {}, from);
        QTest::mouseMove(&surface, to);
        QTest::mouseRelease(&surface, Qt::LeftButton, {}, to);
    }

    // Members are built in this order: the tools, the pointer and the release take references to
    // the state, engine and fakes above them, and the input comes last because its handlers call
    // the pointer and the release.
    FormInfo form = releaseForm();
    // A4 landscape at 96 dpi is about 1123 by 794 pixels, so the image holds the whole page.
    QImage canvas{1200, 850, QImage::Format_RGB32};
    std::int32_t canvasDc = 0;
    LinkedEngineApi engine;
    DesignerState s;
    FakeNeighbours fakes;
    FakeScreen screen{ScreenMetrics{28800, 17280, kCanvasReleaseEngineTwipsPerPixel, kCanvasReleaseEngineTwipsPerPixel}};
    RecordingMessages messages;
    RecordingBeep beep;
    ToolRegistry tools;
    DrawingTools drawing{s, engine, tools, {&fakes.panels, {}}};
    CanvasPointer pointer{s, engine, pointerServices()};
    CanvasRelease release{s, engine, releaseServices()};
    QWidget surface;
    // Press and movement go to the pointer, the button-up to the release. The two share nothing
    // but the state and the engine, which is the handover these tests exercise.
    CanvasPointerInput input{
        &surface, screen,
        {[this](std::int16_t b, std::int16_t m, float x, float y) { pointer.CanvasMouseDown(b, m, x, y); },
         [this](std::int16_t b, std::int16_t m, float x, float y) { pointer.CanvasMouseMove(b, m, x, y); },
         [this](std::int16_t b, std::int16_t m, float x, float y) { release.CanvasMouseUp(b, m, x, y); }}};
};

}  // namespace

// 1674 / 144 is 11.6 and rounds to 12 pitches, 924 / 144 is 6.4 and rounds to 6, hence a size of
// 1728 - 144 = 1584 by 864 - 144 = 720. The probe at (144, 500) lies on the left edge.
TEST_F(ReleaseThroughEngine, ABoxToolDragCreatesTheSnappedBoxThatTheFormFileKeeps) {
    s.g_lngGridAttachMode = 2;
    drawing.SelectDrawTool(150);
    // Press 174 twips in (snapped to 144), release at (1674, 924), snapped to (1728, 864).
    drag({50, 50}, {150, 100});
    EXPECT_EQ(s.g_lngEditState, 152);
    EXPECT_TRUE(messages.shown.empty());
    EXPECT_EQ(s.g_lngSelX, (CanvasReleaseEngineBox{144, 144, 1584, 720}));
    EXPECT_EQ(boxAt(engine, 144, 500), (CanvasReleaseEngineBox{144, 144, 1584, 720}));

    // Reading the file into a second engine proves that the box came from the file and not from
    // the first engine's memory.
    const QString path = testRoot() + QStringLiteral("/release_box.tfm");
    ASSERT_EQ(engine.formFileWrite(path), 0);
    LinkedEngineApi reread;
    ASSERT_TRUE(startEngine(reread));
    ASSERT_GE(reread.formFileRead(path, nullptr), 0);
    EXPECT_EQ(boxAt(reread, 144, 500), (CanvasReleaseEngineBox{144, 144, 1584, 720}));
    // TearDown releases the fixture's engine alone, so this one is released here.
    reread.release();
}

TEST_F(ReleaseThroughEngine, ASelectionBandSelectsOnlyTheObjectsWhollyInsideThatAreFreeToSelect) {
    putBox({500, 500, 500, 300});    // inside
    putBox({2000, 500, 1000, 300});  // partly inside
    putBox({500, 1500, 500, 300});   // inside, locked
    std::int32_t kind = 0;
    // The rectangle is x, y, width and height: 400 to 1100 across and 1400 to 1900 down, which
    // takes in just the third box for locking.
    ASSERT_EQ(engine.objectsSelect(kind, {400, 1400, 700, 500}), 1);
    ASSERT_EQ(engine.selectObjectsLock(), 0);
    putBox({1500, 1500, 300, 300});  // inside, grouped with one outside
    putBox({3000, 1500, 300, 300});
    // The span 1400 to 3400 covers both boxes of the group. The band below ends at 2424, so it
    // holds the first box whole but not the group.
    ASSERT_EQ(engine.objectsSelect(kind, {1400, 1400, 2000, 500}), 2);
    ASSERT_EQ(engine.objectsGroup(1), 0);
    engine.objectsUnselect();

    // The band from (324, 324) to (2424, 2424).
    drag({60, 60}, {200, 200});
    EXPECT_EQ(s.g_lngEditState, 155);
    EXPECT_EQ(s.g_lngSelX, (CanvasReleaseEngineBox{500, 500, 500, 300}));
    TwipsBox area;
    EXPECT_EQ(engine.areaGetSize(area), -1);  // one object only
}

TEST_F(ReleaseThroughEngine, AMoveOfSeveralObjectsCommitsOnceAndUndoesInOneStep) {
    putBox({1000, 1000, 600, 300});
    putBox({2000, 1200, 600, 300});
    std::int32_t kind = 0;
    ASSERT_EQ(engine.objectsSelect(kind, {900, 900, 1800, 700}), 2);
    TwipsBox area;
    ASSERT_EQ(engine.areaGetSize(area), 0);
    // Puts the state where selecting several objects leaves it, with the common box in g_lngSelX
    // and phase 210, so that the press starts a move of the area.
    s.g_lngSelX = {area.x, area.y, area.width, area.height};
    s.g_lngEditState = 210;

    // Inside the area, then 450 twips right and 300 down.
    drag({pixel(1200), pixel(1100)}, {pixel(1200) + 30, pixel(1100) + 20});
    EXPECT_EQ(s.g_lngEditState, 210);
    EXPECT_EQ(s.g_lngSelX, (CanvasReleaseEngineBox{1450, 1300, 1600, 500}));
    EXPECT_EQ(boxAt(engine, 1450, 1400), (CanvasReleaseEngineBox{1450, 1300, 600, 300}));
    EXPECT_EQ(boxAt(engine, 2450, 1600), (CanvasReleaseEngineBox{2450, 1500, 600, 300}));

    // A single undo has to bring both boxes back; two separate changes would leave one of them
    // moved.
    ASSERT_GT(engine.sousaUndo(kind), 0);
    EXPECT_EQ(boxAt(engine, 1000, 1100), (CanvasReleaseEngineBox{1000, 1000, 600, 300}));
    EXPECT_EQ(boxAt(engine, 2000, 1300), (CanvasReleaseEngineBox{2000, 1200, 600, 300}));
}

TEST_F(ReleaseThroughEngine, AMovedBoxIsChangedOnceAndOneUndoPutsItBack) {
    putBox({1000, 1000, 900, 600});
    s.g_lngEditState = 152;  // just drawn and still selected
    // 40 and 10 pixels are 600 and 150 twips, so the corner goes from (1000, 1000) to (1600,
    // 1150).
    drag({pixel(1300), pixel(1300)}, {pixel(1300) + 40, pixel(1300) + 10});
    EXPECT_EQ(s.g_lngEditState, 152);
    EXPECT_EQ(boxAt(engine, 1600, 1400), (CanvasReleaseEngineBox{1600, 1150, 900, 600}));
    std::int32_t kind = 0;
    ASSERT_GT(engine.sousaUndo(kind), 0);
    EXPECT_EQ(boxAt(engine, 1000, 1100), (CanvasReleaseEngineBox{1000, 1000, 900, 600}));
}

// A square box: the ellipse is a circle, so its point at a multiple of 15 degrees is unambiguous.
TEST_F(ReleaseThroughEngine, AnArcStartPointDraggedWithSnappingEndsOnTheEllipseAtAMultipleOf15Degrees) {
    s.g_lngGridAttachMode = 2;
    // The radius is 500. The arc points are relative to the box corner: the start at the top
    // middle, the end at the right middle.
    s.g_lngSelX = {1000, 1000, 1000, 1000};
    s.g_lngArcRelX1 = 500;
    s.g_lngArcRelY1 = 0;
    s.g_lngArcRelX2 = 1000;
    s.g_lngArcRelY2 = 500;
    ArcInfo r{};
    ASSERT_EQ(GetArcInfo(s, r), AttributeResult::Ok);
    ASSERT_EQ(engine.arcPut(r, s.g_udtEffectInfo), 0);

    // The start point dragged 700 right of and 600 above the centre (1500, 1500): about 40.6 degrees.
    s.g_lngEditState = 176;
    // The drag is set up by hand instead of by mouse: hit code 41 grips the start point, and band
    // phase 3 lets the release act.
    s.g_lngHitCode = 41;
    s.g_lngBandX1 = s.g_lngBandY1 = 1000;
    s.g_lngBandX2 = s.g_lngBandY2 = 2000;
    s.g_lngArcX1 = 2200;
    s.g_lngArcY1 = 900;
    s.g_lngArcX2 = 2000;
    s.g_lngArcY2 = 1500;
    s.g_lngBandPhase = 3;
    // The handler takes canvas positions, which include the margin, while the state's points above
    // are form positions.
    release.CanvasMouseUp(kLeftButton, 0, 2200 + kMargin, 900 + kMargin);
    EXPECT_EQ(s.g_lngEditState, 175);

    ArcInfo stored{};
    ExtAttrBlock ext{};
    ASSERT_EQ(engine.arcGet(stored, ext), 0);
    const double dx = stored.startX - 500.0, dy = 500.0 - stored.startY;  // from the centre, y up
    // The nearest multiple of 15 to 40.6 is 45. The stored point is in whole twips, and one twip
    // at radius 500 turns the angle by about 0.11 degrees, hence the tolerance.
    EXPECT_NEAR(std::atan2(dy, dx) * 180 / M_PI, 45.0, 0.2);
    EXPECT_NEAR(std::hypot(dx, dy), 500.0, 1.5);
    EXPECT_EQ((std::array<std::int32_t, 2>{stored.endX, stored.endY}), (std::array<std::int32_t, 2>{1000, 500}));
}

TEST_F(ReleaseThroughEngine, ANewBarcodeTakesTheSizeTheEngineMeasuresForItsSample) {
    CanvasReleaseServices sv = releaseServices();
    sv.measureBarcode = [this](const BarcodeAttributes& a) { return MeasureBarcodeSample(engine, a); };
    // The fixture's own release has no measuring function, so a second one is built on the same
    // state and engine.
    CanvasRelease barcodeRelease(s, engine, sv);
    const BarcodeMeasure sample = MeasureBarcodeSample(engine, s.g_lngBarcodeAttr);
    ASSERT_GT(sample.result, 0);
    ASSERT_GT(sample.width, 1000);  // an EAN-13 with 0.33 mm narrow bars is about 3 cm wide

    s.g_lngEditState = 111;
    s.g_lngBandX1 = s.g_lngBandY1 = 1000;
    s.g_lngBandX2 = s.g_lngBandY2 = 1200;
    s.g_lngBandPhase = 3;
    barcodeRelease.CanvasMouseUp(kLeftButton, 0, 1200 + kMargin, 1200 + kMargin);
    EXPECT_EQ(s.g_lngEditState, 112);
    // The band was 200 by 200, yet the width is the measured one and the height is 10 mm, or 567
    // twips. The corner stays where the band began.
    EXPECT_EQ(s.g_lngSelX, (CanvasReleaseEngineBox{1000, 1000, sample.width, 567}));
    std::int32_t kind = 0;
    EXPECT_EQ(engine.objectsSelect(kind, {900, 900, sample.width + 200, 800}), 1);
    EXPECT_EQ(kind, rpt::model::kKindBig);
}
