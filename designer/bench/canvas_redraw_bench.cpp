// The canvas area on the offscreen platform with the real engine: the sample invoice's A4 page at
// 100 % redrawn whole (RedrawCanvas with a full-redraw request: clear, rulers, grid, objects,
// handles, the surface repainted), then 1,000 small scroll steps, which only slide the surface and
// its ruler and must draw nothing. Times are the thread's CPU time and the wall clock (the machine
// may be shared). Fails when the page draws no ink or a scroll step redraws.
//
//   rpt_canvas_redraw_bench [FORM.tfm]   (default: the sample invoice, written by rpt_demo_form)
#include <QApplication>
#include <QElapsedTimer>
#include <QProcess>
#include <QTemporaryDir>
#include <cstdio>
#include <ctime>

#include "designer/core/canvas/canvas_view.h"
#include "designer/core/engine/engine_settings_push.h"
#include "designer/core/shell/tool_registry.h"
#include "designer/core/state/designer_state.h"
#include "designer/core/state/drawing_attributes.h"
#include "designer/fakes/fake_ports.h"
#include "designer/ui/canvas/canvas_area.h"
#include "designer/ui/engine/image_contexts.h"
#include "linked_engine_api.h"

using namespace rpt::designer;

namespace {

constexpr int kRedraws = 50;
constexpr int kScrollSteps = 1000;

// Processor time of the calling thread in seconds. Only differences between two calls mean
// anything, and time spent waiting is not in them.
double threadSeconds() {
    timespec t{};
    clock_gettime(CLOCK_THREAD_CPUTIME_ID, &t);
    return static_cast<double>(t.tv_sec) + static_cast<double>(t.tv_nsec) * 1e-9;
}

int fail(const char* what) {
    std::fprintf(stderr, "canvas redraw bench: %s\n", what);
    return 1;
}

// The share of pixels that are not pure white, from 0 to 1: 250 such pixels in a 100 x 50 image
// give 0.05. A null image gives 0 instead of dividing by zero.
double inkShare(const QImage& image) {
    qint64 ink = 0;
    for (int y = 0; y < image.height(); ++y)
        for (int x = 0; x < image.width(); ++x) ink += image.pixel(x, y) != qRgb(255, 255, 255) ? 1 : 0;
    return image.isNull() ? 0.0 : static_cast<double>(ink) / (static_cast<double>(image.width()) * image.height());
}

}  // namespace

int main(int argc, char** argv) {
    QApplication app(argc, argv);
    QTemporaryDir work;
    QString form = argc > 1 ? QString::fromLocal8Bit(argv[1]) : work.filePath(QStringLiteral("invoice.tfm"));
    // The demo program runs only when no form was named, and writes into the temporary folder,
    // which goes away with the run.
    if (argc <= 1 && QProcess::execute(QStringLiteral(RPT_DEMO_FORM), {form}) != 0)
        return fail("the sample form could not be written");

    // Declared after the temporary folder, so it is destroyed first, while the folder holding its
    // work files still exists.
    LinkedEngineApi engine;
    if (engine.create() <= 0) return fail("no engine context");
    DesignerState s;
    ResetV7Attributes(s);
    s.g_lngEngineHandle = engine.handle();
    s.g_strWorkFiles = {work.filePath(QStringLiteral("w.work")), work.filePath(QStringLiteral("t.temp"))};
    GlobalInfo global;
    global.workFile = s.g_strWorkFiles[0];
    global.tempFile = s.g_strWorkFiles[1];
    engine.putGlbInfo(global);
    std::int32_t readOnly = 0;
    // The engine calls signal failure differently: create by zero or less, this one by a negative
    // value, getFormInfo by anything but zero.
    if (engine.formFileRead(form, &readOnly) < 0) return fail("the form could not be read");
    FormInfo page;
    if (engine.getFormInfo(page) != 0) return fail("no page settings");
    // The canvas code works from the designer state, so the loaded form's paper, drawing area and
    // grid are copied there before the view is made.
    s.g_lngPaperAttr = {page.paperSize, page.paperOrient, page.paperWidth, page.paperHeight,
                        page.drawWidth, page.drawHeight, page.drawMarginX, page.drawMarginY};
    s.g_lngPageExtent = {page.paperWidth, page.paperHeight};
    s.g_lngDrawExtent = {page.drawWidth, page.drawHeight};
    s.g_lngGridPitchX = page.gridPitchX;
    s.g_lngGridPitchY = page.gridPitchY;
    s.g_lngZoom = 100;
    s.g_lngCurPage = 1;
    s.g_lngStaticForm = 1;
    s.GridDraw = 1;

    ToolRegistry tools;
    tools.setState(QStringLiteral("ID_DispRuler"), 1);
    FakeScreen screen;  // 15 twips a pixel
    // At 96 dots an inch a pixel is 1440 / 96 = 15 twips, which has to agree with the fake screen
    // and with the 15 given to the canvas area.
    ui::ImageDrawingContexts contexts(96);
    EngineSettingsPush push(s, engine, {&contexts, &screen, nullptr});
    ui::CanvasArea area(15, nullptr, nullptr);
    // Each binder registers the image it is given with the drawing contexts and then returns the
    // handle for that same slot, in this order. The contexts are held by reference and must
    // outlive the area's use of the binders.
    area.setImageBinders(
        [&](QImage* image) {
            contexts.setSurface(kCanvasPageForm, image, 1);
            return contexts.surfaceDc(kCanvasPageForm);
        },
        [&](QImage* image) {
            contexts.setHorizontalRuler(false, image);
            return contexts.horizontalRulerDc(false);
        },
        [&](QImage* image) {
            contexts.setVerticalRuler(false, 0, image);
            return contexts.verticalRulerDc(false, 0);
        });
    CanvasViewServices services;
    services.ports.screen = &screen;
    services.window = &area;
    services.putEngineInfo = [&] { push.PutEngineInfo(); };
    CanvasView view(s, engine, tools, services);
    // The view needs the area to exist, so the handlers that lead back to the view can be set only
    // here. They come before the resize and show so that the first layout can reach it.
    area.setResizeHandlers([&] { view.SSPanelMainFrame_Resize(); }, [&] { view.SSPanelMain_Resize(); });
    // Wider than the page, less high: the page scrolls down only.
    area.resize(1100, 800);
    area.show();
    // Delivers the pending show and resize events now, so that they do not fall into the timed
    // loops.
    QApplication::processEvents();
    view.SetScrollSteps();

    // Whole redraws.
    QElapsedTimer wall;
    wall.start();
    const double cpu0 = threadSeconds();
    for (int i = 0; i < kRedraws; ++i) {
        // The request is set anew for each pass, so no pass depends on the flag having survived
        // the one before.
        s.g_lngFullRedraw = 1;
        view.RedrawCanvas();
    }
    // Both clocks cover the same loop and are divided by its passes: 400 ms for 50 redraws would
    // be reported as 8 ms each.
    const double redrawCpu = (threadSeconds() - cpu0) / kRedraws;
    const double redrawWall = static_cast<double>(wall.nsecsElapsed()) * 1e-9 / kRedraws;
    // The pixel scan comes after both times are taken, so its cost is not part of them.
    const double ink = inkShare(area.drawingSurface()->image());
    if (ink <= 0.0) return fail("the page drew no ink: the times would mean nothing");

    // Small scroll steps inside the rendered part.
    CanvasScrollBar& bar = area.scrollBar(CanvasAxis::Vertical);
    // Baselines for the check after the loop, taken once the full redraws are done so that their
    // paints are not counted against the scrolling.
    const int paintsBefore = area.drawingSurface()->paintCount();
    const std::int32_t originBefore = s.g_lngScrollY;
    wall.restart();
    const double cpu1 = threadSeconds();
    // Each value differs from the one before, so no step repeats the position just set.
    for (int i = 1; i <= kScrollSteps; ++i) bar.setValue(i);
    const double stepCpu = (threadSeconds() - cpu1) / kScrollSteps;
    const double stepWall = static_cast<double>(wall.nsecsElapsed()) * 1e-9 / kScrollSteps;
    // Without this test, a bar that never moved the view would pass the no-redraw check below
    // without having tried anything.
    if (s.g_lngViewTop <= 0) return fail("the scroll steps did not move the view");
    if (area.drawingSurface()->paintCount() != paintsBefore || s.g_lngScrollY != originBefore)
        return fail("a small scroll step redrew the page");

    std::printf("canvas redraw, A4 page of the sample invoice at 100 %%, surface %d x %d px (%.1f %% ink):\n",
                area.drawingSurface()->width(), area.drawingSurface()->height(), ink * 100.0);
    std::printf("  full RedrawCanvas     %8.3f ms CPU  %8.3f ms wall\n", redrawCpu * 1e3, redrawWall * 1e3);
    std::printf("  small scroll step     %8.4f ms CPU  %8.4f ms wall   (%d steps, nothing drawn)\n", stepCpu * 1e3,
                stepWall * 1e3, kScrollSteps);
    return 0;
}
