// Arming drawing tools, the edit state of a selected object and the hover pointer, on fakes.
#include <gtest/gtest.h>

#include <optional>
#include <set>

#include "designer/core/canvas/drawing_tools.h"
#include "designer/core/shell/tool_registry.h"
#include "designer/core/state/designer_state.h"
#include "designer/fakes/fake_engine_api.h"
#include "designer/fakes/fake_neighbours.h"

using namespace rpt::designer;

namespace {

// Drives the drawing-tool logic one call at a time on a fresh fixture and compares what the call
// leaves in the designer state, the tool registry, the recorded pointer and the call logs. The
// fixture feeds the fakes' effects back into the shared state, so a call that goes through the
// properties panel changes the edit state as the tests expect. Tables seed the state with marker
// values such as 999, 77 or -7, which tells a field that was left alone from one that was written.
// The ids below are the tools pressedTools() asks about; a tool must be listed for a stray press
// to be caught.
const char* const kDrawTools[] = {"ID_Select", "ID_Grid",  "ID_Barcode", "ID_Image",     "ID_Graph",
                                  "ID_Line",   "ID_Rect",  "ID_Circle",  "ID_Arc",       "ID_Polygon",
                                  "ID_Text",   "ID_Check", "ID_TextField"};

// Records the tool-suppress flag whenever the toolbar is told of a change.
class SuppressProbe final : public ToolView {
public:
    // Keeps a reference to the state, so the state must outlive the probe.
    explicit SuppressProbe(const DesignerState& s) : s_(s) {}
    std::vector<std::int16_t> seen;
    // Reads the flag at the moment of the notification. After SelectDrawTool returns the flag is 0
    // again, so a check made afterwards could not show that it was raised.
    void toolsChanged(const std::set<QString>&) override { seen.push_back(s_.g_intToolSuppress); }
    void bandsChanged(const std::set<QString>&) override {}
    void controlEnabledChanged(bool) override {}

private:
    const DesignerState& s_;
};

struct DrawingToolsFixture {
    DesignerState s;
    FakeEngineApi engine;
    ToolRegistry tools;
    FakeNeighbours fakes;
    std::optional<PointerShape> pointer;  // the canvas pointer last set, if any
    // Declared last because members are initialised in declaration order and this one is built
    // from the state, engine, registry and panel fake above. The pointer lambda captures this, so
    // the fixture must stay where it was built and not be copied or moved.
    DrawingTools drawing{s, engine, tools, {&fakes.panels, [this](PointerShape p) { pointer = p; }}};

    DrawingToolsFixture() {
        // The panel's SetObjectKind is the one writer of the edit state; it turns negatives into 0.
        fakes.panels.onSetObjectKind = [this](std::int32_t code) { s.g_lngEditState = code < 0 ? 0 : code; };
    }
    // Gathers the pressed tools into a set, so an expected value states the complete result: a
    // missing press and an extra press both fail, and the order of the ids does not matter.
    std::set<QString> pressedTools() const {
        std::set<QString> out;
        for (const char* id : kDrawTools)
            if (tools.tool(QLatin1String(id)).state == 1) out.insert(QLatin1String(id));
        return out;
    }
};

}  // namespace

// Runs SelectDrawTool for codes with a tool, codes without one and a negative code. Code 200 is
// the one that also looks at the field kind: kind 1 presses ID_TextField and kind 2 presses
// ID_Check.
TEST(DrawingTools, SelectDrawToolArmsTheToolOfTheCode) {
    struct {
        std::int32_t code;
        std::int16_t fieldKind;
        std::int32_t state;
        // An empty value means the pointer callback must not run at all, which differs from a row
        // that expects the Default shape to be set.
        std::optional<PointerShape> pointer;
        std::set<QString> pressed;
    } cases[] = {
        {0, 1, 0, PointerShape::Default, {"ID_Select"}},
        {150, 1, 150, PointerShape::Cross, {"ID_Rect"}},
        {180, 1, 180, PointerShape::Cross, {"ID_Polygon"}},
        {200, 1, 200, PointerShape::Cross, {"ID_TextField"}},
        {200, 2, 200, PointerShape::Cross, {"ID_Check"}},
        {75, 1, 75, std::nullopt, {}},  // no tool of its own: only the edit state
        {-5, 1, 0, std::nullopt, {}},   // the edit state is 0, yet the selection tool is not pressed
    };
    for (const auto& c : cases) {
        DrawingToolsFixture f;
        // 999 is no expected result, so the rows that end in 0 prove that the state was written
        // and did not just start there.
        f.s.g_lngEditState = 999;
        f.s.g_intFieldKind = c.fieldKind;
        f.drawing.SelectDrawTool(c.code);
        EXPECT_EQ(f.s.g_lngEditState, c.state) << c.code;
        EXPECT_EQ(f.pointer, c.pointer) << c.code;
        EXPECT_EQ(f.pressedTools(), c.pressed) << c.code;
        // The suppress flag has to be back at 0 on the paths that press no tool as well, or later
        // tool clicks would stay suppressed.
        EXPECT_EQ(f.s.g_intToolSuppress, 0) << c.code;
    }
}

// Watches the toolbar from inside its change notification, where the suppress flag must read -1.
TEST(DrawingTools, TheToolbarChangesWhileToolClicksAreSuppressed) {
    DrawingToolsFixture f;
    SuppressProbe probe(f.s);
    f.tools.addView(&probe);
    f.drawing.SelectDrawTool(160);
    // Comparing the complete list also fixes the number of notifications: one call to
    // SelectDrawTool gives one change, not one for the tool released and another for the tool
    // pressed.
    EXPECT_EQ(probe.seen, (std::vector<std::int16_t>{-1}));
    EXPECT_EQ(f.s.g_intToolSuppress, 0);
    // The probe is destroyed before the fixture, so the registry has to drop its pointer here.
    f.tools.removeView(&probe);
}

// Checks the mapping from object type to selected state. Usually it is type * 10 + 5, so 9 gives
// 95 and 18 gives 185. Type 10 takes the big type instead: 11 gives 115, 12 gives 125, and both 13
// and the unknown 99 give 135. Type 21 gives 210 and skips ShowObjectProperties. The result is -1
// for a type in the table and 0 for one outside it.
TEST(DrawingTools, SelectStateFromTypeGivesTheSelectedState) {
    struct {
        std::int32_t type, bigType;
        std::int32_t result, state;
        QStringList calls;
    } cases[] = {
        {1, 0, -1, 15, {"ShowObjectProperties(1)", "SetObjectKind(15)", "ShowDefaultProperties()"}},
        {9, 0, -1, 95, {"ShowObjectProperties(9)", "SetObjectKind(95)", "ShowDefaultProperties()"}},
        {10, 11, -1, 115, {"ShowObjectProperties(10)", "SetObjectKind(115)", "ShowDefaultProperties()"}},
        {10, 12, -1, 125, {"ShowObjectProperties(10)", "SetObjectKind(125)", "ShowDefaultProperties()"}},
        {10, 13, -1, 135, {"ShowObjectProperties(10)", "SetObjectKind(135)", "ShowDefaultProperties()"}},
        {10, 99, -1, 135, {"ShowObjectProperties(10)", "SetObjectKind(135)", "ShowDefaultProperties()"}},
        {14, 0, -1, 145, {"ShowObjectProperties(14)", "SetObjectKind(145)", "ShowDefaultProperties()"}},
        {18, 0, -1, 185, {"ShowObjectProperties(18)", "SetObjectKind(185)", "ShowDefaultProperties()"}},
        {20, 0, -1, 205, {"ShowObjectProperties(20)", "SetObjectKind(205)", "ShowDefaultProperties()"}},
        {21, 0, -1, 210, {"SetObjectKind(210)", "ShowDefaultProperties()"}},
        // Types outside the table change nothing.
        {2, 0, 0, 77, {}},
        {13, 0, 0, 77, {}},
        {22, 0, 0, 77, {}},
        {-1, 0, 0, 77, {}},
    };
    for (const auto& c : cases) {
        DrawingToolsFixture f;
        // 77 is no state the table can produce, so finding it again shows that an unknown type
        // wrote nothing.
        f.s.g_lngEditState = 77;
        f.s.g_lngBigType = c.bigType;  // as ShowObjectProperties (10) would have read it
        EXPECT_EQ(f.drawing.SelectStateFromType(c.type), c.result) << c.type;
        EXPECT_EQ(f.s.g_lngEditState, c.state) << c.type;
        // The log is compared in order: the properties are shown first, then the kind is set, then
        // the defaults are shown.
        EXPECT_EQ(f.fakes.log.calls, c.calls) << c.type;
    }
}

// Type 21 replaces the selection rectangle with the box the engine reports. The four numbers
// differ from one another, so a swapped coordinate would show.
TEST(DrawingTools, SeveralObjectsTakeTheBoundingBoxOfTheSelection) {
    DrawingToolsFixture f;
    f.s.g_lngSelX = {1, 2, 3, 4};
    f.engine.areaBox = {500, 600, 7000, 800};
    f.drawing.SelectStateFromType(21);
    EXPECT_EQ(f.s.g_lngSelX, (std::array<std::int32_t, 4>{500, 600, 7000, 800}));
    EXPECT_EQ(f.engine.callNames(), (std::vector<std::string>{"zevAreaGetSize"}));

    // A refused box read leaves the current box, and the state still follows.
    DrawingToolsFixture g;
    g.s.g_lngSelX = {1, 2, 3, 4};
    g.engine.areaBox = {500, 600, 7000, 800};
    g.engine.scriptResult("zevAreaGetSize", -1);
    // The result is -1 here as well, because it says that the type was handled and not that the
    // box was read.
    EXPECT_EQ(g.drawing.SelectStateFromType(21), -1);
    EXPECT_EQ(g.s.g_lngSelX, (std::array<std::int32_t, 4>{1, 2, 3, 4}));
    EXPECT_EQ(g.s.g_lngEditState, 210);
}

// Maps the engine's hit code to a pointer shape. Hits 100 to 148 are grid borders, whose shape
// follows the grid's Vertical flag: 1 gives SizeNS and 0 gives SizeWE. Both ends of that range are
// tested, and 99 and 149 just outside it fall through to the edit state. There 142 and 202 give
// the crosshair, 15, 95 and 210 give the arrow, and 0 and 141 leave the pointer alone.
TEST(DrawingTools, HoverPointerShowsThePartUnderTheCursor) {
    constexpr auto none = std::nullopt;
    struct {
        std::int32_t hit, vertical, editState;
        std::optional<PointerShape> pointer;
    } cases[] = {
        {1, 0, 0, PointerShape::SizeNWSE},  {3, 0, 0, PointerShape::SizeNWSE},
        {2, 0, 0, PointerShape::SizeNESW},  {4, 0, 0, PointerShape::SizeNESW},
        {9, 0, 0, PointerShape::SizeNS},    {10, 0, 0, PointerShape::SizeNS},
        {11, 0, 0, PointerShape::SizeWE},   {12, 0, 0, PointerShape::SizeWE},
        {13, 0, 0, PointerShape::Size},     {21, 0, 0, PointerShape::Cross},
        {22, 0, 0, PointerShape::Cross},    {23, 0, 0, PointerShape::Size},
        {31, 0, 0, PointerShape::Size},     {32, 0, 0, PointerShape::Cross},
        {41, 0, 0, PointerShape::Cross},    {42, 0, 0, PointerShape::Cross},
        {51, 0, 0, PointerShape::Cross},    {52, 0, 0, PointerShape::Cross},
        {53, 0, 0, PointerShape::Cross},    {54, 0, 0, PointerShape::Size},
        {55, 0, 0, PointerShape::Size},
        {100, 1, 0, PointerShape::SizeNS},  {100, 0, 0, PointerShape::SizeWE},
        {148, 1, 0, PointerShape::SizeNS},  {148, 0, 0, PointerShape::SizeWE},
        // Anything else falls to the edit state: the crosshair while a new object keeps its tool,
        // the arrow over existing selections, unchanged otherwise.
        {149, 0, 95, PointerShape::Default}, {149, 0, 0, none},
        {-1, 0, 142, PointerShape::Cross},  {-1, 0, 0, none},
        {0, 0, 202, PointerShape::Cross},   {-2, 0, 210, PointerShape::Default},
        {24, 0, 15, PointerShape::Default}, {99, 0, 141, none},
    };
    for (const auto& c : cases) {
        DrawingToolsFixture f;
        f.s.g_lngEditState = c.editState;
        f.s.g_lngGridAttr.Vertical = c.vertical;
        f.engine.scriptResult("zevCursorCheckSelectObject", c.hit);
        f.drawing.SetHoverPointer(1200, 3400);
        EXPECT_EQ(f.pointer, c.pointer) << c.hit << " in state " << c.editState;
        // Stops the test if the number of engine calls is not one, since the next line indexes the
        // first call.
        ASSERT_EQ(f.engine.calls().size(), 1u);
        // The cursor position must reach the engine unchanged, x before y; two different values
        // make a swap visible.
        EXPECT_EQ(f.engine.calls()[0].numbers, (std::vector<std::int32_t>{0, 1200, 3400})) << c.hit;
    }
}

// A border hit stores hit - 100 as the border number, so 148 gives 48 and 100 gives 0. The cell
// sizes go to the V pair when Vertical is 1 and to the plain pair when it is 0, and the other pair
// keeps its value. The sizes are stored for the hits 99 and 149 too, where the border number
// stays.
TEST(DrawingTools, HoverOnAGridBorderKeepsItsNumberAndTheCellSizesOfTheDirection) {
    struct {
        std::int32_t hit, vertical;
        std::int32_t border;
        std::array<std::int32_t, 4> sizes;  // before, after, before V, after V
    } cases[] = {
        {148, 1, 48, {-7, -7, 300, 450}},
        {100, 0, 0, {300, 450, -7, -7}},
        {149, 0, -3, {300, 450, -7, -7}},  // no border: the number stays
        {99, 1, -3, {-7, -7, 300, 450}},
    };
    for (const auto& c : cases) {
        DrawingToolsFixture f;
        // The marker is negative because 0 is a real border number, the one that hit 100 gives.
        f.s.g_lngGridBorder = -3;
        f.s.g_lngGridSizeBefore = f.s.g_lngGridSizeAfter = f.s.g_lngGridSizeBeforeV = f.s.g_lngGridSizeAfterV = -7;
        f.s.g_lngGridAttr.Vertical = c.vertical;
        // Different sizes before and after the border show whether the two ended up in the right
        // order.
        f.engine.hitCellBefore = 300;
        f.engine.hitCellAfter = 450;
        f.engine.scriptResult("zevCursorCheckSelectObject", c.hit);
        f.drawing.SetHoverPointer(0, 0);
        EXPECT_EQ(f.s.g_lngGridBorder, c.border) << c.hit;
        EXPECT_EQ((std::array<std::int32_t, 4>{f.s.g_lngGridSizeBefore, f.s.g_lngGridSizeAfter,
                                               f.s.g_lngGridSizeBeforeV, f.s.g_lngGridSizeAfterV}),
                  c.sizes)
            << c.hit;
    }
}
