// The column of side panels right of the canvas: the page panel on top, the field panel, then the
// property panel, each shown while its setting is 1. The page and field panels' close buttons hide
// their panel and uncheck its display tools.
#pragma once

#include <QSplitter>

#include "designer/core/neighbours.h"
#include "designer/ui/panels/property_panel.h"
#include "designer/ui/panels/side_panels.h"

namespace rpt::designer {
class DocumentPages;
class ToolRegistry;
class ToolbarWindow;
class ViewWindow;
}  // namespace rpt::designer

namespace rpt::designer::ui {

struct SidePanelColumnServices {
    const ScreenPort* screen = nullptr;
    DocumentPages* pages = nullptr;
    ToolRegistry* tools = nullptr;
    ViewWindow* window = nullptr;     // hides a closed panel
    ToolbarWindow* layout = nullptr;  // lays the window out again
    Neighbours neighbours;            // the key dialog
};

class SidePanelColumn final : public QSplitter {
    Q_OBJECT
public:
    SidePanelColumn(DesignerState& state, const SidePanelColumnServices& services, QWidget* parent = nullptr);
    PagePanel& pagePanel() { return *page_; }
    FieldPanel& fieldPanel() { return *field_; }
    PropertyPanel& propertyPanel() { return *prop_; }

private:
    DesignerState& s_;
    PanelTitles titles_;
    PagePanel* page_;
    FieldPanel* field_;
    PropertyPanel* prop_;
};

}  // namespace rpt::designer::ui
