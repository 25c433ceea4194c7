// The page and section key dialog on fakes: the section uniqueness test on the key as stored, the
// 32-byte cut, the report-print mode, and the form information sent with the key.
#include <gtest/gtest.h>

#include "designer/core/common/ansi_text.h"
#include "designer/core/dialogs/page_key_form.h"
#include "designer/core/state/designer_state.h"
#include "designer/fakes/fake_engine_api.h"
#include "designer/fakes/fake_ports.h"
#include "designer/ui/dialogs/page_key_view.h"

#include <QLineEdit>
#include <QPushButton>
#include <QTest>

using namespace rpt::designer;

namespace {

// Checks what OK in the key dialog does, first on the form logic alone and at the end through its
// widget. The fixture scripts the keys the fake engine reports, makes page 2 current and records
// the two follow-up callbacks by name. An accepted key goes to the engine in zevPutFormInfo and
// into the state, marks the form modified and then runs the callbacks. A refused key leaves all of
// these alone and shows one message.
struct KeyFixture {
    DesignerState s;
    FakeEngineApi engine;
    RecordingMessages messages;
    QStringList steps;
    // Declared last because it takes references to the members above and its callbacks write to
    // steps.
    PageKeyForm form{s, {engine, messages, [this] { steps << "SetPageList"; }, [this] { steps << "ChangePage"; }}};

    // A section form of three sections, the second current.
    explicit KeyFixture(const QList<QByteArray>& keys = {"A", "B", ""}, std::int32_t staticForm = 0) {
        s.g_lngStaticForm = staticForm;
        // The count follows the list, so a test sets the number of pages simply by the keys it
        // passes.
        s.g_lngPageCount = static_cast<std::int32_t>(keys.size());
        s.g_lngCurPage = 2;
        // Pages count from 1 and the list from 0, so page 2 has the key at index 1; value() gives
        // an empty key if the list is shorter.
        s.g_strPageKey = QString::fromLatin1(keys.value(1));
        engine.scriptPageKeys(keys);
    }
    // Null when nothing was sent to the engine, which is how the tests recognise a refused key.
    const FakeEngineApi::Call* put() const { return engine.firstCall("zevPutFormInfo"); }
};

}  // namespace

TEST(PageKeyForm, SectionKeysAreComparedAsTheyWillBeStored) {
    // keys are what the engine holds for three sections, typed is entered for the second one, and
    // stored is whether OK should accept it.
    struct Case {
        QList<QByteArray> keys;
        QString typed;
        bool stored;
    };
    const Case cases[] = {
        {{"A", "B", "C"}, "A", false},      // another section's key
        {{"A", "B", "C"}, "A ", false},     // trailing blank: stored as "A"
        {{"A ", "B", "C"}, " A", false},    // the stored key trimmed too
        {{"A", "B", "C"}, "B", true},       // its own key again
        {{"A", "B", "C"}, "a", true},       // case counts
        {{"A", "B", ""}, "", false},        // empty beside another empty key
        {{"A", "", "C"}, "", true},         // its own empty key
    };
    for (const Case& c : cases) {
        // A new fixture for each case, so calls, messages and the modified flag start from
        // nothing.
        KeyFixture f(c.keys);
        EXPECT_EQ(f.form.CommandOk_Click(c.typed), c.stored) << c.typed.toStdString();
        if (c.stored) {
            ASSERT_NE(f.put(), nullptr);
            EXPECT_EQ(f.put()->bytes[0], c.typed.trimmed().toLatin1());
            // The order matters here: the page list is refreshed before the section is opened
            // again.
            EXPECT_EQ(f.steps, (QStringList{"SetPageList", "ChangePage"}));
            EXPECT_EQ(f.s.g_lngModified, 1);
            EXPECT_TRUE(f.messages.shown.empty());
        } else {
            // A refusal must come before any effect: nothing sent, no callback run and the form
            // not marked as modified.
            EXPECT_EQ(f.put(), nullptr);
            EXPECT_TRUE(f.steps.isEmpty());
            EXPECT_EQ(f.s.g_lngModified, 0);
            ASSERT_EQ(f.messages.shown.size(), 1u);
            EXPECT_EQ(f.messages.shown[0],
                      (MessageRequest{kSectionKeyTaken, kSectionKeyTitle, MessageIcon::None, MessageButtons::Ok}));
        }
    }
}

TEST(PageKeyForm, PageKeysAreNeverTestedAndLongKeysAreCutAtACharacter) {
    KeyFixture f({"X", "P2", "X"}, 1);
    // The 16 characters fill the 32 bytes exactly, so the letter would be byte 33 and is dropped.
    const QString typed = QString(16, QChar(0x660E)) + QLatin1Char('Z');  // 16 double-byte characters and a letter
    EXPECT_TRUE(f.form.CommandOk_Click(typed));
    // The state gets the shortened key, the same one the engine was sent, not the text as typed.
    EXPECT_EQ(f.s.g_strPageKey, QString(16, QChar(0x660E)));
    ASSERT_NE(f.put(), nullptr);
    EXPECT_EQ(f.put()->bytes[0].size(), 32);
    EXPECT_EQ(f.steps, QStringList{"SetPageList"}) << "a page form reopens no section";
    const auto names = f.engine.callNames();
    // The other pages' keys are not even fetched, so the test for duplicates is skipped rather
    // than passed.
    EXPECT_EQ(std::count(names.begin(), names.end(), "zevGetPageKey"), 0);

    // Pages 1 and 3 already share "X", and page 2 may take it too; on a section form this would be
    // refused.
    KeyFixture taken({"X", "P2", "X"}, 1);
    EXPECT_TRUE(taken.form.CommandOk_Click(QStringLiteral("X"))) << "page keys may repeat";
}

TEST(PageKeyForm, ReportPrintModeStoresNothingAndTheFormKindNamesTheCaption) {
    KeyFixture f;
    f.s.g_lngReportPrintMode = 1;
    // "NEW" is no other section's key, so only the print mode can be what stops it.
    EXPECT_FALSE(f.form.CommandOk_Click(QStringLiteral("NEW")));
    EXPECT_TRUE(f.engine.calls().empty());
    EXPECT_EQ(f.s.g_strPageKey, QStringLiteral("B"));
    EXPECT_EQ(f.form.caption(), kSectionKeyCaption);
    // The same form object gives the other caption, so the caption is worked out from the state at
    // each call.
    f.s.g_lngStaticForm = 1;
    EXPECT_EQ(f.form.caption(), kPageKeyCaption);
    EXPECT_TRUE(f.form.okEnabled());
    // okEnabled() was still true with the print mode on; the read-only flag is what turns it off.
    f.s.g_lngReadOnly = 1;
    EXPECT_FALSE(f.form.okEnabled());
}

TEST(PageKeyForm, ASectionFormSendsItsExtentsWithTheKey) {
    KeyFixture f;
    f.s.g_lngPageExtent = {20000, 30000};
    f.s.g_lngDrawExtent = {18000, 2500};
    // Differs from the page extent's 20000, so sending the paper width in its place would be
    // noticed.
    f.s.g_lngPaperAttr.PaperWidth = 11906;
    ASSERT_TRUE(f.form.CommandOk_Click(QStringLiteral("K")));
    ASSERT_NE(f.put(), nullptr);
    const std::vector<std::int32_t>& n = f.put()->numbers;
    // Page extent first, then draw extent, each as width and height; four different values make a
    // swap visible.
    EXPECT_EQ((std::vector<std::int32_t>{n[3], n[4], n[5], n[6]}), (std::vector<std::int32_t>{20000, 30000, 18000, 2500}));
}

TEST(PageKeyView, EnterStoresTheKeyAndCancelLeavesItAlone) {
    KeyFixture f;
    {
        // Both callbacks are left empty; the key stored at the end of this test goes through
        // without them.
        ui::PageKeyView view(f.s, {f.engine, f.messages, nullptr, nullptr}, f.s.g_strPageKey, nullptr);
        view.show();
        EXPECT_EQ(view.windowTitle(), kSectionKeyCaption);
        EXPECT_EQ(view.keyBox()->text(), QStringLiteral("B"));
        // Edits the box first, so that Cancel has something to discard.
        view.keyBox()->setText(QStringLiteral("NEW"));
        view.findChild<QPushButton*>(QStringLiteral("CommandCancel"))->click();
        EXPECT_FALSE(view.isVisible());
    }
    EXPECT_TRUE(f.engine.calls().empty());
    EXPECT_EQ(f.s.g_strPageKey, QStringLiteral("B"));
    EXPECT_EQ(f.s.g_lngModified, 0);

    ui::PageKeyView view(f.s, {f.engine, f.messages, nullptr, nullptr}, f.s.g_strPageKey, nullptr);
    view.show();
    // A double click over the first word takes the whole key.
    view.keyBox()->setText(QStringLiteral("KEY 2 B"));
    // The point lies 6 pixels in at mid-height, over "KEY"; ordinary word selection would take
    // that word alone.
    QTest::mouseDClick(view.keyBox(), Qt::LeftButton, Qt::NoModifier, QPoint(6, view.keyBox()->height() / 2));
    EXPECT_EQ(view.keyBox()->selectedText(), QStringLiteral("KEY 2 B"));
    view.keyBox()->setText(QStringLiteral("A"));  // another section's
    QTest::keyClick(view.keyBox(), Qt::Key_Return);
    // After a refusal the dialog stays open with its one message, so another key can be typed into
    // the same box.
    EXPECT_TRUE(view.isVisible());
    EXPECT_EQ(f.messages.shown.size(), 1u);
    view.keyBox()->setText(QStringLiteral("NEW"));
    QTest::keyClick(view.keyBox(), Qt::Key_Return);
    EXPECT_FALSE(view.isVisible());
    EXPECT_EQ(f.s.g_strPageKey, QStringLiteral("NEW"));
}
