// The current page and the page list: changes through the page scroller, the section view built
// from the last section to the first, the page tree, and the page and section commands with their
// questions, refusals and failures (recording fakes).
#include <gtest/gtest.h>

#include <QProcess>

#include "designer/core/common/ansi_text.h"
#include "designer/core/document/document_pages.h"
#include "designer/core/document/field_names.h"
#include "designer/core/document/page_commands.h"
#include "designer/core/state/designer_state.h"
#include "designer/fakes/fake_engine_api.h"
#include "designer/fakes/fake_page_views.h"
#include "designer/fakes/fake_ports.h"
#include "designer/fakes/fake_status_display.h"
#include "python_cp932.h"

using namespace rpt::designer;

namespace {

// The fixture wires real DocumentPages and PageCommands to fakes. A test calls start(), issues a
// command, then reads two separate records: engine.calls() for the engine, and fakes.log, which
// views and operations also write to. Order can be asserted within one record but not between the
// two.
class DesignerPages : public ::testing::Test {
protected:
    // Creating the engine is itself recorded, so the record is emptied; otherwise the
    // calls().empty() checks would see the set-up.
    DesignerPages() {
        engine.create();
        engine.clearCalls();
    }
    // Puts the form on page cur of count; staticForm 1 is a form of pages, 0 a form of sections.
    // It leaves g_lngModified, the report-print and read-only flags, scripted results and queued
    // answers alone, so a test that calls it twice must reset those itself.
    void start(std::int32_t cur, std::int32_t count, std::int32_t staticForm = 1) {
        state.g_lngCurPage = cur;
        state.g_lngPageCount = count;
        state.g_lngStaticForm = staticForm;
        // The maximum goes first because the scroller refuses a value above it: from the initial
        // maximum of 1, setValue(3) would leave the value at 1.
        pages.VScrollPage().setMaximum(count);
        pages.VScrollPage().setValue(cur);  // no handler yet: nothing to change
        // The records are emptied last, so that whatever the lines above set off is not counted as
        // the work of the command under test.
        engine.clearCalls();
        fakes.log.calls.clear();
        messages.shown.clear();
    }
    // Collects the second number of each call of that name, which for zevPageChange is the page. A
    // call with fewer than two numbers adds 0, so the size of the result is still the number of
    // calls, and that is how the zevClearUndoBuffer checks use it.
    std::vector<std::int32_t> numbersOf(const std::string& name) const {
        std::vector<std::int32_t> out;
        for (const auto& c : engine.calls())
            if (c.name == name) out.push_back(c.numbers.size() > 1 ? c.numbers[1] : 0);
        return out;
    }
    // Counts entries equal to the whole text, arguments included; a call logged with other
    // arguments does not count.
    int logged(const QString& call) const { return static_cast<int>(fakes.log.calls.count(call)); }

    // Members are constructed in the order they are declared, and the later ones hold on to the
    // earlier: views and operations take fakes.log, fields takes state, engine and ports, pages
    // takes fields, commands takes pages. Moving one up would hand it an object not yet
    // constructed.
    DesignerState state;
    FakeEngineApi engine;
    FakeNeighbours fakes;
    RecordingPageViews views{fakes.log};
    FakePageChangeOperations operations{fakes.log};
    RecordingStatusDisplay status;
    // Yes is the answer once the queued ones are used up, so commands get past their question
    // unless a test fills messages.answers first.
    RecordingMessages messages{MessageAnswer::Yes};
    RecordingCursor cursor;
    FakeClipboard clipboard;
    Ports ports{.messages = &messages, .clipboard = &clipboard, .cursor = &cursor};
    FieldNames fields{state, engine, ports, fakes.neighbours()};
    DocumentPages pages{state, engine, fields, {ports, fakes.neighbours(), &operations, &views, &status}};
    PageCommands commands{state, engine, pages, {ports, fakes.neighbours(), &views}};
};

}  // namespace

TEST(PageScroller, ChangesRunTheHandlerAtOnceAndOnlyWhenTheValueMoves) {
    PageScroller scroller;
    std::vector<std::int32_t> seen;
    // The handler reads the value back from the scroller, so the list also proves that the new
    // value is in place before the handler runs.
    scroller.setChangeHandler([&] { seen.push_back(scroller.value()); });
    EXPECT_FALSE(scroller.setValue(2));  // maximum 1
    scroller.setMaximum(5);
    EXPECT_TRUE(scroller.setValue(4));
    // Setting the value it already has succeeds but runs no handler: 4 appears once in the list
    // below. ChangePage has to allow for this when it is asked for the current page.
    EXPECT_TRUE(scroller.setValue(4));
    // The lowest value is 1, so 0 is refused and the value stays 4.
    EXPECT_FALSE(scroller.setValue(0));
    scroller.setMaximum(3);  // the value follows the maximum down
    // A maximum below 1 is raised to 1, which pulls the value from 3 to 1 and runs the handler a
    // last time.
    scroller.setMaximum(0);
    EXPECT_EQ(scroller.maximum(), 1);
    EXPECT_EQ(seen, (std::vector<std::int32_t>{4, 3, 1}));
}

// With the scroller at 1, ChangePage(3, 0) only moves the scroller; the handler makes the real
// change. A second change by the outer call would show as a second 3 in the zevPageChange list.
TEST_F(DesignerPages, AnotherNumberMovesTheScrollerWhoseHandlerChangesThePageOnce) {
    start(1, 5);
    engine.scriptFieldNames({QStringLiteral("B"), QStringLiteral("A")});
    pages.ChangePage(3, 0);
    EXPECT_EQ(numbersOf("zevPageChange"), std::vector<std::int32_t>{3});
    EXPECT_EQ(pages.VScrollPage().value(), 3);
    EXPECT_EQ(state.g_lngCurPage, 3);
    EXPECT_EQ(logged(QStringLiteral("GetPrinterDpi()")), 1);  // the handler passes flag 1
    EXPECT_EQ(status.pageLabel, QStringLiteral("3ﾍﾟｰｼﾞ"));
    // Undo log, selection and field order of the page that is left come before the engine's change.
    const auto names = engine.callNames();
    // Position of the first call of that name, or names.size() when there is none. A missing first
    // call therefore fails the comparisons below, and a missing zevPageChange is already caught
    // above.
    const auto at = [&](const std::string& n) { return std::find(names.begin(), names.end(), n) - names.begin(); };
    EXPECT_LT(at("zevClearUndoBuffer"), at("zevPageChange"));
    EXPECT_LT(at("zevObjectsUnselect"), at("zevPageChange"));
    EXPECT_LT(at("zevFieldNameSetSorted"), at("zevPageChange"));
    // The names go out in the order the engine gave them, B before A, each followed by a tab, the
    // last one too.
    EXPECT_EQ(engine.calls()[static_cast<std::size_t>(at("zevFieldNameSetSorted"))].bytes[0], "B\tA\t");
    // On this form of pages tool 0 is selected before the form information is read; the section
    // test below expects the reading first and then the tool held in g_lngEditState.
    EXPECT_EQ(fakes.log.calls.mid(0, 2),
              (QStringList{QStringLiteral("SelectDrawTool(0)"), QStringLiteral("GetFormFileInfo()")}));
    // The field name views are refreshed last, when the new page is already in place.
    EXPECT_EQ(fakes.log.calls.last(2),
              (QStringList{QStringLiteral("SetFieldNameCombo()"), QStringLiteral("RefreshFieldList()")}));
    EXPECT_EQ(state.g_lngFullRedraw, 1);
    EXPECT_EQ(cursor.current, PointerShape::Default);
    EXPECT_TRUE(messages.shown.empty());
}

// The scroller already stands at 2, so setting it would run no handler. ChangePage must do the
// change itself, and it does so with the caller's flag, which is why the printer resolution is not
// read.
TEST_F(DesignerPages, TheCurrentPageStillEmptiesTheLogResendsTheOrderAndRedraws) {
    start(2, 3);
    engine.scriptFieldNames({QStringLiteral("X")});
    pages.ChangePage(2, 0);
    EXPECT_EQ(numbersOf("zevPageChange"), std::vector<std::int32_t>{2});
    EXPECT_EQ(numbersOf("zevClearUndoBuffer").size(), 1u);
    EXPECT_EQ(numbersOf("zevFieldNameSetSorted").size(), 1u);
    EXPECT_EQ(logged(QStringLiteral("RedrawCanvas()")), 1);
    EXPECT_EQ(logged(QStringLiteral("GetPrinterDpi()")), 0);  // flag 0
    // A number the scroller cannot take is a failure of the change.
    pages.ChangePage(9, 1);
    EXPECT_EQ(messages.shown.back(), (MessageRequest{kPageChangeError, kMessageTitle, MessageIcon::Critical}));
}

TEST_F(DesignerPages, FailuresLeaveTheDesignerOnTheOldPageOrTheViewsUnrefreshed) {
    start(1, 3);
    // The engine refuses the change with -3, and the message must end in that code.
    engine.scriptResult("zevPageChange", -3);
    pages.ChangePage(2, 1);
    EXPECT_EQ(messages.shown.back(),
              (MessageRequest{QStringLiteral("改ページに失敗しました。 -3"), kMessageTitle, MessageIcon::Critical}));
    EXPECT_EQ(state.g_lngCurPage, 1);
    EXPECT_EQ(pages.VScrollPage().value(), 2);  // kept as it was: the scroller shows the new number
    // The undo log and the selection are dropped before the engine is asked, so they are gone even
    // though the page stays the same.
    EXPECT_EQ(numbersOf("zevClearUndoBuffer").size(), 1u);
    EXPECT_EQ(numbersOf("zevObjectsUnselect").size(), 1u);
    EXPECT_EQ(cursor.current, PointerShape::Default);

    // This failure comes later: the engine has changed the page and g_lngCurPage is already 3 when
    // reading the form information fails, so only the steps after it, such as the redraw, are
    // skipped.
    operations.formInfoResult = -1;
    pages.ChangePage(3, 1);
    EXPECT_EQ(messages.shown.back(), (MessageRequest{kFormInfoReadFailed, kMessageTitle, MessageIcon::Critical}));
    EXPECT_EQ(state.g_lngCurPage, 3);
    EXPECT_EQ(logged(QStringLiteral("RedrawCanvas()")), 0);
    // One box for each of the two failures; a failure reported both by the handler and by the
    // outer call would make more.
    EXPECT_EQ(messages.shown.size(), 2u);
}

TEST_F(DesignerPages, SectionsAreShownWithTheirToolAndReportPrintPreparesFieldValues) {
    start(1, 2, 0);
    state.g_strPageKey = QStringLiteral("明細");
    state.LabelSize1 = 2880;
    state.g_lngEditState = 142;
    pages.ChangePage(2, 1);
    // The section is passed by its zero-based index, so page 2 gives 1, together with its key and
    // the 2880 from LabelSize1 as its height.
    EXPECT_EQ(fakes.log.calls.mid(0, 5),
              (QStringList{QStringLiteral("GetFormFileInfo()"), QStringLiteral("m_subSpltShow(明細, 1, 2880)"),
                           QStringLiteral("SelectDrawTool(142)"),
                           QStringLiteral("setCanvasPointer(%1)").arg(static_cast<int>(PointerShape::Cross)),
                           QStringLiteral("SetPageExtent()")}));
    EXPECT_TRUE(numbersOf("zevAllocFieldMemory").empty());
    // State 140 goes with the default pointer, where 142 above gave the cross.
    state.g_lngEditState = 140;
    state.g_lngReportPrintMode = 1;
    fakes.log.calls.clear();
    pages.ChangePage(1, 1);
    // The log was emptied before the second change, so index 3 is again the pointer entry, fourth
    // in the same sequence as above.
    EXPECT_EQ(fakes.log.calls[3], QStringLiteral("setCanvasPointer(%1)").arg(static_cast<int>(PointerShape::Default)));
    // Field memory is allocated only by the change made in report-print mode; the first one, with
    // the mode off, made no such call.
    EXPECT_EQ(numbersOf("zevAllocFieldMemory").size(), 1u);
}

TEST_F(DesignerPages, SectionsAreBuiltFromTheLastToTheFirst) {
    start(1, 3, 0);
    state.LabelPrint = 1;
    state.LabelNo0 = 4;
    state.LabelGap1 = 99;
    pages.ReloadAllSections();
    // Going down from 3 to 1 leaves the first section current with no further change of page.
    EXPECT_EQ(numbersOf("zevPageChange"), (std::vector<std::int32_t>{3, 2, 1}));
    EXPECT_EQ(state.g_lngCurPage, 1);
    EXPECT_EQ(pages.VScrollPage().value(), 1);
    // The section base is hidden before the sections are built and shown again as the very last
    // step, so the intermediate states are not displayed.
    EXPECT_EQ(fakes.log.calls.mid(0, 3),
              (QStringList{QStringLiteral("resetSectionScroll()"), QStringLiteral("g_subSpltShowRuler(-1)"),
                           QStringLiteral("setSectionBaseVisible(false)")}));
    EXPECT_EQ(fakes.log.calls.last(), QStringLiteral("setSectionBaseVisible(true)"));
    // The label values set above must not survive in a form of sections: printing off, one label
    // across, no gap.
    EXPECT_EQ(state.LabelPrint, 0);
    EXPECT_EQ(state.LabelNo0, 1);
    EXPECT_EQ(state.LabelGap1, 0);
}

TEST_F(DesignerPages, ThePageTreeShowsEveryKeyUnderTheFormName) {
    start(2, 3, 0);
    state.g_strFormName = QStringLiteral("請求書");
    // Flags are indexed from 0, so this marks section 2 as shown. Its row is expected with images
    // 4 and 5, the others with 3 and 4.
    state.g_intSectionShown[1] = -1;
    // Three kinds of key: one that decodes, two bytes that are no CP932 character, and an empty
    // one. Each still gets its row.
    engine.scriptPageKeys({*toCp932Lossless(QStringLiteral("頭")), "\x85\x40", ""});
    pages.SetPageList();
    const PageTreeModel& tree = pages.TreeView1();
    const QModelIndex root = tree.index(0, 0);
    EXPECT_EQ(tree.rowCount(), 1);
    EXPECT_EQ(root.data().toString(), QStringLiteral("請求書"));
    EXPECT_EQ(root.data(PageTreeModel::KeyRole).toString(), QStringLiteral("R"));
    EXPECT_TRUE(tree.rootExpanded());
    ASSERT_EQ(tree.rowCount(root), 3);
    struct Row {
        QString key, text;
        int image, selected;
    };
    const Row rows[] = {{QStringLiteral("P1"), QStringLiteral("頭"), 3, 4},
                        {QStringLiteral("P2"), QString(QChar(0xFFFD)), 4, 5},
                        {QStringLiteral("P3"), QString(), 3, 4}};
    for (int i = 0; i < 3; ++i) {
        const QModelIndex node = tree.index(i, 0, root);
        EXPECT_EQ(node.data(PageTreeModel::KeyRole).toString(), rows[i].key);
        EXPECT_EQ(node.data().toString(), rows[i].text);
        EXPECT_EQ(node.data(PageTreeModel::ImageRole).toInt(), rows[i].image);
        EXPECT_EQ(node.data(PageTreeModel::SelectedImageRole).toInt(), rows[i].selected);
        EXPECT_EQ(tree.parent(node), root);
    }
    EXPECT_EQ(tree.index(1, 0, root).data(PageTreeModel::KeyBytesRole).toByteArray(), QByteArray("\x85\x40"));
    EXPECT_EQ(tree.selectedKey(), QStringLiteral("P2"));
    EXPECT_EQ(tree.indexOfKey(QStringLiteral("P3")), tree.index(2, 0, root));
    EXPECT_FALSE(tree.indexOfKey(QStringLiteral("P4")).isValid());
    // Keys are compared as text and not by their number, so P02 does not find P2.
    EXPECT_FALSE(tree.indexOfKey(QStringLiteral("P02")).isValid());

    // In report-print mode the tree stays as it is.
    state.g_lngReportPrintMode = 1;
    state.g_strFormName = QStringLiteral("別");
    pages.SetPageList();
    EXPECT_EQ(tree.index(0, 0).data().toString(), QStringLiteral("請求書"));
}

TEST_F(DesignerPages, NewAsksWithThePageNumberAndShowsTheNewPage) {
    start(3, 5);
    // Queues a single No. The second command below finds the queue empty and gets the default Yes.
    messages.answers = {MessageAnswer::No};
    commands.m_subPageCommand(QStringLiteral("ID_PageNew"));
    ASSERT_EQ(messages.shown.size(), 1u);
    EXPECT_EQ(messages.shown[0], (MessageRequest{QStringLiteral("現在表示中の3ページ目の後ろにページを追加します。よろしいですか？"),
                                                kMessageTitle, MessageIcon::None, MessageButtons::YesNo}));
    // The question comes before any engine call, so a No leaves the form untouched.
    EXPECT_TRUE(engine.calls().empty());
    EXPECT_EQ(state.g_lngModified, 0);

    commands.m_subPageCommand(QStringLiteral("ID_PageNew"));
    // The new page goes behind the current one: 3 + 1 = 4. The maximum grows from 5 to 6 and page
    // 4 is shown.
    EXPECT_EQ(numbersOf("zevPageInsert"), std::vector<std::int32_t>{4});
    EXPECT_EQ(numbersOf("zevPageChange"), std::vector<std::int32_t>{4});
    EXPECT_EQ(pages.VScrollPage().maximum(), 6);
    EXPECT_TRUE(pages.VScrollPage().enabled());
    EXPECT_EQ(state.g_lngModified, 1);
    EXPECT_EQ(pages.TreeView1().selectedKey(), QStringLiteral("P4"));

    // A refused insertion changes nothing but reports the engine's code.
    start(3, 6);
    // start() does not clear the flag, and the successful insertion above has set it to 1.
    state.g_lngModified = 0;
    engine.scriptResult("zevPageInsert", -2);
    commands.m_subPageCommand(QStringLiteral("ID_PageNew"));
    EXPECT_EQ(messages.shown.back(),
              (MessageRequest{QStringLiteral("ページの追加に失敗しました。 -2"), kMessageTitle, MessageIcon::Critical}));
    EXPECT_EQ(pages.VScrollPage().maximum(), 6);
    EXPECT_EQ(state.g_lngModified, 0);
    EXPECT_TRUE(numbersOf("zevPageChange").empty());
}

TEST_F(DesignerPages, CopyKeepsTheFormInformationAroundTheEngineCopyAndMarksTheFormModified) {
    start(2, 2);
    commands.m_subPageCommand(QStringLiteral("ID_PageCopy"));
    EXPECT_EQ(messages.shown[0].text, QStringLiteral("現在表示中の2ページ目を複写します。よろしいですか？"));
    EXPECT_EQ(numbersOf("zevPageCopy"), std::vector<std::int32_t>{2});
    // The form information is put with 1 before the engine copies and with 0 as the last step of
    // the command.
    EXPECT_EQ(fakes.log.calls.first(), QStringLiteral("PutFormInfo(1)"));
    EXPECT_EQ(fakes.log.calls.last(), QStringLiteral("PutFormInfo(0)"));
    EXPECT_EQ(state.g_lngCurPage, 3);
    EXPECT_EQ(state.g_lngModified, 1);

    start(1, 1);
    state.g_lngModified = 0;
    engine.scriptResult("zevPageCopy", -3);
    commands.m_subPageCommand(QStringLiteral("ID_PageCopy"));
    EXPECT_EQ(messages.shown.back().text, QStringLiteral("ページのコピーに失敗しました。 -3"));
    // The closing PutFormInfo(0) also runs when the copy fails; an early return between the two
    // would leave the pair open.
    EXPECT_EQ(fakes.log.calls, (QStringList{QStringLiteral("PutFormInfo(1)"), QStringLiteral("PutFormInfo(0)")}));
    EXPECT_EQ(state.g_lngModified, 0);
    EXPECT_EQ(pages.VScrollPage().maximum(), 1);
}

TEST_F(DesignerPages, SectionsStopAtTwentyAndNewSectionsGetAUniqueName) {
    for (const char* id : {"ID_SectionNew", "ID_SectionCopy"}) {
        SCOPED_TRACE(id);
        // 21 is tried as well as 20, so the limit must be a comparison with "at least" and not
        // with "equal". The single box is the refusal: no question is asked first.
        for (std::int32_t count : {20, 21}) {
            start(1, count, 0);
            commands.m_subPageCommand(QLatin1String(id));
            ASSERT_EQ(messages.shown.size(), 1u);
            EXPECT_EQ(messages.shown[0], (MessageRequest{kNoMoreSections, kMessageTitle, MessageIcon::Critical}));
            EXPECT_TRUE(engine.calls().empty());
        }
    }
    const QByteArray s1 = *toCp932Lossless(QStringLiteral("ｾｸｼｮﾝ1")), s2 = *toCp932Lossless(QStringLiteral("ｾｸｼｮﾝ2"));
    // 19 is the highest count that still takes a new section, which brings the maximum to exactly
    // 20.
    start(1, 19, 0);
    engine.scriptPageKeys({s1, "", s2});  // after the insertion: the new section 2 has no key yet
    commands.m_subPageCommand(QStringLiteral("ID_SectionNew"));
    EXPECT_EQ(messages.shown[0].text, QStringLiteral("現在表示中の1ページ目の後ろにセクションを追加します。よろしいですか？"));
    EXPECT_EQ(pages.VScrollPage().maximum(), 20);
    // The names ending in 1 and 2 are taken, so the new section gets 3.
    EXPECT_EQ(state.g_strPageKey, QStringLiteral("ｾｸｼｮﾝ3"));
    // m_subSpltMoveDown gets the new section's number and the one it follows, 2 and 1, while
    // setSectionTitle gets the zero-based index, 1 for section 2.
    EXPECT_EQ(fakes.log.calls,
              (QStringList{QStringLiteral("m_subSpltMoveDown(2, 1)"), QStringLiteral("alignSectionRuler()"),
                           QStringLiteral("PutEngineInfo()"), QStringLiteral("setSectionTitle(1, ｾｸｼｮﾝ3)")}));
    EXPECT_EQ(state.g_lngModified, 1);

    // A copied section is named after the copy, which carries the copied section's key.
    start(2, 3, 0);
    // The keys as they stand after section 2 of 3 was copied: the third is the copy and repeats
    // the second. The names ending in 1 and 2 are again taken, so the copy is renamed to 3.
    engine.scriptPageKeys({s2, s1, s1, s2});
    commands.m_subPageCommand(QStringLiteral("ID_SectionCopy"));
    EXPECT_EQ(messages.shown[0].text, QStringLiteral("現在選択中のセクションを複写します。よろしいですか？"));
    EXPECT_EQ(numbersOf("zevObjectsUnselect").size(), 1u);
    EXPECT_EQ(state.g_strPageKey, QStringLiteral("ｾｸｼｮﾝ3"));
    EXPECT_EQ(fakes.log.calls.mid(0, 3), (QStringList{QStringLiteral("RedrawCanvas()"), QStringLiteral("PutFormInfo(1)"),
                                                      QStringLiteral("m_subSpltMoveDown(3, 2)")}));
}

TEST_F(DesignerPages, DeleteWarnsOnASinglePageAndShowsThePageTheEngineKept) {
    start(1, 1);
    commands.m_subPageCommand(QStringLiteral("ID_PageDelete"));
    EXPECT_EQ(messages.shown.back(), (MessageRequest{QStringLiteral("２ページ以上の場合のみ削除可能です。 "), kMessageTitle,
                                                     MessageIcon::Exclamation}));
    start(1, 1, 0);
    commands.m_subPageCommand(QStringLiteral("ID_SectionDelete"));
    EXPECT_EQ(messages.shown.back().text, QStringLiteral("セクションが２つ以上の場合のみ削除可能です。 "));
    EXPECT_TRUE(engine.calls().empty());

    start(3, 3);
    // A positive result of zevPageDelete is the page to show next. Page 3 of 3 is deleted and the
    // engine answers 2, so page 2 becomes current.
    engine.scriptResult("zevPageDelete", 2);
    commands.m_subPageCommand(QStringLiteral("ID_PageDelete"));
    EXPECT_EQ(messages.shown[0].text, QStringLiteral("現在表示中の3ページ目のフォームを削除します。よろしいですか？"));
    EXPECT_EQ(state.g_lngCurPage, 2);
    EXPECT_EQ(pages.VScrollPage().maximum(), 2);
    EXPECT_EQ(numbersOf("zevPageChange").back(), 2);

    start(2, 3, 0);
    engine.scriptResult("zevPageDelete", 2);
    commands.m_subPageCommand(QStringLiteral("ID_SectionDelete"));
    EXPECT_EQ(messages.shown[0].text, QStringLiteral("現在選択中のセクションを削除します。よろしいですか？"));
    // The log is compared as a whole, so deleting a section may cause these two calls and no
    // others.
    EXPECT_EQ(fakes.log.calls, (QStringList{QStringLiteral("m_subSpltMoveUp(2)"), QStringLiteral("alignSectionRuler()")}));
}

TEST_F(DesignerPages, SectionMovesSwapTheHeightsAndReshowEveryShownSection) {
    start(2, 3, 0);
    state.g_lngSectionHeight[0] = 1000;
    state.g_lngSectionHeight[1] = 2000;
    state.g_lngSectionHeight[2] = 3000;
    // Sections 1 and 3 are shown, section 2 is not. The moved section is thus a hidden one that
    // changes places with a shown one.
    state.g_intSectionShown[0] = state.g_intSectionShown[2] = -1;
    commands.m_subPageCommand(QStringLiteral("ID_SectionDown"));
    // The last two numbers are the section's old and new place, counted from 1.
    EXPECT_EQ(engine.calls()[0].numbers, (std::vector<std::int32_t>{1, 2, 3}));
    EXPECT_EQ(state.g_lngSectionHeight[1], 3000);
    EXPECT_EQ(state.g_lngSectionHeight[2], 2000);
    // LabelSize1 holds the height of the current section, which is the moved one and brings its
    // 2000 along.
    EXPECT_EQ(state.LabelSize1, 2000);
    // Heights are set by zero-based index: the moved section's 2000 now at index 2, its
    // neighbour's 3000 at index 1.
    const QStringList expected{QStringLiteral("SetSpltHeight(2, 2000)"), QStringLiteral("SetSpltHeight(1, 3000)"),
                               QStringLiteral("g_subSpltSetSectionHeight(0, 1000)")};
    EXPECT_EQ(fakes.log.calls.mid(0, 3), expected);
    EXPECT_EQ(fakes.log.calls.count(QStringLiteral("g_subSpltSetSectionHeight(2, 2000)")), 1);
    EXPECT_EQ(fakes.log.calls.count(QStringLiteral("repaintSurface()")), 2);
    EXPECT_EQ(fakes.log.calls.last(), QStringLiteral("m_subSpltActivate(2)"));
    // The places flagged as shown before the move, 1 and 3, are loaded again; place 2 is passed
    // over, which also explains the two repaints.
    EXPECT_EQ(numbersOf("zevPageChange"), (std::vector<std::int32_t>{1, 3}));  // the shown sections reloaded
    EXPECT_EQ(state.g_lngModified, 1);
}

TEST_F(DesignerPages, UpOnTheFirstAndDownOnTheLastDoNothingAndMovesReportFailures) {
    start(1, 3);
    commands.m_subPageCommand(QStringLiteral("ID_PageUp"));
    start(3, 3);
    commands.m_subPageCommand(QStringLiteral("ID_PageDown"));
    EXPECT_TRUE(engine.calls().empty());
    EXPECT_TRUE(messages.shown.empty());
    EXPECT_EQ(state.g_lngModified, 0);

    commands.m_subPageCommand(QStringLiteral("ID_PageUp"));
    // start() last emptied the engine's record and the refused commands added nothing, so the move
    // from 3 to 2 is its first call.
    EXPECT_EQ(engine.calls()[0].numbers, (std::vector<std::int32_t>{1, 3, 2}));
    EXPECT_EQ(state.g_lngCurPage, 2);
    EXPECT_EQ(state.g_lngModified, 1);
    engine.scriptResult("zevPageMove", -2);
    commands.m_subPageCommand(QStringLiteral("ID_PageUp"));
    EXPECT_EQ(messages.shown.back().text, QStringLiteral("ページの移動に失敗しました。 -2"));
    // The current page follows only a move that the engine accepted.
    EXPECT_EQ(state.g_lngCurPage, 2);
}

TEST_F(DesignerPages, ReportPrintAndReadOnlyFormsRefuseTheEditingCommandsSilently) {
    // The mode is passed on as staticForm: the first round uses a form of sections, the second a
    // form of pages, and every id must be refused on both.
    for (int mode = 0; mode < 2; ++mode) {
        start(2, 3, mode);
        state.g_lngReportPrintMode = 1;
        for (const char* id : {"ID_PageNew", "ID_PageCopy", "ID_PageDelete", "ID_PageUp", "ID_PageDown", "ID_SectionNew",
                               "ID_SectionCopy", "ID_SectionDelete", "ID_SectionUp", "ID_SectionDown", "ID_Page"})
            commands.m_subPageCommand(QLatin1String(id));
        EXPECT_TRUE(engine.calls().empty());
        EXPECT_TRUE(messages.shown.empty());
        EXPECT_EQ(state.g_lngModified, 0);
        // The key change is refused only on a read-only form; it marks the form modified even when
        // the dialog is cancelled.
        state.g_strPageKey = QStringLiteral("K");
        commands.m_subPageCommand(QStringLiteral("ID_PageKeyChange"));
        EXPECT_EQ(fakes.log.calls, QStringList{QStringLiteral("showPageKeyForm(K)")});
        EXPECT_EQ(state.g_lngModified, 1);
        state.g_lngModified = 0;
        // Report-print mode is switched off so that the read-only flag alone has to do the
        // refusing.
        state.g_lngReportPrintMode = 0;
        state.g_lngReadOnly = 1;
        fakes.log.calls.clear();
        commands.m_subPageCommand(QStringLiteral("ID_SectionNameChange"));
        commands.m_subPageCommand(QStringLiteral("ID_PageDelete"));
        EXPECT_TRUE(fakes.log.calls.isEmpty());
        EXPECT_TRUE(engine.calls().empty());
        EXPECT_EQ(state.g_lngModified, 0);
        // start() leaves this flag as it is; without the reset the next round would begin
        // read-only and the key change would be refused there.
        state.g_lngReadOnly = 0;
    }
}

TEST_F(DesignerPages, KeyCopyPutsEveryKeyOnTheClipboardByteForByte) {
    const QString kanji = QStringLiteral("漢").repeated(16);  // exactly 32 bytes
    start(1, 3);
    state.g_lngReportPrintMode = 1;  // the copy works in every mode
    engine.scriptPageKeys({"A", "", *toCp932Lossless(kanji)});
    commands.m_subPageCommand(QStringLiteral("ID_PageKeyCopy"));
    ASSERT_TRUE(clipboard.ansiContent);
    // One line for each page: number, tab, key, CR LF. Page 2 has an empty key and still keeps its
    // line.
    EXPECT_EQ(*clipboard.ansiContent, pythonCp932(QStringLiteral("1\tA\r\n2\t\r\n3\t") + kanji + QStringLiteral("\r\n")));
    EXPECT_EQ(messages.shown.back(),
              (MessageRequest{QStringLiteral("ページキーをコピーしました。"), kMessageTitle, MessageIcon::Information}));

    // Bytes that are not CP932 go as they are; the section id has its own confirmation.
    start(1, 1, 0);
    engine.scriptPageKeys({"\x85\x40\xFF"});
    commands.m_subPageCommand(QStringLiteral("ID_SectionNameCopy"));
    // The bytes must reach the clipboard without passing through Unicode text; decoding them would
    // put a replacement character in their place, as in the page tree.
    EXPECT_EQ(*clipboard.ansiContent, QByteArray("1\t\x85\x40\xFF\r\n"));
    EXPECT_EQ(messages.shown.back().text, QStringLiteral("セクションキーをコピーしました。"));

    // A key the engine does not give, or a clipboard that refuses, ends in the failure box.
    engine.scriptResult("zevGetPageKey", -1);
    commands.m_subPageCommand(QStringLiteral("ID_SectionNameCopy"));
    EXPECT_EQ(messages.shown.back(),
              (MessageRequest{QStringLiteral("セクションキーの取得に失敗しました。"), kMessageTitle, MessageIcon::Critical}));
    start(1, 1);
    clipboard.refuse = true;
    commands.m_subPageCommand(QStringLiteral("ID_PageKeyCopy"));
    EXPECT_EQ(messages.shown.back().text, QStringLiteral("ページキーの取得に失敗しました。"));
}
