// Cost of one property-panel refresh for the text tool (thirteen rows placed and filled, the
// font-size list searched by text), offscreen at 15 twips a pixel. Times are the thread's CPU time
// (the machine may be shared).
#include <QApplication>
#include <QComboBox>
#include <cstdio>
#include <ctime>

#include "designer/core/state/designer_state.h"
#include "designer/fakes/fake_ports.h"
#include "designer/ui/panels/property_panel.h"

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
    DesignerState state;
    FakeScreen screen;
    ui::PropertyPanel panel(state, screen, {});
    panel.LoadPropertyRows();
    panel.InitPropertyPanel();
    for (int i = 0; i < 20; ++i) panel.rowList(RowKind::List, 0)->addItem(QStringLiteral("Font %1").arg(i));
    for (int size = 5; size <= 72; ++size) panel.rowList(RowKind::List, 1)->addItem(QString::number(size));
    panel.resize(200, 400);
    panel.show();
    state.g_lngEditState = 190;
    constexpr int kRepeats = 2000;
    const double start = threadSeconds();
    for (int i = 0; i < kRepeats; ++i) {
        state.g_lngTextAttr.FontSize = 80 + 10 * (i % 20);
        panel.g_subSetParamWindow();
    }
    const double perRefresh = (threadSeconds() - start) / kRepeats;
    std::printf("property panel refresh, text tool: %.3f ms (target under 2 ms)\n", perRefresh * 1e3);
    return 0;
}
