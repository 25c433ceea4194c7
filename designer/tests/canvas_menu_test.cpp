// The canvas context menu's items and their states by edit state.
#include <gtest/gtest.h>

#include <set>

#include "designer/core/canvas_menu.h"

using namespace rpt::designer;
using Item = CanvasMenuItem;

namespace {

std::set<Item> where(const CanvasMenuState& m, bool (*pick)(const CanvasMenuItemState&)) {
    std::set<Item> out;
    for (int i = 0; i < kCanvasMenuItemCount; ++i)
        if (pick(m[static_cast<std::size_t>(i)])) out.insert(static_cast<Item>(i));
    return out;
}
std::set<Item> hidden(const CanvasMenuState& m) { return where(m, [](const CanvasMenuItemState& s) { return !s.visible; }); }
std::set<Item> disabled(const CanvasMenuState& m) { return where(m, [](const CanvasMenuItemState& s) { return !s.enabled; }); }

const std::set<Item> kArcItems{Item::Arc, Item::Pie, Item::Chord};
const std::set<Item> kPolygonItems{Item::PolygonMode, Item::PolygonClose, Item::Scissors};

std::set<Item> unite(std::set<Item> a, const std::set<Item>& b) {
    a.insert(b.begin(), b.end());
    return a;
}

}  // namespace

TEST(CanvasMenu, ItemsInMenuOrderWithTheirCaptions) {
    const auto& items = CanvasMenuItems();
    for (int i = 0; i < kCanvasMenuItemCount; ++i) EXPECT_EQ(static_cast<int>(items[i].item), i);
    EXPECT_EQ(items.front().caption, QStringLiteral("下のｵﾌﾞｼﾞｪｸﾄを選択"));
    EXPECT_EQ(items[static_cast<int>(Item::Scissors)].caption, QStringLiteral("はさみ"));
    EXPECT_EQ(items[static_cast<int>(Item::Separator)].caption, QStringLiteral("-"));
    EXPECT_EQ(items[static_cast<int>(Item::Chord)].caption, QStringLiteral("弓"));
    EXPECT_EQ(items.back().caption, QStringLiteral("ｸﾛｰｽﾞ | ｵｰﾌﾟﾝ"));
}

TEST(CanvasMenu, StatesByEditState) {
    const std::set<Item> shapeHidden = unite(kArcItems, kPolygonItems);
    const std::set<Item> groupOff{Item::Group, Item::Ungroup};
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
        EXPECT_EQ(hidden(m), c.hidden) << c.state;
        EXPECT_EQ(disabled(m), c.disabled) << c.state;
    }
}
