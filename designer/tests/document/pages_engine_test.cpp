// Field names and pages through the real engine: names proposed and ordered on a page with
// fields, the page and section commands on the engine's page table, and a form made through the
// commands, saved, listed and printed page by page.
#include <gtest/gtest.h>

#include "designer/core/common/ansi_text.h"
#include "designer/core/document/document_pages.h"
#include "designer/core/document/field_names.h"
#include "designer/core/document/page_commands.h"
#include "designer/core/state/designer_state.h"
#include "designer/core/state/drawing_attributes.h"
#include "designer/fakes/fake_neighbours.h"
#include "designer/fakes/fake_page_views.h"
#include "designer/fakes/fake_ports.h"
#include "designer/fakes/fake_status_display.h"
#include "engine_forms.h"
#include "linked_engine_api.h"
#include "print_road.h"
#include "test_paths.h"

using namespace rpt::designer;

namespace {

// Fixture that runs the designer's document code against a linked engine while messages, cursor,
// clipboard and neighbours are recording fakes. A test fills the shared DesignerState, turns it
// into a record and puts that record on the engine's current page; the classes under test then
// read the same state and engine. The state holds the pending attributes and the engine holds the
// form, so a check on engine output shows what was really stored.
class EngineFixture : public ::testing::Test {
protected:
    // The handle has to exist before the global and form information can be put. A failed
    // assertion here makes gtest skip the test body, but TearDown still runs.
    void SetUp() override {
        ASSERT_GT(engine.create(), 0);
        GlobalInfo global;
        global.workFile = testRoot() + QStringLiteral("/pages.work");
        global.tempFile = testRoot() + QStringLiteral("/pages.temp");
        ASSERT_EQ(engine.putGlbInfo(global), 0);
        ASSERT_EQ(engine.putFormInfo(a4Info(QString())), 0);
        ResetV7Attributes(state);
        ports.messages = &messages;
        ports.cursor = &cursor;
        ports.clipboard = &clipboard;
    }
    void TearDown() override { engine.release(); }

    // The key becomes the page key of the form information; an empty QString leaves the page
    // without one.
    static FormInfo a4Info(const QString& key) { return a4FormInfo(key); }
    // A data field of the name on the current page.
    void putField(const QString& name, std::int32_t y = 1440) {
        // Kind and rectangle go into the state first, because GetDataInfo builds the record from
        // there. Callers pass y 1440, 2880 and 4320, an inch apart in twips, so the 400 high
        // fields do not overlap.
        state.g_intFieldKind = 1;
        state.g_lngSelX = {1440, y, 2880, 400};
        DataInfo r{};
        ASSERT_EQ(GetDataInfo(state, r), AttributeResult::Ok);
        // The name is the first of the tab-separated parts of the text. An ASSERT in a void helper
        // leaves only the helper, so the calling test carries on after the failure.
        ASSERT_EQ(engine.dataPut(r, state.g_udtEffectInfo, name + QStringLiteral("\t\t\t\t0\t")), 0);
    }
    // A text object on the current page.
    void putText(const QString& text) {
        // The rectangle and font size must be in the state before GetTextInfo reads it; textPut
        // then fills in the byte length of the text itself.
        state.g_lngSelX = {1440, 2880, 6000, 600};
        state.g_lngTextAttr.FontSize = 200;
        TextInfo r{};
        ASSERT_EQ(GetTextInfo(state, r), AttributeResult::Ok);
        ASSERT_EQ(engine.textPut(r, state.g_udtEffectInfo, text), 0);
    }

    // These live in the base fixture so that they are constructed before, and destroyed after, the
    // members of derived fixtures that are built on them.
    LinkedEngineApi engine;
    DesignerState state;
    FakeNeighbours fakes;
    RecordingMessages messages;
    RecordingCursor cursor;
    FakeClipboard clipboard;
    Ports ports;
};

}  // namespace

// With no field on the page the proposal is the bare TEXT, and GetFieldInfo shows a message
// instead of calling the neighbour. The later parts rely on that one message staying the only one.
TEST_F(EngineFixture, FieldNamesAreProposedUniqueAndOrderedByTheEngine) {
    FieldNames f(state, engine, ports, fakes.neighbours());
    EXPECT_EQ(f.MakeNewFieldName(20), QStringLiteral("TEXT"));
    f.GetFieldInfo();
    ASSERT_EQ(messages.shown.size(), 1u);
    EXPECT_EQ(messages.shown[0].text, kNoFieldsForInfo);

    putField(QStringLiteral("TEXT_3"));
    putField(QStringLiteral("CUST01"), 2880);
    putField(QStringLiteral("金額"), 4320);
    // The proposal counts on from the last name used for the kind: TEXT_2 leads to TEXT_3, which
    // is on the page, so TEXT_4 is offered.
    state.g_strLastFieldNames[20] = QStringLiteral("TEXT_2");
    EXPECT_EQ(f.MakeNewFieldName(20), QStringLiteral("TEXT_4"));
    state.g_strLastFieldNames[20] = QStringLiteral("CUST00");
    // The number keeps its two digits while counting: CUST00, then the taken CUST01, then CUST02.
    EXPECT_EQ(f.MakeNewFieldName(20), QStringLiteral("CUST02"));  // CUST01 is on the page
    EXPECT_EQ(f.MakeNewFieldName(5), QString());

    f.ChangeFieldOrder(0);
    // The engine first reports the fields in the order they were put. The list holds CP932 bytes,
    // so the Japanese name is converted before it is compared.
    ASSERT_EQ(f.fieldOrder().names(), (QList<QByteArray>{"TEXT_3", "CUST01", *toCp932Lossless(QStringLiteral("金額"))}));
    // Moving index 2 to index 0 changes the local list only. SetSortedFieldNames sends it to the
    // engine, and the second ChangeFieldOrder loads it again, so the expectation checks the order
    // the engine kept.
    f.fieldOrder().ListField.move(2, 0);
    f.SetSortedFieldNames();
    f.ChangeFieldOrder(0);
    EXPECT_EQ(f.fieldOrder().names(), (QList<QByteArray>{*toCp932Lossless(QStringLiteral("金額")), "TEXT_3", "CUST01"}));

    f.GetFieldInfo();
    ASSERT_EQ(fakes.log.calls.size(), 1);
    EXPECT_TRUE(fakes.log.calls[0].startsWith(QStringLiteral("showFieldInfo(")));
    EXPECT_TRUE(fakes.log.calls[0].contains(QStringLiteral("TEXT\t金額"))) << fakes.log.calls[0].toStdString();
    EXPECT_TRUE(fakes.log.calls[0].contains(QStringLiteral("TEXT\tCUST01")));
    // Still the single message from the empty page: with fields present the information goes to
    // the neighbour only.
    EXPECT_EQ(messages.shown.size(), 1u);
}

namespace {

// The page operations on the real engine; the form information is read back from it at every
// page change, the other views are recording fakes.
class PagesThroughEngine : public EngineFixture {
protected:
    // The base SetUp comes first because reading the form information needs a created engine with
    // a form in it. The page number is set before the read, and the count of 1 is the starting
    // point for the page numbers in the tests.
    void SetUp() override {
        EngineFixture::SetUp();
        operations.read = [this] { return ReadFormAndFileInfo(state, engine); };
        state.g_lngCurPage = 1;
        ASSERT_EQ(ReadFormAndFileInfo(state, engine), 0);
        ASSERT_EQ(state.g_lngPageCount, 1);
        messages.answers.clear();
    }
    // Pages added with New after the current one, each given its key as the key dialog would.
    void addPages(const QStringList& keys) {
        // New inserts after the current page and moves to the new one, so the keys end up in list
        // order: from K1, adding K2 and K3 gives K1, K2, K3.
        for (const QString& key : keys) {
            commands.m_subPageCommand(QStringLiteral("ID_PageNew"));
            setKey(key);
        }
    }
    // Writes the key of the current page to both the engine and the state, which would otherwise
    // disagree until the next read.
    void setKey(const QString& key) {
        ASSERT_EQ(engine.putFormInfo(a4Info(key)), 0);
        state.g_strPageKey = key;
    }
    // Takes the page count from the engine rather than the state, so it checks the page table
    // independently. Pages count from 1, and a key that cannot be read appears as "?" and fails
    // the comparison.
    QStringList keys() {
        QStringList out;
        FileInfo file;
        EXPECT_EQ(engine.getFileInfo(file), 0);
        for (std::int32_t n = 1; n <= file.pageCount; ++n) out << fromCp932(engine.pageKeyBytes(n).value_or("?"));
        return out;
    }

    RecordingPageViews views{fakes.log};
    FakePageChangeOperations operations{fakes.log};
    RecordingStatusDisplay status;
    // Members are initialised in the order they are declared: pages takes fields, and commands
    // takes pages, so these three must stay in this order.
    FieldNames fields{state, engine, ports, fakes.neighbours()};
    DocumentPages pages{state, engine, fields, {portsWithYes(), fakes.neighbours(), &operations, &views, &status}};
    PageCommands commands{state, engine, pages, {portsWithYes(), fakes.neighbours(), &views}};

private:
    // A separate set of ports whose message box answers Yes, so that a command that asks first
    // goes ahead. Cursor and clipboard are shared with the base fixture.
    Ports portsWithYes() {
        Ports p;
        p.messages = &yes;
        p.cursor = &cursor;
        p.clipboard = &clipboard;
        return p;
    }
    RecordingMessages yes{MessageAnswer::Yes};

protected:
    // Messages from the page commands land in yes, not in the base fixture's messages.
    const std::vector<MessageRequest>& shown() const { return yes.shown; }
};

}  // namespace

TEST_F(PagesThroughEngine, NewDeleteUpAndDownWorkOnTheEnginesPageTable) {
    setKey(QStringLiteral("K1"));
    addPages({QStringLiteral("K2"), QStringLiteral("K3"), QStringLiteral("K4"), QStringLiteral("K5")});
    ASSERT_EQ(keys(), (QStringList{"K1", "K2", "K3", "K4", "K5"}));
    pages.ChangePage(3, 0);
    ASSERT_EQ(state.g_strPageKey, QStringLiteral("K3"));
    commands.m_subPageCommand(QStringLiteral("ID_PageNew"));
    // New on page 3 makes the new page number 4 with an empty key and shifts K4 and K5 to 5 and 6.
    // State, scroll bar and tree must all follow the engine.
    EXPECT_EQ(keys(), (QStringList{"K1", "K2", "K3", "", "K4", "K5"}));
    EXPECT_EQ(state.g_lngPageCount, 6);
    EXPECT_EQ(state.g_lngCurPage, 4);
    EXPECT_EQ(state.g_strPageKey, QString());
    EXPECT_EQ(pages.VScrollPage().maximum(), 6);
    EXPECT_EQ(pages.TreeView1().rowCount(pages.TreeView1().index(0, 0)), 6);

    // Up and Down swap the keys and follow the moved page.
    setKey(QStringLiteral("NEW"));
    commands.m_subPageCommand(QStringLiteral("ID_PageUp"));
    EXPECT_EQ(keys(), (QStringList{"K1", "K2", "NEW", "K3", "K4", "K5"}));
    EXPECT_EQ(state.g_lngCurPage, 3);
    EXPECT_EQ(state.g_strPageKey, QStringLiteral("NEW"));
    // From page 3, two Downs swap NEW with K3 and then with K4, which puts it on page 5.
    commands.m_subPageCommand(QStringLiteral("ID_PageDown"));
    commands.m_subPageCommand(QStringLiteral("ID_PageDown"));
    EXPECT_EQ(keys(), (QStringList{"K1", "K2", "K3", "K4", "NEW", "K5"}));
    EXPECT_EQ(state.g_lngCurPage, 5);

    // Deleting the last page shows the one before it; deleting down to one page, then refused.
    pages.ChangePage(6, 0);
    commands.m_subPageCommand(QStringLiteral("ID_PageDelete"));
    EXPECT_EQ(keys(), (QStringList{"K1", "K2", "K3", "K4", "NEW"}));
    EXPECT_EQ(state.g_lngCurPage, 5);
    EXPECT_EQ(state.g_strPageKey, QStringLiteral("NEW"));
    // Five pages are left and the last is current, so four deletions take NEW, K4, K3 and K2 in
    // turn.
    for (int i = 0; i < 4; ++i) commands.m_subPageCommand(QStringLiteral("ID_PageDelete"));
    EXPECT_EQ(keys(), QStringList{"K1"});
    // Earlier commands may have shown messages, so the refusal is checked as exactly one more.
    const std::size_t before = shown().size();
    commands.m_subPageCommand(QStringLiteral("ID_PageDelete"));
    ASSERT_EQ(shown().size(), before + 1);
    EXPECT_EQ(shown().back().icon, MessageIcon::Exclamation);
    EXPECT_EQ(keys(), QStringList{"K1"});
    for (const MessageRequest& m : shown()) EXPECT_NE(m.icon, MessageIcon::Critical) << m.text.toStdString();
}

TEST_F(PagesThroughEngine, DeletingTheLastOfThreePagesShowsPageTwo) {
    setKey(QStringLiteral("A"));
    addPages({QStringLiteral("B"), QStringLiteral("C")});
    ASSERT_EQ(state.g_lngCurPage, 3);
    commands.m_subPageCommand(QStringLiteral("ID_PageDelete"));
    EXPECT_EQ(state.g_lngCurPage, 2);
    EXPECT_EQ(state.g_lngPageCount, 2);
    EXPECT_EQ(state.g_strPageKey, QStringLiteral("B"));
    EXPECT_EQ(pages.VScrollPage().value(), 2);
    EXPECT_EQ(pages.TreeView1().selectedKey(), QStringLiteral("P2"));
}

TEST_F(PagesThroughEngine, TwentySectionsRefuseNewAndCopy) {
    ASSERT_EQ(engine.setVersion(901), 0);
    state.g_lngStaticForm = 0;
    // Nineteen direct inserts join the existing page to make 20. They bypass the commands, so the
    // state's count and the scroll bar's range are set by hand below.
    for (std::int32_t n = 2; n <= 20; ++n) ASSERT_EQ(engine.pageInsert(n), 0);
    state.g_lngPageCount = 20;
    pages.VScrollPage().setMaximum(20);
    for (const char* id : {"ID_SectionNew", "ID_SectionCopy"}) {
        commands.m_subPageCommand(QLatin1String(id));
        EXPECT_EQ(shown().back().text, kNoMoreSections);
        // The refusal must come before anything is inserted: the engine still has 20 pages.
        EXPECT_EQ(keys().size(), 20);
    }
}

// Three pages with a text each, made and reordered through the commands, saved by the engine,
// listed by tfmdump and printed by the runtime page by page.
TEST_F(PagesThroughEngine, PagesMadeAndReorderedThroughTheCommandsPrintInTheNewOrder) {
    setKey(QStringLiteral("ALPHA"));
    // putText writes to the current page, so each text is put before the next page is added.
    putText(QStringLiteral("AlphaPage"));
    addPages({QStringLiteral("BETA")});
    putText(QStringLiteral("BetaPage"));
    addPages({QStringLiteral("GAMMA")});
    putText(QStringLiteral("GammaPage"));
    // GAMMA to the front; a copy of it made and deleted again on the way.
    commands.m_subPageCommand(QStringLiteral("ID_PageUp"));
    commands.m_subPageCommand(QStringLiteral("ID_PageUp"));
    commands.m_subPageCommand(QStringLiteral("ID_PageCopy"));
    ASSERT_EQ(keys(), (QStringList{"GAMMA", "GAMMA", "ALPHA", "BETA"}));
    // Both candidates have the key GAMMA, so the keys alone cannot show that the remaining page
    // kept its content; the printed text further down does.
    commands.m_subPageCommand(QStringLiteral("ID_PageDelete"));
    ASSERT_EQ(keys(), (QStringList{"GAMMA", "ALPHA", "BETA"}));
    EXPECT_EQ(state.g_lngModified, 1);

    const QString form = testRoot() + QStringLiteral("/pages_road.tfm");
    ASSERT_EQ(engine.formFileWrite(form), 0);
    const std::string dump = toolOutput(std::string(RPT_TFMDUMP_PATH) + " '" + form.toStdString() + "'");
    // Each search string holds both page number and key, so a page in the wrong place is not
    // found.
    const std::size_t gamma = dump.find("page 1 \"GAMMA\""), alpha = dump.find("page 2 \"ALPHA\""),
                      beta = dump.find("page 3 \"BETA\"");
    EXPECT_NE(gamma, std::string::npos) << dump;
    EXPECT_NE(alpha, std::string::npos) << dump;
    EXPECT_NE(beta, std::string::npos) << dump;

    const std::string pdf = testRootStd() + "/pages_road.pdf";
    const print_road::Printed printed = print_road::printForm(RPT_RPTC_PATH, form.toStdString(), pdf, testRootStd());
    ASSERT_TRUE(printed.ok) << printed.error;
    EXPECT_PDF_VALID(pdf);
    EXPECT_NE(toolOutput("pdfinfo '" + pdf + "'").find("Pages:           3"), std::string::npos);
    const char* expected[] = {"GammaPage", "AlphaPage", "BetaPage"};
    // Nine checks: each page must contain its own text and neither of the other two, so page 1 has
    // GammaPage but not AlphaPage or BetaPage.
    for (int page = 1; page <= 3; ++page) {
        const std::string text = print_road::pdfText(pdf, page);
        for (int other = 1; other <= 3; ++other)
            EXPECT_EQ(text.find(expected[other - 1]) != std::string::npos, other == page) << "page " << page << ": " << text;
    }
}
