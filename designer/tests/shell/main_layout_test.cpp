// The main window's split: the canvas frame, the splitters and the side-panel column for every set
// of shown panels, the default arrangement, the splitter drags, and the layout's resize handling,
// panel commands and timers on a window that only records.
#include <gtest/gtest.h>

#include <stdexcept>

#include "designer/core/shell/main_layout.h"
#include "designer/core/shell/tool_registry.h"
#include "designer/core/shell/window_layout.h"
#include "designer/core/state/designer_state.h"
#include "designer/fakes/fake_neighbours.h"
#include "designer/fakes/fake_ports.h"

using namespace rpt::designer;

namespace {

// A client area 12000 x 9300 with the 300-high status bar: the canvas frame is 9000 high.
WindowSizes wideWindow() {
    WindowSizes w;
    w.windowWidth = 12240;
    w.windowHeight = 9600;
    w.clientWidth = 12000;
    w.clientHeight = 9300;
    return w;
}

constexpr PanelFlags kAll{true, true, true};

std::vector<const LayoutRect*> rects(const MainLayout& l) {
    return {&l.frame, &l.sectionFrame, &l.splitter, &l.splitterH, &l.splitterH2, &l.bar,
            &l.barH,  &l.barH2,        &l.page,     &l.field,     &l.prop};
}

}  // namespace

TEST(MainLayout, TheVerticalSplitterKeeps1500OnEitherSideTheRightBoundWinning) {
    const struct {
        double clientWidth, x, placed;
    } cases[] = {{12000, 800, 1500}, {12000, 6000, 6000}, {12000, 11000, 10650}, {2500, 1500, 1150}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.x);
        WindowSizes w = wideWindow();
        w.clientWidth = c.clientWidth;
        const Placed p = SizeControls({}, w, kAll, c.x);
        EXPECT_EQ(p.value, c.placed);
        EXPECT_EQ(p.layout.frame.width, c.placed);
        EXPECT_EQ(p.layout.splitter.left, c.placed);
        EXPECT_EQ(p.layout.bar.left, c.placed);
    }
    // The column starts right of the 60-wide splitter and ends 20 short of the client's right edge;
    // the page and field panels and both horizontal splitters share its left edge and width.
    const MainLayout l = SizeControls({}, wideWindow(), kAll, 6000).layout;
    EXPECT_EQ(l.prop.left, 6060);
    EXPECT_EQ(l.prop.right(), 12000 - 20);
    for (const LayoutRect* r : {&l.page, &l.field, &l.splitterH, &l.splitterH2}) {
        EXPECT_EQ(r->left, l.prop.left);
        EXPECT_EQ(r->width, l.prop.width);
    }
    EXPECT_EQ(l.splitter.height, 9000);
    EXPECT_EQ(l.sectionFrame, l.frame);

    // Without a panel the frame takes the whole client width; the bar still keeps the position.
    const MainLayout none = SizeControls({}, wideWindow(), {}, 6000).layout;
    EXPECT_EQ(none.frame, (LayoutRect{0, 0, 12000, 9000}));
    EXPECT_EQ(none.bar.left, 0);
    // A hidden status bar leaves the frame the whole client height.
    WindowSizes noStatus = wideWindow();
    noStatus.statusBarVisible = false;
    EXPECT_EQ(SizeControls({}, noStatus, kAll, 6000).layout.frame.height, 9300);
}

// The rows of each set of shown panels under a 9000-high frame, from panels of 2000 (page),
// 2500 (field) and 1000 (property) twips.
TEST(MainLayout, ThePanelRowsOfEachSetOfShownPanels) {
    MainLayout start;
    start.page.height = 2000;
    start.field = {0, 2090, 0, 2500};
    start.prop.height = 1000;
    const struct {
        PanelFlags shown;
        LayoutRect page, field, prop;
        double splitterH, splitterH2;
        bool hShown, h2Shown;
    } cases[] = {
        {kAll, {0, 0, 0, 2000}, {0, 2090, 0, 2500}, {0, 4680, 0, 4410}, 2000, 4590, true, true},
        {{true, true, false}, {0, 0, 0, 2000}, {0, 2090, 0, 6880}, {0, 0, 0, 1000}, 2000, 0, true, false},
        {{true, false, true}, {0, 0, 0, 2000}, {0, 2090, 0, 2500}, {0, 2090, 0, 7000}, 2000, 0, true, false},
        {{true, false, false}, {0, 0, 0, 9000}, {0, 2090, 0, 2500}, {0, 0, 0, 1000}, 0, 0, false, false},
        {{false, true, true}, {0, 0, 0, 2000}, {0, 0, 0, 2500}, {0, 2590, 0, 6500}, 0, 2500, false, true},
        {{false, true, false}, {0, 0, 0, 2000}, {0, 0, 0, 8985}, {0, 0, 0, 1000}, 0, 0, false, false},
        {{false, false, true}, {0, 0, 0, 2000}, {0, 2090, 0, 2500}, {0, 0, 0, 9090}, 0, 0, false, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << c.shown.page << c.shown.field << c.shown.prop);
        const MainLayout l = SizeControls(start, wideWindow(), c.shown, 6000).layout;
        auto vertical = [](const LayoutRect& r) { return std::pair(r.top, r.height); };
        EXPECT_EQ(vertical(l.page), vertical(c.page));
        EXPECT_EQ(vertical(l.field), vertical(c.field));
        EXPECT_EQ(vertical(l.prop), vertical(c.prop));
        EXPECT_EQ(l.splitterH.top, c.splitterH);
        EXPECT_EQ(l.splitterH2.top, c.splitterH2);
        EXPECT_EQ(l.splitterHShown, c.hShown);
        EXPECT_EQ(l.splitterH2Shown, c.h2Shown);
        // A shown property panel always ends 90 below the canvas frame.
        if (c.shown.prop) {
            EXPECT_EQ(l.prop.bottom(), l.frame.bottom() + 90);
        }
    }
}

TEST(MainLayout, TheHorizontalSplittersAreClampedAndMoveOnlyWithTheirPanels) {
    MainLayout start = SizeControls({}, wideWindow(), kAll, 6000).layout;
    start.page.height = 2000;
    start.prop.height = 4000;
    start.field = {0, 2090, 0, 2500};

    const Placed low = SizeControlsH(start, wideWindow(), kAll, 100);
    EXPECT_EQ(low.value, 700);
    EXPECT_EQ(low.layout.page.height, 700);
    EXPECT_EQ(low.layout.barH.top, 700);
    // The field panel takes up the change; the property panel keeps its place.
    EXPECT_EQ(low.layout.field.height, 9000 - 700 - 4000 - 180 + 90);
    EXPECT_EQ(low.layout.field.top, 790);
    EXPECT_EQ(low.layout.prop, start.prop);
    EXPECT_EQ(SizeControlsH(start, wideWindow(), kAll, 9500).value, 9600 - 700);

    // With the page panel alone, or without it, the first splitter moves nothing.
    for (PanelFlags shown : {PanelFlags{true, false, false}, PanelFlags{false, true, true}}) {
        const Placed p = SizeControlsH(start, wideWindow(), shown, 3000);
        EXPECT_EQ(p.layout, start);
        EXPECT_EQ(p.value, 3000);
    }
    // Page and property: the property panel starts below the splitter and ends 90 below the frame.
    const MainLayout pageProp = SizeControlsH(start, wideWindow(), {true, false, true}, 3000).layout;
    EXPECT_EQ(pageProp.prop.top, 3090);
    EXPECT_EQ(pageProp.prop.bottom(), 9090);

    // The second splitter, under the page panel and alone.
    const MainLayout second = SizeControlsH2(start, wideWindow(), kAll, 5000).layout;
    EXPECT_EQ(second.field.height, 5000 - 2000 - 90);
    EXPECT_EQ(second.splitterH2.top, 5000);
    EXPECT_EQ(second.barH2.top, 5000);
    EXPECT_EQ(second.prop.top, 2090 + 2910 + 90);
    EXPECT_EQ(second.prop.bottom(), 9090);
    const MainLayout noPage = SizeControlsH2(start, wideWindow(), {false, true, true}, 5000).layout;
    EXPECT_EQ(noPage.field.top, 0);
    EXPECT_EQ(noPage.field.height, 5000);
    EXPECT_EQ(noPage.prop.top, 5090);
    EXPECT_EQ(SizeControlsH2(start, wideWindow(), {true, true, false}, 5000).layout, start);
}

// A window of 0 x 0 (or minimised) gives no negative size anywhere.
TEST(MainLayout, NoRectangleIsNegativeForAnEmptyWindow) {
    MainLayout l = SizeControls({}, wideWindow(), kAll, 6000).layout;
    const WindowSizes empty{};
    for (PanelFlags shown : {kAll, PanelFlags{true, false, true}, PanelFlags{false, true, true}, PanelFlags{}}) {
        l = SizeControls(l, empty, shown, 0).layout;
        l = SizeControlsH(l, empty, shown, 0).layout;
        l = SizeControlsH2(l, empty, shown, 0).layout;
        for (const LayoutRect* r : rects(l)) {
            EXPECT_GE(r->width, 0);
            EXPECT_GE(r->height, 0);
        }
    }
}

// The default shares at a frame height of 9000 with 90-high splitters and 195-high drag bars.
TEST(MainLayout, TheDefaultArrangementOfEachSetOfPanels) {
    MainLayout start;
    start.frame = {0, 0, 6000, 9000};
    start.splitterH.top = start.splitterH2.top = 1234;
    const struct {
        int page, field, prop;
        double pageTop, pageHeight, fieldTop, fieldHeight, propTop, propHeight, splitterH, splitterH2;
    } cases[] = {
        {1, 1, 1, 0, 2160, 2250, 2160, 4500, 4500, 2160, 4410},
        {1, 1, 0, 0, 4410, 4500, 4500, 0, 0, 4410, 8805},
        {1, 0, 1, 0, 2880, 0, 0, 2970, 6030, 2880, 8805},
        {1, 0, 0, 0, 9000, 0, 0, 0, 0, 8805, 8805},
        {0, 1, 1, 0, 0, 0, 2880, 2970, 6030, 0, 2880},
        {0, 1, 0, 0, 0, 0, 9000, 0, 0, 8805, 8805},
        {0, 0, 1, 0, 0, 0, 0, 0, 9000, 8805, 8805},
        {0, 0, 0, 0, 0, 0, 0, 0, 0, 1234, 1234},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << c.page << c.field << c.prop);
        DesignerState s;
        s.DispPage = c.page;
        s.DispField = c.field;
        s.DispProp = c.prop;
        const MainLayout l = ArrangePanels(start, s);
        EXPECT_EQ(l.page.top, c.pageTop);
        EXPECT_EQ(l.page.height, c.pageHeight);
        EXPECT_EQ(l.field.top, c.fieldTop);
        EXPECT_EQ(l.field.height, c.fieldHeight);
        EXPECT_EQ(l.prop.top, c.propTop);
        EXPECT_EQ(l.prop.height, c.propHeight);
        EXPECT_EQ(l.splitterH.top, c.splitterH);
        EXPECT_EQ(l.splitterH2.top, c.splitterH2);
        EXPECT_EQ(l.barH.top, c.splitterH);
        EXPECT_EQ(l.barH2.top, c.splitterH2);
    }
    // The shares are not rounded; report printing arranges nothing.
    MainLayout odd = start;
    odd.frame.height = 1001;
    DesignerState s;
    s.DispPage = s.DispProp = 1;
    EXPECT_DOUBLE_EQ(ArrangePanels(odd, s).prop.height, 1001 * 67 / 100.0);
    s.g_lngReportPrintMode = 1;
    EXPECT_EQ(ArrangePanels(start, s), start);
}

TEST(MainLayout, SplitterDragsMoveTheBarWithinTheirLimitsAndLayOutOnRelease) {
    const WindowSizes w = wideWindow();
    MainLayout l = SizeControls({}, w, kAll, 6000).layout;
    l.splitterH.top = 2000;
    l.splitterH2.top = 6000;
    SplitterDrags drags;

    // A move without a press moves nothing, and neither does a release.
    EXPECT_EQ(drags.move(l, w, kAll, Splitter::Vertical, 900), l);
    EXPECT_EQ(drags.release(l, w, kAll, Splitter::First), l);

    l = drags.press(l, Splitter::Vertical);
    EXPECT_TRUE(l.barShown);
    EXPECT_EQ(l.bar, (LayoutRect{6000, 0, 60, 9000 - 20}));
    const struct {
        double along, barLeft;
    } vertical[] = {{20, 6000}, {30, 6000}, {31, 6031}, {-5800, 500}, {7000, 12240 - 500}};
    for (const auto& c : vertical) {
        l.bar.left = 6000;
        EXPECT_EQ(drags.move(l, w, kAll, Splitter::Vertical, c.along).bar.left, c.barLeft) << c.along;
    }
    l = drags.move(l, w, kAll, Splitter::Vertical, -2000);
    l = drags.release(l, w, kAll, Splitter::Vertical);
    EXPECT_FALSE(l.barShown);
    EXPECT_FALSE(drags.dragging(Splitter::Vertical));
    EXPECT_EQ(l.frame.width, 4000);
    EXPECT_EQ(l.splitter.left, 4000);

    // The horizontal bars keep 1800 between the splitters with three panels, else stay between
    // 700 and the window's height - 2500.
    l.splitterH.top = 2000;
    l.splitterH2.top = 6000;
    l = drags.press(l, Splitter::First);
    EXPECT_EQ(l.barH.height, 90);
    EXPECT_EQ(l.barH.width, l.splitterH.width - 20);
    const struct {
        Splitter which;
        PanelFlags settings;
        double along, top;
    } horizontal[] = {
        {Splitter::First, kAll, 2300, 4200},  {Splitter::First, kAll, -1900, 700},
        {Splitter::First, {true, false, true}, 6000, 7100}, {Splitter::First, {true, false, true}, 3000, 5000},
        {Splitter::Second, kAll, -2500, 3800}, {Splitter::Second, {false, true, true}, -2500, 3500},
        {Splitter::Second, kAll, 3000, 7100},
    };
    l = drags.press(l, Splitter::Second);
    for (const auto& c : horizontal) {
        const MainLayout moved = drags.move(l, w, c.settings, c.which, c.along);
        EXPECT_EQ(c.which == Splitter::First ? moved.barH.top : moved.barH2.top, c.top) << c.along;
    }
}

namespace {

// A window that records what the layout does to it; a resize raises the resize handling again,
// as the toolkit does.
class RecordingWindow final : public LayoutWindowPort {
public:
    WindowSizes size = wideWindow();
    WindowLayout* layout = nullptr;
    int placed = 0;
    bool innerVisible = true, failResize = false;
    PanelFlags panels{true, true, true};
    std::vector<std::pair<double, double>> resizes;

    WindowSizes sizes() const override { return size; }
    void resizeWindow(double width, double height) override {
        if (failResize) throw std::runtime_error("refused");
        resizes.emplace_back(width, height);
        size.clientWidth += width - size.windowWidth;
        size.clientHeight += height - size.windowHeight;
        size.windowWidth = width;
        size.windowHeight = height;
        if (layout) layout->Form_Resize();
    }
    void place(const MainLayout&) override { ++placed; }
    void showFormFrame(bool) override {}
    void setInnerControlsVisible(bool visible) override { innerVisible = visible; }
    void setPanelsVisible(PanelFlags shown) override { panels = shown; }
};

struct LayoutFixture {
    DesignerState s;
    FakePorts ports;
    FakeNeighbours fakes;
    ToolRegistry tools;
    RecordingWindow window;
    WindowLayout layout{s, window, WindowLayoutServices{ports.ports(), fakes.neighbours(), &tools, {}}};
    LayoutFixture() {
        s.DispPage = s.DispField = s.DispProp = 1;
        window.layout = &layout;
    }
    int armings(const QString& timer) const {
        return static_cast<int>(std::count_if(ports.timers.started.begin(), ports.timers.started.end(),
                                              [&](const auto& t) { return t.first == timer; }));
    }
};

}  // namespace

TEST(WindowLayout, ABurstOfResizesGivesOnePassAndEveryTickDisarmsFirst) {
    LayoutFixture f;
    for (int i = 0; i < 5; ++i) f.layout.Form_Resize();
    EXPECT_EQ(f.armings(kFormResizeTimer), 5);
    EXPECT_EQ(f.ports.timers.armed.at(kFormResizeTimer).first, kFormResizeDelayMs);
    EXPECT_TRUE(f.ports.timers.fire(kFormResizeTimer));
    EXPECT_EQ(f.window.placed, 1);
    EXPECT_FALSE(f.ports.timers.fire(kFormResizeTimer)) << "one pass for the burst";
    EXPECT_EQ(f.window.panels, kAll);
    EXPECT_TRUE(f.window.innerVisible);
    EXPECT_EQ(f.fakes.log.calls.count(QStringLiteral("RefreshFieldList()")), 1);

    // A window under 3000 wide is widened to 3000; that resize arms the pass again, which then
    // finds nothing to widen.
    f.window.size.windowWidth = 2000;
    f.layout.Form_Resize();
    EXPECT_TRUE(f.layout.narrowWindow());
    EXPECT_TRUE(f.ports.timers.fire(kFormResizeTimer));
    ASSERT_EQ(f.window.resizes.size(), 1u);
    EXPECT_EQ(f.window.resizes[0].first, 3000);
    EXPECT_FALSE(f.layout.narrowWindow());
    EXPECT_TRUE(f.ports.timers.isActive(kFormResizeTimer)) << "the nested resize re-armed the disarmed timer";
    EXPECT_TRUE(f.ports.timers.fire(kFormResizeTimer));
    EXPECT_EQ(f.window.resizes.size(), 1u);
    EXPECT_FALSE(f.ports.timers.isActive(kFormResizeTimer));
}

TEST(WindowLayout, ARestoredMinimisedWindowGrowsBy15AndShrinksBackOnTheToolbarTimer) {
    LayoutFixture f;
    f.window.size = {1000, 400, 900, 300, 300, true};
    f.layout.Form_Resize();
    EXPECT_TRUE(f.ports.timers.fire(kFormResizeTimer));
    EXPECT_EQ(f.window.placed, 0) << "a minimised window is not laid out";

    f.window.size = wideWindow();
    f.layout.Form_Resize();
    EXPECT_TRUE(f.ports.timers.fire(kFormResizeTimer));
    EXPECT_EQ(f.window.placed, 1);
    ASSERT_EQ(f.window.resizes.size(), 1u);
    EXPECT_EQ(f.window.resizes[0], std::pair(12240.0 + 15, 9600.0 + 15));
    EXPECT_EQ(f.ports.timers.armed.at(kToolbarTimer).first, 1);
    EXPECT_TRUE(f.ports.timers.fire(kToolbarTimer));
    EXPECT_EQ(f.window.size.windowWidth, 12240);
    EXPECT_EQ(f.window.size.windowHeight, 9600);
}

TEST(WindowLayout, AFailedPassShowsAgainWhatItHid) {
    LayoutFixture f;
    f.window.size.windowWidth = 2000;
    f.window.failResize = true;
    f.layout.Form_Resize();
    EXPECT_TRUE(f.ports.timers.fire(kFormResizeTimer));
    EXPECT_TRUE(f.window.innerVisible);
    EXPECT_EQ(f.window.panels, kAll);
    EXPECT_EQ(f.window.placed, 0);
}

// Report printing hides the field and property panels for the mode only.
TEST(WindowLayout, PanelCommandsFollowTheirToolsAndReportPrintingKeepsTheSettings) {
    LayoutFixture f;
    f.s.g_lngReportPrintMode = 1;
    f.layout.m_subShowFieldPanel(false);
    EXPECT_EQ(f.ports.timers.armed.at(kFormResizeTimer).first, kPanelCommandDelayMs);
    EXPECT_TRUE(f.ports.timers.fire(kFormResizeTimer));
    EXPECT_EQ(f.s.DispField, 1);
    EXPECT_EQ(f.window.panels, (PanelFlags{true, false, false}));
    f.layout.m_subShowFieldPanel(true);
    EXPECT_TRUE(f.ports.timers.fire(kFormResizeTimer));
    EXPECT_EQ(f.window.panels, (PanelFlags{true, false, false}));

    // In form design the settings follow the tools; the page tool of a page form leads the section
    // tool, and the other way round in a section form.
    f.s.g_lngReportPrintMode = 0;
    f.layout.m_subShowPropPanel(false);
    EXPECT_EQ(f.s.DispProp, 0);
    f.s.g_lngStaticForm = 1;
    f.tools.setState(QStringLiteral("ID_DispPage"), 0);
    f.tools.setState(QStringLiteral("ID_DispSection"), 1);
    f.layout.m_subShowPagePanel();
    EXPECT_EQ(f.s.DispPage, 0);
    EXPECT_EQ(f.tools.tool(QStringLiteral("ID_DispSection")).state, 0);
    f.s.g_lngStaticForm = 0;
    f.tools.setState(QStringLiteral("ID_DispSection"), 1);
    f.layout.m_subShowPagePanel();
    EXPECT_EQ(f.s.DispPage, 1);
    EXPECT_EQ(f.tools.tool(QStringLiteral("ID_DispPage")).state, 1);
    EXPECT_TRUE(f.ports.timers.fire(kFormResizeTimer));
    EXPECT_EQ(f.window.panels, (PanelFlags{true, true, false}));

    // Checking the property panel beside the page panel alone: 33 % less the splitter above,
    // 67 % below, and the property panel then ends 90 below the frame.
    f.s.DispField = 0;
    f.layout.m_subShowPropPanel(true);
    const MainLayout& l = f.layout.layout();
    EXPECT_EQ(l.page.height, 2880);
    EXPECT_EQ(l.prop.top, 2970);
    EXPECT_EQ(l.prop.bottom(), l.frame.bottom() + 90);
}

TEST(WindowLayout, TheFormCreationTimerOpensTheWizardOnce) {
    LayoutFixture f;
    f.layout.armFormCreate();
    EXPECT_TRUE(f.fakes.log.calls.isEmpty());
    EXPECT_EQ(f.ports.timers.armed.at(kFormCreateTimer).first, 1);
    EXPECT_TRUE(f.ports.timers.fire(kFormCreateTimer));
    EXPECT_EQ(f.fakes.log.calls, QStringList{QStringLiteral("showWizFormCreate()")});
    EXPECT_FALSE(f.ports.timers.fire(kFormCreateTimer));
}
