// The designer's main window: for now the frame that the shell's parts fill in, with the engine
// context of its document, the document's pages, its form-file commands, the view settings and the
// switch between form design and report printing.
#pragma once

#include <map>
#include <memory>

#include <QMainWindow>
#include <QPointer>

#include "designer/core/canvas/auto_scroll.h"
#include "designer/core/canvas/canvas_menu.h"
#include "designer/core/canvas/canvas_pointer.h"
#include "designer/core/canvas/canvas_release.h"
#include "designer/core/canvas/canvas_services.h"
#include "designer/core/canvas/canvas_view.h"
#include "designer/core/canvas/drawing_tools.h"
#include "designer/core/canvas/edit_commands.h"
#include "designer/core/canvas/in_place_entry.h"
#include "designer/core/canvas/ruler_status.h"
#include "designer/core/canvas/surface_events.h"
#include "designer/core/canvas/tool_choice.h"
#include "designer/core/common/ports.h"
#include "designer/core/dialogs/paper_info_window.h"
#include "designer/core/document/document_pages.h"
#include "designer/core/document/field_names.h"
#include "designer/core/document/file_commands.h"
#include "designer/core/document/form_files.h"
#include "designer/core/document/page_commands.h"
#include "designer/core/engine/engine_api.h"
#include "designer/core/engine/engine_settings_push.h"
#include "designer/core/panels/field_lists.h"
#include "designer/core/sections/section_view.h"
#include "designer/core/shell/command_dispatcher.h"
#include "designer/core/shell/dialog_registry.h"
#include "designer/core/shell/menu_commands.h"
#include "designer/core/shell/mode_commands.h"
#include "designer/core/shell/start_up.h"
#include "designer/core/shell/tool_registry.h"
#include "designer/core/shell/toolbar_state.h"
#include "designer/core/shell/view_settings.h"
#include "designer/core/shell/window_layout.h"
#include "designer/core/shell/window_modes.h"
#include "designer/core/state/designer_state.h"
#include "designer/ui/canvas/canvas_area.h"
#include "designer/ui/canvas/canvas_menu_view.h"
#include "designer/ui/canvas/canvas_surface_input.h"
#include "designer/ui/canvas/status_view.h"
#include "designer/ui/canvas/text_entry_box.h"
#include "designer/ui/dialogs/document_dialogs.h"
#include "designer/ui/dialogs/field_sort_view.h"
#include "designer/ui/engine/image_contexts.h"
#include "designer/ui/object_dialogs/graphic_dialogs.h"
#include "designer/ui/panels/side_panel_column.h"
#include "designer/ui/sections/section_frame.h"
#include "designer/ui/sections/section_window_links.h"
#include "designer/ui/shell/dialog_openers.h"
#include "designer/ui/shell/main_window_controls.h"
#include "designer/ui/shell/toolbar_view.h"
#include "designer/ui/shell/window_canvas_commands.h"
#include "designer/ui/shell/window_layout_view.h"
#include "designer/ui/shell/window_panel_services.h"

namespace rpt::designer::ui {

// The document dialogs as the parts built before them reach them: the pages and form files are
// made before the dialogs (which need the pages), so they hold this link, joined once the dialogs
// exist.
class DocumentDialogsLink final : public DocumentDialogServices {
public:
    void join(DocumentDialogServices* target) { target_ = target; }
    void showFileInfo() override {
        if (target_) target_->showFileInfo();
    }
    void showPassNew() override {
        if (target_) target_->showPassNew();
    }
    void showPassword() override {
        if (target_) target_->showPassword();
    }
    void showNewFile() override {
        if (target_) target_->showNewFile();
    }
    void showOptionForm() override {
        if (target_) target_->showOptionForm();
    }
    void showPaperInfo(bool labelTab, std::int32_t showMode) override {
        if (target_) target_->showPaperInfo(labelTab, showMode);
    }

private:
    DocumentDialogServices* target_ = nullptr;
};

class MainWindow final : public QMainWindow, private ShellOperations, private PageChangeOperations, private ToolEvents {
    Q_OBJECT
public:
    MainWindow(EngineApi& engine, DesignerState& state, Ports ports, ToolRegistry& tools);
    ~MainWindow() override;
    ToolbarView& toolbar() { return *toolbar_; }
    StatusView& status() { return *status_; }
    // Opens a form file as the File commands do: false when it was not opened (reported).
    bool openForm(const QString& path);
    FileCommands& fileCommands() { return *fileCommands_; }
    MainWindowControls& controls() { return *controls_; }
    ViewSettings& viewSettings() { return *view_; }
    SidePanelColumn& sidePanels() { return *sidePanels_; }
    DocumentPages& pages() { return *pages_; }
    CanvasArea& canvasArea() { return *canvasArea_; }
    // The section view of a section form and its frame (pictSpltFrame).
    SectionView& sectionView() { return *sectionView_; }
    SectionFrame& sectionFrame() { return *sectionFrame_; }
    CanvasView& canvasView() { return *canvas_; }
    CanvasServicesRouter& canvasServices() { return *canvasServices_; }
    CanvasPointer& canvasPointer() { return *pointer_; }
    CanvasRelease& canvasRelease() { return *release_; }
    // Typing texts and data-field formats in place; its boxes lie in the canvas viewport.
    InPlaceEntry& textEntry() { return *textEntry_; }
    TextEntryBoxSet& textEntryBoxes() { return *textEntryBoxes_; }
    ImageDrawingContexts& drawingContexts() { return *contexts_; }
    WindowModes& windowModes() { return *windowModes_; }
    EditCommands& editCommands() { return *edit_; }
    WindowPanelServices& panelServices() { return *panelServices_; }
    // The field panel's list and ComboFieldName, and the field renaming.
    FieldLists& fieldLists() { return *fieldLists_; }
    WindowLayout& windowLayout() { return *layout_; }
    WindowLayoutView& layoutView() { return *layoutView_; }
    // The placement and split the settings store saves and restores.
    MainWindowGeometry& settingsGeometry() { return *settingsGeometry_; }
    DialogRegistry& dialogs() { return dialogs_; }
    CanvasMenuView& canvasMenu() { return *canvasMenu_; }
    // The shell operations other parts of the window call (the start runs some of them).
    ShellOperations& shell() { return *this; }
    // The area around the paper (red in the low byte).
    void setOutOfPaperColor(std::int32_t color);
    // Every menu and toolbar command goes through it.
    CommandDispatcher& commands() { return *commands_; }
    ToolChoice& toolChoice() { return *toolChoice_; }
    // The surfaces' keys, double clicks and the scissors' and magnifier's pick.
    SurfaceEvents& surfaceEvents() { return *surfaceEvents_; }
    CanvasSurfaceInput& surfaceInput() { return *surfaceInput_; }
    // The input of the surface being drawn on: the page form's, or the current section's.
    CanvasSurfaceInput& currentSurfaceInput();
    // Runs a canvas menu item as its choice in the menu does.
    void runCanvasMenuItem(CanvasMenuItem item);
    // The File, Form and Help commands that open dialogs, change the grid and paper, or help.
    MenuCommands& menuCommands() { return *menuCommands_; }
    // Copies the current printer's settings line to the clipboard (the printer set-up's follow-up).
    void GetPrinterDevMode() { rpt::designer::GetPrinterDevMode(ports_.printer, ports_.clipboard, ports_.messages); }

protected:
    // The window sees every key before its controls: the arrows move the selection, and the key
    // still goes on to the control that has the focus.
    bool eventFilter(QObject* watched, QEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    // The repaint guard refreshes the view after a paint of the window, once per clock value.
    void paintEvent(QPaintEvent* event) override;
    void changeEvent(QEvent* event) override;

private:
    // ShellOperations.
    void m_subActiveToolbarEnable(bool enabled) override { toolbarState_->m_subActiveToolbarEnable(enabled); }
    void mnuDispFormCreate_Click() override { modes_->mnuDispFormCreate_Click(); }
    void g_subSetStaticMode() override { toolbarState_->g_subSetStaticMode(); }
    void SetOrientTools(std::int32_t orient) override { view_->SetOrientTools(orient); }
    void SetPaperTools(std::int32_t code) override { view_->SetPaperTools(code); }
    void SetGridIndexX(std::int32_t step) override { view_->SetGridIndexX(step); }
    void SetGridIndexY(std::int32_t step) override { view_->SetGridIndexY(step); }
    void Form_Resize() override {
        if (layout_) layout_->Form_Resize();
    }
    void SelectDrawTool(std::int32_t code) override { controls_->SelectDrawTool(code); }
    bool pagePanelVisible() override { return sidePanels_ && !sidePanels_->pagePanel().isHidden(); }
    // PageChangeOperations.
    std::int32_t GetFormFileInfo() override { return formFiles_->GetFormFileInfo(); }
    // ToolEvents: every click goes to the command dispatcher.
    void toolClick(const QString& id) override { commands_->toolClick(id); }
    void comboChange(const QString& id) override { toolbarState_->SSActiveToolBars1_ZoomChange(id); }
    void editChange(const QString& id) override { toolbarState_->SSActiveToolBars1_PageStartChange(id); }
    void bandModified(int code, const QString& band) override { toolbarState_->SSActiveToolBars1_ToolBarModified(code, band); }
    void buildCanvasArea();
    // The section view's frame and model (main_window_sections.cpp); its rows are joined to the
    // contexts, the entry boxes and the surface events once those exist.
    void buildSectionView();
    void joinSectionRows();
    Neighbours neighbours() {
        return Neighbours{canvasServices_.get(),   panelServices_.get(),    &textDialogs_,
                          graphicServices_.get(), &documentDialogsLink_, &toolWindows_};
    }
    void joinDialogs();
    void joinCanvasCommands();
    void joinSurfaceEvents();
    void showCanvasMenu();
    // The menu commands and what the form information dialog asks of the window.
    void joinMenuCommands();
    // After an options change that alters the view: the canvas back at its origin, redrawn.
    void redrawFromOrigin();
    void connectCanvasPointer();
    CanvasReleaseServices releaseServices(const ScreenPort& screen);
    void connectTextEntry();
    // Whether in-place text box `pair` (0 or 1) of the current surface is shown.
    bool textEntryBoxShown(std::int16_t pair);
    void buildLayout();
    // Runs the View or mode command of the tool; false for a tool that is none of them.
    bool runViewCommand(const QString& id);
    void addSidePanels();
    // Binds the command table's handlers to the window's parts (main_window_commands.cpp).
    void bindCommands();
    void joinFieldLists();

    EngineApi& engine_;
    DesignerState& state_;
    Ports ports_;
    ToolRegistry& tools_;
    ToolbarView* toolbar_;
    StatusView* status_;
    // First: every part below reaches the canvas through it.
    std::unique_ptr<CanvasServicesRouter> canvasServices_;
    std::unique_ptr<WindowPanelServices> panelServices_;
    DialogRegistry dialogs_;
    RegisteredToolWindows toolWindows_{dialogs_};
    RegisteredTextDialogs textDialogs_{dialogs_};
    std::unique_ptr<RegisteredGraphicDialogs> graphicServices_;
    DocumentDialogsLink documentDialogsLink_;
    // The section view's controls as the pages set them, joined once the view exists.
    SectionPageViews sectionPageViews_;
    std::unique_ptr<DocumentDialogsUi> documentDialogs_;
    std::unique_ptr<FieldNames> fields_;
    std::unique_ptr<DocumentPages> pages_;
    std::unique_ptr<FormFiles> formFiles_;
    std::unique_ptr<FileCommands> fileCommands_;
    std::unique_ptr<MainWindowControls> controls_;
    std::unique_ptr<ViewSettings> view_;
    std::unique_ptr<ToolbarState> toolbarState_;
    std::unique_ptr<ModeCommands> modes_;
    // The central widget: the canvas frame, the side panels and the splitters, placed by the layout.
    QWidget* client_ = nullptr;
    // Holds the panels' shared titles; the panels themselves sit in the client area.
    SidePanelColumn* sidePanels_ = nullptr;
    std::unique_ptr<FieldLists> fieldLists_;
    std::unique_ptr<FieldListViews> fieldListViews_;
    WindowLayoutView* layoutView_ = nullptr;
    std::unique_ptr<WindowLayout> layout_;
    std::unique_ptr<WindowSettingsGeometry> settingsGeometry_;
    std::unique_ptr<ImageDrawingContexts> contexts_;
    std::unique_ptr<EngineSettingsPush> enginePush_;
    CanvasArea* canvasArea_ = nullptr;
    SectionFrame* sectionFrame_ = nullptr;
    std::unique_ptr<SectionView> sectionView_;
    std::unique_ptr<SectionCanvasWindow> canvasWindow_;
    std::unique_ptr<CanvasView> canvas_;
    std::unique_ptr<CanvasAreaScrollView> canvasScroll_;
    std::unique_ptr<CanvasPointer> pointer_;
    std::unique_ptr<CanvasRelease> release_;
    RulerCursor rulerCursor_;
    std::unique_ptr<WindowModes> windowModes_;
    std::unique_ptr<DrawingTools> drawingTools_;
    std::unique_ptr<EditCommands> edit_;
    std::unique_ptr<ToolChoice> toolChoice_;
    std::unique_ptr<WindowCanvasCommands> canvasCommands_;
    std::unique_ptr<SurfaceEvents> surfaceEvents_;
    CanvasSurfaceInput* surfaceInput_ = nullptr;  // belongs to the drawing surface
    // The section rows' inputs by section index; each belongs to its row's surface.
    std::map<std::int32_t, QPointer<CanvasSurfaceInput>> sectionInputs_;
    std::unique_ptr<PanelColorRows> colorRows_;
    std::unique_ptr<GraphicDialogs> graphicDialogs_;
    std::unique_ptr<CanvasMenuView> canvasMenu_;
    std::unique_ptr<PaperInfoWindow> paperInfoWindow_;
    std::unique_ptr<MenuCommands> menuCommands_;
    std::unique_ptr<TextEntryBoxSet> textEntryBoxes_;
    std::unique_ptr<InPlaceEntry> textEntry_;
    std::unique_ptr<PageCommands> pageCommands_;
    std::unique_ptr<CommandDispatcher> commands_;
    RepaintGuard repaintGuard_;
    // The key press being delivered: the same event reaches the filter again while it passes from
    // a control to its parents.
    const QEvent* keyInDelivery_ = nullptr;
};

}  // namespace rpt::designer::ui
