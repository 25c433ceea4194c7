// Form files through the real engine: old versions converted beside a kept backup, the margin
// notice, read-only files, a failed read that leaves an empty document, Save As over a read-only
// file, and a form with a Japanese text saved, opened, saved under a new name and printed.
#include <gtest/gtest.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <span>
#include <fstream>

#include <QDir>
#include <QFile>

#include "base/bytes.h"
#include "designer/core/document/document_pages.h"
#include "designer/core/document/field_names.h"
#include "designer/core/document/file_commands.h"
#include "designer/core/document/form_files.h"
#include "designer/core/shell/tool_registry.h"
#include "designer/core/shell/work_files.h"
#include "designer/core/state/designer_state.h"
#include "designer/core/state/drawing_attributes.h"
#include "designer/fakes/fake_neighbours.h"
#include "designer/fakes/fake_page_views.h"
#include "designer/fakes/fake_ports.h"
#include "designer/fakes/fake_shell.h"
#include "designer/fakes/fake_status_display.h"
#include "engine_forms.h"
#include "form_builder.h"
#include "linked_engine_api.h"
#include "platform/services.h"
#include "print_road.h"
#include "test_paths.h"
#include "tool_check.h"

using namespace rpt::designer;

namespace {

// Truncates first, so a test can put an old version back over a file that the open has just
// converted.
void writeBytes(const QString& path, const std::vector<rpt::model::u8>& bytes) {
    std::ofstream out(path.toStdString(), std::ios::binary | std::ios::trunc);
    out.write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
}

// A file that can't be opened gives the text "<missing>", so in a comparison it never passes for
// an empty file.
QByteArray readAll(const QString& path) {
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray("<missing>");
}

// A form of the version with one page holding a text.
std::vector<rpt::model::u8> simpleForm(int version, int pages = 1) {
    // Every page gets the same content under its own name, P1, P2 and so on, so the page count
    // alone sets how large the file becomes.
    rpt::model::FormBuilder b(version);
    b.addFont("MS Gothic");
    for (int i = 0; i < pages; ++i) {
        b.addPage("P" + std::to_string(i + 1));
        b.text(1440, 1440, 6000, 600, "Invoice 1234", 0);
        b.box(1000, 3000, 9000, 4000);
        b.line(1000, 5000, 9000, 0);
        // Ten rows 360 apart, the last at 3200 + 9 * 360 = 6440. They give a page some bulk: 20
        // pages carry 200 of these texts, which the full-disk test needs to outgrow its small
        // disk.
        for (int row = 0; row < 10; ++row) b.text(1200, 3200 + row * 360, 4000, 300, "Item line", 0);
    }
    return b.bytes();
}

// A file of an older version with one empty A4 page, laid out as such files are: the version's
// header, the page table and the page block.
std::vector<rpt::model::u8> oldForm(int version) {
    using namespace rpt::model;
    // The version decides the header size, and the header size in turn decides where the counts
    // lie, so both have to come from the same version.
    const int hsize = headerSizeForVersion(version);
    // The vector starts zero-filled; a header field that isn't stored below therefore reads as 0.
    std::vector<u8> f(static_cast<std::size_t>(hsize));
    rpt::storeLE<i16>(f.data(), kFormMagic);
    rpt::storeLE<i16>(f.data() + 2, static_cast<i16>(version));
    // Offset of the page count: 392 with the old header size, 592 otherwise. The colour flag and
    // the block position are stored relative to it, at 408 and 412 or at 608 and 612.
    const int countsAt = hsize == kHeaderSizeOld ? 392 : 592;
    rpt::storeLE<i32>(f.data() + countsAt, 1);       // pages
    rpt::storeLE<i32>(f.data() + countsAt + 16, 1);  // colour flag
    // File position of the page block. The page table has a single entry here, so the block starts
    // one PageEntry after the header; a second page would move it.
    rpt::storeLE<i32>(f.data() + countsAt + 20, hsize + static_cast<i32>(sizeof(PageEntry)));
    // The check word is computed from the same magic, version and page count as stored above.
    // Change one of them and this call has to change with it.
    rpt::storeLE<i32>(f.data() + 4, computeCheckWord(kFormMagic, static_cast<i16>(version), 1, 0));
    std::vector<u8> block(static_cast<std::size_t>(pageBlockSizeForVersion(version)));
    // The width follows the block's leading 4-byte counts, whose number depends on the version,
    // plus 8 further bytes.
    rpt::storeLE<i32>(block.data() + 4 * pageBlockCountsForVersion(version) + 8, 11906);  // paper width
    PageEntry e{};
    // The entry's length has to equal the size of the block appended after it; the other entry
    // fields stay zero.
    e.length = static_cast<i32>(block.size());
    const auto* b = reinterpret_cast<const u8*>(&e);
    f.insert(f.end(), b, b + sizeof e);
    f.insert(f.end(), block.begin(), block.end());
    return f;
}

// Runs FormFiles and FileCommands against the linked engine, while dialogs, shell, views and
// message boxes are fakes. A test writes a file, opens or saves it through files or commands, then
// compares state, the shown messages and the bytes on disk. The folder is shared by the tests of
// this fixture, so each test uses file names of its own.
class FormFilesThroughEngine : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(QDir().mkpath(dir()));
        state.g_strWorkDirectory = dir();
        state.g_strTmpFileNoExtention = kDefaultWorkFileBase;
        // The two names have fixed roles: putEngineInfo() hands over entry 0 as the work file and
        // entry 1 as the temporary file.
        for (QString& f : state.g_strWorkFiles) f = MakeWorkFileName(dir(), kDefaultWorkFileBase);
        ASSERT_GT(engine.create(), 0);
        // Closing a document replaces the work files and tells the canvas to pass them on. The
        // canvas is a fake, so this hook does the passing; without it the engine would go on with
        // the old names. The direct call below covers the first pair.
        fakes.canvas.onPutEngineInfo = [this] { putEngineInfo(); };
        putEngineInfo();
        ASSERT_EQ(engine.putFormInfo(a4FormInfo(QString())), 0);
        ResetV7Attributes(state);
        // Page changes read the form information through files, which is declared after operations
        // and so can't be handed to its constructor. The lambda reaches it later, once the fixture
        // is complete.
        operations.read = [this] { return files.GetFormFileInfo(); };
        state.g_lngCurPage = 1;
    }
    // GoogleTest runs TearDown even after a fatal failure in SetUp or the test body, so the engine
    // is released on those roads too.
    void TearDown() override { engine.release(); }

    // What the canvas' PutEngineInfo hands the engine of the work files.
    void putEngineInfo() {
        // Built from the state at each call, so the engine gets the work files and password digest
        // that hold at that moment.
        GlobalInfo global;
        global.workFile = state.g_strWorkFiles[0];
        global.tempFile = state.g_strWorkFiles[1];
        global.passwordDigest = state.g_lngPasswordSet;
        ASSERT_EQ(engine.putGlbInfo(global), 0);
    }
    static QString dir() { return testRoot() + QStringLiteral("/form_files"); }
    static QString path(const QString& name) { return dir() + QLatin1Char('/') + name; }
    // Takes the fakes' neighbours but puts in the scripted dialogs, so password answers come from
    // the test. It runs while fields, pages and services are being constructed, so fakes and
    // dialogs must be declared before them.
    Neighbours neighbours() {
        Neighbours n = fakes.neighbours();
        n.documentDialogs = &dialogs;
        return n;
    }
    // Texts of the shown boxes in order, questions included; a comparison with a whole list
    // therefore also proves that no further box appeared.
    QStringList texts() const {
        QStringList out;
        for (const auto& m : messages.shown) out << m.text;
        return out;
    }

    // The declaration order is the construction order. Later members keep references or pointers
    // to earlier ones: ports points at the recorders, pages uses fields, files uses pages, and
    // commands uses them all. Moving a member up can hand out an object that isn't constructed
    // yet.
    LinkedEngineApi engine;
    DesignerState state;
    FakeNeighbours fakes;
    ScriptedDocumentDialogs dialogs{state, fakes.log};
    RecordingShell shell{fakes.log};
    RecordingPageViews views{fakes.log};
    FakePageChangeOperations operations{fakes.log};
    RecordingStatusDisplay status;
    // Yes is the answer when a test scripts none, so the conversion and overwrite questions are
    // agreed to here.
    RecordingMessages messages{MessageAnswer::Yes};
    RecordingCursor cursor;
    FakeFileDialog fileDialog;
    RecordingEventPump events;
    ToolRegistry tools;
    Ports ports{.messages = &messages, .fileDialog = &fileDialog, .events = &events, .cursor = &cursor};
    FieldNames fields{state, engine, ports, neighbours()};
    DocumentPages pages{state, engine, fields, {ports, neighbours(), &operations, &views, &status}};
    FormFileServices services{ports, neighbours(), &shell, &views, &status, &tools};
    FormFiles files{state, engine, pages, services};
    FileCommands commands{state, engine, pages, fields, files, services};
};

}  // namespace

TEST_F(FormFilesThroughEngine, A501FileIsConvertedBesideItsBackupAndABackupIsNeverOverwritten) {
    const QString a = path(QStringLiteral("a.tfm"));
    const auto old = oldForm(rpt::model::kVersion501);
    writeBytes(a, old);
    const QByteArray oldBytes = readAll(a);
    ASSERT_EQ(engine.checkFormFileVersion(a), 501);

    ASSERT_EQ(files.OpenFormFile(a), 0) << texts().join(QLatin1Char('\n')).toStdString();
    // The backup's suffix is the old version number, and its bytes are those read before the open.
    // The original path now holds the converted form, which the engine reports as 801.
    EXPECT_EQ(readAll(a + QStringLiteral(".501")), oldBytes);
    EXPECT_EQ(engine.checkFormFileVersion(a), 801);
    EXPECT_EQ(texts().last(), ConvertedNotice(a + QStringLiteral(".501")));
    EXPECT_EQ(state.g_lngStaticForm, 1);

    // Puts a 501 file back under the same name while a.tfm.501 still exists. The second conversion
    // has to choose a.tfm.501.1 and leave the first backup as it was.
    writeBytes(a, old);
    messages.shown.clear();
    ASSERT_EQ(files.OpenFormFile(a), 0);
    EXPECT_EQ(readAll(a + QStringLiteral(".501")), oldBytes);
    EXPECT_EQ(readAll(a + QStringLiteral(".501.1")), oldBytes);
    EXPECT_EQ(texts().last(), ConvertedNotice(a + QStringLiteral(".501.1")));
}

TEST_F(FormFilesThroughEngine, The701NoticeShowsOnlyInFormDesign) {
    const QString f = path(QStringLiteral("v701.tfm"));
    writeBytes(f, oldForm(rpt::model::kVersion701));
    ASSERT_EQ(files.OpenFormFile(f), 0);
    // The whole list is compared: a 701 file brings the margin notice and no conversion question.
    EXPECT_EQ(texts(), QStringList{kOldMarginNotice});
    messages.shown.clear();
    state.g_lngReportPrintMode = 1;
    ASSERT_EQ(files.OpenFormFile(f), 0);
    EXPECT_TRUE(messages.shown.empty());
}

TEST_F(FormFilesThroughEngine, AFileWithoutWritePermissionOpensReadOnlyAndSaveAsksForANewName) {
    const QString f = path(QStringLiteral("locked.tfm"));
    writeBytes(f, simpleForm(rpt::model::kVersionPage));
    // Only read permissions remain, which the open turns into g_lngReadOnly = 1 and a disabled
    // Save tool.
    ASSERT_TRUE(QFile::setPermissions(f, QFileDevice::ReadOwner | QFileDevice::ReadGroup));
    ASSERT_EQ(files.OpenFormFile(f), 0);
    EXPECT_EQ(state.g_lngReadOnly, 1);
    EXPECT_FALSE(tools.tool(QStringLiteral("ID_Save")).enabled);
    // The command is called directly, past the disabled tool. For a read-only form it goes to Save
    // As, so one save dialog is recorded; no answer is set yet, which counts as cancelled.
    commands.m_subCmdFileCommand(QStringLiteral("ID_Save"));
    EXPECT_EQ(fileDialog.saved.size(), 1u);

    // Save As over it: no question of ours, the engine refuses, the form loses its name.
    fileDialog.answer = f;
    messages.shown.clear();
    // Set by hand to show that the refused save leaves the change flag standing even though the
    // name is gone.
    state.g_lngModified = 1;
    EXPECT_FALSE(commands.m_subCmdFileSaveAs());
    EXPECT_EQ(texts(), QStringList{ReadOnlyTargetText(f)});
    EXPECT_EQ(state.g_strCurrentFile, QString());
    EXPECT_EQ(state.g_lngModified, 1);
}

// A save writes through a symbolic link to its target, keeps a private file's mode, and in a folder
// that takes no new file (here the sibling's name is taken by a folder) writes over the file.
TEST_F(FormFilesThroughEngine, SavingKeepsTheLinkTheModeAndWritesInPlaceWhereNoSiblingFits) {
    const QString source = path(QStringLiteral("three_pages.tfm"));
    writeBytes(source, simpleForm(rpt::model::kVersionPage, 3));
    ASSERT_EQ(files.OpenFormFile(source), 0);

    const QString target = path(QStringLiteral("linked_target.tfm")), link = path(QStringLiteral("link.tfm"));
    writeBytes(target, simpleForm(rpt::model::kVersionPage));
    // Removes a link left from an earlier run, since QFile::link fails when the name is taken.
    QFile::remove(link);
    // The target is given as a bare name, which resolves against the link's own folder; link and
    // target therefore have to lie side by side.
    ASSERT_TRUE(QFile::link(QStringLiteral("linked_target.tfm"), link));
    fileDialog.answer = link;
    messages.shown.clear();
    ASSERT_TRUE(commands.m_subCmdFileSaveAs()) << texts().join(u'\n').toStdString();
    // Replacing the path by a rename would have turned the link into a plain file. The target's
    // bytes are then compared with its former one-page content to prove that the save arrived
    // there.
    EXPECT_TRUE(QFileInfo(link).isSymLink());
    const QByteArray saved = readAll(target);
    EXPECT_NE(saved, QByteArray(reinterpret_cast<const char*>(simpleForm(rpt::model::kVersionPage).data()),
                                static_cast<qsizetype>(simpleForm(rpt::model::kVersionPage).size())));

    const QString mine = path(QStringLiteral("private.tfm"));
    writeBytes(mine, simpleForm(rpt::model::kVersionPage));
    ASSERT_TRUE(QFile::setPermissions(mine, QFileDevice::ReadOwner | QFileDevice::WriteOwner));
    fileDialog.answer = mine;
    ASSERT_TRUE(commands.m_subCmdFileSaveAs());
    // The same open form is saved three times, so the bytes from the first save serve as the
    // expected content of the other two.
    EXPECT_EQ(readAll(mine), saved);
    EXPECT_EQ(std::filesystem::status(mine.toStdString()).permissions(),
              std::filesystem::perms::owner_read | std::filesystem::perms::owner_write);

    const QString inPlace = path(QStringLiteral("in_place.tfm"));
    writeBytes(inPlace, simpleForm(rpt::model::kVersionPage));
    // A folder now holds the name in_place.tfm.saving, so no temporary file can be created under
    // it.
    ASSERT_TRUE(QDir().mkpath(inPlace + QStringLiteral(".saving")));
    fileDialog.answer = inPlace;
    // EXPECT instead of ASSERT lets the test go on to remove the folder when the save fails.
    EXPECT_TRUE(commands.m_subCmdFileSaveAs()) << texts().join(u'\n').toStdString();
    EXPECT_EQ(readAll(inPlace), saved);
    QDir(inPlace + QStringLiteral(".saving")).removeRecursively();
}

// Save As onto a disk that fills up: the write-failure message with the engine's code, not the
// read-only one, and the old file byte for byte. The full disk is a small tmpfs where this machine
// lets the test mount one, and in any case a write refused at the destination.
TEST_F(FormFilesThroughEngine, SaveAsOntoAFullDiskReportsTheWriteFailureAndKeepsTheFile) {
    const QString source = path(QStringLiteral("twenty_pages.tfm"));
    writeBytes(source, simpleForm(rpt::model::kVersionPage, 20));
    ASSERT_EQ(files.OpenFormFile(source), 0);
    // Each target starts as a small valid form. The save must return false, show the overwrite
    // question followed by the failure text, leave the old bytes alone and leave no .saving file
    // behind.
    const auto saveAsOnto = [&](const QString& f) {
        writeBytes(f, simpleForm(rpt::model::kVersionPage));
        const QByteArray before = readAll(f);
        fileDialog.answer = f;
        messages.shown.clear();
        EXPECT_FALSE(commands.m_subCmdFileSaveAs());
        EXPECT_EQ(texts(), (QStringList{OverwriteQuestion(f), WriteToFailedText(f, kWriteTargetNotReplaced)}));
        EXPECT_EQ(readAll(f), before);
        EXPECT_FALSE(QFile::exists(f + QStringLiteral(".saving")));
    };
    {
        auto& services = rpt::platform::services();
        const auto previous = services.writeAt;
        // Refuses only writes to paths ending in .saving and passes the others on, so the engine's
        // work files keep working. The former function is captured by value and stays callable
        // after the replacement.
        services.writeAt = [previous](const std::string& p, std::uint64_t at, std::span<const std::uint8_t> bytes) {
            return p.ends_with(".saving") ? false : previous(p, at, bytes);
        };
        saveAsOnto(path(QStringLiteral("refused.tfm")));
        // The services object is shared by the whole process; left in place, the refusal would
        // reach the tests that run later.
        services.writeAt = previous;
    }
    const QString disk = dir() + QStringLiteral("/small_disk");
    ASSERT_TRUE(QDir().mkpath(disk));
    if (std::system(("mount -t tmpfs -o size=16k tmpfs '" + disk.toStdString() + "' 2>/dev/null").c_str()) != 0)
        return;  // no mounting here: the refused write above stands for the full disk
    saveAsOnto(disk + QStringLiteral("/full.tfm"));
    EXPECT_EQ(std::system(("umount '" + disk.toStdString() + "'").c_str()), 0);
}

TEST_F(FormFilesThroughEngine, AProtectedFormAsksForItsPasswordOrOwesItInReportPrinting) {
    rpt::model::FormBuilder b(rpt::model::kVersionPage);
    b.addFont("MS Gothic");
    b.addPage("P1");
    b.header().passwordDigest = 123456;
    const QString f = path(QStringLiteral("protected.tfm"));
    writeBytes(f, b.bytes());
    const QString plain = path(QStringLiteral("plain.tfm"));
    writeBytes(plain, simpleForm(rpt::model::kVersionPage));
    ASSERT_EQ(files.OpenFormFile(plain), 0);

    // The answers are used in order: 0 cancels the first open, 2 opens the form read-only on the
    // second try.
    dialogs.passwordAnswers = {0, 2};
    EXPECT_EQ(files.OpenFormFile(f), -1);
    // A cancelled password leaves the earlier document with its name and its digest of 0, which is
    // why plain.tfm was opened first.
    EXPECT_EQ(state.g_strCurrentFile, plain);
    EXPECT_EQ(state.g_lngPasswordSet, 0);
    ASSERT_EQ(files.OpenFormFile(f), 0);
    EXPECT_EQ(state.g_lngPasswordSet, 123456);
    EXPECT_EQ(state.g_lngReadOnly, 1);
    EXPECT_FALSE(tools.tool(QStringLiteral("ID_FilePass")).enabled);

    state.g_lngReportPrintMode = 1;
    ASSERT_EQ(files.OpenFormFile(f), 0);
    // Still the two dialogs from before: in report printing this form opens without asking and
    // only marks the password as pending.
    EXPECT_EQ(fakes.log.calls.count(QStringLiteral("showPassword()")), 2);
    EXPECT_TRUE(state.g_blnPasswordPending);
    EXPECT_EQ(state.g_lngReadOnly, 0);
}

TEST_F(FormFilesThroughEngine, AFailedReadLeavesAnEmptyDocumentAndASectionFormStaysSectioned) {
    const QString sections = path(QStringLiteral("sections.tfm"));
    writeBytes(sections, simpleForm(rpt::model::kVersionSection, 2));
    ASSERT_EQ(files.OpenFormFile(sections), 0) << texts().join(QLatin1Char('\n')).toStdString();
    ASSERT_EQ(state.g_lngStaticForm, 0);
    EXPECT_EQ(state.g_lngPageCount, 2);

    const QString broken = path(QStringLiteral("broken.tfm"));
    auto bytes = simpleForm(rpt::model::kVersionSection);
    // Half the bytes are cut off, so the version can still be read from the start of the file but
    // the form can't be loaded whole.
    bytes.resize(bytes.size() / 2);
    writeBytes(broken, bytes);
    messages.shown.clear();
    EXPECT_EQ(files.OpenFormFile(broken), -1);
    ASSERT_EQ(messages.shown.size(), 1u);
    // Only the fixed text and the path are compared; the code that follows them comes from the
    // engine.
    EXPECT_TRUE(messages.shown[0].text.startsWith(kReadFailed + QLatin1Char(' ') + broken + QLatin1Char(' ')));
    EXPECT_EQ(state.g_strCurrentFile, QString());
    // The emptied document keeps the section version 901 and has one page, not zero.
    EXPECT_EQ(engine.getVersion(), 901);
    FileInfo file;
    ASSERT_EQ(engine.getFileInfo(file), 0);
    EXPECT_EQ(file.pageCount, 1);
}

TEST_F(FormFilesThroughEngine, AJapaneseTextSavedReopenedSavedAsAndPrinted) {
    // Selection and text attributes in the state are the input: GetTextInfo turns them into the
    // record that textPut takes.
    state.g_lngSelX = {1440, 2880, 6000, 600};
    state.g_lngTextAttr.FontSize = 200;
    TextInfo r{};
    ASSERT_EQ(GetTextInfo(state, r), AttributeResult::Ok);
    ASSERT_EQ(engine.textPut(r, state.g_udtEffectInfo, QStringLiteral("請求書テスト")), 0);

    const QString first = path(QStringLiteral("road.tfm")), second = path(QStringLiteral("road2.tfm"));
    // The name is set by hand, so Save finds a titled form and writes without a dialog.
    state.g_strCurrentFile = first;
    state.g_lngModified = 1;
    ASSERT_TRUE(commands.m_subCmdFileSave()) << texts().join(QLatin1Char('\n')).toStdString();
    EXPECT_EQ(state.g_lngModified, 0);
    ASSERT_EQ(files.OpenFormFile(first), 0);
    fileDialog.answer = second;
    ASSERT_TRUE(commands.m_subCmdFileSaveAs());
    EXPECT_EQ(state.g_strCurrentFile, second);
    EXPECT_EQ(state.g_strLastFiles[0], second);
    // Holds only while road2.tfm doesn't exist beforehand, because Save As asks before it replaces
    // a writable file.
    EXPECT_TRUE(messages.shown.empty()) << texts().join(QLatin1Char('\n')).toStdString();

    const std::string pdf = testRootStd() + "/form_files_road.pdf";
    const print_road::Printed printed = print_road::printForm(RPT_RPTC_PATH, second.toStdString(), pdf, testRootStd());
    ASSERT_TRUE(printed.ok) << printed.error;
    EXPECT_PDF_VALID(pdf);
    std::string text = print_road::pdfText(pdf, 1);
    std::erase(text, ' ');  // the layout spreads the wide characters
    EXPECT_NE(text.find("請求書テスト"), std::string::npos) << text;
}

// Opening a 100-page form: the time goes to the test's output (sanitizer build, loose bound).
TEST_F(FormFilesThroughEngine, AHundredPageFormOpensQuickly) {
    const QString f = path(QStringLiteral("hundred.tfm"));
    writeBytes(f, simpleForm(rpt::model::kVersionPage, 100));
    const auto start = std::chrono::steady_clock::now();
    ASSERT_EQ(files.OpenFormFile(f), 0);
    // The clock stops before the checks, so only the open is measured.
    const double ms = std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start).count();
    EXPECT_EQ(state.g_lngPageCount, 100);
    std::printf("open of a 100-page form: %.1f ms\n", ms);
    EXPECT_LT(ms, 2000.0);
}
