// The view settings: tool families by value, grid steps, snap mode, zoom (the page form's magnifier
// and the section form's immediate zoom), paper size and orientation, and the start-up display flags.
#include <gtest/gtest.h>

#include <algorithm>
#include <limits>

#include "designer/core/canvas/ruler_status.h"
#include "designer/core/canvas/view_geometry.h"
#include "designer/core/shell/tool_registry.h"
#include "designer/core/shell/view_settings.h"
#include "designer/core/state/designer_state.h"
#include "designer/fakes/fake_neighbours.h"
#include "designer/fakes/fake_ports.h"
#include "designer/fakes/fake_status_display.h"
#include "designer/fakes/fake_view_window.h"

using namespace rpt::designer;

namespace {

// Ordered by zoom step, with step n at position n - 1: step 1 is ID_Scale10, step 5 is ID_Scale100
// and step 7 is ID_Scale200.
const QStringList kScaleTools = {"ID_Scale10", "ID_Scale25", "ID_Scale50", "ID_Scale75", "ID_Scale100",
                                 "ID_Scale150", "ID_Scale200", "ID_Scale300", "ID_Scale400"};

// Numbering starts at 1 and includes count, so family("ID_Paper", 9) gives ID_Paper1 to ID_Paper9.
QStringList family(const char* prefix, int count) {
    QStringList ids;
    for (int i = 1; i <= count; ++i) ids << QLatin1String(prefix) + QString::number(i);
    return ids;
}

// Member order matters. window is built on n.log, and the initializer of view calls services(),
// which reads ports, n, window and status, so view has to stay last.
struct ViewFixture : ::testing::Test {
    DesignerState s;
    ToolRegistry tools;
    FakePorts ports;
    FakeNeighbours n;
    RecordingViewWindow window{n.log};
    RecordingStatusDisplay status;
    ViewSettings view{s, tools, services()};

    // The reload callback writes to the same log as the neighbours, so one list shows the order of
    // calls across all of them.
    ViewSettingsServices services() {
        ViewSettingsServices v;
        v.ports = ports.ports();
        v.neighbours = n.neighbours();
        v.window = &window;
        v.status = &status;
        v.reloadAllSections = [this] { n.log.add("ReloadAllSections"); };
        return v;
    }

    // The common start is a landscape A4 page at 100% (step 5) with grid step 2 on both axes.
    // Indexes and derived values are set together because the tests compare both, for example
    // g_lngScaleIndex with g_lngZoom.
    void SetUp() override {
        // The edit state as the property panel keeps it: a negative code is stored as 0.
        n.panels.onSetObjectKind = [this](std::int32_t code) { s.g_lngEditState = std::max(code, 0); };
        s.g_lngPaperAttr.PaperSize = 5;
        s.g_lngPaperAttr.PaperOrient = 2;
        s.g_lngZoom = 100;
        s.g_lngScaleIndex = 5;
        s.g_lngGridWidthIndex = {2, 2};
        s.g_lngGridPitchX = s.g_lngGridPitchY = GetGridPitch(2);
        s.g_strCurrentFile = QStringLiteral("/forms/invoice.rpt");
    }

    // A g_lngStaticForm of 0 selects the section form. Tests that don't call this run on the page
    // form.
    void sectionForm() { s.g_lngStaticForm = 0; }

    // The ids of a family that are checked.
    QStringList checked(const QStringList& ids) const {
        // The result follows the order of ids, so an expected list has to name the tools in that
        // same order. Only a state of exactly 1 counts as checked.
        QStringList on;
        for (const QString& id : ids)
            if (tools.tool(id).state == 1) on << id;
        return on;
    }

    // Returns every message shown, whatever its icon. The icon is checked by the comparison with
    // criticalBox, which covers text, title, icon and buttons.
    std::vector<MessageRequest> criticals() const { return ports.messages.shown; }
};

MessageRequest criticalBox(const QString& text) {
    return {text, kMessageTitle, MessageIcon::Critical, MessageButtons::Ok};
}

}  // namespace

// Codes 3, 5, 10 and 11 map to the tool numbered code - 2, for example 10 to ID_Paper8. Code 12
// shares ID_Paper9 with 11, so the checked tool alone doesn't tell which code is stored. The cases
// run on one fixture, so each also has to uncheck the tool of the case before.
TEST_F(ViewFixture, PaperToolsCheckOneToolPerCode) {
    struct { std::int32_t code; const char* tool; } cases[] = {
        {3, "ID_Paper1"}, {5, "ID_Paper3"}, {10, "ID_Paper8"}, {11, "ID_Paper9"}, {12, "ID_Paper9"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.code);
        EXPECT_TRUE(view.SetPaperTools(c.code));
        EXPECT_EQ(checked(family("ID_Paper", 9)), QStringList{c.tool});
        EXPECT_EQ(s.g_lngPaperAttr.PaperSize, c.code);  // 12 stays 12
        EXPECT_EQ(s.g_intToolSuppress, 0);
    }
    EXPECT_TRUE(criticals().empty());
}

TEST_F(ViewFixture, UnknownPaperCodeReportsTheToolErrorAndRestoresTheToolbar) {
    // 2 and 13 lie just outside the accepted codes, and the two limits cover the ends of the
    // integer range.
    for (std::int32_t code : {2, 13, 0, -1, std::numeric_limits<std::int32_t>::min(), std::numeric_limits<std::int32_t>::max()}) {
        SCOPED_TRACE(code);
        ports.messages.shown.clear();
        // A valid code goes in first on each pass, so a PaperSize of 5 afterwards shows that the
        // refused code was not stored. It also gives the failing call a checked tool to uncheck.
        view.SetPaperTools(5);
        EXPECT_FALSE(view.SetPaperTools(code));
        EXPECT_EQ(criticals(), std::vector<MessageRequest>{criticalBox(QStringLiteral("35601 MA1"))});
        EXPECT_EQ(s.g_lngPaperAttr.PaperSize, 5);
        EXPECT_TRUE(checked(family("ID_Paper", 9)).isEmpty());  // the unchecking before the error stays
        EXPECT_TRUE(tools.redraw());
        EXPECT_EQ(s.g_intToolSuppress, 0);
    }
}

// Unlike the paper size, the orientation is normalised before it is stored: 3, 0 and -1 all end up
// as 2, and only 1 stays portrait.
TEST_F(ViewFixture, OrientationOtherThanPortraitIsLandscape) {
    struct { std::int32_t orient; const char* tool; std::int32_t stored; } cases[] = {
        {1, "ID_Orient1", 1}, {2, "ID_Orient2", 2}, {3, "ID_Orient2", 2}, {0, "ID_Orient2", 2}, {-1, "ID_Orient2", 2},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.orient);
        view.SetOrientTools(c.orient);
        EXPECT_EQ(checked({"ID_Orient1", "ID_Orient2"}), QStringList{c.tool});
        EXPECT_EQ(s.g_lngPaperAttr.PaperOrient, c.stored);
    }
}

// The C tools belong to the X pitch and index 0, the L tools to the Y pitch and index 1. Steps 9
// and 5 appear in the paper panel as 10CPI and 6LPI.
TEST_F(ViewFixture, GridStepChecksItsToolSetsThePitchAndRedrawsThePageForm) {
    view.ChangeGridPitchX(9);
    view.ChangeGridPitchY(5);
    EXPECT_EQ(checked(family("ID_GridC", 14)), QStringList{"ID_GridC9"});
    EXPECT_EQ(checked(family("ID_GridL", 14)), QStringList{"ID_GridL5"});
    EXPECT_EQ(s.g_lngGridWidthIndex, (std::array<std::int32_t, 2>{9, 5}));
    EXPECT_EQ(s.g_lngGridPitchX, GetGridPitch(9));
    EXPECT_EQ(s.g_lngGridPitchY, GetGridPitch(5));
    EXPECT_EQ(status.panels[kPaperPanel], PaperPanelText(s));
    EXPECT_EQ(status.panels[kPaperPanel], QStringLiteral("A4 横  10CPI 6LPI  100%"));
    // One refresh makes these five calls. Each of the two pitch changes refreshes by itself, so
    // the sequence is expected twice.
    const QStringList once = {"SetCanvasSize()", "LayoutMainWindow()", "SetCanvasSize()", "PutEngineInfo()",
                              "RedrawCanvas()"};
    EXPECT_EQ(n.log.calls, once + once);
    EXPECT_EQ(s.g_lngFullRedraw, 1);
    EXPECT_TRUE(tools.redraw());
}

// On the section form the same change makes two calls only: the engine gets the new grid and the
// sections are refreshed, with no canvas sizing or main window layout.
TEST_F(ViewFixture, GridStepInSectionFormRefreshesTheSections) {
    sectionForm();
    view.ChangeGridPitchY(14);
    EXPECT_EQ(n.log.calls, (QStringList{"PutEngineInfo()", "g_subSpltRefresh()"}));
    EXPECT_EQ(s.g_lngGridPitchY, GetGridPitch(14));
}

// Valid steps are 1 to 14, so 0 and 15 are the nearest bad values. In contrast to a refused paper
// code, a refused grid step leaves the old tool checked, so the step has to be tested before
// anything is unchecked.
TEST_F(ViewFixture, GridStepOutsideTheTableIsRefused) {
    view.SetGridIndexX(2);
    for (std::int16_t step : {0, 15, -3}) {
        SCOPED_TRACE(step);
        ports.messages.shown.clear();
        view.ChangeGridPitchX(step);
        EXPECT_EQ(criticals(), std::vector<MessageRequest>{criticalBox(QStringLiteral("グリッド設定エラー"))});
        EXPECT_EQ(checked(family("ID_GridC", 14)), QStringList{"ID_GridC2"});
        EXPECT_EQ(s.g_lngGridWidthIndex[0], 2);
        EXPECT_EQ(s.g_lngGridPitchX, GetGridPitch(2));
    }
    // The log also covers the SetGridIndexX call at the top: setting the index directly refreshes
    // nothing, unlike ChangeGridPitchX with a valid step.
    EXPECT_TRUE(n.log.calls.isEmpty());
}

// The argument counts from 0, the tools and the stored mode from 1: argument 2 checks ID_EditGrid3
// and stores 3. Valid arguments are therefore 0 to 3.
TEST_F(ViewFixture, SnapModeIndexChecksModePlusOne) {
    view.SetGridAttachMode(2);
    EXPECT_EQ(checked(family("ID_EditGrid", 4)), QStringList{"ID_EditGrid3"});
    EXPECT_EQ(s.g_lngGridAttachMode, 3);
    EXPECT_EQ(n.log.calls, QStringList{"PutEngineInfo()"});
    // No fifth mode: nothing changes.
    view.SetGridAttachMode(4);
    view.SetGridAttachMode(-1);
    EXPECT_EQ(s.g_lngGridAttachMode, 3);
    EXPECT_EQ(checked(family("ID_EditGrid", 4)), QStringList{"ID_EditGrid3"});
    EXPECT_EQ(s.g_intToolSuppress, 0);
}

// Any value but 1 is stored as 0, so 2 switches the grid off. The page form then redraws its
// canvas, while the section form refreshes its sections instead.
TEST_F(ViewFixture, GridDisplayIsOnOnlyForOne) {
    view.SetGridDraw(2);
    EXPECT_EQ(s.GridDraw, 0);
    EXPECT_EQ(n.log.calls.last(), QStringLiteral("RedrawCanvas()"));
    view.SetGridDraw(1);
    EXPECT_EQ(s.GridDraw, 1);
    sectionForm();
    n.log.calls.clear();
    view.SetGridDraw(0);
    EXPECT_EQ(s.GridDraw, 0);
    EXPECT_EQ(n.log.calls, QStringList{"g_subSpltRefresh()"});
}

// While g_lngLoading is 1, RefreshView returns without calling a neighbour or writing the size
// label. The second half repeats the call with the flag cleared, which shows that the flag alone
// held it back.
TEST_F(ViewFixture, RefreshDoesNothingWhileLoading) {
    s.g_lngLoading = 1;
    view.RefreshView();
    EXPECT_TRUE(n.log.calls.isEmpty());
    EXPECT_TRUE(status.sizeLabel.isEmpty());
    s.g_lngLoading = 0;
    view.RefreshView();
    EXPECT_EQ(n.log.calls.size(), 4);
    EXPECT_FALSE(status.sizeLabel.isEmpty());
}

// Page form zoom takes two steps. ChangeZoom checks the tool, stores the step and adds 2000 to the
// edit state, so 3 becomes 2003. EndMagnifier then turns the stored step 7 into 200% and brings
// the edit state back to 3.
TEST_F(ViewFixture, PageFormZoomWaitsForTheMagnifierClick) {
    s.g_lngEditState = 3;
    view.ChangeZoom(7);
    EXPECT_EQ(checked(kScaleTools), QStringList{"ID_Scale200"});
    EXPECT_EQ(s.g_lngScaleIndex, 7);
    EXPECT_EQ(s.g_lngZoom, 100);  // nothing visible changes but the prompt and the pointer
    EXPECT_EQ(s.g_lngEditState, 2003);
    EXPECT_EQ(status.panels[kFormNamePanel], QStringLiteral("編集画面をクリックして下さい。"));
    EXPECT_EQ(n.log.calls, (QStringList{"SetObjectKind(2003)", "beginMagnifierDrag()"}));
    EXPECT_EQ(s.g_intToolSuppress, 0);

    view.EndMagnifier();
    EXPECT_EQ(s.g_lngZoom, 200);
    EXPECT_EQ(s.g_lngEditState, 3);
    EXPECT_EQ(status.panels[kFormNamePanel], FormNamePanelText(s));
}

// State 1004 is itself temporary, so it is ended before the magnifier starts. The magnifier then
// builds on state 0, giving 2000, and EndMagnifier returns to 0 rather than to 1004.
TEST_F(ViewFixture, PageFormZoomEndsAnotherTemporaryModeFirst) {
    s.g_lngEditState = 1004;
    view.ChangeZoom(1);
    EXPECT_EQ(n.log.calls, (QStringList{"SetObjectKind(0)", "SelectDrawTool(0)", "SetObjectKind(2000)",
                                        "beginMagnifierDrag()"}));
    view.EndMagnifier();
    EXPECT_EQ(s.g_lngZoom, 10);
    EXPECT_EQ(s.g_lngEditState, 0);
}

TEST_F(ViewFixture, SectionFormZoomAppliesAtOnceAndLeavesTheTwoLargestTools) {
    sectionForm();
    // Every tool starts checked except ID_Scale300, so the two largest begin with opposite states.
    // A write to either of them in ChangeZoom would show in the list of checked tools.
    for (const QString& id : kScaleTools) tools.setState(id, 1);
    tools.setState(QStringLiteral("ID_Scale300"), 0);
    s.g_intSectionShown[0] = s.g_intSectionShown[3] = -1;
    std::int16_t suppressDuringRedraw = 0;
    // The hook copies the suppress flag while the change is still running, because after the
    // return it reads 0 again. RedrawCanvas is called twice here, and the value of the last call
    // is the one kept.
    n.canvas.onRedrawCanvas = [&] { suppressDuringRedraw = s.g_intToolSuppress; };

    view.ChangeZoom(8);
    EXPECT_EQ(checked(kScaleTools), QStringList{"ID_Scale400"});  // 300 and 400 untouched
    EXPECT_EQ(s.g_lngZoom, 300);
    EXPECT_EQ(s.g_lngScaleIndex, 8);
    // The combo index counts from 0, so step 8 gives 7.
    EXPECT_EQ(tools.tool(QStringLiteral("ID_Zoom")).comboIndex, 7);
    EXPECT_EQ(s.g_lngEditState, 0);
    // The order is part of the contract: the current edit mode and draw tool are dropped before
    // the sections are rescaled, and the canvas is laid out after that. The closing
    // SetObjectKind(-2000) leaves the edit state at 0, because the fixture's hook stores negative
    // codes as 0.
    EXPECT_EQ(n.log.calls,
              (QStringList{"SetObjectKind(0)", "SelectDrawTool(0)", "m_subSpltSetScale(300)", "SetCanvasSize()",
                           "LayoutMainWindow()", "SetCanvasSize()", "PutEngineInfo()", "RedrawCanvas()",
                           "SetScrollSteps()", "RedrawCanvas()", "SetObjectKind(-2000)"}));
    EXPECT_EQ(status.panels[kPaperPanel], PaperPanelText(s));
    EXPECT_EQ(suppressDuringRedraw, -1);
    EXPECT_EQ(s.g_intToolSuppress, 0);
}

// Steps run from 1 to 9. SetScaleTools(5) gives a known start, so the checks show that a refused
// step keeps both the stored index and the checked tool, and that the suppress flag is back at 0
// on the error path too.
TEST_F(ViewFixture, ZoomStepOutsideTheTableIsRefused) {
    view.SetScaleTools(5);
    for (std::int16_t step : {0, 10}) {
        SCOPED_TRACE(step);
        ports.messages.shown.clear();
        view.ChangeZoom(step);
        EXPECT_EQ(criticals(), std::vector<MessageRequest>{criticalBox(QStringLiteral("拡大縮小エラー"))});
        EXPECT_EQ(s.g_lngScaleIndex, 5);
        EXPECT_EQ(checked(kScaleTools), QStringList{"ID_Scale100"});
        EXPECT_EQ(s.g_intToolSuppress, 0);
    }
}

// With 12 twips per pixel the expected allowance is 18, one and a half pixels, although the step
// passed is 2.
TEST_F(ViewFixture, ScaleToolLoopsLeaveThePixelAllowanceOfStepSeven) {
    ports.screen.screen.twipsPerPixelY = 12;
    view.SetScaleTools(2);
    EXPECT_EQ(checked(kScaleTools), QStringList{"ID_Scale25"});
    EXPECT_EQ(s.g_lngPixelAllowance, 18);
}

// Both cases run on the same fixture, so the form type, the 150% zoom and the log are set again
// for each. The second case still starts from the orientation the first one left.
TEST_F(ViewFixture, SectionPaperChangeReturnsTo100PercentFirst) {
    struct { const char* what; std::function<void(ViewSettings&)> change; } cases[] = {
        {"orientation", [](ViewSettings& v) { v.ChangePaperOrient(1); }},
        {"paper size", [](ViewSettings& v) { v.ChangePaperSize(3); }},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        sectionForm();
        s.g_lngZoom = 150;
        n.log.calls.clear();
        c.change(view);
        EXPECT_EQ(s.g_lngZoom, 100);
        EXPECT_EQ(tools.tool(QStringLiteral("ID_Scale100")).state, 1);
        const auto& calls = n.log.calls;
        const auto zoomAt = calls.indexOf(QStringLiteral("m_subSpltSetScale(100)"));
        const auto paperAt = calls.indexOf(QStringLiteral("CalcPaperArea()"));
        // indexOf gives -1 for a missing call. The first assertion rules that out for the zoom;
        // the second then fails both for a paper call that is missing and for one that comes too
        // early. They are fatal because the slice below needs a valid position.
        ASSERT_GE(zoomAt, 0);
        ASSERT_GT(paperAt, zoomAt);
        // Only the calls from CalcPaperArea on are compared, so the steps of the zoom itself are
        // not fixed here. Both kinds of paper change must give the same tail.
        EXPECT_EQ(calls.mid(paperAt),
                  (QStringList{"CalcPaperArea()", "resetCanvasScroll()", "PutEngineInfo()", "g_subSpltClear()",
                               "SetCanvasSize()", "ReloadAllSections()", "SetCanvasSize()", "LayoutMainWindow()",
                               "SetCanvasSize()", "PutEngineInfo()", "RedrawCanvas()", "SetScrollSteps()",
                               "GetPrinterDpi()"}));
    }
    // Each change touches only its own field: the orientation from the first case survives the
    // size change of the second.
    EXPECT_EQ(s.g_lngPaperAttr.PaperOrient, 1);
    EXPECT_EQ(s.g_lngPaperAttr.PaperSize, 3);
}

// Both changes share the tail in after. The size change adds one PutEngineInfo between the scroll
// reset and that tail, and the orientation change doesn't. On the section form both have that
// extra call.
TEST_F(ViewFixture, PageFormPaperChangeTellsTheEngineOnlyForTheSize) {
    view.ChangePaperOrient(1);
    const QStringList after = {"SetCanvasSize()", "LayoutMainWindow()", "SetCanvasSize()", "PutEngineInfo()",
                               "RedrawCanvas()", "SetScrollSteps()", "GetPrinterDpi()"};
    EXPECT_EQ(n.log.calls, QStringList({"CalcPaperArea()", "resetCanvasScroll()"}) + after);
    EXPECT_EQ(checked({"ID_Orient1", "ID_Orient2"}), QStringList{"ID_Orient1"});
    EXPECT_EQ(status.panels[kPaperPanel], QStringLiteral("A4 縦  5mm 5mm  100%"));

    n.log.calls.clear();
    view.ChangePaperSize(12);
    EXPECT_EQ(n.log.calls, QStringList({"CalcPaperArea()", "resetCanvasScroll()", "PutEngineInfo()"}) + after);
    EXPECT_EQ(checked(family("ID_Paper", 9)), QStringList{"ID_Paper9"});
    EXPECT_EQ(s.g_lngPaperAttr.PaperSize, 12);
    EXPECT_EQ(s.g_lngZoom, 100);
}

// Start-up works from the stored indexes: scale step 6 gives 150%, and grid steps 4 and 13 give
// the pitches. The same rules hold as for a change by the user, so orientation 7 becomes 2 and
// paper 12 checks ID_Paper9.
TEST_F(ViewFixture, DisplayFlagsAppliedAtStartUp) {
    s.g_lngScaleIndex = 6;
    s.g_lngPaperAttr.PaperSize = 12;
    s.g_lngPaperAttr.PaperOrient = 7;
    s.g_lngGridWidthIndex = {4, 13};
    s.GridDraw = 1;
    s.DispRuler = 1;
    s.DispStatus = 0;
    s.DispPage = 1;
    s.DispField = 2;  // only exactly 1 is on
    s.DispProp = 1;
    view.ApplyDisplayFlags();

    EXPECT_EQ(s.g_lngZoom, 150);
    EXPECT_EQ(checked(family("ID_Paper", 9)), QStringList{"ID_Paper9"});
    EXPECT_EQ(s.g_lngPaperAttr.PaperOrient, 2);
    EXPECT_EQ(checked(family("ID_GridC", 14)), QStringList{"ID_GridC4"});
    EXPECT_EQ(checked(family("ID_GridL", 14)), QStringList{"ID_GridL13"});
    EXPECT_EQ(s.g_lngGridPitchX, GetGridPitch(4));
    EXPECT_EQ(s.g_lngGridPitchY, GetGridPitch(13));
    // ID_DispSection is expected to be checked although the test sets no flag for it.
    // ID_DispStatus and ID_DispField are missing because their flags are 0 and 2.
    EXPECT_EQ(checked({"ID_DispGrid", "ID_DispRuler", "ID_DispStatus", "ID_DispPage", "ID_DispSection",
                       "ID_DispField", "ID_DispProp"}),
              (QStringList{"ID_DispGrid", "ID_DispRuler", "ID_DispPage", "ID_DispSection", "ID_DispProp"}));
    EXPECT_TRUE(window.rulers);
    EXPECT_FALSE(window.statusBar);
    EXPECT_TRUE(window.pagePanel);
    EXPECT_FALSE(window.fieldPanel);
    EXPECT_TRUE(window.propertyPanel);
    EXPECT_TRUE(n.log.calls.isEmpty());  // a page form has no section rulers
    EXPECT_EQ(s.g_intToolSuppress, 0);
}

// Two conventions for "on" meet here: DispRuler and the tool state use 1, while g_subSpltShowRuler
// receives -1. The show call is expected for 0 as well, so that rulers already on screen are
// hidden.
TEST_F(ViewFixture, SectionRulersFollowTheRulerSettingAtStartUp) {
    sectionForm();
    for (std::int32_t ruler : {0, 1}) {
        SCOPED_TRACE(ruler);
        s.DispRuler = ruler;
        n.log.calls.clear();
        view.ApplyDisplayFlags();
        EXPECT_EQ(n.log.calls, QStringList{ruler == 1 ? "g_subSpltShowRuler(-1)" : "g_subSpltShowRuler(0)"});
        EXPECT_EQ(window.rulers, ruler == 1);
        EXPECT_EQ(tools.tool(QStringLiteral("ID_DispRuler")).state, ruler);
    }
}
