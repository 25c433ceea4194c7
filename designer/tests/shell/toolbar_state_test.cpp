// The form kind's tool set, the clipboard tools, and the zoom combo, start-page box and band events
// as the registry reports them.
#include <gtest/gtest.h>

#include "designer/core/shell/tool_registry.h"
#include "designer/core/shell/toolbar_state.h"
#include "designer/core/state/designer_state.h"

using namespace rpt::designer;

namespace {

// The order matters in this list and the next: visible() keeps the order it is given, and the
// tests compare whole lists.
const QStringList kPageTools = {"ID_PageNew",       "ID_PageCopy",    "ID_PageDelete", "ID_PageUp",
                                "ID_PageDown",      "ID_PageKeyChange", "ID_PageKeyCopy", "ID_DispPage"};
const QStringList kSectionTools = {"ID_SectionNew",        "ID_SectionCopy",     "ID_SectionDelete",
                                   "ID_SectionUp",         "ID_SectionDown",     "ID_SectionNameChange",
                                   "ID_SectionNameCopy",   "ID_DispSection"};

// Counts the calls instead of setting flags, so a test notices a handler that runs twice as well
// as one that doesn't run.
class RecordingToolbarWindow final : public ToolbarWindow {
public:
    void setPageTitle(const QString& caption) override { pageTitle = caption; }
    void resetFieldTitleColor() override { ++titleResets; }
    void relayoutAtSplitter() override { ++relayouts; }
    QString pageTitle;
    int titleResets = 0, relayouts = 0;
};

// The registry's events, handed to the handlers as the main window does; clicks are recorded.
class Events final : public ToolEvents {
public:
    // Only a reference is kept, so the ToolbarState has to outlive this object.
    explicit Events(ToolbarState& state) : state_(state) {}
    void toolClick(const QString& id) override { clicks << id; }
    void comboChange(const QString& id) override { state_.SSActiveToolBars1_ZoomChange(id); }
    void editChange(const QString& id) override { state_.SSActiveToolBars1_PageStartChange(id); }
    void bandModified(int code, const QString& band) override { state_.SSActiveToolBars1_ToolBarModified(code, band); }
    QStringList clicks;

private:
    ToolbarState& state_;
};

// Members are built in the order they are declared: state needs s, tools and the result of
// services(), and events needs state. Moving state above them would hand it objects that don't
// exist yet.
struct ToolbarFixture : ::testing::Test {
    DesignerState s;
    ToolRegistry tools;
    RecordingToolbarWindow window;
    QStringList calls;
    std::vector<std::int16_t> zooms;
    ToolbarState state{s, tools, services()};
    Events events{state};

    ToolbarStateServices services() {
        ToolbarStateServices v;
        v.window = &window;
        v.switchToFormDesign = [this] {
            calls << QStringLiteral("switchToFormDesign");
            s.g_lngReportPrintMode = 0;
        };
        v.zoomCommand = [this](std::int16_t step) { zooms.push_back(step); };
        return v;
    }
    // The handlers are connected only here, once all members exist. From then on a user call on
    // tools runs the matching ToolbarState handler before it returns.
    void SetUp() override { tools.setEvents(&events); }

    QStringList visible(const QStringList& ids) const {
        QStringList out;
        for (const QString& id : ids)
            if (tools.tool(id).visible) out << id;
        return out;
    }
};

}  // namespace

TEST(StartPage, LeadingNumberRoundedAndClamped) {
    // Halves round to the even neighbour: 12.5 gives 12, 13.5 gives 14, and .5 gives 0, which is
    // raised to the minimum of 1. The limit of 10000 must apply before the value is narrowed,
    // since 4294967296 cut to 32 bits would be 0. 1e999 is too large for a double and still ends
    // at 10000, and "3e" counts as 3 because its exponent has no digits.
    struct { const char* text; std::int32_t page; } cases[] = {
        {"0", 1},      {"abc", 1},    {"", 1},         {"12.5", 12},     {"13.5", 14},    {"99999", 10000},
        {"1e20", 10000}, {"4294967296", 10000}, {"1e999", 10000}, {"-7", 1}, {"  42abc", 42}, {"3e", 3},
        {".5", 1},     {"2.5", 2},    {"1e-999", 1}, {"-1e999", 1}, {"5e0", 5},    {"10000", 10000}, {"9999.5", 10000}, {"+8", 8},       {"7.", 7},
    };
    for (const auto& c : cases) EXPECT_EQ(StartPageFromText(QString::fromUtf8(c.text)), c.page) << c.text;
}

TEST_F(ToolbarFixture, StartPageIsWrittenBackWithoutAClick) {
    // The user's text goes through the registry's edit event to the handler, which rounds 13.5 to
    // 14 and stores the result as the tool's text.
    tools.userEditText(QStringLiteral("ID_ChohyoPageStart"), QStringLiteral("13.5"));
    EXPECT_EQ(tools.tool(QStringLiteral("ID_ChohyoPageStart")).editText, QStringLiteral("14"));
    EXPECT_EQ(s.g_intToolSuppress, 0);
    EXPECT_TRUE(events.clicks.isEmpty());
    // Another edit tool's text is left as typed.
    state.SSActiveToolBars1_PageStartChange(QStringLiteral("ID_Zoom"));
    EXPECT_EQ(tools.tool(QStringLiteral("ID_ChohyoPageStart")).editText, QStringLiteral("14"));
}

TEST_F(ToolbarFixture, ToolSetFollowsTheFormKindBothWays) {
    // Going through both kinds twice enters each one from the other, so tools hidden for one kind
    // must be shown again for the next, not merely hidden once.
    for (std::int32_t kind : {1, 0, 1, 0}) {
        SCOPED_TRACE(kind);
        s.g_lngStaticForm = kind;
        state.g_subSetStaticMode();
        const bool page = kind == 1;
        EXPECT_EQ(visible(kPageTools), page ? kPageTools : QStringList{});
        EXPECT_EQ(visible(kSectionTools), page ? QStringList{} : kSectionTools);
        // These three tools go together with the page form: all visible or none.
        EXPECT_EQ(visible({"ID_ChohyoRDF", "ID_ChohyoPDF", "ID_FileWiz"}).size(), page ? 3 : 0);
        EXPECT_EQ(tools.tool(QStringLiteral("ID_DispFormPrint")).enabled, page);
        EXPECT_EQ(window.pageTitle, page ? QStringLiteral(" ﾍﾟｰｼﾞ") : QStringLiteral(" ｾｸｼｮﾝ"));
        // Redraw must be on again when the method returns; left off, later tool changes would wait
        // and not reach the views.
        EXPECT_TRUE(tools.redraw());
    }
    EXPECT_TRUE(calls.isEmpty());
}

TEST_F(ToolbarFixture, SectionFormLeavesReportPrintFirst) {
    s.g_lngReportPrintMode = 1;
    s.g_lngStaticForm = 0;
    state.g_subSetStaticMode();
    // The list comparison also fixes the count: the switch is asked for exactly once.
    EXPECT_EQ(calls, QStringList{"switchToFormDesign"});
    EXPECT_FALSE(tools.tool(QStringLiteral("ID_DispFormPrint")).enabled);
    // A page form keeps report-print mode.
    calls.clear();
    // Set again because the switch above put the mode back to 0; without this the page form case
    // would pass without testing anything.
    s.g_lngReportPrintMode = 1;
    s.g_lngStaticForm = 1;
    state.g_subSetStaticMode();
    EXPECT_TRUE(calls.isEmpty());
}

TEST_F(ToolbarFixture, ClipboardToolsGreyWhileATextBoxHasTheKeyboard) {
    const QStringList clipboard = {"ID_Edit6", "ID_Cut", "ID_Copy", "ID_Paste"};
    state.m_subActiveToolbarEnable(false);
    for (const QString& id : clipboard) EXPECT_FALSE(tools.tool(id).enabled) << id.toStdString();
    // ID_Undo shows that the method greys its own four tools and not the whole edit menu.
    EXPECT_TRUE(tools.tool(QStringLiteral("ID_Undo")).enabled);  // only the four
    state.m_subActiveToolbarEnable(true);
    for (const QString& id : clipboard) EXPECT_TRUE(tools.tool(id).enabled) << id.toStdString();
    EXPECT_TRUE(tools.redraw());
}

TEST_F(ToolbarFixture, ZoomComboGivesStepsOneToNine) {
    const QStringList steps = {"10%", "25%", "50%", "75%", "100%", "150%", "200%", "300%", "400%"};
    tools.setComboItems(QStringLiteral("ID_Zoom"), steps);
    tools.userComboSelect(QStringLiteral("ID_Zoom"), 0);
    tools.userComboSelect(QStringLiteral("ID_Zoom"), 8);
    // The step is the combo index plus one: index 0 gives step 1, and index 8, the last of the
    // nine entries, gives step 9.
    EXPECT_EQ(zooms, (std::vector<std::int16_t>{1, 9}));
    EXPECT_EQ(window.titleResets, 2);
    // An index with no step behind it, and another combo, run no zoom but reset the title.
    tools.setComboIndex(QStringLiteral("ID_Zoom"), 9);
    // The handler is called directly because setComboIndex is a change by code and raises no
    // event. Index 9 would be step 10, and -1, no selection, would be step 0; neither may reach
    // zoomCommand.
    state.SSActiveToolBars1_ZoomChange(QStringLiteral("ID_Zoom"));
    tools.setComboIndex(QStringLiteral("ID_Zoom"), -1);
    state.SSActiveToolBars1_ZoomChange(QStringLiteral("ID_Zoom"));
    state.SSActiveToolBars1_ZoomChange(QStringLiteral("ID_ChohyoSelect"));
    EXPECT_EQ(zooms.size(), 2u);
    // Two selections by the user and three direct calls make five resets: the title colour is
    // reset on every call, whether or not a zoom runs.
    EXPECT_EQ(window.titleResets, 5);
}

TEST_F(ToolbarFixture, ClosedBandUnchecksOnlyItsOwnTool) {
    const QStringList bandTools = {"ID_DispToolBarChohyo", "ID_DispToolBarForm", "ID_DispToolBarDraw"};
    // All three marks start at 1, so that unchecking the wrong one shows up.
    for (const QString& id : bandTools) tools.setState(id, 1);
    tools.userCloseBand(QStringLiteral("描画ツール"));
    EXPECT_EQ(tools.tool(QStringLiteral("ID_DispToolBarDraw")).state, 0);
    EXPECT_EQ(tools.tool(QStringLiteral("ID_DispToolBarChohyo")).state, 1);
    EXPECT_EQ(tools.tool(QStringLiteral("ID_DispToolBarForm")).state, 1);
    // A close with a band name that has no tool, and a known band with a code other than 0, must
    // both leave the marks alone.
    state.SSActiveToolBars1_ToolBarModified(0, QStringLiteral("その他"));
    state.SSActiveToolBars1_ToolBarModified(3, QStringLiteral("帳票印刷"));
    EXPECT_EQ(tools.tool(QStringLiteral("ID_DispToolBarChohyo")).state, 1);
    // Closing a band doesn't lay out the window again; only the registry's report that the bands
    // were laid out anew does, once for each report.
    EXPECT_EQ(window.relayouts, 0);
    tools.bandsRelaidOut();
    EXPECT_EQ(window.relayouts, 1);
}
