/*
 * Works out where the controls of the page, field and property panels stand, which panel title
 * changes on a focus event, and what closing a panel does. The layout functions touch no control:
 * they take the panel size and the current control sizes and return rectangles. The closing
 * functions do act: while tool commands are held back they reset the display tool, clear the
 * matching state value, hide the panel and then have the window laid out again.
 */
#include "designer/core/panels/side_panel_layout.h"

#include <algorithm>

#include "designer/core/common/held_flag.h"
#include "designer/core/shell/tool_registry.h"
#include "designer/core/shell/toolbar_state.h"
#include "designer/core/state/designer_state.h"

namespace rpt::designer {

namespace {

// Constants marked as pixels are multiplied by panel.pixel where they are used. The unmarked ones
// are applied as they stand, in the unit of the panel size.
constexpr std::int32_t kGapBelowTitle = 5;  // pixels
constexpr std::int32_t kFieldListMargin = 30;
constexpr std::int32_t kNameColumnAllowance = 3;  // pixels
constexpr std::int32_t kRowsFrameTop = 660, kRowsFrameTaken = 750, kRowsFrameLeastPanel = 800;
constexpr std::int32_t kScrollBarWidth = 255, kScrollBarTaken = 60, kScrollBarGap = 4;  // gap in pixels
constexpr std::int32_t kSurfaceTaken = 315, kSurfaceLeastFrame = 350;

WindowRect titleBar(const PanelSize& panel) { return {panel.pixel, panel.pixel, panel.width, kPanelTitleHeight}; }

std::int32_t contentTop(const PanelSize& panel) { return kPanelTitleHeight + kGapBelowTitle * panel.pixel; }

}  // namespace

PagePanelLayout LayOutPagePanel(const PanelSize& panel, const WindowRect& closeButton) {
    PagePanelLayout l;
    l.title = titleBar(panel);
    l.closeButton = {panel.width - closeButton.width - panel.pixel, panel.pixel, closeButton.width, closeButton.height};
    // A panel this low gets only its title and close button, and the tree keeps its default value.
    if (panel.height < kPanelLeastContentHeight) return l;
    const std::int32_t top = contentTop(panel);
    l.tree = WindowRect{l.title.left, top, l.title.width, panel.height - top};
    return l;
}

FieldPanelLayout LayOutFieldPanel(const PanelSize& panel, const WindowRect& closeButton, std::int32_t iconColumnWidth) {
    FieldPanelLayout l;
    l.title = titleBar(panel);
    l.closeButton = {panel.width - closeButton.width - panel.pixel, panel.pixel, closeButton.width, closeButton.height};
    if (panel.height < kPanelLeastContentHeight) return l;
    const std::int32_t top = contentTop(panel);
    l.spread = WindowRect{l.title.left, top, l.title.width - kFieldListMargin, panel.height - top - kFieldListMargin};
    // The names get what the icon column and three pixels leave of the list. With a list 3000
    // wide, an icon column of 400 and a pixel of 15, that is 3000 - 400 - 45 = 2555.
    l.nameColumnWidth = l.spread->width - iconColumnWidth - kNameColumnAllowance * panel.pixel;
    return l;
}

PropertyPanelLayout LayOutPropertyPanel(const PanelSize& panel, const PropertyPanelControls& current) {
    PropertyPanelLayout l;
    l.title = titleBar(panel);
    // This panel's close button sits flush with the right edge.
    l.closeButton = {panel.width - current.closeButton.width, panel.pixel, current.closeButton.width,
                     current.closeButton.height};
    l.fieldNames = {l.title.left, contentTop(panel), l.title.width, current.fieldNames.height};
    l.frame = {panel.pixel, kRowsFrameTop, l.title.width, current.frame.height};
    // Above a height of 800 the frame follows the panel: at 1000 it is 250 high and the scroll bar
    // gets 190. At 800 or less it keeps the height passed in.
    if (panel.height > kRowsFrameLeastPanel) l.frame.height = panel.height - kRowsFrameTaken;
    // The scroll bar's left follows the width it is given: a bar not laid out yet (the first layout
    // after a start) has a toolkit's default width, which would stand it in the middle of the panel.
    l.scrollBar = {panel.width - kScrollBarWidth - kScrollBarGap * panel.pixel, 0, kScrollBarWidth,
                   l.frame.height - kScrollBarTaken};
    l.surface = {0, 0, current.surface.width, current.surface.height};
    // The surface keeps its current width unless the frame is wider than 350, so the subtraction
    // leaves at least 36.
    if (l.frame.width > kSurfaceLeastFrame) l.surface.width = l.frame.width - kSurfaceTaken;
    return l;
}

// The first value is the title of the panel that becomes current, the second that of the panel
// that stops being so; an empty value means no change on that side.
TitleChange TitleChangeFor(TitleEvent event, bool readOnly) {
    switch (event) {
    case TitleEvent::PageTreeGotFocus: return {PanelTitle::Page, PanelTitle::Field};
    case TitleEvent::PageTreeLostFocus: return {std::nullopt, PanelTitle::Page};
    case TitleEvent::FieldListGotFocus: return {PanelTitle::Field, std::nullopt};
    case TitleEvent::FieldListLostFocus: return {std::nullopt, PanelTitle::Field};
    case TitleEvent::FieldCellClicked: return {PanelTitle::Field, PanelTitle::Property};
    case TitleEvent::FieldNamesGotFocus:
        // Read-only mode silences just the two field name events; the property row events below
        // still change the titles.
        if (readOnly) return {};
        return {PanelTitle::Property, PanelTitle::Field};
    case TitleEvent::FieldNamesLostFocus:
        if (readOnly) return {};
        return {std::nullopt, PanelTitle::Property};
    case TitleEvent::PropertyRowGotFocus: return {PanelTitle::Property, PanelTitle::Field};
    case TitleEvent::PropertyRowLostFocus: return {std::nullopt, PanelTitle::Property};
    }
    return {};
}

void ClosePagePanel(DesignerState& s, ToolRegistry& tools, ViewWindow& window, ToolbarWindow& layout) {
    // The program's changes of the display tools must not run the tools' commands.
    const HeldFlag suppress(s.g_intToolSuppress);
    // The page panel has two display tools to reset, where the other panels have one.
    tools.setState(QStringLiteral("ID_DispPage"), 0);
    tools.setState(QStringLiteral("ID_DispSection"), 0);
    s.DispPage = 0;
    window.setPanelVisible(ViewWindow::Panel::Page, false);
    // Comes after the panel is hidden, so that the relayout runs with the new visibility.
    layout.relayoutAtSplitter();
}

void CloseFieldPanel(DesignerState& s, ToolRegistry& tools, ViewWindow& window, ToolbarWindow& layout) {
    // The program's changes of the display tools must not run the tools' commands.
    const HeldFlag suppress(s.g_intToolSuppress);
    tools.setState(QStringLiteral("ID_DispField"), 0);
    s.DispField = 0;
    window.setPanelVisible(ViewWindow::Panel::Field, false);
    layout.relayoutAtSplitter();
}

void ClosePropertyPanel(DesignerState& s, ToolRegistry& tools, ViewWindow& window, ToolbarWindow& layout) {
    // Lives to the end of the function, so it covers the relayout as well as the tool change.
    const HeldFlag suppress(s.g_intToolSuppress);
    tools.setState(QStringLiteral("ID_DispProp"), 0);
    s.DispProp = 0;
    window.setPanelVisible(ViewWindow::Panel::Property, false);
    layout.relayoutAtSplitter();
}

}  // namespace rpt::designer
