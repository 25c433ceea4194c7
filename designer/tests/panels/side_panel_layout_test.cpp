// The side panels' insides for their sizes, the title highlighting as the keyboard moves, and
// closing the page and field panels.
#include <gtest/gtest.h>

#include "designer/core/panels/side_panel_layout.h"
#include "designer/core/shell/tool_registry.h"
#include "designer/core/shell/toolbar_state.h"
#include "designer/core/state/designer_state.h"
#include "designer/fakes/fake_view_window.h"

using namespace rpt::designer;

// The three input numbers are width, height and twips per pixel. The tree needs a height of at
// least 500: 499 gives none and 500 gives one. The close button hangs on the width alone, so it
// stands in the same place in the low panel.
TEST(SidePanelLayout, PageAndFieldPanelsLayOutTheirContentsOnlyWhenHighEnough) {
    const WindowRect button{0, 0, 240, 210};
    const PagePanelLayout page = LayOutPagePanel({3000, 2000, 15}, button);
    EXPECT_EQ(page.title, (WindowRect{15, 15, 3000, 240}));
    EXPECT_EQ(page.closeButton, (WindowRect{3000 - 240 - 15, 15, 240, 210}));
    // The tree starts 315 down and takes the rest of the height, 2000 - 315 = 1685.
    EXPECT_EQ(page.tree, (WindowRect{15, 315, 3000, 2000 - 315}));
    const PagePanelLayout low = LayOutPagePanel({3000, 499, 15}, button);
    EXPECT_FALSE(low.tree);
    EXPECT_EQ(low.closeButton, page.closeButton);
    EXPECT_TRUE(LayOutPagePanel({3000, 500, 15}, button).tree);

    // The last argument is the width of the first column, which the name column has to leave free.
    const FieldPanelLayout field = LayOutFieldPanel({3000, 2000, 15}, button, 300);
    EXPECT_EQ(field.spread, (WindowRect{15, 315, 2970, 2000 - 315 - 30}));
    // The name column gets what the 2970 wide list leaves: 2970 - 300 - 45 = 2625.
    EXPECT_EQ(field.nameColumnWidth, 2970 - 300 - 45);
    const FieldPanelLayout lowField = LayOutFieldPanel({3000, 400, 15}, button, 300);
    EXPECT_FALSE(lowField.spread);
    // Without a list there is no column width either, so a caller must test both values before
    // use.
    EXPECT_FALSE(lowField.nameColumnWidth);
}

TEST(SidePanelLayout, ThePropertyPanelKeepsFrameHeightAndSurfaceWidthOfSmallPanels) {
    // The odd sizes 1234 and 999 mark the frame height and the surface width that a small panel
    // must keep. The 210, 300 and 50 are heights that pass through the layout unchanged.
    const PropertyPanelControls current{{0, 0, 240, 210}, {0, 0, 0, 300}, {0, 0, 0, 1234}, {0, 0, 200, 0}, {0, 0, 999, 50}};
    struct Case {
        std::int32_t width, height;
        std::int32_t frameHeight, surfaceWidth;
    };
    // Above the limits the frame height is the panel height less 750 and the surface width is the
    // panel width less 315. So 801 gives 51 and 351 gives 36, the smallest results just past each
    // limit.
    const Case cases[] = {
        {3000, 4000, 3250, 2685},
        {3000, 801, 51, 2685},
        {3000, 800, 1234, 2685},  // 800 or less: the frame keeps its height
        {351, 4000, 3250, 36},
        {350, 4000, 3250, 999},   // a frame 350 wide or narrower: the surface keeps its width
    };
    for (const Case& c : cases) {
        const PropertyPanelLayout l = LayOutPropertyPanel({c.width, c.height, 15}, current);
        EXPECT_EQ(l.frame, (WindowRect{15, 660, c.width, c.frameHeight})) << c.width << "x" << c.height;
        EXPECT_EQ(l.surface, (WindowRect{0, 0, c.surfaceWidth, 50})) << c.width << "x" << c.height;
        // The bar stands by its own width at the right, whatever width it had before (200 here).
        EXPECT_EQ(l.scrollBar, (WindowRect{c.width - 255 - 60, 0, 255, c.frameHeight - 60}));
        EXPECT_EQ(l.closeButton, (WindowRect{c.width - 240, 15, 240, 210}));
        EXPECT_EQ(l.fieldNames, (WindowRect{15, 315, c.width, 300}));
    }
}

// A change names first the title to highlight and then the one to clear, and an empty side leaves
// the titles alone. When the field list gets the keyboard nothing is cleared, so the page title
// stays lit until the tree reports its loss. Read-only forms silence the two events of the field
// names but not those of the page tree.
TEST(SidePanelLayout, TitlesFollowTheKeyboard) {
    using E = TitleEvent;
    using T = PanelTitle;
    struct Case {
        E event;
        bool readOnly;
        TitleChange change;
    };
    const Case cases[] = {
        {E::PageTreeGotFocus, false, {T::Page, T::Field}},
        {E::PageTreeGotFocus, true, {T::Page, T::Field}},
        {E::PageTreeLostFocus, false, {std::nullopt, T::Page}},
        {E::FieldListGotFocus, false, {T::Field, std::nullopt}},
        {E::FieldListLostFocus, false, {std::nullopt, T::Field}},
        {E::FieldCellClicked, false, {T::Field, T::Property}},
        {E::FieldNamesGotFocus, false, {T::Property, T::Field}},
        {E::FieldNamesLostFocus, false, {std::nullopt, T::Property}},
        {E::FieldNamesGotFocus, true, {}},
        {E::FieldNamesLostFocus, true, {}},
    };
    for (const Case& c : cases) EXPECT_EQ(TitleChangeFor(c.event, c.readOnly), c.change) << static_cast<int>(c.event);
}

namespace {

// Counts the layout requests, so the test can tell that closing a panel asks for exactly one.
class Relayouts final : public ToolbarWindow {
public:
    void setPageTitle(const QString&) override {}
    void resetFieldTitleColor() override {}
    void relayoutAtSplitter() override { ++count; }
    int count = 0;
};

// Collects tool clicks. The list has to stay empty, because unchecking a tool from code must not
// run that tool's command as a user's click would.
class ClickLog final : public ToolEvents {
public:
    void toolClick(const QString& id) override { clicks << id; }
    void comboChange(const QString&) override {}
    void editChange(const QString&) override {}
    void bandModified(int, const QString&) override {}
    QStringList clicks;
};

}  // namespace

// The open state is set up by hand in three places that closing must bring back in step: the
// tool's check, the flag in the state and the panel in the window.
TEST(SidePanelLayout, ClosingAPanelUnchecksItsToolsAndLaysTheWindowOut) {
    DesignerState s;
    ToolRegistry tools;
    ClickLog events;
    tools.setEvents(&events);
    CallLog log;
    RecordingViewWindow window(log);
    Relayouts layout;
    for (const char* id : {"ID_DispPage", "ID_DispSection", "ID_DispField"}) tools.setState(QLatin1String(id), 1);
    s.DispPage = s.DispField = 1;
    window.pagePanel = window.fieldPanel = true;

    CloseFieldPanel(s, tools, window, layout);
    EXPECT_EQ(tools.tool("ID_DispField").state, 0);
    EXPECT_EQ(tools.tool("ID_DispPage").state, 1);
    EXPECT_EQ(s.DispField, 0);
    EXPECT_FALSE(window.fieldPanel);
    EXPECT_TRUE(window.pagePanel);
    EXPECT_EQ(layout.count, 1);
    // The suppress counter must be back at zero after a close, or later tool events would stay
    // suppressed.
    EXPECT_EQ(s.g_intToolSuppress, 0);

    ClosePagePanel(s, tools, window, layout);
    EXPECT_EQ(tools.tool("ID_DispPage").state, 0);
    // The page panel has two tools, and closing it unchecks both of them.
    EXPECT_EQ(tools.tool("ID_DispSection").state, 0);
    EXPECT_EQ(s.DispPage, 0);
    EXPECT_FALSE(window.pagePanel);
    EXPECT_EQ(layout.count, 2);

    tools.setState(QStringLiteral("ID_DispProp"), 1);
    s.DispProp = 1;
    window.propertyPanel = true;
    ClosePropertyPanel(s, tools, window, layout);
    EXPECT_EQ(tools.tool("ID_DispProp").state, 0);
    EXPECT_EQ(s.DispProp, 0);
    EXPECT_FALSE(window.propertyPanel);
    EXPECT_EQ(layout.count, 3);
    EXPECT_EQ(s.g_intToolSuppress, 0);
    EXPECT_TRUE(events.clicks.isEmpty());
    // The click log is declared after the registry and so is destroyed before it. Detaching it
    // here keeps the registry from holding a dangling pointer.
    tools.setEvents(nullptr);
}
