// The page scroller and the page tree on Qt widgets, offscreen: the program's changes are shown
// without a second page change, the user's move changes the page once.
#include <gtest/gtest.h>

#include <QIcon>

#include "designer/ui/panels/page_views.h"

using namespace rpt::designer;
using namespace rpt::designer::ui;

TEST(PageViews, TheScrollBarFollowsTheScrollerAndHandsOnTheUsersMoves) {
    PageScroller scroller;
    std::vector<std::int32_t> changes;
    scroller.setChangeHandler([&] { changes.push_back(scroller.value()); });
    PageScrollerBar bar(scroller);
    scroller.setMaximum(5);
    scroller.setEnabled(true);
    EXPECT_EQ(bar.minimum(), 1);
    EXPECT_EQ(bar.maximum(), 5);
    EXPECT_TRUE(bar.isEnabled());
    scroller.setValue(3);
    EXPECT_EQ(bar.value(), 3);
    bar.triggerAction(QAbstractSlider::SliderSingleStepAdd);  // the user
    EXPECT_EQ(scroller.value(), 4);
    scroller.setMaximum(2);
    EXPECT_EQ(bar.value(), 2);
    EXPECT_EQ(changes, (std::vector<std::int32_t>{3, 4, 2}));
    scroller.setEnabled(false);
    EXPECT_FALSE(bar.isEnabled());
}

TEST(PageViews, TheTreeShowsThePagesUnderTheExpandedRootWithTheProgramsSelection) {
    PageTreeModel model;
    PageTreeView view(model);
    model.setPages(QStringLiteral("請求書"), {{"A"}, {"\x85\x40", 4, 5}, {""}});
    model.selectKey(QStringLiteral("P2"));
    const QModelIndex root = view.model()->index(0, 0);
    EXPECT_TRUE(view.isExpanded(root));
    EXPECT_EQ(view.model()->rowCount(root), 3);
    EXPECT_EQ(view.currentIndex(), view.model()->index(1, 0, root));
    EXPECT_EQ(view.currentIndex().data().toString(), QString(QChar(0xFFFD)));
    EXPECT_FALSE(qvariant_cast<QIcon>(root.data(Qt::DecorationRole)).isNull());
    // A rebuilt list selects the root, then the page the program names.
    model.setPages(QStringLiteral("別"), {{"X"}});
    EXPECT_EQ(view.currentIndex(), view.model()->index(0, 0));
    EXPECT_TRUE(view.isExpanded(view.model()->index(0, 0)));
    model.selectKey(QStringLiteral("P1"));
    EXPECT_EQ(view.currentIndex().data().toString(), QStringLiteral("X"));
}
