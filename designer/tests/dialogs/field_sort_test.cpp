// The field-order dialog on fakes: moving with the arrows and by dragging, OK and ｷｬﾝｾﾙ, and the
// dialog's list driven offscreen with the mouse.
#include <gtest/gtest.h>

#include <QListWidget>
#include <QPushButton>
#include <QTest>

#include "designer/core/dialogs/field_sort_form.h"
#include "designer/core/state/designer_state.h"
#include "designer/fakes/fake_engine_api.h"
#include "designer/fakes/fake_neighbours.h"
#include "designer/fakes/fake_ports.h"
#include "designer/ui/dialogs/field_sort_view.h"

using namespace rpt::designer;

namespace {

// The order is filled in directly, with no page read from the engine, so the calls recorded later
// come from the dialog.
struct SortFixture {
    DesignerState s;
    FakeEngineApi engine;
    FakePorts fakePorts;
    FakeNeighbours fakes;
    FieldNames fields{s, engine, fakePorts.ports(), fakes.neighbours()};

    SortFixture() {
        // The flag on B marks a calculated field: the dialog shows it as "*B" while names() gives
        // plain B.
        fields.fieldOrder().ListField = {{"A", false}, {"B", true}, {"C", false}, {"D", false}};
        engine.clearCalls();
    }
    FieldSortServices services() { return {fields, fakePorts.messages, &fakePorts.help, &fakes.panels}; }
    // Joining without a separator is unambiguous because the names are single letters.
    QByteArray order() { return fields.fieldOrder().names().join(); }
    std::int32_t changed() { return fields.fieldOrder().g_lngFieldOrderChanged; }
};

}  // namespace

TEST(FieldSortForm, ArrowsAndDragsMoveTheChosenEntryAndEveryTouchCounts) {
    using Step = std::function<void(FieldSortForm&)>;
    // The row is captured by value, since the step runs long after choose has returned.
    const auto choose = [](int i) { return Step([i](FieldSortForm& f) { f.choose(i); }); };
    const Step up = [](FieldSortForm& f) { f.CommandUp_Click(); };
    const Step down = [](FieldSortForm& f) { f.CommandDown_Click(); };
    // The press picks the entry and the release gives the row it is to land on. The form does the
    // move on release.
    const auto drag = [](int from, int to) {
        return Step([from, to](FieldSortForm& f) {
            f.ListField_MouseDown(from);
            f.ListField_MouseUp(to);
        });
    };
    struct Case {
        const char* what;
        std::vector<Step> steps;
        QByteArray order;
        int chosen;
    };
    // The chosen row follows the moved entry: down twice from the first takes A past B and then
    // past C, giving BCAD with row 2 chosen. A release on row 4, one past the last, moves nothing
    // and keeps the choice. A press on -1 picks nothing, so the release on row 2 has nothing to
    // move.
    const std::vector<Case> cases = {
        {"up on the first", {choose(0), up}, "ABCD", 0},
        {"down on the last", {choose(3), down}, "ABCD", 3},
        {"up with nothing chosen", {up}, "ABCD", -1},
        {"down with nothing chosen", {down}, "ABCD", -1},
        {"up on the third", {choose(2), up}, "ACBD", 1},
        {"down twice from the first", {choose(0), down, down}, "BCAD", 2},
        {"a mere click", {drag(1, 1)}, "ABCD", 1},
        {"first dropped on the third", {drag(0, 2)}, "BCAD", 2},
        {"fourth dropped on the second", {drag(3, 1)}, "ADBC", 1},
        {"dropped below the entries", {drag(1, 4)}, "ABCD", 1},
        {"pressed below the entries", {drag(-1, 2)}, "ABCD", -1},
    };
    for (const Case& c : cases) {
        // A new fixture for each case, because the order and the changed mark live in it and would
        // carry over.
        SortFixture f;
        FieldSortForm form(f.s, f.services());
        form.load();
        for (const Step& step : c.steps) step(form);
        EXPECT_EQ(f.order(), c.order) << c.what;
        EXPECT_EQ(form.chosen(), c.chosen) << c.what;
        // The value is a mark and not a count: it is 1 after two arrows as well as after one.
        EXPECT_EQ(f.changed(), 1) << c.what << ": every arrow and every press counts, moved or not";
    }
}

TEST(FieldSortForm, CancelAsksOnlyAfterATouchAndLeavesEngineAndFormAlone) {
    SortFixture f;
    FieldSortForm form(f.s, f.services());
    form.load();
    // True means that the dialog may close. Untouched, it does so without a question.
    EXPECT_TRUE(form.CommandCancel_Click());
    EXPECT_TRUE(f.fakePorts.messages.shown.empty());

    form.choose(0);
    form.CommandDown_Click();
    // The answers are used in order, No for the first Cancel and Yes for the second.
    f.fakePorts.messages.answers = {MessageAnswer::No, MessageAnswer::Yes};
    EXPECT_FALSE(form.CommandCancel_Click()) << "No keeps the dialog open";
    EXPECT_EQ(f.order(), "BACD");
    EXPECT_TRUE(form.CommandCancel_Click());
    const MessageRequest question{kFieldSortDiscardQuestion, kFieldSortQuestionTitle, MessageIcon::None,
                                  MessageButtons::YesNo};
    // The same question appears twice, so answering No does not clear the mark that the order was
    // touched.
    EXPECT_EQ(f.fakePorts.messages.shown, (std::vector<MessageRequest>{question, question}));
    EXPECT_EQ(f.s.g_lngModified, 0);
    EXPECT_TRUE(f.engine.calls().empty());
    EXPECT_TRUE(f.fakes.log.calls.isEmpty());
}

TEST(FieldSortForm, OkRenumbersByWholeNamesWithoutTheMarkAndRefreshesThePanel) {
    SortFixture f;
    FieldSortForm form(f.s, f.services());
    // The result of load() tells the caller whether to centre the dialog.
    EXPECT_TRUE(form.load()) << "the first load of the run centres the dialog";
    EXPECT_EQ(form.items(), (QStringList{"A", "*B", "C", "D"}));
    form.CommandOk_Click();  // unchanged: still sent, still modified
    EXPECT_EQ(f.s.g_lngModified, 1);
    ASSERT_EQ(f.engine.callNames(), std::vector<std::string>{"zevFieldNameSetSorted"});
    // Each name is followed by a tab, the last one included, and B goes without the asterisk it
    // has in the list.
    EXPECT_EQ(f.engine.calls()[0].bytes[0], "A\tB\tC\tD\t");
    EXPECT_EQ(f.fakes.log.calls, QStringList{"RefreshFieldList()"});
    EXPECT_FALSE(form.load()) << "later loads keep the position";

    form.CommandHelp_Click();
    EXPECT_EQ(f.fakePorts.help.topics, std::vector<QString>{kFieldSortHelpTopic});
}

namespace {

// The point is in viewport coordinates, so the mouse events must be sent to list->viewport() and
// not to the list itself.
QPoint centreOf(QListWidget* list, int row) { return list->visualItemRect(list->item(row)).center(); }

}  // namespace

TEST(FieldSortView, TheMouseDragsAnEntryAndOkSendsTheShownOrder) {
    SortFixture f;
    ui::FieldSortView view(f.s, f.services(), f.fakePorts.screen, nullptr);
    view.load();
    // Shown before the mouse is used, so that the rows are laid out when their rectangles are
    // asked for.
    view.show();
    QListWidget* list = view.list();
    ASSERT_EQ(list->count(), 4);
    EXPECT_EQ(list->item(1)->text(), QStringLiteral("*B"));
    QTest::mousePress(list->viewport(), Qt::LeftButton, {}, centreOf(list, 0));
    QTest::mouseRelease(list->viewport(), Qt::LeftButton, {}, centreOf(list, 2));
    EXPECT_EQ(f.order(), "BCAD");
    EXPECT_EQ(list->item(2)->text(), QStringLiteral("A"));
    // The list's current row has to follow the entry to row 2, or the Up button below would move
    // another one.
    EXPECT_EQ(list->currentRow(), 2);

    // Up moves the entry the drag left chosen.
    view.findChild<QPushButton*>(QStringLiteral("CommandUp"))->click();
    // A goes from row 2 to row 1, past C: BCAD becomes BACD.
    EXPECT_EQ(f.order(), "BACD");
    EXPECT_EQ(list->item(1)->text(), QStringLiteral("A"));
    view.findChild<QPushButton*>(QStringLiteral("CommandOk"))->click();
    EXPECT_FALSE(view.isVisible());
    EXPECT_EQ(view.result(), QDialog::Accepted);
    // OK sends the order as it stands after both the drag and the arrow.
    EXPECT_EQ(f.engine.calls().back().bytes[0], "B\tA\tC\tD\t");
}

TEST(FieldSortView, AClickThenCancelWithYesLeavesEverythingAsItWas) {
    SortFixture f;
    ui::FieldSortView view(f.s, f.services(), f.fakePorts.screen, nullptr);
    view.load();
    view.show();
    // Press and release fall on the same row, so nothing moves, yet the press alone marks the
    // order as touched.
    QTest::mouseClick(view.list()->viewport(), Qt::LeftButton, {}, centreOf(view.list(), 1));
    f.fakePorts.messages.answers = {MessageAnswer::Yes};
    view.findChild<QPushButton*>(QStringLiteral("CommandCancel"))->click();
    EXPECT_EQ(f.fakePorts.messages.shown.size(), 1u) << "a mere click makes ｷｬﾝｾﾙ ask";
    EXPECT_FALSE(view.isVisible());
    EXPECT_EQ(f.order(), "ABCD");
    EXPECT_EQ(f.s.g_lngModified, 0);
    EXPECT_TRUE(f.engine.calls().empty());
}
