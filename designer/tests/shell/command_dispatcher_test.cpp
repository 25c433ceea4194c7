// The main window's command dispatcher: the guards in their order, the command table against the
// tools of the window, the read-only refusals, the band commands and the tail.
#include <gtest/gtest.h>

#include <map>
#include <set>

#include "designer/core/canvas/in_place_entry.h"
#include "designer/core/shell/command_dispatcher.h"
#include "designer/core/shell/tool_registry.h"
#include "designer/core/shell/tool_table.h"
#include "designer/core/state/designer_state.h"
#include "designer/fakes/fake_neighbours.h"
#include "designer/fakes/fake_ports.h"

using namespace rpt::designer;

namespace {

class ShownBox final : public TextEntryBox {
public:
    QString plainText() const override { return {}; }
    void setPlainText(const QString&) override {}
    TextSelection selection() const override { return {-1, -1}; }
    void setSelection(TextSelection) override {}
    bool setFontFace(const QString&) override { return true; }
    void setFontPointSize(double) override {}
    void setFontStyle(bool, bool) override {}
    void setBackColor(std::int32_t) override {}
    void place(const TwipsRect&) override {}
    bool isShown() const override { return shown; }
    void setShown(bool s) override { shown = s; }
    void setEntryEnabled(bool) override {}
    void raiseAndFocus() override {}
    bool shown = false;
};

class Boxes final : public TextEntryBoxes {
public:
    TextEntryBox* pageBox(int pair) override { return &page[pair]; }
    TextEntryBox* sectionBox(std::int32_t section, int pair) override {
        return section >= 0 && section < 2 ? &sections[section][pair] : nullptr;
    }
    ShownBox page[2];
    ShownBox sections[2][2];
};

constexpr auto kLastHandler = static_cast<int>(CommandHandler::TailOnly);

class CommandDispatcherTest : public ::testing::Test {
protected:
    CommandDispatcherTest() {
        s.g_lngCurPage = 1;
        CommandDispatcherServices services;
        services.panels = &fakes.panels;
        services.canvas = &fakes.canvas;
        services.textBoxes = &boxes;
        services.tools = &tools;
        services.events = &events;
        services.timers = &timers;
        services.resetFieldTitleColor = [this] { fakes.log.add("resetFieldTitleColor"); };
        dispatcher = std::make_unique<CommandDispatcher>(s, services);
        // Every handler writes its id and argument.
        for (int h = 0; h < kLastHandler; ++h)
            dispatcher->bind(static_cast<CommandHandler>(h), [this](const CommandRow& row) {
                ran[row.id] += 1;
                fakes.log.add("run", {row.id, QString::number(row.argument)});
            });
    }
    // Clicks the id and gives back the log of that click.
    QStringList click(const QString& id) {
        fakes.log.calls.clear();
        const int pumps = events.count;
        dispatcher->toolClick(id);
        tailRan = events.count > pumps && fakes.log.calls.last() == "resetFieldTitleColor()";
        return fakes.log.calls;
    }

    DesignerState s;
    FakeNeighbours fakes;
    Boxes boxes;
    ToolRegistry tools;
    RecordingEventPump events;
    FakeTimers timers;
    std::unique_ptr<CommandDispatcher> dispatcher;
    std::map<QString, int> ran;
    bool tailRan = false;  // by the last click
};

}  // namespace

TEST(CommandTable, EveryToolOfTheWindowHasOneRowAndTheArgumentsFollowTheSeries) {
    std::set<QString> ids;
    for (const CommandRow& row : commandTable()) EXPECT_TRUE(ids.insert(row.id).second) << row.id.toStdString();
    // The menu-bar headers never reach the table; the palette colour tools have no command.
    for (const ToolDef& def : toolTable()) {
        const QString id = QString::fromUtf8(def.id.data(), static_cast<qsizetype>(def.id.size()));
        if (id.startsWith(QLatin1String("ID_Main")) || id == "ID_ForeColor" || id == "ID_BackColor") continue;
        EXPECT_TRUE(ids.count(id)) << id.toStdString();
    }
    const struct {
        const char* id;
        CommandHandler handler;
        std::int32_t argument;
    } spots[] = {
        {"ID_Paper1", CommandHandler::FormPaper, 3},   {"ID_Paper9", CommandHandler::FormPaper, 11},
        {"ID_Orient2", CommandHandler::FormOrient, 2}, {"ID_GridC14", CommandHandler::FormGridX, 14},
        {"ID_GridL1", CommandHandler::FormGridY, 1},   {"ID_Label", CommandHandler::ShowPaperInfo, 1},
        {"ID_Paper", CommandHandler::ShowPaperInfo, 0}, {"ID_Scale10", CommandHandler::DispScale, 1},
        {"ID_Scale400", CommandHandler::DispScale, 9}, {"ID_LastFile6", CommandHandler::LastFile, 6},
        {"ID_EditGrid1", CommandHandler::EditGrid, 0}, {"ID_EditGrid4", CommandHandler::EditGrid, 3},
        {"ID_DispSection", CommandHandler::ShowPagePanel, 0},
    };
    for (const auto& spot : spots) {
        const CommandRow* row = FindCommandRow(QString::fromUtf8(spot.id));
        ASSERT_NE(row, nullptr) << spot.id;
        EXPECT_EQ(row->handler, spot.handler) << spot.id;
        EXPECT_EQ(row->argument, spot.argument) << spot.id;
    }
    // Ids are compared exactly.
    EXPECT_EQ(FindCommandRow(QStringLiteral("id_new")), nullptr);
}

TEST_F(CommandDispatcherTest, EveryRowRunsItsHandlerOnceAndThenTheTail) {
    for (const CommandRow& row : commandTable()) {
        click(row.id);
        const bool ownAction = row.handler == CommandHandler::TailOnly || row.handler == CommandHandler::ToolBarDraw ||
                               row.handler == CommandHandler::ToolBarForm ||
                               row.handler == CommandHandler::ToolBarChohyo || row.handler == CommandHandler::ChohyoMode;
        EXPECT_EQ(ran[row.id], ownAction ? 0 : 1) << row.id.toStdString();
        EXPECT_EQ(tailRan, row.id != "ID_FilePass") << row.id.toStdString();
    }
    // An id without a row runs the tail and nothing else.
    const QStringList calls = click(QStringLiteral("ID_Unknown"));
    EXPECT_EQ(calls, QStringList({"resetFieldTitleColor()", "g_blnfunCheckTxtProp()", "resetFieldTitleColor()"}));
}

TEST_F(CommandDispatcherTest, AReadOnlyFormRefusesTheListedCommandsWithoutATrace) {
    s.g_lngReadOnly = 1;
    std::set<std::string> refused;
    for (const CommandRow& row : commandTable()) {
        click(row.id);
        if (ran[row.id] == 0 && !tailRan) refused.insert(row.id.toStdString());
    }
    std::set<std::string> expected = {"ID_FilePass", "ID_Orient1", "ID_Orient2", "ID_Form8", "ID_PrintMode"};
    for (int i = 1; i <= 9; ++i) expected.insert("ID_Paper" + std::to_string(i));
    for (const char* id : {"ID_Undo", "ID_Redo", "ID_Cut", "ID_Copy", "ID_Paste", "ID_Edit6", "ID_Edit7", "ID_Edit8",
                           "ID_Front", "ID_Back", "ID_Group", "ID_Ungroup", "ID_Edit13", "ID_Lock1", "ID_Lock2",
                           "ID_Lock3", "ID_Select", "ID_Text", "ID_TextField", "ID_Rect", "ID_Polygon", "ID_Arc",
                           "ID_Line", "ID_Image", "ID_Grid", "ID_Graph", "ID_Circle", "ID_Barcode", "ID_Check",
                           "ID_Option", "ID_List"})
        expected.insert(id);
    for (const auto& id : refused) EXPECT_TRUE(expected.count(id)) << id;
    for (const auto& id : expected) EXPECT_TRUE(refused.count(id)) << id;
    // Save still works: its handler turns it into Save As.
    EXPECT_EQ(ran["ID_Save"], 1);
    EXPECT_EQ(ran["ID_GridC3"], 1);
}

TEST_F(CommandDispatcherTest, TheGuardsRunInOrderAndEachCanStopTheClick) {
    // A menu header: only the pending property text row is committed.
    s.g_intTextRowFocus = -1;
    s.g_intTextRowEdit = 4;
    EXPECT_EQ(click(QStringLiteral("ID_Main1")), QStringList({"g_blnfuntxtPropTextLostFocus(4)"}));
    // The row's answer does not stop the command.
    fakes.panels.lostFocusAnswer = false;
    EXPECT_EQ(click(QStringLiteral("ID_Open")),
              QStringList({"g_blnfuntxtPropTextLostFocus(4)", "resetFieldTitleColor()", "g_blnfunCheckTxtProp()",
                           "run(ID_Open, 0)", "resetFieldTitleColor()"}));
    s.g_intTextRowFocus = 0;

    // A refused number row stops everything but Undo and Redo.
    fakes.panels.checkAnswer = false;
    EXPECT_EQ(click(QStringLiteral("ID_Save")), QStringList({"resetFieldTitleColor()", "g_blnfunCheckTxtProp()"}));
    for (const char* id : {"ID_Undo", "ID_Redo"})
        EXPECT_EQ(click(QString::fromUtf8(id)),
                  QStringList({"resetFieldTitleColor()", QStringLiteral("run(%1, 0)").arg(id), "resetFieldTitleColor()"}));
    fakes.panels.checkAnswer = true;

    // Clicks while the program changes tools are dropped after the entry check.
    s.g_intToolSuppress = -1;
    EXPECT_EQ(click(QStringLiteral("ID_New")), QStringList({"resetFieldTitleColor()"}));
    s.g_intToolSuppress = 0;
    const int pumpsBefore = events.count;
    click(QStringLiteral("ID_New"));
    EXPECT_EQ(events.count, pumpsBefore + 1);
    EXPECT_TRUE(tools.redraw());
}

TEST_F(CommandDispatcherTest, ARefusedEntryDropsTheClickUntilControlIsBackInTheEventLoop) {
    // The box of the text in use: the second of the pair for LineFeed 2.
    s.g_lngTextAttr.LineFeed = 2;
    boxes.page[1].shown = true;
    fakes.canvas.commitAnswer = false;
    EXPECT_EQ(click(QStringLiteral("ID_Save")), QStringList({"resetFieldTitleColor()", "CommitTextInput()"}));
    EXPECT_EQ(s.g_intCommitRefused, -1);
    EXPECT_EQ(ran["ID_Save"], 0);
    // Back in the event loop the next command checks the entry again.
    ASSERT_TRUE(timers.fire(kCommitRefusedTimer));
    EXPECT_EQ(s.g_intCommitRefused, 0);
    fakes.canvas.commitAnswer = true;
    click(QStringLiteral("ID_Save"));
    EXPECT_EQ(ran["ID_Save"], 1);
    // The other box of the pair, or no current page, asks nothing of the entry.
    s.g_lngTextAttr.LineFeed = 1;
    EXPECT_FALSE(click(QStringLiteral("ID_Open")).contains("CommitTextInput()"));
    s.g_lngTextAttr.LineFeed = 2;
    s.g_lngCurPage = 0;
    EXPECT_FALSE(click(QStringLiteral("ID_Open")).contains("CommitTextInput()"));
    // A section form asks the current section's box only while that section is shown.
    s.g_lngCurPage = 2;
    s.g_lngStaticForm = 0;
    boxes.sections[1][1].shown = true;
    EXPECT_FALSE(click(QStringLiteral("ID_Open")).contains("CommitTextInput()"));
    s.g_intSectionShown[1] = -1;
    EXPECT_TRUE(click(QStringLiteral("ID_Open")).contains("CommitTextInput()"));
}

TEST_F(CommandDispatcherTest, TheBandToolsShowTheirBandsAndTheFormBandLeavesTheDrawingBand) {
    tools.setState(QStringLiteral("ID_DispToolBarChohyo"), 1);
    click(QStringLiteral("ID_DispToolBarChohyo"));
    EXPECT_TRUE(tools.bandVisible(kChohyoBand));
    tools.setState(QStringLiteral("ID_DispToolBarChohyo"), 0);
    click(QStringLiteral("ID_DispToolBarChohyo"));
    EXPECT_FALSE(tools.bandVisible(kChohyoBand));

    tools.setBandVisible(kDrawBand, true);
    tools.setState(QStringLiteral("ID_DispToolBarDraw"), 0);
    tools.setState(QStringLiteral("ID_DispToolBarForm"), 0);
    click(QStringLiteral("ID_DispToolBarForm"));
    EXPECT_FALSE(tools.bandVisible(kFormBand));
    EXPECT_TRUE(tools.bandVisible(kDrawBand));
    EXPECT_EQ(tools.tool(QStringLiteral("ID_DispToolBarDraw")).state, 1);
    // With the drawing band hidden it stays hidden.
    tools.setBandVisible(kDrawBand, false);
    tools.setState(QStringLiteral("ID_DispToolBarDraw"), 0);
    click(QStringLiteral("ID_DispToolBarForm"));
    EXPECT_FALSE(tools.bandVisible(kDrawBand));
    EXPECT_EQ(tools.tool(QStringLiteral("ID_DispToolBarDraw")).state, 0);

    // The data-entry tool commits the entry whatever the box shows, and lets messages run.
    const int pumpsBefore = events.count;
    EXPECT_TRUE(click(QStringLiteral("ID_ChohyoMode")).contains("CommitTextInput()"));
    EXPECT_EQ(events.count, pumpsBefore + 2);
}
