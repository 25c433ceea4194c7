// The section view's widgets offscreen: rows made and destroyed with their sections, row 0 kept,
// and the model's twips placed as pixels.
#include <gtest/gtest.h>

#include <QLabel>
#include <QScrollBar>

#include "designer/core/document/page_scroller.h"
#include "designer/core/state/designer_state.h"
#include "designer/fakes/fake_engine_api.h"
#include "designer/fakes/fake_ports.h"
#include "designer/ui/sections/section_frame.h"

using namespace rpt::designer;
using rpt::designer::ui::SectionFrame;
using rpt::designer::ui::SectionRowWidgets;

namespace {

// Drives a real SectionFrame through a SectionView over a fake engine: a show or hide called on
// the view comes back to the frame through the rows port, and the frame makes, places or deletes
// Qt widgets for it. The frame's hooks write the row indexes into made and gone. SetUp joins frame
// and view, and both tests then call g_subSpltInit before they look at row 0.
class SectionFrameTest : public ::testing::Test {
protected:
    void SetUp() override {
        s.g_lngStaticForm = 0;
        s.DispRuler = 0;
        s.g_lngDrawExtent = {11906, 16838};
        s.g_lngPageCount = 20;
        selector.setMaximum(20);
        frame.resize(600, 600);
        frame.setView(&view);
        SectionFrame::Hooks hooks;
        hooks.rowMade = [this](std::int32_t index, const SectionRowWidgets&) { made.push_back(index); };
        hooks.rowGoing = [this](std::int32_t index) { gone.push_back(index); };
        frame.setHooks(std::move(hooks));
    }
    int widgets() const { return static_cast<int>(frame.findChildren<QWidget*>().size()); }

    std::vector<std::int32_t> made, gone;  // before the frame, whose end reports to them
    DesignerState s;
    FakeEngineApi engine;
    RecordingMessages messages;
    FakeScreen screen;
    PageScroller selector;
    SectionFrame frame{15, nullptr};
    // Declared after the frame, messages, screen and selector because the lambda takes their
    // addresses and members are initialised in declaration order; for the same reason the view is
    // destroyed before the frame it calls.
    SectionView view{s, engine, [this] {
                         SectionViewServices sv;
                         sv.rows = &frame;
                         sv.messages = &messages;
                         sv.screen = &screen;
                         sv.pageSelector = &selector;
                         return sv;
                     }()};
};

TEST_F(SectionFrameTest, RowsComeAndGoWithTheirSectionsAndRowZeroIsKept) {
    view.g_subSpltInit(-1);
    const int start = widgets();
    // A copy of the widget pointers, so that row 0 can be compared with itself after a hide and a
    // show.
    const SectionRowWidgets first = *frame.rowWidgets(0);
    for (std::int32_t i = 1; i < kViewSections; ++i) view.m_subSpltShow(QStringLiteral("S%1").arg(i + 1), i, 1440);
    EXPECT_GT(widgets(), start);
    for (std::int32_t i = 1; i < kViewSections; ++i) ASSERT_NE(frame.rowWidgets(i), nullptr) << i;
    for (std::int32_t i = 1; i < kViewSections; ++i) view.m_subSpltHide(i);
    // No events run in between, so widgets left to deleteLater would still be counted: the rows
    // must be gone when m_subSpltHide returns.
    EXPECT_EQ(widgets(), start);
    for (std::int32_t i = 1; i < kViewSections; ++i) EXPECT_EQ(frame.rowWidgets(i), nullptr) << i;
    EXPECT_EQ(gone.size(), 19u);

    // Row 0 is hidden and shown again with the same widgets.
    view.m_subSpltHide(0);
    EXPECT_TRUE(first.surface->isHidden());
    EXPECT_EQ(widgets(), start);
    view.m_subSpltShow(QStringLiteral("A"), 0, 2880);
    EXPECT_EQ(frame.rowWidgets(0)->surface, first.surface);
    EXPECT_FALSE(first.surface->isHidden());
    EXPECT_EQ(widgets(), start);
    EXPECT_EQ(std::count(made.begin(), made.end(), 0), 1);
}

TEST_F(SectionFrameTest, TwipsArePlacedAsPixels) {
    view.g_subSpltInit(-1);
    view.m_subSpltShow(QStringLiteral("B"), 1, 1440);
    const SectionRowWidgets& row = *frame.rowWidgets(1);
    // Row 1 starts below row 0: 2880 + 345 twips, 215 pixels at 15 twips a pixel.
    EXPECT_EQ(row.strip->geometry().top(), 215);
    EXPECT_EQ(row.title->geometry().top(), 221);
    EXPECT_EQ(row.title->text(), QStringLiteral(" B"));
    // The strip takes 345 twips, 23 pixels, so the surface starts at 215 + 23 = 238. The page's
    // 11906 twips are 793.7 pixels, placed as 794, and 1440 twips are 96.
    EXPECT_EQ(row.surface->geometry(), QRect(0, 238, 794, 96));
    EXPECT_EQ(row.splitter->geometry().top(), 238 + 96);
    EXPECT_TRUE(row.ruler->isHidden());
    EXPECT_EQ(row.title->palette().color(QPalette::Window), QColor(192, 192, 255));
    EXPECT_EQ(frame.rowWidgets(0)->title->palette().color(QPalette::Window), QColor(192, 192, 192));

    // The page is wider than the frame: the horizontal bar scrolls the surfaces.
    ASSERT_FALSE(frame.horizontalBar()->isHidden());
    frame.horizontalBar()->setValue(300);
    // The bar counts in twips here: 300 / 15 = 20 pixels to the left.
    EXPECT_EQ(row.surface->geometry().left(), -20);
    // Shown rulers push the row down and the surfaces right by 276 twips.
    view.g_subSpltShowRuler(-1);
    EXPECT_FALSE(row.ruler->isHidden());
    // 276 twips are 18.4 pixels: the surface's top is 3846 twips, 256.4 pixels, placed at 256.
    EXPECT_EQ(row.surface->geometry().top(), 238 + 18);
    EXPECT_FALSE(frame.corner()->isHidden());
    EXPECT_FALSE(frame.horizontalRulerFrame()->isHidden());
}

}  // namespace
