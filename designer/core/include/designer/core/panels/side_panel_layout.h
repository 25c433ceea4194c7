// The insides of the three side panels (page, field, property) in twips, recomputed whenever a
// panel changes size; which title is highlighted as the keyboard moves between panels; and closing
// the page or field panel.
#pragma once

#include <cstdint>
#include <optional>

#include "designer/core/common/placement.h"
#include "designer/core/shell/view_settings.h"

namespace rpt::designer {

struct DesignerState;
class ToolRegistry;
class ToolbarWindow;

inline constexpr std::int32_t kPanelTitleHeight = 240;
// Below this height a page or field panel lays out its title only.
inline constexpr std::int32_t kPanelLeastContentHeight = 500;

// A panel's size and the screen's twips per pixel (used across and down alike).
struct PanelSize {
    std::int32_t width = 0, height = 0, pixel = 15;
};

// Page panel: title, close button and, when high enough, the page tree. A missing rectangle keeps
// its control where it was.
struct PagePanelLayout {
    WindowRect title, closeButton;
    std::optional<WindowRect> tree;
};
PagePanelLayout LayOutPagePanel(const PanelSize& panel, const WindowRect& closeButton);

// Field panel: title, close button and, when high enough, the field list with the width of its
// name column (column 2) beside the kept icon column.
struct FieldPanelLayout {
    WindowRect title, closeButton;
    std::optional<WindowRect> spread;
    std::optional<std::int32_t> nameColumnWidth;
};
FieldPanelLayout LayOutFieldPanel(const PanelSize& panel, const WindowRect& closeButton, std::int32_t iconColumnWidth);

// Property panel: title, close button, field-name list, the rows frame (its height only when the
// panel is higher than 800), the scroll bar and the rows surface (its width only when the frame is
// wider than 350). `current` gives the sizes kept.
struct PropertyPanelLayout {
    WindowRect title, closeButton, fieldNames, frame, scrollBar, surface;
};
struct PropertyPanelControls {
    WindowRect closeButton, fieldNames, frame, scrollBar, surface;
};
PropertyPanelLayout LayOutPropertyPanel(const PanelSize& panel, const PropertyPanelControls& current);

// Title highlighting: the keyboard's moves between the panels' controls.
enum class PanelTitle { Page, Field, Property };
enum class TitleEvent {
    PageTreeGotFocus,   // TreeView1 or btnPageEnd
    PageTreeLostFocus,
    FieldListGotFocus,  // spsField
    FieldListLostFocus,
    FieldCellClicked,   // the end of a cell click in spsField
    FieldNamesGotFocus, // ComboFieldName
    FieldNamesLostFocus,
    PropertyRowGotFocus,  // a row's editor or button (the row handlers are inert on a read-only form)
    PropertyRowLostFocus,
};
struct TitleChange {
    std::optional<PanelTitle> highlight, normal;
    bool operator==(const TitleChange&) const = default;
};
// The field-name list changes no title on a read-only form.
TitleChange TitleChangeFor(TitleEvent event, bool readOnly);

// Closes the page or field panel: its display tools unchecked without running their commands, its
// setting 0, the panel hidden and the window laid out again at the splitter.
void ClosePagePanel(DesignerState& s, ToolRegistry& tools, ViewWindow& window, ToolbarWindow& layout);
void CloseFieldPanel(DesignerState& s, ToolRegistry& tools, ViewWindow& window, ToolbarWindow& layout);
void ClosePropertyPanel(DesignerState& s, ToolRegistry& tools, ViewWindow& window, ToolbarWindow& layout);

}  // namespace rpt::designer
