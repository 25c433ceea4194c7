// The drawing-tool choice and the step to the next object below, on fakes.
#include <gtest/gtest.h>

#include "designer/core/canvas/drawing_tools.h"
#include "designer/core/canvas/tool_choice.h"
#include "designer/core/shell/tool_registry.h"
#include "designer/core/state/designer_state.h"
#include "designer/fakes/fake_engine_api.h"
#include "designer/fakes/fake_neighbours.h"
#include "designer/fakes/fake_ports.h"

using namespace rpt::designer;

namespace {

struct ToolChoiceFixture {
    DesignerState s;
    FakeEngineApi engine;
    ToolRegistry tools;
    FakeNeighbours fakes;
    FakePorts ports;
    DrawingTools drawing{s, engine, tools, {&fakes.panels, {}}};
    ToolChoice choice{s, engine, drawing,
                      {&fakes.canvas, &fakes.panels, &ports.cursor, &ports.beep, &ports.messages,
                       [this] { fakes.log.add("refreshCanvas"); }}};
    // The engine calls made when the canvas was redrawn, once per redraw.
    std::vector<std::vector<std::string>> engineAtRedraw;

    ToolChoiceFixture() {
        fakes.panels.onSetObjectKind = [this](std::int32_t code) { s.g_lngEditState = code < 0 ? 0 : code; };
        fakes.canvas.onRedrawCanvas = [this] { engineAtRedraw.push_back(engine.callNames()); };
    }
};

}  // namespace

// Each id arms its code and leaves nothing selected; the panel and the whole canvas show it.
// Ids compare exactly: a wrong case, the option and list tools and unknown ids arm nothing but
// still drop the selection.
TEST(ToolChoice, EachIdArmsItsCodeAndEveryIdDropsTheSelectionAndRedraws) {
    struct Case {
        const char* id;
        std::int32_t state;
        std::int16_t fieldKind;
    };
    const Case cases[] = {
        {"ID_Select", 0, 7},    {"ID_Line", 140, 7},     {"ID_Rect", 150, 7},      {"ID_Circle", 160, 7},
        {"ID_Arc", 170, 7},     {"ID_Polygon", 180, 7},  {"ID_Text", 190, 7},      {"ID_Image", 120, 7},
        {"ID_TextField", 200, 1}, {"ID_Check", 200, 2},  {"ID_Grid", 90, 7},       {"ID_Barcode", 110, 7},
        {"ID_Graph", 130, 7},   {"ID_Option", 155, 7},   {"ID_List", 155, 7},      {"id_rect", 155, 7},
        {"ID_Rect ", 155, 7},   {"", 155, 7},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.id);
        ToolChoiceFixture f;
        f.s.g_lngEditState = 155;
        f.s.g_intFieldKind = 7;
        f.s.g_intParamBusy = -1;
        f.s.g_lngDirtyRect = {10, 20, 30, 40};
        f.ports.cursor.current = PointerShape::Hourglass;
        f.choice.m_subSelectTool(QString::fromLatin1(c.id));
        EXPECT_EQ(f.s.g_lngEditState, c.state);
        EXPECT_EQ(f.s.g_intFieldKind, c.fieldKind);
        EXPECT_EQ(f.s.g_intParamBusy, 0);
        EXPECT_EQ(f.ports.cursor.current, PointerShape::Default);
        EXPECT_EQ(f.s.g_lngDirtyRect, (std::array<std::int32_t, 4>{0, 0, 0, 0}));
        const bool arms = DrawToolCode(QString::fromLatin1(c.id)) >= 0;
        QStringList expected{QStringLiteral("CommitTextInput()")};
        if (arms) expected << QStringLiteral("SetObjectKind(%1)").arg(c.state);
        expected << QStringLiteral("g_subSetParamWindow()") << QStringLiteral("ShowDefaultProperties()")
                 << QStringLiteral("RedrawCanvas()");
        EXPECT_EQ(f.fakes.log.calls, expected);
        // The selection is dropped and the clip cleared before the redraw.
        ASSERT_EQ(f.engineAtRedraw.size(), 1u);
        EXPECT_EQ(f.engineAtRedraw[0], (std::vector<std::string>{"zevObjectsUnselect", "zevPutClipInfo"}));
        if (arms && c.state != 0) {
            EXPECT_EQ(f.tools.tool(QString::fromLatin1(c.id)).state, 1);
        }
    }
}

TEST(ToolChoice, FieldKindPolygonRestartAndTheSameToolAgain) {
    ToolChoiceFixture f;
    f.choice.m_subSelectTool(QStringLiteral("ID_TextField"));
    f.choice.m_subSelectTool(QStringLiteral("ID_Check"));
    EXPECT_EQ(f.s.g_lngEditState, 200);
    EXPECT_EQ(f.s.g_intFieldKind, 2);
    EXPECT_EQ(f.tools.tool(QStringLiteral("ID_Check")).state, 1);

    // A polygon half drawn is given up; other tools leave the count alone.
    f.s.g_lngEditState = 181;
    f.s.g_lngPolyCount = 4;
    f.choice.m_subSelectTool(QStringLiteral("ID_Line"));
    EXPECT_EQ(f.s.g_lngPolyCount, 4);
    f.choice.m_subSelectTool(QStringLiteral("ID_Polygon"));
    EXPECT_EQ(f.s.g_lngEditState, 180);
    EXPECT_EQ(f.s.g_lngPolyCount, 0);

    // The tool already armed: still unselected and redrawn.
    f.engineAtRedraw.clear();
    f.choice.m_subSelectTool(QStringLiteral("ID_Polygon"));
    EXPECT_EQ(f.s.g_lngEditState, 180);
    EXPECT_EQ(f.engineAtRedraw.size(), 1u);
}

// A refused commit of the open text entry keeps the old tool, the selection and the canvas.
TEST(ToolChoice, ARefusedCommitKeepsTheOldTool) {
    ToolChoiceFixture f;
    f.s.g_lngEditState = 191;
    f.s.g_intParamBusy = -1;
    f.fakes.canvas.commitAnswer = false;
    f.choice.m_subSelectTool(QStringLiteral("ID_Rect"));
    EXPECT_EQ(f.s.g_lngEditState, 191);
    EXPECT_EQ(f.s.g_intParamBusy, -1);
    EXPECT_EQ(f.fakes.log.calls, QStringList{QStringLiteral("CommitTextInput()")});
    EXPECT_TRUE(f.engine.calls().empty());
}

// The step below starts from the stored pair at the last select-tool press: a probe, then the
// selection dropped and the same query again, whose object becomes the selection.
TEST(ToolChoice, TheNextObjectBelowIsFoundFromTheStoredPair) {
    ToolChoiceFixture f;
    f.s.g_lngEditState = 155;
    f.s.g_lngSelectDownX = 700;
    f.s.g_lngSelectDownY = 800;
    f.s.g_lngHitKind = 15;
    f.s.g_lngHitIndex = 3;
    f.engine.hitIndex = 2;
    f.engine.scriptResult("zevCursorGetObjectInfo", 16);  // probe: a circle below
    f.engine.scriptResult("zevCursorGetObjectInfo", 16);
    f.choice.mnuToolNext_Click();
    EXPECT_EQ(f.engine.callNames(),
              (std::vector<std::string>{"zevCursorGetObjectInfo", "zevObjectsUnselect", "zevCursorGetObjectInfo"}));
    for (const auto& call : f.engine.calls())
        if (call.name == "zevCursorGetObjectInfo") {
            EXPECT_EQ(call.numbers, (std::vector<std::int32_t>{f.engine.handle(), 700, 800, 15}));
        }
    EXPECT_EQ(f.s.g_lngHitKind, 16);
    EXPECT_EQ(f.s.g_lngHitIndex, 2);
    EXPECT_EQ(f.s.g_lngEditState, 165);
    EXPECT_EQ(f.fakes.log.calls, (QStringList{QStringLiteral("ShowObjectProperties(16)"), QStringLiteral("SetObjectKind(165)"),
                                              QStringLiteral("ShowDefaultProperties()"),
                                              QStringLiteral("g_subSetParamWindow()"), QStringLiteral("RedrawCanvas()"),
                                              QStringLiteral("refreshCanvas()")}));
    EXPECT_EQ(f.ports.beep.count, 0);
}

TEST(ToolChoice, TheStepBelowBeepsReportsOrOnlyRepaints) {
    {  // nothing below the last object hit: a beep, the selection and the canvas stay
        ToolChoiceFixture f;
        f.s.g_lngEditState = 205;
        f.s.g_lngHitKind = 20;
        f.choice.mnuToolNext_Click();
        EXPECT_EQ(f.ports.beep.count, 1);
        EXPECT_EQ(f.engine.callNames(), std::vector<std::string>{"zevCursorGetObjectInfo"});
        EXPECT_TRUE(f.fakes.log.calls.isEmpty());
        EXPECT_EQ(f.s.g_lngHitKind, 20);
    }
    {  // the probe found one, the second query none: the warning, and nothing repainted
        ToolChoiceFixture f;
        f.s.g_lngEditState = 15;
        f.engine.scriptResult("zevCursorGetObjectInfo", 15);
        f.choice.mnuToolNext_Click();
        ASSERT_EQ(f.ports.messages.shown.size(), 1u);
        EXPECT_EQ(f.ports.messages.shown[0],
                  (MessageRequest{kSelectBelowError, kMessageTitle, MessageIcon::Exclamation, MessageButtons::Ok}));
        EXPECT_TRUE(f.fakes.log.calls.isEmpty());
    }
    for (std::int32_t state : {0, 1, 152, 210, 1155}) {  // not one selected object: only a repaint
        SCOPED_TRACE(state);
        ToolChoiceFixture f;
        f.s.g_lngEditState = state;
        f.choice.mnuToolNext_Click();
        EXPECT_TRUE(f.engine.calls().empty());
        EXPECT_EQ(f.fakes.log.calls, (QStringList{QStringLiteral("RedrawCanvas()"), QStringLiteral("refreshCanvas()")}));
        EXPECT_EQ(f.s.g_lngEditState, state);
    }
}
