// The main window's side of the form information dialog: what its OK changes in the window on a
// section form at another zoom, and the refresh after a dialog that reported a change.
#include <gtest/gtest.h>

#include "designer/core/canvas/ruler_status.h"
#include "designer/core/dialogs/form_info_dialog.h"
#include "designer/core/dialogs/paper_info_window.h"
#include "designer/core/shell/global_defaults.h"
#include "designer/core/shell/tool_registry.h"
#include "designer/core/shell/view_settings.h"
#include "designer/core/state/designer_state.h"
#include "designer/fakes/fake_engine_api.h"
#include "designer/fakes/fake_neighbours.h"
#include "designer/fakes/fake_ports.h"
#include "designer/fakes/fake_status_display.h"
#include "designer/fakes/fake_view_window.h"
#include "test_paths.h"

using namespace rpt::designer;

namespace {

struct WindowFixture {
    DesignerState s;
    ToolRegistry tools;
    FakePorts ports;
    FakeNeighbours n;
    RecordingViewWindow window{n.log};
    RecordingStatusDisplay status;
    FakeEngineApi engine;
    ViewSettings view{s, tools, viewServices()};
    PaperInfoWindow paperWindow{s, windowParts()};

    ViewSettingsServices viewServices() {
        ViewSettingsServices v;
        v.ports = ports.ports();
        v.neighbours = n.neighbours();
        v.window = &window;
        v.status = &status;
        v.reloadAllSections = [this] { n.log.add("ReloadAllSections"); };
        return v;
    }
    PaperInfoWindowParts windowParts() {
        PaperInfoWindowParts p;
        p.view = &view;
        p.canvas = &n.canvas;
        p.panels = &n.panels;
        p.status = &status;
        p.reloadAllSections = [this] { n.log.add("ReloadAllSections"); };
        p.scrollToOrigin = [this] { n.log.add("ScrollToOrigin"); };
        return p;
    }

    // A section form on B5 portrait shown at 50 %.
    WindowFixture() {
        s.g_lngStaticForm = 0;
        s.g_lngZoom = 50;
        s.g_lngScaleIndex = 3;
        s.g_lngPaperAttr = {6, 1, 10318, 14570, 9166, 13418, 576, 576};
        s.g_strPageKey = QStringLiteral("S1");
        s.LabelDefineFile = testRoot() + QStringLiteral("/paper_info_window_labels.txt");
        s.g_strCurrentFile = QStringLiteral("/forms/slip.tfm");
        // Every paper's default print area: 10-mm margins.
        for (std::size_t c = 0; c < PaperSizeTable().size(); ++c) {
            const std::array<std::int32_t, 2> portrait{PaperSizeTable()[c].width, PaperSizeTable()[c].height};
            for (std::size_t i = 0; i < 2; ++i) {
                s.PrintAreaMargin[c][i] = {567, 567};
                s.PrintAreaSize[c][i] = {portrait[i] - 1134, portrait[1 - i] - 1134};
            }
        }
    }

    // The log from the first entry with that name on.
    QStringList logFrom(const QString& first) const {
        const qsizetype at = n.log.calls.indexOf(first);
        return at < 0 ? QStringList{} : n.log.calls.mid(at);
    }
};

}  // namespace

TEST(PaperInfoWindow, OkOnASectionFormSetsTheToolsAtFullSizeAndReloadsTheSections) {
    WindowFixture f;
    FormInfoDialog dialog(f.s, f.engine, f.ports.messages, f.paperWindow);
    ShowPaperInfo(
        dialog, false,
        [&] {
            dialog.clickPaperSize(5);
            dialog.clickOrient(2);
            ASSERT_TRUE(dialog.ok()) << (f.ports.messages.shown.empty() ? std::string()
                                                                     : f.ports.messages.shown[0].text.toStdString());
        },
        f.s, f.engine, f.paperWindow, &f.ports.cursor);
    EXPECT_EQ(f.s.g_lngZoom, 100);
    EXPECT_EQ(f.s.g_lngScaleIndex, 5);
    EXPECT_EQ(f.tools.tool(QStringLiteral("ID_Paper3")).state, 1);  // A4
    EXPECT_EQ(f.tools.tool(QStringLiteral("ID_Paper4")).state, 0);
    EXPECT_EQ(f.tools.tool(QStringLiteral("ID_Orient2")).state, 1);
    EXPECT_EQ((std::array{f.s.g_lngPaperAttr.PaperSize, f.s.g_lngPaperAttr.PaperOrient}), (std::array{5, 2}));
    // The engine hears of the new paper before the section view is rebuilt on it; the redraw and the
    // scroll steps come after the dialog closed, from the origin.
    EXPECT_EQ(f.logFrom(QStringLiteral("SetPageExtent()")),
              (QStringList{"SetPageExtent()", "PutEngineInfo()", "g_subSpltClear()", "SetCanvasSize()",
                           "ReloadAllSections()", "g_subSetParamWindow()", "ScrollToOrigin()",
                           // RefreshView
                           "SetCanvasSize()", "LayoutMainWindow()", "SetCanvasSize()", "PutEngineInfo()",
                           "RedrawCanvas()", "SetScrollSteps()"}));
    EXPECT_EQ(f.status.panels, [&] {
        RecordingStatusDisplay expected;
        SetStatusPanels(f.s, expected);
        return expected.panels;
    }());
    EXPECT_FALSE(f.status.panels.empty());
}

TEST(PaperInfoWindow, AnUntouchedDialogLeavesTheWindowAsItWas) {
    WindowFixture f;
    FormInfoDialog dialog(f.s, f.engine, f.ports.messages, f.paperWindow);
    ShowPaperInfo(dialog, true, [&] { dialog.cancel(); }, f.s, f.engine, f.paperWindow, &f.ports.cursor);
    EXPECT_TRUE(f.n.log.calls.isEmpty()) << f.n.log.calls.join(QLatin1Char(' ')).toStdString();
    EXPECT_EQ(f.s.g_lngZoom, 50);
    EXPECT_TRUE(f.status.panels.empty());
}

// The paper information command fills the dialog from the form's values: lengths in tenths of a
// millimetre, or in inches only for a user size in inches, whose whole numbers keep their point. The
// print area is what the shown paper and margins leave, as the shortest decimal.
TEST(PaperInfoWindow, TheCommandOpensTheDialogInTheFormsUnit) {
    struct Case {
        const char* what;
        PaperAttributes paper;
        std::int32_t option, scale;
        std::array<QString, 2> size, area;
        QString leftMargin, rightMargin;
    } cases[] = {
        {"A4 landscape", {5, 2, 16838, 11906, 16270, 11338, 283, 283}, 5, 0, {"297.0", "210.0"}, {"287", "200"},
         "5.0", "5.0"},
        {"15 x 11 inch", {9, 2, 21600, 15840, 20448, 14688, 576, 576}, 9, 0, {"381.0", "279.4"}, {"360.6", "259"},
         "10.2", "10.2"},
        {"10 x 11 inch", {10, 1, 14400, 15840, 13248, 14688, 576, 576}, 10, 0, {"254.0", "279.4"}, {"233.6", "259"},
         "10.2", "10.2"},
        {"user size in inches", {12, 1, 14400, 14400, 12960, 12960, 720, 720}, 11, 1, {"10.", "10."}, {"9", "9"},
         "0.5", "0.5"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        WindowFixture f;
        f.s.g_lngStaticForm = 1;
        f.s.g_lngZoom = 100;
        f.s.NFreeSizeCount = 1;
        f.s.NFreeSizeName[0] = QStringLiteral("正方形");
        f.s.g_lngPaperAttr = c.paper;
        FormInfoDialog dialog(f.s, f.engine, f.ports.messages, f.paperWindow);
        bool shown = false;
        ShowPaperInfo(
            dialog, false,
            [&] {
                shown = true;
                const FormInfoControls& ctl = dialog.controls();
                EXPECT_EQ(ctl.paperOption, c.option);
                EXPECT_EQ(ctl.scaleOption, c.scale);
                EXPECT_EQ(ctl.paperSize, c.size);
                EXPECT_EQ(ctl.printArea, c.area);
                EXPECT_EQ(ctl.margin[0], c.leftMargin);
                EXPECT_EQ(ctl.margin[2], c.rightMargin);
                EXPECT_EQ(dialog.state(), kFormInfoUnchanged);
                dialog.cancel();
            },
            f.s, f.engine, f.paperWindow, &f.ports.cursor);
        EXPECT_TRUE(shown);
        EXPECT_TRUE(f.n.log.calls.isEmpty());
    }
}
