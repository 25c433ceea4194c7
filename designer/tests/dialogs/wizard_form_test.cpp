// The form-creation wizard model on fakes: loading, the page buttons and moves with their checks,
// the paper and label pages, opening a form file, and the finish on the recording engine.
#include <gtest/gtest.h>

#include <QDir>
#include <QFile>

#include "designer/core/dialogs/label_sheets.h"
#include "designer/core/dialogs/wizard_form.h"
#include "designer/core/shell/global_defaults.h"
#include "designer/core/state/designer_state.h"
#include "designer/fakes/fake_engine_api.h"
#include "designer/fakes/fake_ports.h"
#include "test_paths.h"

using namespace rpt::designer;

namespace {

// Drives the form-creation wizard without any window: a test fills the designer state, calls
// open(), then clicks, edits and moves between pages as a user would. What the wizard shows is
// read from its controls, and what it does is read from the state, the messages, the engine's
// recorded calls and the log kept by this host. The fixture owns all of these and hands them to
// the wizard, so a test can change the state or the canned answers up to the call that uses them.
// Pages run from 1 to 5, and finish() either applies a new form from page 5 or opens a file
// straight from page 1.
class RecordingWizardHost final : public WizardHost {
public:
    // A false answer makes finish() stop before any file is opened and leaves the wizard up.
    bool SaveChangesFirst() override {
        log << QStringLiteral("SaveChangesFirst");
        return saveAnswer;
    }
    // Zero means the file was opened and lets the wizard clear the modified flag; with -1 the flag
    // stays as it was.
    std::int32_t OpenFormFile(const QString& path) override {
        log << QStringLiteral("OpenFormFile ") + path;
        return openResult;
    }
    void SetPaperTools(std::int32_t v) override { log << QStringLiteral("SetPaperTools %1").arg(v); }
    void SetOrientTools(std::int32_t v) override { log << QStringLiteral("SetOrientTools %1").arg(v); }
    void SetPageExtent() override { log << QStringLiteral("SetPageExtent"); }
    void SetParamWindow() override { log << QStringLiteral("SetParamWindow"); }
    void ScrollToOrigin() override { log << QStringLiteral("ScrollToOrigin"); }
    void RefreshView() override { log << QStringLiteral("RefreshView"); }
    void RedrawCanvas() override { log << QStringLiteral("RedrawCanvas"); }
    void SetMainCaption() override { log << QStringLiteral("SetMainCaption"); }
    void SetScrollSteps() override { log << QStringLiteral("SetScrollSteps"); }
    void ChangeGridPitchX(std::int16_t i) override { log << QStringLiteral("ChangeGridPitchX %1").arg(i); }
    void ChangeGridPitchY(std::int16_t i) override { log << QStringLiteral("ChangeGridPitchY %1").arg(i); }
    // All callbacks write to this one list, so comparing it checks their order as well as their
    // arguments.
    QStringList log;
    bool saveAnswer = true;
    std::int32_t openResult = 0;
};

// Lengths here are hundredths of a millimetre: 21000 is listed as 210.0 and 29700 as 297.0. The
// last two are the paper less both margins, 21000 - 2 * 1000 = 19000 and 29700 - 2 * 1000 = 27700.
constexpr std::array<std::int32_t, 8> kWizardFormUserA4Mm{1, 1, 21000, 29700, 1000, 1000, 19000, 27700};

struct WizardFormFixture {
    DesignerState s;
    FakeEngineApi engine;
    RecordingMessages messages;
    RecordingWizardHost host;
    FakeFileDialog files;
    RecordingCursor cursor;
    // Declared last because its initializer uses the members above, which must be constructed
    // before it and destroyed after it. It works on the same state object rather than a copy: the
    // constructor body and the tests fill the state only after the wizard exists.
    WizardForm wizard{s, engine, {messages, host, &files, &cursor}};

    explicit WizardFormFixture(const QByteArray& labelFile = {}) {
        // Gives every paper 576-twip margins (0.4 inch) in both orientations. Index 0 is portrait
        // and index 1 swaps the sides, so 11906 x 16838 gives 10754 x 15686 and then 15686 x
        // 10754, where 1152 is the two margins together.
        for (std::size_t c = 0; c < PaperSizeTable().size(); ++c) {
            const std::array<std::int32_t, 2> portrait{PaperSizeTable()[c].width, PaperSizeTable()[c].height};
            for (std::size_t i = 0; i < 2; ++i) {
                s.PrintAreaMargin[c][i] = {576, 576};
                s.PrintAreaSize[c][i] = {portrait[i] - 1152, portrait[1 - i] - 1152};
            }
        }
        const QString dir = testRoot() + QStringLiteral("/wizard_form");
        QDir().mkpath(dir);
        s.LabelDefineFile = dir + QStringLiteral("/labels.txt");
        // The file is written even when the argument is empty, so the setting names an existing
        // file. All fixtures share this path, and opening it for writing truncates it, so a later
        // fixture replaces what an earlier one wrote.
        QFile file(s.LabelDefineFile);
        if (file.open(QIODevice::WriteOnly)) file.write(labelFile);
        s.g_lngStaticForm = 1;
        // The order is paper size, orientation, paper width and height, print area width and
        // height, then the two margins; paperOf() lists them the same way.
        s.g_lngPaperAttr = {5, 1, 11906, 16838, 10754, 15686, 576, 576};
        s.g_lngGridWidthIndex = {2, 2};
    }
    const WizardControls& c() const { return wizard.controls(); }
    // Collects the texts of all messages shown so far, oldest first, so a test that wants only the
    // new ones has to remember the earlier count.
    QStringList warnings() const {
        QStringList out;
        for (const auto& m : messages.shown) out << m.text;
        return out;
    }
    std::array<bool, 3> buttons() const { return {c().prevEnabled, c().nextEnabled, c().finishEnabled}; }
    // New form, portrait A4 with the default margins, no labels: on page 5.
    void walkToGridPage(std::int32_t paper = 5, std::int32_t orientation = 1) {
        // Expects open() to have run. The four next() calls lead from page 1 to page 5, and the
        // orientation is clicked before the paper because a paper chosen without one is first
        // filled in as landscape.
        wizard.clickFileOption(kWizardNewForm);
        wizard.next();
        wizard.clickOrient(orientation);
        wizard.clickPaperSize(paper);
        wizard.next();
        wizard.next();
        wizard.next();
    }
    // Keeps only the calls that send form information, so a test can count them and look at their
    // numbers without the other engine calls in between.
    std::vector<FakeEngineApi::Call> putCalls() const {
        std::vector<FakeEngineApi::Call> out;
        for (const auto& call : engine.calls())
            if (call.name == "zevPutFormInfo") out.push_back(call);
        return out;
    }
};

using Buttons = std::array<bool, 3>;  // 戻る, 次へ, 完了

// Flattens the record into an array so that one comparison covers all eight values and a failure
// prints them together.
std::array<std::int32_t, 8> paperOf(const PaperAttributes& p) {
    return {p.PaperSize, p.PaperOrient, p.PaperWidth, p.PaperHeight, p.DrawWidth, p.DrawHeight, p.DrawMarginX, p.DrawMarginY};
}

TEST(WizardForm, LoadingListsRecentFilesUserSizesAndStartUpChoice) {
    WizardFormFixture f;
    // Entries are trimmed, and the first blank one ends the list: "/d.tfm" comes after a blank
    // entry and is not listed.
    f.s.g_strLastFiles = {QStringLiteral(" /a.tfm "), QStringLiteral("/b.tfm"), QStringLiteral("  "),
                          QStringLiteral("/d.tfm")};
    f.s.NFreeSizeCount = 1;
    f.s.NFreeSize[0] = kWizardFormUserA4Mm;
    f.s.DispFormWizard = -1;
    f.wizard.open();
    EXPECT_EQ(f.c().recentFiles, (QStringList{QStringLiteral("/a.tfm"), QStringLiteral("/b.tfm")}));
    EXPECT_EQ(f.c().userSizes, QStringList{QStringLiteral("ﾐﾘ 縦 X:210.0 Y:297.0 ")});
    EXPECT_TRUE(f.c().userSizeEnabled);
    EXPECT_TRUE(f.c().dispInit);
    EXPECT_FALSE(f.c().dispDialog);
    EXPECT_EQ(f.buttons(), (Buttons{false, false, false}));
    // Nothing is preselected: orientation and paper start at 0, while the unit and the grid lists
    // use -1 because 0 is already a real choice there.
    EXPECT_EQ((std::array{f.c().orientation, f.c().paperOption, f.c().unit, f.c().gridX, f.c().gridY}),
              (std::array{0, 0, -1, -1, -1}));
    EXPECT_EQ(f.wizard.values(), emptyWizardFormValues());

    // No user sizes: their option cannot be chosen. The setting off leaves both boxes unchecked.
    WizardFormFixture g;
    g.s.DispFormWizard = 0;
    g.wizard.open();
    EXPECT_FALSE(g.c().userSizeEnabled);
    EXPECT_FALSE(g.c().dispInit || g.c().dispDialog);
    // The click has to be ignored while the option is disabled, so the paper choice stays at 0.
    g.wizard.clickPaperSize(kWizardUserSizeOption);
    EXPECT_EQ(g.c().paperOption, 0);
    // The two boxes write their own meanings at once.
    g.wizard.clickDispDialog(true);
    // This box stores the inverse of its check mark, checked giving 0 and unchecked -1, whereas
    // the other box stores -1 when checked. Both write the same setting.
    EXPECT_EQ(g.s.DispFormWizard, 0);
    g.wizard.clickDispDialog(false);
    EXPECT_EQ(g.s.DispFormWizard, -1);
    g.wizard.clickDispInit(false);
    EXPECT_EQ(g.s.DispFormWizard, 0);
    g.wizard.clickDispInit(true);
    EXPECT_EQ(g.s.DispFormWizard, -1);
}

// Without the setting the wizard reads the installation's label definition file: the sheets the
// designer ships are listed, each one valid, and nothing warns. Only when there is no installation
// folder either does the wizard warn.
TEST(WizardForm, WithoutALabelFileSettingTheInstalledSheetsAreListed) {
    WizardFormFixture f;
    // The fixture has already pointed this setting at its own file, so it has to be cleared before
    // open() for the installation folder to be used.
    f.s.LabelDefineFile.clear();
    f.s.g_strInstallDir = QStringLiteral(RPT_SOURCE_DIR "/designer/data");
    f.wizard.open();
    EXPECT_TRUE(f.warnings().isEmpty()) << f.warnings().join(QLatin1Char('\n')).toStdString();
    ASSERT_GE(f.c().labelNames.size(), 8);
    EXPECT_EQ(f.c().labelNames.front(), QStringLiteral("A4 8面 105×74mm"));
    QFile installed(labelDefinitionFiles({}, {}, f.s.g_strInstallDir).read);
    ASSERT_TRUE(installed.open(QIODevice::ReadOnly));
    const std::vector<LabelSheet> sheets = splitLabelDefinitionFile(installed.readAll());
    // The test splits the same file itself; equal counts mean that no sheet was left out of the
    // list the wizard shows.
    ASSERT_EQ(static_cast<qsizetype>(sheets.size()), f.c().labelNames.size());
    for (const LabelSheet& sheet : sheets) {
        const auto values = parseLabelSheetLine(sheet.line, 0);
        ASSERT_TRUE(values) << sheet.name.toStdString();
        // The labels fit the print area, so applying a sheet shrinks none of them.
        for (int axis = 0; axis < 2; ++axis) {
            const std::int32_t area = axis == 0 ? values->drawWidth : values->drawHeight;
            const std::int32_t n = values->labelNo[axis];
            // n labels need n - 1 gaps between them. With a sheet of 2 x 6 labels of 5669 x 2710
            // twips and no gaps, the width needs 11338 of 11339 and the height 16260 of 16271.
            EXPECT_LE(n * values->labelSize[axis] + (n - 1) * values->labelGap[axis], area) << sheet.name.toStdString();
        }
    }

    WizardFormFixture bare;
    bare.s.LabelDefineFile.clear();
    bare.wizard.open();
    EXPECT_EQ(bare.warnings(), QStringList{kLabelFileNotSetMessage});
    EXPECT_EQ(bare.messages.shown[0].title, kWizardTitle);
    EXPECT_TRUE(bare.c().labelNames.isEmpty());
}

TEST(WizardForm, FileOptionsEnableTheirButtonAndControls) {
    const struct {
        std::int32_t option;
        Buttons buttons;
        bool formFile, recent;
    } cases[] = {
        {kWizardNewForm, {false, true, false}, false, false},
        {kWizardOpenFile, {false, false, true}, true, false},
        {kWizardRecentFile, {false, false, true}, false, true},
    };
    // A new form goes on through the pages, so only Next is enabled; the two file choices end on
    // page 1, so only Finish is.
    for (const auto& k : cases) {
        WizardFormFixture f;
        f.wizard.open();
        f.wizard.clickFileOption(k.option);
        EXPECT_EQ(f.buttons(), k.buttons) << k.option;
        EXPECT_EQ(f.c().formFileEnabled, k.formFile) << k.option;
        EXPECT_EQ(f.c().recentEnabled, k.recent) << k.option;
    }
}

TEST(WizardForm, PagesStopOnTheirChecksAndBackKeepsEntries) {
    WizardFormFixture f;
    f.wizard.open();
    f.wizard.clickFileOption(kWizardNewForm);
    f.wizard.next();
    EXPECT_EQ(f.c().page, 2);
    EXPECT_EQ(f.buttons(), (Buttons{true, true, false}));

    // The orientation is asked first, even with a paper chosen; then the paper.
    f.wizard.clickPaperSize(5);
    f.wizard.next();
    WizardFormFixture g;
    g.wizard.open();
    g.wizard.clickFileOption(kWizardNewForm);
    g.wizard.next();
    g.wizard.clickOrient(2);
    g.wizard.next();
    EXPECT_EQ(f.warnings(), QStringList{kWizardChooseOrientMessage});
    EXPECT_EQ(g.warnings(), QStringList{kWizardChoosePaperMessage});
    EXPECT_EQ(f.c().page, 2);
    EXPECT_EQ(g.c().page, 2);

    // A paper chosen before any orientation is filled in as landscape, then again for the orientation.
    EXPECT_EQ(f.c().paper.paperWidth, QStringLiteral("297"));
    f.wizard.clickOrient(1);
    EXPECT_EQ(f.c().paper.paperWidth, QStringLiteral("210"));
    EXPECT_EQ(f.c().shownPaperImage, 1);
    f.wizard.next();
    EXPECT_EQ(f.c().page, 3);

    // Page 3 stops on its check; the typed margin is kept by going back and forth.
    f.wizard.editMargin(0, QStringLiteral("200"));
    f.wizard.next();
    EXPECT_EQ(f.c().page, 3);
    EXPECT_EQ(f.warnings().last(), QStringLiteral("印字領域サイズエラー"));
    f.wizard.editMargin(0, QStringLiteral("12"));
    f.wizard.prev();
    EXPECT_EQ(f.c().page, 2);
    f.wizard.next();
    EXPECT_EQ(f.c().paper.margins[0], QStringLiteral("12"));
    // 210 - 12 - 10 = 188: the area is worked out from the margin that was kept, not from the
    // default one.
    EXPECT_EQ(f.c().paper.printAreaWidth(), QStringLiteral("188"));
    f.wizard.next();
    EXPECT_EQ(f.c().page, 4);
    EXPECT_EQ(f.wizard.values().drawMarginX, 680);

    // Page 4 stops while label printing is on with no label size, passes with empty boxes when off.
    f.wizard.clickLabelCheck(true);
    f.wizard.next();
    EXPECT_EQ(f.c().page, 4);
    EXPECT_EQ(f.warnings().last(), QStringLiteral("ラベルサイズエラー"));
    f.wizard.clickLabelCheck(false);
    f.wizard.next();
    EXPECT_EQ(f.c().page, 5);
    EXPECT_EQ(f.buttons(), (Buttons{true, false, true}));

    // Page 5 asks for the horizontal pitch, then the vertical one.
    const auto shown = f.messages.shown.size();
    EXPECT_FALSE(f.wizard.finish());
    f.wizard.clickGridX(0);
    EXPECT_FALSE(f.wizard.finish());
    EXPECT_EQ(f.warnings().mid(static_cast<int>(shown)),
              (QStringList{kWizardChooseGridXMessage, kWizardChooseGridYMessage}));
    // A refused finish must not have sent anything to the engine.
    EXPECT_TRUE(f.putCalls().empty());
}

TEST(WizardForm, OrientationAndDefaultRewriteTypedMargins) {
    WizardFormFixture f;
    f.wizard.open();
    // Before a paper is chosen both only swap the pictures.
    f.wizard.clickOrient(2);
    f.wizard.clickDefault();
    EXPECT_EQ(f.c().shownPaperImage, 2);
    EXPECT_TRUE(f.c().paper.paperWidth.isEmpty());

    f.wizard.clickPaperSize(5);
    f.wizard.editMargin(1, QStringLiteral("30"));
    // Both the default button and a click on an orientation refill the margins from the defaults,
    // so a typed 30 goes back to 10 each time. Code that needs its own margins must edit them
    // after these clicks.
    f.wizard.clickDefault();
    EXPECT_EQ(f.c().paper.margins[1], QStringLiteral("10"));
    f.wizard.editMargin(1, QStringLiteral("30"));
    f.wizard.clickOrient(1);
    EXPECT_EQ(f.c().paper.margins[1], QStringLiteral("10"));
    EXPECT_EQ(f.c().paper.paperHeight, QStringLiteral("297"));
}

TEST(WizardForm, LabelPageUnitCaptionAndNumberFormat) {
    const struct {
        std::int32_t paper;
        QString caption, typed, shown;
    } cases[] = {
        {9, QStringLiteral("(単位:ｲﾝﾁ)"), QStringLiteral("2.5"), QStringLiteral("2.50")},
        {5, QStringLiteral("(単位:ﾐﾘ)"), QStringLiteral("55"), QStringLiteral("55.0")},
    };
    // The paper decides the unit of the label page: size 9 works in inches with two decimals and
    // size 5 in millimetres with one. Leaving a box rewrites what was typed in that format.
    for (const auto& k : cases) {
        WizardFormFixture f;
        f.wizard.open();
        f.wizard.clickFileOption(kWizardNewForm);
        f.wizard.next();
        f.wizard.clickOrient(1);
        f.wizard.clickPaperSize(k.paper);
        f.wizard.next();
        f.wizard.next();
        ASSERT_EQ(f.c().page, 4);
        EXPECT_EQ(f.c().lblScaleMode, k.caption);
        EXPECT_EQ(f.c().lblPaperSize[0], f.c().paper.paperWidth);
        EXPECT_EQ(f.c().lblPrintSize[1], f.c().paper.printAreaHeight());
        f.wizard.clickLabelCheck(true);
        f.wizard.editLabelSize(0, k.typed);
        f.wizard.leaveLabelSize(0);
        EXPECT_EQ(f.c().labelSize[0], k.shown);
        // An empty box stays empty.
        f.wizard.leaveLabelGap(0);
        EXPECT_TRUE(f.c().labelGap[0].isEmpty());
    }
}

TEST(WizardForm, LabelsAreFittedToThePrintArea) {
    WizardFormFixture f;
    f.wizard.open();
    f.wizard.clickFileOption(kWizardNewForm);
    f.wizard.next();
    f.wizard.clickOrient(1);
    f.wizard.clickPaperSize(5);
    // The margins are typed after the orientation and paper clicks because clicking an orientation
    // refills them.
    f.wizard.editMargin(0, QStringLiteral("5"));
    f.wizard.editMargin(2, QStringLiteral("5"));  // a print width of 200 mm
    f.wizard.next();
    f.wizard.next();
    f.wizard.clickLabelCheck(true);
    f.wizard.editLabelGap(0, QStringLiteral("5"));
    f.wizard.changeLabelNo(0, 3);
    f.wizard.editLabelSize(0, QStringLiteral("70"));
    // Three labels of 70 mm with two 5 mm gaps need 220 mm of the 200 available, so the size is
    // cut to (200 - 2 * 5) / 3 = 63.3.
    EXPECT_EQ(f.c().labelSize[0], QStringLiteral("63.3"));
    // Gaps alone wider than the print area: the fitted size is negative and Next stops.
    f.wizard.editLabelSize(1, QStringLiteral("10"));
    f.wizard.editLabelGap(0, QStringLiteral("150"));
    f.wizard.next();
    EXPECT_EQ(f.c().page, 4);
    EXPECT_EQ(f.messages.shown.back().text, QStringLiteral("ラベルサイズエラー"));
    EXPECT_EQ(f.wizard.sampleValues().labelCount[0], 3);
}

TEST(WizardForm, ASheetFillsTheBoxesAndTheRecord) {
    // The three lines are a standard sheet, a sheet with the user-defined paper and one with too
    // few fields. The name's two non-ASCII bytes have to be read as the one character checked
    // below.
    WizardFormFixture f("A4 12\x96\xca,5,0,1,0,11906,16838,11339,16271,283,283,5669,2710,0,0,2,6,-1\r\n"
              "mine,11,0,2,0,20000,10000,18000,9000,1000,500,9000,4500,0,0,2,2,-1\r\n"
              "broken,5,0\r\n");
    // Two user sizes are needed so that choosing index 1 differs from the first entry and its
    // survival can be seen.
    f.s.NFreeSizeCount = 2;
    f.s.NFreeSize[0] = kWizardFormUserA4Mm;
    f.s.NFreeSize[1] = kWizardFormUserA4Mm;
    f.wizard.open();
    ASSERT_EQ(f.c().labelNames.size(), 3);
    EXPECT_EQ(f.c().labelNames[0], QStringLiteral("A4 12面"));
    f.wizard.clickFileOption(kWizardNewForm);
    f.wizard.next();
    // Starts from another paper and orientation than the first sheet's, so applying the sheet has
    // to change both.
    f.wizard.clickOrient(2);
    f.wizard.clickPaperSize(3);
    f.wizard.next();
    f.wizard.next();
    f.wizard.clickLabelCheck(true);

    ASSERT_TRUE(f.wizard.applyLabelSheet(0));
    const WizardControls once = f.c();
    EXPECT_EQ((std::array{once.paperOption, once.orientation, once.unit}), (std::array{5, 1, 0}));
    // A sheet writes the paper width with a trailing point, unlike the plain "210" that a click on
    // the paper gives, so comparisons of these texts depend on which way the page was filled.
    EXPECT_EQ(once.paper.paperWidth, QStringLiteral("210."));
    EXPECT_EQ(once.lblPrintSize, (std::array<QString, 2>{QStringLiteral("200"), QStringLiteral("287")}));
    EXPECT_EQ(once.labelSize[1], QStringLiteral("47.8"));
    EXPECT_EQ(once.labelNo, (std::array<std::int32_t, 2>{2, 6}));
    EXPECT_EQ(f.wizard.values().drawWidth, 11339);
    // Applying the same sheet twice must give the same texts; rounding may not drift from one pass
    // to the next.
    ASSERT_TRUE(f.wizard.applyLabelSheet(0));
    EXPECT_EQ(f.c().paper, once.paper);
    EXPECT_EQ(f.c().labelSize, once.labelSize);

    // A user-size sheet selects the user option and keeps the list's choice.
    f.wizard.clickFreeSize(1);
    ASSERT_TRUE(f.wizard.applyLabelSheet(1));
    EXPECT_EQ(f.c().paperOption, kWizardUserSizeOption);
    EXPECT_EQ(f.c().userSizeIndex, 1);
    EXPECT_EQ(f.c().orientation, 2);
    EXPECT_FALSE(f.c().orientScaleEnabled);

    // A malformed line is listed and refused under the wizard's title.
    EXPECT_FALSE(f.wizard.applyLabelSheet(2));
    EXPECT_EQ(f.messages.shown.back(),
              (MessageRequest{kLabelSheetInvalidMessage, kWizardTitle, MessageIcon::Exclamation, MessageButtons::Ok}));
}

TEST(WizardForm, FinishAppliesTheRecordAndKeepsTheDocument) {
    WizardFormFixture f;
    f.s.g_strFormInfoText = QStringLiteral("select * from t");
    f.s.g_strCurrentFile = QStringLiteral("/forms/kept.tfm");
    f.s.g_lngModified = 0;
    f.wizard.open();
    f.walkToGridPage(7, 2);  // A5 landscape
    // The lists count from 0 but the host gets the pitch counted from 1: index 1 arrives as 2 and
    // index 13 as 14.
    f.wizard.clickGridX(1);
    f.wizard.clickGridY(13);
    ASSERT_TRUE(f.wizard.finish());

    // The page's millimetre texts read back: 210 x 148, margins 10, area 190 x 128.
    EXPECT_EQ(paperOf(f.s.g_lngPaperAttr), (std::array{7, 2, 11906, 8391, 10772, 7257, 567, 567}));
    // With labels off the record still holds one label each way, and a static form gets a label
    // height of 0.
    EXPECT_EQ((std::array{f.s.LabelPrint, f.s.LabelNo0, f.s.LabelNo1, f.s.LabelSize1}), (std::array{0, 1, 1, 0}));
    EXPECT_EQ(f.s.g_lngModified, 1);
    EXPECT_EQ(f.s.g_strFormInfoText, QStringLiteral("select * from t"));
    EXPECT_EQ(f.host.log,
              (QStringList{"SetPaperTools 7", "SetOrientTools 2", "SetPageExtent", "SetParamWindow", "ScrollToOrigin",
                           "RefreshView", "RedrawCanvas", "SetMainCaption", "SetScrollSteps", "ChangeGridPitchX 2",
                           "ChangeGridPitchY 14"}));
    const auto puts = f.putCalls();
    ASSERT_EQ(puts.size(), 1u);
    // The eight paper values follow one leading number, hence the offset of 1. They must equal the
    // state's record, so that the engine and the designer agree.
    const std::vector<std::int32_t> sent(puts[0].numbers.begin() + 1, puts[0].numbers.begin() + 9);
    EXPECT_EQ(sent, (std::vector<std::int32_t>{7, 2, 11906, 8391, 10772, 7257, 567, 567}));
    EXPECT_EQ(puts[0].bytes.at(2), QByteArray("select * from t"));
    // The document itself is neither made anew nor read nor cleared: the engine only gets the form
    // information and the cleared clip; the file name and the form kind stay.
    EXPECT_EQ(f.engine.callNames(), (std::vector<std::string>{"zevPutFormInfo", "zevPutClipInfo"}));
    EXPECT_EQ(f.s.g_strCurrentFile, QStringLiteral("/forms/kept.tfm"));
    EXPECT_EQ(f.s.g_lngStaticForm, 1);
}

TEST(WizardForm, FinishMarksModifiedOnlyForAChange) {
    WizardFormFixture f;
    f.s.g_lngModified = 0;
    // These are the values that the page's millimetre texts read back to. The fixture's own
    // 576-twip margins would come back as 10 mm, which is 567, and count as a change.
    f.s.g_lngPaperAttr = {5, 1, 11906, 16838, 10772, 15704, 567, 567};
    // Finishing without labels stores a count of 1 each way, so the state must already hold 1 for
    // nothing to differ.
    f.s.LabelNo0 = f.s.LabelNo1 = 1;
    f.wizard.open();
    f.walkToGridPage();
    f.wizard.clickGridX(1);
    f.wizard.clickGridY(1);
    ASSERT_TRUE(f.wizard.finish());
    EXPECT_EQ(f.s.g_lngPaperAttr.DrawWidth, 10772);
    EXPECT_EQ(f.s.g_lngModified, 0);
}

TEST(WizardForm, ASectionFormKeepsItsSectionHeight) {
    WizardFormFixture f;
    f.s.g_lngStaticForm = 0;
    // In a section form this field holds the section's height, so finishing without labels must
    // leave it at 2880 where a static form would get 0.
    f.s.LabelSize1 = 2880;
    f.s.g_lngPageExtent = {11906, 2880};
    f.wizard.open();
    f.walkToGridPage();
    f.wizard.clickGridX(0);
    f.wizard.clickGridY(0);
    ASSERT_TRUE(f.wizard.finish());
    EXPECT_EQ(f.s.LabelSize1, 2880);
    const auto puts = f.putCalls();
    ASSERT_EQ(puts.size(), 1u);
    EXPECT_EQ(puts[0].numbers.at(17), 2880);  // the label height, a section's height
}

TEST(WizardForm, OpeningAFileAsksAboutChangesFirstAndKeepsTheFlagOnFailure) {
    struct Case {
        bool saveAnswer;
        std::int32_t openResult;
        bool closes;
        std::int32_t modifiedAfter;
        QStringList log;
    };
    // A refused save stops everything and keeps the wizard open. A failed open still closes it and
    // updates the caption, but the form stays marked as modified.
    const Case cases[] = {
        {true, 0, true, 0, {"SaveChangesFirst", "OpenFormFile /f.tfm", "SetMainCaption"}},
        {true, -1, true, 1, {"SaveChangesFirst", "OpenFormFile /f.tfm", "SetMainCaption"}},
        {false, 0, false, 1, {"SaveChangesFirst"}},
    };
    for (const Case& k : cases) {
        WizardFormFixture f;
        f.s.g_lngModified = 1;
        f.host.saveAnswer = k.saveAnswer;
        f.host.openResult = k.openResult;
        f.wizard.open();
        f.wizard.clickFileOption(kWizardOpenFile);
        f.wizard.editFormFile(QStringLiteral("/f.tfm"));
        EXPECT_EQ(f.wizard.finish(), k.closes);
        EXPECT_EQ(f.s.g_lngModified, k.modifiedAfter);
        EXPECT_EQ(f.host.log, k.log);
    }

    // No path, or no recent entry chosen: the wizard asks for a form and stays.
    WizardFormFixture g;
    // Choosing the recent-file option does not select an entry, so finish() still asks for a form
    // until selectRecent() is called.
    g.s.g_strLastFiles[0] = QStringLiteral("/r.tfm");
    g.wizard.open();
    g.wizard.clickFileOption(kWizardOpenFile);
    EXPECT_FALSE(g.wizard.finish());
    g.wizard.clickFileOption(kWizardRecentFile);
    EXPECT_FALSE(g.wizard.finish());
    EXPECT_EQ(g.warnings(), (QStringList{kWizardChooseFormMessage, kWizardChooseFormMessage}));
    // The missing path is noticed before the user is asked about saving, so the host has not been
    // called at all.
    EXPECT_TRUE(g.host.log.isEmpty());
    g.wizard.selectRecent(0);
    EXPECT_TRUE(g.wizard.finish());
    EXPECT_EQ(g.host.log.at(1), QStringLiteral("OpenFormFile /r.tfm"));
}

TEST(WizardForm, FileDialogStartsAtTheCurrentFormsFolder) {
    WizardFormFixture f;
    f.s.g_strInstallDir = QStringLiteral("/opt/rpt");
    f.wizard.open();
    f.wizard.clickFileOption(kWizardOpenFile);
    // The fake has no answer yet, which stands for a cancelled dialog: the path box stays empty.
    // With no current form the dialog starts in the installation folder.
    f.wizard.browseFormFile();  // cancelled
    EXPECT_TRUE(f.c().formFile.isEmpty());
    f.s.g_strCurrentFile = QStringLiteral("/forms/a.tfm");
    f.files.answer = QStringLiteral("/forms/b.tfm");
    f.wizard.browseFormFile();
    EXPECT_EQ(f.c().formFile, QStringLiteral("/forms/b.tfm"));
    ASSERT_EQ(f.files.opened.size(), 2u);
    EXPECT_EQ(f.files.opened[0].initialFolder, QStringLiteral("/opt/rpt"));
    EXPECT_EQ(f.files.opened[1].initialFolder, QStringLiteral("/forms"));
    EXPECT_EQ(f.files.opened[1].title, QStringLiteral("フォームファイルを開く"));
    EXPECT_EQ(f.files.opened[1].filter, QStringLiteral("ﾌｫｰﾑ(*.tfm)|*.tfm|すべて|*.*"));
    EXPECT_TRUE(f.host.log.isEmpty());  // nothing is opened before 完了
}

TEST(WizardForm, CancelAsksBeforeClosing) {
    WizardFormFixture f;
    f.wizard.open();
    // The answers are used up in order: No keeps the wizard open and Yes lets it close.
    f.messages.answers = {MessageAnswer::No, MessageAnswer::Yes};
    EXPECT_FALSE(f.wizard.cancel());
    EXPECT_TRUE(f.wizard.cancel());
    EXPECT_EQ(f.messages.shown.at(0),
              (MessageRequest{kWizardCancelQuestion, kWizardTitle, MessageIcon::None, MessageButtons::YesNo}));
    EXPECT_TRUE(f.host.log.isEmpty());
}

}  // namespace
