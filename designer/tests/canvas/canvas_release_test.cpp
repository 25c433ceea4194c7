// The release on the canvas, on the engine fake: what each gesture creates, selects or commits, the
// calls and records it sends, and the edit state it leaves.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <string>
#include <vector>

#include "designer/core/canvas/canvas_pointer.h"
#include "designer/core/canvas/canvas_release.h"
#include "designer/core/canvas/drawing_tools.h"
#include "designer/core/document/field_names.h"
#include "designer/core/engine/undo_protocol.h"
#include "designer/core/object_dialogs/barcode_info.h"
#include "designer/core/object_dialogs/grid_info.h"
#include "designer/core/shell/dialog_registry.h"
#include "designer/core/shell/global_defaults.h"
#include "designer/core/shell/tool_registry.h"
#include "designer/core/state/designer_state.h"
#include "designer/fakes/fake_engine_api.h"
#include "designer/fakes/fake_neighbours.h"
#include "designer/fakes/fake_ports.h"

using namespace rpt::designer;

namespace {

using CanvasReleaseNumbers = std::vector<std::int32_t>;
using CanvasReleaseBox = std::array<std::int32_t, 4>;

// The state holds pitches in hundredths of a twip.
constexpr std::int32_t kPitch144 = 14400;  // 144 twips

// A page form at 100 % without margins, unscrolled, 15 twips a pixel: canvas twips are form twips.
struct Release {
    // The release is declared last because services() takes the addresses of the members above it.
    // The lambdas capture this object, so a Release must stay where it was built and not be
    // copied.
    DesignerState s;
    FakeEngineApi engine;
    CallLog log;
    FakeCanvasServices canvas{log};
    FakeSidePanelServices panels{log};
    RecordingMessages messages;
    RecordingBeep beep;
    FakeScreen screen{ScreenMetrics{28800, 17280, 15, 15}};
    DialogRegistry dialogs;
    ToolRegistry tools;
    DrawingTools drawing{s, engine, tools, {&panels, {}}};
    std::vector<CanvasReleaseBox> entries;  // in-place entries opened: x1, y1, x2, y2
    int clearedEntries = 0;
    std::vector<std::int32_t> namesAsked;
    // A positive result and a width of 1800 twips, which the barcode test finds again in the put.
    BarcodeMeasure measured{1, 1800};
    CanvasRelease release{s, engine, services()};

    // The extent is the limit that release points are clamped to and new objects are moved inside.
    // Mode 1 turns snapping off unless a test sets another mode. Field number 7 is the last number
    // of the grid put's identity fields and of the barcode and image puts, so a test can recognise
    // it.
    Release() {
        s.g_lngZoom = 100;
        s.g_lngDrawExtent = {16270, 11338};
        s.g_lngGridPitchX = s.g_lngGridPitchY = kPitch144;
        s.g_lngGridAttachMode = 1;
        s.g_lngPaperAttr.DrawMarginX = s.g_lngPaperAttr.DrawMarginY = 0;
        // Stands in for the panel that sets the edit state when an object kind is chosen; a
        // negative code gives state 0.
        panels.onSetObjectKind = [this](std::int32_t code) { s.g_lngEditState = std::max(code, 0); };
        engine.nextFieldNumber = 7;
    }

    // Every service the release needs except the placing of a dialog beside the canvas, which the
    // barcode test adds. Dialogs without a registered opener end up in the registry's unhandled
    // list, and that is where the tests read which dialog was asked for.
    CanvasReleaseServices services() {
        CanvasReleaseServices sv;
        sv.screen = &screen;
        sv.messages = &messages;
        sv.beep = &beep;
        sv.panels = &panels;
        sv.dialogs = &dialogs;
        sv.redrawCanvas = [this] { canvas.RedrawCanvas(); };
        sv.selectStateFromType = [this](std::int32_t t) { return drawing.SelectStateFromType(t) != 0; };
        sv.clearTextInputBoxes = [this] { ++clearedEntries; };
        sv.showTextInputBox = [this](std::int32_t a, std::int32_t b, std::int32_t c, std::int32_t d) {
            entries.push_back({a, b, c, d});
        };
        // The name is the default word for the kind with a 1 behind it, such as GRID1, so the
        // strings sent to the engine are predictable.
        sv.makeNewFieldName = [this](std::int32_t code) {
            namesAsked.push_back(code);
            return DefaultFieldWord(code) + QStringLiteral("1");
        };
        sv.measureBarcode = [this](const BarcodeAttributes&) { return measured; };
        return sv;
    }

    // A release in `state` after the band was dragged to `band` (x1, y1, x2, y2).
    void up(std::int32_t state, CanvasReleaseBox band, float x, float y, std::int16_t shift = 0) {
        // Writes the state a press and drag would have left, then releases. Phase 3 is what makes
        // the release act. The press point g_lngDownX and g_lngDownY is not set here, so a test
        // that depends on it must fill it in first.
        s.g_lngEditState = state;
        s.g_lngBandX1 = band[0];
        s.g_lngBandY1 = band[1];
        s.g_lngBandX2 = band[2];
        s.g_lngBandY2 = band[3];
        s.g_lngBandPhase = 3;
        release.CanvasMouseUp(kLeftButton, shift, x, y);
    }
    // The pointers lead into the engine's own call list, so read them before anything makes
    // another engine call or clears the list.
    std::vector<const FakeEngineApi::Call*> callsOf(const std::string& name) const {
        std::vector<const FakeEngineApi::Call*> out;
        for (const auto& c : engine.calls())
            if (c.name == name) out.push_back(&c);
        return out;
    }
    // Copies the first byte block of the one expected call into a record, so R must be a plain
    // struct. If the call is missing the record stays zero and the comparisons after it fail
    // instead of reading past the list.
    template <typename R>
    R record(const std::string& name) const {
        R r{};
        const auto calls = callsOf(name);
        EXPECT_EQ(calls.size(), 1u) << name;
        if (!calls.empty()) std::memcpy(&r, calls[0]->bytes[0].constData(), sizeof(R));
        return r;
    }
    // Keeps the calls that create or change an object. zevPutClipInfo doesn't match, so repaints
    // are left out, while zevGridChangeInfo2 does match. Polygon point calls and zevArcGridAttach
    // are left out too and are checked by name.
    std::vector<std::string> objectCalls() const {
        std::vector<std::string> out;
        for (const auto& name : engine.callNames())
            if (name.find("PutInfo") != std::string::npos || name.find("ChangeInfo") != std::string::npos ||
                name.find("ChangeSize") != std::string::npos)
                out.push_back(name);
        return out;
    }
    CanvasReleaseBox selection() const { return s.g_lngSelX; }
};

}  // namespace

// ---- Prelude ---------------------------------------------------------------------------------------

TEST(CanvasMouseUp, AReleaseWithoutPendingPressInReportPrintOrReadOnlyChangesNothing) {
    struct Case {
        const char* name;
        std::int32_t phase, printMode, readOnly;
    };
    // The last two cases have a pending press, so nothing but the mode flag can stop them. The
    // band is a good 800 by 800 box, and would create an object if the release went on.
    for (const Case& c : {Case{"no press", 0, 0, 0}, Case{"report print", 3, 1, 0}, Case{"read-only", 3, 0, 1}}) {
        Release r;
        r.s.g_lngEditState = 151;
        r.s.g_lngBandX1 = r.s.g_lngBandY1 = 100;
        r.s.g_lngBandX2 = r.s.g_lngBandY2 = 900;
        // Four distinct values, so that any write to the dirty rectangle shows.
        r.s.g_lngDirtyRect = {1, 2, 3, 4};
        r.s.g_lngBandPhase = c.phase;
        r.s.g_lngReportPrintMode = c.printMode;
        r.s.g_lngReadOnly = c.readOnly;
        r.release.CanvasMouseUp(kLeftButton, 0, 900, 900);
        EXPECT_TRUE(r.engine.calls().empty()) << c.name;
        EXPECT_EQ(r.s.g_lngEditState, 151) << c.name;
        EXPECT_EQ(r.s.g_lngDirtyRect, (CanvasReleaseBox{1, 2, 3, 4})) << c.name;
    }
}

TEST(CanvasMouseUp, ShiftKeepsANewLineHorizontalOrVerticalWithTiesHorizontal) {
    struct Case {
        // The release point and the expected extent. For (3000, 1500) the mouse went 2000 across
        // and 500 down, so the line keeps 2000 across and loses its height.
        float x, y;
        std::int32_t dx, dy;
    };
    // Pressed at (1000, 1000); ties go horizontal.
    for (const Case& c : {Case{3000, 1500, 2000, 0}, Case{1500, 3000, 0, 2000}, Case{2000, 2000, 1000, 0}}) {
        Release r;
        // Shift compares the distances from the press point, which up() leaves alone, so both the
        // raw and the snapped press point are set.
        r.s.g_lngDownX = r.s.g_lngDownSnapX = r.s.g_lngDownY = r.s.g_lngDownSnapY = 1000;
        r.up(141, {1000, 1000, static_cast<std::int32_t>(c.x), static_cast<std::int32_t>(c.y)}, c.x, c.y, kShiftMask);
        const LineInfo line = r.record<LineInfo>("zevLinePutInfo");
        EXPECT_EQ((CanvasReleaseNumbers{line.x, line.y, line.dx, line.dy}), (CanvasReleaseNumbers{1000, 1000, c.dx, c.dy})) << c.x << "," << c.y;
    }
}

TEST(CanvasMouseUp, TheReleasePointIsClampedToTheDrawingArea) {
    Release r;
    // The release at (20000, 15000) lies outside the area of 16270 by 11338. The box ends at the
    // limit: 16270 - 16000 = 270 wide and 11338 - 11000 = 338 high.
    r.up(151, {16000, 11000, 16270, 11338}, 20000, 15000);
    const BoxInfo box = r.record<BoxInfo>("zevBoxPutInfo");
    EXPECT_EQ((CanvasReleaseNumbers{box.x, box.y, box.width, box.height}), (CanvasReleaseNumbers{16000, 11000, 270, 338}));
}

// ---- Creation ---------------------------------------------------------------------------------------

TEST(CanvasMouseUp, ABoxDrawnUpAndLeftIsPositiveWithItsCornerAtTheReleaseWhileALineKeepsItsDirection) {
    Release r;
    // The corner is the smaller of each pair, 500 and 400, and the size the distance, 1500 by
    // 1100. The band itself keeps its end at the release point.
    r.up(151, {2000, 1500, 500, 400}, 500, 400);
    const BoxInfo box = r.record<BoxInfo>("zevBoxPutInfo");
    EXPECT_EQ((CanvasReleaseNumbers{box.x, box.y, box.width, box.height}), (CanvasReleaseNumbers{500, 400, 1500, 1100}));
    EXPECT_EQ(r.s.g_lngEditState, 152);
    EXPECT_EQ((CanvasReleaseNumbers{r.s.g_lngBandX2, r.s.g_lngBandY2}), (CanvasReleaseNumbers{500, 400}));
    EXPECT_EQ(r.log.calls.count(QStringLiteral("g_subSetParamWindow()")), 1);

    Release l;
    // A line is stored as a start and a signed extent: 500 - 2000 = -1500 and 400 - 1500 = -1100.
    // Ordering the corners would turn some lines onto the other diagonal.
    l.up(141, {2000, 1500, 500, 400}, 500, 400);
    const LineInfo line = l.record<LineInfo>("zevLinePutInfo");
    EXPECT_EQ((CanvasReleaseNumbers{line.x, line.y, line.dx, line.dy}), (CanvasReleaseNumbers{2000, 1500, -1500, -1100}));
    EXPECT_EQ(l.s.g_lngEditState, 142);
}

TEST(CanvasMouseUp, AClickOrAFlatBandCreatesNothingAndKeepsTheToolArmed) {
    struct Case {
        std::int32_t state;
        CanvasReleaseBox band;
        std::int32_t after;
    };
    // A box, a circle or an arc needs both a width and a height, a line needs just one of them.
    // The state falls back by one, from dragging to the armed tool, so the user can draw again at
    // once.
    for (const Case& c : {Case{151, {500, 500, 500, 500}, 150}, Case{161, {500, 500, 900, 500}, 160},
                         Case{171, {500, 500, 500, 900}, 170}, Case{141, {500, 500, 500, 500}, 140}}) {
        Release r;
        r.up(c.state, c.band, static_cast<float>(c.band[2]), static_cast<float>(c.band[3]));
        EXPECT_TRUE(r.objectCalls().empty()) << c.state;
        EXPECT_EQ(r.s.g_lngEditState, c.after);
        EXPECT_EQ(r.log.calls.count(QStringLiteral("g_subSetParamWindow()")), 0);
    }
    Release vertical;  // a vertical line has no width and is still a line
    vertical.up(141, {500, 500, 500, 900}, 500, 900);
    EXPECT_EQ(vertical.objectCalls(), (std::vector<std::string>{"zevLinePutInfo"}));
}

TEST(CanvasMouseUp, ANewArcStartsAtTheTopMiddleAndEndsAtTheRightMiddleHalvesToEven) {
    Release r;
    // Half of 5 is 2.5 and becomes 2, half of 7 is 3.5 and becomes 4. Rounding halves up would
    // give 3 for the first, so the odd sizes tell the two rules apart.
    r.up(171, {1000, 1000, 1005, 1007}, 1005, 1007);
    const ArcInfo arc = r.record<ArcInfo>("zevArcPutInfo");
    EXPECT_EQ((CanvasReleaseNumbers{arc.x, arc.y, arc.width, arc.height}), (CanvasReleaseNumbers{1000, 1000, 5, 7}));
    EXPECT_EQ((CanvasReleaseNumbers{arc.startX, arc.startY, arc.endX, arc.endY}), (CanvasReleaseNumbers{2, 0, 5, 4}));
    EXPECT_EQ(r.s.g_lngEditState, 172);
}

TEST(CanvasMouseUp, ACircleTakesItsEffectsFromTheDefaults) {
    Release r;
    // A shadow in the current attributes must not reach the circle. The second byte block of the
    // put is the effect record, compared byte for byte with the defaults.
    r.s.g_lngEffectAttr.ShadowOn = 1;
    r.up(161, {100, 100, 700, 400}, 700, 400);
    ASSERT_EQ(r.callsOf("zevCirclePutInfo").size(), 1u);
    ExtAttrBlock defaults{};
    DefaultEffectInfo(defaults);
    EXPECT_EQ(r.callsOf("zevCirclePutInfo")[0]->bytes[1], FakeEngineApi::raw(defaults));
}

TEST(CanvasMouseUp, APolygonPointEqualToTheLastIsPushedOnce) {
    Release r;
    // The outline already has its first point. The script accepts the next push with 0 and turns
    // down the one after it with -2, as for a repeated point.
    r.s.g_lngPolyCount = 1;
    r.engine.scriptResult("zevPushPolygonPoint", 0);
    r.engine.scriptResult("zevPushPolygonPoint", -2);  // the same point again
    r.up(181, {100, 100, 800, 600}, 800, 600);
    r.up(181, {800, 600, 800, 600}, 800, 600);
    const auto pushes = r.callsOf("zevPushPolygonPoint");
    ASSERT_EQ(pushes.size(), 2u);
    // The fourth number is the count the outline would have with this point: 2, then 3. Since the
    // second push is turned down, the state's count stays at 2.
    EXPECT_EQ(pushes[0]->numbers, (CanvasReleaseNumbers{0, 800, 600, 2, 0, 0}));
    EXPECT_EQ(pushes[1]->numbers, (CanvasReleaseNumbers{0, 800, 600, 3, 0, 0}));
    EXPECT_EQ(r.s.g_lngPolyCount, 2);
    EXPECT_EQ(r.s.g_lngEditState, 181);
    // The band now starts at the last point, so the next edge is drawn from there.
    EXPECT_EQ((CanvasReleaseNumbers{r.s.g_lngBandX1, r.s.g_lngBandY1}), (CanvasReleaseNumbers{800, 600}));
    EXPECT_TRUE(r.callsOf("zevPutClipInfo").empty());  // no redraw
}

TEST(CanvasMouseUp, ATextClickOpensTheEntryAtTheDefaultSizeSnappedToTheHorizontalPitch) {
    Release r;
    // 2880 / 283.46 is 10.2, so 10 pitches or 2835 twips; 1440 / 283.46 is 5.1, so 5 pitches or
    // 1417. On the vertical pitch of 144 the height would have stayed 1440, which is how the test
    // knows which pitch was used.
    r.s.g_lngGridPitchX = 28346;  // 10 lines per inch across, 283.46 twips
    r.s.g_lngGridPitchY = 14400;
    r.up(191, {1000, 2000, 1000, 2000}, 1000, 2000);
    // 2880 and 1440 twips both on the horizontal pitch: 10 and 5 pitches.
    ASSERT_EQ(r.entries.size(), 1u);
    EXPECT_EQ(r.entries[0], (CanvasReleaseBox{1000, 2000, 1000 + 2835, 2000 + 1417}));
    // Entries already open are cleared once before the new one.
    EXPECT_EQ(r.clearedEntries, 1);
    EXPECT_EQ(r.s.g_lngEditState, 191);
    EXPECT_TRUE(r.objectCalls().empty());

    Release dragged;
    // A drag towards the top left still hands the entry its top-left corner first, and a dragged
    // size replaces the default one.
    dragged.up(191, {3000, 2000, 1000, 1000}, 1000, 1000);
    ASSERT_EQ(dragged.entries.size(), 1u);
    EXPECT_EQ(dragged.entries[0], (CanvasReleaseBox{1000, 1000, 3000, 2000}));
}

TEST(CanvasMouseUp, AFieldDialogCreatesTheFieldAndTheStateMovesOnFromWhereItLeavesIt) {
    // Cancelled: nothing is created, the state still moves on.
    Release cancelled;
    // An opener that does nothing acts like a cancelled dialog. The query left over from an
    // earlier field is emptied all the same.
    cancelled.dialogs.registerOpener(QStringLiteral("textForm"), [] {});
    cancelled.s.g_strQuery = QStringLiteral("old");
    cancelled.up(201, {1000, 1000, 3000, 2000}, 3000, 2000);
    EXPECT_EQ(cancelled.s.g_lngEditState, 202);
    EXPECT_TRUE(cancelled.objectCalls().empty());
    EXPECT_TRUE(cancelled.s.g_strQuery.isEmpty());

    // A select button opens its own dialog; a dialog that changed the state is followed.
    Release button;
    button.s.g_intFieldKind = 2;
    // The dialog leaves 204 and the release adds one to what it finds, giving 205. Adding one to
    // the 201 from before the dialog would give 202.
    button.dialogs.registerOpener(QStringLiteral("checkBox"), [&] { button.s.g_lngEditState = 204; });
    button.up(201, {1000, 1000, 3000, 2000}, 3000, 2000);
    EXPECT_EQ(button.s.g_lngEditState, 205);

    Release other;
    // This field kind has no dialog: none is asked for, and the state doesn't move on.
    other.s.g_intFieldKind = 3;
    other.up(201, {1000, 1000, 3000, 2000}, 3000, 2000);
    EXPECT_EQ(other.s.g_lngEditState, 201);
    EXPECT_TRUE(other.dialogs.unhandled().isEmpty());
}

TEST(CanvasMouseUp, AGridOfAnyDragIsTheDefaultSizeAtTheTopLeftMovedInsideTheArea) {
    Release r;
    // The drag of 1200 by 5000 has no influence on the size. From x 15000 the default width would
    // reach 17880, beyond the limit of 16270, so the grid starts at 13390.
    r.up(91, {15000, 1000, 16200, 6000}, 16200, 6000);
    ASSERT_EQ(r.callsOf("zevGridPutInfo").size(), 1u);
    const auto* put = r.callsOf("zevGridPutInfo")[0];
    const TextAttributes t;
    const QByteArray info = put->bytes[0];
    // At the right edge the default 2880 × 1440 moves left to fit.
    EXPECT_EQ(put->numbers, (CanvasReleaseNumbers{0, 16270 - 2880, 1000, 2880, 1440, static_cast<std::int32_t>(info.size()), 7,
                                     t.CharPitch, t.FontBold, t.FontItalic, -1, t.FontSize, t.YokoBai, 0, 0xFFFFFF}));
    // The string opens with the field name and the first column's width, 1440, which is half of
    // the grid's 2880.
    EXPECT_TRUE(info.startsWith("GRID1\t2\t2\t###\t1440\t1\t")) << info.constData();
    EXPECT_EQ(r.namesAsked, (CanvasReleaseNumbers{9}));
    EXPECT_EQ(r.s.g_lngEditState, 92);
    EXPECT_EQ(r.s.g_lngTextLength, info.size());
    // No opener is registered for the grid's dialog, so the request itself is left here as the
    // proof that it was made.
    EXPECT_EQ(r.dialogs.unhandled(), (QStringList{QStringLiteral("open gridForm")}));
    EXPECT_TRUE(r.log.calls.contains(QStringLiteral("RefreshFieldList()")));
}

TEST(CanvasMouseUp, AGridWithoutPitchGetsNoSizeAndTheSizeMessageInsteadOfItsDialog) {
    Release r;
    // Without a horizontal pitch there is nothing to size the grid by. The release must report
    // that instead of dividing by it.
    r.s.g_lngGridPitchX = 0;
    r.up(91, {1000, 1000, 3000, 3000}, 3000, 3000);
    ASSERT_EQ(r.messages.shown.size(), 1u);
    EXPECT_EQ(r.messages.shown[0].text, kGridSizeMessage);
    EXPECT_TRUE(r.dialogs.unhandled().isEmpty());
}

TEST(CanvasMouseUp, ABarcodeHasItsSamplesSizeAndOpensItsDialogFilledBesideTheClick) {
    Release r;
    std::vector<QString> placed;
    // up() works on the release inside the struct, which has no service for placing dialogs. This
    // test therefore builds its own release on the same state and engine, and fills in the band by
    // hand.
    CanvasReleaseServices sv = r.services();
    sv.placeDialogBesideCanvas = [&](const QString& name) { placed.push_back(name); };
    CanvasRelease release(r.s, r.engine, sv);
    r.s.g_lngEditState = 111;
    r.s.g_lngBandX1 = r.s.g_lngBandY1 = 1000;
    r.s.g_lngBandX2 = r.s.g_lngBandY2 = 5000;
    r.s.g_lngBandPhase = 3;
    r.s.g_strQuery = QStringLiteral("SELECT");
    // Both coordinates end in a half and go to the even neighbour: 5000.5 becomes 5000 and 5001.5
    // becomes 5002, as the click position below shows.
    release.CanvasMouseUp(kLeftButton, 0, 5000.5f, 5001.5f);

    ASSERT_EQ(r.callsOf("zevBigPutInfo").size(), 1u);
    const auto* put = r.callsOf("zevBigPutInfo")[0];
    // The measured width; the bar height 10.0 mm is 567 twips.
    EXPECT_EQ(put->numbers, (CanvasReleaseNumbers{0, 1000, 1000, 1800, 567, 0, 11, static_cast<std::int32_t>(put->bytes[0].size()), 7}));
    EXPECT_EQ(put->bytes[0], QByteArray("BARCODE1\t1\t0\t100\t33\t66\t99\t132\t33\t66\t99\t132\t0\t0\t\t"));
    EXPECT_EQ(r.s.g_lngEditState, 112);
    EXPECT_EQ(r.s.g_lngBigType, 11);
    EXPECT_TRUE(r.s.g_strQuery.isEmpty());
    EXPECT_EQ((CanvasReleaseNumbers{r.s.g_lngClickX, r.s.g_lngClickY}), (CanvasReleaseNumbers{5000, 5002}));
    EXPECT_EQ(placed, (std::vector<QString>{QStringLiteral("barForm")}));
    // This dialog is filled rather than opened through the registry, unlike the grid's and the
    // image's.
    EXPECT_EQ(r.dialogs.unhandled(), (QStringList{QStringLiteral("fill barForm")}));
}

TEST(CanvasMouseUp, AnImageIsPutWithItsNameBackModeAndFreeResolution) {
    Release r;
    // The resolution and file name belong to an earlier image. Both must be reset, or the new
    // image would take them over.
    r.s.BackMode = 1;
    r.s.g_lngImageDpi = 300;
    r.s.g_strImageFile = QStringLiteral("/old.png");
    r.up(121, {1000, 1000, 1000, 1000}, 1000, 1000);
    ASSERT_EQ(r.callsOf("zevBigPutInfo").size(), 1u);
    const auto* put = r.callsOf("zevBigPutInfo")[0];
    EXPECT_EQ(put->bytes[0], QByteArray("IMAGE1\t1\t0\t"));
    // A click without a drag gives the default size of 2880 by 1440. The 11 after the type 12 is
    // the length of the string above: six letters, two digits and three TABs.
    EXPECT_EQ(put->numbers, (CanvasReleaseNumbers{0, 1000, 1000, 2880, 1440, 0, 12, 11, 7}));
    EXPECT_EQ(r.s.g_lngImageDpi, 0);
    EXPECT_TRUE(r.s.g_strImageFile.isEmpty());
    EXPECT_EQ(r.s.g_lngEditState, 122);
    EXPECT_EQ(r.dialogs.unhandled(), (QStringList{QStringLiteral("open ImageForm")}));
}

TEST(CanvasMouseUp, ANewChartHasNoWallOrFloorFills) {
    Release r;
    // The defaults are loaded first, and then the zoom, pitch and margins this test depends on are
    // set again on top of them.
    InitGlobalDefaults(r.s, {});
    r.s.g_lngZoom = 100;
    r.s.g_lngGridPitchX = kPitch144;
    r.s.g_lngPaperAttr.DrawMarginX = r.s.g_lngPaperAttr.DrawMarginY = 0;
    // A value other than zero in the current wall fills, so that one carried over into the new
    // chart would show in the string.
    r.s.g_lngGraphAttr.g_lngWallFill.fill(5);
    r.up(131, {1000, 1000, 4000, 3000}, 4000, 3000);
    ASSERT_EQ(r.callsOf("zevBigPutInfo").size(), 1u);
    const QString info = QString::fromLatin1(r.callsOf("zevBigPutInfo")[0]->bytes[0]);
    // The block is found by its tag. The tag is four characters long, so v7 + 4 is the first
    // value, the legend flag, and sections 1 to 22 are the fills. section() drops the last TAB,
    // and chopped(1) does the same to the expected text.
    const qsizetype v7 = info.indexOf(QStringLiteral("\tV7\t"));
    ASSERT_GE(v7, 0) << info.toStdString();
    // The legend flag, then eleven zeros for the wall and eleven for the floor.
    EXPECT_EQ(info.mid(v7 + 4).section(QLatin1Char('\t'), 1, 22), QStringLiteral("0\t").repeated(22).chopped(1));
    EXPECT_EQ(r.s.g_lngEditState, 132);
    EXPECT_EQ(r.dialogs.unhandled(), (QStringList{QStringLiteral("fill graphForm")}));
}

// Mend: a put the engine refuses leaves no "new object" state and no dialog; the designer beeps.
TEST(CanvasMouseUp, ARefusedPutReturnsToTheArmedToolWithABeepAndNoDialog) {
    struct Case {
        std::int32_t state;
        const char* put;
    };
    // A shape, a grid and a barcode take different paths to the engine, and all three must end in
    // the armed tool, one below the dragging state.
    for (const Case& c : {Case{151, "zevBoxPutInfo"}, Case{91, "zevGridPutInfo"}, Case{111, "zevBigPutInfo"}}) {
        Release r;
        r.engine.scriptResult(c.put, -1);
        r.up(c.state, {1000, 1000, 4000, 3000}, 4000, 3000);
        EXPECT_EQ(r.callsOf(c.put).size(), 1u) << c.put;
        EXPECT_EQ(r.s.g_lngEditState, c.state - 1) << c.put;
        EXPECT_EQ(r.beep.count, 1) << c.put;
        EXPECT_TRUE(r.dialogs.unhandled().isEmpty()) << c.put;
        // The repaint is clipped to the band's rectangle.
        ASSERT_FALSE(r.callsOf("zevPutClipInfo").empty()) << c.put;
        // A clip of zeros stands for the whole canvas, so any other rectangle means a limited
        // repaint.
        EXPECT_NE(r.callsOf("zevPutClipInfo")[0]->numbers, (CanvasReleaseNumbers{0, 0, 0, 0, 0})) << c.put;
    }
    // A chart whose string cannot be written is refused the same way, after its message.
    Release chart;
    // A graph type the chart string can't be written for. The failure comes before the engine is
    // called, so there is no put to look for.
    chart.s.g_lngGraphAttr.g_lngGraphType = 99;
    chart.up(131, {1000, 1000, 4000, 3000}, 4000, 3000);
    EXPECT_TRUE(chart.callsOf("zevBigPutInfo").empty());
    ASSERT_EQ(chart.messages.shown.size(), 1u);
    EXPECT_EQ(chart.messages.shown[0].text, QStringLiteral("ｸﾞﾗﾌ情報ｴﾗｰ"));
    EXPECT_EQ(chart.s.g_lngEditState, 130);
    EXPECT_EQ(chart.beep.count, 1);
}

// ---- Selection band -----------------------------------------------------------------------------------

TEST(CanvasMouseUp, TheSelectionBandSelectsWhatTheEngineFindsInsideItsUnsnappedRectangle) {
    Release none;  // a click on an empty spot
    // A band without any size counts as a click: the selection is dropped and the engine isn't
    // asked what lies inside.
    none.up(1, {700, 700, 700, 700}, 700, 700);
    EXPECT_EQ(none.callsOf("zevObjectsUnselect").size(), 1u);
    EXPECT_TRUE(none.callsOf("zevObjectsSelect").empty());
    EXPECT_EQ(none.s.g_lngEditState, 0);

    Release area;
    area.s.g_lngGridAttachMode = 2;  // the band ignores snapping
    area.engine.scriptResult("zevObjectsSelect", 2);
    area.engine.areaBox = {300, 200, 900, 800};
    // Dragged up and left to (307, 211), the band is sent with its corner there and a size of 1000
    // - 307 = 693 by 1000 - 211 = 789. With snapping the corner would have moved to (288, 144).
    area.up(1, {1000, 1000, 307, 211}, 307, 211);
    ASSERT_EQ(area.callsOf("zevObjectsSelect").size(), 1u);
    EXPECT_EQ(area.callsOf("zevObjectsSelect")[0]->numbers, (CanvasReleaseNumbers{0, 307, 211, 693, 789}));
    EXPECT_EQ(area.s.g_lngEditState, 210);
    // With several objects the selection is the common box the engine reports, not the band that
    // was drawn.
    EXPECT_EQ(area.selection(), (CanvasReleaseBox{300, 200, 900, 800}));

    Release one;
    one.engine.scriptResult("zevObjectsSelect", 1);
    // A single object of kind 15 leads to state 155, and its properties are shown. The hit kind
    // and index left from an earlier click are cleared.
    one.engine.selectionKind = 15;
    one.s.g_lngHitKind = one.s.g_lngHitIndex = 4;
    one.up(1, {100, 100, 3000, 3000}, 3000, 3000);
    EXPECT_EQ(one.s.g_lngEditState, 155);
    EXPECT_TRUE(one.log.calls.contains(QStringLiteral("ShowObjectProperties(15)")));
    EXPECT_EQ((CanvasReleaseNumbers{one.s.g_lngHitKind, one.s.g_lngHitIndex}), (CanvasReleaseNumbers{0, 0}));

    Release empty;
    empty.engine.scriptResult("zevObjectsSelect", 0);
    empty.up(1, {100, 100, 3000, 3000}, 3000, 3000);
    EXPECT_EQ(empty.s.g_lngEditState, 0);
}

// ---- Drag commits -------------------------------------------------------------------------------------

TEST(CanvasMouseUpCommit, AReleaseWhereTheDragBeganCallsNothingAndReturnsToSelected) {
    Release r;
    r.s.g_lngSelX = {500, 500, 2000, 1000};
    // The band equals the old box, 500 + 2000 by 500 + 1000, so nothing moved. The release point
    // far away at 9000 shows that the commit goes by the band and not by the mouse.
    r.up(156, {500, 500, 2500, 1500}, 9000, 9000);
    EXPECT_TRUE(r.objectCalls().empty());
    EXPECT_EQ(r.s.g_lngEditState, 155);
    EXPECT_EQ(r.s.g_lngModified, 0);
}

TEST(CanvasMouseUpCommit, EachKindsDragSendsTheBandAsItsNewBoxAndReturnsToItsSelectedPhase) {
    struct Case {
        std::int32_t state;
        const char* change;
        std::int32_t after;
    };
    // Each kind has two dragging phases: one ending in 3 for a new object, which returns to 2, and
    // one ending in 6 for a selected object, which returns to 5.
    for (const Case& c : {Case{153, "zevBoxChangeInfo", 152}, Case{166, "zevCircleChangeInfo", 165},
                         Case{196, "zevTextChangeInfo", 195}, Case{203, "zevDataChangeInfo", 202},
                         Case{116, "zevBigChangeInfo", 115}, Case{123, "zevBigChangeInfo", 122},
                         Case{96, "zevGridChangeInfo", 95}}) {
        Release r;
        r.s.g_lngSelX = {500, 500, 2000, 1000};
        r.s.g_lngHitCode = 13;
        // The band runs from bottom right to top left, and the record must still get a positive
        // size: 3000 - 1000 = 2000 by 2500 - 1000 = 1500.
        r.up(c.state, {3000, 2500, 1000, 1000}, 1000, 1000);
        EXPECT_EQ(r.objectCalls(), (std::vector<std::string>{c.change})) << c.state;
        EXPECT_EQ(r.selection(), (CanvasReleaseBox{1000, 1000, 2000, 1500})) << c.state;
        EXPECT_EQ(r.s.g_lngEditState, c.after) << c.state;
        EXPECT_EQ(r.s.g_lngModified, 1) << c.state;
    }
    Release box;
    box.s.g_lngSelX = {500, 500, 2000, 1000};
    box.up(156, {1000, 1000, 3000, 2500}, 3000, 2500);
    const BoxInfo record = box.record<BoxInfo>("zevBoxChangeInfo");
    EXPECT_EQ((CanvasReleaseNumbers{record.x, record.y, record.width, record.height}), (CanvasReleaseNumbers{1000, 1000, 2000, 1500}));

    Release line;  // a line keeps its direction
    line.s.g_lngSelX = {500, 500, 2000, 1000};
    line.s.g_lngHitCode = 22;
    // The end point is dragged past the start, so the extents become 100 - 500 = -400 and 200 -
    // 500 = -300.
    line.up(143, {500, 500, 100, 200}, 100, 200);
    const LineInfo l = line.record<LineInfo>("zevLineChangeInfo");
    EXPECT_EQ((CanvasReleaseNumbers{l.x, l.y, l.dx, l.dy}), (CanvasReleaseNumbers{500, 500, -400, -300}));
    EXPECT_EQ(line.s.g_lngEditState, 142);
}

TEST(CanvasMouseUpCommit, AChartMoveRepaintsTheWholeCanvasABarcodeMoveOnlyItsRectangles) {
    // Both kinds are changed through the same engine call, so the difference in repainting comes
    // from the release. 136 is the chart's phase and 116 the barcode's.
    for (const std::int32_t state : {136, 116}) {
        Release r;
        r.s.g_lngSelX = {500, 500, 2000, 1000};
        r.up(state, {800, 800, 2800, 1800}, 0, 0);
        const auto clips = r.callsOf("zevPutClipInfo");
        ASSERT_FALSE(clips.empty()) << state;
        const bool whole = clips[0]->numbers == CanvasReleaseNumbers{0, 0, 0, 0, 0};
        EXPECT_EQ(whole, state == 136) << state;
    }
}

TEST(CanvasMouseUpCommit, AGroupMoveSnapsItsTopLeftAndInModeFourItsBottomRight) {
    struct Case {
        std::int32_t mode;
        std::int16_t shift;
        std::int32_t hit;
        CanvasReleaseNumbers move;
        CanvasReleaseBox selection;
    };
    // Dragged by (100, 40) from (1000, 1000): the top-left snaps to (1152, 1008) in modes 2 to 4.
    for (const Case& c : {Case{1, 0, 13, {1, 100, 40}, {1100, 1040, 1000, 500}},
                         Case{2, 0, 13, {1, 152, 8}, {1152, 1008, 1000, 500}},
                         Case{4, 0, 13, {1, 152, 8}, {1152, 1008, 1008, 432}},
                         Case{1, kShiftMask, 3, {1, 100, 40}, {1100, 1040, 1000, 500}}}) {
        Release r;
        r.s.g_lngGridAttachMode = c.mode;
        r.s.g_lngSelX = {1000, 1000, 1000, 500};
        r.s.g_lngHitCode = c.hit;
        r.s.g_lngDragDX = 100;
        r.s.g_lngDragDY = 40;
        r.up(16, {1100, 1040, 2100, 1540}, 0, 0, c.shift);
        ASSERT_EQ(r.callsOf("zevObjectsChangeInfo").size(), 1u) << c.mode;
        CanvasReleaseNumbers sent = r.callsOf("zevObjectsChangeInfo")[0]->numbers;
        // The first and last numbers are cut off. The last one, checked next, asks the engine to
        // record the change for undo.
        EXPECT_EQ(CanvasReleaseNumbers(sent.begin() + 1, sent.end() - 1), c.move) << c.mode;
        EXPECT_EQ(sent.back(), 1);
        EXPECT_EQ(r.selection(), c.selection) << c.mode;
        EXPECT_EQ(r.s.g_lngEditState, 15);
        EXPECT_TRUE(r.messages.shown.empty());
    }
}

TEST(CanvasMouseUpCommit, AnAreaResizedByAHandleIsScaledFromItsOldBoxToTheNormalisedBand) {
    Release r;
    r.s.g_lngSelX = {1000, 1000, 1000, 500};
    // The dragged corner ended up at (2500, 1800), right of and below the fixed one at (2000,
    // 1500). The new box is ordered before it is sent: 2000, 1500, 500, 300. The old box goes
    // along with it, so the engine can work out the scale.
    r.s.g_lngHitCode = 1;  // top-left dragged past the bottom-right
    r.up(211, {2500, 1800, 2000, 1500}, 0, 0);
    ASSERT_EQ(r.callsOf("zevObjectsChangeSize").size(), 1u);
    EXPECT_EQ(r.callsOf("zevObjectsChangeSize")[0]->numbers,
              (CanvasReleaseNumbers{0, 1000, 1000, 1000, 500, 2000, 1500, 500, 300, 1}));
    EXPECT_EQ(r.selection(), (CanvasReleaseBox{2000, 1500, 500, 300}));
    EXPECT_EQ(r.s.g_lngEditState, 210);
}

TEST(CanvasMouseUpCommit, AFullUndoLogAsksAndNoLeavesTheObjectsWithTheBoxReadBack) {
    Release no;
    no.engine.scriptResult("zevObjectsChangeInfo", kUndoLogFull);
    no.messages.answers.push_back(MessageAnswer::No);
    // The box the engine still holds, which the release must read back once the user says No.
    no.engine.areaBox = {1000, 1000, 1000, 500};
    no.s.g_lngSelX = {1000, 1000, 1000, 500};
    no.s.g_lngHitCode = 13;
    no.s.g_lngDragDX = 300;
    no.up(211, {1300, 1000, 2300, 1500}, 0, 0);
    ASSERT_EQ(no.messages.shown.size(), 1u);
    EXPECT_EQ(no.messages.shown[0].text, kUndoImpossiblePrompt);
    EXPECT_EQ(no.messages.shown[0].title, kMessageTitle);
    EXPECT_EQ(no.messages.shown[0].icon, MessageIcon::None);
    EXPECT_EQ(no.callsOf("zevObjectsChangeInfo").size(), 1u);
    EXPECT_EQ(no.selection(), (CanvasReleaseBox{1000, 1000, 1000, 500}));  // mend: read back, not the dragged box
    EXPECT_EQ(no.s.g_lngEditState, 210);

    Release yes;
    // The script makes the first attempt fail for lack of undo space; the repeated one goes
    // through.
    yes.engine.scriptResult("zevObjectsChangeInfo", kUndoLogFull);
    yes.messages.answers.push_back(MessageAnswer::Yes);
    yes.s.g_lngSelX = {1000, 1000, 1000, 500};
    yes.s.g_lngHitCode = 13;
    yes.s.g_lngDragDX = 300;
    yes.up(16, {1300, 1000, 2300, 1500}, 0, 0);
    const auto calls = yes.callsOf("zevObjectsChangeInfo");
    ASSERT_EQ(calls.size(), 2u);
    // The last number is the undo flag: the first attempt asks for undo, and the one after Yes
    // goes without it. The selection then takes the moved box.
    EXPECT_EQ(calls[0]->numbers.back(), 1);
    EXPECT_EQ(calls[1]->numbers.back(), 0);
    EXPECT_EQ(yes.selection(), (CanvasReleaseBox{1300, 1000, 1000, 500}));
    EXPECT_EQ(yes.s.g_lngEditState, 15);
}

// Mend: a refused single change reads the object back instead of keeping the dragged box.
TEST(CanvasMouseUpCommit, ARefusedSingleChangeReadsTheSelectionBackAndKeepsThePhase) {
    Release r;
    r.engine.scriptResult("zevBoxChangeInfo", -1);
    BoxInfo stored{};
    stored.x = 500;
    stored.y = 500;
    stored.width = 2000;
    stored.height = 1000;
    // What the engine still holds after refusing the change: the box from before the drag.
    r.engine.scriptRecord("zevBoxGetInfo", FakeEngineApi::raw(stored), FakeEngineApi::raw(ExtAttrBlock{}));
    // Plays the properties panel, which reads the selected object into the state. That is the way
    // the old box gets back into g_lngSelX.
    r.panels.onShowObjectProperties = [&](std::int32_t) {
        BoxInfo b{};
        ExtAttrBlock e{};
        r.engine.boxGet(b, e);
        SetBoxInfo(r.s, b);
    };
    r.s.g_lngSelX = {500, 500, 2000, 1000};
    r.up(153, {900, 900, 2900, 1900}, 0, 0);
    EXPECT_EQ(r.selection(), (CanvasReleaseBox{500, 500, 2000, 1000}));
    EXPECT_EQ(r.s.g_lngEditState, 152);
}

TEST(CanvasMouseUpCommit, ArcPointsFollowTheirGripAndTheBoxScalesThemBySignedFactors) {
    // A corner dragged across the opposite one: both factors -1.
    Release across;
    across.s.g_lngSelX = {1000, 1000, 1000, 500};
    across.s.g_lngArcRelX1 = 500;
    across.s.g_lngArcRelY1 = 0;
    across.s.g_lngArcRelX2 = 1000;
    across.s.g_lngArcRelY2 = 250;
    across.s.g_lngHitCode = 3;
    // The band's signed size is -1000 by -500 against an old 1000 by 500, so each relative point
    // changes sign: (500, 0) to (-500, 0) and (1000, 250) to (-1000, -250). The box itself is sent
    // in order, from (0, 500).
    across.up(176, {1000, 1000, 0, 500}, 0, 500);
    auto attach = across.callsOf("zevArcGridAttach");
    ASSERT_EQ(attach.size(), 2u);
    EXPECT_EQ(attach[0]->numbers, (CanvasReleaseNumbers{0, 0, 500, 1000, 500, -500, 0}));
    EXPECT_EQ(attach[1]->numbers, (CanvasReleaseNumbers{0, 0, 500, 1000, 500, -1000, -250}));
    EXPECT_EQ(across.s.g_lngEditState, 175);

    // The start point dragged with snapping: only the start point goes onto the ellipse.
    Release start;
    start.s.g_lngGridAttachMode = 2;
    start.s.g_lngSelX = {1000, 1000, 1000, 500};
    start.s.g_lngArcRelX2 = 1000;
    start.s.g_lngArcRelY2 = 250;
    // The dragged points are form positions. Less the box corner (1000, 1000), the start point is
    // (300, -100), which is above the box until the engine puts it onto the ellipse. The first
    // number sent is 1 because snapping is on.
    start.s.g_lngArcX1 = 1300;
    start.s.g_lngArcY1 = 900;
    start.s.g_lngArcX2 = 2000;
    start.s.g_lngArcY2 = 1250;
    start.s.g_lngHitCode = 41;
    start.up(173, {1000, 1000, 2000, 1500}, 0, 0);
    attach = start.callsOf("zevArcGridAttach");
    ASSERT_EQ(attach.size(), 1u);
    EXPECT_EQ(attach[0]->numbers, (CanvasReleaseNumbers{1, 1000, 1000, 1000, 500, 300, -100}));
    const ArcInfo arc = start.record<ArcInfo>("zevArcChangeInfo");
    EXPECT_EQ((CanvasReleaseNumbers{arc.endX, arc.endY}), (CanvasReleaseNumbers{1000, 250}));
    EXPECT_EQ(start.s.g_lngEditState, 172);

    // A whole move keeps the relative points and attaches none.
    Release moved;
    moved.s.g_lngSelX = {1000, 1000, 1000, 500};
    // Hit code 31 moves the arc as a whole. The points are relative to the box, so they remain
    // right without being touched.
    moved.s.g_lngHitCode = 31;
    moved.up(176, {1200, 1100, 2200, 1600}, 0, 0);
    EXPECT_TRUE(moved.callsOf("zevArcGridAttach").empty());
    EXPECT_EQ(moved.objectCalls(), (std::vector<std::string>{"zevArcChangeInfo"}));
}

TEST(CanvasMouseUpCommit, AnArcWithoutOldWidthIsNotScaledButReportsTheError) {
    Release r;
    // The scale is the new width over the old one, which is 0 here. The commit stops with the
    // error message and no change is sent, but the state still returns to selected.
    r.s.g_lngSelX = {1000, 1000, 0, 500};
    r.s.g_lngHitCode = 3;
    r.up(176, {1000, 1000, 2000, 1500}, 0, 0);
    ASSERT_EQ(r.messages.shown.size(), 1u);
    EXPECT_EQ(r.messages.shown[0].text, QStringLiteral("MouseUpError 11"));
    EXPECT_EQ(r.messages.shown[0].icon, MessageIcon::Critical);
    EXPECT_TRUE(r.objectCalls().empty());
    EXPECT_EQ(r.s.g_lngEditState, 175);
}

TEST(CanvasMouseUpCommit, PolygonPointsMoveSnapAndTheOutlineIsStoredWithItsBox) {
    // Moved less than half a pitch with snapping on: the offset snaps to nothing.
    Release small;
    small.s.g_lngGridAttachMode = 2;
    // The points move by the distance from the press, 60 and 50 twips. Both are under half of 144,
    // so the offset becomes 0, and the outline is stored all the same.
    small.s.g_lngDownX = small.s.g_lngDownY = 1000;
    small.s.g_lngHitCode = 55;
    small.s.g_lngPolygonPointCount = 5;
    // The engine's box is scripted because the selection afterwards comes from the engine, not
    // from the empty band.
    small.engine.scriptResult("zevPolygonGetBoxSize", 0);
    small.engine.polygonBox = {990, 980, 600, 400};
    small.up(186, {0, 0, 0, 0}, 1060, 1050);
    ASSERT_EQ(small.callsOf("zevPolygonChangeStartPtr").size(), 1u);
    EXPECT_EQ(small.callsOf("zevPolygonChangeStartPtr")[0]->numbers, (CanvasReleaseNumbers{0, 0, 0}));
    ASSERT_EQ(small.callsOf("zevPolygonChangeInfo").size(), 1u);
    EXPECT_EQ(small.callsOf("zevPolygonChangeInfo")[0]->numbers, (CanvasReleaseNumbers{0, 5}));
    EXPECT_EQ(small.selection(), (CanvasReleaseBox{990, 980, 600, 400}));
    EXPECT_EQ(small.s.g_lngEditState, 185);

    // A vertex goes to the snapped release point; mode 4 snaps every point.
    Release vertex;
    vertex.s.g_lngGridAttachMode = 4;
    // This grip sends a position instead of an offset: 1060 and 1050 are both nearest to 7
    // pitches, 1008. Mode 4 then has the engine snap the whole outline.
    vertex.s.g_lngHitCode = 52;
    vertex.up(183, {0, 0, 0, 0}, 1060, 1050);
    EXPECT_EQ(vertex.callsOf("zevPolygonChangeMidPtr")[0]->numbers, (CanvasReleaseNumbers{0, 1008, 1008}));
    EXPECT_EQ(vertex.callsOf("zevPolygonGridAttach").size(), 1u);
    EXPECT_EQ(vertex.s.g_lngEditState, 182);
}

TEST(CanvasMouseUpCommit, AGridBorderDragStoresTheColumnsEvenWhenTheBorderDidNotMove) {
    Release r;
    r.s.g_lngSelX = {1000, 1000, 2880, 1440};
    GridInfo info;
    info.g_strFieldName = QStringLiteral("GRID1");
    // Builds the column string for exactly this box, so its two columns of 1440 add up to the
    // grid's width.
    r.s.g_strGridInfo = *MakeDefaultGridInfo(r.s.g_lngSelX, r.s.g_lngTextAttr, info);
    r.s.g_lngHitCode = 100;
    r.s.g_lngGridBorder = 0;
    // The first border lies at 1000 + 1440 = 2440, and the release is at the same x. The columns
    // stay at 1440 each but are still sent, and the form counts as modified.
    r.s.g_lngGridDownX = 2440;
    r.up(96, {1000, 1000, 2440, 2440}, 2440, 1500);
    ASSERT_EQ(r.callsOf("zevGridChangeInfo2").size(), 1u);
    EXPECT_TRUE(r.callsOf("zevGridChangeInfo").empty());
    EXPECT_TRUE(r.callsOf("zevGridChangeInfo2")[0]->bytes[0].startsWith("GRID1\t2\t2\t###\t1440\t1\t0\t0\t###\t1440\t"));
    // Only blanks are trimmed: the string's TABs, the last one included, reach the engine.
    EXPECT_EQ(r.callsOf("zevGridChangeInfo2")[0]->bytes[0], r.s.g_strGridInfo.toUtf8());
    EXPECT_EQ(r.s.g_lngEditState, 95);
    EXPECT_EQ(r.s.g_lngModified, 1);

    // A right-edge drag of a horizontal grid widens its last column; a bottom-edge drag only moves
    // the record.
    Release edge;
    edge.s.g_lngSelX = {1000, 1000, 2880, 1440};
    edge.s.g_strGridInfo = r.s.g_strGridInfo;
    edge.s.g_lngHitCode = 12;
    // The right edge goes from 3880 to 4180, and the last column takes the whole 300: 1440 becomes
    // 1740 while the first stays as it was.
    edge.up(96, {1000, 1000, 4180, 2440}, 0, 0);
    ASSERT_EQ(edge.callsOf("zevGridChangeInfo2").size(), 1u);
    EXPECT_TRUE(edge.callsOf("zevGridChangeInfo2")[0]->bytes[0].startsWith("GRID1\t2\t2\t###\t1440\t1\t0\t0\t###\t1740\t"));
    EXPECT_EQ((CanvasReleaseNumbers{edge.s.g_lngGridOldWidth, edge.s.g_lngGridOldHeight}), (CanvasReleaseNumbers{2880, 1440}));
    Release bottom;
    bottom.s.g_lngSelX = {1000, 1000, 2880, 1440};
    bottom.s.g_lngHitCode = 10;
    // Only the height changes here, so no column string is needed and the plain change call is
    // enough.
    bottom.up(93, {1000, 1000, 3880, 2800}, 0, 0);
    EXPECT_EQ(bottom.objectCalls(), (std::vector<std::string>{"zevGridChangeInfo"}));
    EXPECT_EQ(bottom.s.g_lngEditState, 92);
}

TEST(MeasureBarcodeSample, TheKindsSampleIsMeasuredWithItsOptionsAndHeightWithoutDrawing) {
    FakeEngineApi engine;
    engine.barcodeWidth = 1800;
    BarcodeAttributes ean;
    const BarcodeMeasure m = MeasureBarcodeSample(engine, ean);
    EXPECT_EQ((std::array<std::int32_t, 2>{m.result, m.width}), (std::array<std::int32_t, 2>{0, 1800}));
    ASSERT_EQ(engine.calls().size(), 1u);
    const auto& call = engine.calls()[0];
    // One call is made for the measurement, with no other engine call before or after it to draw
    // anything.
    EXPECT_EQ(call.numbers, (CanvasReleaseNumbers{0, 0, 0, 1000, 0, 1, 0, 0, 0}));
    // The bar widths go as one comma-separated text. The sample has twelve digits, since the
    // thirteenth of an EAN-13 is its check digit.
    EXPECT_EQ(call.bytes, (std::vector<QByteArray>{"33,66,99,132,33,66,99,132", "490123456789"}));

    BarcodeAttributes none;  // a kind without sample data is not measured
    none.Kind = 6;
    // The first measurement's call is cleared, so an empty list proves that the second one never
    // reached the engine.
    engine.clearCalls();
    EXPECT_EQ(MeasureBarcodeSample(engine, none).width, 0);
    EXPECT_TRUE(engine.calls().empty());
}
