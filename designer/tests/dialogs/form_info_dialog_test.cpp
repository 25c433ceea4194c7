// The form information dialog model on fakes: the paper options and their texts, the checks, OK's
// storing and what reaches the engine, ｷｬﾝｾﾙ, and the label tab.
#include <gtest/gtest.h>

#include <functional>

#include <QDir>
#include <QFile>

#include "designer/core/dialogs/form_info_dialog.h"
#include "designer/core/dialogs/label_sheets.h"
#include "designer/core/shell/global_defaults.h"
#include "designer/core/state/designer_state.h"
#include "designer/fakes/fake_engine_api.h"
#include "designer/fakes/fake_ports.h"
#include "test_paths.h"

using namespace rpt::designer;

namespace {

// Stands in for the main window. Each call the dialog makes on its host goes into one log with its
// argument, so a test can check the order of the calls as well as their presence, for example
// "SetPaperTools 5" before "SetPageExtent".
class RecordingHost final : public FormInfoHost {
public:
    void SetPaperTools(std::int32_t v) override { log << QStringLiteral("SetPaperTools %1").arg(v); }
    void SetOrientTools(std::int32_t v) override { log << QStringLiteral("SetOrientTools %1").arg(v); }
    void ResetZoomTo100() override { log << QStringLiteral("ResetZoomTo100"); }
    void SetPageExtent() override { log << QStringLiteral("SetPageExtent"); }
    void ReloadSections() override { log << QStringLiteral("ReloadSections"); }
    void SetParamWindow() override { log << QStringLiteral("SetParamWindow"); }
    QStringList log;
};

// Members are built in the order they are declared, so the state, engine, messages and host exist
// before the dialog that takes them, and they outlive it. Moving the dialog above them would hand
// it objects not yet constructed.
struct FormInfoDialogFixture {
    DesignerState s;
    FakeEngineApi engine;
    RecordingMessages messages;
    RecordingHost host;
    FormInfoDialog dialog{s, engine, messages, host};

    explicit FormInfoDialogFixture(const QString& name = QStringLiteral("form_info")) {
        // The start-up print-area table: margins of 576 twips, areas of the paper less both margins.
        for (std::size_t c = 0; c < PaperSizeTable().size(); ++c) {
            // Index i is the orientation, 0 upright and 1 turned. portrait[i] with portrait[1 - i]
            // swaps width and height for the turned one: a paper of 11905 by 16837 gives areas of
            // 10753 by 15685 and of 15685 by 10753.
            const std::array<std::int32_t, 2> portrait{PaperSizeTable()[c].width, PaperSizeTable()[c].height};
            for (std::size_t i = 0; i < 2; ++i) {
                s.PrintAreaMargin[c][i] = {576, 576};
                s.PrintAreaSize[c][i] = {portrait[i] - 1152, portrait[1 - i] - 1152};
            }
        }
        const QString dir = testRoot() + QLatin1Char('/') + name;
        // A label file left by an earlier run would turn up as registered sheets, so the folder
        // starts empty. labels.txt itself is not created here. Tests that need separate files pass
        // their own name.
        QDir(dir).removeRecursively();
        QDir().mkpath(dir);
        s.LabelDefineFile = dir + QStringLiteral("/labels.txt");
        s.g_lngZoom = 100;
        // Size code, orientation, paper width and height, print width and height, then the two
        // margins, in twips. 11905 by 16837 lies one twip below what 210 by 297 mm rounds to, so a
        // test can tell a value left alone from one stored by OK.
        s.g_lngPaperAttr = {5, 1, 11905, 16837, 10753, 15685, 576, 576};
    }
    // Picks out the engine calls that send the form's settings, in call order; an empty result
    // means nothing was sent.
    std::vector<FakeEngineApi::Call> putCalls() const {
        std::vector<FakeEngineApi::Call> out;
        for (const auto& call : engine.calls())
            if (call.name == "zevPutFormInfo") out.push_back(call);
        return out;
    }
    std::vector<QString> warnings() const {
        std::vector<QString> out;
        for (const auto& m : messages.shown) out.push_back(m.text);
        return out;
    }
};

// Builds the pair in a function because the commas of a bare braced list would split the arguments
// of the EXPECT_EQ macro.
std::array<QString, 2> texts(const QString& a, const QString& b) { return {a, b}; }

TEST(FormInfoDialog, StandardPapersFillTheirDefaultsAndOkStoresTheRoundedTwips) {
    struct Case {
        std::int32_t code;
        QString width, height, margin, areaWidth, areaHeight;
        std::int32_t scale;
        PaperAttributes stored;
    };
    // The stored twips follow from the texts at 1440 to the inch. 210 mm is 11905.5 and becomes
    // 11906, and 10 mm is 566.9 and becomes 567; 0.4 inch is exactly 576 and 14.2 inches are
    // 20448.
    const Case cases[] = {
        {5, "210", "297", "10", "190", "277", 0, {5, 1, 11906, 16838, 10772, 15704, 567, 567}},
        {9, "15.0", "11.0", "0.4", "14.2", "10.2", 1, {9, 1, 21600, 15840, 20448, 14688, 576, 576}},
    };
    for (const Case& c : cases) {
        FormInfoDialogFixture f;
        // Starts from a paper that is in neither case, so the expected sizes have to come from the
        // click and not from the opening values.
        f.s.g_lngPaperAttr = {3, 1, 16837, 23811, 15685, 22659, 576, 576};
        f.dialog.open(false);
        f.dialog.clickPaperSize(c.code);
        const auto& ctl = f.dialog.controls();
        EXPECT_EQ(ctl.paperSize, texts(c.width, c.height)) << c.code;
        EXPECT_EQ(ctl.margin, (std::array<QString, 4>{c.margin, c.margin, c.margin, c.margin}));
        EXPECT_EQ(ctl.printArea, texts(c.areaWidth, c.areaHeight));
        EXPECT_EQ(ctl.scaleOption, c.scale);
        EXPECT_EQ(f.dialog.state(), kFormInfoEdited);

        ASSERT_TRUE(f.dialog.ok());
        const PaperAttributes& p = f.s.g_lngPaperAttr;
        // The fields are gathered into arrays so that one EXPECT_EQ compares them all and prints
        // both sides on a mismatch.
        EXPECT_EQ((std::array{p.PaperSize, p.PaperOrient, p.PaperWidth, p.PaperHeight, p.DrawWidth, p.DrawHeight,
                              p.DrawMarginX, p.DrawMarginY}),
                  (std::array{c.stored.PaperSize, c.stored.PaperOrient, c.stored.PaperWidth, c.stored.PaperHeight,
                              c.stored.DrawWidth, c.stored.DrawHeight, c.stored.DrawMarginX, c.stored.DrawMarginY}));
        EXPECT_EQ(f.dialog.state(), kFormInfoStored);
        EXPECT_EQ(f.s.g_lngModified, 1);
        // The whole log is compared, so an extra host call fails too. The paper changed, but the
        // zoom already stands at 100 and no ResetZoomTo100 appears.
        EXPECT_EQ(f.host.log, (QStringList{QStringLiteral("SetPaperTools %1").arg(c.code),
                                           QStringLiteral("SetOrientTools 1"), QStringLiteral("SetPageExtent"),
                                           QStringLiteral("SetParamWindow")}));
        ASSERT_EQ(f.putCalls().size(), 1u);
        const auto n = f.putCalls()[0].numbers;
        // The numbers of the call begin with the engine handle, followed by the eight paper values
        // in the order of PaperAttributes. The later numbers are left to the next test.
        EXPECT_EQ(std::vector<std::int32_t>(n.begin(), n.begin() + 9),
                  (std::vector<std::int32_t>{f.engine.handle(), c.stored.PaperSize, 1, c.stored.PaperWidth, c.stored.PaperHeight,
                                             c.stored.DrawWidth, c.stored.DrawHeight, c.stored.DrawMarginX,
                                             c.stored.DrawMarginY}));
    }
}

TEST(FormInfoDialog, OpensInTheStoredValuesAndStoresOnlyAfterAnEdit) {
    FormInfoDialogFixture f;
    // The blanks around both keys are there to be trimmed on the way to the engine.
    f.s.g_strPageKey = QStringLiteral(" K1 ");
    f.s.g_strFormInfoKey = QStringLiteral("text ");
    f.s.g_lngGridPitchX = 14400;
    f.s.g_lngGridPitchY = 28800;
    f.s.g_lngGridWidthIndex = {3, 4};
    f.dialog.open(false);
    const auto& ctl = f.dialog.controls();
    EXPECT_EQ(ctl.paperOption, 5);
    EXPECT_EQ(ctl.paperSize, texts("210.0", "297.0"));
    EXPECT_EQ(ctl.margin, (std::array<QString, 4>{"10.2", "10.2", "10.2", "10.2"}));
    // The print area agrees with the other boxes, not with the stored twips: 210.0 less 10.2 twice
    // is 189.6, while 10753 twips are about 189.67 mm.
    EXPECT_EQ(ctl.printArea, texts("189.6", "276.6"));
    EXPECT_EQ(ctl.scaleOption, 0);
    EXPECT_EQ(f.dialog.state(), kFormInfoUnchanged);

    // OK without an edit closes and sends nothing.
    EXPECT_TRUE(f.dialog.ok());
    EXPECT_TRUE(f.putCalls().empty());
    EXPECT_EQ(f.s.g_lngModified, 0);

    f.dialog.open(false);
    // Typing the text that is already there still counts as an edit, so this OK stores. The twips
    // now come from the rounded texts: 10.2 mm gives 578 where 576 stood, and 189.6 mm gives 10749
    // where 10753 stood.
    f.dialog.editMargin(0, QStringLiteral("10.2"));
    ASSERT_TRUE(f.dialog.ok());
    const PaperAttributes& p = f.s.g_lngPaperAttr;
    EXPECT_EQ((std::array{p.PaperWidth, p.PaperHeight, p.DrawWidth, p.DrawHeight, p.DrawMarginX, p.DrawMarginY}),
              (std::array{11906, 16838, 10749, 15681, 578, 578}));
    ASSERT_EQ(f.putCalls().size(), 1u);
    const auto call = f.putCalls()[0];
    // Behind the handle and the paper values come the two grid pitches and the two grid width
    // indexes, unchanged from the state.
    EXPECT_EQ(std::vector<std::int32_t>(call.numbers.begin() + 9, call.numbers.begin() + 13),
              (std::vector<std::int32_t>{14400, 28800, 3, 4}));
    EXPECT_EQ(call.bytes[0], QByteArray("K1"));
    EXPECT_EQ(call.bytes[1], QByteArray("text"));
}

TEST(FormInfoDialog, ChecksRefuseWithTheirWarningAndKeepTheDialogOpen) {
    // One faulty edit with the warning it must bring. The edit is applied on top of the valid
    // defaults of paper 5, so nothing else can be the cause of the refusal.
    struct Case {
        const char* what;
        std::function<void(FormInfoDialog&)> edit;
        QString message;
    };
    // Margin 2 is the right one. In the third case 210 less 10 on the left and 190 on the right
    // leaves 10 mm of print width, under the limit of 12. In the first case 210 by 297, filled in
    // for millimetres, is refused once the unit is inches.
    const Case cases[] = {
        {"inches after millimetres", [](FormInfoDialog& d) { d.clickScale(1); }, "用紙サイズエラー"},
        {"negative right margin", [](FormInfoDialog& d) { d.editMargin(2, "-1"); }, "印字領域サイズ、マージンエラー"},
        {"print area below 12 mm", [](FormInfoDialog& d) { d.editMargin(2, "190"); }, "印字領域サイズエラー"},
        {"label printing with no width",
         [](FormInfoDialog& d) {
             d.clickLabelCheck(true);
             d.editLabelSize(0, "");
             d.editLabelSize(1, "10");
         },
         "ラベルサイズエラー"},
        {"label printing with a negative gap",
         [](FormInfoDialog& d) {
             d.clickLabelCheck(true);
             d.editLabelSize(0, "10");
             d.editLabelSize(1, "10");
             // Both sizes are valid here, which leaves the gap alone at fault.
             d.editLabelGap(0, "-1");
         },
         "ラベル間隔エラー"},
    };
    for (const Case& c : cases) {
        FormInfoDialogFixture f;
        f.dialog.open(false);
        f.dialog.clickPaperSize(5);
        c.edit(f.dialog);
        EXPECT_FALSE(f.dialog.ok()) << c.what;
        ASSERT_EQ(f.messages.shown.size(), 1u) << c.what;
        EXPECT_EQ(f.messages.shown[0],
                  (MessageRequest{c.message, "フォーム情報", MessageIcon::Exclamation, MessageButtons::Ok}));
        EXPECT_TRUE(f.putCalls().empty()) << c.what;
        // 11905 is the fixture's own value; had OK stored the paper, 11906 would stand here.
        EXPECT_EQ(f.s.g_lngPaperAttr.PaperWidth, 11905) << c.what;
    }
    // A negative left margin passes when the sums allow it; label values are not checked while off.
    FormInfoDialogFixture f;
    f.dialog.open(false);
    // Left -5 and right 10 add up to 5 mm, and 210.0 less 5 leaves 205 mm to print on.
    f.dialog.editMargin(0, "-5");
    f.dialog.editMargin(2, "10");
    f.dialog.editLabelSize(0, "");
    EXPECT_TRUE(f.dialog.ok());
    EXPECT_TRUE(f.messages.shown.empty());
    // The sign is kept: 5 mm are 283.46 twips, so -5 is stored as -283.
    EXPECT_EQ(f.s.g_lngPaperAttr.DrawMarginX, -283);
}

TEST(FormInfoDialog, UserSizesOpenUnchosenAndApplyInTheirOwnUnit) {
    FormInfoDialogFixture f;
    // The count, the names and the sizes belong together: an entry needs its name and its size at
    // the same index, below the count.
    f.s.NFreeSizeCount = 1;
    f.s.NFreeSizeName[0] = QStringLiteral("封筒");
    // Inches, landscape: 9 x 4 with margins of 0.25 and a print area of 8.5 x 3.5.
    f.s.NFreeSize[0] = {2, 2, 900, 400, 25, 25, 850, 350};
    f.s.g_lngFreeSizeIndex = 0;
    f.s.g_lngPaperAttr = {11, 1, 14400, 14400, 13248, 13248, 576, 576};
    f.dialog.open(false);
    // The reference is read again after later edits and a second opening, so controls() has to
    // give access to the live model and not to a copy.
    const auto& ctl = f.dialog.controls();
    EXPECT_EQ(ctl.paperOption, kUserSizeOption);
    EXPECT_TRUE(ctl.userSizeOptionEnabled);
    EXPECT_FALSE(ctl.orientScaleEnabled);
    // The state names entry 0, yet the list opens with nothing selected; the paper shown is the
    // stored one until an entry is clicked.
    EXPECT_EQ(ctl.freeSizeIndex, -1);
    EXPECT_EQ(ctl.freeSizeNames, QStringList{QStringLiteral("封筒")});
    // 14400 twips are 10 inches. They appear as 254.0 because this stored paper opens in
    // millimetres, although the user entry is in inches.
    EXPECT_EQ(ctl.paperSize, texts("254.0", "254.0"));
    EXPECT_EQ(ctl.scaleOption, 0);

    // An edit without choosing an entry stores -1 as the user-size index.
    f.dialog.editMargin(0, "10");
    ASSERT_TRUE(f.dialog.ok());
    EXPECT_EQ(f.s.g_lngFreeSizeIndex, -1);
    EXPECT_EQ(f.s.g_lngPaperAttr.PaperSize, 11);

    f.dialog.open(false);
    f.dialog.clickFreeSize(0);
    // The entry holds hundredths of an inch: 900 shows as 9.0, 25 as 0.25 and 850 as 8.5, so the
    // second decimal appears where it is needed.
    EXPECT_EQ(ctl.paperSize, texts("9.0", "4.0"));
    EXPECT_EQ(ctl.margin, (std::array<QString, 4>{"0.25", "0.25", "0.25", "0.25"}));
    EXPECT_EQ(ctl.printArea, texts("8.5", "3.5"));
    EXPECT_EQ(ctl.scaleOption, 1);
    EXPECT_EQ(ctl.orientOption, 2);
    ASSERT_TRUE(f.dialog.ok());
    // Choosing the inch entry changes the size code from 11 to 12, and the entry's index is stored
    // instead of -1. The width is 9 times 1440 twips, 12960.
    EXPECT_EQ(f.s.g_lngPaperAttr.PaperSize, 12);
    EXPECT_EQ(f.s.g_lngFreeSizeIndex, 0);
    EXPECT_EQ(f.s.g_lngPaperAttr.PaperWidth, 12960);

    FormInfoDialogFixture none;
    none.dialog.open(false);
    EXPECT_FALSE(none.dialog.controls().userSizeOptionEnabled);
}

TEST(FormInfoDialog, OrientationAndDefaultsBringBackThePaperTable) {
    FormInfoDialogFixture f;
    f.dialog.open(false);
    f.dialog.clickPaperSize(5);
    // This margin must not survive the turn: a new orientation loads the paper's defaults again,
    // which puts 10 back.
    f.dialog.editMargin(0, "30");
    f.dialog.clickOrient(2);
    const auto& ctl = f.dialog.controls();
    // Texts taken from the paper table carry no tenths, unlike the "297.0" made from stored twips
    // at opening.
    EXPECT_EQ(ctl.paperSize, texts("297", "210"));
    EXPECT_EQ(ctl.margin[0], "10");
    EXPECT_EQ(ctl.shownPaperImage, 2);
    // The print area follows the edited width with the margins just loaded: 300 less 10 twice is
    // 280.
    f.dialog.editPaperSize(0, "300");
    EXPECT_EQ(ctl.printArea[0], "280");
    // The defaults undo the edited width but keep the orientation, so 297 by 210 comes back and
    // not 210 by 297.
    f.dialog.clickDefault();
    EXPECT_EQ(ctl.paperSize, texts("297", "210"));
    EXPECT_EQ(ctl.printArea, texts("277", "190"));
}

TEST(FormInfoDialog, OkSendsTheQueryAsOneLineAndSectionFormsTheirExtents) {
    FormInfoDialogFixture f;
    // 0 makes this a form of sections: it has no label tab, and OK sends the page and drawing
    // extents where the paper and print sizes would go.
    f.s.g_lngStaticForm = 0;
    // At a zoom other than 100 a changed paper would bring ResetZoomTo100, so its absence below
    // proves that no change was seen.
    f.s.g_lngZoom = 50;
    f.s.g_lngPageExtent = {20000, 30000};
    f.s.g_lngDrawExtent = {18000, 28000};
    f.s.g_strFormInfoText = QStringLiteral("SELECT a\r\nFROM\tb");
    f.dialog.open(false);
    EXPECT_FALSE(f.dialog.controls().labelTabShown);
    EXPECT_FALSE(f.dialog.controls().queryTabShown);
    // An edit that leaves every value as it was: sent again, but the zoom stays.
    f.dialog.editMargin(0, "10.2");
    f.dialog.editMargin(0, "10.2");
    // Set after the opening to the very twips OK works out from the texts, such as 578 for 10.2
    // mm, so that the comparison of old and new paper finds them equal.
    f.s.g_lngPaperAttr = {5, 1, 11906, 16838, 10749, 15681, 578, 578};
    ASSERT_TRUE(f.dialog.ok());
    // Carriage return, line feed and tab each become one blank. "\r\n" therefore leaves two blanks
    // before FROM, and the tab leaves one.
    EXPECT_EQ(f.s.g_strFormInfoText, QStringLiteral("SELECT a  FROM b"));
    EXPECT_FALSE(f.host.log.contains(QStringLiteral("ResetZoomTo100")));
    // With the paper unchanged the state stays at edited and does not move on to stored, even
    // though the form was sent.
    EXPECT_EQ(f.dialog.state(), kFormInfoEdited);
    ASSERT_EQ(f.putCalls().size(), 1u);
    const auto n = f.putCalls()[0].numbers;
    // Numbers 3 to 6 are the width and height of the page and of the drawing area, here taken from
    // the two extents in the state.
    EXPECT_EQ(std::vector<std::int32_t>(n.begin() + 3, n.begin() + 7),
              (std::vector<std::int32_t>{20000, 30000, 18000, 28000}));
    EXPECT_EQ(f.putCalls()[0].bytes[2], QByteArray("SELECT a  FROM b"));
    EXPECT_TRUE(f.host.log.contains(QStringLiteral("ReloadSections")));

    f.host.log.clear();
    f.dialog.open(false);
    f.dialog.editMargin(0, "20");
    ASSERT_TRUE(f.dialog.ok());
    // Now the paper does change, and the zoom must be reset before the other host calls.
    EXPECT_EQ(f.host.log.first(), QStringLiteral("ResetZoomTo100"));
}

TEST(FormInfoDialog, CancelAsksOnlyAfterAnEdit) {
    FormInfoDialogFixture f;
    f.dialog.open(false);
    EXPECT_TRUE(f.dialog.cancel());
    EXPECT_TRUE(f.messages.shown.empty());

    f.dialog.editPaperSize(0, "200");
    // The fake hands out its answers in this order: No keeps the dialog open for a second attempt,
    // and Yes lets it close.
    f.messages.answers = {MessageAnswer::No, MessageAnswer::Yes};
    EXPECT_FALSE(f.dialog.cancel());
    EXPECT_TRUE(f.dialog.cancel());
    ASSERT_EQ(f.messages.shown.size(), 2u);
    EXPECT_EQ(f.messages.shown[0], (MessageRequest{"保存しないで終了してもよろしいですか。", "フォーム情報",
                                                   MessageIcon::None, MessageButtons::YesNo}));
    EXPECT_EQ(f.s.g_lngPaperAttr.PaperWidth, 11905);
}

TEST(FormInfoDialog, LabelSheetsAreWrittenOnlyByOk) {
    FormInfoDialogFixture f(QStringLiteral("form_info_labels"));
    f.dialog.open(true);
    EXPECT_EQ(f.dialog.controls().selectedTab, kFormInfoLabelTab);
    f.dialog.clickLabelCheck(true);
    f.dialog.editLabelSize(0, "50");
    f.dialog.editLabelSize(1, "30");
    // The name is trimmed before it is listed, so the same name without blanks counts as a
    // duplicate below.
    ASSERT_TRUE(f.dialog.registerLabelSheet(QStringLiteral(" 名札 ")));
    // Registering ends in the sheets-changed state although the label sizes were edited just
    // before.
    EXPECT_EQ(f.dialog.state(), kFormInfoSheetsChanged);
    EXPECT_EQ(f.dialog.controls().labelNames, QStringList{QStringLiteral("名札")});
    EXPECT_FALSE(f.dialog.registerLabelSheet(QStringLiteral("名札")));  // a duplicate name

    // Cancelling after registering asks as after an edit; No keeps the dialog, Yes writes nothing.
    const std::size_t asked = f.messages.shown.size();
    f.messages.answers = {MessageAnswer::No, MessageAnswer::Yes};
    EXPECT_FALSE(f.dialog.cancel());
    EXPECT_TRUE(f.dialog.cancel());
    ASSERT_EQ(f.messages.shown.size(), asked + 2);
    EXPECT_EQ(f.messages.shown.back().text, QStringLiteral("保存しないで終了してもよろしいですか。"));
    EXPECT_FALSE(QFile::exists(f.s.LabelDefineFile));

    // A new opening builds its list from the file, so the sheet registered before the cancel is
    // gone and its name is free again.
    f.dialog.open(false);
    EXPECT_TRUE(f.dialog.controls().labelNames.isEmpty());
    f.dialog.clickLabelCheck(true);
    f.dialog.editLabelSize(0, "50");
    f.dialog.editLabelSize(1, "30");
    ASSERT_TRUE(f.dialog.registerLabelSheet(QStringLiteral("名札")));
    ASSERT_TRUE(f.dialog.ok());
    EXPECT_TRUE(QFile::exists(f.s.LabelDefineFile));
    // -1 in the state means label printing is on. 50 mm are 2834.6 twips, stored as 2835.
    EXPECT_EQ(f.s.LabelPrint, -1);
    EXPECT_EQ(f.s.LabelSize0, 2835);

    // The sheet comes back in the next opening and applies its values.
    f.dialog.open(false);
    ASSERT_EQ(f.dialog.controls().labelNames, QStringList{QStringLiteral("名札")});
    // Another paper is chosen first, so paper 5 coming back shows that a sheet carries its paper
    // along with its label sizes.
    f.dialog.clickPaperSize(3);
    ASSERT_TRUE(f.dialog.applyLabelSheet(0));
    EXPECT_EQ(f.dialog.controls().paperOption, 5);
    // A sheet's millimetres are written with an optional tenth, the point kept.
    EXPECT_EQ(f.dialog.controls().paperSize, texts("210.", "297."));
    EXPECT_EQ(f.dialog.controls().labelSize, texts("50.", "30."));
    EXPECT_EQ(f.dialog.controls().printArea, texts("189.6", "276.6"));
    // Deleting takes the sheet out of the dialog's list at once and sets the same state as
    // registering.
    f.dialog.deleteLabelSheet(0);
    EXPECT_EQ(f.dialog.state(), kFormInfoSheetsChanged);
    EXPECT_TRUE(f.dialog.controls().labelNames.isEmpty());
}

// Without a label definition file set, the dialog lists the installation's sheets; a sheet
// registered then goes, with all of them, into the user's own copy in the settings folder (made
// now), which later openings read; the installation's file stays as it was.
TEST(FormInfoDialog, WithoutALabelFileSettingChangesGoIntoTheUsersCopyOfTheInstalledSheets) {
    FormInfoDialogFixture f(QStringLiteral("form_info_own_labels"));
    // The empty setting is what sends the dialog to the installed sheets. The settings folder lies
    // inside the directory the fixture has just emptied, so it does not exist yet.
    f.s.LabelDefineFile.clear();
    f.s.g_strInstallDir = QStringLiteral(RPT_SOURCE_DIR "/designer/data");
    f.s.g_strUserFolder = testRoot() + QStringLiteral("/form_info_own_labels/config/TamberReportRev20");
    QFile installed(f.s.g_strInstallDir + QLatin1Char('/') + kInstalledLabelFileName);
    ASSERT_TRUE(installed.open(QIODevice::ReadOnly));
    // The bytes are kept for a comparison after OK, which would show any write to the installed
    // file.
    const QByteArray installedBytes = installed.readAll();
    installed.close();

    f.dialog.open(true);
    EXPECT_TRUE(f.warnings().empty());
    const QStringList shipped = f.dialog.controls().labelNames;
    ASSERT_GE(shipped.size(), 8);
    f.dialog.clickLabelCheck(true);
    f.dialog.editLabelSize(0, "50");
    f.dialog.editLabelSize(1, "30");
    ASSERT_TRUE(f.dialog.registerLabelSheet(QStringLiteral("名札")));
    ASSERT_TRUE(f.dialog.ok());
    EXPECT_TRUE(f.warnings().empty());

    // The user's copy has the installed file's name but stands in the settings folder.
    const QString own = f.s.g_strUserFolder + QLatin1Char('/') + kInstalledLabelFileName;
    EXPECT_TRUE(QFile::exists(own));
    ASSERT_TRUE(installed.open(QIODevice::ReadOnly));
    EXPECT_EQ(installed.readAll(), installedBytes);
    f.dialog.open(true);
    // The second opening reads the copy: the installed sheets come first in their old order, the
    // new one last.
    EXPECT_EQ(f.dialog.controls().labelNames, shipped + QStringList{QStringLiteral("名札")});
}

TEST(FormInfoDialog, TheLabelTabFollowsTheUnitAndTheCheckBox) {
    FormInfoDialogFixture f;
    f.s.LabelPrint = 0;
    f.dialog.open(false);
    EXPECT_FALSE(f.dialog.controls().labelItemsEnabled);
    EXPECT_EQ(f.dialog.controls().labelLineColor, 0xB0B0B0u);
    f.dialog.clickLabelCheck(true);
    EXPECT_TRUE(f.dialog.controls().labelItemsEnabled);
    EXPECT_EQ(f.dialog.controls().labelLineColor, 0u);
    EXPECT_EQ(f.dialog.state(), kFormInfoEdited);

    f.dialog.selectTab(kFormInfoLabelTab);
    EXPECT_EQ(f.dialog.controls().lblScaleMode, QStringLiteral("(単位:ﾐﾘ)"));
    EXPECT_EQ(f.dialog.controls().labelFormat, QStringLiteral("###0.0"));
    // The label tab repeats two margins of the paper tab, in the paper tab's unit.
    EXPECT_EQ(f.dialog.controls().lblMargin2, texts("10.2", "10.2"));
    EXPECT_EQ(f.dialog.helpTopic(), QStringLiteral("ラベル印刷の設定.htm#ラベルの設定"));
    f.dialog.clickScale(1);
    // The tab is selected again after the change of unit, and its caption and number pattern then
    // follow: one decimal for millimetres, two for inches.
    f.dialog.selectTab(kFormInfoLabelTab);
    EXPECT_EQ(f.dialog.controls().lblScaleMode, QStringLiteral("(単位:ｲﾝﾁ)"));
    EXPECT_EQ(f.dialog.controls().labelFormat, QStringLiteral("###0.00"));
    f.dialog.selectTab(kFormInfoPaperTab);
    EXPECT_EQ(f.dialog.helpTopic(), QStringLiteral("用紙の設定.htm"));

    // Three labels of 70 mm across a print area of 189.6 mm shrink to 63.2; a gap shrinks them again.
    f.dialog.clickScale(0);
    f.dialog.selectTab(kFormInfoLabelTab);
    f.dialog.editLabelSize(0, "70");
    EXPECT_EQ(f.dialog.controls().labelSize[0], "70");
    // Three times 70 is 210 and does not fit, so the width becomes 189.6 / 3 = 63.2. With a gap of
    // 3 there are two gaps between three labels: (189.6 - 6) / 3 = 61.2.
    f.dialog.changeLabelNo(0, 3);
    EXPECT_EQ(f.dialog.controls().labelSize[0], "63.2");
    f.dialog.editLabelGap(0, "3");
    EXPECT_EQ(f.dialog.controls().labelSize[0], "61.2");

    // The read-only flag is set before opening, and OK is then disabled from the start.
    f.s.g_lngReadOnly = 1;
    f.dialog.open(false);
    EXPECT_FALSE(f.dialog.controls().okEnabled);
}

}  // namespace

TEST(FormInfoDialog, AFailedSheetWriteKeepsTheDialogOpenWithNothingStored) {
    FormInfoDialogFixture f(QStringLiteral("form_info_write_fails"));
    // Opened while no file exists, so reading the sheets is over before the path is blocked and
    // the failure falls in OK's write.
    f.dialog.open(true);
    // A folder comes to stand at the file's path: the replacing rename cannot succeed.
    ASSERT_TRUE(QDir().mkpath(f.s.LabelDefineFile));
    f.dialog.clickLabelCheck(true);
    f.dialog.editLabelSize(0, "50");
    f.dialog.editLabelSize(1, "30");
    ASSERT_TRUE(f.dialog.registerLabelSheet(QStringLiteral("名札")));
    const PaperAttributes before = f.s.g_lngPaperAttr;
    // The sheets have to be written before anything else is stored or sent. In the other order a
    // failed write would leave the engine and the state changed behind a dialog that is still
    // open.
    EXPECT_FALSE(f.dialog.ok());
    EXPECT_EQ(f.messages.shown.back().text, QStringLiteral("ラベル定義ファイルの書込みに失敗しました。"));
    EXPECT_TRUE(f.putCalls().empty());
    EXPECT_TRUE(f.host.log.isEmpty());
    EXPECT_EQ(f.s.LabelPrint, 0);
    EXPECT_EQ(f.s.g_lngPaperAttr.PaperWidth, before.PaperWidth);
    EXPECT_EQ(f.s.g_lngPaperAttr.DrawMarginX, before.DrawMarginX);
    EXPECT_EQ(f.s.g_lngModified, 0);
    // With the way cleared the same OK stores everything and writes the sheet.
    ASSERT_TRUE(QDir(f.s.LabelDefineFile).removeRecursively());
    // The sheet is not registered a second time: the dialog kept its list and its edits through
    // the failure.
    EXPECT_TRUE(f.dialog.ok());
    EXPECT_TRUE(QFile::exists(f.s.LabelDefineFile));
    EXPECT_EQ(f.putCalls().size(), 1u);
    EXPECT_EQ(f.s.LabelPrint, -1);
}

TEST(FormInfoDialog, LabelLengthsLeftByTheFocusTakeTheTabsPattern) {
    FormInfoDialogFixture f;
    f.s.LabelPrint = -1;
    f.dialog.open(false);
    // Before the label tab was first shown there is no pattern: the text stays.
    f.dialog.editLabelSize(0, "50");
    f.dialog.leaveLabelSize(0);
    EXPECT_EQ(f.dialog.controls().labelSize[0], QStringLiteral("50"));
    f.dialog.selectTab(kFormInfoLabelTab);
    f.dialog.leaveLabelSize(0);
    f.dialog.editLabelGap(1, "3");
    // Clears the edit made by the typing, so the state seen below can only come from the rewriting
    // of "3" as "3.0".
    f.dialog.resetState();
    f.dialog.leaveLabelGap(1);
    EXPECT_EQ(f.dialog.controls().labelSize[0], QStringLiteral("50.0"));
    EXPECT_EQ(f.dialog.controls().labelGap[1], QStringLiteral("3.0"));
    EXPECT_EQ(f.dialog.state(), kFormInfoEdited);  // the rewritten text is a change
    // A text already in the pattern is left alone: no change.
    f.dialog.resetState();
    f.dialog.leaveLabelGap(1);
    EXPECT_EQ(f.dialog.state(), kFormInfoUnchanged);
}

// Logs the refresh calls on the main window so that their order can be compared.
class RecordingView final : public FormInfoViewRefresh {
public:
    void ScrollToOrigin() override { log << QStringLiteral("ScrollToOrigin"); }
    void RefreshView() override { log << QStringLiteral("RefreshView"); }
    void RedrawCanvas() override { log << QStringLiteral("RedrawCanvas"); }
    void SetMainCaption() override { log << QStringLiteral("SetMainCaption"); }
    void SetScrollSteps() override { log << QStringLiteral("SetScrollSteps"); }
    QStringList log;
};

// ShowPaperInfo takes the modal run as a function, so each case plays the user inside it without a
// window. What counts for the refresh is whether something was edited, not whether it was stored:
// the cancelled edit refreshes too.
TEST(FormInfoDialog, TheOpenerRefreshesTheMainWindowOnlyAfterAChange) {
    struct Case {
        const char* what;
        std::function<void(FormInfoDialog&)> user;
        bool refreshed;
    };
    const Case cases[] = {
        {"closed untouched", [](FormInfoDialog& d) { EXPECT_TRUE(d.cancel()); }, false},
        {"edited and cancelled", [](FormInfoDialog& d) {
             d.editMargin(0, "20");
             EXPECT_TRUE(d.cancel());
         }, true},
        {"edited and stored", [](FormInfoDialog& d) {
             d.editMargin(0, "20");
             EXPECT_TRUE(d.ok());
         }, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        FormInfoDialogFixture f;
        // Needed by the cancelled edit, whose question must be answered Yes for the dialog to
        // close.
        f.messages.answers = {MessageAnswer::Yes};
        RecordingView view;
        RecordingCursor cursor;
        f.s.g_lngFullRedraw = 0;
        bool shown = false;
        ShowPaperInfo(f.dialog, true, [&] {
            shown = true;
            EXPECT_EQ(f.dialog.controls().selectedTab, kFormInfoLabelTab);
            // The opener hands the dialog over already opened on the asked tab, unchanged, and
            // with the pointer back at its default shape.
            EXPECT_EQ(f.dialog.state(), kFormInfoUnchanged);
            EXPECT_EQ(cursor.current, PointerShape::Default);
            c.user(f.dialog);
        }, f.s, f.engine, view, &cursor);
        EXPECT_TRUE(shown);
        const QStringList refresh{"ScrollToOrigin", "RefreshView", "RedrawCanvas", "SetMainCaption", "SetScrollSteps"};
        EXPECT_EQ(view.log, c.refreshed ? refresh : QStringList{});
        EXPECT_EQ(f.s.g_lngFullRedraw, c.refreshed ? 1 : 0);
        // The state is back at unchanged afterwards in each case, also where the edit was stored.
        EXPECT_EQ(f.dialog.state(), kFormInfoUnchanged);
        EXPECT_EQ(cursor.current, PointerShape::Default);
        bool clipCleared = false;
        for (const auto& call : f.engine.calls()) clipCleared = clipCleared || call.name == "zevPutClipInfo";
        // The clip information is sent to the engine together with the refresh and left alone
        // otherwise.
        EXPECT_EQ(clipCleared, c.refreshed);
    }
}
