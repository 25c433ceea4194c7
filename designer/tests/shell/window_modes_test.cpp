// The window modes: every tool's pressed, visible and enabled state per mode, read back from the
// registry, and what a switch does besides (selection, select tool, layout, suppressed events).
#include <gtest/gtest.h>

#include <map>
#include <optional>

#include "designer/core/document/recent_files.h"
#include "designer/core/shell/tool_registry.h"
#include "designer/core/shell/tool_table.h"
#include "designer/core/shell/window_modes.h"
#include "designer/core/state/designer_state.h"
#include "designer/fakes/fake_engine_api.h"

using namespace rpt::designer;

namespace {

// Records what reaches the toolbar's views and the dispatcher, with the suppress flag of that moment.
class Observer final : public ToolView, public ToolEvents {
public:
    // Keeps a reference rather than a copy, so that each notification reads the flag as it is at
    // that moment. The state therefore has to outlive the observer.
    explicit Observer(const DesignerState& s) : s_(s) {}
    void toolsChanged(const std::set<QString>&) override { suppressSeen.push_back(s_.g_intToolSuppress); }
    void bandsChanged(const std::set<QString>&) override { suppressSeen.push_back(s_.g_intToolSuppress); }
    void controlEnabledChanged(bool) override {}
    // Keeps only clicks that arrive while the suppress flag is 0. A click raised under suppression
    // leaves no trace, so an empty dispatched list means that none got through, not that none was
    // raised.
    void toolClick(const QString& id) override {
        if (s_.g_intToolSuppress == 0) dispatched << id;
    }
    void comboChange(const QString&) override {}
    void editChange(const QString&) override {}
    void bandModified(int, const QString&) override {}
    std::vector<std::int16_t> suppressSeen;
    QStringList dispatched;

private:
    const DesignerState& s_;
};

// Everything a mode switch works on, wired together. The callbacks capture this and WindowModes is
// built on the members, so an instance must stay where it was created; each test makes its own
// local one. modes is optional because it can only be built once the constructor has filled in the
// services.
struct Modes {
    DesignerState s;
    FakeEngineApi engine;
    ToolRegistry tools;
    Observer observer{s};
    QStringList log;
    std::optional<WindowModes> modes;

    // The observer is attached before the recent files are entered, so whatever that step reports
    // lands in suppressSeen. The tests that read the list clear it first.
    Modes() {
        engine.create();
        tools.addView(&observer);
        tools.setEvents(&observer);
        WindowModeServices services;
        services.selectDrawTool = [this](std::int32_t code) { log << QStringLiteral("SelectDrawTool(%1)").arg(code); };
        services.layoutMainWindow = [this] { log << QStringLiteral("LayoutMainWindow"); };
        modes.emplace(s, engine, tools, services);
        // Recent files 1, 2 and 4 carry names; 3 is empty.
        s.g_strLastFiles[0] = QStringLiteral("/forms/a.tfm");
        // The array counts from 0 and the tools from 1: index 3 belongs to ID_LastFile4, and index
        // 2, left empty, makes ID_LastFile3 the hidden one.
        s.g_strLastFiles[1] = QStringLiteral("/forms/b.tfm");
        s.g_strLastFiles[3] = QStringLiteral("/forms/d.tfm");
        SetMenuLastFileName(s, tools);
    }
};

// Pressed, Visible and Enabled address a tool by its id. Band addresses a toolbar by its name,
// which goes in the same id field.
enum class Prop { Pressed, Visible, Enabled, Band };
struct Expect {
    const char* id;
    Prop prop;
    // One column for each value of g_lngReportPrintMode. An empty entry is an expectation of its
    // own: the switch must not touch that property in that mode.
    std::optional<bool> mode0, mode1, mode2;  // empty: as the tool was before the switch
};

// Each row covers one property, so a tool can have several: ID_DispToolBarDraw has one row for
// Enabled and one for Pressed, with different empty columns. When a mode changes another property,
// add a row, or the change goes untested.
const Expect kTable[] = {
    {"ID_DispFormCreate", Prop::Pressed, true, false, false},
    {"ID_DispFormRegist", Prop::Pressed, false, false, true},
    {"ID_DispFormPrint", Prop::Pressed, false, true, false},
    {"ID_FileWiz", Prop::Visible, true, false, std::nullopt},
    {"ID_ChohyoWiz", Prop::Visible, false, true, std::nullopt},
    {"ID_FilePass", Prop::Visible, true, false, std::nullopt},
    {"ID_New", Prop::Visible, true, false, false},
    {"ID_Save", Prop::Visible, true, false, false},
    {"ID_File4", Prop::Visible, true, false, false},
    {"ID_Paper", Prop::Enabled, true, false, false},
    {"ID_DispParts", Prop::Enabled, true, false, false},
    {"ID_DispProp", Prop::Enabled, true, false, false},
    {"ID_DispField", Prop::Enabled, true, false, false},
    {"ID_Main2", Prop::Visible, true, false, false},
    {"ID_Main4", Prop::Visible, true, false, false},
    {"フォーム設計", Prop::Band, true, false, false},
    {"描画ツール", Prop::Band, true, false, false},
    {"帳票印刷", Prop::Band, false, true, false},
    {"ToolBarTop2", Prop::Band, false, false, true},
    {"ID_DispToolBarForm", Prop::Enabled, true, false, std::nullopt},
    {"ID_DispToolBarDraw", Prop::Enabled, true, false, std::nullopt},
    {"ID_DispToolBarChohyo", Prop::Enabled, false, true, std::nullopt},
    {"ID_DispRegistWindow", Prop::Visible, false, true, std::nullopt},
    {"ID_DispToolBarDraw", Prop::Pressed, true, std::nullopt, std::nullopt},
    {"ID_DispToolBarForm", Prop::Pressed, true, std::nullopt, std::nullopt},
    {"ID_DispToolBarChohyo", Prop::Pressed, std::nullopt, true, std::nullopt},
    {"ID_Main7", Prop::Visible, false, true, false},
    {"ID_ChohyoWin", Prop::Enabled, false, true, false},
    {"ID_Open", Prop::Visible, true, true, true},
    {"ID_Print", Prop::Visible, true, true, false},
    {"ID_LastFile1", Prop::Visible, true, std::nullopt, true},
    {"ID_LastFile3", Prop::Visible, false, std::nullopt, false},
    {"ID_LastFile4", Prop::Visible, true, std::nullopt, true},
    {"ID_ChohyoSQL", Prop::Visible, std::nullopt, true, false},
    {"ID_ChohyoPageStart", Prop::Visible, std::nullopt, true, false},
};

// Band names are Japanese, so the id is decoded as UTF-8. The return after the switch is reached
// only by a value outside the enum.
bool read(const ToolRegistry& tools, const Expect& e) {
    const QString id = QString::fromUtf8(e.id);
    switch (e.prop) {
        case Prop::Pressed: return tools.tool(id).state == 1;
        case Prop::Visible: return tools.tool(id).visible;
        case Prop::Enabled: return tools.tool(id).enabled;
        case Prop::Band: return tools.bandVisible(id);
    }
    return false;
}

// The counterpart of read: it puts a property into a known state before the switch, so that a
// value left alone can be told from one that was set.
void write(ToolRegistry& tools, const Expect& e, bool value) {
    const QString id = QString::fromUtf8(e.id);
    switch (e.prop) {
        case Prop::Pressed: tools.setState(id, value ? 1 : 0); break;
        case Prop::Visible: tools.setVisible(id, value); break;
        case Prop::Enabled: tools.setEnabled(id, value); break;
        case Prop::Band: tools.setBandVisible(id, value); break;
    }
}

TEST(WindowModes, EveryToolReadsBackAsTheModeTableSays) {
    for (std::int32_t mode : {0, 1, 2}) {
        // Twice: from every item set one way and from every item set the other way, so that a
        // value the switch leaves alone shows as unchanged and a value it sets shows as set.
        for (bool before : {false, true}) {
            SCOPED_TRACE(testing::Message() << "mode " << mode << " from " << before);
            Modes m;
            for (const Expect& e : kTable)
                if (std::string_view(e.id).substr(0, 11) != "ID_LastFile") write(m.tools, e, before);
            // The mode is read from the state, not passed as an argument, so it has to be stored
            // before the call.
            m.s.g_lngReportPrintMode = mode;
            m.modes->SetWindowMode();
            for (const Expect& e : kTable) {
                // Take ID_FileWiz, which is empty for mode 2: it must read false in the pass that
                // starts from false and true in the other. For mode 0 it must read true in both.
                const std::optional<bool> want = mode == 0 ? e.mode0 : mode == 1 ? e.mode1 : e.mode2;
                const bool lastFile = std::string_view(e.id).substr(0, 11) == "ID_LastFile";
                // A recent-file tool left alone keeps what its entry made it.
                const bool expected = want ? *want : lastFile ? std::string_view(e.id) != "ID_LastFile3" : before;
                EXPECT_EQ(read(m.tools, e), expected) << e.id << " " << static_cast<int>(e.prop);
            }
            // Only the last entry is compared, because modes 1 and 2 also log the select tool.
            // Layout has to come last, when the visibility of the toolbars is settled.
            EXPECT_EQ(m.log.back(), QStringLiteral("LayoutMainWindow"));
            EXPECT_EQ(m.s.g_intToolSuppress, 0);
            EXPECT_TRUE(m.tools.redraw());
        }
    }
}

TEST(WindowModes, TheToolbarToolsMirrorTheirToolbarsAtTheMomentOfTheCall) {
    Modes m;
    m.s.g_lngReportPrintMode = 0;
    m.modes->SetWindowMode();
    EXPECT_EQ(m.tools.tool(QStringLiteral("ID_DispToolBarDraw")).state, 1);
    // The user hides the drawing toolbar; the next pass sets it visible again and presses the tool.
    m.tools.setBandVisible(QStringLiteral("描画ツール"), false);
    m.tools.setState(QStringLiteral("ID_DispToolBarDraw"), 0);
    // The band has to be shown before the tool is set. The tool copies the band's visibility at
    // that moment, so the reverse order would leave it at 0 beside a visible toolbar.
    m.modes->SetMenuState(-1);
    EXPECT_TRUE(m.tools.bandVisible(QStringLiteral("描画ツール")));
    EXPECT_EQ(m.tools.tool(QStringLiteral("ID_DispToolBarDraw")).state, 1);
}

// Modes 1 and 2 drop the selection in the engine and go back to draw tool 0 before the layout.
// Mode 0 does neither, so a selection made in form design is not dropped by setting that mode
// again.
TEST(WindowModes, LeavingFormDesignUnselectsAndArmsTheSelectTool) {
    for (std::int32_t mode : {0, 1, 2}) {
        Modes m;
        m.s.g_lngReportPrintMode = mode;
        m.modes->SetWindowMode();
        const auto names = m.engine.callNames();
        const bool unselected = std::find(names.begin(), names.end(), "zevObjectsUnselect") != names.end();
        EXPECT_EQ(unselected, mode != 0) << mode;
        const QStringList expected = mode == 0 ? QStringList{QStringLiteral("LayoutMainWindow")}
                                               : QStringList{QStringLiteral("SelectDrawTool(0)"),
                                                             QStringLiteral("LayoutMainWindow")};
        EXPECT_EQ(m.log, expected) << mode;
    }
}

TEST(WindowModes, NoToolEventReachesTheDispatcherWhileTheToolsChange) {
    for (std::int32_t mode : {0, 1, 2}) {
        Modes m;
        // The constructor already changed tools outside a mode switch, when the flag need not be
        // -1. Those entries would fail the check below.
        m.observer.suppressSeen.clear();
        m.s.g_lngReportPrintMode = mode;
        m.modes->SetWindowMode();
        // Without this the loop below would pass on an empty list and prove nothing.
        ASSERT_FALSE(m.observer.suppressSeen.empty());
        for (std::int16_t seen : m.observer.suppressSeen) EXPECT_EQ(seen, -1) << mode;
        EXPECT_TRUE(m.observer.dispatched.isEmpty());
    }
}

// Mode 7 stands for any value without a column in the table. No tool may change, no view may be
// notified and the engine may not be called; only the layout still runs.
TEST(WindowModes, AnUnknownModeOnlyLaysOut) {
    Modes m;
    std::map<QString, ToolStateValues> before;
    // The snapshot takes its ids from the full tool table rather than from kTable, so a change to
    // a tool that has no row there is noticed too.
    for (const ToolDef& def : toolTable()) {
        // The length is passed along because the id is a view, which need not end in a null
        // character.
        const QString id = QString::fromUtf8(def.id.data(), static_cast<qsizetype>(def.id.size()));
        before[id] = m.tools.tool(id);
    }
    // The constructor has already called create() on the engine, so its calls are cleared to leave
    // only those of the switch.
    m.engine.clearCalls();
    m.observer.suppressSeen.clear();
    m.s.g_lngReportPrintMode = 7;
    m.modes->SetWindowMode();
    for (const auto& [id, values] : before) EXPECT_EQ(m.tools.tool(id), values) << id.toStdString();
    EXPECT_TRUE(m.observer.suppressSeen.empty());
    EXPECT_TRUE(m.engine.calls().empty());
    EXPECT_EQ(m.log, QStringList{QStringLiteral("LayoutMainWindow")});
}

}  // namespace
