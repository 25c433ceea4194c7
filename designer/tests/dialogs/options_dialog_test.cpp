// The environment options dialog model on fakes: loading, OK's order of changes and the redraw it
// asks for, ｷｬﾝｾﾙ and help, the user paper sizes, and the default margin grid both ways.
#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include "designer/core/common/ansi_text.h"
#include "designer/core/common/neighbours.h"
#include "designer/core/dialogs/folder_picker.h"
#include "designer/core/dialogs/options_dialog.h"
#include "designer/core/shell/global_defaults.h"
#include "designer/core/state/designer_state.h"
#include "designer/fakes/fake_engine_api.h"
#include "designer/fakes/fake_ports.h"

using namespace rpt::designer;

namespace {

// Stands in for the shell behind the dialog. Calls are appended to log in the order they arrive,
// so a test that compares the whole list checks both the sequence and that nothing else was
// called.
class RecordingOptionsHost final : public OptionsHost {
public:
    explicit RecordingOptionsHost(DesignerState& s) : s_(s) {}
    void SetOutOfPaperColor(std::int32_t c) override { log << QStringLiteral("SetOutOfPaperColor %1").arg(c); }
    void PutEngineInfo() override { log << QStringLiteral("PutEngineInfo"); }
    void RefreshSections() override { log << QStringLiteral("RefreshSections"); }
    void ShowFolderPicker(const QString& caption) override {
        // The folder is logged before the answer overwrites it, so the log shows what the dialog
        // preset. The shared state string carries the path both ways: with pickerAnswer empty it
        // keeps the preset text, and the dialog reads that same text back.
        log << QStringLiteral("ShowFolderPicker %1 %2").arg(caption, s_.g_strSelectedDirectory);
        if (pickerAnswer) s_.g_strSelectedDirectory = *pickerAnswer;
    }
    QStringList log;
    std::optional<QString> pickerAnswer;

private:
    // Held by reference, so the state must outlive this host. The fixture meets this by declaring
    // its state first.
    DesignerState& s_;
};

struct OptionsDialogFixture {
    // Members are constructed in declaration order. The dialog takes references to the state,
    // engine, host and ports, so it has to stay last.
    DesignerState s;
    FakeEngineApi engine;
    FakePorts ports;
    RecordingOptionsHost host{s};
    OptionsDialog dialog{s, engine, host,
                         {&ports.messages, &ports.printer, &ports.colorDialog, &ports.fileDialog, &ports.cursor}};

    OptionsDialogFixture() {
        // The start-up print-area table: margins of 576 twips, areas of the paper less both margins.
        for (std::size_t c = 0; c < PaperSizeTable().size(); ++c) {
            const std::array<std::int32_t, 2> portrait{PaperSizeTable()[c].width, PaperSizeTable()[c].height};
            for (std::size_t i = 0; i < 2; ++i) {
                s.PrintAreaMargin[c][i] = {576, 576};
                // The second index is the axis and the third the orientation, so landscape swaps
                // the two sides. For A4, 11905 by 16837 twips, the horizontal pair is 10753 and
                // 15685 and the vertical pair 15685 and 10753.
                s.PrintAreaSize[c][i] = {portrait[i] - 1152, portrait[1 - i] - 1152};
            }
        }
        // The value in use and the pending one start out equal, so a later difference between them
        // comes from the test or from the dialog.
        s.g_strWorkDirectory = s.g_strPendingWorkDirectory = QStringLiteral("/tmp/work");
        s.g_strTmpFileNoExtention = s.g_strPendingTmpFileName = QStringLiteral("rptwork");
    }
    QStringList messages() const {
        QStringList out;
        for (const auto& m : ports.messages.shown) out << m.text;
        return out;
    }
    // Counts the calls recorded since the fake was last cleared. A test with several OKs must call
    // clearCalls between them or the counts add up.
    int engineCalls(const std::string& name) const {
        int n = 0;
        for (const auto& c : engine.calls()) n += c.name == name ? 1 : 0;
        return n;
    }
    void addSize(const QString& name, std::array<std::int32_t, 8> values) {
        // The entry goes in behind the existing ones. The eight values are unit (1 mm, 0 inch),
        // orientation, width, height, left margin, top margin, print area width and print area
        // height, the lengths in hundredths of the unit. There is no bound check here, and the
        // table has 30 entries.
        const auto n = static_cast<std::size_t>(s.NFreeSizeCount++);
        s.NFreeSizeName[n] = name;
        s.NFreeSize[n] = values;
    }
    // Types a user size in millimetres into the boxes.
    void typeSize(const QString& name, const QString& w, const QString& h, std::array<const char*, 4> margins) {
        // The margins go in as left, top, right, bottom. Unit and orientation are not touched, so
        // a test that wants something other than the dialog's current choice clicks those itself.
        dialog.editFreeName(name);
        dialog.editPaperSize(0, w);
        dialog.editPaperSize(1, h);
        for (int i = 0; i < 4; ++i) dialog.editMargin(i, QString::fromLatin1(margins[static_cast<std::size_t>(i)]));
    }
};

TEST(OptionsDialog, OkWithoutEditAppliesNothing) {
    OptionsDialogFixture f;
    f.s.PrintAreaMargin[4][0][0] = 500;  // a value the grid would round on the way back
    f.s.g_strPendingWorkDirectory = QStringLiteral("/elsewhere");
    const DesignerState before = f.s;
    f.dialog.open();
    EXPECT_TRUE(f.dialog.ok());
    EXPECT_EQ(f.s.g_lngDialogResult, kDialogUnchanged);
    EXPECT_TRUE(f.engine.calls().empty());
    EXPECT_TRUE(f.host.log.isEmpty());
    EXPECT_TRUE(f.ports.messages.shown.empty());
    // Going through the grid is not exact: 576 twips show as 10 mm and come back as 567. An OK
    // that wrote the table back without an edit would therefore shift margins nobody had touched.
    EXPECT_EQ(f.s.PrintAreaMargin, before.PrintAreaMargin);
    EXPECT_EQ(f.s.g_strPendingWorkDirectory, QStringLiteral("/elsewhere"));
}

TEST(OptionsDialog, OnlyTheFirstLoadAfterStartUpCentres) {
    OptionsDialogFixture f;
    f.dialog.open();
    EXPECT_TRUE(f.dialog.centreOnOwner());
    f.dialog.cancel();
    f.dialog.open();
    EXPECT_FALSE(f.dialog.centreOnOwner());
    // A new start: the defaults routine forgets which dialogs have centred themselves.
    InitGlobalDefaults(f.s, {});
    // The defaults routine is given the state and not the dialog, so the same dialog object
    // centres again purely because of what the state holds.
    f.dialog.open();
    EXPECT_TRUE(f.dialog.centreOnOwner());
}

TEST(OptionsDialog, DefaultPrinterRenewsTheResolutionOnOpening) {
    OptionsDialogFixture f;
    f.s.UseDefaultPrinter = 1;
    f.ports.printer.info = PrinterInfo{};
    f.ports.printer.info->twipsPerPixelX = 2.4;  // 600 dpi
    f.dialog.open();
    // 1440 twips per inch divided by 2.4 twips per pixel gives 600. The state is written while the
    // dialog opens, not at OK, which is why the cancel below does not take it back.
    EXPECT_EQ(f.s.PrinterDpi, 600);
    EXPECT_EQ(f.dialog.controls().dpiText, QStringLiteral("600"));
    EXPECT_TRUE(f.dialog.cancel());
    EXPECT_EQ(f.s.PrinterDpi, 600);  // stands although cancelled

    f.ports.printer.info.reset();
    f.dialog.open();
    // Without a printer the resolution falls back to 300 and the user is told. The list compared
    // next holds exactly one message, so the cancel above asked nothing: renewing the resolution
    // is not an edit.
    EXPECT_EQ(f.s.PrinterDpi, 300);
    ASSERT_EQ(f.messages(), QStringList{QStringLiteral("標準プリンタの設定を行なって下さい。")});
    // The stored choice stays ticked when the printer is missing at opening. Clicking the same box
    // without a printer is handled differently and leaves it unticked.
    EXPECT_TRUE(f.dialog.controls().checks[kCheckPrinter]);
}

TEST(OptionsDialog, PrinterCheckBoxes) {
    OptionsDialogFixture f;
    f.dialog.open();
    f.dialog.clickCheck(kCheckPrinter, true);  // no printer
    EXPECT_FALSE(f.dialog.controls().checks[kCheckPrinter]);
    EXPECT_EQ(f.dialog.controls().dpiText, QStringLiteral("300"));
    // This box gives the same message as the printer box but keeps its tick. The two clicks
    // account for the two messages expected below.
    f.dialog.clickCheck(kCheckPrnDriver, true);
    EXPECT_TRUE(f.dialog.controls().checks[kCheckPrnDriver]);
    EXPECT_EQ(f.messages(), QStringList(2, QStringLiteral("標準プリンタを設定して下さい。")));
    f.ports.printer.info = PrinterInfo{};
    // 1440 / 4.8 is 300, the figure the box already shows. The second click, with 1440 / 360 = 4
    // twips per pixel, shows that the printer is read again on a click even when the box is
    // already ticked.
    f.ports.printer.info->twipsPerPixelX = 4.8;
    f.dialog.clickCheck(kCheckPrinter, true);
    EXPECT_EQ(f.dialog.controls().dpiText, QStringLiteral("300"));
    f.ports.printer.info->twipsPerPixelX = 1440.0 / 360;
    f.dialog.clickCheck(kCheckPrinter, true);
    EXPECT_EQ(f.dialog.controls().dpiText, QStringLiteral("360"));
    EXPECT_TRUE(f.dialog.ok());
    EXPECT_EQ(f.s.PrinterDpi, 360);
    EXPECT_EQ(f.s.UseDefaultPrinter, 1);
    EXPECT_EQ(f.s.g_lngDialogResult, kDialogRedraw);
}

TEST(OptionsDialog, ResolutionCheckAndAStoredValueBelowFifty) {
    OptionsDialogFixture f;
    f.s.PrinterDpi = 20;
    f.dialog.open();
    // The stored 20 is below the limit of 50, so the box shows 300 in its place. The state keeps
    // its 20 until an OK that follows an edit.
    EXPECT_EQ(f.dialog.controls().dpiText, QStringLiteral("300"));  // else no OK could ever pass
    EXPECT_TRUE(f.dialog.ok());
    EXPECT_EQ(f.s.PrinterDpi, 20);  // unedited: nothing applied

    f.dialog.open();
    f.dialog.editDpi(QStringLiteral("49.4"));
    EXPECT_FALSE(f.dialog.ok());
    EXPECT_EQ(f.dialog.controls().focus, OptionsFocus::Dpi);
    EXPECT_EQ(f.messages().back(), QStringLiteral("プリンタの解像度は５０以上の値を入力して下さい。"));
    // The refused OK left the dialog usable, so this goes on without opening it again. Rounding
    // half up would give 151 here, which makes 150.5 a value that tells the two roundings apart.
    f.dialog.editDpi(QStringLiteral("150.5"));
    EXPECT_TRUE(f.dialog.ok());
    EXPECT_EQ(f.s.PrinterDpi, 150);  // halves to even
}

TEST(OptionsDialog, UndoSizeColoursAndRedraw) {
    OptionsDialogFixture f;
    f.dialog.open();
    f.dialog.changeUndoSize(3);
    EXPECT_TRUE(f.dialog.ok());
    EXPECT_EQ(f.s.UndoBufferSize, 3);
    // A new undo size empties the engine's undo log and then needs the size passed on, so one call
    // of each is expected. An OK with the size unchanged must not throw the log away.
    ASSERT_EQ(f.engineCalls("zevClearUndoBuffer"), 1);
    ASSERT_EQ(f.engineCalls("zevPutUndoBufferSize"), 1);
    EXPECT_EQ(f.s.g_lngDialogResult, kDialogEdited);  // no redraw
    // Comparing the whole list also shows that the out-of-paper colour is not sent to the host
    // when it has not changed.
    EXPECT_EQ(f.host.log, QStringList{QStringLiteral("PutEngineInfo")});

    f.engine.clearCalls();
    f.dialog.open();
    f.dialog.changeUndoSize(3);  // unchanged: the undo log stays
    f.ports.colorDialog.answer = 0x123456u;
    // Colour 2 is the area outside the paper. It goes straight to the host through
    // SetOutOfPaperColor, so the result stays at kDialogEdited, while the grid colour, number 0,
    // asks for a redraw.
    f.dialog.clickColor(2);
    EXPECT_TRUE(f.dialog.ok());
    EXPECT_EQ(f.engineCalls("zevClearUndoBuffer"), 0);
    EXPECT_EQ(f.s.ColorOutofPaper, 0x123456);
    EXPECT_TRUE(f.host.log.contains(QStringLiteral("SetOutOfPaperColor %1").arg(0x123456)));
    EXPECT_EQ(f.s.g_lngDialogResult, kDialogEdited);

    f.dialog.open();
    f.dialog.clickColor(0);
    // The colour dialog is offered the present colour as its starting point. The fake still holds
    // the answer set above, so the grid ends up with the same 0x123456.
    ASSERT_EQ(f.ports.colorDialog.asked.back(), static_cast<std::uint32_t>(f.s.ColorGrid));
    EXPECT_TRUE(f.dialog.ok());
    EXPECT_EQ(f.s.ColorGrid, 0x123456);
    EXPECT_EQ(f.s.g_lngDialogResult, kDialogRedraw);
}

TEST(OptionsDialog, CancelAsksOnlyAfterAnEditAndAppliesNothing) {
    OptionsDialogFixture f;
    f.dialog.open();
    EXPECT_TRUE(f.dialog.cancel());
    EXPECT_TRUE(f.ports.messages.shown.empty());
    f.ports.colorDialog.answer.reset();  // a cancelled colour choice still counts as an edit
    f.dialog.clickColor(1);
    // The answers are used up in order: No keeps the dialog open and cancel returns false, Yes
    // lets it close. Both questions are counted below, so the edit mark survives the first
    // refusal.
    f.ports.messages.answers = {MessageAnswer::No, MessageAnswer::Yes};
    EXPECT_FALSE(f.dialog.cancel());
    EXPECT_TRUE(f.dialog.cancel());
    EXPECT_EQ(f.messages(), QStringList(2, QStringLiteral("保存しないで終了してもよろしいですか。")));
    EXPECT_EQ(f.ports.messages.shown[0].buttons, MessageButtons::YesNo);
    EXPECT_EQ(f.ports.messages.shown[0].title, QStringLiteral("環境設定"));
}

TEST(OptionsDialog, HelpFollowsTheTab) {
    OptionsDialogFixture f;
    f.dialog.open();
    const std::pair<int, const char*> cases[] = {
        {kOptionsGeneralTab, "環境設定.htm"}, {kOptionsUserSizeTab, "ユーザー定義サイズ.htm"},
        {kOptionsMarginTab, "用紙の余白.htm"}};
    for (const auto& [tab, topic] : cases) {
        f.dialog.selectTab(tab);
        // Without this the calls of earlier tabs would pile up, and both the count of one and the
        // look at entry 0 would be wrong from the second tab on.
        f.engine.clearCalls();
        f.dialog.help();
        ASSERT_EQ(f.engine.calls().size(), 1u);
        EXPECT_EQ(f.engine.calls()[0].name, "zevHtmlHelp");
        // The engine takes its strings as CP932 bytes, so they are decoded before comparing. The
        // first is the help file, the second the topic page.
        EXPECT_EQ(fromCp932(f.engine.calls()[0].bytes.at(0)), QStringLiteral("RODARERO.chm"));
        EXPECT_EQ(fromCp932(f.engine.calls()[0].bytes.at(1)), QString::fromUtf8(topic));
        EXPECT_EQ(f.dialog.helpTopic(), QString::fromUtf8(topic));
    }
}

TEST(OptionsDialog, WorkFolderAndFileName) {
    OptionsDialogFixture f;
    f.dialog.open();
    f.dialog.editPath(kPathWorkDirectory, QStringLiteral("/tmp/other"));
    EXPECT_TRUE(f.dialog.ok());
    EXPECT_EQ(f.messages(), QStringList{QStringLiteral("作業ディレクトリ、作業ファイル名を変更した場合、再起動して下さい。")});
    EXPECT_EQ(f.s.g_strWorkDirectory, QStringLiteral("/tmp/other"));

    // A pending new base name shows in the box, so a second OK neither warns nor reverts it.
    f.ports.messages.shown.clear();
    f.dialog.open();
    f.dialog.editPath(kPathWorkFileName, QStringLiteral("newbase"));
    EXPECT_TRUE(f.dialog.ok());
    // Unlike the folder, which changed in the state at OK, a new base name goes to the pending
    // field alone. The name in use stays as it is until the restart the message asks for.
    EXPECT_EQ(f.s.g_strTmpFileNoExtention, QStringLiteral("rptwork"));
    EXPECT_EQ(f.s.g_strPendingTmpFileName, QStringLiteral("newbase"));
    f.dialog.open();
    EXPECT_EQ(f.dialog.controls().paths[kPathWorkFileName], QStringLiteral("newbase"));
    f.dialog.clickCheck(kCheckToolBar, false);
    EXPECT_TRUE(f.dialog.ok());
    EXPECT_EQ(f.s.g_strPendingTmpFileName, QStringLiteral("newbase"));
    // The messages were cleared before the two OKs. One remains: the first OK warned about the new
    // name, and the second, with the pending name unchanged, did not.
    EXPECT_EQ(f.messages().size(), 1);

    // Base names the exit's clean-up could misread are refused before anything is applied.
    for (const char* bad : {"", "a*", "a?b", "a/b", "a\\b", ".", "..", "abcdefghijklmnopqrstu", "a\tb"}) {
        f.ports.messages.shown.clear();
        f.dialog.open();
        // Starting from another tab gives the later check its meaning: a refusal has to bring the
        // user back to the general tab, where the file name box is.
        f.dialog.selectTab(kOptionsMarginTab);
        // The preceding OK stored the tool bar choice as 0. Ticking it here and still finding 0
        // after the refusal shows that the name is checked before the other settings are written.
        f.dialog.clickCheck(kCheckToolBar, true);
        f.dialog.editPath(kPathWorkFileName, QString::fromLatin1(bad));
        EXPECT_FALSE(f.dialog.ok()) << bad;
        EXPECT_EQ(f.messages(), QStringList{QStringLiteral("作業ファイル名が正しくありません。")});
        EXPECT_EQ(f.dialog.controls().selectedTab, kOptionsGeneralTab);
        EXPECT_EQ(f.dialog.controls().focus, OptionsFocus::WorkFileName);
        EXPECT_EQ(f.s.SaveToolBar, 0);
    }
}

TEST(OptionsDialog, FolderAndFileButtons) {
    OptionsDialogFixture f;
    f.dialog.open();
    f.host.pickerAnswer.reset();  // OK without opening a folder, or ｷｬﾝｾﾙ: the box's own text
    f.dialog.clickFolderButton(kPathWorkDirectory);
    // The second part of the entry is the box's own text, put into the shared string before the
    // picker appears. Pressing the button marks the dialog as edited even if the same path comes
    // back.
    EXPECT_EQ(f.host.log.back(), QStringLiteral("ShowFolderPicker 作業ディレクトリ /tmp/work"));
    EXPECT_EQ(f.dialog.controls().paths[kPathWorkDirectory], QStringLiteral("/tmp/work"));
    EXPECT_EQ(f.s.g_lngDialogResult, kDialogEdited);
    f.host.pickerAnswer = QStringLiteral("/srv/images");
    f.dialog.clickFolderButton(kPathImageDirectory);
    EXPECT_EQ(f.dialog.controls().paths[kPathImageDirectory], QStringLiteral("/srv/images"));
    EXPECT_EQ(f.s.g_strSelectedDirectory, QStringLiteral("/srv/images"));

    f.ports.fileDialog.answer = QStringLiteral("/home/u/labels.txt");
    f.dialog.clickFileButton(kPathLabelFile);
    ASSERT_EQ(f.ports.fileDialog.opened.size(), 1u);
    EXPECT_EQ(f.ports.fileDialog.opened[0].title, QStringLiteral("ラベル定義ファイル"));
    EXPECT_EQ(f.ports.fileDialog.opened[0].defaultExtension, QStringLiteral("txt"));
    EXPECT_EQ(f.dialog.controls().paths[kPathLabelFile], QStringLiteral("/home/u/labels.txt"));
    // A file dialog that gives no answer leaves the box as it was, so the earlier path is still
    // there to be stored at OK.
    f.ports.fileDialog.answer.reset();
    f.dialog.clickFileButton(kPathLabelFile);
    EXPECT_EQ(f.dialog.controls().paths[kPathLabelFile], QStringLiteral("/home/u/labels.txt"));
    EXPECT_TRUE(f.dialog.ok());
    EXPECT_EQ(f.s.LabelDefineFile, QStringLiteral("/home/u/labels.txt"));
    EXPECT_EQ(f.s.ImageDir, QStringLiteral("/srv/images"));
}

TEST(OptionsDialog, ValuesNoControlCanShowAreKept) {
    OptionsDialogFixture f;
    f.s.PictureSize = 9;
    f.s.UndoBufferSize = 12;
    f.s.NFreeSizeCount = 31;  // as read; only 30 entries exist
    f.dialog.open();
    // No option button stands for 9, so the first one is shown as chosen. That is display alone:
    // the stored value is replaced when the user clicks an option, as further down, and not by an
    // OK after some other edit.
    EXPECT_EQ(f.dialog.controls().memoryOption, 0);
    EXPECT_EQ(f.dialog.controls().freeSizes.size(), 30);
    f.dialog.clickCheck(kCheckFieldNamePrint, true);
    EXPECT_TRUE(f.dialog.ok());
    EXPECT_EQ(f.s.PictureSize, 9);
    EXPECT_EQ(f.s.UndoBufferSize, 12);
    // The list was cut to 30 rows for display, but as the user sizes were not edited the stored
    // count is left as read.
    EXPECT_EQ(f.s.NFreeSizeCount, 31);
    EXPECT_EQ(f.engineCalls("zevClearUndoBuffer"), 0);

    f.dialog.open();
    f.dialog.clickMemory(3);
    f.dialog.changeUndoSize(5);
    EXPECT_TRUE(f.dialog.ok());
    EXPECT_EQ(f.s.PictureSize, 3);
    EXPECT_EQ(f.s.UndoBufferSize, 5);
    EXPECT_EQ(f.s.g_lngDialogResult, kDialogRedraw);
}

// User paper sizes ---------------------------------------------------------------------------------

TEST(OptionsDialogUserSizes, RegisterChecks) {
    struct Case {
        const char* what;
        int unit;  // 0 mm, 1 inch
        const char *w, *h;
        std::array<const char*, 4> margins;
        const char* message;  // nullptr: registered
        OptionsFocus focus;
    };
    // The limits themselves are accepted: 1000 mm and 39.4 inches pass, 1000.1 mm and 0.49 inches
    // do not. An empty width counts as 0 and so fails the lower limit. When both sides are out of
    // range, as with 210 x 297 inches, the width is reported.
    const Case cases[] = {
        {"1000 mm", 0, "1000", "297", {"10", "10", "10", "10"}, nullptr, OptionsFocus::None},
        {"39.4 in", 1, "39.4", "11", {"0.5", "0.5", "0.5", "0.5"}, nullptr, OptionsFocus::None},
        {"1000.1 mm", 0, "1000.1", "297", {"10", "10", "10", "10"}, "用紙の幅は、12mmから1000mmの間で入力してください。",
         OptionsFocus::PaperWidth},
        {"0.49 in", 1, "0.49", "11", {"0", "0", "0", "0"}, "用紙の幅は、０．５インチから３９.４インチの間で入力してください。",
         OptionsFocus::PaperWidth},
        {"width 0", 0, "", "297", {"0", "0", "0", "0"}, "用紙の幅は、12mmから1000mmの間で入力してください。",
         OptionsFocus::PaperWidth},
        {"height 0", 1, "8", "0", {"0", "0", "0", "0"}, "用紙の高さは、０．５インチから３９.４インチの間で入力してください。",
         OptionsFocus::PaperHeight},
        {"210 x 297 as inches", 1, "210", "297", {"10", "10", "10", "10"},
         "用紙の幅は、０．５インチから３９.４インチの間で入力してください。", OptionsFocus::PaperWidth},
        {"margin -1", 0, "210", "297", {"10", "10", "-1", "10"}, "余白サイズは０以上の値を入力して下さい。",
         OptionsFocus::Margin2},
    };
    for (const Case& c : cases) {
        // A fresh fixture per case, because a size registered by one case would otherwise still be
        // in the list when the next one counts rows.
        OptionsDialogFixture f;
        f.dialog.open();
        f.typeSize(QStringLiteral("sheet"), QString::fromLatin1(c.w), QString::fromLatin1(c.h), c.margins);
        // Changing the unit does not convert what has been typed. A width of 210 stays 210 and is
        // then judged against the inch limits.
        f.dialog.clickScale(c.unit);
        EXPECT_EQ(f.dialog.registerSize(), c.message == nullptr) << c.what;
        EXPECT_EQ(f.dialog.controls().freeSizes.size(), c.message ? 0 : 1) << c.what;
        EXPECT_EQ(f.dialog.controls().focus, c.focus) << c.what;
        if (c.message) {
            ASSERT_EQ(f.messages(), QStringList{QString::fromUtf8(c.message)}) << c.what;
            EXPECT_EQ(f.ports.messages.shown[0].icon, MessageIcon::Exclamation);
            EXPECT_EQ(f.dialog.controls().paperSize[0], QString::fromLatin1(c.w)) << "boxes stay as typed";
        } else {
            EXPECT_TRUE(f.messages().isEmpty()) << c.what;
        }
    }
}

TEST(OptionsDialogUserSizes, FullListAndEmptyName) {
    OptionsDialogFixture f;
    for (int n = 0; n < 30; ++n) f.addSize(QStringLiteral("s%1").arg(n), {1, 1, 21000, 29700, 1000, 1000, 19000, 27700});
    f.dialog.open();
    // The name s3 is already registered, so this would replace a row and not add one. It is
    // refused all the same: a full list stops registration before names are compared.
    f.typeSize(QStringLiteral("s3"), QStringLiteral("210"), QStringLiteral("297"), {"10", "10", "10", "10"});
    EXPECT_FALSE(f.dialog.registerSize());
    ASSERT_EQ(f.ports.messages.shown.size(), 1u);
    EXPECT_EQ(f.ports.messages.shown[0].text, QStringLiteral("登録は３０件まで可能です。"));
    EXPECT_EQ(f.ports.messages.shown[0].icon, MessageIcon::Information);
    EXPECT_EQ(f.dialog.controls().freeSizes.size(), 30);

    OptionsDialogFixture g;
    g.dialog.open();
    // Blanks around a name are cut off, so a name made of blanks alone counts as empty.
    g.typeSize(QStringLiteral("   "), QStringLiteral("210"), QStringLiteral("297"), {"10", "10", "10", "10"});
    EXPECT_FALSE(g.dialog.registerSize());
    EXPECT_EQ(g.messages(), QStringList{QStringLiteral("名称を入力してください。")});
}

TEST(OptionsDialogUserSizes, ReRegisteringMovesToTheTopAndOkStoresTheTable) {
    OptionsDialogFixture f;
    f.addSize(QStringLiteral("Wide"), {0, 2, 1500, 1100, 50, 50, 1400, 1000});
    f.addSize(QStringLiteral(" A4 "), {1, 1, 21000, 29700, 1000, 1000, 19000, 27700});
    f.dialog.open();
    ASSERT_EQ(f.dialog.controls().freeSizes.size(), 2);
    // A loaded row starts with the name filled up to 64 characters, then unit, orientation, and
    // size, margin and print area for each axis. The stored 1500, 50 and 1400 appear as 15.0, 0.5
    // and 14.0 inches. Orientation 2 is shown as 横.
    EXPECT_EQ(f.dialog.controls().freeSizes[0],
              QStringLiteral("Wide") + QString(60, QLatin1Char(' ')) +
                  QStringLiteral("\tｲﾝﾁ 横\tX=  15.0    0.5   14.0 Y=  11.0    0.5   10.0 "));
    // Both this name and the stored one lose their outer blanks and become A4, so the old row is
    // removed and the new one goes on top. The list stays at two rows until a4 is added.
    f.typeSize(QStringLiteral(" A4"), QStringLiteral("210"), QStringLiteral("297"), {"10", "12", "8", "5"});
    f.dialog.clickOrient(1);
    ASSERT_TRUE(f.dialog.registerSize());
    f.typeSize(QStringLiteral("a4"), QStringLiteral("100"), QStringLiteral("100"), {"0", "0", "0", "0"});
    ASSERT_TRUE(f.dialog.registerSize());  // case counts: another name
    // Rows registered since opening hold the bare name, while the loaded row below them keeps its
    // padded columns. The newest comes first, so Wide has moved from the top to the bottom.
    EXPECT_EQ(f.dialog.controls().freeSizes,
              (QStringList{QStringLiteral("a4"), QStringLiteral("A4"), f.dialog.controls().freeSizes[2]}));
    EXPECT_TRUE(f.dialog.controls().freeSizes[2].startsWith(QStringLiteral("Wide ")));
    EXPECT_TRUE(f.dialog.ok());
    ASSERT_EQ(f.s.NFreeSizeCount, 3);
    EXPECT_EQ(f.s.NFreeSizeName[1], QStringLiteral("A4"));
    // Option 1, landscape, is stored as 0. The right and bottom margins are not stored but folded
    // into the print area: 21000 - 1000 - 800 = 19200 and 29700 - 1200 - 500 = 28000.
    EXPECT_EQ(f.s.NFreeSize[1], (std::array<std::int32_t, 8>{1, 0, 21000, 29700, 1000, 1200, 19200, 28000}));
    EXPECT_EQ(f.s.NFreeSize[2], (std::array<std::int32_t, 8>{0, 2, 1500, 1100, 50, 50, 1400, 1000}));

    // Repeated OKs keep names and values, orientation 2 included.
    for (int round = 0; round < 2; ++round) {
        f.dialog.open();
        // Some edit is needed in each round, since OK without one applies nothing and the stored
        // table would not be put to the test.
        f.dialog.clickCheck(kCheckGridLinePrint, true);
        ASSERT_TRUE(f.dialog.ok());
    }
    EXPECT_EQ(f.s.NFreeSizeName[1], QStringLiteral("A4"));
    EXPECT_EQ(f.s.NFreeSize[2][1], 2);
    EXPECT_TRUE(f.dialog.controls().freeSizes[2].contains(QStringLiteral(" 横")));
}

TEST(OptionsDialogUserSizes, ChoosingFillsTheBoxes) {
    OptionsDialogFixture f;
    f.addSize(QStringLiteral("Tall"), {1, 1, 21000, 29700, 1000, 1200, 19200, 28000});
    f.dialog.open();
    // The option numbers differ from the stored ones: unit 1 selects option 0, millimetres, and
    // orientation 1 selects option 0, portrait. The right and bottom margins are worked out again:
    // 21000 - 1000 - 19200 = 800 shows as 8.0, and 29700 - 1200 - 28000 = 500 as 5.0.
    f.dialog.chooseSize(0);
    const OptionsControls& c = f.dialog.controls();
    EXPECT_EQ(c.freeName, QStringLiteral("Tall"));
    EXPECT_EQ(c.scaleOption, 0);
    EXPECT_EQ(c.orientOption, 0);
    EXPECT_EQ(c.paperSize, (std::array<QString, 2>{QStringLiteral("210.0"), QStringLiteral("297.0")}));
    EXPECT_EQ(c.margin, (std::array<QString, 4>{QStringLiteral("10.0"), QStringLiteral("12.0"), QStringLiteral("8.0"),
                                                 QStringLiteral("5.0")}));
    EXPECT_EQ(c.printArea, (std::array<QString, 2>{QStringLiteral("192"), QStringLiteral("280")}));
    EXPECT_EQ(f.s.g_lngDialogResult, kDialogEdited);
}

TEST(OptionsDialogUserSizes, Deleting) {
    OptionsDialogFixture f;
    f.addSize(QStringLiteral("one"), {1, 1, 21000, 29700, 1000, 1000, 19000, 27700});
    f.addSize(QStringLiteral("two"), {1, 1, 21000, 29700, 1000, 1000, 19000, 27700});
    f.dialog.open();
    f.dialog.deleteSize();  // nothing selected: only the changed mark
    EXPECT_EQ(f.dialog.controls().freeSizes.size(), 2);
    EXPECT_EQ(f.s.g_lngDialogResult, kDialogEdited);
    // Working from the last row up keeps the index of the other row valid. A row is chosen again
    // before the second delete, because deleting without a selection removes nothing.
    f.dialog.chooseSize(1);
    f.dialog.deleteSize();
    f.dialog.chooseSize(0);
    f.dialog.deleteSize();
    EXPECT_TRUE(f.dialog.controls().freeSizes.isEmpty());
    EXPECT_TRUE(f.dialog.ok());
    EXPECT_EQ(f.s.NFreeSizeCount, 0);
}

// Default margins ------------------------------------------------------------------------------------

TEST(OptionsDialogMargins, GridShowsAndAppliesTheTable) {
    OptionsDialogFixture f;
    f.dialog.open();
    const MarginGrid& g = f.dialog.controls().grid;
    // Rows 0 to 7 belong to table entries 2 to 9, the last two in inches. Columns 0 to 3 are
    // portrait left, top, right and bottom, and 4 to 7 the same for landscape. 576 twips are 10.16
    // mm, shown as 10, or exactly 0.4 inch.
    for (int r = 0; r < 8; ++r)
        for (int c = 0; c < 8; ++c)
            EXPECT_EQ(g[static_cast<std::size_t>(r)][static_cast<std::size_t>(c)],
                      r < 6 ? QStringLiteral("10") : QStringLiteral("0.4"))
                << r << "," << c;
    f.dialog.clickCheck(kCheckGridLinePrint, true);
    ASSERT_TRUE(f.dialog.ok());
    // mm rows come back as 567, inch rows keep 576; A3 portrait width follows.
    EXPECT_EQ(f.s.PrintAreaMargin[2][0][0], 567);
    // 10 mm is 10 / 25.4 * 1440 = 566.9, so 567 twips. The right margin is converted the same way,
    // and both are taken off the paper width, leaving 15703.
    EXPECT_EQ(f.s.PrintAreaSize[2][0][0], 16837 - 567 - 567);
    EXPECT_EQ(f.s.PrintAreaMargin[8][1][1], 576);

    f.dialog.open();
    f.dialog.resetGrid();
    // Resetting puts 10 mm into the inch rows as 0.39, not the 0.4 that loading shows. 0.39 * 1440
    // is 561.6, hence the 562 stored below.
    EXPECT_EQ(f.dialog.controls().grid[6][3], QStringLiteral("0.39"));
    ASSERT_TRUE(f.dialog.ok());
    EXPECT_EQ(f.s.PrintAreaMargin[3][1][0], 567);
    EXPECT_EQ(f.s.PrintAreaMargin[9][0][1], 562);
}

TEST(OptionsDialogMargins, RightAndBottomCellsAndLetters) {
    OptionsDialogFixture f;
    f.dialog.open();
    f.dialog.editGridCell(2, 2, QStringLiteral("7.5"));  // A4 portrait right
    f.dialog.editGridCell(2, 6, QStringLiteral("20"));   // A4 landscape right, against the height
    f.dialog.editGridCell(2, 4, QStringLiteral("abc"));  // A4 landscape left: no number is 0
    ASSERT_TRUE(f.dialog.ok());
    const std::int32_t left = f.s.PrintAreaMargin[4][0][0];
    EXPECT_EQ(left, 567);
    // The right margin has no field of its own and shows up in the area. 7.5 mm is 425 twips, so
    // the width left is 11905 - 425 - 567 = 10913. For landscape, 20 mm is 1134 and the left
    // margin 0, leaving 15703.
    EXPECT_EQ(f.s.PrintAreaSize[4][0][0], 11905 - 425 - left);
    EXPECT_EQ(f.s.PrintAreaMargin[4][0][1], 0);
    EXPECT_EQ(f.s.PrintAreaSize[4][0][1], 16837 - 1134 - 0);
}

TEST(OptionsDialogMargins, MarginsThatLeaveNoPrintAreaAreRefused) {
    struct Case {
        int row, column;
        const char* text;
        const char* message;
        int currentColumn;
    };
    // A bad margin is reported at its own cell. One that uses up the paper is reported at the
    // right or bottom cell of its pair: a left margin of 95 plus a right one of 10 exceeds 100 mm,
    // so column 2 becomes current. 1e30 is far beyond a 32-bit twip value and is refused like a
    // negative margin.
    const Case cases[] = {
        {0, 1, "-1", "余白サイズは０以上の値を入力して下さい。", 1},
        {3, 7, "-0.5", "余白サイズは０以上の値を入力して下さい。", 7},
        {5, 0, "95", "印字領域サイズ、マージンエラー", 2},  // postcard 100 mm wide
        {7, 3, "12", "印字領域サイズ、マージンエラー", 3},
        {1, 5, "1e30", "余白サイズは０以上の値を入力して下さい。", 5},
    };
    for (const Case& c : cases) {
        OptionsDialogFixture f;
        f.dialog.open();
        // A valid edit made alongside the bad margin. FieldNamePrint still being 0 at the end
        // shows that the grid is checked before anything is written.
        f.dialog.clickCheck(kCheckFieldNamePrint, true);
        f.dialog.editGridCell(c.row, c.column, QString::fromLatin1(c.text));
        // Leaving the margin tab first lets the test see that the refusal brings it back and
        // places the grid on the faulty cell.
        f.dialog.selectTab(kOptionsGeneralTab);
        const auto before = f.s.PrintAreaMargin;
        EXPECT_FALSE(f.dialog.ok()) << c.text;
        EXPECT_EQ(f.messages(), QStringList{QString::fromUtf8(c.message)}) << c.text;
        EXPECT_EQ(f.dialog.controls().selectedTab, kOptionsMarginTab);
        EXPECT_EQ(f.dialog.controls().gridRow, c.row);
        EXPECT_EQ(f.dialog.controls().gridColumn, c.currentColumn) << c.text;
        EXPECT_EQ(f.s.PrintAreaMargin, before);
        EXPECT_EQ(f.s.FieldNamePrint, 0);
    }
}

TEST(OptionsDialog, SectionFormRedrawsItsSections) {
    OptionsDialogFixture f;
    // With 0 the open form is one made of sections. The engine information has to be passed on
    // before the sections are refreshed, and comparing the whole log fixes that order.
    f.s.g_lngStaticForm = 0;
    f.dialog.open();
    f.dialog.clickCheck(kCheckFieldNameDraw, true);
    ASSERT_TRUE(f.dialog.ok());
    EXPECT_EQ(f.host.log, (QStringList{QStringLiteral("PutEngineInfo"), QStringLiteral("RefreshSections")}));
    EXPECT_EQ(f.s.FieldNameDraw, 1);
    EXPECT_EQ(f.s.g_lngDialogResult, kDialogRedraw);
}

// Folder picker -----------------------------------------------------------------------------------

TEST(FolderPicker, PresetOpenOkAndCancel) {
    // Removes its folder and everything in it when it goes out of scope, so the files made below
    // need no clean-up, even after a failed assertion.
    QTemporaryDir root;
    ASSERT_TRUE(root.isValid());
    const QString sub = root.path() + QStringLiteral("/images");
    ASSERT_TRUE(QDir().mkpath(sub));
    QFile file(root.path() + QStringLiteral("/plain.txt"));
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.close();

    RecordingMessages messages;
    DesignerState s;
    FolderPicker picker(&messages);
    picker.preset(root.path());
    EXPECT_EQ(picker.folder(), root.path());
    EXPECT_EQ(picker.label(), root.path());

    // A box holding a folder that is gone: the list on the current folder, the label on the text;
    // OK without opening a folder gives the text back.
    const QString gone = root.path() + QStringLiteral("/gone");
    picker.preset(gone);
    EXPECT_EQ(picker.folder(), QDir::currentPath());
    EXPECT_EQ(picker.label(), gone);
    // What goes into the state is the label and not the folder the list stands on. A box naming a
    // missing folder thus keeps its text instead of silently becoming the current folder.
    picker.ok(s);
    EXPECT_EQ(s.g_strSelectedDirectory, gone);

    // A missing folder, a plain file and an empty name are refused with the same message. The
    // label must stay as it was, or OK would hand back a path that could not be opened.
    for (const QString& bad : {gone, file.fileName(), QString()}) {
        messages.shown.clear();
        EXPECT_FALSE(picker.openFolder(bad));
        ASSERT_EQ(messages.shown.size(), 1u);
        EXPECT_EQ(messages.shown[0].text, QStringLiteral("ドライブが準備されていません。"));
        EXPECT_EQ(messages.shown[0].title, QStringLiteral("作業ディレクトリ"));
        EXPECT_EQ(picker.label(), gone);
    }
    // The trailing slash is dropped, so the label and the stored path have the same form however
    // the folder was named.
    EXPECT_TRUE(picker.openFolder(sub + QStringLiteral("/")));
    EXPECT_EQ(picker.label(), sub);
    picker.ok(s);
    EXPECT_EQ(s.g_strSelectedDirectory, sub);
}

TEST(OptionsDialog, TheCommandRedrawsOnlyAfterARedrawResult) {
    for (const std::int32_t result : {kDialogUnchanged, kDialogEdited, kDialogRedraw}) {
        DesignerState s;
        // Only the options call does anything here: it writes the result into the shared state,
        // which is how the command learns what the dialog decided.
        struct Dialogs final : DocumentDialogServices {
            DesignerState* s = nullptr;
            std::int32_t result = 0;
            void showFileInfo() override {}
            void showPassNew() override {}
            void showPassword() override {}
            void showNewFile() override {}
            void showOptionForm() override { s->g_lngDialogResult = result; }
            void showPaperInfo(bool, std::int32_t) override {}
        } dialogs;
        dialogs.s = &s;
        dialogs.result = result;
        int redraws = 0;
        m_subCmdFileOption(s, dialogs, [&redraws] { ++redraws; });
        EXPECT_EQ(redraws, result == kDialogRedraw ? 1 : 0) << result;
        // The command sets the result back after reading it, for kDialogRedraw as for the other
        // two, so an old redraw request cannot carry over to the next dialog.
        EXPECT_EQ(s.g_lngDialogResult, kDialogUnchanged);
    }
}

}  // namespace
