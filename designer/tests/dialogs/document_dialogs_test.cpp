// The file information, password and new-form dialog models on recording fakes: placement, the
// default line-break lists, the boxes' limits and Enter order, OK's steps and ｷｬﾝｾﾙ's question; the
// password checks in their order; the new form's state table, call order and engine failures.
#include <gtest/gtest.h>

#include <QTemporaryDir>

#include "designer/core/common/ansi_text.h"
#include "designer/core/dialogs/file_info_dialog.h"
#include "designer/core/dialogs/new_file_dialog.h"
#include "designer/core/dialogs/password_dialogs.h"
#include "designer/core/document/document_pages.h"
#include "designer/core/document/field_names.h"
#include "designer/core/document/file_commands.h"
#include "designer/core/shell/global_defaults.h"
#include "designer/core/shell/tool_registry.h"
#include "designer/core/state/designer_state.h"
#include "designer/fakes/fake_engine_api.h"
#include "designer/fakes/fake_page_views.h"
#include "designer/fakes/fake_ports.h"
#include "designer/fakes/fake_shell.h"
#include "designer/fakes/fake_status_display.h"
#include "python_cp932.h"

using namespace rpt::designer;

namespace {

// The texts in the order they were shown, so a comparison checks number and order at once.
QStringList dialogTexts(const RecordingMessages& messages) {
    QStringList out;
    for (const auto& m : messages.shown) out << m.text;
    return out;
}

// Spells the expected lists as numbers, where characters that look alike can't be confused. Each
// point becomes one UTF-16 unit, so values above 0xFFFF would be cut; the lists below have none.
QString fromCodePoints(std::initializer_list<char32_t> points) {
    QString s;
    for (char32_t c : points) s += QChar(static_cast<char16_t>(c));
    return s;
}

// The dialog is constructed before the constructor's body fills the state, which works because
// open() reads the state into the boxes. A test that changes the state must therefore do so before
// open(). Questions are answered No unless a test says otherwise.
struct FileInfoFixture {
    DesignerState s;
    FakeEngineApi engine;
    FakeNeighbours fakes;
    RecordingMessages messages{MessageAnswer::No};
    ToolRegistry tools;
    FileInfoDialog dialog{s, engine, {&fakes.canvas, &fakes.panels, nullptr, &tools, &messages}};

    FileInfoFixture() {
        s.g_strFormName = QStringLiteral("請求書");
        s.g_strFormCreator = QStringLiteral("経理");
        s.g_strFormDescription = QStringLiteral("月末の請求");
        s.KinsokuCharHead = QStringLiteral("、。");
        s.KinsokuCharTail = QStringLiteral("「");
        s.ColorMode = 1;
        engine.create();
    }
};

TEST(FileInfoDialog, FirstOpeningIsCentredLaterOnesAtTheDesignedPlace) {
    FileInfoFixture f;
    const ScreenMetrics screen{28800, 17280, 15, 15};
    const WindowRect owner{1500, 1500, 18000, 12000};
    f.dialog.open();
    // Centred at the size it shows with, here taller than designed.
    EXPECT_EQ(f.dialog.place(owner, 7410, 4800, screen), (WindowRect{6795, 5100, 7410, 4800}));
    // A new object on the same state is already treated as a later opening, so the memory of the
    // first one doesn't live in the dialog object.
    FileInfoDialog second{f.s, f.engine, {}};
    second.open();
    EXPECT_EQ(second.place(owner, 7410, 4800, screen), (WindowRect{3105, 2700, 7410, 4800}));
}

TEST(FileInfoDialog, DefaultListsAreThePartsCharactersAndCancelThenAsks) {
    FileInfoFixture f;
    f.dialog.open();
    EXPECT_TRUE(f.dialog.cancel());  // nothing changed: no question
    EXPECT_TRUE(f.messages.shown.empty());
    f.dialog.clickDefaults();
    const QString head = fromCodePoints(
        {0x3001, 0x3002, 0xFF0C, 0xFF0E, 0x30FB, 0xFF1A, 0xFF1B, 0xFF1F, 0xFF01, 0x309B, 0x309C, 0x30FD, 0x30FE, 0x309D,
         0x309E, 0x3005, 0x30FC, 0x2019, 0xFF09, 0x3015, 0xFF3D, 0xFF5D, 0x3009, 0x300B, 0x300D, 0x300F, 0x3011, 0x00B0,
         0x0027, 0x2032, 0x2033, 0x2103, 0xFFE0, 0xFF05, 0x3041, 0x3043, 0x3045, 0x3047, 0x3049, 0x3063, 0x3083, 0x3085,
         0x3087, 0x308E, 0x30A1, 0x30A3, 0x30A5, 0x30A7, 0x30A9, 0x30C3, 0x30E3, 0x30E5, 0x30E7, 0x30EE, 0x30F5, 0x30F6,
         0x0021, 0x0025, 0x0029, 0x002C, 0x002E, 0x003A, 0x003B, 0x003F, 0x005D, 0x007D, 0xFF61, 0xFF63, 0xFF64, 0xFF65,
         0xFF67, 0xFF68, 0xFF69, 0xFF6A, 0xFF6B, 0xFF6C, 0xFF6D, 0xFF6E, 0xFF6F, 0xFF70, 0xFF9E, 0xFF9F});
    const QString tail = fromCodePoints({0x2018, 0xFF08, 0x3014, 0xFF3B, 0xFF5B, 0x3008, 0x300A, 0x300C, 0x300E,
                                         0x3010, 0xFFE5, 0xFF04, 0x0024, 0x0028, 0x005B, 0x005C, 0x007B, 0xFF62});
    EXPECT_EQ(f.dialog.controls().box(FileInfoBox::KinsokuHead), head);
    EXPECT_EQ(f.dialog.controls().box(FileInfoBox::KinsokuTail), tail);
    // Of the 82 characters 55 take two bytes and 27 take one: 110 + 27 = 137, within the box's
    // limit of 192. The tail list has 12 and 6, so 24 + 6 = 30 of 64. Python's codec gives the
    // sizes independently of LenAnsi.
    EXPECT_EQ(pythonCp932(head).size(), 137);
    EXPECT_EQ(pythonCp932(tail).size(), 30);
    EXPECT_EQ(LenAnsi(head), 137);
    EXPECT_EQ(LenAnsi(tail), 30);
    // The boxes now differ from the state, so cancel() asks first. Its result says whether the
    // dialog may close.
    EXPECT_FALSE(f.dialog.cancel());  // answered No: the dialog stays
    ASSERT_EQ(f.messages.shown.size(), 1u);
    EXPECT_EQ(f.messages.shown[0], (MessageRequest{kFileInfoCancelQuestion, QStringLiteral("ファイル情報"),
                                                   MessageIcon::None, MessageButtons::YesNo}));
    EXPECT_EQ(f.s.KinsokuCharHead, QStringLiteral("、。"));  // nothing stored
    f.messages.answers = {MessageAnswer::Yes};
    EXPECT_TRUE(f.dialog.cancel());
}

TEST(FileInfoDialog, TrailingBlankCountsForCancelAndIsTrimmedByOk) {
    FileInfoFixture f;
    f.dialog.open();
    ASSERT_TRUE(f.dialog.editText(FileInfoBox::FormName, QStringLiteral("請求書 ")));
    // The boxes are compared with the state as typed, so one blank more counts as a change and
    // brings the question.
    EXPECT_FALSE(f.dialog.cancel());
    EXPECT_EQ(f.messages.shown.size(), 1u);
    // Blanks at both ends, so the value stored below shows that leading ones are trimmed too.
    ASSERT_TRUE(f.dialog.editText(FileInfoBox::KinsokuTail, QStringLiteral(" 「（ ")));
    ASSERT_TRUE(f.dialog.ok());
    EXPECT_EQ(f.s.g_strFormName, QStringLiteral("請求書"));
    EXPECT_EQ(f.s.KinsokuCharTail, QStringLiteral("「（"));
    EXPECT_EQ(f.s.g_lngModified, 1);
    // The engine gets the new values before the canvas is redrawn; the other way round the redraw
    // would still show the old ones.
    EXPECT_EQ(f.fakes.log.calls, (QStringList{"PutEngineInfo()", "RedrawCanvas()"}));
    EXPECT_EQ(f.s.g_lngFullRedraw, 1);
}

TEST(FileInfoDialog, ColourModeOffResetsTheColoursAtEveryOkAndPrintModeReachesTheTool) {
    FileInfoFixture f;
    // Gives the tool a known state, so that the 1 expected after OK comes from the dialog.
    f.tools.setState(QStringLiteral("ID_PrintMode"), 0);
    f.s.ColorMode = 0;
    // Colour mode is off before both rounds, so the second one shows that the reset doesn't depend
    // on the mode having just been changed. The properties are shown again once a round, hence
    // round + 1.
    for (int round = 0; round < 2; ++round) {
        f.s.g_lngForeColor = {0x0000FF, 0x00FF00};
        f.dialog.open();
        EXPECT_FALSE(f.dialog.controls().colorMode);
        // The second flag is colour mode and the third print mode, as the values checked after
        // each OK show.
        f.dialog.setFlags(false, false, true);
        ASSERT_TRUE(f.dialog.ok());
        // Black text on white, whatever colours were set before.
        EXPECT_EQ(f.s.g_lngForeColor.ForeColor, 0);
        EXPECT_EQ(f.s.g_lngForeColor.BackColor, 0xFFFFFF);
        EXPECT_EQ(f.fakes.log.calls.count(QStringLiteral("ShowDefaultProperties()")), round + 1);
    }
    EXPECT_EQ(f.s.PrintMode, 1);
    EXPECT_EQ(f.tools.tool(QStringLiteral("ID_PrintMode")).state, 1);
    // Colour mode on keeps the colours.
    f.s.g_lngForeColor = {0x0000FF, 0x00FF00};
    f.dialog.open();
    f.dialog.setFlags(false, true, false);
    ASSERT_TRUE(f.dialog.ok());
    EXPECT_EQ(f.s.g_lngForeColor.ForeColor, 0x0000FF);
    EXPECT_EQ(f.tools.tool(QStringLiteral("ID_PrintMode")).state, 0);
}

TEST(FileInfoDialog, ReadOnlyFormDisablesOkButCancelStillAsks) {
    FileInfoFixture f;
    f.s.g_lngReadOnly = 1;
    f.dialog.open();
    EXPECT_FALSE(f.dialog.controls().okEnabled);
    ASSERT_TRUE(f.dialog.editText(FileInfoBox::Creator, QStringLiteral("別人")));
    // ok() refuses by itself on a read-only form. The disabled button is therefore not the one
    // thing that keeps the state and the engine unchanged.
    EXPECT_FALSE(f.dialog.ok());
    EXPECT_EQ(f.s.g_strFormCreator, QStringLiteral("経理"));
    EXPECT_EQ(f.s.g_lngModified, 0);
    EXPECT_TRUE(f.fakes.log.calls.isEmpty());
    // The edit was possible although it can't be stored, and leaving still asks about it.
    EXPECT_FALSE(f.dialog.cancel());
    EXPECT_EQ(f.messages.shown.size(), 1u);
    // Enter in the last box cannot reach the disabled OK; it goes to ｷｬﾝｾﾙ.
    std::int16_t enter = 13;
    // On a form that can be changed, the same key in the same box leads to OK, as the table in the
    // next test has it.
    EXPECT_EQ(f.dialog.keyPress(FileInfoBox::KinsokuTail, enter), FileInfoFocus::Cancel);
}

// The limits count bytes of the ANSI form, not characters, so a double-byte character uses up two.
// Keys are judged against the text already in the box, pastes by the whole text that would result.
TEST(FileInfoDialog, KeysAndPastesAreJudgedByTheBoxesByteLimits) {
    FileInfoFixture f;
    f.dialog.open();
    struct Row {
        FileInfoBox box;
        std::int32_t limit;
        FileInfoFocus enterTo;
    };
    const Row rows[] = {
        {FileInfoBox::FormName, 32, FileInfoFocus::Creator},
        {FileInfoBox::Creator, 32, FileInfoFocus::Description},
        {FileInfoBox::Description, 256, FileInfoFocus::KinsokuHead},
        {FileInfoBox::KinsokuHead, 192, FileInfoFocus::KinsokuTail},
        {FileInfoBox::KinsokuTail, 64, FileInfoFocus::Ok},
    };
    for (const Row& r : rows) {
        SCOPED_TRACE(r.limit);
        EXPECT_EQ(FileInfoByteLimit(r.box), r.limit);
        std::int16_t enter = 13;
        // The result is the box that Enter moves to. The key is passed by reference and set to 0
        // when it is used up, so that the text box doesn't handle it again.
        EXPECT_EQ(f.dialog.keyPress(r.box, enter), r.enterTo);
        EXPECT_EQ(enter, 0);
        // One byte below the limit: a single-byte key passes, a double-byte one is refused.
        ASSERT_TRUE(f.dialog.editText(r.box, QString(r.limit - 1, QLatin1Char('x'))));
        std::int16_t single = 'a', wide = -1, backspace = 8;
        EXPECT_FALSE(f.dialog.keyPress(r.box, single));
        EXPECT_EQ(single, 'a');
        f.dialog.keyPress(r.box, wide);
        EXPECT_EQ(wide, 0);
        ASSERT_TRUE(f.dialog.editText(r.box, QString(r.limit, QLatin1Char('x'))));
        // A full box must still let Backspace through, or its text could not be shortened from the
        // keyboard.
        f.dialog.keyPress(r.box, backspace);
        EXPECT_EQ(backspace, 8);
        // A paste of as many double-byte characters as the limit has bytes is refused whole.
        EXPECT_FALSE(f.dialog.editText(r.box, QString(r.limit, QChar(0x3042))));
        // Half as many characters, 16 of two bytes each, fill the 32 exactly; the limit itself is
        // allowed.
        EXPECT_TRUE(f.dialog.editText(r.box, QString(r.limit / 2, QChar(0x3042))));
        EXPECT_EQ(f.dialog.controls().box(r.box), QString(r.limit / 2, QChar(0x3042)));
    }
    // A character without a CP932 form is refused.
    EXPECT_FALSE(f.dialog.editText(FileInfoBox::FormName, QStringLiteral("a€")));
}

// ---------------------------------------------------------------------------------------------
// Password dialogs.

struct PasswordFixture {
    // Both password dialogs compare digests: the state holds the one of the open form, with 0 for
    // no password, and the engine computes the one of a typed text.
    DesignerState s;
    FakeEngineApi engine;
    FakeNeighbours fakes;
    RecordingMessages messages;
    PasswordFixture() { engine.create(); }
};

TEST(PasswordDialog, RightDigestOpensWrongOneAsksAgainReadOnlyAnswersTwo) {
    PasswordFixture f;
    f.s.g_lngPasswordSet = 4242;
    PasswordDialog dialog(f.s, f.engine, &f.messages);
    // A leftover answer of 1 would count as a right password, so load() has to set it back to 0
    // before anything is typed.
    f.s.g_intPasswordAnswer = 1;
    dialog.load();
    EXPECT_EQ(f.s.g_intPasswordAnswer, 0);
    // The fake engine computes nothing; the script says which digest the next text gets.
    f.engine.scriptResult("zevGetPassword", 0);
    EXPECT_FALSE(dialog.ok(QString()));  // the empty text's digest is 0
    ASSERT_EQ(f.messages.shown.size(), 1u);
    EXPECT_EQ(f.messages.shown[0], (MessageRequest{QStringLiteral("パスワードが違います。"),
                                                   QStringLiteral("TamberReport Linux20")}));
    EXPECT_EQ(f.s.g_intPasswordAnswer, 0);
    // Text the boxes never let through is not sent to the engine.
    EXPECT_FALSE(dialog.ok(QStringLiteral("pass word")));
    f.engine.scriptResult("zevGetPassword", 4242);
    EXPECT_TRUE(dialog.ok(QStringLiteral("Secret1")));
    EXPECT_EQ(f.s.g_intPasswordAnswer, 1);
    int sent = 0;
    for (const auto& c : f.engine.calls()) sent += c.name == "zevGetPassword";
    EXPECT_EQ(sent, 2);
    // A second showing of the same dialog: load() clears the 1 again, and read-only then answers
    // 2. The form's digest stays, as reading without the password doesn't remove it.
    dialog.load();
    dialog.openReadOnly();
    EXPECT_EQ(f.s.g_intPasswordAnswer, 2);
    EXPECT_EQ(f.s.g_lngPasswordSet, 4242);
}

TEST(PassNewDialog, ChecksRunInOrderAndTheFirstFailureSpeaks) {
    struct Row {
        const char* name;
        std::int32_t digest;  // of the open form
        QString oldText, newText, confirm;
        std::deque<std::int32_t> engineDigests;  // zevGetPassword's answers in order
        QString message;
        bool closes;
        std::int32_t digestAfter;
    };
    const QString none;
    // The engine's answers are used up in order, first for the old password, then for the new one.
    // In the row with 55 and 99 the first equals the form's digest and the second is stored. An
    // empty list marks rows that end before the engine is asked; the confirmation is compared as
    // text, so a wrong one needs no digest of the new password.
    const std::vector<Row> rows = {
        {"no password, both empty", 0, none, none, none, {}, kPasswordMissing, false, 0},
        {"no password, registered", 0, none, "abc1", "abc1", {777}, kPasswordRegistered, true, 777},
        {"case differs", 0, none, "abc1", "ABC1", {}, kConfirmationDiffers, false, 0},
        {"old missing", 55, none, "x", "x", {}, kOldPasswordMissing, false, 55},
        {"old wrong", 55, "bad", "x", "x", {56}, kWrongOldPassword, false, 55},
        {"old right, removed", 55, "good", none, none, {55}, kPasswordChanged, true, 0},
        {"old right, changed", 55, "good", "new2", "new2", {55, 99}, kPasswordChanged, true, 99},
        {"old right, confirmation differs", 55, "good", "new2", "new3", {55}, kConfirmationDiffers, false, 55},
    };
    for (const Row& r : rows) {
        SCOPED_TRACE(r.name);
        PasswordFixture f;
        f.s.g_lngPasswordSet = r.digest;
        for (std::int32_t d : r.engineDigests) f.engine.scriptResult("zevGetPassword", d);
        PassNewDialog dialog(f.s, f.engine, &f.fakes.canvas, &f.messages);
        EXPECT_EQ(dialog.oldPasswordEnabled(), r.digest != 0);
        EXPECT_EQ(dialog.firstFocus(), r.digest != 0 ? PasswordFocus::Old : PasswordFocus::New);
        EXPECT_EQ(dialog.ok(r.oldText, r.newText, r.confirm), r.closes);
        // Each row shows exactly one message, the successful ones too, so a failed check must end
        // the run before the next one speaks.
        EXPECT_EQ(dialogTexts(f.messages), QStringList{r.message});
        EXPECT_EQ(f.messages.shown[0].title, kApplicationTitle);
        EXPECT_EQ(f.s.g_lngPasswordSet, r.digestAfter);
        EXPECT_EQ(f.s.g_lngModified, r.closes ? 1 : 0);
        // The engine is told of a new digest just when the dialog closes; after a failed check the
        // state, the modified mark and the engine are as before.
        EXPECT_EQ(f.fakes.log.calls, r.closes ? QStringList{"PutEngineInfo()"} : QStringList{});
    }
}

TEST(PasswordKeys, EnterMovesOnOtherKeysAreFiltered) {
    // The filter takes the key by reference and may change it, so it is set to 13 again before the
    // second call.
    std::int16_t enter = 13;
    EXPECT_EQ(PasswordKeyPress(PasswordFocus::Old, QString(), enter), PasswordFocus::New);
    enter = 13;
    EXPECT_EQ(PasswordKeyPress(PasswordFocus::Confirm, QString(), enter), PasswordFocus::Ok);
    const QString thirty(30, QLatin1Char('a'));
    struct Row {
        QString text;
        std::int16_t key, after;
    };
    // A password has at most 30 characters: after 29 another letter passes, after 30 it is set to
    // 0 while Backspace still goes through. Blanks, hyphens and double-byte keys are refused even
    // in an empty box.
    const Row rows[] = {
        {QString(29, QLatin1Char('a')), 'Z', 'Z'}, {thirty, 'Z', 0}, {thirty, 8, 8}, {QString(), ' ', 0},
        {QString(), '-', 0},                       {QString(), -1, 0}, {QString(), 22, 0},
    };
    for (const Row& r : rows) {
        std::int16_t key = r.key;
        // No box to move to: for keys other than Enter the focus stays, and the key's value alone
        // tells whether it was accepted.
        EXPECT_FALSE(PasswordKeyPress(PasswordFocus::New, r.text, key));
        EXPECT_EQ(key, r.after) << r.key;
    }
}

// ---------------------------------------------------------------------------------------------
// New form dialog.

class RecordingNewFileHost final : public NewFileHost {
public:
    // Writes into the same log as the fake neighbours and the shell, so one list shows the order
    // of calls across all of them. The log must outlive the host.
    explicit RecordingNewFileHost(CallLog& log) : log_(log) {}
    void ShowSectionBase() override { log_.add("ShowSectionBase"); }
    void SetMainCaption() override { log_.add("SetMainCaption"); }
    void RefreshCanvas() override { log_.add("RefreshCanvas"); }

private:
    CallLog& log_;
};

// Starts from a form that differs from a new one in nearly every value: key, file, zoom, page,
// password, names and labels. Whatever the dialog forgets to reset then shows up as an old value.
class NewFileTest : public ::testing::Test {
protected:
    NewFileTest() {
        engine.create();
        s.g_lngEngineHandle = engine.handle();
        s.g_lngPaperAttr.PaperSize = 5;  // A4
        s.g_lngPaperAttr.PaperOrient = 2;
        for (std::size_t c = 0; c < PaperSizeTable().size(); ++c)
            for (std::size_t i = 0; i < 2; ++i) {
                s.PrintAreaMargin[c][i] = {576, 576};
                const std::array<std::int32_t, 2> portrait{PaperSizeTable()[c].width, PaperSizeTable()[c].height};
                // The printable area is the paper less 576 on each side, 1152 in all. Index 1 is
                // landscape and takes the two measures in turn: for A4, 16837 - 1152 = 15685 wide
                // and 11905 - 1152 = 10753 high.
                s.PrintAreaSize[c][i] = {portrait[i] - 1152, portrait[1 - i] - 1152};
            }
        s.g_strPageKey = QStringLiteral("旧キー");
        s.g_strCurrentFile = QStringLiteral("/tmp/old.tfm");
        s.g_lngZoom = 150;
        s.g_lngReadOnly = 1;
        s.g_lngPasswordSet = 31337;
        s.g_lngCurPage = 3;
        s.g_lngPageCount = 4;
        s.g_strFormName = QStringLiteral("名前");
        s.g_strCalcExpression = QStringLiteral("[A]+1");
        s.g_strQuery = QStringLiteral("SELECT 1");
        s.LabelPrint = 1;
        s.LabelNo0 = 3;
        s.LabelNo1 = 5;
        s.LabelSize0 = 2000;
        s.LabelSize1 = 1000;
        s.LabelGap0 = 100;
        s.LabelGap1 = 50;
        s.g_lngGridPitchX = 14400;
        // Drops the calls made while setting up, so that the call lists in the tests begin with
        // the dialog's own.
        engine.clearCalls();
    }
    std::vector<FakeEngineApi::Call> calls(const std::string& name) const {
        std::vector<FakeEngineApi::Call> out;
        for (const auto& c : engine.calls())
            if (c.name == name) out.push_back(c);
        return out;
    }

    // The order counts here as well: shell and host write to the log in fakes, the services point
    // to the members above them, and the dialog is built from them last.
    DesignerState s;
    FakeEngineApi engine;
    FakeNeighbours fakes;
    RecordingShell shell{fakes.log};
    RecordingNewFileHost host{fakes.log};
    RecordingMessages messages;
    RecordingCursor cursor;
    FakeTimers timers;
    NewFileServices services{{.messages = &messages, .timers = &timers, .cursor = &cursor},
                             fakes.neighbours(), &shell, nullptr, nullptr, &host};
    NewFileDialog dialog{s, engine, services};
    bool unloaded = false;
};

TEST_F(NewFileTest, LoadPreselectsTheOpenKindAndCancelChangesNothing) {
    // 0 stands for a section form and 1 for a page form.
    s.g_lngStaticForm = 0;
    dialog.load();
    EXPECT_EQ(dialog.kind(), NewFormKind::SectionForm);
    // load() sets the flag to cancelled, and OK alone turns it to 0. A dialog closed in any other
    // way thus counts as cancelled without further code.
    EXPECT_EQ(s.g_intNewFileCancel, -1);
    s.g_lngStaticForm = 1;
    dialog.load();
    EXPECT_EQ(dialog.kind(), NewFormKind::PageForm);
    // A copy of the whole state, so later changes to s don't reach the values compared with.
    const DesignerState before = s;
    dialog.selectKind(NewFormKind::SectionForm);
    dialog.cancel();
    EXPECT_EQ(s.g_intNewFileCancel, -1);
    EXPECT_EQ(s.g_strCurrentFile, before.g_strCurrentFile);
    EXPECT_EQ(s.g_lngStaticForm, 1);
    EXPECT_EQ(s.LabelNo0, before.LabelNo0);
    EXPECT_TRUE(engine.calls().empty());
    EXPECT_TRUE(fakes.log.calls.isEmpty());
}

TEST_F(NewFileTest, PageFormStepsAndState) {
    dialog.load();
    dialog.selectKind(NewFormKind::PageForm);
    // OK works in two parts, with a timer in between. The engine calls come before the pause, and
    // the callback that closes the dialog comes after it.
    dialog.ok([this] { unloaded = true; });
    // The pause: nothing after it has run yet.
    EXPECT_FALSE(unloaded);
    ASSERT_EQ(timers.started.size(), 1u);
    EXPECT_EQ(timers.started[0], (std::pair{kNewFileWaitTimer, 100}));
    EXPECT_EQ(engine.callNames(), (std::vector<std::string>{"zevSetVersion", "zevFreeAllMemory", "zevPutFormInfo",
                                                            "zevDrawVruler", "zevDrawHruler"}));
    // The fake timer runs the rest at once, so the test needs no real waiting.
    ASSERT_TRUE(timers.fire(kNewFileWaitTimer));
    EXPECT_TRUE(unloaded);

    EXPECT_EQ(calls("zevSetVersion")[0].numbers[1], 801);
    EXPECT_EQ(calls("zevDrawVruler")[0].numbers[1], 15);
    EXPECT_EQ(calls("zevDrawHruler")[0].numbers[1], 15);
    const auto put = calls("zevPutFormInfo")[0];
    // Landscape A4 with the table's margins; the old key; label printing off, 1 by 1, size and gaps kept.
    EXPECT_EQ(put.numbers, (std::vector<std::int32_t>{engine.handle(), 5, 2, 16837, 11905, 15685, 10753, 576, 576,
                                                      14400, 0, 0, 0, 0, 1, 1, 2000, 1000, 100, 50}));
    // The engine still gets the old key, because the state's key is emptied after this call;
    // further down it is expected to be empty.
    EXPECT_EQ(fromCp932(put.bytes[0]), QStringLiteral("旧キー"));
    // One list across all the fakes, so moving any of these steps breaks the comparison. The
    // engine gets its settings before the canvas is redrawn, and the caption follows once the file
    // name and the other values have been reset.
    EXPECT_EQ(fakes.log.calls,
              (QStringList{"SetCanvasSize()", "unloadTextDialogs()", "Form_Resize()", "SetZoomList()",
                           "PutEngineInfo()", "ClearFieldNameCombo()", "RefreshFieldList()", "RedrawCanvas()",
                           "SetMainCaption()", "g_subSetParamWindow()", "g_subSetStaticMode()", "RefreshCanvas()"}));
    EXPECT_EQ(s.g_intNewFileCancel, 0);
    EXPECT_EQ(s.g_lngStaticForm, 1);
    EXPECT_EQ(s.g_objCanvas, kCanvasPageForm);
    EXPECT_EQ((std::array{s.LabelPrint, s.LabelNo0, s.LabelNo1, s.LabelSize0, s.LabelSize1, s.LabelGap0, s.LabelGap1}),
              (std::array{0, 1, 1, 2000, 1000, 100, 50}));
    EXPECT_EQ(s.g_strPageKey, QString());
    EXPECT_EQ((std::array{s.g_lngZoom, s.g_lngReadOnly, s.g_lngPasswordSet, s.g_lngCurPage, s.g_lngPageCount}),
              (std::array{100, 0, 0, 1, 1}));
    EXPECT_TRUE(s.g_strCurrentFile.isEmpty());
    EXPECT_TRUE(s.g_strFormName.isEmpty());
    EXPECT_TRUE(s.g_strCalcExpression.isEmpty());
    EXPECT_TRUE(s.g_strQuery.isEmpty());
    EXPECT_EQ(s.g_lngPaperAttr.PaperSize, 5);
    EXPECT_EQ(s.g_lngPaperAttr.PaperOrient, 2);
    // The pointer must be back to normal at the end, or the user would be left with the waiting
    // one.
    EXPECT_EQ(cursor.current, PointerShape::Default);
}

TEST_F(NewFileTest, SectionFormStepsAndState) {
    // With the rulers switched on, the splitter is expected to be told to show them, which is the
    // -1 in the calls below.
    s.DispRuler = 1;
    dialog.load();
    dialog.selectKind(NewFormKind::SectionForm);
    dialog.ok([this] { unloaded = true; });
    // The section form's document is freed by the New command after the dialog.
    EXPECT_EQ(engine.callNames(), (std::vector<std::string>{"zevSetVersion", "zevPutFormInfo"}));
    ASSERT_TRUE(timers.fire(kNewFileWaitTimer));
    EXPECT_TRUE(unloaded);
    EXPECT_EQ(calls("zevSetVersion")[0].numbers[1], 901);
    const auto put = calls("zevPutFormInfo")[0];
    // The label values start at index 13, after the handle, paper, area, margins and grid. They go
    // out with a size of 0; the height of 2880 stands in the state afterwards, as checked below.
    EXPECT_EQ(std::vector<std::int32_t>(put.numbers.begin() + 13, put.numbers.end()),
              (std::vector<std::int32_t>{0, 1, 1, 0, 0, 0, 0}));
    // The section base and the splitter come before the canvas gets its size. The page form's list
    // has none of these three calls and begins with SetCanvasSize.
    EXPECT_EQ(fakes.log.calls.mid(0, 4),
              (QStringList{"ShowSectionBase()", "g_subSpltInit(-1)", "g_subSpltShowRuler(-1)", "SetCanvasSize()"}));
    EXPECT_EQ(s.g_lngStaticForm, 0);
    EXPECT_EQ(s.g_objCanvas, 0);
    EXPECT_EQ((std::array{s.LabelPrint, s.LabelNo0, s.LabelNo1, s.LabelSize0, s.LabelSize1, s.LabelGap0, s.LabelGap1}),
              (std::array{0, 1, 1, 0, 2880, 0, 0}));
    EXPECT_EQ(s.g_strPageKey, QStringLiteral("ｾｸｼｮﾝ1"));
    EXPECT_EQ((std::array{s.g_lngZoom, s.g_lngReadOnly, s.g_lngPasswordSet, s.g_lngCurPage, s.g_lngPageCount}),
              (std::array{100, 0, 0, 1, 1}));
}

// Tries each of the three engine calls that can stop a new page form. Whichever fails, there is
// one message, no further engine call and no pause, and the dialog closes at once.
TEST_F(NewFileTest, AnEngineFailureSaysOutOfMemoryAndStops) {
    for (const char* failing : {"zevSetVersion", "zevFreeAllMemory", "zevPutFormInfo"}) {
        SCOPED_TRACE(failing);
        // The three rounds share one fixture, so logs, scripts, messages and timers are emptied
        // first; otherwise the counts below would include the round before.
        engine.clearCalls();
        engine.clearScriptedResults();
        fakes.log.calls.clear();
        messages.shown.clear();
        timers.started.clear();
        unloaded = false;
        engine.scriptResult(failing, -1);
        dialog.load();
        dialog.selectKind(NewFormKind::PageForm);
        dialog.ok([this] { unloaded = true; });
        EXPECT_TRUE(unloaded);
        EXPECT_TRUE(timers.started.empty());
        ASSERT_EQ(messages.shown.size(), 1u);
        EXPECT_EQ(messages.shown[0], (MessageRequest{QStringLiteral("メモリ不足です。"), QStringLiteral("新規作成"),
                                                     MessageIcon::Critical, MessageButtons::Ok}));
        // The failing call must be the last one logged, which proves that the steps after it were
        // skipped.
        EXPECT_EQ(engine.callNames().back(), failing);
        EXPECT_EQ(s.g_intNewFileCancel, 0);  // the New command goes on and empties the document
    }
}

}  // namespace
