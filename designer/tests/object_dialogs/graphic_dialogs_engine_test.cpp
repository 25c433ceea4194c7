// The line dialog and the colour chooser on the real engine: a selected box rewritten from what they
// applied, and a box given a dash-dot 0.50 mm red outline with 3 mm corners, saved by the engine
// and printed by the runtime.
#include <gtest/gtest.h>

#include <regex>

#include "designer/core/engine/attribute_setter.h"
#include "designer/core/object_dialogs/color_chooser.h"
#include "designer/core/object_dialogs/line_form.h"
#include "designer/core/state/color_palette.h"
#include "designer/core/state/designer_state.h"
#include "designer/fakes/fake_neighbours.h"
#include "designer/fakes/fake_ports.h"
#include "linked_engine_api.h"
#include "print_road.h"
#include "rendered_page.h"
#include "test_paths.h"
#include "tool_check.h"

using namespace rpt::designer;

namespace {

class PropertyRowsLog final : public PropertyColorRows {
public:
    void setColorRow(int item, std::uint32_t, const QString& text) override { rows[item] = text; }
    std::map<int, QString> rows;
};

class DialogsOnEngine : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_GT(engine.create(), 0);
        GlobalInfo global;
        global.workFile = testRoot() + QStringLiteral("/w.work");
        global.tempFile = testRoot() + QStringLiteral("/t.temp");
        ASSERT_EQ(engine.putGlbInfo(global), 0);
        FormInfo f;
        f.paperSize = 9;
        f.paperOrient = 1;
        f.paperWidth = f.drawWidth = 11906;
        f.paperHeight = f.drawHeight = 16838;
        f.gridPitchX = f.gridPitchY = 14400;
        f.pageKey = QStringLiteral("P1");
        ASSERT_EQ(engine.putFormInfo(f), 0);
        VbInfo display;  // colour drawing on, carried to the runtime by the saved form
        display.colorFlag = 1;
        display.dpi = 96;
        ASSERT_EQ(engine.putVbInfo(display), 0);

        InitColorPalette(s);
        ResetV7Attributes(s);
        s.FillPattern = 0;  // outlines only
        // The attribute setter on the engine, as the side panels hand it the dialogs' changes.
        panels.onChangeSelectedAttributes = [this](std::int32_t code, std::int32_t value) {
            ChangeSelectedAttributes(s, engine, {&messages, nullptr, nullptr}, code, value);
        };
    }
    void TearDown() override { engine.release(); }

    // A black 1-dot box drawn with the box tool and left selected.
    void putSelectedBox(std::int32_t x, std::int32_t y, std::int32_t w, std::int32_t h) {
        s.g_lngEditState = 150;
        s.g_lngSelX = {x, y, w, h};
        BoxInfo r{};
        ASSERT_EQ(GetBoxInfo(s, r), AttributeResult::Ok);
        ASSERT_EQ(engine.boxPut(r, s.g_udtEffectInfo), 0);
        s.g_lngEditState = 152;
    }

    BoxInfo selectedBox() {
        BoxInfo r{};
        ExtAttrBlock e{};
        EXPECT_EQ(engine.boxGet(r, e), 0);
        return r;
    }

    LinkedEngineApi engine;
    DesignerState s;
    RecordingMessages messages;
    CallLog log;
    FakeSidePanelServices panels{log};
    PropertyRowsLog rows;
    FakeColorDialog colorDialog;
    RecordingHelp help;
    ColorChooser chooser{s, panels, rows, colorDialog};
    LineForm lineForm{s, panels, help};
};

}  // namespace

TEST_F(DialogsOnEngine, ASwatchRecoloursTheSelectedBoxAndItsPanelRow) {
    putSelectedBox(1440, 1440, 2880, 1440);
    s.g_intColorTarget = -1;
    ASSERT_TRUE(chooser.clickSwatch(6));
    EXPECT_EQ(s.g_lngForeColor.ForeColor, 255);
    EXPECT_EQ(selectedBox().foreColor, 255);
    EXPECT_EQ(rows.rows[1], QStringLiteral("&H000000FF&"));

    s.g_intColorTarget = 0;
    ASSERT_TRUE(chooser.clickSwatch(8));  // blue
    EXPECT_EQ(selectedBox().backColor, 0xFF0000);
    EXPECT_EQ(selectedBox().foreColor, 255);
    EXPECT_EQ(rows.rows[2], QStringLiteral("&H00FF0000&"));
}

TEST_F(DialogsOnEngine, WithNothingSelectedAPickChangesOnlyTheCurrentColour) {
    putSelectedBox(1440, 1440, 2880, 1440);
    ASSERT_EQ(engine.objectsUnselect(), 0);
    s.g_lngEditState = 0;
    s.g_intColorTarget = -1;
    ASSERT_TRUE(chooser.clickSwatch(6));
    EXPECT_EQ(s.g_lngForeColor.ForeColor, 255);
    EXPECT_EQ(s.g_lngModified, 1);
    std::int32_t kind = 0;
    engine.objectsSelectAll(kind);
    EXPECT_EQ(selectedBox().foreColor, 0);  // the box kept its black outline
}

TEST_F(DialogsOnEngine, TheLineDialogRewritesTheSelectedBox) {
    putSelectedBox(1440, 1440, 2880, 1440);
    s.RoundSize = 255;
    s.RoundPoint = 5;
    lineForm.load();
    lineForm.clickLineKind(2);
    lineForm.clickWidthUnit(kWidthHundredths);
    lineForm.changeWidthBar(kWidthHundredths, 35);
    lineForm.clickJoin(1);
    lineForm.ok();
    const BoxInfo box = selectedBox();
    EXPECT_EQ(box.penStyle, 2);
    EXPECT_EQ(box.lineWidth, 65536 + 35);
    EXPECT_EQ(box.lineJoin, 1);
    EXPECT_EQ(box.cornerRadius, 260);  // the bar's 26 tenths
    EXPECT_EQ(box.roundCorners, 5);
}

TEST_F(DialogsOnEngine, ASelectedLineKeepsItsArrowheadsAndSeveralObjectsTakeOnlyTheWidth) {
    s.g_lngSelX = {1440, 720, 2880, 0};
    s.g_lngArrowAttr = {2, 3, 4, 5};
    LineInfo made{};
    ASSERT_EQ(GetLineInfo(s, made), AttributeResult::Ok);
    ASSERT_EQ(engine.linePut(made, s.g_udtEffectInfo), 0);
    ResetV7Attributes(s);  // the current heads are none until the selection reader takes the line's
    ASSERT_EQ(engine.lineGet(s.g_udtLineInfo, s.g_udtEffectInfo), 0);
    SetLineInfo(s, s.g_udtLineInfo);
    s.g_lngEditState = 145;
    lineForm.load();
    lineForm.changeWidthBar(kWidthDots, 4);
    lineForm.ok();
    LineInfo line{};
    ExtAttrBlock ext{};
    ASSERT_EQ(engine.lineGet(line, ext), 0);
    EXPECT_EQ(line.lineWidth, 4);
    EXPECT_EQ((std::array<int, 4>{line.startArrowStyle, line.startArrowSize, line.endArrowStyle, line.endArrowSize}),
              (std::array<int, 4>{2, 3, 4, 5}));

    // Two boxes selected: the width reaches both, the kind stays a current attribute.
    ASSERT_EQ(engine.objectsUnselect(), 0);
    putSelectedBox(1440, 1440, 1440, 1440);
    putSelectedBox(4320, 1440, 1440, 1440);
    std::int32_t kind = 0;
    engine.objectsSelectAll(kind);
    s.g_lngEditState = 210;
    lineForm.load();
    lineForm.clickLineKind(2);
    lineForm.changeWidthBar(kWidthDots, 6);
    lineForm.ok();
    EXPECT_EQ(s.LStyle, 2);
    for (std::int32_t left : {1440, 4320}) {
        engine.objectsUnselect();
        ASSERT_GE(engine.objectsSelect(kind, {left - 100, 1340, 1640, 1640}), 0);  // a band around the one box
        const BoxInfo box = selectedBox();
        EXPECT_EQ(box.lineWidth, 6);
        EXPECT_EQ(box.penStyle, 0);
    }
}

#ifdef RPT_RPTC_PATH
TEST_F(DialogsOnEngine, ADashDotRedRoundedBoxPrintsAsDesigned) {
    // Box from (1440, 1440) to (5760, 4320) twips.
    putSelectedBox(1440, 1440, 4320, 2880);
    lineForm.load();
    lineForm.clickLineKind(3);  // 一点鎖線
    lineForm.clickWidthUnit(kWidthHundredths);
    lineForm.changeWidthBar(kWidthHundredths, 50);
    ASSERT_EQ(lineForm.controls().widthLabel[kWidthHundredths], QStringLiteral("0.50ﾐﾘ"));
    lineForm.clickCap(2);  // flat ends: round ones would close the short gaps of so thin a pen
    ASSERT_TRUE(lineForm.selectTab(kLineTabRound));
    lineForm.clickRoundOption(3);
    lineForm.releaseRoundButton();  // all four corners
    lineForm.ok();
    s.g_intColorTarget = -1;
    ASSERT_TRUE(chooser.clickSwatch(6));
    const BoxInfo box = selectedBox();
    ASSERT_EQ(box.foreColor, 255);
    ASSERT_EQ(box.cornerRadius, 300);
    ASSERT_EQ(box.roundCorners, 15);

    const QString form = testRoot() + QStringLiteral("/dash_dot_box.tfm");
    ASSERT_EQ(engine.formFileWrite(form), 0);
    const std::string pdf = testRootStd() + "/dash_dot_box.pdf";
    const print_road::Printed printed = print_road::printForm(RPT_RPTC_PATH, form.toStdString(), pdf, testRootStd());
    ASSERT_TRUE(printed.ok) << printed.error;
    std::string report;
    EXPECT_TRUE(print_road::qpdfCheck(pdf, &report)) << report;

    // At 288 dpi a pixel is 5 twips: the top edge runs along y = 288 from x = 288 to 1152.
    const RenderedPage page = renderPage(pdf, 1, 288, "-aa no -aaVector no");
    const std::string content = toolOutput("qpdf --qdf --object-streams=disable '" + pdf + "' -");
    auto red = [&](int x, int y) {
        const std::uint32_t c = page.at(x, y);
        return c != 0xFFFFFFFFu && (c & 0xFF) > 200 && ((c >> 8) & 0xFF) < 80 && ((c >> 16) & 0xFF) < 80;
    };
    auto redAcross = [&](int x, int y) {  // anywhere across the stroke's width
        for (int dy = -4; dy <= 4; ++dy)
            if (red(x, y + dy)) return true;
        return false;
    };
    int inked = 0, gaps = 0;
    bool wasInked = false;
    for (int x = 288 + 40; x <= 1152 - 40; ++x) {
        const bool now = redAcross(x, 288);
        inked += now ? 1 : 0;
        if (wasInked && !now) ++gaps;
        wasInked = now;
    }
    EXPECT_GT(inked, 300);
    EXPECT_GE(gaps, 10);  // a dash-dot pattern, not a solid edge
    // The rounded corners leave the exact corner points without ink.
    for (const auto& [cx, cy] : {std::pair{288, 288}, std::pair{1152, 288}, std::pair{288, 864}, std::pair{1152, 864}})
        for (int dx = -1; dx <= 1; ++dx)
            for (int dy = -1; dy <= 1; ++dy) EXPECT_FALSE(red(cx + dx, cy + dy)) << cx << "," << cy;

    // The outline is stroked in pure red.
    EXPECT_TRUE(std::regex_search(content, std::regex(R"((^|\s)1(\.0*)? 0(\.0*)? 0(\.0*)? RG)"))) << "no red stroke";
}
#endif
