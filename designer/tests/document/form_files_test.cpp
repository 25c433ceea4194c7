// Opening and closing form files and the File commands on recording fakes: every road of the
// open (version, conversion, password, read), the close, saving under the current and a new name,
// the unsaved-changes question and the recent-file list.
#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include "designer/core/document/document_pages.h"
#include "designer/core/document/field_names.h"
#include "designer/core/document/file_commands.h"
#include "designer/core/document/form_files.h"
#include "designer/core/document/recent_files.h"
#include "designer/core/shell/tool_registry.h"
#include "designer/core/shell/work_files.h"
#include "designer/core/state/designer_state.h"
#include "designer/fakes/fake_engine_api.h"
#include "designer/fakes/fake_page_views.h"
#include "designer/fakes/fake_ports.h"
#include "designer/fakes/fake_shell.h"
#include "designer/fakes/fake_status_display.h"

using namespace rpt::designer;

namespace {

// The marker "<missing>" matters here because the fake engine's converted file is empty: an empty
// result must not be mistaken for an absent file.
QByteArray readAll(const QString& path) {
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray("<missing>");
}

// The assertion ends only this helper, not the calling test, though the failure is still recorded.
// The file is flushed and closed when f goes out of scope.
void writeFile(const QString& path, const QByteArray& bytes) {
    QFile f(path);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.write(bytes);
}

// Drives FormFiles and FileCommands against a fake engine that records each call and returns
// scripted results. A test scripts the engine, dialogs and message answers, runs one command, then
// checks three records: engine.calls() for the engine, fakes.log for the neighbours and
// messages.shown for the boxes. All of them share the one DesignerState, which carries over
// between the steps of a test unless the test sets it anew.
class FormFilesTest : public ::testing::Test {
protected:
    FormFilesTest() {
        state.g_strWorkDirectory = dir.path();
        state.g_strTmpFileNoExtention = kDefaultWorkFileBase;
        // A lambda because files is declared after operations; it is reached only when a page
        // change asks for the form information.
        operations.read = [this] { return files.GetFormFileInfo(); };
        engine.create();
        // Drops the create call, so tests can rely on positions such as calls()[1] counted from
        // the command they run.
        engine.clearCalls();
    }
    Neighbours neighbours() {
        Neighbours n = fakes.neighbours();
        n.documentDialogs = &dialogs;
        return n;
    }
    QString path(const QString& name) const { return dir.path() + QLatin1Char('/') + name; }
    // Counts by the engine's function name; each comparison adds 0 or 1.
    int called(const std::string& name) const {
        int n = 0;
        for (const auto& c : engine.calls()) n += c.name == name;
        return n;
    }
    // Counts entries that equal the whole text, arguments included, so SetPaperTools(0) and
    // SetPaperTools(1) are different calls.
    int logged(const QString& call) const { return static_cast<int>(fakes.log.calls.count(call)); }
    QStringList texts() const {
        QStringList out;
        for (const auto& m : messages.shown) out << m.text;
        return out;
    }
    // Clears what was recorded and the engine's scripted results. State, dialog answers, the file
    // dialog, the status panels and the event counter stay, so a step that depends on those must
    // set them itself.
    void reset() {
        engine.clearCalls();
        engine.clearScriptedResults();
        fakes.log.calls.clear();
        messages.shown.clear();
    }

    // Declared first and so destroyed last: the folder is removed with its files after the objects
    // that work in it are gone.
    QTemporaryDir dir;
    DesignerState state;
    FakeEngineApi engine;
    FakeNeighbours fakes;
    ScriptedDocumentDialogs dialogs{state, fakes.log};
    RecordingShell shell{fakes.log};
    RecordingPageViews views{fakes.log};
    FakePageChangeOperations operations{fakes.log};
    RecordingStatusDisplay status;
    // Yes is the fallback once the scripted answers are used up, so a test scripts only the
    // answers that differ.
    RecordingMessages messages{MessageAnswer::Yes};
    RecordingCursor cursor;
    FakeFileDialog fileDialog;
    RecordingEventPump events;
    ToolRegistry tools;
    Ports ports{.messages = &messages, .fileDialog = &fileDialog, .events = &events, .cursor = &cursor};
    // This and the members below keep references or pointers to members above them, so their order
    // can't be changed freely.
    FieldNames fields{state, engine, ports, neighbours()};
    DocumentPages pages{state, engine, fields, {ports, neighbours(), &operations, &views, &status}};
    FormFileServices services{ports, neighbours(), &shell, &views, &status, &tools};
    FormFiles files{state, engine, pages, services};
    FileCommands commands{state, engine, pages, fields, files, services};
};

// One case of the open: the values up to fileReadOnly are scripted or set before the call, the
// rest is what must come out.
struct OpenRow {
    const char* name;
    // What the version check returns; -1 stands for a file that can't be read.
    std::int32_t version;
    std::int32_t reportPrint;
    // Password digest stored in the file; 0 means the form has no password.
    std::int32_t digest;
    // Dialog results in order: 0 cancels, 1 is a password given, 2 opens read-only. Empty where no
    // dialog is expected.
    std::deque<std::int16_t> answers;
    std::int32_t readResult;
    std::int32_t fileReadOnly;
    // Expected:
    std::int32_t result;
    // Whether the password dialog is shown and whether the form is read at all; a cancelled
    // password gives true and false.
    bool dialog, read;
    std::int32_t readOnly;
    // True only when the form was opened without asking for a password that it has.
    bool pending;
    QStringList messageTexts;  // "%p" stands for the path
};

}  // namespace

TEST_F(FormFilesTest, OpenFollowsTheDecisionTableOfVersionPasswordAndRead) {
    const QString p = path(QStringLiteral("a.tfm"));
    // Written out instead of using the constant, so a changed wording fails here. The rows append
    // the code: the failed read with -7 must end in the path, a blank and -7.
    const QString readFailed = QStringLiteral("ファイルの読み込みに失敗しました。 %p ");
    // The rows pair up where one input changes the road. With digest 4711 in report printing, an
    // 801 form is read at once and its password stays pending, while a 901 form asks first. A 701
    // form shows the margin notice only in form design. A read-only form results either from the
    // dialog's answer 2 or from the mark on the file.
    const std::vector<OpenRow> rows = {
        {"unreadable file", -1, 0, 0, {}, 0, 0, -1, false, false, 0, false, {readFailed + QStringLiteral("-1")}},
        {"701 in form design", 701, 0, 0, {}, 0, 0, 0, false, true, 0, false, {kOldMarginNotice}},
        {"701 in report print", 701, 1, 0, {}, 0, 0, 0, false, true, 0, false, {}},
        {"801 without password", 801, 0, 0, {}, 0, 0, 0, false, true, 0, false, {}},
        {"801 password cancelled", 801, 0, 4711, {0}, 0, 0, -1, true, false, 0, false, {}},
        {"801 password given", 801, 0, 4711, {1}, 0, 0, 0, true, true, 0, false, {}},
        {"801 opened read-only", 801, 0, 4711, {2}, 0, 0, 0, true, true, 1, false, {}},
        {"801 report print owes it", 801, 1, 4711, {}, 0, 0, 0, false, true, 0, true, {}},
        {"901 report print cancelled", 901, 1, 4711, {0}, 0, 0, -1, true, false, 0, false, {}},
        {"901 report print given", 901, 1, 4711, {1}, 0, 0, 0, true, true, 0, false, {}},
        {"901 report print read-only", 901, 1, 4711, {2}, 0, 0, 0, true, true, 1, false, {}},
        {"read fails after the password", 801, 0, 4711, {1}, -7, 0, -1, true, true, 0, false,
         {readFailed + QStringLiteral("-7")}},
        {"file marked read-only", 801, 0, 0, {}, 0, 1, 0, false, true, 1, false, {}},
    };
    for (const OpenRow& row : rows) {
        SCOPED_TRACE(row.name);
        reset();
        state.g_lngReportPrintMode = row.reportPrint;
        // A value that no row expects after an open, so it shows whether the old digest was kept
        // or replaced.
        state.g_lngPasswordSet = 77;  // the previous document's digest
        state.g_strCurrentFile = QStringLiteral("/previous.tfm");
        state.g_lngReadOnly = 0;
        engine.documentVersion = row.version;
        // At least one page, so the open isn't ended by the page count.
        engine.filePageCount = 1;
        engine.scriptResult("zevCheckFormFileVersion", row.version);
        engine.scriptResult("zevReadFilePassword", row.digest);
        engine.scriptResult("zevFormFileRead", row.readResult);
        engine.readOnlyFlag = row.fileReadOnly;
        dialogs.passwordAnswers = row.answers;

        EXPECT_EQ(files.OpenFormFile(p), row.result);
        QStringList expected;
        for (QString t : row.messageTexts) expected << t.replace(QStringLiteral("%p"), p);
        EXPECT_EQ(texts(), expected);
        EXPECT_EQ(logged(QStringLiteral("showPassword()")), row.dialog ? 1 : 0);
        EXPECT_EQ(called("zevFormFileRead"), row.read ? 1 : 0);
        // The password is asked of the engine from version 801 on. A 701 file and the failed check
        // with -1 must not lead to this call.
        EXPECT_EQ(called("zevReadFilePassword"), row.version >= 801 ? 1 : 0);
        if (row.result == 0) {
            EXPECT_EQ(state.g_strCurrentFile, p);
            EXPECT_EQ(state.g_lngReadOnly, row.readOnly);
            EXPECT_EQ(state.g_blnPasswordPending, row.pending);
            // The digest is taken over even when the dialog was skipped and the password is only
            // pending. For a 701 file it becomes 0, not the former 77.
            EXPECT_EQ(state.g_lngPasswordSet, row.version >= 801 ? row.digest : 0);
            EXPECT_EQ(state.g_lngStaticForm, row.version == 901 ? 0 : 1);
            EXPECT_EQ(state.g_lngModified, 0);
            for (const char* id : {"ID_Save", "ID_File4", "ID_FilePass"})
                EXPECT_EQ(tools.tool(QString::fromLatin1(id)).enabled, row.readOnly == 0) << id;
            // The argument is -1 to enable and 0 to disable, so a read-only form expects
            // EnableEditTools(0).
            EXPECT_EQ(logged(QStringLiteral("EnableEditTools(%1)").arg(row.readOnly ? 0 : -1)), 1);
            // Only a section form in report printing switches to the form creation display.
            EXPECT_EQ(logged(QStringLiteral("mnuDispFormCreate_Click()")),
                      row.version == 901 && row.reportPrint == 1 ? 1 : 0);
            EXPECT_EQ(cursor.current, PointerShape::Default);
        } else if (row.read || row.version < 0) {
            // A failed read or version check leaves an empty document.
            EXPECT_EQ(called("zevFreeAllMemory"), 1);
            EXPECT_EQ(state.g_strCurrentFile, QString());
            EXPECT_EQ(state.g_lngPasswordSet, 0);
        } else {
            // Cancelled password: the previous document and its digest stay.
            EXPECT_EQ(called("zevFreeAllMemory"), 0);
            EXPECT_EQ(state.g_strCurrentFile, QStringLiteral("/previous.tfm"));
            EXPECT_EQ(state.g_lngPasswordSet, 77);
        }
    }
}

TEST_F(FormFilesTest, BlankAndOverlongPathsNeverReachTheEngine) {
    // A path of blanks ends the open with -1 before the first engine call and without a message.
    EXPECT_EQ(files.OpenFormFile(QStringLiteral("   ")), -1);
    EXPECT_TRUE(engine.calls().empty());
    EXPECT_TRUE(messages.shown.empty());

    // 5 + 260 + 4 = 269 characters. The open refuses this itself, with the same message as a
    // failed read and the code -1, and neither checks nor reads the file.
    const QString longPath = QStringLiteral("/tmp/") + QString(260, QLatin1Char('x')) + QStringLiteral(".tfm");
    EXPECT_EQ(files.OpenFormFile(longPath), -1);
    EXPECT_EQ(called("zevCheckFormFileVersion"), 0);
    EXPECT_EQ(called("zevFormFileRead"), 0);
    EXPECT_EQ(texts(), QStringList{QStringLiteral("ファイルの読み込みに失敗しました。 ") + longPath + QStringLiteral(" -1")});
}

TEST_F(FormFilesTest, ConversionAsksKeepsTheOldFileAndNeverOverwritesABackup) {
    const QString p = path(QStringLiteral("a.tfm"));
    writeFile(p, "old 501 bytes");
    engine.filePageCount = 1;

    // Declined: nothing else happens.
    messages.answers = {MessageAnswer::No};
    engine.scriptResult("zevCheckFormFileVersion", 501);
    EXPECT_EQ(files.OpenFormFile(p), -1);
    EXPECT_EQ(texts(), QStringList{kConvertQuestion});
    EXPECT_EQ(called("zevFileConvVer7"), 0);

    // Refused by the engine.
    reset();
    engine.scriptResult("zevCheckFormFileVersion", 501);
    engine.scriptResult("zevFileConvVer7", -3);
    EXPECT_EQ(files.OpenFormFile(p), -1);
    EXPECT_EQ(texts().last(), QStringLiteral("ファイルのコンバートに失敗しました。 ") + p + QStringLiteral(" -3"));
    // A failed conversion leaves the old file under its name with its bytes unchanged.
    EXPECT_EQ(readAll(p), QByteArray("old 501 bytes"));

    // Converted twice: the second backup gets its own name.
    for (const QString& backup : {p + QStringLiteral(".501"), p + QStringLiteral(".501.1")}) {
        reset();
        engine.scriptResult("zevCheckFormFileVersion", 501);
        // The content differs per round, "old 501 bytes" and then "second old file", so a backup
        // taken from the wrong file would show.
        const QByteArray before = readAll(p);
        EXPECT_EQ(files.OpenFormFile(p), 0);
        // The order counts: the question first, then the margin notice, and at the end the notice
        // that names the backup.
        EXPECT_EQ(texts(), (QStringList{kConvertQuestion, kConvertMarginNotice, ConvertedNotice(backup)}));
        EXPECT_EQ(readAll(backup), before);
        // A freshly converted form is read without a password query, and the digest is set to 0.
        EXPECT_EQ(called("zevReadFilePassword"), 0);
        EXPECT_EQ(called("zevFormFileRead"), 1);
        EXPECT_EQ(state.g_lngStaticForm, 1);
        EXPECT_EQ(state.g_lngPasswordSet, 0);
        // reset() doesn't touch this counter, so it grows by one per conversion: 1 after the first
        // round, 2 after the second.
        EXPECT_EQ(events.count, backup.endsWith(QStringLiteral(".1")) ? 2 : 1);
        // The converted (here: empty) work file took the path, and it is gone from the work folder.
        const auto& conv = engine.calls()[1];
        ASSERT_EQ(conv.name, "zevFileConvVer7");
        EXPECT_EQ(readAll(p), QByteArray());
        EXPECT_FALSE(QFile::exists(QString::fromLocal8Bit(conv.bytes[1])));
        // Gives the next round an old file again, since the path now holds the empty result.
        writeFile(p, "second old file");
    }
    // Checked after the loop, so it proves that the second conversion left the first backup alone.
    EXPECT_EQ(readAll(p + QStringLiteral(".501")), QByteArray("old 501 bytes"));
}

TEST_F(FormFilesTest, ASectionFormOfMoreSectionsThanTheViewHoldsIsRefusedAndTheEngineStaysSectioned) {
    engine.documentVersion = 901;
    // With 21 pages a section form is over the limit. The open fails with code -5 although no
    // engine call was scripted to fail.
    engine.filePageCount = 21;
    engine.scriptResult("zevCheckFormFileVersion", 901);
    const QString p = path(QStringLiteral("big.tfm"));
    EXPECT_EQ(files.OpenFormFile(p), -1);
    EXPECT_EQ(texts(), QStringList{QStringLiteral("ファイルの読み込みに失敗しました。 ") + p + QStringLiteral(" -5")});
    EXPECT_EQ(state.g_lngStaticForm, 0);
    EXPECT_EQ(engine.documentVersion, 901);  // the close kept the section kind
    EXPECT_EQ(state.g_strCurrentFile, QString());
}

TEST_F(FormFilesTest, FormInformationAndUnexpectedFailuresEndTheOpen) {
    const QString p = path(QStringLiteral("a.tfm"));
    engine.scriptResult("zevCheckFormFileVersion", 801);
    // Here the form itself has been read and only the query for its information fails. The open
    // returns -1 with a message of its own, but unlike a failed read it doesn't empty the
    // document.
    engine.scriptResult("zevGetFormInfo", -1);
    EXPECT_EQ(files.OpenFormFile(p), -1);
    EXPECT_EQ(texts(), QStringList{kFormInfoReadFailed});
    EXPECT_EQ(state.g_strCurrentFile, p);  // the document stays loaded

    reset();
    engine.scriptResult("zevCheckFormFileVersion", 801);
    // An exception thrown while the shell changes its layout must not leave OpenFormFile; it ends
    // there as the general open error and -1.
    shell.onSetStaticMode = [] { throw std::runtime_error("layout"); };
    EXPECT_EQ(files.OpenFormFile(p), -1);
    EXPECT_EQ(texts(), QStringList{kOpenError});
}

TEST_F(FormFilesTest, CloseEmptiesTheDocumentAndReplacesTheWorkFiles) {
    // Real files, so the test can see them removed; the values set below are non-empty or
    // non-zero, so each reset is visible.
    state.g_strWorkFiles = {path(QStringLiteral("old.000")), path(QStringLiteral("old.001"))};
    for (const QString& f : state.g_strWorkFiles) writeFile(f, "w");
    state.g_lngStaticForm = 0;
    state.g_strCurrentFile = QStringLiteral("/x.tfm");
    state.g_lngModified = state.g_lngReadOnly = 1;
    state.g_lngPasswordSet = 5;
    state.g_blnPasswordPending = true;
    state.g_strFormName = QStringLiteral("name");
    shell.pagePanel = true;
    files.CloseFormFile();
    // The engine's memory is freed before the version is set. With g_lngStaticForm at 0 that
    // version is 901, so the emptied document stays a section form.
    EXPECT_EQ(engine.callNames().front(), "zevFreeAllMemory");
    EXPECT_EQ(engine.calls()[1].name, "zevSetVersion");
    EXPECT_EQ(engine.calls()[1].numbers[1], 901);
    // The state must now name two new files that exist in the work folder, and the old pair must
    // be deleted.
    for (const QString& f : state.g_strWorkFiles) {
        EXPECT_TRUE(f.startsWith(dir.path())) << f.toStdString();
        EXPECT_TRUE(QFile::exists(f));
    }
    EXPECT_FALSE(QFile::exists(path(QStringLiteral("old.000"))));
    EXPECT_FALSE(QFile::exists(path(QStringLiteral("old.001"))));
    EXPECT_EQ(state.g_strCurrentFile, QString());
    EXPECT_EQ(state.g_lngModified + state.g_lngReadOnly + state.g_lngPasswordSet, 0);
    EXPECT_FALSE(state.g_blnPasswordPending);
    EXPECT_EQ(state.g_strFormName, QString());
    EXPECT_EQ(state.g_lngStaticForm, 0);
    EXPECT_FALSE(pages.VScrollPage().enabled());
    EXPECT_EQ(logged(QStringLiteral("unloadTextDialogs()")), 1);
    // One close passes the engine information on twice.
    EXPECT_EQ(logged(QStringLiteral("PutEngineInfo()")), 2);
    EXPECT_EQ(status.panels[kFormNamePanel], FormNamePanelText(state));
}

TEST_F(FormFilesTest, CloseKeepsTheWorkFilesTheEngineWasNotToldToLeave) {
    // A copy of the services without a canvas, so nothing can tell the engine to let go of its
    // work files. The close must then leave both the files and their names in the state as they
    // are. The fixture's own services stay complete.
    FormFileServices noCanvas = services;
    noCanvas.neighbours.canvas = nullptr;
    FormFiles bare(state, engine, pages, noCanvas);
    const QString old = path(QStringLiteral("kept.000"));
    writeFile(old, "w");
    state.g_strWorkFiles = {old, old};
    bare.CloseFormFile();
    EXPECT_TRUE(QFile::exists(old));
    EXPECT_EQ(state.g_strWorkFiles[0], old);
    EXPECT_EQ(state.g_strWorkFiles[1], old);
}

TEST_F(FormFilesTest, GetFormFileInfoSetsTheToolsOfThePageSettings) {
    // Blanks around the key are expected to be trimmed on the way into the state.
    engine.scriptPageKeys({QByteArray("  KEY1  ")});
    state.g_lngCurPage = 1;
    state.PrintMode = 0;
    // Starts at 1 while PrintMode is 0, so a tool that isn't updated would be noticed.
    tools.setState(QStringLiteral("ID_PrintMode"), 1);
    EXPECT_EQ(files.GetFormFileInfo(), 0);
    EXPECT_EQ(state.g_strPageKey, QStringLiteral("KEY1"));
    EXPECT_EQ(tools.tool(QStringLiteral("ID_PrintMode")).state, 0);
    for (const char* call : {"SetOrientTools(0)", "SetPaperTools(0)", "SetGridIndexX(0)", "SetGridIndexY(0)"})
        EXPECT_EQ(logged(QString::fromLatin1(call)), 1) << call;
    // The engine's -2 isn't passed through; the caller gets -1.
    engine.scriptResult("zevGetFileInfo", -2);
    EXPECT_EQ(files.GetFormFileInfo(), -1);
}

TEST_F(FormFilesTest, SaveWritesUnderTheCurrentNameWithTheFormVersion) {
    state.g_strCurrentFile = path(QStringLiteral("a.tfm"));
    state.g_lngModified = 1;
    state.g_lngStaticForm = 0;
    EXPECT_TRUE(commands.m_subCmdFileSave());
    const auto names = engine.callNames();
    // Position of the first call with that name, for comparing the order of two calls or for
    // picking out the call's arguments.
    const auto at = [&](const std::string& n) { return std::find(names.begin(), names.end(), n) - names.begin(); };
    // The selection is dropped before the sorted field names are handed over, and the version is
    // set before the write, since the write uses what the engine holds by then. For a section form
    // that version is 901.
    EXPECT_LT(at("zevObjectsUnselect"), at("zevFieldNameSetSorted"));
    EXPECT_LT(at("zevSetVersion"), at("zevFormFileWrite"));
    EXPECT_EQ(engine.calls()[static_cast<std::size_t>(at("zevSetVersion"))].numbers[1], 901);
    EXPECT_EQ(engine.calls()[static_cast<std::size_t>(at("zevFormFileWrite"))].bytes[0],
              QFile::encodeName(state.g_strCurrentFile));
    // The form information is put twice in a save, first with 1 and then with 0; the filtered list
    // checks the number and the order.
    EXPECT_EQ(fakes.log.calls.filter(QStringLiteral("PutFormInfo")),
              (QStringList{QStringLiteral("PutFormInfo(1)"), QStringLiteral("PutFormInfo(0)")}));
    EXPECT_EQ(state.g_lngModified, 0);
    EXPECT_EQ(logged(QStringLiteral("SelectDrawTool(0)")), 1);
    EXPECT_TRUE(fileDialog.saved.empty());

    // A failed write keeps the name and the changes.
    reset();
    state.g_lngModified = 1;
    // A failed save under the current name reports the code without a path and keeps both the name
    // and the change flag, so the user can try again. Save As differs: there the name is lost.
    engine.scriptResult("zevFormFileWrite", -2);
    EXPECT_FALSE(commands.m_subCmdFileSave());
    EXPECT_EQ(texts(), QStringList{QStringLiteral("ファイルへの書き込みに失敗しました。 -2")});
    EXPECT_EQ(messages.shown[0].icon, MessageIcon::Critical);
    EXPECT_EQ(state.g_lngModified, 1);
    EXPECT_EQ(state.g_strCurrentFile, path(QStringLiteral("a.tfm")));
}

TEST_F(FormFilesTest, AWriteThatAsksForTheReadBackReadsTheFileAndReturnsToThePage) {
    state.g_strCurrentFile = path(QStringLiteral("a.tfm"));
    state.g_lngPageCount = 3;
    // The maximum comes first so that 2 lies in the range. Moving the bar can itself call the
    // engine, so reset() follows and only calls of the save are counted.
    pages.VScrollPage().setMaximum(3);
    pages.VScrollPage().setValue(2);
    reset();
    engine.scriptResult("zevFormFileWrite", kWriteReadBack);
    // Only a read after the write can bring this mark into the state, so g_lngReadOnly = 1 below
    // confirms the read-back.
    engine.readOnlyFlag = 1;
    EXPECT_TRUE(commands.m_subCmdFileSave());
    const auto names = engine.callNames();
    const auto write = std::find(names.begin(), names.end(), "zevFormFileWrite");
    ASSERT_NE(write, names.end());
    // The search starts at the write, so an earlier read wouldn't count.
    EXPECT_NE(std::find(write, names.end(), "zevFormFileRead"), names.end());
    EXPECT_EQ(state.g_lngReadOnly, 1);
    EXPECT_GE(logged(QStringLiteral("setCanvasPointer(0)")), 1);
    // The remembered page is made current again.
    bool pageChanged = false;
    for (const auto& c : engine.calls()) pageChanged |= c.name == "zevPageChange" && c.numbers[1] == 2;
    EXPECT_TRUE(pageChanged);
}

TEST_F(FormFilesTest, SaveAsAsksAboutWritableFilesOnlyAndLosesTheNameOnFailure) {
    const QString existing = path(QStringLiteral("exists.tfm"));
    writeFile(existing, "x");
    state.g_strCurrentFile = path(QStringLiteral("a.tfm"));
    state.g_lngModified = 1;

    // The dialog's settings; a cancelled dialog ends the command.
    EXPECT_FALSE(commands.m_subCmdFileSaveAs());
    ASSERT_EQ(fileDialog.saved.size(), 1u);
    EXPECT_EQ(fileDialog.saved[0].title, kSaveDialogTitle);
    EXPECT_EQ(fileDialog.saved[0].filter, QStringLiteral("ﾌｫｰﾑ(*.tfm)|*.tfm|すべて|*.*"));
    EXPECT_EQ(fileDialog.saved[0].defaultExtension, QString());
    EXPECT_EQ(fileDialog.saved[0].initialFolder, dir.path());
    EXPECT_TRUE(fileDialog.saved[0].askOverwrite);
    EXPECT_EQ(called("zevFormFileWrite"), 0);

    // An existing writable file: No ends the command.
    fileDialog.answer = QStringLiteral("  ") + existing + QStringLiteral(" ");
    messages.answers = {MessageAnswer::No};
    EXPECT_FALSE(commands.m_subCmdFileSaveAs());
    EXPECT_EQ(texts(), QStringList{OverwriteQuestion(existing)});
    EXPECT_EQ(called("zevFormFileWrite"), 0);

    // A read-only file: no question of our own, the engine's -14 gives the read-only box.
    reset();
    // Without write permission the overwrite question is skipped, so the message list holds only
    // the read-only box.
    QFile::setPermissions(existing, QFileDevice::ReadOwner);
    engine.scriptResult("zevFormFileWrite", kWriteTargetNotReplaced);
    EXPECT_FALSE(commands.m_subCmdFileSaveAs());
    EXPECT_EQ(texts(), QStringList{QStringLiteral("ファイル ") + existing + QStringLiteral(" は読み取り専用です。 ")});
    EXPECT_EQ(messages.shown[0].icon, MessageIcon::Exclamation);
    EXPECT_EQ(state.g_strCurrentFile, QString());
    EXPECT_EQ(state.g_lngModified, 1);
    EXPECT_EQ(state.g_strLastFiles[0], existing);  // listed before the write

    // Another failure, and a name too long for the engine (never sent).
    for (const auto& [name, code] : std::vector<std::pair<QString, std::int32_t>>{
             {path(QStringLiteral("new.tfm")), -8},
             {dir.path() + QLatin1Char('/') + QString(260, QLatin1Char('n')), -1}}) {
        reset();
        fileDialog.answer = name;
        if (code != -1) engine.scriptResult("zevFormFileWrite", code);
        EXPECT_FALSE(commands.m_subCmdFileSaveAs());
        EXPECT_EQ(texts(), QStringList{WriteToFailedText(name, code)});
        EXPECT_EQ(messages.shown[0].icon, MessageIcon::Critical);
        EXPECT_EQ(called("zevFormFileWrite"), code == -1 ? 0 : 1);
    }

    // Success names the form.
    reset();
    // The file doesn't exist yet, so the save runs without a question, and only now do the name
    // and the cleared change flag reach the state.
    const QString fresh = path(QStringLiteral("fresh.tfm"));
    fileDialog.answer = fresh;
    EXPECT_TRUE(commands.m_subCmdFileSaveAs());
    EXPECT_TRUE(messages.shown.empty());
    EXPECT_EQ(state.g_strCurrentFile, fresh);
    EXPECT_EQ(state.g_lngModified, 0);
    EXPECT_EQ(status.panels[kFormNamePanel], FormNamePanelText(state));
    EXPECT_EQ(called("zevSetVersion"), 0);
}

TEST_F(FormFilesTest, SaveToolChoosesSaveAsForUntitledAndReadOnlyForms) {
    struct Row {
        const char* name;
        QString file;
        std::int32_t readOnly;
        bool dialog;
    };
    // A name made of blanks counts as untitled. In the first two rows Save opens the Save As
    // dialog, which is cancelled, so nothing is written; only the titled, writable form goes
    // straight to the engine.
    for (const Row& row : {Row{"untitled", QStringLiteral("  "), 0, true},
                           Row{"read-only", path(QStringLiteral("a.tfm")), 1, true},
                           Row{"titled", path(QStringLiteral("a.tfm")), 0, false}}) {
        SCOPED_TRACE(row.name);
        fileDialog.saved.clear();
        reset();
        state.g_strCurrentFile = row.file;
        state.g_lngReadOnly = row.readOnly;
        commands.m_subCmdFileCommand(QStringLiteral("ID_Save"));
        EXPECT_EQ(fileDialog.saved.size(), row.dialog ? 1u : 0u);
        EXPECT_EQ(called("zevFormFileWrite"), row.dialog ? 0 : 1);  // the dialog was cancelled
    }
}

TEST_F(FormFilesTest, UnsavedChangesQuestionCanStopNewOpenAndRecentOpen) {
    // Cancel, and Yes with a save that cannot happen (untitled, save dialog cancelled), stop.
    for (const MessageAnswer answer : {MessageAnswer::Cancel, MessageAnswer::Yes}) {
        reset();
        fileDialog.opened.clear();
        state.g_strCurrentFile.clear();
        state.g_lngModified = 1;
        messages.answers = {answer};
        commands.m_subCmdFileOpen();
        EXPECT_TRUE(fileDialog.opened.empty());
        // The first command used up the scripted answer, so it is set again before the second.
        messages.answers = {answer};
        commands.m_subCmdFileNew();
        EXPECT_EQ(logged(QStringLiteral("showNewFile()")), 0);
        EXPECT_EQ(messages.shown[0].text, kSaveChangesQuestion);
        EXPECT_EQ(messages.shown[0].buttons, MessageButtons::YesNoCancel);
    }
    // No goes on without saving.
    reset();
    messages.answers = {MessageAnswer::No};
    commands.m_subCmdFileOpen();
    ASSERT_EQ(fileDialog.opened.size(), 1u);
    EXPECT_EQ(fileDialog.opened[0].title, kOpenDialogTitle);
    EXPECT_EQ(fileDialog.opened[0].defaultExtension, QStringLiteral("tfm"));
    EXPECT_EQ(called("zevFormFileWrite"), 0);
}

TEST_F(FormFilesTest, OpenCommandListsTheFileAndRecentOpenKeepsTheListAsItIs) {
    const QString a = path(QStringLiteral("a.tfm")), b = path(QStringLiteral("b.tfm"));
    state.g_strLastFiles[0] = b;
    // Brings the tools in line with the list, which was filled directly in the state.
    SetMenuLastFileName(state, tools);
    fileDialog.answer = a;
    state.g_lngModified = 1;
    messages.answers = {MessageAnswer::No};
    engine.scriptResult("zevCheckFormFileVersion", 801);
    commands.m_subCmdFileOpen();
    EXPECT_EQ(state.g_strCurrentFile, a);
    // The opened file moves to the front and the earlier entry goes down one place.
    EXPECT_EQ(state.g_strLastFiles[0], a);
    EXPECT_EQ(state.g_strLastFiles[1], b);
    EXPECT_EQ(logged(QStringLiteral("Form_Resize()")), 1);
    EXPECT_EQ(state.g_lngModified, 0);

    // A read-only modified form is left without a question; a failed open keeps the entry.
    reset();
    // Read-only outweighs the change flag: no question is asked, and the failed open is the only
    // message.
    state.g_lngReadOnly = 1;
    state.g_lngModified = 1;
    engine.scriptResult("zevCheckFormFileVersion", -1);
    // Tool numbers start at 1 and the list at 0, so ID_LastFile2 opens g_strLastFiles[1], which is
    // b.
    commands.m_subCmdFileCommand(QStringLiteral("ID_LastFile2"));
    EXPECT_EQ(texts(), QStringList{QStringLiteral("ファイルの読み込みに失敗しました。 ") + b + QStringLiteral(" -1")});
    EXPECT_EQ(state.g_strLastFiles[1], b);
    EXPECT_EQ(tools.tool(QStringLiteral("ID_LastFile2")).caption, b);

    // Opening the second entry does not reorder; an empty entry's tool does nothing.
    reset();
    engine.scriptResult("zevCheckFormFileVersion", 801);
    commands.m_subCmdFileLastFile(2);
    EXPECT_EQ(state.g_strCurrentFile, b);
    EXPECT_EQ(state.g_strLastFiles[0], a);
    reset();
    // The third entry is empty, so the command ends before the version check.
    commands.m_subCmdFileLastFile(3);
    EXPECT_TRUE(engine.calls().empty());
}

TEST_F(FormFilesTest, NewEmptiesTheDocumentUnlessTheDialogIsCancelled) {
    state.g_strCurrentFile = path(QStringLiteral("a.tfm"));
    // A cancelled dialog must leave the current document alone, so the engine's memory isn't
    // freed.
    dialogs.newFileAnswer = -1;
    commands.m_subCmdFileNew();
    EXPECT_EQ(state.g_strCurrentFile, path(QStringLiteral("a.tfm")));
    EXPECT_EQ(called("zevFreeAllMemory"), 0);

    dialogs.newFileAnswer = 0;
    // Stands in for the user choosing a section form in the dialog. The command has to read the
    // kind after the dialog returns, which gives the first section its key and sets version 901.
    dialogs.onNewFile = [this] { state.g_lngStaticForm = 0; };
    state.g_lngReadOnly = 1;
    state.g_lngPasswordSet = 9;
    state.g_strFormName = QStringLiteral("n");
    commands.m_subCmdFileNew();
    EXPECT_EQ(state.g_strCurrentFile, QString());
    EXPECT_EQ(state.g_strPageKey, QStringLiteral("ｾｸｼｮﾝ1"));
    EXPECT_EQ(state.g_lngReadOnly + state.g_lngPasswordSet, 0);
    EXPECT_EQ(state.g_strFormName, QString());
    bool sectionVersion = false;
    for (const auto& c : engine.calls()) sectionVersion |= c.name == "zevSetVersion" && c.numbers[1] == 901;
    EXPECT_TRUE(sectionVersion);
    EXPECT_EQ(logged(QStringLiteral("EnableEditTools(-1)")), 1);
}

TEST(RecentFiles, TheListKeepsSixNamesNewestFirstAndShowsThemOnTheTools) {
    struct Row {
        const char* name;
        std::vector<QString> before;
        QString added;
        std::vector<QString> after;
    };
    const auto q = [](const char* s) { return QString::fromUtf8(s); };
    // A name already listed changes nothing, not even its place, and upper and lower case differ.
    // The search for a duplicate stops at the first empty entry: with /a, empty, /b the second /b
    // isn't found, so /b goes in front and the list becomes /b, /a, empty, /b.
    const std::vector<Row> rows = {
        {"first", {}, q("/a"), {q("/a")}},
        {"trimmed", {q("/a")}, q("  /b "), {q("/b"), q("/a")}},
        {"duplicate keeps the order", {q("/a"), q("/b"), q("/c")}, q("/b"), {q("/a"), q("/b"), q("/c")}},
        {"case counts", {q("/a")}, q("/A"), {q("/A"), q("/a")}},
        {"seventh drops the oldest", {q("/1"), q("/2"), q("/3"), q("/4"), q("/5"), q("/6")}, q("/7"),
         {q("/7"), q("/1"), q("/2"), q("/3"), q("/4"), q("/5")}},
        {"after a gap nothing is compared", {q("/a"), q(""), q("/b")}, q("/b"), {q("/b"), q("/a"), q(""), q("/b")}},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        DesignerState s;
        ToolRegistry tools;
        for (std::size_t i = 0; i < row.before.size(); ++i) s.g_strLastFiles[i] = row.before[i];
        // Shows the starting list on the tools first, so the checks below see what the adding
        // changed.
        SetMenuLastFileName(s, tools);
        AddLastFileName(s, tools, row.added);
        // All six places are checked, also those past the expected names, which must be empty with
        // their tools hidden. Tool ids count from 1, hence i + 1.
        for (std::size_t i = 0; i < 6; ++i) {
            const QString want = i < row.after.size() ? row.after[i] : QString();
            EXPECT_EQ(s.g_strLastFiles[i], want) << i;
            const auto& tool = tools.tool(RecentFileToolId(static_cast<int>(i) + 1));
            EXPECT_EQ(tool.caption, want) << i;
            EXPECT_EQ(tool.visible, !want.isEmpty()) << i;
        }
        // The suppress counter must be back at 0 after the update, or later tool events would stay
        // suppressed.
        EXPECT_EQ(s.g_intToolSuppress, 0);
    }
}
