// The field information window: the engine's listing shown and saved byte for byte as a CP932 file
// with CR LF line ends, the overwrite question, the failures that leave the former file alone, the
// window opened by name offscreen, its file box adding ".rdf", and its layout when resized.
#include <gtest/gtest.h>

#include <QApplication>
#include <QDir>
#include <QFile>
#include <QFileDialog>
#include <QFrame>
#include <QMenuBar>
#include <QPlainTextEdit>
#include <QTest>
#include <QTimer>

#include "designer/core/canvas/in_place_entry.h"
#include "designer/core/common/ansi_text.h"
#include "designer/core/document/field_names.h"
#include "designer/core/object_dialogs/barcode_info.h"
#include "designer/core/object_dialogs/grid_info.h"
#include "designer/core/object_dialogs/select_button_form.h"
#include "designer/core/shell/dialog_registry.h"
#include "designer/core/state/designer_state.h"
#include "designer/core/state/drawing_attributes.h"
#include "designer/core/tools/field_info_window.h"
#include "designer/fakes/fake_engine_api.h"
#include "designer/fakes/fake_neighbours.h"
#include "designer/fakes/fake_ports.h"
#include "designer/ui/common/qt_ports.h"
#include "designer/ui/dialogs/field_sort_view.h"
#include "designer/ui/shell/dialog_openers.h"
#include "designer/ui/tools/field_info_view.h"
#include "engine_forms.h"
#include "linked_engine_api.h"
#include "python_cp932.h"
#include "test_paths.h"

using namespace rpt::designer;
using SaveResult = FieldInfoWindow::SaveResult;

namespace {

// An unreadable file gives a marker text instead of empty bytes, so a missing file cannot pass for
// an empty one in a comparison.
QByteArray readBytes(const QString& path) {
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray("<unreadable>");
}

// The ASSERT macros need a function that returns void. A failure here leaves only this helper, and
// the calling test goes on with the failure recorded.
void writeBytes(const QString& path, const QByteArray& bytes) {
    QFile f(path);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
    ASSERT_EQ(f.write(bytes), bytes.size());
}

// A fresh, empty folder under the test root.
QString freshFolder(const QString& name) {
    QDir dir(testRoot() + QLatin1Char('/') + name);
    // Files left by an earlier use of the same name would upset the tests that list the folder or
    // expect no overwrite question.
    dir.removeRecursively();
    EXPECT_TRUE(QDir().mkpath(dir.path()));
    return dir.path();
}

// Python's reading of a CP932 file, as UTF-8 text: a reference no code here wrote.
QString pythonDecodedCp932(const QString& path) {
    QProcess python;
    // With -c, Python puts the path after the script in sys.argv[1]. Bytes that are not valid
    // CP932 raise an exception there, which shows up below as a non-zero exit code with Python's
    // message.
    python.start(QStringLiteral("python3"),
                 {QStringLiteral("-c"),
                  QStringLiteral("import sys; sys.stdout.buffer.write(open(sys.argv[1], 'rb').read().decode('cp932').encode('utf-8'))"),
                  path});
    EXPECT_TRUE(python.waitForFinished(30000));
    EXPECT_EQ(python.exitCode(), 0) << python.readAllStandardError().toStdString();
    return QString::fromUtf8(python.readAllStandardOutput());
}

// Every LF of the bytes follows a CR, and every CR comes before an LF.
bool onlyCrLfLineEnds(const QByteArray& bytes) {
    // The index checks come before the neighbour is read, so an LF as the first byte and a CR as
    // the last one count as broken line ends without reading outside the array. Empty bytes pass.
    for (qsizetype i = 0; i < bytes.size(); ++i) {
        if (bytes[i] == '\n' && (i == 0 || bytes[i - 1] != '\r')) return false;
        if (bytes[i] == '\r' && (i + 1 == bytes.size() || bytes[i + 1] != '\n')) return false;
    }
    return true;
}

// One object per line, its parts split by tabs. The grid line has one format for each of its three
// columns, and the barcode line ends in a tab because its last part is empty. The Japanese text
// makes the CP932 and UTF-8 bytes differ, so a wrong codec shows.
const QString kListing = QStringLiteral(
    "TEXT\t金額\t#,##0\r\n"
    "TEXT\t選択\t&\r\n"
    "GRID\t明細\tCOLUMN=3\tROW=5\tX\t#,##0\tYYYY/MM/DD\r\n"
    "BARCODE\tB7\t\r\n");

// The window is built from the two fakes, so they must be declared before it. A file dialog left
// without an answer acts as a cancelled one; the overwrite test relies on that.
struct SaveFixture {
    FakeFileDialog files;
    RecordingMessages messages;
    FieldInfoWindow window{files, messages};
};

// The Form menu's listing command over an engine, handing the listing to the text dialogs as the
// main window does (the window itself not opened).
struct ListingCommand {
    // The names member takes the state, the messages and the text dialogs, so it has to stay the
    // last member: members are built in the order of their declaration. The opener does nothing,
    // so the command finds the window's name registered and returns without a modal loop.
    explicit ListingCommand(EngineApi& engine) : names(s, engine, Ports{&messages}, Neighbours{nullptr, nullptr, &texts}) {
        registry.registerOpener(ui::kFieldInfoName, [] {});
    }
    // The command does not return the listing; it passes it to the text dialogs, from which it is
    // read back. Each call asks the engine again, so a test can call this after every object it
    // adds.
    QString listing() {
        names.GetFieldInfo();
        return texts.fieldInfoListing();
    }
    DesignerState s;
    RecordingMessages messages;
    DialogRegistry registry;
    ui::RegisteredTextDialogs texts{registry};
    FieldNames names;
};

}  // namespace

TEST(FieldInfoWindow, TheEnginesListingComesBackFromTheFileByteForByteWithCrLf) {
    // The listing as the engine hands it over, through the Form menu's command.
    FakeEngineApi engine;
    // The conversion gives an optional. It can be dereferenced directly because every character of
    // the listing has a CP932 form.
    const QByteArray engineBytes = *toCp932Lossless(kListing);
    engine.scriptText("zevFieldInfoGetString", engineBytes);
    ListingCommand command(engine);
    // This has to hold before the saving is tested: the decoded engine bytes equal the listing, so
    // a later difference in the file comes from the save.
    ASSERT_EQ(command.listing(), kListing);
    ASSERT_TRUE(command.messages.shown.empty());

    const QString path = freshFolder(QStringLiteral("field_info_round")) + QStringLiteral("/fields.rdf");
    SaveFixture f;
    f.files.answer = path;
    // The text goes through the same conversion that fills the window's text box, so the save gets
    // what an unedited window would hand it.
    EXPECT_EQ(f.window.mnuFileSave_Click(FieldInfoEditorText(command.texts.fieldInfoListing())), SaveResult::Saved);
    ASSERT_EQ(f.files.saved.size(), 1u);
    const FileDialogRequest& asked = f.files.saved[0];
    EXPECT_EQ(asked.title, QStringLiteral("ﾌｨｰﾙﾄﾞ情報の保存"));
    EXPECT_EQ(asked.filter, QStringLiteral("txt|*.txt|すべて|*.*"));
    EXPECT_EQ(asked.defaultExtension, QStringLiteral("rdf"));
    EXPECT_EQ(asked.fileName, QString());
    EXPECT_FALSE(asked.askOverwrite);  // the window asks its own question
    EXPECT_TRUE(f.messages.shown.empty());

    const QByteArray saved = readBytes(path);
    // The save ends the text with a CR LF of its own. The listing already ends in one, so the file
    // ends in two.
    EXPECT_EQ(saved, engineBytes + "\r\n");
    EXPECT_TRUE(onlyCrLfLineEnds(saved));
    // The comparison above uses the designer's own converter on both sides; Python's codec would
    // catch an error that both share.
    EXPECT_EQ(pythonDecodedCp932(path), kListing + QStringLiteral("\r\n"));
}

TEST(FieldInfoWindow, TypedTextIsSavedAsTypedAndTextWithoutCp932FormIsRefusedFirst) {
    struct Case {
        QString typed;
        QString written;
    };
    // Each kind of line end becomes CR LF, and then one more is added at the end. "A\nB\n"
    // therefore ends in two, and empty text gives a file of just one. In "A\r\nB\rC" the CR LF
    // pair counts as one line end and the lone CR as another. The paragraph separator, U+2029, is
    // a line end too.
    const Case cases[] = {
        {QStringLiteral("TEXT\t顧客名\t&"), QStringLiteral("TEXT\t顧客名\t&\r\n")},
        {QStringLiteral("A\nB\n"), QStringLiteral("A\r\nB\r\n\r\n")},
        {QStringLiteral("A\r\nB\rC"), QStringLiteral("A\r\nB\r\nC\r\n")},
        {QStringLiteral("A") + QChar(QChar::ParagraphSeparator) + QStringLiteral("ｶﾅ"), QStringLiteral("A\r\nｶﾅ\r\n")},
        {QString(), QStringLiteral("\r\n")},
    };
    // All cases share this path, so each save also has to replace the former content completely:
    // the last one leaves only two bytes.
    const QString path = freshFolder(QStringLiteral("field_info_typed")) + QStringLiteral("/typed.txt");
    for (const Case& c : cases) {
        SaveFixture f;
        f.files.answer = path;
        f.messages.answers = {MessageAnswer::Yes};  // from the second case on the file exists
        EXPECT_EQ(f.window.mnuFileSave_Click(c.typed), SaveResult::Saved) << c.typed.toStdString();
        EXPECT_EQ(readBytes(path), pythonCp932(c.written)) << c.typed.toStdString();
    }

    // A character CP932 has no form for: said before the file box opens; the file stays.
    const QByteArray before = readBytes(path);
    // One character lies outside the 16-bit range and takes two QChars; the other is the
    // replacement character, which must not be written as a question mark or dropped.
    for (const QString& typed : {QStringLiteral("TEXT\t\U0001F600"), QStringLiteral("TEXT\t\uFFFD")}) {
        SaveFixture f;
        f.files.answer = path;
        EXPECT_EQ(f.window.mnuFileSave_Click(typed), SaveResult::NotConvertible);
        // An empty request list proves that the check runs before the user is asked for a name.
        EXPECT_TRUE(f.files.saved.empty());
        ASSERT_EQ(f.messages.shown.size(), 1u);
        EXPECT_EQ(f.messages.shown[0],
                  (MessageRequest{kNotConvertible, kFieldInfoCaption, MessageIcon::Exclamation, MessageButtons::Ok}));
    }
    EXPECT_EQ(readBytes(path), before);
}

TEST(FieldInfoWindow, ReplacingAFileIsAskedFirstAndNoAnswersLeaveItAlone) {
    const QString folder = freshFolder(QStringLiteral("field_info_overwrite"));
    const QString path = folder + QStringLiteral("/old.rdf");
    writeBytes(path, "OLD\r\n");

    SaveFixture cancel;  // the file box cancelled: nothing asked, nothing written
    EXPECT_EQ(cancel.window.mnuFileSave_Click(QStringLiteral("NEW")), SaveResult::Cancelled);
    EXPECT_TRUE(cancel.messages.shown.empty());

    SaveFixture no;
    no.files.answer = path;
    no.messages.answers = {MessageAnswer::No};
    // Declining has its own result, distinct from cancelling the file box, although neither writes
    // anything.
    EXPECT_EQ(no.window.mnuFileSave_Click(QStringLiteral("NEW")), SaveResult::KeptOldFile);
    ASSERT_EQ(no.messages.shown.size(), 1u);
    EXPECT_EQ(no.messages.shown[0],
              (MessageRequest{QStringLiteral("ファイル(") + path + QStringLiteral(")に上書きしてもよろしいですか。"), QString(),
                              MessageIcon::None, MessageButtons::YesNo}));
    EXPECT_EQ(readBytes(path), QByteArray("OLD\r\n"));

    SaveFixture yes;
    yes.files.answer = path;
    yes.messages.answers = {MessageAnswer::Yes};
    // The new text is shorter than or equal to the old one in length, so the exact comparison
    // below also shows that nothing of the old content is left behind.
    EXPECT_EQ(yes.window.mnuFileSave_Click(QStringLiteral("NEW")), SaveResult::Saved);
    EXPECT_EQ(readBytes(path), QByteArray("NEW\r\n"));
    EXPECT_EQ(QDir(folder).entryList(QDir::Files), QStringList{QStringLiteral("old.rdf")});  // no temporary left
}

TEST(FieldInfoWindow, APathThatCannotBeWrittenIsReportedAndTheFormerFileStays) {
    const QString folder = freshFolder(QStringLiteral("field_info_refused"));
    const QString lockedFolder = folder + QStringLiteral("/locked");
    ASSERT_TRUE(QDir().mkpath(lockedFolder));
    const QString inLockedFolder = lockedFolder + QStringLiteral("/kept.rdf");
    writeBytes(inLockedFolder, "KEPT\r\n");
    // Write permission is taken away only after the file inside exists, since creating it needs
    // that permission. Read and execute stay, so the folder can still be entered and its file read
    // for the checks below.
    ASSERT_TRUE(QFile::setPermissions(lockedFolder, QFileDevice::ReadOwner | QFileDevice::ExeOwner));
    const QString readOnlyFile = folder + QStringLiteral("/readonly.rdf");
    writeBytes(readOnlyFile, "KEPT\r\n");
    ASSERT_TRUE(QFile::setPermissions(readOnlyFile, QFileDevice::ReadOwner | QFileDevice::ReadGroup));
    const QString plainFile = folder + QStringLiteral("/plain.txt");
    writeBytes(plainFile, "KEPT\r\n");

    struct Case {
        const char* what;
        QString path;
        QString kept;  // a file that must keep its bytes
    };
    // The cases cover refusals by permission, by a missing or wrong kind of parent, by a folder at
    // the target itself, and by a name of 300 characters, over the usual limit of 255. The last
    // column is empty where there is no former file to compare.
    const Case cases[] = {
        {"file in a read-only folder", inLockedFolder, inLockedFolder},
        {"read-only file", readOnlyFile, readOnlyFile},
        {"missing folder", folder + QStringLiteral("/missing/new.rdf"), QString()},
        {"a file in place of the folder", plainFile + QStringLiteral("/new.rdf"), plainFile},
        {"a folder in place of the file", lockedFolder, QString()},
        {"a name too long to create", folder + QLatin1Char('/') + QString(300, QLatin1Char('n')), QString()},
    };
    for (const Case& c : cases) {
        SaveFixture f;
        f.files.answer = c.path;
        // A Yes is ready in case the overwrite question comes. The count of one message below then
        // shows that it did not: a target that cannot be written is reported without asking.
        f.messages.answers = {MessageAnswer::Yes};
        EXPECT_EQ(f.window.mnuFileSave_Click(QStringLiteral("NEW")), SaveResult::Failed) << c.what;
        ASSERT_EQ(f.messages.shown.size(), 1u) << c.what;  // no overwrite question before the failure
        EXPECT_EQ(f.messages.shown[0], (MessageRequest{QStringLiteral("ファイルの保存に失敗しました。"), QStringLiteral("ﾌｨｰﾙﾄﾞ情報"),
                                                       MessageIcon::Critical, MessageButtons::Ok}))
            << c.what;
        // An empty path cannot be read, so comparing it would fail on the marker text of
        // readBytes.
        if (!c.kept.isEmpty()) {
            EXPECT_EQ(readBytes(c.kept), QByteArray("KEPT\r\n")) << c.what;
        }
    }
    // The folders hold just the files made above, so a failed save left no temporary or partial
    // file. The listing is sorted by name and leaves out the subfolder.
    EXPECT_EQ(QDir(lockedFolder).entryList(QDir::Files), QStringList{QStringLiteral("kept.rdf")});
    EXPECT_EQ(QDir(folder).entryList(QDir::Files), (QStringList{QStringLiteral("plain.txt"), QStringLiteral("readonly.rdf")}));
    // Without write permission on the folder, its file could not be deleted, and clearing the
    // test's folder afterwards would fail.
    QFile::setPermissions(lockedFolder, QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner);
}

TEST(FieldInfoView, OpenedByNameShowsAFreshListingAndEndingLeavesEverythingAlone) {
    DesignerState s;
    FakeEngineApi engine;
    FakePorts fakes;
    DialogRegistry registry;
    ui::RegisteredTextDialogs texts(registry);
    ui::DialogOpenerParts parts;
    parts.state = &s;
    parts.engine = &engine;
    parts.ports = fakes.ports();
    parts.textDialogs = &texts;
    // This registers the real openers, unlike the empty one in ListingCommand. The command gives
    // its listing to the text dialogs, which open the window by name through this registry.
    ui::registerDialogOpeners(registry, parts);
    engine.scriptText("zevFieldInfoGetString", *toCp932Lossless(kListing));
    FieldNames names(s, engine, parts.ports, Neighbours{nullptr, nullptr, &texts});

    int opened = 0;
    auto inWindow = [&](const std::function<void(ui::FieldInfoView&)>& act) {
        // The timer must be set before the command runs, because the modal window blocks it until
        // closed. The window's own event loop then fires the timer, and the action has to close
        // the window so that the command can return. The action is copied into the timer's
        // function.
        QTimer::singleShot(0, [&, act] {
            auto* view = qobject_cast<ui::FieldInfoView*>(QApplication::activeModalWidget());
            ASSERT_NE(view, nullptr);
            // The count shows afterwards that the checks really ran; a window that never opened
            // would otherwise go unnoticed.
            ++opened;
            EXPECT_EQ(view->windowTitle(), QStringLiteral("ﾌｨｰﾙﾄﾞ情報"));
            // This runs on both openings. On the second it proves that the line typed in the first
            // window was not kept.
            EXPECT_EQ(view->textBox()->toPlainText(), FieldInfoEditorText(kListing));
            act(*view);
        });
        names.GetFieldInfo();
    };
    inWindow([](ui::FieldInfoView& view) {
        EXPECT_FALSE(view.windowFlags() & Qt::WindowMinimizeButtonHint);
        EXPECT_EQ(view.saveItem()->text(), QStringLiteral("名前を付けて保存(&A)"));
        EXPECT_EQ(view.endItem()->text(), QStringLiteral("終了(&X)"));
        const auto* bar = view.findChild<QMenuBar*>();
        ASSERT_NE(bar, nullptr);
        ASSERT_EQ(bar->actions().size(), 1);
        EXPECT_EQ(bar->actions()[0]->text(), QStringLiteral("ファイル(&F)"));
        // The text is changed before the window ends, so the empty message and file dialog records
        // below show that ending asks nothing and saves nothing.
        view.textBox()->appendPlainText(QStringLiteral("TYPED"));
        view.endItem()->trigger();
    });
    inWindow([](ui::FieldInfoView& view) { view.close(); });  // the close box; the typed line is gone
    EXPECT_EQ(opened, 2);
    EXPECT_TRUE(fakes.fileDialog.saved.empty());
    EXPECT_TRUE(fakes.messages.shown.empty());
    EXPECT_EQ(s.g_lngModified, 0);
    // Opening and ending may only read from the engine: any call other than the two that fetch the
    // listing fails.
    for (const auto& call : engine.calls())
        EXPECT_TRUE(call.name == "zevFieldInfoGetLength" || call.name == "zevFieldInfoGetString") << call.name;
}

TEST(FieldInfoView, TheFileBoxAddsRdfAndTheTextBoxFollowsTheWindowsSize) {
    // This is the real Qt file dialog, not the fake, because adding the extension is part of what
    // is tested.
    ui::QtFileDialog dialogs;
    RecordingMessages messages;
    FakeScreen screen;
    ui::FieldInfoView view(kListing, dialogs, messages, screen, nullptr);
    view.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&view));

    // The second size is narrower but taller than the first, so width and height have to follow
    // the window independently.
    for (const QSize size : {QSize(600, 400), QSize(320, 500)}) {
        view.resize(size);
        QApplication::processEvents();
        const QRect text = view.textBox()->geometry();
        const QRect strip = view.strip()->geometry();
        EXPECT_EQ(text.topLeft(), QPoint(0, 0));
        EXPECT_EQ(text.width(), view.frameGeometry().width() - 7);
        // The strip is 285 twips wide, which at 15 twips per pixel is 19 pixels. It starts at the
        // same corner as the text box and has the same height, so it lies along the left edge of
        // the text area.
        EXPECT_EQ(strip, QRect(0, 0, 285 / 15, view.strip()->parentWidget()->height()));
        EXPECT_EQ(text.height(), strip.height());
        EXPECT_GT(text.height(), size.height() / 2);  // all of the window below the menu
    }

    const QString folder = freshFolder(QStringLiteral("field_info_dialog"));
    QString title;
    // Triggering the save item blocks in the file dialog, so the step that fills it in is queued
    // first. The title is kept in an outer variable and checked after the dialog has closed.
    QTimer::singleShot(0, [&] {
        auto* d = qobject_cast<QFileDialog*>(QApplication::activeModalWidget());
        ASSERT_NE(d, nullptr);
        title = d->windowTitle();
        d->setDirectory(folder);
        // The name has no extension; the file found below is fields.rdf.
        d->selectFile(QStringLiteral("fields"));
        // QFileDialog makes accept protected, while it is public in QDialog. The call is virtual,
        // so the file dialog's own version still runs.
        static_cast<QDialog*>(d)->accept();
    });
    view.saveItem()->trigger();
    EXPECT_EQ(title, QStringLiteral("ﾌｨｰﾙﾄﾞ情報の保存"));
    EXPECT_EQ(view.lastSave(), SaveResult::Saved);
    EXPECT_EQ(QDir(folder).entryList(QDir::Files), QStringList{QStringLiteral("fields.rdf")});
    EXPECT_EQ(readBytes(folder + QStringLiteral("/fields.rdf")), *toCp932Lossless(kListing) + "\r\n");
    EXPECT_TRUE(messages.shown.empty());
    EXPECT_TRUE(view.isVisible());  // saving leaves the window open
}

TEST(FieldInfoWindow, TheRealEnginesListingOfASelectButtonAGridAndACode128BarcodeIsSavedAsListed) {
    LinkedEngineApi engine;
    ASSERT_TRUE(startA4Engine(engine));
    ListingCommand command(engine);
    // The short name can be called after each step; the command works on the same engine and state
    // that the objects below are made with.
    const auto listing = [&] { return command.listing(); };
    DesignerState& s = command.s;
    RecordingMessages& messages = command.messages;
    // The attributes need their defaults first, since the grid below takes its text settings from
    // this state.
    ResetV7Attributes(s);

    // A select button made by its dialog.
    CallLog log;
    FakeSidePanelServices panels(log);
    RecordingHelp help;
    s.g_lngEditState = 201;  // a new button
    s.g_intFieldKind = 2;
    s.g_lngSelectButtonAttr = {12, 13, 11, 14, 0, 0};
    s.g_lngSelX = {1440, 1440, 400, 400};
    // One of the callbacks supplies the name 選択1, which is the name that the listing shows for the
    // button.
    SelectButtonForm button{s, {engine, panels, messages, help, [] {}, [](std::int32_t) { return QStringLiteral("選択1"); },
                                [](const QString&) {}}};
    button.load();
    ASSERT_TRUE(button.ApplySelectButton());
    // A select button is listed as TEXT, with & as its format, not under a kind of its own.
    EXPECT_EQ(listing(), QStringLiteral("TEXT\t選択1\t&\r\n"));

    // A grid of three columns, each with its own format.
    const GridBox box{1440, 2880, 6000, 800};
    GridInfo grid;
    grid.g_strFieldName = QStringLiteral("明細");
    ASSERT_TRUE(MakeDefaultGridInfo(box, s.g_lngTextAttr, grid));
    GridAttributes& g = grid.g_lngGridAttr;
    // The third column needs a value in every per-column array. The loop copies the second
    // column's numbers into it, and widths and formats are then set for all three.
    g.keepColumns(3);
    g.ColCount = 3;
    for (auto* column : g.numberColumns()) (*column)[2] = (*column)[1];
    g.ColWidth = {2000, 2000, 2000};
    g.ColFormat = {QStringLiteral("XXXX"), QStringLiteral("#,##0"), QStringLiteral("YYYY/MM/DD")};
    // The listing has the grid's own name and the column formats but not the column names, so C3
    // does not appear in the expected text.
    g.ColName[2] = QStringLiteral("C3");
    const auto gridText = GridInfoToString(box, grid);
    ASSERT_TRUE(gridText);
    // The first four values repeat the box that the grid text was made from, so both describe the
    // same place.
    GridValues values{box[0], box[1], box[2], box[3], 0, 1, 128, 0, 0, -1, 100, 100, 0, 0xFFFFFF};
    ASSERT_EQ(engine.gridPut(values, *gridText), 0);

    // A Code 128 barcode bound to a field.
    BarcodeAttributes code128;
    code128.Kind = kBarcodeCode128;
    const auto barcodeText = BarcodeInfoToString(code128, {QStringLiteral("B128"), 0, QString()});
    ASSERT_TRUE(barcodeText);
    std::int32_t length = 0;
    ASSERT_EQ(engine.bigPut({1440, 4320, 3000, 600}, 0, 11, length, 9, *barcodeText), 0);

    // The objects come in the order they were put on the page. The row count is not set in this
    // test, so ROW=2 comes from the default grid.
    const QString expected = QStringLiteral(
        "TEXT\t選択1\t&\r\n"
        "GRID\t明細\tCOLUMN=3\tROW=2\tXXXX\t#,##0\tYYYY/MM/DD\r\n"
        "BARCODE\tB128\t\r\n");
    ASSERT_EQ(listing(), expected);
    EXPECT_TRUE(messages.shown.empty());
    // The save below works on text alone and needs no engine. The text was just found equal to the
    // engine's listing, so it can stand in for it.
    engine.release();

    const QString path = freshFolder(QStringLiteral("field_info_engine")) + QStringLiteral("/page.rdf");
    SaveFixture f;
    f.files.answer = path;
    ASSERT_EQ(f.window.mnuFileSave_Click(FieldInfoEditorText(expected)), SaveResult::Saved);
    EXPECT_TRUE(onlyCrLfLineEnds(readBytes(path)));
    EXPECT_EQ(pythonDecodedCp932(path), expected + QStringLiteral("\r\n"));
}
