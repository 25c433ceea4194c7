// What a box drag on the canvas draws: 1,000 pointer movements of a selected box dragged across an
// A4 page of 400 boxes, the engine drawing into a recording surface. Reports, per movement, the
// largest number of shapes drawn and whether the page was ever drawn again, with the time per
// movement (the thread's CPU time: the machine may be shared). Fails when a movement draws more than
// four shapes or the page is redrawn.
#include <QGuiApplication>
#include <QImage>
#include <QTemporaryDir>
#include <algorithm>
#include <cstdio>
#include <ctime>
#include <set>
#include <string>

#include "../tests/engine_forms.h"
#include "designer/core/canvas/auto_scroll.h"
#include "designer/core/canvas/canvas_pointer.h"
#include "designer/core/state/designer_state.h"
#include "designer/core/state/drawing_attributes.h"
#include "designer/fakes/fake_neighbours.h"
#include "designer/fakes/fake_ports.h"
#include "linked_engine_api.h"
#include "platform/gdi.h"

using namespace rpt::designer;
namespace gdi = rpt::platform::gdi;

namespace {

constexpr int kMovements = 1000;
constexpr int kColumns = 20, kRows = 20;
constexpr int kMaxShapesPerMovement = 4;

double threadSeconds() {
    timespec t{};
    clock_gettime(CLOCK_THREAD_CPUTIME_ID, &t);
    return static_cast<double>(t.tv_sec) + static_cast<double>(t.tv_nsec) * 1e-9;
}

std::string opOf(const std::string& call) { return call.substr(0, call.find(' ')); }
// The recorded operations that put ink on the surface.
bool isDrawing(const std::string& call) {
    static const std::set<std::string> kDrawing = {"lineTo", "rectangle", "ellipse", "polygon", "polyline", "arc",
                                                   "arcTo", "pie", "chord", "polyBezier", "polyBezierTo",
                                                   "strokeAndFillPath", "invertRect"};
    return kDrawing.count(opOf(call)) != 0;
}
// Each band is drawn in the inverting mix, which it sets first.
constexpr const char* kInvertingMix = "setROP2 6";
// The operations of a page redraw that no band makes.
bool isPageDrawing(const std::string& call) {
    const std::string op = opOf(call);
    return op == "fillRect" || op == "bitBlt" || op == "stretchDIBits" || op == "textOutA" || op == "textOutW";
}

class StillView final : public CanvasScrollView {
public:
    double frameWidth() const override { return 16838; }
    double frameHeight() const override { return 11906; }
    double sectionWidth() const override { return 0; }
    double sectionHeight() const override { return 0; }
    ScrollBarValues scrollBar(ScrollAxis) const override { return {}; }
    void setScrollValue(ScrollAxis, std::int32_t) override {}
};

bool fail(const char* what) {
    std::fprintf(stderr, "canvas drag bench: %s\n", what);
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
    if (engine.putFormInfo(a4LandscapeFormInfo()) != 0) return fail("the form information was refused");

    QImage reference(64, 64, QImage::Format_RGB32);
    const std::int32_t referenceDc = gdi::createImageDC(&reference, 96);
    const std::int32_t dc = gdi::createRecordingDC(referenceDc);
    VbInfo display = screenVbInfo(dc, 1123, 794);
    if (dc == 0 || engine.putVbInfo(display) != 0) return fail("no recording surface");

    DesignerState s;
    ResetV7Attributes(s);
    s.g_lngEffectAttr.ShadowType = 0;
    for (int row = 0; row < kRows; ++row)
        for (int column = 0; column < kColumns; ++column) {
            s.g_lngSelX = {300 + column * 800, 300 + row * 560, 600, 400};
            BoxInfo box{};
            if (GetBoxInfo(s, box) != AttributeResult::Ok || engine.boxPut(box, s.g_udtEffectInfo) != 0)
                return fail("a box was refused");
        }
    engine.objectsUnselect();

    // The box at the top left is selected and dragged by its inside.
    s.g_lngZoom = 100;
    s.g_lngStaticForm = 0;
    s.g_lngDrawExtent = {16838, 11906};
    s.g_lngGridAttachMode = 1;
    s.g_lngSelX = {300, 300, 600, 400};
    FakeNeighbours fakes;
    int pageRedraws = 0;
    fakes.panels.onSetObjectKind = [&](std::int32_t code) { s.g_lngEditState = std::max(code, 0); };
    fakes.canvas.onRedrawCanvas = [&] { ++pageRedraws; };
    FakeScreen screen;
    StillView view;
    CanvasPointerServices services;
    services.screen = &screen;
    services.redrawCanvas = [&] { fakes.canvas.RedrawCanvas(); };
    services.panels = &fakes.panels;
    services.view = &view;
    // The press selects the box through the engine's hit test; its box is the one put above.
    services.selectStateFromType = [&](std::int32_t type) {
        if (type != 15) return false;
        fakes.panels.SetObjectKind(155);
        return true;
    };
    CanvasPointer pointer(s, engine, services);
    pointer.CanvasMouseDown(kLeftButton, 0, 600, 500);
    if (s.g_lngEditState != 156 || s.g_lngHitCode != 13) return fail("the press did not start a move of the box");
    pageRedraws = 0;

    auto pointAt = [](int i) { return std::pair{600.0f + static_cast<float>(i % 400) * 25.0f, 500.0f + static_cast<float>(i % 300) * 20.0f}; };
    // Counting run: each movement draws into a recording surface of its own.
    int mostShapes = 0, pageCalls = 0, plainDrawing = 0;
    for (int i = 0; i < kMovements; ++i) {
        const std::int32_t recording = gdi::createRecordingDC(referenceDc);
        display.dc = recording;
        engine.putVbInfo(display);
        const auto [x, y] = pointAt(i);
        pointer.CanvasMouseMove(kLeftButton, 0, x, y);
        int shapes = 0;
        bool inverting = false;
        for (const std::string& call : gdi::recordedCalls(recording)) {
            if (opOf(call) == "setROP2") inverting = call == kInvertingMix;
            shapes += call == kInvertingMix ? 1 : 0;
            plainDrawing += isDrawing(call) && !inverting ? 1 : 0;
            pageCalls += isPageDrawing(call) ? 1 : 0;
        }
        mostShapes = std::max(mostShapes, shapes);
        gdi::deleteDC(recording);
    }
    // Timed run on one recording surface.
    display.dc = dc;
    engine.putVbInfo(display);
    const double start = threadSeconds();
    for (int i = 0; i < kMovements; ++i) {
        const auto [x, y] = pointAt(kMovements - 1 - i);
        pointer.CanvasMouseMove(kLeftButton, 0, x, y);
    }
    const double perMovement = (threadSeconds() - start) / kMovements;
    gdi::deleteDC(dc);
    gdi::deleteDC(referenceDc);
    engine.release();

    std::printf("box drag over %d boxes, %d movements:\n", kColumns * kRows, kMovements);
    std::printf("  inverting shapes per movement, at most  %d (limit %d)\n", mostShapes, kMaxShapesPerMovement);
    std::printf("  page redraws %d, page drawing calls %d, drawing outside the inverting mix %d\n", pageRedraws,
                pageCalls, plainDrawing);
    std::printf("  time per movement                       %8.4f ms\n", perMovement * 1e3);
    if (mostShapes == 0) return fail("no band was drawn: the count would mean nothing");
    if (mostShapes > kMaxShapesPerMovement) return fail("a movement drew more than four shapes");
    if (pageRedraws != 0 || pageCalls != 0 || plainDrawing != 0) return fail("a movement redrew the page");
    return true;
}

}  // namespace

int main(int argc, char** argv) {
    QGuiApplication app(argc, argv);
    return run() ? 0 : 1;
}
