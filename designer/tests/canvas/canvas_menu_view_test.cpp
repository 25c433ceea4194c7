// The canvas context menu as a QMenu, offscreen: each action's caption, visibility and enabled
// state for an edit state, read without opening the menu, and the command of a chosen action.
#include <gtest/gtest.h>

#include <QAction>

#include "designer/ui/canvas/canvas_menu_view.h"

using namespace rpt::designer;
using Item = CanvasMenuItem;

TEST(CanvasMenuView, ActionsFollowTheStateOfTheEditState) {
    CanvasMenuView view;
    const auto actions = view.menu().actions();
    // Fatal on a wrong count, because front() on an empty list, read just below, is undefined.
    ASSERT_EQ(actions.size(), kCanvasMenuItemCount);
    EXPECT_EQ(actions.front()->text(), QStringLiteral("下のｵﾌﾞｼﾞｪｸﾄを選択"));
    EXPECT_TRUE(view.action(Item::Separator)->isSeparator());

    // Each row names an edit state and the flags expected for it. At 152 an object can't be
    // grouped and nothing below it can be selected, while at 155 only grouping is off.
    struct {
        std::int32_t state;
        bool selectBelowEnabled, groupEnabled, propertyShown, fillShown, arcShown, scissorsShown;
    } cases[] = {
        {0, true, true, false, false, false, false},
        {210, true, true, false, false, false, false},
        {152, false, false, true, true, false, false},
        {155, true, false, true, true, false, false},
        {175, true, false, true, true, true, false},
        {185, true, false, true, true, false, true},
        {205, true, false, true, false, false, false},
    };
    // One view serves all rows in turn, so apply() has to take flags back as well as set them: the
    // arc items shown for 175 must be hidden again for 185, and the fill item shown for 185 must
    // be gone for 205.
    for (const auto& c : cases) {
        view.apply(CanvasMenuStateFor(c.state));
        EXPECT_EQ(view.action(Item::SelectBelow)->isEnabled(), c.selectBelowEnabled) << c.state;
        EXPECT_EQ(view.action(Item::Group)->isEnabled(), c.groupEnabled) << c.state;
        EXPECT_EQ(view.action(Item::Ungroup)->isEnabled(), c.groupEnabled) << c.state;
        EXPECT_EQ(view.action(Item::Property)->isVisible(), c.propertyShown) << c.state;
        EXPECT_EQ(view.action(Item::FillEffect)->isVisible(), c.fillShown) << c.state;
        for (Item arc : {Item::Arc, Item::Pie, Item::Chord}) EXPECT_EQ(view.action(arc)->isVisible(), c.arcShown) << c.state;
        for (Item p : {Item::Scissors, Item::PolygonMode, Item::PolygonClose})
            EXPECT_EQ(view.action(p)->isVisible(), c.scissorsShown) << c.state;
        for (Item always : {Item::Cut, Item::Copy, Item::Paste, Item::Delete, Item::Front, Item::Back})
            EXPECT_TRUE(view.action(always)->isVisible() && view.action(always)->isEnabled()) << c.state;
    }
}

TEST(CanvasMenuView, AChosenActionRunsItsItemOnly) {
    CanvasMenuView view;
    std::vector<Item> ran;
    auto run = [&ran](Item item) { ran.push_back(item); };
    // Of the four calls only this one may reach the callback. The separator, a null action and an
    // action the view doesn't own must all be ignored, and the final comparison of the whole list
    // would show an extra entry from any of them.
    view.runChosen(view.action(Item::Scissors), run);
    view.runChosen(view.action(Item::Separator), run);
    view.runChosen(nullptr, run);
    QAction foreign(QStringLiteral("x"));
    view.runChosen(&foreign, run);
    EXPECT_EQ(ran, (std::vector<Item>{Item::Scissors}));
}
