// Cost of rebuilding the field panel's list for a page of 3,000 data fields on the real engine: the
// sorted listing read in one call and the Qt table filled with its redrawing off, offscreen at 15
// twips a pixel; the name list beside it. Times are the thread's CPU time and the wall time (the
// machine may be shared).
#include <QApplication>
#include <QComboBox>
#include <QTemporaryDir>
#include <chrono>
#include <cstdio>
#include <ctime>

#include "../tests/engine_forms.h"
#include "designer/core/panels/field_lists.h"
#include "designer/core/state/designer_state.h"
#include "designer/core/state/drawing_attributes.h"
#include "designer/fakes/fake_ports.h"
#include "designer/ui/panels/field_panel.h"
#include "linked_engine_api.h"

using namespace rpt::designer;

namespace {

constexpr int kFields = 3000;
constexpr int kRepeats = 10;

double threadSeconds() {
    timespec t{};
    clock_gettime(CLOCK_THREAD_CPUTIME_ID, &t);
    return static_cast<double>(t.tv_sec) + static_cast<double>(t.tv_nsec) * 1e-9;
}

double wallSeconds() {
    return std::chrono::duration<double>(std::chrono::steady_clock::now().time_since_epoch()).count();
}

int fail(const char* what) {
    std::fprintf(stderr, "field list bench: %s\n", what);
    return 1;
}

}  // namespace

int main(int argc, char** argv) {
    QApplication app(argc, argv);
    QTemporaryDir work;
    LinkedEngineApi engine;
    if (engine.create() <= 0) return fail("no engine context");
    GlobalInfo global;
    global.workFile = work.filePath(QStringLiteral("w.work"));
    global.tempFile = work.filePath(QStringLiteral("t.temp"));
    engine.putGlbInfo(global);
    if (engine.putFormInfo(a4FormInfo(QStringLiteral("P1"))) != 0) return fail("the form information was refused");

    DesignerState s;
    ResetV7Attributes(s);
    for (int i = 0; i < kFields; ++i) {
        s.g_lngSelX = {300 + (i % 20) * 500, 300 + (i / 20) * 100, 400, 80};
        s.g_lngFieldNo = i + 1;
        DataInfo r{};
        GetDataInfo(s, r);
        if (engine.dataPut(r, s.g_udtEffectInfo, QStringLiteral("FIELD%1\t\t\t\t0").arg(i + 1)) != 0)
            return fail("a data field was refused");
    }

    FakeScreen screen;
    QWidget panel;
    auto* table = new ui::FieldListTable(&panel);
    auto* names = new QComboBox(&panel);
    panel.resize(300, 600);
    table->resize(300, 560);
    panel.show();
    FieldListServices services;
    services.screen = &screen;
    FieldLists lists(s, engine, services);
    ui::FieldListViews views(s, lists, *table, panel, *names, 15);

    double cpu = threadSeconds(), wall = wallSeconds();
    for (int i = 0; i < kRepeats; ++i) {
        lists.RefreshFieldList();
        QApplication::processEvents();  // the repaint the rebuild asks for
    }
    const double listCpu = (threadSeconds() - cpu) / kRepeats, listWall = (wallSeconds() - wall) / kRepeats;
    if (table->rowCount() != kFields) return fail("the list does not hold every field");

    cpu = threadSeconds();
    wall = wallSeconds();
    for (int i = 0; i < kRepeats; ++i) lists.SetFieldNameCombo();
    const double comboCpu = (threadSeconds() - cpu) / kRepeats, comboWall = (wallSeconds() - wall) / kRepeats;
    if (names->count() != kFields) return fail("the name list does not hold every field");

    std::printf("field list rebuild, %d fields: %.1f ms CPU, %.1f ms wall (target under 100 ms)\n", kFields,
                listCpu * 1e3, listWall * 1e3);
    std::printf("name list rebuild, %d fields: %.1f ms CPU, %.1f ms wall\n", kFields, comboCpu * 1e3, comboWall * 1e3);
    return 0;
}
