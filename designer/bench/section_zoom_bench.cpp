// Cost of a zoom change in a section form of 20 shown sections: every row hidden and shown again
// at the new zoom, the current one last, on the offscreen section frame at 15 twips a pixel. The
// engine is the EngineApi fake, so the drawing itself costs nothing; the page change re-shows the
// row as the pages do. Times are wall-clock and the thread's CPU time (the machine may be shared).
#include <QApplication>
#include <chrono>
#include <cstdio>
#include <ctime>

#include "designer/core/document/page_scroller.h"
#include "designer/core/sections/section_view.h"
#include "designer/core/state/designer_state.h"
#include "designer/fakes/fake_engine_api.h"
#include "designer/fakes/fake_ports.h"
#include "designer/ui/sections/section_frame.h"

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
    DesignerState s;
    s.g_lngStaticForm = 0;
    s.DispRuler = 1;
    s.g_lngDrawExtent = {11906, 16838};
    s.g_lngPageCount = kViewSections;
    FakeScreen screen;
    RecordingMessages messages;
    PageScroller selector;
    selector.setMaximum(kViewSections);
    ui::SectionFrame frame(15, nullptr);
    frame.resize(1200, 800);
    frame.show();
    SectionView* viewRef = nullptr;
    const auto steps = [&](std::int32_t n) {
        if (engine.pageChange(n) < 0) return;
        s.g_lngCurPage = n;
        viewRef->m_subSpltShow(QStringLiteral("S%1").arg(n), n - 1, 1440 + 100 * n);
    };
    selector.setChangeHandler([&] { steps(selector.value()); });
    SectionViewServices services;
    services.rows = &frame;
    services.messages = &messages;
    services.screen = &screen;
    services.pageSelector = &selector;
    services.changePage = [&](std::int32_t n) {
        if (n != selector.value())
            selector.setValue(n);
        else
            steps(n);
    };
    SectionView view(s, engine, services);
    viewRef = &view;
    frame.setView(&view);
    view.g_subSpltInit(0);
    for (std::int32_t n = kViewSections; n >= 1; --n) services.changePage(n);
    QApplication::processEvents();

    constexpr int kRepeats = 20;
    const std::int32_t zooms[] = {50, 75, 100, 150, 200};
    const auto wall0 = std::chrono::steady_clock::now();
    const double cpu0 = threadSeconds();
    for (int r = 0; r < kRepeats; ++r) {
        view.m_subSpltSetScale(zooms[r % 5]);
        QApplication::processEvents();
    }
    const double wall = std::chrono::duration<double>(std::chrono::steady_clock::now() - wall0).count();
    const double cpu = threadSeconds() - cpu0;
    std::printf("section zoom: %d sections, %d zoom changes: %.2f ms wall, %.2f ms CPU per change (target < 100 ms)\n",
                kViewSections, kRepeats, wall * 1000 / kRepeats, cpu * 1000 / kRepeats);
    engine.clearCalls();
    return 0;
}
