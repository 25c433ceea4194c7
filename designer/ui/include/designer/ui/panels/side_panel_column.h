// The column of side panels right of the canvas: the page panel on top, the field panel, then the
// property panel, each shown while its setting is 1. The page and field panels' close buttons hide
// their panel and uncheck its display tools.
#pragma once

#include <memory>

#include <QSplitter>

#include "designer/core/common/neighbours.h"
#include "designer/core/panels/dialog_dispatch.h"
#include "designer/ui/panels/dialog_placement.h"
#include "designer/ui/panels/property_editing.h"
#include "designer/ui/panels/property_panel.h"
#include "designer/ui/panels/side_panels.h"

namespace rpt::designer {
class DocumentPages;
class EngineApi;
class MessagesPort;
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
    Neighbours neighbours;            // the key dialog; the rows' changes and redraws
    // The property rows' editing: an image's store and the canvas clip, a refused number, the
    // toolbar's edit items while a row has the keyboard (m_subActiveToolbarEnable).
    EngineApi* engine = nullptr;
    MessagesPort* messages = nullptr;
    std::function<void(bool)> toolbarEdit{};
    // The property dialogs: the registry and the window's commands; the column adds the placer,
    // and the panel's refresh and fill sample where these are left empty.
    PropertyDialogServices propertyDialogs{};
    // The canvas frame the dialogs placed beside the canvas go by (the main window's); while it
    // answers none, such a dialog keeps its own place.
    std::function<const QWidget*()> canvasFrame{};
};

class SidePanelColumn final : public QSplitter {
    Q_OBJECT
public:
    SidePanelColumn(DesignerState& state, const SidePanelColumnServices& services, QWidget* parent = nullptr);
    PagePanel& pagePanel() { return *page_; }
    FieldPanel& fieldPanel() { return *field_; }
    PropertyPanel& propertyPanel() { return *prop_; }
    PropertyPanelEditing& propertyEditing() { return *editing_; }
    PropertyDialogServices& propertyDialogs() { return dialogs_; }

private:
    void joinPropertyEditing(const SidePanelColumnServices& services);

    DesignerState& s_;
    PanelTitles titles_;
    PagePanel* page_;
    FieldPanel* field_;
    PropertyPanel* prop_;
    ShownDialogPlacer placer_;
    PropertyDialogServices dialogs_;
    std::unique_ptr<PropertyPanelEditing> editing_;  // ends before the panels
};

}  // namespace rpt::designer::ui
