// The pointer path from Qt mouse events on an offscreen surface through the canvas handlers to the
// real engine's inverting bands on the back buffer, and the auto-scroll on the canvas area's
// scroll-bar models.
#include <gtest/gtest.h>

#include <QTest>
#include <QWidget>

#include "designer/core/canvas/auto_scroll.h"
#include "designer/core/canvas/canvas_pointer.h"
#include "designer/core/canvas/rubber_bands.h"
#include "designer/core/state/designer_state.h"
#include "designer/core/state/drawing_attributes.h"
#include "designer/fakes/fake_canvas_window.h"
#include "designer/fakes/fake_neighbours.h"
#include "designer/fakes/fake_ports.h"
#include "designer/ui/canvas/canvas_pointer_input.h"
#include "engine_forms.h"
#include "linked_engine_api.h"
#include "platform/gdi.h"
#include "test_paths.h"
#include "tool_check.h"

using namespace rpt::designer;
namespace gdi = rpt::platform::gdi;

namespace {

// 96 dpi (15 twips a pixel), 100 %, A4 landscape with margins of 576 twips, snapping off, the box
// tool armed.
class PointerThroughEngine : public ::testing::Test {
protected:
    // The order matters: the device context has to exist before its handle goes to the engine in
    // putVbInfo, and the engine must be created before it is given any settings. A failed ASSERT
    // here makes gtest skip the test body, though TearDown still runs.
    void SetUp() override {
        canvas.fill(Qt::white);
        canvasDc = gdi::createImageDC(&canvas, 96);
        ASSERT_NE(canvasDc, 0);
        ASSERT_GT(engine.create(), 0);
        GlobalInfo global;
        global.workFile = testRoot() + QStringLiteral("/w.work");
        global.tempFile = testRoot() + QStringLiteral("/t.temp");
        ASSERT_EQ(engine.putGlbInfo(global), 0);
        FormInfo f = a4LandscapeFormInfo();
        // The drawing area is the form less a margin on both sides, so 2 × 576 = 1152 twips come
        // off each dimension. The state gets the same reduced extent further down, which keeps the
        // handlers' limits equal to the engine's.
        f.drawWidth -= 2 * 576;
        f.drawHeight -= 2 * 576;
        f.drawMarginX = f.drawMarginY = 576;
        ASSERT_EQ(engine.putFormInfo(f), 0);
        ASSERT_EQ(engine.putVbInfo(screenVbInfo(canvasDc, canvas.width(), canvas.height())), 0);

        // The reset comes before the single assignments, so that the values the tests rely on
        // stand whatever the reset writes.
        ResetV7Attributes(s);
        s.g_lngEffectAttr.ShadowType = 0;
        s.FillPattern = 1;
        s.g_lngForeColor = {0x000000, 0x000000};
        s.g_lngZoom = 100;
        s.g_lngStaticForm = 1;
        s.g_lngPaperAttr.DrawMarginX = s.g_lngPaperAttr.DrawMarginY = 576;
        s.g_lngDrawExtent = {f.drawWidth, f.drawHeight};
        s.g_lngGridAttachMode = 1;
        s.g_lngGridPitchX = s.g_lngGridPitchY = 28346;
        // The handlers change the edit state through the panels, so the fake has to write it back
        // or a press would leave the state where it was. A negative code counts as 0.
        fakes.panels.onSetObjectKind = [this](std::int32_t code) { s.g_lngEditState = code < 0 ? 0 : code; };
        // Repaints with the real engine, then flushes, so that the drawing has reached the image
        // before it is saved or compared.
        fakes.canvas.onRedrawCanvas = [this] {
            engine.drawAllObj();
            gdi::flush(canvasDc);
        };
        s.g_lngEditState = 150;

        // A black box under the band: the inversion must undo itself over objects too.
        s.g_lngSelX = {600, 600, 900, 300};
        // The box is built from the state as a user's box would be: the selection rectangle set
        // above gives 600 to 1500 across and 600 to 900 down. It is unselected before the redraw,
        // so the reference picture is taken without a selection.
        BoxInfo r{};
        ASSERT_EQ(GetBoxInfo(s, r), AttributeResult::Ok);
        ASSERT_EQ(engine.boxPut(r, s.g_udtEffectInfo), 0);
        engine.objectsUnselect();
        fakes.canvas.RedrawCanvas();

        surface.resize(800, 600);
        surface.show();
    }
    // The engine was handed this device context, so it is released before the context is deleted.
    void TearDown() override {
        engine.release();
        gdi::deleteDC(canvasDc);
    }

    // Callbacks that aren't set here stay empty. The view may be null, as in the test that doesn't
    // scroll. The lambda and the pointers refer to the fixture, so the result must not outlive it.
    CanvasPointerServices services(CanvasScrollView* view) {
        CanvasPointerServices sv;
        sv.screen = &screen;
        sv.messages = &messages;
        sv.redrawCanvas = [this] { fakes.canvas.RedrawCanvas(); };
        sv.panels = &fakes.panels;
        sv.view = view;
        return sv;
    }

    // Flushes first, since drawing still pending would be missing from the file. The returned path
    // goes straight into differing().
    std::string saveCanvas(const std::string& name) {
        gdi::flush(canvasDc);
        const std::string path = testRootStd() + "/" + name + "_pointer.png";
        EXPECT_TRUE(canvas.save(QString::fromStdString(path)));
        return path;
    }
    // ImageMagick's AE metric counts the pixels that differ, so "0" means the two pictures are
    // identical. The null: target discards the difference image.
    static std::string differing(const std::string& a, const std::string& b) {
        return toolOutput("compare -metric AE '" + a + "' '" + b + "' null:");
    }
    std::array<std::int32_t, 4> band() const { return {s.g_lngBandX1, s.g_lngBandY1, s.g_lngBandX2, s.g_lngBandY2}; }

    QImage canvas{1200, 850, QImage::Format_RGB32};
    std::int32_t canvasDc = 0;
    LinkedEngineApi engine;
    DesignerState s;
    FakeNeighbours fakes;
    FakeScreen screen{ScreenMetrics{28800, 17280, 15, 15}};
    RecordingMessages messages;
    QWidget surface;
};

// The handlers keep a reference to the pointer object, so it has to be declared before the input
// that uses them and outlive it. The third handler stays empty; the tests still send releases.
CanvasPointerInput::Handlers handlersOf(CanvasPointer& pointer) {
    return {[&pointer](std::int16_t b, std::int16_t m, float x, float y) { pointer.CanvasMouseDown(b, m, x, y); },
            [&pointer](std::int16_t b, std::int16_t m, float x, float y) { pointer.CanvasMouseMove(b, m, x, y); },
            {}};
}

}  // namespace

TEST_F(PointerThroughEngine, ABoxDragDrawsItsBandAtThePointerAndItsEraseRestoresTheCanvas) {
    CanvasPointer pointer(s, engine, services(nullptr));
    CanvasPointerInput input(&surface, screen, handlersOf(pointer));
    const std::string before = saveCanvas("before");

    QTest::mousePress(&surface, Qt::LeftButton, {}, QPoint(50, 50));
    EXPECT_EQ(s.g_lngEditState, 151);
    EXPECT_EQ(band(), (std::array<std::int32_t, 4>{174, 174, 174, 174}));  // 750 twips less the margin
    QTest::mouseMove(&surface, QPoint(150, 100));
    // The far corner is the pointer in twips less the margin: 150 × 15 - 576 = 1674 and 100 × 15 -
    // 576 = 924. The near corner stays at the press.
    EXPECT_EQ(band(), (std::array<std::int32_t, 4>{174, 174, 1674, 924}));
    const std::string once = saveCanvas("once");
    // Proves that a band was drawn at all. Without this the comparison with the second picture
    // would also pass if nothing ever reached the canvas.
    EXPECT_NE(differing(before, once), "0");

    // The next movement's erase pass draws the same band again.
    DrawRubberBox(engine, s.g_lngBandX1, s.g_lngBandY1, s.g_lngBandX2, s.g_lngBandY2);
    // Inverting the same pixels twice gives back the old ones, so no pixel may differ from the
    // picture taken before the press.
    EXPECT_EQ(differing(before, saveCanvas("twice")), "0");
    QTest::mouseRelease(&surface, Qt::LeftButton, {}, QPoint(150, 100));
    EXPECT_TRUE(messages.shown.empty());
}

TEST_F(PointerThroughEngine, ADragHeldBelowTheViewScrollsOneStepPerMovementAndNoneAtRest) {
    FakeCanvasWindow window;
    window.view = {0, 0, 9000, 6000};  // 600 × 400 pixels
    window.v.setSteps(2000, 400);
    int steps = 0;
    // Counts changes of the vertical bar, which separates one large step from several small ones
    // that end at the same value.
    window.v.setChangeHandler([&] { ++steps; });
    CanvasAreaScrollView view(window);
    CanvasPointer pointer(s, engine, services(&view));
    CanvasPointerInput input(&surface, screen, handlersOf(pointer));

    QTest::mousePress(&surface, Qt::LeftButton, {}, QPoint(50, 50));
    // The x coordinate grows by a pixel on each pass, so that each call is a real change of
    // position.
    for (int i = 0; i < 3; ++i) QTest::mouseMove(&surface, QPoint(100 + i, 450));  // below 400 px
    EXPECT_EQ(steps, 3);
    // Each movement shifts the bar by three times 400, which is 1200, so three movements give
    // 3600.
    EXPECT_EQ(window.v.value(), 3 * 3 * 400);
    EXPECT_EQ(s.g_lngDragScrolled, 1);
    QTest::qWait(300);  // the pointer rests: no timer scrolls on
    EXPECT_EQ(steps, 3);
    // Back at 200 pixels, inside the view's 400, a movement no longer scrolls. The horizontal bar
    // has stayed at 0 throughout, as x never came near the 600 pixel width.
    QTest::mouseMove(&surface, QPoint(100, 200));
    EXPECT_EQ(steps, 3);
    EXPECT_EQ(window.h.value(), 0);
    QTest::mouseRelease(&surface, Qt::LeftButton, {}, QPoint(100, 200));
}

TEST(CanvasPointerInput, ButtonsAndModifiersBecomeTheHandlersMasks) {
    EXPECT_EQ(CanvasPointerInput::buttonCode(Qt::LeftButton), 1);
    EXPECT_EQ(CanvasPointerInput::buttonCode(Qt::RightButton), 2);
    EXPECT_EQ(CanvasPointerInput::buttonCode(Qt::MiddleButton), 4);
    // The codes are single bits and add up: left 1 and right 2 make 3. In the same way Ctrl and
    // Alt give 2 + 4 = 6 below, and a modifier without a bit of its own, such as the keypad's,
    // gives 0.
    EXPECT_EQ(CanvasPointerInput::buttonMask(Qt::LeftButton | Qt::RightButton), 3);
    EXPECT_EQ(CanvasPointerInput::buttonMask(Qt::NoButton), 0);
    EXPECT_EQ(CanvasPointerInput::shiftMask(Qt::ShiftModifier), 1);
    EXPECT_EQ(CanvasPointerInput::shiftMask(Qt::ControlModifier | Qt::AltModifier), 6);
    EXPECT_EQ(CanvasPointerInput::shiftMask(Qt::KeypadModifier), 0);
}

TEST(CanvasPointerInput, ARightPressReachesThePressHandlerWithItsModifiersInTwips) {
    QWidget surface;
    surface.resize(200, 200);
    surface.show();
    // The twips per pixel differ between the axes on purpose: 10 × 15 = 150 across and 7 × 20 =
    // 140 down, so a factor used for the wrong axis would show.
    FakeScreen screen(ScreenMetrics{28800, 17280, 15, 20});
    std::vector<std::array<float, 4>> presses;
    CanvasPointerInput input(&surface, screen,
                             {[&](std::int16_t b, std::int16_t m, float x, float y) { presses.push_back({float(b), float(m), x, y}); },
                              {}, {}});
    QTest::mousePress(&surface, Qt::RightButton, Qt::ControlModifier | Qt::ShiftModifier, QPoint(10, 7));
    ASSERT_EQ(presses.size(), 1u);
    // Button 2 is the right one and mask 3 is Shift plus Ctrl.
    EXPECT_EQ(presses[0], (std::array<float, 4>{2, 3, 150, 140}));
    QTest::mouseRelease(&surface, Qt::RightButton, {}, QPoint(10, 7));
}
