// The canvas context menu's items and their states by edit state.
#include <gtest/gtest.h>

#include <set>

#include "designer/core/canvas/canvas_menu.h"
#include "designer/core/state/designer_state.h"
#include "designer/fakes/fake_neighbours.h"
#include "designer/fakes/fake_status_display.h"

using namespace rpt::designer;
using Item = CanvasMenuItem;

namespace {

// Collects the items whose state satisfies pick. The index into the state array is taken as the
// item's enum value. As pick is a plain function pointer, the lambdas passed to it cannot capture
// anything.
std::set<Item> where(const CanvasMenuState& m, bool (*pick)(const CanvasMenuItemState&)) {
    std::set<Item> out;
    for (int i = 0; i < kCanvasMenuItemCount; ++i)
        if (pick(m[static_cast<std::size_t>(i)])) out.insert(static_cast<Item>(i));
    return out;
}
// Both helpers negate the flag, so a test lists only the exceptions and an empty set means that
// every item is visible, or enabled.
std::set<Item> hidden(const CanvasMenuState& m) { return where(m, [](const CanvasMenuItemState& s) { return !s.visible; }); }
std::set<Item> disabled(const CanvasMenuState& m) { return where(m, [](const CanvasMenuItemState& s) { return !s.enabled; }); }

const std::set<Item> kArcItems{Item::Arc, Item::Pie, Item::Chord};
const std::set<Item> kPolygonItems{Item::PolygonMode, Item::PolygonClose, Item::Scissors};

// Takes the first set by value, so the shared constants are not changed by the insert.
std::set<Item> unite(std::set<Item> a, const std::set<Item>& b) {
    a.insert(b.begin(), b.end());
    return a;
}

}  // namespace

// The table position has to equal the enum value, because the code here indexes the table by item
// and casts loop counters back to items. The captions checked include both ends of the table, so
// an item added there shows up.
TEST(CanvasMenu, ItemsInMenuOrderWithTheirCaptions) {
    const auto& items = CanvasMenuItems();
    for (int i = 0; i < kCanvasMenuItemCount; ++i) EXPECT_EQ(static_cast<int>(items[i].item), i);
    EXPECT_EQ(items.front().caption, QStringLiteral("下のｵﾌﾞｼﾞｪｸﾄを選択"));
    EXPECT_EQ(items[static_cast<int>(Item::Scissors)].caption, QStringLiteral("はさみ"));
    EXPECT_EQ(items[static_cast<int>(Item::Separator)].caption, QStringLiteral("-"));
    EXPECT_EQ(items[static_cast<int>(Item::Chord)].caption, QStringLiteral("弓"));
    EXPECT_EQ(items.back().caption, QStringLiteral("ｸﾛｰｽﾞ | ｵｰﾌﾟﾝ"));
}

// Each row gives the complete sets for one edit state. For 172 the polygon items are hidden while
// Group, Ungroup and SelectBelow are disabled; every other item must be visible and enabled.
// Hidden items do not appear among the disabled ones, so hiding an item must leave its enabled
// flag set.
TEST(CanvasMenu, StatesByEditState) {
    const std::set<Item> shapeHidden = unite(kArcItems, kPolygonItems);
    const std::set<Item> groupOff{Item::Group, Item::Ungroup};
    // Group and Ungroup are disabled together in these rows or not at all, hence the shared
    // groupOff set.
    struct {
        std::int32_t state;
        std::set<Item> hidden, disabled;
    } cases[] = {
        // Nothing selected, several objects, a group, the scissors and magnifier modes: grouping
        // offered, no property or fill-effect item.
        {0, unite(shapeHidden, {Item::Property, Item::FillEffect}), {}},
        {210, unite(shapeHidden, {Item::Property, Item::FillEffect}), {}},
        {15, unite(shapeHidden, {Item::Property, Item::FillEffect}), {}},
        {1185, unite(shapeHidden, {Item::Property, Item::FillEffect}), {}},
        {2000, unite(shapeHidden, {Item::Property, Item::FillEffect}), {}},
        // A box just drawn cannot select below it; once selected by a click it can.
        {152, shapeHidden, unite(groupOff, {Item::SelectBelow})},
        {155, shapeHidden, groupOff},
        {162, shapeHidden, unite(groupOff, {Item::SelectBelow})},
        {92, unite(shapeHidden, {Item::FillEffect}), unite(groupOff, {Item::SelectBelow})},
        {135, unite(shapeHidden, {Item::FillEffect}), groupOff},
        {142, unite(shapeHidden, {Item::FillEffect}), unite(groupOff, {Item::SelectBelow})},
        {145, unite(shapeHidden, {Item::FillEffect}), groupOff},
        // Arcs show the arc kinds, polygons their mode, closing and the scissors, never both.
        {172, kPolygonItems, unite(groupOff, {Item::SelectBelow})},
        {175, kPolygonItems, groupOff},
        {182, kArcItems, unite(groupOff, {Item::SelectBelow})},
        {185, kArcItems, groupOff},
        // Texts, data fields and select buttons: no fill effect.
        {192, unite(shapeHidden, {Item::FillEffect}), groupOff},
        {195, unite(shapeHidden, {Item::FillEffect}), groupOff},
        {202, unite(shapeHidden, {Item::FillEffect}), groupOff},
        {205, unite(shapeHidden, {Item::FillEffect}), groupOff},
    };
    for (const auto& c : cases) {
        const CanvasMenuState m = CanvasMenuStateFor(c.state);
        // Whole sets are compared, so an item wrongly hidden fails the row just as one wrongly
        // shown does.
        EXPECT_EQ(hidden(m), c.hidden) << c.state;
        EXPECT_EQ(disabled(m), c.disabled) << c.state;
    }
}

// The commands of the chosen items, on recording fakes.
namespace {

// Wires the menu services to fakes that write to a single log, so calls to different services can
// be compared as one ordered list. The services hold pointers to the fixture's own members and
// lambdas that capture this, so a fixture must not be copied or moved.
struct CommandFixture {
    DesignerState s;
    FakeNeighbours fakes;
    RecordingStatusDisplay status;
    CanvasMenuServices services{&fakes.canvas, &fakes.panels, &fakes.graphicDialogs, &status,
                                [this](std::int32_t code) { fakes.log.add("SelectDrawTool", {arg(code)}); },
                                [this] { fakes.log.add("beginScissorsDrag"); },
                                [this] { fakes.log.add("selectBelow"); }};
    CommandFixture() {
        // The panel fake has to write the edit state back, because the command changes it only
        // through SetObjectKind. Without this hook the scissors test would see the old state. A
        // negative code is stored as 0.
        fakes.panels.onSetObjectKind = [this](std::int32_t code) { s.g_lngEditState = code < 0 ? 0 : code; };
    }
    // Clears the log first, so the returned list holds only this item's calls and one fixture can
    // serve several runs.
    QStringList run(Item item) {
        fakes.log.calls.clear();
        RunCanvasMenuItem(s, item, services);
        return fakes.log.calls;
    }
};

}  // namespace

// Covers the items that only forward to a service. Arc, polygon and scissors items also change the
// designer state and have their own tests below.
TEST(CanvasMenuCommands, EachItemReachesItsCommand) {
    const struct {
        Item item;
        QStringList calls;
    } cases[] = {
        {Item::SelectBelow, {"selectBelow()"}},
        {Item::Cut, {"m_subCmdEditCut()"}},
        {Item::Copy, {"m_subCmdEditCopy()"}},
        {Item::Paste, {"m_subCmdEditPaste()"}},
        {Item::Delete, {"m_subCmdEditDelete()"}},
        {Item::Front, {"m_subCmdEditFront()"}},
        {Item::Back, {"m_subCmdEditBack()"}},
        {Item::Group, {"m_subCmdEditGroup()"}},
        {Item::Ungroup, {"m_subCmdEditUngroup()"}},
        {Item::Separator, {}},
        {Item::Property, {"ShowPropertyDialog()"}},
        {Item::FillEffect, {"showFillStyle()", "ShowDefaultProperties()"}},
    };
    for (const auto& c : cases) {
        // A new fixture for each item keeps a state change by one command from reaching the next
        // case.
        CommandFixture f;
        f.s.g_lngEditState = 155;
        EXPECT_EQ(f.run(c.item), c.calls) << static_cast<int>(c.item);
        // None of these commands may touch the edit state: it has to be 155 after the call as
        // before.
        EXPECT_EQ(f.s.g_lngEditState, 155) << static_cast<int>(c.item);
    }
}

// The same items log a call each on a writable form, as the test above shows, so an empty log here
// can only come from the read-only flag.
TEST(CanvasMenuCommands, EditCommandsDoNothingOnAReadOnlyForm) {
    CommandFixture f;
    f.s.g_lngReadOnly = 1;
    for (Item item : {Item::Cut, Item::Copy, Item::Paste, Item::Delete, Item::Front, Item::Back, Item::Group,
                      Item::Ungroup})
        EXPECT_TRUE(f.run(item).isEmpty()) << static_cast<int>(item);
    // The other items are no edit of the form's objects by themselves.
    EXPECT_EQ(f.run(Item::Property), QStringList{"ShowPropertyDialog()"});
}

TEST(CanvasMenuCommands, ArcItemsSetTheArcKindAndApplyIt) {
    CommandFixture f;
    // The kinds run 3, 2, 1, so each step after the first has to replace a different value left by
    // the one before.
    const std::pair<Item, int> cases[] = {{Item::Chord, 3}, {Item::Pie, 2}, {Item::Arc, 1}};
    for (const auto& [item, mode] : cases) {
        // The kind appears twice: stored in ArcMode and passed on as the second argument, so the
        // default for new arcs and the selected object agree.
        const QStringList expected{"ShowDefaultProperties()", QStringLiteral("ChangeSelectedAttributes(10, %1)").arg(mode)};
        EXPECT_EQ(f.run(item), expected);
        EXPECT_EQ(f.s.ArcMode, mode);
    }
}

// Each command flips its option between 1 and 0 and passes the new value on, not the old one. The
// steps share one fixture on purpose: PolygonMode goes 1, 0, 1, which shows that a second run
// undoes the first.
TEST(CanvasMenuCommands, PolygonItemsToggleAndApplyTheirOption) {
    CommandFixture f;
    f.s.g_lngPolygonKind = 1;
    f.s.g_lngPolygonClosed = 1;
    EXPECT_EQ(f.run(Item::PolygonMode), (QStringList{"ShowDefaultProperties()", "ChangeSelectedAttributes(12, 0)"}));
    EXPECT_EQ(f.s.g_lngPolygonKind, 0);
    EXPECT_EQ(f.run(Item::PolygonMode), (QStringList{"ShowDefaultProperties()", "ChangeSelectedAttributes(12, 1)"}));
    EXPECT_EQ(f.s.g_lngPolygonKind, 1);
    EXPECT_EQ(f.run(Item::PolygonClose), (QStringList{"ShowDefaultProperties()", "ChangeSelectedAttributes(13, 0)"}));
    EXPECT_EQ(f.s.g_lngPolygonClosed, 0);
    // Closing must leave the polygon kind alone; the two options are independent.
    EXPECT_EQ(f.s.g_lngPolygonKind, 1);
    // Any value other than 1 counts as off.
    f.s.g_lngPolygonClosed = 7;
    f.run(Item::PolygonClose);
    // A test for nonzero would treat 7 as on and give 0 here; comparing with 1 gives 1.
    EXPECT_EQ(f.s.g_lngPolygonClosed, 1);
}

// Entering the scissors mode adds 1000 to the current edit state, so 185 becomes 1185 and the
// selected kind can still be read from it. From 1185 the state first drops to 0 and then rises to
// 1000; adding straight away would give 2185.
TEST(CanvasMenuCommands, ScissorsPromptRaiseTheStateAndStartTheDrag) {
    const struct {
        std::int32_t from, to;
        QStringList calls;
    } cases[] = {
        {185, 1185, {"SetObjectKind(1185)", "beginScissorsDrag()"}},
        {182, 1182, {"SetObjectKind(1182)", "beginScissorsDrag()"}},
        // Already in a scissors or magnifier mode: back to the select tool first.
        {1185, 1000, {"SetObjectKind(0)", "SelectDrawTool(0)", "SetObjectKind(1000)", "beginScissorsDrag()"}},
        {2000, 1000, {"SetObjectKind(0)", "SelectDrawTool(0)", "SetObjectKind(1000)", "beginScissorsDrag()"}},
    };
    for (const auto& c : cases) {
        CommandFixture f;
        f.s.g_lngEditState = c.from;
        // The order of the calls counts: the state is raised before the drag begins, and the reset
        // to the select tool comes before both.
        EXPECT_EQ(f.run(Item::Scissors), c.calls) << c.from;
        EXPECT_EQ(f.s.g_lngEditState, c.to) << c.from;
        // The prompt must appear on both paths, the direct one and the one through the select
        // tool.
        EXPECT_EQ(f.status.panels[QStringLiteral("formname")], QStringLiteral("切断したい辺をクリックして下さい。"));
    }
}

// With empty services every pointer is null and every function unset, so each item has to check
// before it calls. Going through the whole enum also covers items added later.
TEST(CanvasMenuCommands, MissingServicesAreSkipped) {
    DesignerState s;
    s.g_lngEditState = 185;
    for (int i = 0; i < kCanvasMenuItemCount; ++i) RunCanvasMenuItem(s, static_cast<Item>(i), {});
    // The options still change; the state is only written through the panel.
    EXPECT_EQ(s.ArcMode, 3);
    // The loop includes Scissors, which would have raised 185 to 1185 if a panel had been present.
    EXPECT_EQ(s.g_lngEditState, 185);
}
