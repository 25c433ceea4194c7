// The property dialogs by edit state on a registry of recording dialogs, and the label form's page
// settings pushed to a recording engine around a save.
#include <gtest/gtest.h>

#include "designer/core/panels/dialog_dispatch.h"
#include "designer/core/shell/dialog_registry.h"
#include "designer/core/state/designer_state.h"
#include "designer/fakes/fake_engine_api.h"
#include "designer/fakes/fake_ports.h"
#include "python_cp932.h"

using namespace rpt::designer;

namespace {

// Writes each placement into the caller's log, the same one the openers and fillers write to, so a
// test compares placing, filling and opening as one ordered list. The log is held by reference and
// must outlive the placer.
class RecordingPlacer final : public DialogPlacer {
public:
    explicit RecordingPlacer(QStringList& log) : log_(log) {}
    void placeAtAnchor(const QString& name, double x, double y) override {
        // arg() formats a double with six significant digits, so the float 9000.4f, which is about
        // 9000.40039, is logged as 9000.4 and 4000.6f as 4000.6.
        log_ << QStringLiteral("place %1 at %2,%3").arg(name).arg(x).arg(y);
    }
    void placeBesideCanvas(const QString& name) override { log_ << QStringLiteral("place %1 beside canvas").arg(name); }
    void clear() override {}

private:
    QStringList& log_;
};

class Dispatch : public ::testing::Test {
protected:
    void SetUp() override {
        // Each dialog gets both an opener and a filler, and the log entry shows which of the two a
        // command reached. The lambdas copy the name because the loop variable is gone by the time
        // they run.
        for (const QString name : {"textForm", "checkBox", "gridForm", "barForm", "ImageForm", "graphForm", "lwform",
                                   "frmColor", "frmFillStyle", "frmShadow"}) {
            // tabNote runs when the opener is called, not here, so the entry holds the tab or
            // target set by then. A command that set it after opening would log the old value.
            registry.registerOpener(name, [this, name] { log << "open " + name + tabNote(name); });
            registry.registerFiller(name, [this, name] { log << "fill " + name; });
        }
        services.dialogs = &registry;
        services.placer = &placer;
        services.messages = &messages;
        services.textPropertyCommand = [this] { log << QStringLiteral("mnuDispTextProp_Click"); };
        services.showPaperInfo = [this] { log << QStringLiteral("m_subShowPaperInfo"); };
        services.showDefaultProperties = [this] { log << QStringLiteral("ShowDefaultProperties"); };
        services.drawFillSampleBox = [this] { log << QStringLiteral("DrawFillSampleBox"); };
    }
    // The tab the line and effects dialogs are asked to open on, as they see it when shown.
    QString tabNote(const QString& name) const {
        if (name == QStringLiteral("lwform")) return QStringLiteral(" tab %1").arg(s.g_intLineTab);
        if (name == QStringLiteral("frmShadow")) return QStringLiteral(" tab %1").arg(s.g_intShadowTab);
        if (name == QStringLiteral("frmColor")) return QStringLiteral(" target %1").arg(s.g_intColorTarget);
        return {};
    }
    // Puts both tabs back to 0, so a tab 1 in the log was set by the command under test. The
    // selection box and the colour target stay as they were; a test that depends on the box sets
    // g_lngSelX after this.
    void reset(std::int32_t state, std::int16_t fieldKind = 1) {
        log.clear();
        messages.shown.clear();
        s.g_lngEditState = state;
        s.g_intFieldKind = fieldKind;
        s.g_intLineTab = 0;
        s.g_intShadowTab = 0;
    }

    DesignerState s;
    DialogRegistry registry;
    QStringList log;
    RecordingPlacer placer{log};
    RecordingMessages messages;
    PropertyDialogServices services;
};

}  // namespace

TEST_F(Dispatch, ThePropertyCommandOpensTheDialogOfTheEditState) {
    struct Case {
        std::int32_t state;
        std::int16_t fieldKind;
        QStringList expected;
    };
    const QString beside = QStringLiteral("place %1 beside canvas");
    // State 202 shows the choice by field kind: 1 runs the text property command, 2 opens
    // checkBox. Bar and graph forms expect a fill entry and no open entry, while grid, image and
    // line forms are opened. The default properties are shown after the dialog, except for
    // textForm and checkBox.
    const Case cases[] = {
        {192, 1, {beside.arg("textForm"), "mnuDispTextProp_Click"}},
        {195, 2, {beside.arg("textForm"), "mnuDispTextProp_Click"}},
        {202, 1, {beside.arg("textForm"), "mnuDispTextProp_Click"}},
        {202, 2, {beside.arg("checkBox"), "open checkBox"}},
        {95, 1, {beside.arg("gridForm"), "open gridForm", "ShowDefaultProperties"}},
        {115, 1, {beside.arg("barForm"), "fill barForm", "ShowDefaultProperties"}},
        {125, 1, {beside.arg("ImageForm"), "open ImageForm", "ShowDefaultProperties"}},
        {135, 1, {beside.arg("graphForm"), "fill graphForm", "ShowDefaultProperties"}},
        {0, 1, {beside.arg("lwform"), "open lwform tab 1", "ShowDefaultProperties"}},
        {15, 1, {beside.arg("lwform"), "open lwform tab 1", "ShowDefaultProperties"}},
        {145, 1, {beside.arg("lwform"), "open lwform tab 1", "ShowDefaultProperties"}},
        {210, 1, {beside.arg("lwform"), "open lwform tab 1", "ShowDefaultProperties"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.state);
        reset(c.state, c.fieldKind);
        // The box is left, top, width, height. A width and height of 1000 let the grid state 95
        // through the size check that the next test exercises.
        s.g_lngSelX = {0, 0, 1000, 1000};
        ShowPropertyDialog(s, services);
        EXPECT_EQ(log, c.expected);
    }
}

TEST_F(Dispatch, AGridWithoutSizeIsRefusedAndNothingOpens) {
    // One box has height 0 and the other width -5, so each dimension is refused while the other is
    // positive. The empty log shows that the refusal comes before the dialog is even placed.
    for (const auto& box : {std::array<std::int32_t, 4>{0, 0, 1000, 0}, std::array<std::int32_t, 4>{0, 0, -5, 100}}) {
        reset(91);
        s.g_lngSelX = box;
        ShowPropertyDialog(s, services);
        EXPECT_EQ(log, QStringList{});
        ASSERT_EQ(messages.shown.size(), 1u);
        EXPECT_EQ(messages.shown[0].text, QStringLiteral("グリッドのサイズを正しく設定して下さい。"));
        EXPECT_EQ(messages.shown[0].buttons, MessageButtons::Ok);
    }
    reset(95);
    s.g_lngSelX = {0, 0, 1000, 0};
    OpenPupRowDialog(s, services, 0, {5000, 3000});
    EXPECT_EQ(log, QStringList{});
    EXPECT_EQ(messages.shown.size(), 1u);
}

TEST_F(Dispatch, ADialogNobodyRegisteredOpensNothingAndRefreshesNothing) {
    DialogRegistry empty;
    services.dialogs = &empty;
    reset(125);
    ShowPropertyDialog(s, services);
    // Placing comes before opening, so it is logged even though no opener is found. The missing
    // ShowDefaultProperties entry shows that this step depends on the dialog having opened, and
    // the registry notes the failed request.
    EXPECT_EQ(log, QStringList{"place ImageForm beside canvas"});
    EXPECT_EQ(empty.unhandled(), QStringList{"open ImageForm"});
    reset(155);
    OpenPupRowDialog(s, services, 1, {100, 200});
    EXPECT_EQ(log, QStringList{"place frmColor at 100,200"});  // no fill sample redrawn
}

TEST_F(Dispatch, RowButtonsOpenTheirDialogsAtTheAnchor) {
    struct Case {
        std::int32_t state;
        std::int16_t fieldKind;
        int row;
        QStringList expected;
    };
    // The two formats tell an anchor passed on as it is from one rounded to whole numbers, which
    // the bar and graph forms get: 9000.4 becomes 9000 and 4000.6 becomes 4001. Cutting off the
    // fraction would give 4000 and fail.
    const QString at = QStringLiteral("place %1 at 9000.4,4000.6");
    const QString whole = QStringLiteral("place %1 at 9000,4001");
    // Row 0 depends on the state: 0 shows the paper info without a dialog, 91 and 191 do nothing,
    // and textForm is filled before it opens. In state 155, rows 1 and 2 open the same colour
    // dialog with target -1 or 0, and row 4 goes beside the canvas with its tab set to 1 instead
    // of using the anchor.
    const Case cases[] = {
        {0, 1, 0, {"m_subShowPaperInfo"}},
        {92, 1, 0, {at.arg("gridForm"), "open gridForm"}},
        {110, 1, 0, {whole.arg("barForm"), "fill barForm"}},
        {125, 1, 0, {at.arg("ImageForm"), "open ImageForm"}},
        {132, 1, 0, {whole.arg("graphForm"), "fill graphForm"}},
        {165, 1, 0, {at.arg("lwform"), "open lwform tab 0"}},
        {195, 1, 0, {at.arg("textForm"), "fill textForm", "open textForm"}},
        {205, 1, 0, {at.arg("textForm"), "fill textForm", "open textForm"}},
        {205, 2, 0, {at.arg("checkBox"), "open checkBox"}},
        {91, 1, 0, {}},
        {191, 1, 0, {}},
        {155, 1, 1, {at.arg("frmColor"), "open frmColor target -1", "DrawFillSampleBox"}},
        {155, 1, 2, {at.arg("frmColor"), "open frmColor target 0", "DrawFillSampleBox"}},
        {155, 1, 3, {at.arg("frmFillStyle"), "open frmFillStyle"}},
        {155, 1, 4, {"place frmShadow beside canvas", "open frmShadow tab 1"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(QStringLiteral("state %1 row %2").arg(c.state).arg(c.row).toStdString());
        reset(c.state, c.fieldKind);
        s.g_lngSelX = {0, 0, 1000, 1000};
        OpenPupRowDialog(s, services, c.row, {9000.4f, 4000.6f});
        EXPECT_EQ(log, c.expected);
    }
}

TEST(PupAnchor, TheButtonsPlaceThroughItsContainersWithTheFixedOffsets) {
    PupButtonGeometry g;
    g.buttonLeft = 2700;
    g.buttonTop = 600;
    g.windowLeft = 1500;
    g.windowTop = 750;
    g.panelLeft = 9000;
    g.panelTop = 2000;
    g.frameLeft = 30;
    g.frameTop = 400;
    // The sums are x = 13600 and y = 5130. surfaceTop is not set yet and adds nothing; at -600 it
    // brings y to 4530.
    EXPECT_EQ(PupDialogAnchor(g), (DialogAnchor{2700 + 370 + 1500 + 9000 + 30, 600 + 1380 + 750 + 2000 + 400}));
    g.surfaceTop = -600;  // the rows scrolled down by 600 twips
    EXPECT_EQ(PupDialogAnchor(g).y, 600 + 1380 + 750 + 2000 + 400 - 600);
}

// PutFormInfo -----------------------------------------------------------------------------------------

namespace {

class LabelForm : public ::testing::Test {
protected:
    void SetUp() override {
        PaperAttributes& p = s.g_lngPaperAttr;
        p.PaperSize = 9;
        p.PaperOrient = 1;
        p.PaperWidth = 11906;
        p.PaperHeight = 16838;
        p.DrawWidth = 11338;
        p.DrawHeight = 16270;
        p.DrawMarginX = 284;
        p.DrawMarginY = 284;
        s.g_lngGridPitchX = 14400;
        s.g_lngGridPitchY = 28800;
        s.g_lngGridWidthIndex = {2, 3};
        s.g_strPageKey = QStringLiteral(" P1 ");
        s.g_strFormInfoKey = QStringLiteral("text");
        s.g_strFormInfoText = QStringLiteral("select * from t");
        s.LabelPrint = 1;
        s.LabelNo0 = 2;
        s.LabelNo1 = 6;
        s.LabelSize0 = 5669;
        s.LabelSize1 = 2710;
        s.LabelGap0 = 0;
        s.LabelGap1 = 0;
        // The page extent is the label size plus the margin of 284 on both sides: 5669 + 568 =
        // 6237 and 2710 + 568 = 3278. The draw extent is the bare label.
        s.g_lngPageExtent = {5669 + 568, 2710 + 568};
        s.g_lngDrawExtent = {5669, 2710};
        s.g_lngReportPrintMode = 1;  // not consulted
    }
    DesignerState s;
    FakeEngineApi engine;
};

}  // namespace

TEST_F(LabelForm, WithoutLabelPrintingNothingIsSentAndTheExtentsStay) {
    // With LabelPrint 0 both calls return without effect, so the label extents from SetUp remain
    // even for true, which would otherwise put the paper's extents there.
    s.LabelPrint = 0;
    PutFormInfo(s, engine, true);
    PutFormInfo(s, engine, false);
    EXPECT_TRUE(engine.calls().empty());
    EXPECT_EQ(s.g_lngPageExtent, (std::array<std::int32_t, 2>{6237, 3278}));
}

TEST_F(LabelForm, TheSettingsGoOutInOrderWithThePaperOrOneLabelAsTheCanvas) {
    // true switches the extents to the paper, false back to one label. The false call comes second
    // so that it has to undo what the first one stored rather than find the SetUp values still in
    // place.
    PutFormInfo(s, engine, true);
    EXPECT_EQ(s.g_lngPageExtent, (std::array<std::int32_t, 2>{11906, 16838}));
    EXPECT_EQ(s.g_lngDrawExtent, (std::array<std::int32_t, 2>{11338, 16270}));
    PutFormInfo(s, engine, false);
    EXPECT_EQ(s.g_lngPageExtent, (std::array<std::int32_t, 2>{5669 + 568, 2710 + 568}));
    EXPECT_EQ(s.g_lngDrawExtent, (std::array<std::int32_t, 2>{5669, 2710}));
    ASSERT_EQ(engine.calls().size(), 2u);
    for (const auto& call : engine.calls()) {
        EXPECT_EQ(call.name, "zevPutFormInfo");
        // Both times the form's own paper and labels.
        EXPECT_EQ(call.numbers, (std::vector<std::int32_t>{0, 9, 1, 11906, 16838, 11338, 16270, 284, 284, 14400, 28800, 2, 3,
                                                           1, 2, 6, 5669, 2710, 0, 0}));
        EXPECT_EQ(call.bytes, (std::vector<QByteArray>{"P1", "text", "select * from t"}));
    }
}

TEST_F(LabelForm, AKeyCutInsideADoubleByteCharacterLosesTheWholeCharacter) {
    // 31 single bytes and one double-byte character: 33 bytes.
    s.g_strPageKey = QString(31, QLatin1Char('K')) + QStringLiteral("鍵");
    PutFormInfo(s, engine, true);
    ASSERT_EQ(engine.calls().size(), 1u);
    // A cut after 32 bytes would leave only the lead byte of the last character, so the key ends
    // before it, at 31 bytes.
    const QByteArray key = engine.calls()[0].bytes.at(0);
    EXPECT_EQ(key.size(), 31);
    EXPECT_EQ(key, pythonCp932(QString(31, QLatin1Char('K'))));
}
