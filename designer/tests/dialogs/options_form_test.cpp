// The options dialog and the folder picker as widgets, offscreen: edits through the controls, ｷｬﾝｾﾙ
// keeping every setting, OK's values reaching the settings file, and the picker's answers.
#include <gtest/gtest.h>

#include <QCheckBox>
#include <QDir>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QRadioButton>
#include <QScrollBar>
#include <QTabWidget>
#include <QTableWidget>
#include <QTest>

#include "designer/core/shell/global_defaults.h"
#include "designer/core/shell/settings_store.h"
#include "designer/core/state/designer_state.h"
#include "designer/fakes/fake_engine_api.h"
#include "designer/fakes/fake_ports.h"
#include "designer/ui/dialogs/options_form.h"
#include "designer/ui/shell/ini_settings.h"
#include "test_paths.h"
#include "tool_check.h"
#include "widget_lookup.h"

using namespace rpt::designer;
using namespace rpt::designer::ui;

namespace {

// The tests drive the real options form through its named child widgets, then check the designer
// state, the fakes or a settings file. The form keeps edits in its own model until OK, which
// copies them into the state and has the host push them once to the engine; Cancel drops them.
// This host stands in for the main window: it counts pushes and answers a folder request by
// running a real picker on the same state, so the chosen folder travels back through
// g_strSelectedDirectory. Answers of the fakes must be set before the click that needs them,
// because the click runs the whole exchange before it returns.
class PickerHost final : public OptionsHost {
public:
    explicit PickerHost(DesignerState& s) : s_(s) {}
    void SetOutOfPaperColor(std::int32_t) override { ++outOfPaper; }
    void PutEngineInfo() override { ++pushes; }
    void RefreshSections() override {}
    // The picker is clicked rather than run as a modal dialog, so no user is needed. It gets no
    // message port here, so the tests put only folders that exist into open.
    void ShowFolderPicker(const QString& caption) override {
        WorkDirForm picker(s_, nullptr, caption);
        if (open) picker.openFolder(*open);
        picker.findChild<QPushButton*>(QStringLiteral("CommandOk"))->click();
    }
    // Empty means that OK is pressed without opening a folder, so the picker answers with its
    // preset.
    std::optional<QString> open;
    // pushes tells OK from Cancel: it is 1 after a stored edit and 0 after a cancelled one.
    int pushes = 0, outOfPaper = 0;

private:
    DesignerState& s_;
};

struct OptionsFormFixture {
    // Declared before host, which keeps a reference to it, so the state is built first and
    // destroyed last.
    DesignerState s;
    FakeEngineApi engine;
    FakePorts ports;
    PickerHost host{s};

    OptionsFormFixture() {
        // Gives each paper a print area that agrees with its margins. Index 0 is portrait and 1
        // landscape, where width and height change places; 1152 is the 576 margin taken from both
        // sides.
        for (std::size_t c = 0; c < PaperSizeTable().size(); ++c) {
            const std::array<std::int32_t, 2> portrait{PaperSizeTable()[c].width, PaperSizeTable()[c].height};
            for (std::size_t i = 0; i < 2; ++i) {
                s.PrintAreaMargin[c][i] = {576, 576};
                s.PrintAreaSize[c][i] = {portrait[i] - 1152, portrait[1 - i] - 1152};
            }
        }
        // Current and pending values start out equal, so a difference between them can only come
        // from the dialog.
        s.g_strWorkDirectory = s.g_strPendingWorkDirectory = QStringLiteral("/tmp");
        s.g_strTmpFileNoExtention = s.g_strPendingTmpFileName = QStringLiteral("rptwork");
        s.NFreeSizeCount = 1;
        s.NFreeSizeName[0] = QStringLiteral("Old");
        // The lengths agree with each other: 15000 less two margins of 1000 leaves 13000, and
        // 20000 leaves 18000.
        s.NFreeSize[0] = {1, 2, 15000, 20000, 1000, 1000, 13000, 18000};
    }
    // The form is given the addresses of the fixture's members, so it must be destroyed before the
    // fixture; the tests declare it after the fixture for that.
    std::unique_ptr<OptionsForm> form() {
        return std::make_unique<OptionsForm>(
            s, engine, host,
            OptionsServices{&ports.messages, &ports.printer, &ports.colorDialog, &ports.fileDialog, &ports.cursor});
    }
};

// The settings the dialog may change, as one comparable value.
QStringList snapshot(const DesignerState& s) {
    // Everything becomes text so that values of different types compare in one list. A setting
    // missing here could be changed by Cancel without the test noticing, so a new one has to be
    // added.
    QStringList out{QString::number(s.PictureSize), QString::number(s.UndoBufferSize), QString::number(s.ColorGrid),
                    QString::number(s.ColorPaper),   QString::number(s.ColorOutofPaper), s.g_strWorkDirectory,
                    s.g_strPendingWorkDirectory,     s.g_strPendingTmpFileName,    s.ImageDir, s.LabelDefineFile,
                    s.RootDirectory,                 s.g_strReportListFile,        QString::number(s.PrinterDpi),
                    QString::number(s.FieldNameDraw), QString::number(s.FieldNamePrint), QString::number(s.GridLinePrint),
                    QString::number(s.SaveToolBar),  QString::number(s.NFreeSizeCount)};
    // Goes through all slots, not just the first NFreeSizeCount, so a write into an unused slot
    // shows up too.
    for (int n = 0; n < kMaxUserPaperSizes; ++n) {
        out << s.NFreeSizeName[static_cast<std::size_t>(n)];
        for (auto v : s.NFreeSize[static_cast<std::size_t>(n)]) out << QString::number(v);
    }
    // The braced list copies both tables and needs them to have the same type.
    for (const auto& table : {s.PrintAreaSize, s.PrintAreaMargin})
        for (const auto& paper : table)
            for (const auto& axis : paper)
                for (auto v : axis) out << QString::number(v);
    return out;
}

// Registers a user size through the tab's boxes.
void typeUserSize(QWidget* form, const char* name, const char* w, const char* h) {
    // The keys go into whatever the box already holds, since nothing is cleared first; the boxes
    // have to be empty when this is called.
    QTest::keyClicks(child<QLineEdit>(form, "TextPaperSize0"), QString::fromLatin1(w));
    QTest::keyClicks(child<QLineEdit>(form, "TextPaperSize1"), QString::fromLatin1(h));
    for (const char* m : {"TextMargin0", "TextMargin1", "TextMargin2", "TextMargin3"})
        QTest::keyClicks(child<QLineEdit>(form, m), QStringLiteral("10"));
    QTest::keyClicks(child<QLineEdit>(form, "txtFreeName"), QString::fromLatin1(name));
    // This registers the size in the dialog only; the state does not see it until OK.
    child<QPushButton>(form, "CommandTouroku")->click();
}

TEST(OptionsForm, EditedAndCancelledLeavesEverySettingUnchanged) {
    OptionsFormFixture f;
    // Taken before the form is built, so a setting changed by merely opening the dialog would fail
    // the test as well.
    const QStringList before = snapshot(f.s);
    auto form = f.form();
    form->show();
    EXPECT_EQ(form->windowTitle(), QStringLiteral("環境設定"));
    auto* tabs = child<QTabWidget>(form.get(), "SSActiveTabs1");
    EXPECT_EQ(tabs->tabText(0), QStringLiteral("\u3000環境\u3000"));
    EXPECT_EQ(child<QRadioButton>(form.get(), "OptionMemory4")->isChecked(), true);
    EXPECT_FALSE(child<QLineEdit>(form.get(), "TextRootDirectory")->isVisibleTo(form.get()));

    child<QRadioButton>(form.get(), "OptionMemory2")->click();
    child<QScrollBar>(form.get(), "HScroll1")->setValue(4);
    EXPECT_EQ(child<QLabel>(form.get(), "LabelUndoSize")->text(), QStringLiteral("4"));
    // The fake colour dialog answers during the click, so its answer has to be in place first.
    f.ports.colorDialog.answer = 0x00FF00u;
    child<QPushButton>(form.get(), "PictureColor0")->click();
    QTest::keyClicks(child<QLineEdit>(form.get(), "TextImageDirectory"), QStringLiteral("/img"));
    child<QCheckBox>(form.get(), "CheckFieldNameDraw")->click();
    tabs->setCurrentIndex(1);
    typeUserSize(form.get(), "New", "210", "297");
    // The fixture's "Old" plus "New". The list grows at once, while the state keeps its single
    // size, as the comparison with before shows.
    EXPECT_EQ(child<QListWidget>(form.get(), "LstFreeSize")->count(), 2);
    tabs->setCurrentIndex(2);
    child<QPushButton>(form.get(), "CommandInitSize")->click();
    // 10 mm is 10 / 25.4 = 0.39 inch, whereas the fixture's 576 twips would read 0.40, so this
    // cell proves that the reset reached the grid.
    EXPECT_EQ(child<QTableWidget>(form.get(), "GridArea")->item(7, 7)->text(), QStringLiteral("0.39"));

    // Cancelling with edits asks for confirmation; Yes lets the form close.
    f.ports.messages.answers = {MessageAnswer::Yes};
    child<QPushButton>(form.get(), "CommandCancel")->click();
    EXPECT_EQ(form->result(), QDialog::Rejected);
    ASSERT_EQ(f.ports.messages.shown.size(), 1u);
    EXPECT_EQ(f.ports.messages.shown[0].text, QStringLiteral("保存しないで終了してもよろしいですか。"));
    EXPECT_EQ(snapshot(f.s), before);
    // Neither the host nor the engine may hear of edits that were dropped.
    EXPECT_EQ(f.host.pushes, 0);
    EXPECT_TRUE(f.engine.calls().empty());
}

// The first opening after start-up stands centred over the main window; a later one opens where the
// last one closed, and a place that left the screen is brought back onto it.
TEST(OptionsForm, CentredAtTheFirstOpeningLaterWhereItClosed) {
    OptionsFormFixture f;
    // The screen is given in twips at 15 to the pixel, so it measures 1920 by 1080 pixels.
    FakeScreen screen({1920 * 15, 1080 * 15, 15, 15});
    QWidget owner;
    owner.setGeometry(300, 200, 1000, 700);
    owner.show();
    // Unlike the fixture's form(), this passes a screen and an owner window, which the placement
    // is worked out from.
    auto open = [&] {
        return std::make_unique<OptionsForm>(f.s, f.engine, f.host,
                                             OptionsServices{&f.ports.messages, &f.ports.printer, &f.ports.colorDialog,
                                                             &f.ports.fileDialog, &f.ports.cursor, &screen},
                                             &owner);
    };
    auto first = open();
    first->show();
    const QPoint centre = first->frameGeometry().center(), ownerCentre = owner.frameGeometry().center();
    // One pixel of slack, because a rectangle's centre is a whole number and an even width or
    // height has no middle pixel.
    EXPECT_LE(std::abs(centre.x() - ownerCentre.x()), 1) << centre.x() << " " << ownerCentre.x();
    EXPECT_LE(std::abs(centre.y() - ownerCentre.y()), 1) << centre.y() << " " << ownerCentre.y();
    // Each opening is a new form object, so the place has to be remembered outside the form when
    // it closes.
    first->move(40, 60);
    child<QPushButton>(first.get(), "CommandCancel")->click();
    first.reset();

    auto second = open();
    second->show();
    EXPECT_EQ(second->frameGeometry().topLeft(), QPoint(40, 60));
    // Only 20 by 10 pixels of the form are left on the screen here, so opening at the remembered
    // place unchanged would fail below.
    second->move(1900, 1070);
    child<QPushButton>(second.get(), "CommandCancel")->click();
    second.reset();

    auto third = open();
    third->show();
    // right() and bottom() name the last pixel inside the rectangle, hence the + 1. The lower
    // limit is 1055, as the bottom 25 pixels of the screen must stay free.
    const QRect r = third->frameGeometry();
    EXPECT_LE(r.right() + 1, 1920);
    EXPECT_LE(r.bottom() + 1, 1080 - 25);
}

TEST(OptionsForm, OkWritesTheSettingsFile) {
    OptionsFormFixture f;
    auto form = f.form();
    form->show();
    child<QTabWidget>(form.get(), "SSActiveTabs1")->setCurrentIndex(1);
    // The blanks around the name check that it is trimmed before it is stored.
    typeUserSize(form.get(), "  Poster ", "150", "200");
    QTableWidget* grid = child<QTableWidget>(form.get(), "GridArea");
    grid->item(2, 0)->setText(QStringLiteral("15"));  // A4 portrait left
    grid->item(2, 2)->setText(QStringLiteral("15"));  // and right
    child<QPushButton>(form.get(), "CommandOk")->click();
    EXPECT_EQ(form->result(), QDialog::Accepted);
    EXPECT_EQ(f.host.pushes, 1);
    // OK has by now changed the state; the file is written separately below, from the state and
    // not from the form.
    EXPECT_EQ(f.s.g_lngDialogResult, kDialogEdited);

    const QString path = testRoot() + QStringLiteral("/options_form/settings.ini");
    // Clears what an earlier run left, so that an old file cannot satisfy the check.
    QDir(testRoot() + QStringLiteral("/options_form")).removeRecursively();
    QDir().mkpath(testRoot() + QStringLiteral("/options_form"));
    IniSettings ini(path);
    SettingsServices services;
    services.store = &ini;
    ASSERT_TRUE(SaveAllSettings(f.s, services));
    // Reads the file with Python's parser, so a mistake shared by the program's own reader and
    // writer cannot hide. optionxform=str keeps the case of the keys. The new size takes slot 0
    // and moves "Old" to slot 1; its typed 150 is stored as 15000, a hundredfold. "Old" has the
    // same six lengths, so the second number, 1 instead of 2, is what tells them apart. In
    // PrintAreaMargin400 the digits are paper 4 (A4), portrait and the first value.
    const std::string out = toolOutput(
        "python3 -c \"import configparser,sys; c=configparser.RawConfigParser(); c.optionxform=str; "
        "c.read(sys.argv[1], encoding='utf-8'); s=c['Startup']; "
        "print(s['NFreeSizeCount'], s['NFreeSizeName0'], s['NFreeSizeName1'], "
        "' '.join(s['NFreeSize0%d' % k] for k in range(8)), s['PrintAreaMargin400'], s['PrintAreaSize400'])\" '" +
        path.toStdString() + "'");
    // 15 mm = 850 twips; the A4 width 11905 less both.
    EXPECT_EQ(out, "2 Poster Old 1 1 15000 20000 1000 1000 13000 18000 850 10205\n");
}

TEST(OptionsForm, FolderButtonGoesThroughThePicker) {
    OptionsFormFixture f;
    const QString folder = testRoot() + QStringLiteral("/options_form_pick");
    QDir().mkpath(folder);
    auto form = f.form();
    form->show();
    form->activateWindow();
    // The selection checks further down depend on real focus events, which a window gets only
    // while it is active.
    ASSERT_TRUE(QTest::qWaitForWindowActive(form.get()));
    auto* box = child<QLineEdit>(form.get(), "TextImageDirectory");
    // A path that does not exist shows that the picker hands back its preset without testing it.
    box->setText(QStringLiteral("/no/such/folder"));
    f.host.open.reset();  // OK without opening a folder: the box's own text
    child<QPushButton>(form.get(), "CommandImageDirectory")->click();
    EXPECT_EQ(box->text(), QStringLiteral("/no/such/folder"));
    f.host.open = folder;
    child<QPushButton>(form.get(), "CommandImageDirectory")->click();
    EXPECT_EQ(box->text(), folder);
    // The picker leaves its answer in the state, and the form copies it from there into the box.
    EXPECT_EQ(f.s.g_strSelectedDirectory, folder);

    // The size boxes take numbers only; Enter moves on.
    child<QTabWidget>(form.get(), "SSActiveTabs1")->setCurrentIndex(1);
    auto* width = child<QLineEdit>(form.get(), "TextPaperSize0");
    width->setFocus();
    // The letters and the comma are dropped one by one as they are typed, which leaves 12.5.
    QTest::keyClicks(width, QStringLiteral("1a2,.5x"));
    EXPECT_EQ(width->text(), QStringLiteral("12.5"));
    // The model follows the box at each edit and holds the text itself, not a number.
    EXPECT_EQ(form->model().controls().printArea[0], QStringLiteral("12.5"));
    QTest::keyClick(width, Qt::Key_Return);
    EXPECT_EQ(form->focusWidget(), child<QLineEdit>(form.get(), "TextPaperSize1"));
    // A size box taking the focus, or double-clicked, has its whole text selected.
    width->setFocus();
    EXPECT_EQ(width->selectedText(), QStringLiteral("12.5"));
    // Clears the selection made by the focus, so the next check can only pass through the double
    // click.
    width->deselect();
    QTest::mouseDClick(width, Qt::LeftButton);
    EXPECT_EQ(width->selectedText(), QStringLiteral("12.5"));
    // Enter in the name moves to 登録 without registering.
    auto* freeName = child<QLineEdit>(form.get(), "txtFreeName");
    QTest::keyClicks(freeName, QStringLiteral("A4 wide"));
    QTest::keyClick(freeName, Qt::Key_Return);
    EXPECT_EQ(form->focusWidget(), child<QPushButton>(form.get(), "CommandTouroku"));
    // Still one size, the same as in the state: Enter moved the focus but did not press the
    // button.
    EXPECT_EQ(form->model().userSizes().size(), std::size_t(f.s.NFreeSizeCount));
    // A double click selects a whole path, blanks included.
    auto* image = child<QLineEdit>(form.get(), "TextImageDirectory");
    // Ordinary word selection would stop at the blank, so this path tells the two behaviours
    // apart.
    image->setText(QStringLiteral("/srv/my images"));
    QTest::mouseDClick(image, Qt::LeftButton);
    EXPECT_EQ(image->selectedText(), QStringLiteral("/srv/my images"));

    // Typing stops at 20 bytes in the work-file name.
    auto* name = child<QLineEdit>(form.get(), "TextWorkFileName");
    // The box starts with "rptwork", which would use up 7 of the 20 bytes. The letters typed next
    // take one byte each, so the first 20 of 26 stay.
    name->clear();
    QTest::keyClicks(name, QStringLiteral("abcdefghijklmnopqrstuvwxyz"));
    EXPECT_EQ(name->text(), QStringLiteral("abcdefghijklmnopqrst"));
}

TEST(WorkDirForm, PresetAndAFolderThatCannotBeRead) {
    DesignerState s;
    RecordingMessages messages;
    // Has to be set before the picker is built, which takes its starting folder from it.
    s.g_strSelectedDirectory = QStringLiteral("/tmp");
    WorkDirForm picker(s, &messages, QStringLiteral("イメージファイル検索ディレクトリ"));
    EXPECT_EQ(picker.windowTitle(), QStringLiteral("イメージファイル検索ディレクトリ"));
    EXPECT_EQ(picker.findChild<QLabel*>(QStringLiteral("LabelDirName"))->text(), QStringLiteral("/tmp"));
    // A folder that cannot be opened gives false and one message, whose title is fixed and does
    // not follow the picker's caption.
    EXPECT_FALSE(picker.openFolder(QStringLiteral("/tmp/surely/not/here")));
    ASSERT_EQ(messages.shown.size(), 1u);
    EXPECT_EQ(messages.shown[0].title, QStringLiteral("作業ディレクトリ"));
    EXPECT_TRUE(picker.openFolder(QStringLiteral("/")));
    EXPECT_EQ(picker.findChild<QLabel*>(QStringLiteral("LabelDirName"))->text(), QStringLiteral("/"));
    // The label already shows "/", yet the state keeps "/tmp": opening a folder changes only the
    // picker, and Cancel does not pass it on.
    picker.findChild<QPushButton*>(QStringLiteral("CommandCancel"))->click();
    EXPECT_EQ(s.g_strSelectedDirectory, QStringLiteral("/tmp"));
}

}  // namespace
