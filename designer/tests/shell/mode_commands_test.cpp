// The switch between form design and report printing (every row of the mode table) and the View
// toggles, on fakes.
#include <gtest/gtest.h>

#include "designer/core/shell/mode_commands.h"
#include "designer/core/shell/tool_registry.h"
#include "designer/core/shell/view_settings.h"
#include "designer/core/state/designer_state.h"
#include "designer/fakes/fake_engine_api.h"
#include "designer/fakes/fake_neighbours.h"
#include "designer/fakes/fake_ports.h"
#include "designer/fakes/fake_status_display.h"
#include "designer/fakes/fake_view_window.h"

using namespace rpt::designer;

namespace {

// Writes into a log shared with the view window and the neighbours, so one list shows the order of
// calls across all of them. Flags are logged as 1 or 0, as in "m_subShowFieldPanel(0)".
class RecordingModeWindow final : public ModeWindow {
public:
    explicit RecordingModeWindow(CallLog& log) : log_(log) {}
    void m_subShowFieldPanel(bool show) override { log_.add("m_subShowFieldPanel", {arg(show ? 1 : 0)}); }
    void m_subShowPropPanel(bool show) override { log_.add("m_subShowPropPanel", {arg(show ? 1 : 0)}); }
    void repaint() override { log_.add("repaint"); }
    void relayoutAtSplitter() override { log_.add("relayoutAtSplitter"); }

private:
    CallLog& log_;
};

// The order of the members is a rule here. The windows bind to n.log, and the initialisers of view
// and modes call viewServices() and modeServices(), which use ports, n, the windows and status.
// All of those must already be constructed, and view must come before modes, which takes it.
struct ModeFixture : ::testing::Test {
    DesignerState s;
    ToolRegistry tools;
    FakeEngineApi engine;
    FakePorts ports;
    FakeNeighbours n;
    RecordingViewWindow viewWindow{n.log};
    RecordingModeWindow window{n.log};
    RecordingStatusDisplay status;
    ViewSettings view{s, tools, viewServices()};
    ModeCommands modes{s, engine, tools, view, modeServices()};

    // Runs while the fixture is still being constructed, so it may touch only members declared
    // above view.
    ViewSettingsServices viewServices() {
        ViewSettingsServices v;
        v.ports = ports.ports();
        v.neighbours = n.neighbours();
        v.window = &viewWindow;
        v.status = &status;
        return v;
    }
    ModeCommandsServices modeServices() {
        ModeCommandsServices v;
        v.ports = ports.ports();
        v.neighbours = n.neighbours();
        v.window = &window;
        v.viewWindow = &viewWindow;
        // The four callbacks log under fixed names, which the tests then look for with "()" added,
        // in the same list as the window calls.
        v.clearPageTree = [this] { n.log.add("clearPageTree"); };
        v.setPageList = [this] { n.log.add("SetPageList"); };
        v.changeFieldOrder = [this] { n.log.add("ChangeFieldOrder"); };
        v.getFieldInfo = [this] { n.log.add("GetFieldInfo"); };
        return v;
    }

    // Starts in design mode with a file open and both panels on, in the settings and in the tools.
    // The page fields hold 3 and 9 so that a switch which clears them can be seen. One test also
    // calls this by hand after replacing the state.
    void SetUp() override {
        s.g_lngEngineHandle = 7;
        s.g_strCurrentFile = QStringLiteral("/forms/invoice.rpt");
        s.DispField = 1;
        s.DispProp = 1;
        tools.setState(QStringLiteral("ID_DispField"), 1);
        tools.setState(QStringLiteral("ID_DispProp"), 1);
        tools.setEditText(QStringLiteral("ID_ChohyoPage"), QStringLiteral("3"));
        tools.setEditText(QStringLiteral("ID_ChohyoPageCount"), QStringLiteral("9"));
    }

    // Counts over the whole engine log. toReportPrint() does not clear that log, so calls from the
    // first switch are included until a test calls clearCalls().
    int engineCalls(const char* name) const {
        int count = 0;
        for (const auto& c : engine.calls()) count += c.name == name ? 1 : 0;
        return count;
    }
    // Matches a complete entry, arguments included: "m_subShowFieldPanel(1)" is not found by its
    // name alone.
    bool logged(const char* call) const { return n.log.calls.contains(QLatin1String(call)); }
    // The switch's own toolbar lock: disabled now, enabled by the edit-mode timer.
    void expectToolbarBackAfterTimer() {
        // Must run before anything else fires the timer, since it checks the locked state first. A
        // failed ASSERT here ends only this helper, and the calling test goes on.
        EXPECT_FALSE(tools.controlEnabled());
        ASSERT_TRUE(ports.timers.isActive(kEditModeTimer));
        EXPECT_EQ(ports.timers.armed[kEditModeTimer].first, 200);
        ports.timers.fire(kEditModeTimer);
        EXPECT_TRUE(tools.controlEnabled());
        // Back at 0, the suppression taken by the switch has been released in full.
        EXPECT_EQ(s.g_intToolSuppress, 0);
    }
    // Brings the fixture to settled report printing: the switch is made, the timer releases the
    // toolbar, and the log and messages are emptied so that later checks see only what the test
    // does next.
    void toReportPrint() {
        modes.m_subCmdDispFormPrint();
        ports.timers.fire(kEditModeTimer);
        n.log.calls.clear();
        ports.messages.shown.clear();
    }
};

}  // namespace

// Covers the full first switch: field memory is allocated, the start page becomes 1, the old page
// number and count are emptied, and both panels are hidden.
TEST_F(ModeFixture, DesignToReportPrintWhenSaved) {
    modes.m_subCmdDispFormPrint();
    EXPECT_EQ(s.g_lngReportPrintMode, 1);
    EXPECT_EQ(engineCalls("zevAllocFieldMemory"), 1);
    EXPECT_EQ(tools.tool(QStringLiteral("ID_ChohyoPageStart")).editText, QStringLiteral("1"));
    EXPECT_TRUE(tools.tool(QStringLiteral("ID_ChohyoPage")).editText.isEmpty());
    EXPECT_TRUE(tools.tool(QStringLiteral("ID_ChohyoPageCount")).editText.isEmpty());
    // The tools show the panels as off, while DispField and DispProp keep their 1.
    EXPECT_EQ(tools.tool(QStringLiteral("ID_DispField")).state, 0);
    EXPECT_EQ(tools.tool(QStringLiteral("ID_DispProp")).state, 0);
    EXPECT_EQ(s.DispField, 1);  // the settings stay for the way back
    EXPECT_EQ(s.DispProp, 1);
    // Only the presence of these calls is checked. Order matters just for the redraw, which must
    // come last, after the window mode and page extent are set.
    for (const char* call : {"m_subShowFieldPanel(0)", "m_subShowPropPanel(0)", "clearPageTree()", "unloadParts()",
                             "LoadChohyoList()", "SetWindowMode()", "SetPageExtent()"})
        EXPECT_TRUE(logged(call)) << call;
    EXPECT_EQ(n.log.calls.last(), QStringLiteral("RedrawCanvas()"));
    EXPECT_EQ(engineCalls("zevPutClipInfo"), 1);
    expectToolbarBackAfterTimer();
    EXPECT_TRUE(ports.messages.shown.empty());
}

// The refusal has to put the two mode tools back, since the click has already moved them, and it
// must come before any other step of the switch.
TEST_F(ModeFixture, DesignWithUnsavedChangesStaysInDesign) {
    s.g_lngModified = 1;
    tools.setState(QStringLiteral("ID_DispFormPrint"), 1);  // as the click left it
    modes.m_subCmdDispFormPrint();
    EXPECT_EQ(s.g_lngReportPrintMode, 0);
    EXPECT_EQ(tools.tool(QStringLiteral("ID_DispFormCreate")).state, 1);
    EXPECT_EQ(tools.tool(QStringLiteral("ID_DispFormPrint")).state, 0);
    ASSERT_EQ(ports.messages.shown.size(), 1u);
    EXPECT_EQ(ports.messages.shown[0],
              (MessageRequest{QStringLiteral("修正分が保存されていません。保存してから再度実行して下さい。"), kMessageTitle,
                              MessageIcon::Exclamation, MessageButtons::Ok}));
    // An empty log shows that no panel was hidden and no part unloaded. The toolbar was not left
    // locked either, so there is nothing for the timer to release.
    EXPECT_TRUE(n.log.calls.isEmpty());
    EXPECT_EQ(engineCalls("zevAllocFieldMemory"), 0);
    EXPECT_TRUE(tools.controlEnabled());
    EXPECT_EQ(s.g_intToolSuppress, 0);
}

// Choosing report printing while already in it sets up the window again but must not allocate the
// field memory a second time, which would cost the entered values.
TEST_F(ModeFixture, ReportPrintAgainKeepsTheFieldValues) {
    toReportPrint();
    s.g_lngModified = 1;  // entered values do not block the repeat
    modes.m_subCmdDispFormPrint();
    EXPECT_EQ(s.g_lngReportPrintMode, 1);
    EXPECT_EQ(engineCalls("zevAllocFieldMemory"), 1);  // only the first switch
    EXPECT_TRUE(logged("SetWindowMode()"));
    expectToolbarBackAfterTimer();
}

// On the way back the modified flag drops to 0, so values entered for printing do not count as a
// change to the form. The panels return because their settings are still 1.
TEST_F(ModeFixture, ReportPrintBackToDesign) {
    toReportPrint();
    s.g_lngModified = 1;
    modes.mnuDispFormCreate_Click();
    EXPECT_EQ(s.g_lngReportPrintMode, 0);
    EXPECT_EQ(s.g_lngModified, 0);
    EXPECT_EQ(s.g_lngReadOnly, 0);
    EXPECT_EQ(engineCalls("zevInitFieldObjInfo"), 1);
    EXPECT_EQ(tools.tool(QStringLiteral("ID_DispField")).state, 1);
    EXPECT_EQ(tools.tool(QStringLiteral("ID_DispProp")).state, 1);
    for (const char* call : {"m_subShowFieldPanel(1)", "m_subShowPropPanel(1)", "SetPageList()", "SetWindowMode()"})
        EXPECT_TRUE(logged(call)) << call;
    // The password dialog belongs only to a form whose password is still owed, and none is pending
    // here.
    EXPECT_FALSE(logged("showPassword()"));
    expectToolbarBackAfterTimer();
}

TEST_F(ModeFixture, PanelsWhoseSettingIsOffStayHiddenAfterReportPrint) {
    toReportPrint();
    // Changed during report printing, so the way back must read the setting as it is now and not
    // as it was at the first switch.
    s.DispField = 0;
    modes.mnuDispFormCreate_Click();
    EXPECT_EQ(tools.tool(QStringLiteral("ID_DispField")).state, 0);
    EXPECT_FALSE(logged("m_subShowFieldPanel(1)"));
    EXPECT_TRUE(logged("m_subShowPropPanel(1)"));
}

// Each row gives the dialog's answer and the mode, read-only flag and tool state it must lead to.
// Answer 0 leaves report printing in place; 1 and 2 both return to design, and 2 makes the form
// read-only as well.
TEST_F(ModeFixture, OwedPasswordDecidesTheWayBack) {
    struct { std::int16_t answer; std::int32_t mode, readOnly; bool saveEnabled; } cases[] = {
        {0, 1, 0, true},   // cancelled: stays in report print
        {1, 0, 0, true},   // password given
        {2, 0, 1, false},  // read-only answer
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.answer);
        // Assigns into the existing object because view and modes were built on s. The tools are
        // not rebuilt, so the save tool is enabled again below.
        s = DesignerState{};
        SetUp();
        tools.setEnabled(QStringLiteral("ID_Save"), true);
        toReportPrint();
        // Set only after the first switch, so that the pending password is met on the way back.
        s.g_blnPasswordPending = true;
        s.g_lngPasswordSet = 1234;
        s.g_intPasswordAnswer = c.answer;
        modes.mnuDispFormCreate_Click();
        EXPECT_TRUE(logged("showPassword()"));
        EXPECT_EQ(s.g_lngReportPrintMode, c.mode);
        EXPECT_EQ(s.g_lngReadOnly, c.readOnly);
        // The password stays pending after a cancel alone, so the next attempt has to ask again.
        EXPECT_EQ(s.g_blnPasswordPending, c.answer == 0);
        for (const char* tool : {"ID_Save", "ID_File4", "ID_FilePass"})
            EXPECT_EQ(tools.tool(QLatin1String(tool)).enabled, c.saveEnabled) << tool;
        EXPECT_EQ(logged("EnableEditTools(0)"), c.answer == 2);
        // The field objects are set up again whenever design mode is really entered, which a
        // cancel prevents.
        EXPECT_EQ(engineCalls("zevInitFieldObjInfo"), c.answer == 0 ? 0 : 1);
        EXPECT_EQ(ports.cursor.pointer(), PointerShape::Default);
        // Without this the count of zevInitFieldObjInfo would add up from row to row, and the
        // third row would find 2.
        engine.clearCalls();
    }
}

TEST_F(ModeFixture, ReportPrintOnlySettingRefusesTheWayBackEveryTime) {
    toReportPrint();
    s.PrintSenyouMode = 1;
    modes.mnuDispFormCreate_Click();
    // The second click shows that the refusal is repeated: two messages are expected, and the log
    // stays empty after both.
    modes.mnuDispFormCreate_Click();
    EXPECT_EQ(s.g_lngReportPrintMode, 1);
    ASSERT_EQ(ports.messages.shown.size(), 2u);
    EXPECT_EQ(ports.messages.shown[1].text, QStringLiteral("帳票印刷モード専用のため、フォーム設計モードには切り替えられません。"));
    EXPECT_EQ(ports.messages.shown[1].icon, MessageIcon::Exclamation);
    EXPECT_TRUE(n.log.calls.isEmpty());
}

TEST_F(ModeFixture, SectionFormOpenedInReportPrintReturnsToDesign) {
    toReportPrint();
    s.g_lngStaticForm = 0;
    // The tool set of the form kind calls the switch back (see the toolbar state's tests).
    modes.mnuDispFormCreate_Click();
    EXPECT_EQ(s.g_lngReportPrintMode, 0);
}

// The fixture is already in design mode, so the command must return before it locks the toolbar or
// arms the timer.
TEST_F(ModeFixture, DesignToDesignDoesNothing) {
    modes.mnuDispFormCreate_Click();
    EXPECT_TRUE(n.log.calls.isEmpty());
    EXPECT_TRUE(engine.calls().empty());
    EXPECT_FALSE(ports.timers.isActive(kEditModeTimer));
}

// With the fixture's initial form kind the rulers are drawn through the engine. With
// g_lngStaticForm at 0 the command works through the splitter instead, and in both cases DispRuler
// follows the tool's state.
TEST_F(ModeFixture, RulerToggleByFormKind) {
    tools.setState(QStringLiteral("ID_DispRuler"), 1);
    modes.m_subCmdDispRuler();
    EXPECT_EQ(s.DispRuler, 1);
    EXPECT_TRUE(viewWindow.rulers);
    EXPECT_EQ(engineCalls("zevDrawVruler") + engineCalls("zevDrawHruler"), 2);

    s.g_lngStaticForm = 0;
    viewWindow.rulers = true;
    tools.setState(QStringLiteral("ID_DispRuler"), 0);
    n.log.calls.clear();
    modes.m_subCmdDispRuler();
    EXPECT_EQ(s.DispRuler, 0);
    EXPECT_FALSE(viewWindow.rulers);  // the page-form frames go as well
    // The whole list is compared, so the splitter call, the repaint and the layout must come in
    // this order with nothing else logged.
    EXPECT_EQ(n.log.calls, (QStringList{"g_subSpltShowRuler(0)", "repaint()", "LayoutMainWindow()"}));
    EXPECT_EQ(s.g_lngModified, 0);
}

// Status bar and grid are view settings and leave the form unmodified. The print mode toggle sets
// g_lngModified and redraws.
TEST_F(ModeFixture, StatusBarGridAndFastPrintToggles) {
    // The state is set first, as a click would do, because the command copies the tool's state
    // into the setting and does not flip the setting itself.
    tools.setState(QStringLiteral("ID_DispStatus"), 0);
    modes.m_subCmdDispStatus();
    EXPECT_FALSE(viewWindow.statusBar);
    EXPECT_EQ(s.DispStatus, 0);
    EXPECT_TRUE(logged("relayoutAtSplitter()"));

    tools.setState(QStringLiteral("ID_DispGrid"), 0);
    modes.m_subCmdDispGrid();
    EXPECT_EQ(s.GridDraw, 0);
    EXPECT_EQ(s.g_lngModified, 0);

    tools.setState(QStringLiteral("ID_PrintMode"), 1);
    modes.m_subCmdFormPrintMode();
    EXPECT_EQ(s.PrintMode, 1);
    EXPECT_EQ(s.g_lngModified, 1);
    EXPECT_EQ(n.log.calls.last(), QStringLiteral("RedrawCanvas()"));
    EXPECT_EQ(ports.cursor.pointer(), PointerShape::Default);
}

// The argument is an index and not a percentage: 9 gives a zoom of 400 and 1 gives 10.
TEST_F(ModeFixture, ZoomStepToolsPassTheirIndex) {
    s.g_lngStaticForm = 0;
    modes.m_subCmdDispScale(9);
    EXPECT_EQ(s.g_lngZoom, 400);
    modes.m_subCmdDispScale(1);
    EXPECT_EQ(s.g_lngZoom, 10);
    modes.m_subCmdFormFieldOrder();
    modes.m_subCmdFormFieldInfo();
    EXPECT_EQ(n.log.calls.mid(n.log.calls.size() - 2), (QStringList{"ChangeFieldOrder()", "GetFieldInfo()"}));
}

// With the text form not yet loaded, the panel is refreshed between filling in the values and
// showing the form. Once it is loaded, that middle step must be left out.
TEST_F(ModeFixture, TextPropertiesRefreshThePanelOnlyTheFirstTime) {
    for (std::int32_t loaded : {0, 1}) {
        SCOPED_TRACE(loaded);
        s.g_lngTextFormLoaded = loaded;
        n.log.calls.clear();
        // Starting from an hourglass proves that the command itself puts the default pointer back.
        ports.cursor.setPointer(PointerShape::Hourglass);
        modes.mnuDispTextProp_Click();
        const QStringList expected =
            loaded == 1 ? QStringList{"SetTextFormValues()", "showTextForm()"}
                        : QStringList{"SetTextFormValues()", "ShowDefaultProperties()", "showTextForm()"};
        EXPECT_EQ(n.log.calls, expected);
        EXPECT_EQ(ports.cursor.pointer(), PointerShape::Default);
    }
}
