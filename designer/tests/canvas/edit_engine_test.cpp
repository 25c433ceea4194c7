// The Edit commands, the attribute setter and the nudge on the real engine: objects are made on a
// page, the command runs, and the records are read back from the engine.
#include <gtest/gtest.h>

#include <QClipboard>
#include <QGuiApplication>
#include <QStatusBar>
#include <QTest>

#include "designer/core/canvas/edit_commands.h"
#include "designer/core/canvas/keyboard_nudge.h"
#include "designer/core/engine/attribute_setter.h"
#include "designer/core/engine/undo_protocol.h"
#include "designer/core/object_dialogs/grid_info.h"
#include "designer/core/state/designer_state.h"
#include "designer/core/state/drawing_attributes.h"
#include "designer/fakes/fake_neighbours.h"
#include "designer/fakes/fake_ports.h"
#include "designer/ui/shell/main_window.h"
#include "engine/zev_objects.h"
#include "engine/zev_settings.h"
#include "engine_forms.h"
#include "linked_engine_api.h"

using namespace rpt::designer;
using rpt::model::kAttrCharPitch;
using rpt::model::kAttrEffects;
using rpt::model::kAttrForeColor;
using rpt::model::kAttrLinePitch;
using rpt::model::kAttrTextPlace;
using rpt::model::kAttrWidth;

namespace {

// Runs the commands, the attribute setter and the arrow keys through to a live engine and checks
// the records it gives back, where the other tests check the calls. The fixture starts an A4
// engine and puts objects on rows far enough apart to be selected one at a time. The engine holds
// the selection while the designer state holds the edit state and selection rectangle, so a test
// has to bring the two into line before it runs a command. With several objects on the page, a
// test selects one row before it reads that record back.
constexpr std::int32_t kEditEngineUndoEntries = 0;

// The rows of the test page: one object per row, 2000 twips apart.
constexpr std::int32_t kBoxRow = 1000, kLineRow = 3000, kTextRow = 5000, kGridRow = 7000, kPolygonRow = 9000;

// Collects the output values of zevGridGetInfo, so a test can read one of them by name.
struct GridRead {
    std::int32_t x = 0, y = 0, width = 0, height = 0, length = 0, field = 0, charPitch = 0, bold = 0, italic = 0;
    std::int32_t font = 0, size = 0, ratio = 0, fore = 0, back = 0;
};

class EditThroughEngine : public ::testing::Test {
protected:
    // Sets known attributes before any object is made, because the put helpers build their records
    // from the designer state.
    void SetUp() override {
        // A failure here ends SetUp, and the test body is then not run against an engine that did
        // not start.
        ASSERT_TRUE(startA4Engine(engine));
        ResetV7Attributes(s);
        s.g_lngEffectAttr.ShadowType = 0;
        s.g_lngZoom = 100;
        // A4 in twips, at 1440 to the inch: 210 mm is about 11906 and 297 mm about 16838.
        s.g_lngDrawExtent = {11906, 16838};
        fakes.panels.onSetObjectKind = [this](std::int32_t code) { s.g_lngEditState = code < 0 ? 0 : code; };
        setter = {&ports.messages, &ports.screen, &fakes.canvas};
    }
    void TearDown() override { engine.release(); }

    // Passes the position through the shared selection rectangle, so it overwrites g_lngSelX. A
    // test that needs another rectangle has to set it after the objects are made.
    void putBox(std::int32_t y) {
        s.g_lngSelX = {1000, y, 500, 300};
        GetBoxInfo(s, s.g_udtBoxInfo);
        ASSERT_EQ(engine.boxPut(s.g_udtBoxInfo, s.g_udtEffectInfo), 0);
    }
    // The width and height of the rectangle become the line's extents, dx 500 and dy 200.
    void putLine(std::int32_t y) {
        s.g_lngSelX = {1000, y, 500, 200};
        GetLineInfo(s, s.g_udtLineInfo);
        ASSERT_EQ(engine.linePut(s.g_udtLineInfo, s.g_udtEffectInfo), 0);
    }
    void putText(std::int32_t y) {
        s.g_lngSelX = {1000, y, 500, 300};
        GetTextInfo(s, s.g_udtTextInfo);
        ASSERT_EQ(engine.textPut(s.g_udtTextInfo, s.g_udtEffectInfo, QStringLiteral("abc")), 0);
    }
    // Builds a default grid description and hands it to the engine as bytes with their length.
    // Unlike the box, line and text helpers it takes a box of its own and leaves g_lngSelX alone.
    void putGrid(std::int32_t y) {
        GridInfo info;
        const GridBox box{1000, y, 500, 300};
        const auto text = MakeDefaultGridInfo(box, s.g_lngTextAttr, info);
        ASSERT_TRUE(text.has_value());
        const QByteArray bytes = text->toLatin1();
        ASSERT_EQ(zevGridPutInfo(engine.handle(), box[0], box[1], box[2], box[3], static_cast<std::int32_t>(bytes.size()), 1,
                                 128, 0, 0, -1, 100, 100, 0, 0xFFFFFF, bytes.constData()),
                  0);
    }
    // Makes a triangle with corners at x 1000, 1400 and 1200, which is 400 wide and 300 high. The
    // points must be pushed before polygonPut, which receives no coordinates itself.
    void putPolygon(std::int32_t y) {
        ASSERT_EQ(engine.pushPolygonPoint(0, 0, 0, 1, 1), 0);
        ASSERT_EQ(engine.pushPolygonPoint(1000, y, 1, 1, 1), 0);
        ASSERT_EQ(engine.pushPolygonPoint(1400, y, 2, 1, 1), 0);
        ASSERT_EQ(engine.pushPolygonPoint(1200, y + 300, 3, 1, 1), 0);
        GetPolygonInfo(s, s.g_udtPolygonInfo);
        ASSERT_EQ(engine.polygonPut(s.g_udtPolygonInfo, s.g_udtEffectInfo), 0);
    }
    void putAll() {
        putBox(kBoxRow);
        putLine(kLineRow);
        putText(kTextRow);
        putGrid(kGridRow);
        putPolygon(kPolygonRow);
    }
    // Selects the objects of one row alone; their number.
    std::int32_t selectRow(std::int32_t y) {
        std::int32_t kind = 0;
        // Starts 500 above the row and is 1500 high, so for y = 3000 it spans 2500 to 4000 and
        // reaches neither the row at 1000 nor the one at 5000.
        return engine.objectsSelect(kind, {0, y - 500, 8000, 1500});
    }
    // Sets the edit state by hand, since the engine call knows nothing of it: 210 for two or more
    // objects, otherwise 0.
    std::int32_t selectAll() {
        std::int32_t kind = 0;
        const std::int32_t n = engine.objectsSelectAll(kind);
        s.g_lngEditState = n >= 2 ? 210 : 0;
        return n;
    }
    GridRead grid() {
        GridRead g;
        // EXPECT and not ASSERT, because an ASSERT returns without a value and cannot be used in a
        // function that has to return one.
        EXPECT_EQ(zevGridGetInfo(engine.handle(), &g.x, &g.y, &g.width, &g.height, &g.length, &g.field, &g.charPitch,
                                 &g.bold, &g.italic, &g.font, &g.size, &g.ratio, &g.fore, &g.back),
                  0);
        return g;
    }
    // Callers compare the number before and after a change, so its starting value does not matter.
    std::int32_t undoEntries() { return zevDbgUndoGet(engine.handle(), kEditEngineUndoEntries); }
    int redraws() const { return static_cast<int>(fakes.log.calls.count(QStringLiteral("RedrawCanvas()"))); }

    LinkedEngineApi engine;
    DesignerState s;
    FakePorts ports;
    FakeNeighbours fakes;
    AttributeSetterServices setter;
    BoxInfo box{};
    LineInfo line{};
    TextInfo text{};
    ExtAttrBlock ext{};
};

}  // namespace

// Sends one width to a selection of five kinds and reads each kind back from its own row.
TEST_F(EditThroughEngine, WidthOfAnAreaReachesEveryKindButThePolygon) {
    putAll();
    ASSERT_EQ(selectAll(), 5);
    ChangeSelectedAttributes(s, engine, setter, kAttrWidth, 700);
    EXPECT_EQ(s.g_lngModified, 1);
    // One redraw covers the complete area, not one for each object changed.
    EXPECT_EQ(redraws(), 1);

    ASSERT_EQ(selectRow(kBoxRow), 1);
    ASSERT_EQ(engine.boxGet(box, ext), 0);
    EXPECT_EQ(box.width, 700);
    ASSERT_EQ(selectRow(kLineRow), 1);
    ASSERT_EQ(engine.lineGet(line, ext), 0);
    EXPECT_EQ(line.dx, 700);  // a line's x extent
    EXPECT_EQ(line.dy, 200);
    ASSERT_EQ(selectRow(kTextRow), 1);
    ASSERT_EQ(engine.textGet(text, ext), 0);
    EXPECT_EQ(text.width, 700);
    ASSERT_EQ(selectRow(kGridRow), 1);
    EXPECT_EQ(grid().width, 700);
    ASSERT_EQ(selectRow(kPolygonRow), 1);
    TwipsBox polygon;
    std::int32_t points = 0;
    PolygonInfo info{};
    ASSERT_EQ(engine.polygonGet(polygon, points, info, ext), 0);
    // The width it was made with, 1400 - 1000; the 700 did not reach it.
    EXPECT_EQ(polygon.width, 400);
}

TEST_F(EditThroughEngine, PitchCodesReachTextsAndGridsEachTheirOwnField) {
    putText(kTextRow);
    putGrid(kGridRow);
    ASSERT_EQ(selectAll(), 2);
    // The character pitch goes first on purpose. If the line pitch sent next landed in the same
    // grid field, it would replace 140 with 150 and the last check would fail.
    ChangeSelectedAttributes(s, engine, setter, kAttrCharPitch, 140);
    ChangeSelectedAttributes(s, engine, setter, kAttrLinePitch, 150);
    ASSERT_EQ(selectRow(kTextRow), 1);
    ASSERT_EQ(engine.textGet(text, ext), 0);
    EXPECT_EQ(text.charPitch, 140);
    EXPECT_EQ(text.linePitch, 150);
    ASSERT_EQ(selectRow(kGridRow), 1);
    EXPECT_EQ(grid().charPitch, 140) << "the line pitch must not land in the grid's character pitch";
}

TEST_F(EditThroughEngine, OneLineIsSentWholeAndASecondEqualSendChangesNothing) {
    putLine(kLineRow);
    s.g_lngEditState = 142;
    // The colour is set in the state as well as passed along, because a single line is sent as a
    // whole record and not as one changed attribute.
    s.g_lngForeColor.ForeColor = 0x0000FF;
    const std::int32_t before = undoEntries();
    ChangeSelectedAttributes(s, engine, setter, kAttrForeColor, 0x0000FF);
    ASSERT_EQ(engine.lineGet(line, ext), 0);
    EXPECT_EQ(line.lineColor, 0x0000FF);
    const std::int32_t after = undoEntries();
    // Asks for more entries and not for an exact number, so the test does not depend on how many
    // entries a step takes.
    EXPECT_GT(after, before);
    // The engine answers -1 to the same record: no step, but the area is redrawn again.
    ChangeSelectedAttributes(s, engine, setter, kAttrForeColor, 0x0000FF);
    EXPECT_EQ(undoEntries(), after);
    EXPECT_EQ(redraws(), 2);

    // Alignment means nothing to a box: no flag, no redraw.
    putBox(kBoxRow);
    s.g_lngEditState = 155;
    s.g_lngModified = 0;
    ChangeSelectedAttributes(s, engine, setter, kAttrTextPlace, 2);
    // Cleared just above, so a 0 here shows that an attribute without meaning for the object does
    // not mark the form as changed.
    EXPECT_EQ(s.g_lngModified, 0);
    EXPECT_EQ(redraws(), 2);
}

TEST_F(EditThroughEngine, EffectsCodeRecordsAStepAndRedrawsTheShadowRoom) {
    putBox(kBoxRow);
    putText(kTextRow);
    ASSERT_EQ(selectAll(), 2);
    // Set after the put helpers, which overwrite it. With H = 300 the expected clip is 6000 - 1500
    // = 4500, 3000 - 300 = 2700, 500 + 3000 = 3500 and 3 * 300 = 900.
    s.g_lngSelX = {6000, 3000, 500, 300};
    TwipsBox clip;
    // Copies the dirty rectangle while the redraw runs, which is when it has to be right; a later
    // step may change it.
    fakes.canvas.onRedrawCanvas = [&] { clip = {s.g_lngDirtyRect[0], s.g_lngDirtyRect[1], s.g_lngDirtyRect[2], s.g_lngDirtyRect[3]}; };
    const std::int32_t before = undoEntries();
    ChangeSelectedAttributes(s, engine, setter, kAttrEffects, s.FillPattern);
    EXPECT_GT(undoEntries(), before);
    // X - 5H, Y - H, W + 10H, 3H.
    EXPECT_EQ(clip, (TwipsBox{4500, 2700, 3500, 900}));
}

TEST_F(EditThroughEngine, AFullLogAndNoLeaveTheAreaAsItWas) {
    putBox(kBoxRow);
    putLine(kLineRow);
    // With no room for undo records, the first attempt to record a step finds the log full, so the
    // question appears without having to fill the log.
    ASSERT_EQ(engine.putUndoBufferSize(0), 0);
    ASSERT_EQ(selectAll(), 2);
    ports.messages.answers = {MessageAnswer::No, MessageAnswer::Yes};
    ChangeSelectedAttributes(s, engine, setter, kAttrForeColor, 0x00FF00);
    ASSERT_EQ(selectRow(kBoxRow), 1);
    ASSERT_EQ(engine.boxGet(box, ext), 0);
    // The box still has the colour it was made with, so the answer No kept the change from
    // reaching the engine's record.
    EXPECT_EQ(box.foreColor, s.g_lngForeColor.ForeColor);
    // Yes changes without a step.
    ASSERT_EQ(selectAll(), 2);
    ChangeSelectedAttributes(s, engine, setter, kAttrForeColor, 0x00FF00);
    ASSERT_EQ(selectRow(kBoxRow), 1);
    ASSERT_EQ(engine.boxGet(box, ext), 0);
    EXPECT_EQ(box.foreColor, 0x00FF00);
    EXPECT_EQ(ports.messages.shown.size(), 2u);
}

// Moves a single box by the plain step of 15, then a two-object area by the grid step.
TEST_F(EditThroughEngine, ArrowKeysMoveTheBoxAndTheArea) {
    putBox(kBoxRow);
    s.g_lngEditState = 152;
    s.g_lngSelX = {1000, kBoxRow, 500, 300};
    NudgeServices nudge{&ports.messages, &ports.screen, &fakes.canvas, &fakes.panels, {}, {}};
    ASSERT_TRUE(MainForm_KeyDown(s, engine, nudge, kKeyRight, 0));
    ASSERT_EQ(engine.boxGet(box, ext), 0);
    EXPECT_EQ(box.x, 1015);

    putLine(kLineRow);
    ASSERT_EQ(selectAll(), 2);
    // Covers both objects: from the box at 1000 down to the end of the line at 3000 + 200, which
    // makes a height of 2200.
    s.g_lngSelX = {1000, kBoxRow, 500, 2200};
    s.g_lngGridAttachMode = 2;
    // The pitch is a hundred times the step it produces: 14400 moves the area by 144, so the line
    // goes from 3000 to 3144.
    s.g_lngGridPitchX = 14400;
    ASSERT_TRUE(MainForm_KeyDown(s, engine, nudge, kKeyDown, 0));
    ASSERT_EQ(selectRow(kLineRow), 1);
    ASSERT_EQ(engine.lineGet(line, ext), 0);
    EXPECT_EQ(line.y, kLineRow + 144) << "one horizontal grid step, also downwards";
}

TEST_F(EditThroughEngine, CutThenPastePutsTheObjectsBackMovedAndLockEmptiesTheLog) {
    // The cut and paste below need the system clipboard, which exists only with a running GUI
    // application.
    ASSERT_NE(QGuiApplication::clipboard(), nullptr);
    EditCommandServices services;
    services.ports = ports.ports();
    services.neighbours = fakes.neighbours();
    services.setStateFromObject = [this](std::int32_t count, std::int32_t kind) {
        s.g_lngEditState = count >= 2 ? 210 : kind * 10 + 5;
    };
    services.selectDrawTool = [this](std::int32_t code) { s.g_lngEditState = code; };
    EditCommands commands(s, engine, services);

    putBox(kBoxRow);
    s.g_lngEditState = 152;
    commands.m_subCmdEditCut();
    // The cut clears the last digit, 152 to 150, as the delete does for a state that does not end
    // in 5.
    EXPECT_EQ(s.g_lngEditState, 150);
    EXPECT_EQ(engine.boxGet(box, ext), -1) << "the box is gone";
    std::int32_t kind = 0;
    // Accepts 0 and negative answers alike, since either one means that nothing was selected.
    EXPECT_LE(engine.objectsSelectAll(kind), 0);

    const QString clipText = QGuiApplication::clipboard()->text();
    EXPECT_FALSE(clipText.isEmpty()) << "the cut objects travel through the system clipboard";

    commands.m_subCmdEditPaste();
    EXPECT_EQ(s.g_lngEditState, 155);
    ASSERT_EQ(engine.boxGet(box, ext), 0);
    // The paste lands 120 to the right of and below the original, so 1000 becomes 1120 and the
    // copy does not hide what lies beneath.
    EXPECT_EQ(box.x, 1120);
    EXPECT_EQ(box.y, kBoxRow + 120);
    EXPECT_EQ(ports.beep.count, 0);

    // Text that is no object clip text pastes nothing, without a beep or a message.
    QGuiApplication::clipboard()->setText(QStringLiteral("just words"));
    commands.m_subCmdEditPaste();
    EXPECT_EQ(s.g_lngEditState, 155);
    // Selecting everything serves as a count: the box pasted before is still the one object on the
    // page.
    EXPECT_EQ(engine.objectsSelectAll(kind), 1);
    EXPECT_EQ(ports.beep.count, 0);
    EXPECT_TRUE(ports.messages.shown.empty());

    // After a lock nothing can be undone: a beep, and nothing selected.
    ports.messages.answers = {MessageAnswer::Yes};
    commands.m_subCmdEditLockAll();
    commands.m_subCmdEditUndo();
    // The first beep of the test; the cut and both pastes were silent.
    EXPECT_EQ(ports.beep.count, 1);
    EXPECT_EQ(s.g_lngEditState, 0);
    EXPECT_LE(engine.objectsSelectAll(kind), 0) << "locked objects cannot be selected";
}

TEST_F(EditThroughEngine, TheMainWindowSeesTheArrowBeforeItsControls) {
    putBox(kBoxRow);
    ToolRegistry tools;
    ui::MainWindow window(engine, s, ports.ports(), tools);
    window.show();
    // The window has to be on screen before key events are sent to it.
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&window));
    s.g_lngEditState = 152;
    // The rectangle is the box's own, so the designer state and the engine agree on what the arrow
    // key moves.
    s.g_lngSelX = {1000, kBoxRow, 500, 300};
    QTest::keyClick(&window, Qt::Key_Right);
    ASSERT_EQ(engine.boxGet(box, ext), 0);
    EXPECT_EQ(box.x, 1015);
    // A key sent to a control moves once, though it passes on to the window.
    QTest::keyClick(window.statusBar(), Qt::Key_Right);
    QTest::keyClick(window.statusBar(), Qt::Key_Down);
    ASSERT_EQ(engine.boxGet(box, ext), 0);
    // Two presses of 15, one sent to the window and one to its status bar. If the second were
    // handled by the control and again by the window, this would read 1045.
    EXPECT_EQ(box.x, 1030);
    EXPECT_EQ(box.y, kBoxRow + 15);
    EXPECT_EQ(s.g_lngModified, 1);

    // The Edit tools reach their commands: delete through the toolbar.
    tools.userClick(QStringLiteral("ID_Edit6"));
    EXPECT_EQ(engine.boxGet(box, ext), -1);
    // The same result as calling the delete directly: 152 loses its last digit.
    EXPECT_EQ(s.g_lngEditState, 150);
}
