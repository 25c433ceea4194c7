/*
 * Stacks the page, field and property panels in one vertical splitter and wires them to the
 * designer's services. The constructor builds the panels, loads the property rows, takes
 * visibility from the state and attaches close handlers; joinPropertyEditing then ties the
 * property panel to its dialogs and editing services. Pointers are copied out of the services
 * struct, so the objects behind them must outlive the column.
 */
#include "designer/ui/panels/side_panel_column.h"

#include "designer/core/document/document_pages.h"
#include "designer/core/panels/side_panel_layout.h"
#include "designer/core/state/designer_state.h"

namespace rpt::designer::ui {

SidePanelColumn::SidePanelColumn(DesignerState& state, const SidePanelColumnServices& services, QWidget* parent)
    : QSplitter(Qt::Vertical, parent), s_(state), titles_(state), placer_(state, *services.screen, this, services.canvasFrame) {
    setObjectName(QStringLiteral("SidePanels"));
    page_ = new PagePanel(s_, *services.screen, services.pages->TreeView1(), services.pages->VScrollPage(),
                          services.neighbours.textDialogs, titles_, this);
    field_ = new FieldPanel(s_, *services.screen, titles_, this);
    // The hook reads field_ when it is called, so the field panel has to exist by the first call;
    // it is created just above.
    prop_ = new PropertyPanel(s_, *services.screen,
                              PropertyPanelHooks{[this](const QString& name) { field_->markField(name); }, {}}, this);
    prop_->attachTitles(titles_);
    addWidget(page_);
    addWidget(field_);
    addWidget(prop_);
    // The rows exist, captioned, before anything else of the panel runs.
    prop_->LoadPropertyRows();
    prop_->InitPropertyPanel();
    page_->setVisible(s_.DispPage != 0);
    field_->setVisible(s_.DispField != 0);
    prop_->setVisible(s_.DispProp != 0);

    ToolRegistry* tools = services.tools;
    ViewWindow* window = services.window;
    ToolbarWindow* layout = services.layout;
    // Each handler dereferences all three pointers, so if one is missing no close handler is
    // attached here.
    if (tools && window && layout) {
        page_->setCloseHandler([this, tools, window, layout] { ClosePagePanel(s_, *tools, *window, *layout); });
        field_->setCloseHandler([this, tools, window, layout] { CloseFieldPanel(s_, *tools, *window, *layout); });
    }
    joinPropertyEditing(services);
}

void SidePanelColumn::joinPropertyEditing(const SidePanelColumnServices& services) {
    dialogs_ = services.propertyDialogs;
    dialogs_.placer = &placer_;
    // A callback supplied by the caller wins; the property panel's own function only fills the
    // gap.
    if (!dialogs_.showDefaultProperties) dialogs_.showDefaultProperties = [this] { prop_->g_subSetParamWindow(); };
    PropertyEditingServices editing;
    editing.rows = {services.neighbours.panels, services.engine, services.neighbours.canvas, services.screen,
                    services.messages, services.toolbarEdit};
    // Points at the member copy, so the address holds as long as the column does.
    editing.dialogs = &dialogs_;
    ToolRegistry* tools = services.tools;
    ViewWindow* window = services.window;
    ToolbarWindow* layout = services.layout;
    if (tools && window && layout)
        editing.closePanel = [this, tools, window, layout] { ClosePropertyPanel(s_, *tools, *window, *layout); };
    editing_ = std::make_unique<PropertyPanelEditing>(s_, *prop_, std::move(editing));
}

}  // namespace rpt::designer::ui
