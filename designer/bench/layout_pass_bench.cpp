// Cost of the main window's deferred layout pass on a full-HD window (1920 x 1080 pixels, all
// three side panels shown), offscreen at 15 twips a pixel: each pass hides the panels, places the
// canvas frame and the panels, shows them again, and lets the toolkit lay their insides out.
// Times are wall-clock and the thread's CPU time (the machine may be shared).
#include <QApplication>
#include <chrono>
#include <cstdio>
#include <ctime>

#include "designer/core/shell/tool_registry.h"
#include "designer/core/shell/window_layout.h"
#include "designer/core/state/designer_state.h"
#include "designer/fakes/fake_engine_api.h"
#include "designer/fakes/fake_ports.h"
#include "designer/ui/shell/main_window.h"

using namespace rpt::designer;

namespace {

double threadSeconds() {
    timespec t{};
    clock_gettime(CLOCK_THREAD_CPUTIME_ID, &t);
    return static_cast<double>(t.tv_sec) + static_cast<double>(t.tv_nsec) * 1e-9;
}

}  // namespace

int main(int argc, char** argv) {
    QApplication app(argc, argv);
    FakeEngineApi engine;
    DesignerState state;
    state.DispPage = state.DispField = state.DispProp = 1;
    FakePorts ports;
    ToolRegistry tools;
    ui::MainWindow window(engine, state, ports.ports(), tools);
    window.resize(1920, 1080);
    window.show();
    QApplication::processEvents();
    constexpr int kRepeats = 200;
    const auto wallStart = std::chrono::steady_clock::now();
    const double cpuStart = threadSeconds();
    for (int i = 0; i < kRepeats; ++i) {
        // Alternate widths so that every pass moves the controls.
        window.resize(1920 - (i % 2) * 8, 1080);
        window.windowLayout().Form_Resize();
        ports.timers.fire(kFormResizeTimer);
        QApplication::processEvents();
    }
    const double cpu = (threadSeconds() - cpuStart) / kRepeats;
    const double wall = std::chrono::duration<double>(std::chrono::steady_clock::now() - wallStart).count() / kRepeats;
    std::printf("deferred layout pass, full HD, three panels: %.3f ms wall, %.3f ms CPU\n", wall * 1e3, cpu * 1e3);
    return 0;
}
