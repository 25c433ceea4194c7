// Redraw cost after a one-object edit: a page of 2,000 boxes drawn by the engine on a screen-sized
// image, once whole (the dirty rectangle and the engine clip cleared) and once through the dirty
// rectangle of one box, which the engine takes as its clip and skips every object outside it.
// Times are the thread's CPU time (the machine may be shared). Prints both and their ratio.
#include <QDir>
#include <QGuiApplication>
#include <QImage>
#include <QTemporaryDir>
#include <cstdio>
#include <ctime>
#include <functional>
#include <vector>

#include "designer/core/canvas/dirty_rect.h"
#include "designer/core/state/designer_state.h"
#include "designer/core/state/drawing_attributes.h"
#include "designer/fakes/fake_neighbours.h"
#include "designer/fakes/fake_ports.h"
#include "linked_engine_api.h"
#include "platform/gdi.h"

using namespace rpt::designer;

namespace {

constexpr int kColumns = 50, kRows = 40;  // 2,000 boxes
constexpr std::int32_t kBoxWidth = 280, kBoxHeight = 240, kStepX = 320, kStepY = 280;

double threadSeconds() {
    timespec t{};
    clock_gettime(CLOCK_THREAD_CPUTIME_ID, &t);
    return static_cast<double>(t.tv_sec) + static_cast<double>(t.tv_nsec) * 1e-9;
}

double secondsPer(int repeats, const std::function<void()>& redraw) {
    const double start = threadSeconds();
    for (int i = 0; i < repeats; ++i) redraw();
    return (threadSeconds() - start) / repeats;
}

bool hasInk(const QImage& image) {
    for (int y = 0; y < image.height(); ++y)
        for (int x = 0; x < image.width(); ++x)
            if (image.pixel(x, y) != qRgb(255, 255, 255)) return true;
    return false;
}

bool fail(const char* what) {
    std::fprintf(stderr, "redraw bench: %s\n", what);
    return false;
}

bool run() {
    QTemporaryDir work;
    LinkedEngineApi engine;
    if (engine.create() <= 0) return fail("no engine context");
    GlobalInfo global;
    global.workFile = work.filePath(QStringLiteral("w.work"));
    global.tempFile = work.filePath(QStringLiteral("t.temp"));
    engine.putGlbInfo(global);
    FormInfo form;
    form.paperSize = 9;
    form.paperOrient = 2;
    form.paperWidth = form.drawWidth = 16838;
    form.paperHeight = form.drawHeight = 11906;
    form.gridPitchX = form.gridPitchY = 28346;
    if (engine.putFormInfo(form) != 0) return fail("the form information was refused");

    QImage canvas(1200, 900, QImage::Format_RGB32);
    canvas.fill(Qt::white);
    const std::int32_t dc = rpt::platform::gdi::createImageDC(&canvas, 96);
    VbInfo display;
    display.dc = dc;
    display.dpi = 96;
    display.zoom = 100;
    display.pictureWidth = canvas.width();
    display.pictureHeight = canvas.height();
    if (dc == 0 || engine.putVbInfo(display) != 0) return fail("no canvas device");

    DesignerState s;
    ResetV7Attributes(s);
    s.g_lngEffectAttr.ShadowType = 0;  // no shadow room: the clip is the box and its margin
    s.FillPattern = 1;
    for (int row = 0; row < kRows; ++row)
        for (int column = 0; column < kColumns; ++column) {
            s.g_lngSelX = {200 + column * kStepX, 200 + row * kStepY, kBoxWidth, kBoxHeight};
            BoxInfo box{};
            if (GetBoxInfo(s, box) != AttributeResult::Ok || engine.boxPut(box, s.g_udtEffectInfo) != 0)
                return fail("a box was refused");
        }
    engine.objectsUnselect();

    FakeNeighbours fakes;
    FakeScreen screen;
    fakes.canvas.onRedrawCanvas = [&] {
        engine.drawAllObj();
        rpt::platform::gdi::flush(dc);
        fakes.log.calls.clear();
    };

    // The whole page, as after a page switch.
    const double whole = secondsPer(20, [&] {
        ClearDirtyRect(s);
        ClearEngineClip(engine);
        fakes.canvas.RedrawCanvas();
    });
    if (!hasInk(canvas)) return fail("the engine drew nothing: the times would mean nothing");
    // One box in the middle of the page changed.
    const std::int32_t x = 200 + kColumns / 2 * kStepX, y = 200 + kRows / 2 * kStepY;
    const double clipped = secondsPer(200, [&] {
        ClearDirtyRect(s);
        AddDirtyRect(s, x, y, kBoxWidth, kBoxHeight);
        RedrawDirtyRect(s, engine, screen, fakes.canvas);
    });
    rpt::platform::gdi::deleteDC(dc);
    engine.release();

    std::printf("redraw after a one-object edit, %d boxes at 96 dpi:\n", kColumns * kRows);
    std::printf("  whole page        %8.3f ms\n", whole * 1e3);
    std::printf("  dirty rectangle   %8.3f ms   (%.1f times faster)\n", clipped * 1e3, whole / clipped);
    const auto missing = LinkedEngineApi::missingExports();
    for (const char* name : missing)
        if (std::string(name) == "zevPutClipInfo")
            std::printf("  the engine has no zevPutClipInfo yet: the dirty-rectangle redraw draws every object\n");
    return true;
}

}  // namespace

int main(int argc, char** argv) {
    QGuiApplication app(argc, argv);
    return run() ? 0 : 1;
}
