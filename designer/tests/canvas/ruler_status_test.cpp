// The ruler mark that follows the pointer, the position and size labels and the status panels.
#include <gtest/gtest.h>

#include <limits>

#include "designer/core/canvas/ruler_status.h"
#include "designer/core/canvas/view_geometry.h"
#include "designer/core/shell/tool_registry.h"
#include "designer/core/state/designer_state.h"
#include "designer/fakes/fake_engine_api.h"
#include "designer/fakes/fake_status_display.h"

using namespace rpt::designer;

namespace {

// Runs the status functions without a window: every test starts from one A4 landscape state,
// changes the fields it is about, makes the call and reads what a recording display or a fake
// engine kept. Lengths are in twips, 1440 to the inch. A grid step is held twice, as an index and
// as a pitch, and the two have to agree for character and line counts to come out right. The ruler
// mark also depends on the move before it, so its test keeps one cursor object for the whole
// sequence.
constexpr std::int32_t kRulerStatusMax = std::numeric_limits<std::int32_t>::max();
constexpr std::int32_t kRulerStatusMin = std::numeric_limits<std::int32_t>::min();

// A4 landscape, 5 mm steps both ways, 100 %, page 1 of a page form.
DesignerState a4Landscape() {
    DesignerState s;
    s.g_lngPaperAttr.PaperSize = 5;
    s.g_lngPaperAttr.PaperOrient = 2;
    // 286.98 by 199.99 mm: 16270 * 25.4 / 1440 and 11338 * 25.4 / 1440. The size label rounds this
    // to 287 x 200.
    s.g_lngDrawExtent = {16270, 11338};
    s.g_lngZoom = 100;
    s.g_lngCurPage = 1;
    s.g_lngStaticForm = 1;
    s.LabelPrint = 0;
    s.g_lngGridWidthIndex = {2, 2};
    s.g_lngGridPitchX = s.g_lngGridPitchY = GetGridPitch(2);
    return s;
}

// Sets index and pitch together; changing only the index would leave the old pitch behind, and
// counts of steps would come out in the wrong unit.
void setSteps(DesignerState& s, std::int32_t x, std::int32_t y) {
    s.g_lngGridWidthIndex = {x, y};
    s.g_lngGridPitchX = GetGridPitch(x);
    s.g_lngGridPitchY = GetGridPitch(y);
}

// The positions of the ruler marks drawn, in order.
std::vector<std::pair<std::int32_t, std::int32_t>> marks(const FakeEngineApi& engine) {
    std::vector<std::pair<std::int32_t, std::int32_t>> out;
    // The first number is the engine handle, so the position is the second and third. Erasing and
    // drawing make the same call, so an erase shows as a repeat of the position drawn before.
    for (const auto& c : engine.calls())
        if (c.name == "zevDrawRulerLine") out.emplace_back(c.numbers[1], c.numbers[2]);
    return out;
}

using Marks = std::vector<std::pair<std::int32_t, std::int32_t>>;

}  // namespace

TEST(RulerStatus, PaperPanelText) {
    // The text comes from the step indexes alone; the pitches stay at 5 mm in all rows. One index
    // reads as CPI across and LPI down, so 6 gives 7.5CPI and 7.5LPI. A code without a name leaves
    // its part empty and keeps the spaces around it.
    struct { const char* what; std::int32_t paper, orient, stepX, stepY, zoom, label; const char* text; } cases[] = {
        {"defaults", 5, 2, 2, 2, 100, 0, "A4 横  5mm 5mm  100%"},
        {"character and line pitches", 3, 1, 9, 5, 200, 0, "A3 縦  10CPI 6LPI  200%"},
        {"fractional pitch", 8, 1, 6, 6, 75, 0, "はがき 縦  7.5CPI 7.5LPI  75%"},
        {"user size in inches", 12, 2, 1, 3, 400, 0, "不定形 横  10mm 1mm  400%"},
        {"paper code 13 has no name", 13, 2, 2, 2, 100, 0, " 横  5mm 5mm  100%"},
        {"paper code 0 has no name", 0, 2, 2, 2, 100, 0, " 横  5mm 5mm  100%"},
        {"unknown orientation and steps", 5, 3, 0, 15, 10, 0, "A4      10%"},
        {"label printing", 5, 2, 14, 14, 100, 1, "A4 横  30CPI 30LPI  100%    ﾗﾍﾞﾙ印刷"},
    };
    for (const auto& c : cases) {
        DesignerState s = a4Landscape();
        s.g_lngPaperAttr.PaperSize = c.paper;
        s.g_lngPaperAttr.PaperOrient = c.orient;
        s.g_lngGridWidthIndex = {c.stepX, c.stepY};
        s.g_lngZoom = c.zoom;
        s.LabelPrint = c.label;
        RecordingStatusDisplay display;
        SetStatusPanels(s, display);
        EXPECT_EQ(display.panels[kPaperPanel], QString::fromUtf8(c.text)) << c.what;
    }
}

TEST(RulerStatus, FormNamePanelMarksAReadOnlyForm) {
    DesignerState s = a4Landscape();
    s.g_strCurrentFile = QStringLiteral("/home/u/帳票/請求書.tfm");
    RecordingStatusDisplay display;
    SetStatusPanels(s, display);
    EXPECT_EQ(display.panels[kFormNamePanel], QStringLiteral("/home/u/帳票/請求書.tfm"));
    s.g_lngReadOnly = 1;
    SetStatusPanels(s, display);
    EXPECT_EQ(display.panels[kFormNamePanel], QStringLiteral("/home/u/帳票/請求書.tfm [読み取り専用]"));
}

TEST(RulerStatus, SizeLabelInMillimetresOrGridSteps) {
    // Each axis goes by its own step. Steps up to 3 give millimetres whatever the pitch; higher
    // ones divide by the pitch: 16270 / 144 = 112.99 gives 113 characters and 11338 / 240 = 47.24
    // gives 47 lines.
    struct { std::int32_t stepX, stepY, width, height; const char* text; } cases[] = {
        {2, 2, 16270, 11338, "287 x 200"},
        {9, 5, 16270, 11338, "113 x 47"},     // 10 CPI, 6 LPI
        {1, 13, 16270, 11338, "287 x 157"},   // millimetres across, 20 LPI down
        {9, 9, 216, 72, "2 x 0"},             // 1.5 and 0.5 steps round to even
        {15, 0, 16270, 11338, "0 x 200"},     // step 15 has no pitch; step 0 counts as metric
    };
    for (const auto& c : cases) {
        DesignerState s = a4Landscape();
        setSteps(s, c.stepX, c.stepY);
        s.g_lngDrawExtent = {c.width, c.height};
        RecordingStatusDisplay display;
        SetStatusSize(s, display);
        EXPECT_EQ(display.sizeLabel, QString::fromUtf8(c.text)) << c.stepX << " " << c.stepY;
    }
}

TEST(RulerStatus, PageLabelAndAPitchOfZero) {
    DesignerState s = a4Landscape();
    s.g_lngCurPage = 12;
    s.g_lngGridWidthIndex = {9, 5};
    // The label shows 0 on both axes instead of dividing by the zero pitch.
    s.g_lngGridPitchX = s.g_lngGridPitchY = 0;  // steps above 3 without their pitch
    RecordingStatusDisplay display;
    SetStatusSize(s, display);
    EXPECT_EQ(display.sizeLabel, QStringLiteral("0 x 0"));
    EXPECT_EQ(display.pageLabel, QStringLiteral("12ﾍﾟｰｼﾞ"));
}

TEST(RulerStatus, PositionLabelCountsGridLinesWithinTheDrawingArea) {
    // The nearest step counts: 1000 / 144 = 6.94 gives 7, and 300 twips at 5 mm (283.5) is 1 step,
    // shown as 5mm. The far end instead stops at the last step that fits: 11338 twips fall just
    // short of 40 steps, so the label says 39 * 5 = 195 although the area measures 200.
    struct { const char* what; std::int32_t stepX, stepY, x, y; const char* text; } cases[] = {
        {"5 mm steps", 2, 2, 300, 300, "(5mm,5mm)"},
        {"10 CPI and 6 LPI", 9, 5, 1000, 500, "(7,2)"},
        {"10 mm steps count tens", 1, 1, 600, 600, "(10mm,10mm)"},
        {"1 mm steps", 3, 3, 300, 300, "(5mm,5mm)"},
        {"left of and above the page", 2, 2, -500, -20000, "(0mm,0mm)"},
        {"beyond the drawing area: its last step", 2, 2, 100000, 100000, "(285mm,195mm)"},
        {"at the 32-bit limits", 2, 9, kRulerStatusMax, kRulerStatusMin, "(285mm,0)"},
        {"no pitch", 15, 0, 5000, 5000, "(0,0)"},
    };
    for (const auto& c : cases) {
        DesignerState s = a4Landscape();
        setSteps(s, c.stepX, c.stepY);
        FakeEngineApi engine;
        ToolRegistry tools;
        RecordingStatusDisplay display;
        RulerCursor cursor;
        // The label is worked out from the first pair; the second is the place of the ruler mark
        // and has no effect on it.
        cursor.TrackRulerCursor(s, engine, tools, display, c.x, c.y, 0, 0);
        EXPECT_EQ(display.positionLabel, QString::fromUtf8(c.text)) << c.what;
    }
}

TEST(RulerStatus, TheMarkIsErasedWhereItWasDrawnAndFollowsThePointerWhileHidden) {
    DesignerState s = a4Landscape();
    FakeEngineApi engine;
    engine.create();
    ToolRegistry tools;
    RecordingStatusDisplay display;
    RulerCursor cursor;
    tools.setState(QStringLiteral("ID_DispRuler"), 1);

    cursor.TrackRulerCursor(s, engine, tools, display, 105, 210, 100, 200);
    EXPECT_EQ(marks(engine), (Marks{{100, 200}}));  // the first move only draws
    const auto& first = engine.calls().back();
    EXPECT_EQ(first.numbers, (std::vector<std::int32_t>{engine.handle(), 100, 200, 0, 0, 1, 6, 0xFFFFFF, 0xFFFFFF}));

    cursor.TrackRulerCursor(s, engine, tools, display, 310, 390, 300, 400);
    EXPECT_EQ(marks(engine), (Marks{{100, 200}, {100, 200}, {300, 400}}));  // erase, then draw
    EXPECT_EQ(display.rulerRefreshes, (QStringList{QStringLiteral("rulers"), QStringLiteral("rulers")}));

    tools.setState(QStringLiteral("ID_DispRuler"), 0);
    cursor.TrackRulerCursor(s, engine, tools, display, 510, 590, 500, 600);
    EXPECT_EQ(marks(engine).size(), 3u);  // hidden: nothing drawn or repainted
    EXPECT_EQ(display.rulerRefreshes.size(), 2);
    // Stored even though nothing was drawn, because the next visible move erases at this place.
    EXPECT_EQ(s.g_lngRulerMarkX, 500);
    EXPECT_EQ(s.g_lngRulerMarkY, 600);
    EXPECT_EQ(display.positionLabel, QStringLiteral("(10mm,10mm)"));

    // Shown again: the mark the redraw put back at the last position is the one erased.
    tools.setState(QStringLiteral("ID_DispRuler"), 1);
    cursor.TrackRulerCursor(s, engine, tools, display, 700, 800, 700, 800);
    EXPECT_EQ(marks(engine), (Marks{{100, 200}, {100, 200}, {300, 400}, {500, 600}, {700, 800}}));
    EXPECT_EQ(s.g_lngRulerMarkX, 700);
    EXPECT_EQ(s.g_lngRulerMarkY, 800);
}

TEST(RulerStatus, SectionFormsAlsoRepaintTheCurrentSectionsRulers) {
    DesignerState s = a4Landscape();
    s.g_lngStaticForm = 0;
    s.g_lngCurPage = 3;
    FakeEngineApi engine;
    ToolRegistry tools;
    tools.setState(QStringLiteral("ID_DispRuler"), 1);
    RecordingStatusDisplay display;
    RulerCursor cursor;
    cursor.TrackRulerCursor(s, engine, tools, display, 0, 0, 0, 0);
    // The section index is the page number less one, so page 3 repaints section 2.
    EXPECT_EQ(display.rulerRefreshes, (QStringList{QStringLiteral("rulers"), QStringLiteral("section rulers 2")}));
}
