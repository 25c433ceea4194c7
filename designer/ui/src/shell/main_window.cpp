/*
 * Assembles the designer's main window and carries its events to the parts that do the work. The
 * constructor makes the parts in dependency order and joins them through service structures: plain
 * pointers in these are copied at once, while lambdas look a part up when they run.
 * canvasServices_ is a router handed out early and attached to the canvas later. Once running,
 * resize, paint and key events, menu picks and view commands pass from here to the layout, canvas
 * and command objects. The destructor cuts the links before it deletes what they lead to.
 */
#include "designer/ui/shell/main_window.h"

#include <algorithm>
#include <map>

#include <QApplication>
#include <QComboBox>
#include <QKeyEvent>
#include <QLabel>
#include <QLayout>
#include <QLineEdit>
#include <QTableWidget>
#include <QTime>
#include <QTimer>

#include "designer/core/canvas/canvas_release.h"
#include "designer/core/canvas/dirty_rect.h"
#include "designer/core/canvas/keyboard_nudge.h"
#include "designer/core/common/draw_scope.h"
#include "designer/core/document/recent_files.h"
#include "designer/core/object_dialogs/text_form_values.h"
#include "designer/core/shell/edit_tools.h"
#include "designer/ui/canvas/canvas_pointer_input.h"
#include "designer/ui/panels/page_views.h"
#include "designer/ui/panels/property_panel.h"
#include "designer/ui/tools/resource_tools.h"

namespace rpt::designer::ui {

namespace {

// Without a screen port the panels take the common 15 twips a pixel.
class FixedScreen final : public ScreenPort {
public:
    ScreenMetrics metrics() const override { return {}; }
};
const FixedScreen fallbackScreen;

constexpr int kTwipsPerInch = 1440;
// The id the engine keeps as the page form's canvas window.
constexpr std::int32_t kCanvasWindowId = 1;

// The area around the paper takes the colour (red in the low byte).
void paintOutOfPaper(QWidget* area, std::int32_t color) {
    // The cast to unsigned makes the shifts work on the bit pattern. A colour of 0x00C08040 gives
    // red 64, green 128 and blue 192.
    const auto rgb = static_cast<std::uint32_t>(color);
    QPalette palette = area->palette();
    palette.setColor(QPalette::Window, QColor(int(rgb & 0xFF), int((rgb >> 8) & 0xFF), int((rgb >> 16) & 0xFF)));
    area->setPalette(palette);
    area->setAutoFillBackground(true);
}

}  // namespace

// Order matters here. A part passed with get() or by dereference must already exist, while a part
// named inside a lambda may be made further down, as long as nothing runs the lambda before then.
// The layout comes last of all the parts, so resizeEvent and changeEvent have to test layout_.
MainWindow::MainWindow(EngineApi& engine, DesignerState& state, Ports ports, ToolRegistry& tools)
    : engine_(engine), state_(state), ports_(ports), tools_(tools), toolbar_(new ToolbarView(tools, *this)),
      status_(new StatusView(this)) {
    setWindowTitle(kMessageTitle);
    setStatusBar(status_);
    resize(1024, 720);
    // Made this early because many of the services below copy its pointer. It has no canvas behind
    // it until buildCanvasArea attaches one.
    canvasServices_ = std::make_unique<CanvasServicesRouter>(state_);
    panelServices_ = std::make_unique<WindowPanelServices>(state_, engine_, tools_, ports_);
    panelServices_->setCanvas(canvasServices_.get());
    panelServices_->setStatus(status_);
    // Holds the registry while it is still empty; its calls find their openers once joinDialogs
    // has filled it.
    graphicServices_ = std::make_unique<RegisteredGraphicDialogs>(dialogs_);
    fields_ = std::make_unique<FieldNames>(state_, engine_, ports_, neighbours());
    pages_ = std::make_unique<DocumentPages>(state_, engine_, *fields_,
                                             DocumentPagesServices{ports_, neighbours(), this, &sectionPageViews_, status_});
    formFiles_ = std::make_unique<FormFiles>(state_, engine_, *pages_,
                                             FormFileServices{ports_, neighbours(), this, &sectionPageViews_, status_, &tools_});
    DocumentDialogsServices documentServices;
    documentServices.fileInfo = FileInfoServices{canvasServices_.get(), panelServices_.get(), pages_.get(), &tools_,
                                                 ports_.messages};
    documentServices.newFile = NewFileServices{ports_, neighbours(), this, pages_.get(), status_, nullptr};
    if (ports_.screen) documentServices.screen = ports_.screen->metrics();
    documentServices.owner = this;
    documentServices.otherDialogs = &dialogs_;
    documentDialogs_ = std::make_unique<DocumentDialogsUi>(state_, engine_, documentServices);
    // joinMenuCommands hands out the address of this link rather than the dialogs object itself.
    documentDialogsLink_.join(documentDialogs_.get());
    const FormFileServices commandServices{ports_, neighbours(), this, &sectionPageViews_, status_, &tools_};
    fileCommands_ = std::make_unique<FileCommands>(state_, engine_, *pages_, *fields_, *formFiles_, commandServices);
    controls_ = std::make_unique<MainWindowControls>(*this, state_);
    client_ = new QWidget(this);
    client_->setObjectName(QStringLiteral("ClientArea"));
    setCentralWidget(client_);
    // The panels need client_ as their parent and controls_ to be registered with, so both come
    // first. The canvas area is still missing while the panels are built, so they can reach it
    // only through callbacks.
    addSidePanels();
    buildCanvasArea();
    view_ = std::make_unique<ViewSettings>(
        state_, tools_,
        ViewSettingsServices{ports_, neighbours(), controls_.get(), status_, [this] { pages_->ReloadAllSections(); },
                             reinterpret_cast<std::intptr_t>(this)});
    ModeCommandsServices modeServices;
    modeServices.ports = ports_;
    modeServices.neighbours = neighbours();
    modeServices.window = controls_.get();
    modeServices.viewWindow = controls_.get();
    modeServices.setPageList = [this] { pages_->SetPageList(); };
    modeServices.clearPageTree = [this] { pages_->TreeView1().clear(); };
    modeServices.changeFieldOrder = [this] { fields_->ChangeFieldOrder(1); };
    modeServices.getFieldInfo = [this] { fields_->GetFieldInfo(); };
    // view_ is dereferenced here, so the view settings have to be made before the modes. The
    // toolbar state made next reaches modes_ through callbacks instead.
    modes_ = std::make_unique<ModeCommands>(state_, engine_, tools_, *view_, modeServices);
    toolbarState_ = std::make_unique<ToolbarState>(
        state_, tools_,
        ToolbarStateServices{controls_.get(), [this] { modes_->mnuDispFormCreate_Click(); },
                             [this](std::int16_t step) { modes_->m_subCmdDispScale(step); }});
    // Copied into both the drawing tools and the edit commands. The cursor port is optional and is
    // tested on each call.
    auto setCanvasPointer = [this](PointerShape shape) {
        if (ports_.cursor) ports_.cursor->setPointer(shape);
    };
    drawingTools_ =
        std::make_unique<DrawingTools>(state_, engine_, tools_, DrawingToolServices{panelServices_.get(), setCanvasPointer});
    // Parts built earlier, such as the field lists and the window modes, ask controls_ for a tool;
    // this gives controls_ the routine, which needs drawingTools_ to exist.
    controls_->setDrawToolSelector([this](std::int32_t code) { drawingTools_->SelectDrawTool(code); });
    EditCommandServices editServices;
    editServices.ports = ports_;
    editServices.neighbours = neighbours();
    editServices.setCanvasPointer = setCanvasPointer;
    editServices.showDialog = [this](const QString& name) { dialogs_.open(name); };
    editServices.selectDrawTool = [this](std::int32_t code) { controls_->SelectDrawTool(code); };
    editServices.setStateFromObject = [this](std::int32_t count, std::int32_t kind) {
        panelServices_->SetStateFromObject(count, kind);
    };
    editServices.selectFieldOfSelection = [this](std::int32_t count, std::int32_t kind) {
        fieldLists_->SelectFieldOfSelection(count, kind);
    };
    editServices.setGridAttachMode = [this](std::int32_t mode) {
        view_->SetGridAttachMode(static_cast<std::int16_t>(mode));
    };
    edit_ = std::make_unique<EditCommands>(state_, engine_, editServices);
    // The joins depend on their order: joinCanvasCommands copies edit_ and dereferences
    // drawingTools_, and joinMenuCommands makes the paper info window whose pointer joinDialogs
    // copies into the opener parts.
    joinCanvasCommands();
    joinSurfaceEvents();
    joinMenuCommands();
    joinDialogs();
    bindCommands();
    // Set after the command objects are made, so a tool event finds them in place.
    tools_.setEvents(this);
    // The armed drawing tool (the select tool at the start) shows checked from the first showing.
    if (const QString tool = DrawToolId(state_.g_lngEditState, state_.g_intFieldKind); !tool.isEmpty())
        tools_.setState(tool, 1);
    // The zoom list of the form kind, at 100 %.
    panelServices_->SetZoomList();
    buildLayout();
    // Installed on the application rather than the window, so key presses are seen whichever child
    // has the focus. The destructor has to remove it again.
    qApp->installEventFilter(this);
}

// Taken apart step by step because many parts hold plain pointers to one another. First the
// incoming calls are cut: the key filter, tool events, router links and timers. Then the widgets
// go in an order that keeps alive what each still uses, and the remaining members follow through
// their own destructors.
MainWindow::~MainWindow() {
    qApp->removeEventFilter(this);
    tools_.setEvents(nullptr);
    canvasServices_->setDelegate(nullptr);
    canvasServices_->setTextEntry(nullptr);
    if (textEntryBoxes_) textEntryBoxes_->connectEntry(nullptr);
    panelServices_->attach(nullptr);
    panelServices_->setFieldLists(nullptr);
    // These views were built on references to the field panel's table and the property panel's
    // field names, so they go while both panels still exist.
    fieldListViews_.reset();
    // A tick still pending must not reach the layout after it is gone.
    if (ports_.timers)
        for (const QString& timer : {kFormResizeTimer, kToolbarTimer, kFormCreateTimer, kCommitRefusedTimer})
            ports_.timers->stop(timer);
    layoutView_->setLayout(nullptr);
    // The panels show the pages and reach the tools: they go before the members they use, and
    // before the column that holds their shared titles.
    delete &sidePanels_->pagePanel();
    // addSidePanels moved the three panels under client_, so deleting the column would not delete
    // them. They are reached through the column, which therefore goes after them.
    delete &sidePanels_->fieldPanel();
    delete &sidePanels_->propertyPanel();
    delete sidePanels_;
    // The in-place entry's font lookup tests this pointer, so it must not be left dangling.
    sidePanels_ = nullptr;
    // The section rows' contexts and entry boxes go with their frame, before those.
    sectionPageViews_.join(nullptr, nullptr, nullptr, nullptr);
    // The frame's destructor still reports each remaining row to its rowGoing hook, so whatever
    // that hook uses must be alive here. With the view cleared, a late scroll or resize reaches
    // nothing.
    sectionFrame_->setView(nullptr);
    delete sectionFrame_;
    // The canvas area's page selector and images follow the pages and the contexts: it goes next.
    delete canvasArea_;
    // The router is a member and outlives this body. Without this it would still hold the canvas,
    // window modes and engine push, whose destruction order follows the class declaration.
    canvasServices_->attach(nullptr, nullptr, nullptr);
}

// The side panels right of the canvas, each placed by the layout in the client area.
void MainWindow::addSidePanels() {
    // The fallback is an object at namespace scope, so its address stays valid for as long as the
    // panels may keep it.
    const ScreenPort* screen = ports_.screen ? ports_.screen : &fallbackScreen;
    SidePanelColumnServices panelServices{screen, pages_.get(), &tools_, controls_.get(), controls_.get(), neighbours()};
    // The rows' editing and the dialogs their buttons open; the commands are made later in the
    // constructor and are reached only once the window runs.
    panelServices.engine = &engine_;
    panelServices.messages = ports_.messages;
    panelServices.toolbarEdit = [this](bool enabled) { m_subActiveToolbarEnable(enabled); };
    panelServices.propertyDialogs.dialogs = &dialogs_;
    panelServices.propertyDialogs.messages = ports_.messages;
    panelServices.propertyDialogs.textPropertyCommand = [this] { modes_->mnuDispTextProp_Click(); };
    panelServices.propertyDialogs.showPaperInfo = [this] { dialogs_.open(QStringLiteral("PaperInfo")); };
    panelServices.propertyDialogs.showDefaultProperties = [this] { panelServices_->ShowDefaultProperties(); };
    panelServices.propertyDialogs.drawFillSampleBox = [this] { sidePanels_->propertyPanel().drawFillSample(); };
    // Evaluated on each call, as canvasArea_ is not made until the panels are done.
    panelServices.canvasFrame = [this] { return static_cast<const QWidget*>(canvasArea_); };
    sidePanels_ = new SidePanelColumn(state_, panelServices, client_);
    sidePanels_->setObjectName(QStringLiteral("SidePanelTitles"));
    for (QWidget* panel : {static_cast<QWidget*>(&sidePanels_->pagePanel()), static_cast<QWidget*>(&sidePanels_->fieldPanel()),
                           static_cast<QWidget*>(&sidePanels_->propertyPanel())}) {
        // setParent hides the widget it moves, so the panel's own setting is noted first and
        // restored afterwards. isHidden is the right test: isVisible would be false for a panel as
        // long as the window itself is not shown.
        const bool shown = !panel->isHidden();
        panel->setParent(client_);
        panel->setVisible(shown);
    }
    // The panels are no longer children of the column, so hiding it leaves them as they were. It
    // stays in existence because they are still reached through it.
    sidePanels_->hide();
    controls_->setPanel(ViewWindow::Panel::Page, &sidePanels_->pagePanel());
    controls_->setPanel(ViewWindow::Panel::Field, &sidePanels_->fieldPanel());
    controls_->setPanel(ViewWindow::Panel::Property, &sidePanels_->propertyPanel());
    controls_->setPageTitleLabel(sidePanels_->pagePanel().title());
    controls_->setFieldTitle(sidePanels_->fieldPanel().title());
    panelServices_->attach(sidePanels_);
    joinFieldLists();
}

// The field list and ComboFieldName reach the routines of FieldLists; the canvas parts they call
// are made later in the constructor and are reached only once the window runs.
void MainWindow::joinFieldLists() {
    FieldListServices services;
    services.panels = panelServices_.get();
    services.canvas = canvasServices_.get();
    services.messages = ports_.messages;
    services.cursor = ports_.cursor;
    services.events = ports_.events;
    const ScreenPort* screen = ports_.screen ? ports_.screen : &fallbackScreen;
    services.screen = screen;
    services.selectDrawTool = [this](std::int32_t code) { controls_->SelectDrawTool(code); };
    services.scrollToPosition = [this](std::int32_t x, std::int32_t y) { canvas_->ScrollToPosition(x, y, 1); };
    services.focusCanvas = [this] { canvasArea_->drawingSurface()->setFocus(); };
    services.enableToolbar = [this](bool enabled) { tools_.setControlEnabled(enabled); };
    services.toolbarEdit = [this](bool enabled) { m_subActiveToolbarEnable(enabled); };
    services.nameRowLeft = [this] { sidePanels_->propertyEditing().leaveNameRow(); };
    // Looked up afresh on each call. The cast gives null when the row holds no line edit; the name
    // then reads as empty and a new text is dropped.
    auto nameRow = [this] { return qobject_cast<QLineEdit*>(sidePanels_->propertyPanel().rowValue(RowKind::Text, 0)); };
    services.nameRowText = [nameRow] { return nameRow() ? nameRow()->text() : QString(); };
    services.setNameRowText = [nameRow](const QString& text) {
        if (QLineEdit* row = nameRow()) row->setText(text);
    };
    // services is given away here and must not be read again, so the views below use the local
    // screen pointer instead.
    fieldLists_ = std::make_unique<FieldLists>(state_, engine_, std::move(services));
    FieldPanel& panel = sidePanels_->fieldPanel();
    // Takes the table and the name list by dereference, so both must exist now and stay until the
    // destructor resets these views.
    fieldListViews_ = std::make_unique<FieldListViews>(state_, *fieldLists_, *panel.table(), panel,
                                                       *sidePanels_->propertyPanel().fieldNames(),
                                                       screen->metrics().twipsPerPixelY);
    panel.setRefreshHandler([this] { fieldLists_->RefreshFieldList(); });
    panelServices_->setFieldLists(fieldLists_.get());
}

// The canvas frame and the panels placed from the layout's rectangles; the saved shares of the
// width and of the frame's height, then the default arrangement of the shown panels.
void MainWindow::buildLayout() {
    // The cast gives both branches the common type ScreenPort. Horizontal and vertical twips per
    // pixel are passed on separately, since a screen may differ between the two axes.
    const ScreenMetrics screen = (ports_.screen ? *ports_.screen : static_cast<const ScreenPort&>(fallbackScreen)).metrics();
    layoutView_ = new WindowLayoutView(*this, *client_, screen.twipsPerPixelX, screen.twipsPerPixelY);
    WindowLayoutView::Controls controls;
    controls.frame = canvasArea_;
    controls.sectionFrame = sectionFrame_;
    controls.page = &sidePanels_->pagePanel();
    controls.field = &sidePanels_->fieldPanel();
    controls.prop = &sidePanels_->propertyPanel();
    controls.innerControls.push_back(sidePanels_->propertyPanel().rowsFrame());
    controls.innerControls.push_back(sidePanels_->propertyPanel().rowsSurface());
    controls.innerControls.push_back(sidePanels_->pagePanel().tree());
    controls.innerControls.push_back(sidePanels_->fieldPanel().spread());
    layoutView_->setControls(std::move(controls));
    WindowLayoutServices services;
    services.ports = ports_;
    services.neighbours = neighbours();
    services.tools = &tools_;
    services.setPageList = [this] { pages_->SetPageList(); };
    layout_ = std::make_unique<WindowLayout>(state_, *layoutView_, std::move(services));
    // View and layout need each other: the layout is built on the view, then the view is told of
    // it. The destructor undoes this link before the layout goes.
    layoutView_->setLayout(layout_.get());
    settingsGeometry_ =
        std::make_unique<WindowSettingsGeometry>(*this, *layout_, screen.twipsPerPixelX, screen.twipsPerPixelY);
    controls_->setLayoutController(layout_.get());
    // Activating the main window's layout applies pending geometry now, so client_ has its current
    // size before the saved ratios are applied.
    if (QLayout* frameLayout = QMainWindow::layout()) frameLayout->activate();
    layout_->applyRatios(state_.PanelMainWidthRatio, state_.PanelPageHeightRatio);
}

void MainWindow::resizeEvent(QResizeEvent* event) {
    QMainWindow::resizeEvent(event);
    // A named object, so the scope lasts until the function returns; a temporary would end before
    // Form_Resize runs.
    const DrawScope resizing;
    if (layout_) layout_->Form_Resize();
}

// Each paint queues one refresh. Because a refresh can itself cause a paint, the call goes through
// repaintGuard_ with the current time rather than straight to the view. The window is the timer's
// context object, so a call still queued when it is destroyed is dropped.
void MainWindow::paintEvent(QPaintEvent* event) {
    QMainWindow::paintEvent(event);
    // The refresh lays out and repaints the children, and lets pending events run: it follows the
    // paint rather than running inside it.
    QTimer::singleShot(0, this, [this] {
        // Seconds since midnight: 01:02:03.500 is 3,723,500 ms and gives 3723.5. The value falls
        // back to 0 at midnight, so a later paint can carry a smaller time than an earlier one.
        const float now = static_cast<float>(QTime::currentTime().msecsSinceStartOfDay()) / 1000.0f;
        repaintGuard_.Form_Paint(
            now, [this] { if (view_) view_->RefreshView(); }, [] { QCoreApplication::processEvents(); });
    });
}

// Maximizing, minimizing and restoring lead to a new layout, just as a resize does. Other change
// events go to the base class alone.
void MainWindow::changeEvent(QEvent* event) {
    QMainWindow::changeEvent(event);
    if (event->type() == QEvent::WindowStateChange && layout_) {
        const DrawScope resizing;
        layout_->Form_Resize();
    }
}

// The router hands the Edit commands, the tool choice and the page scroller's change to the
// window's own parts.
void MainWindow::joinCanvasCommands() {
    ToolChoiceServices choice;
    choice.canvas = canvasServices_.get();
    choice.panels = panelServices_.get();
    choice.cursor = ports_.cursor;
    choice.beep = ports_.beep;
    choice.messages = ports_.messages;
    choice.refreshCanvas = [this] { canvas_->RefreshCanvas(); };
    toolChoice_ = std::make_unique<ToolChoice>(state_, engine_, *drawingTools_, std::move(choice));
    canvasCommands_ =
        std::make_unique<WindowCanvasCommands>(
        WindowCanvasParts{edit_.get(), toolChoice_.get(), pages_.get(), sectionView_.get()});
    // The router receives a plain pointer, so the destructor resets the delegate before
    // canvasCommands_ goes.
    canvasServices_->setDelegate(canvasCommands_.get());
    canvasMenu_ = std::make_unique<CanvasMenuView>(this);
}

void MainWindow::joinDialogs() {
    // The graphic dialogs need both ports by dereference, so without either one they are not made.
    // parts.graphicDialogs is then null and registerDialogOpeners leaves that group out.
    if (ports_.colorDialog && ports_.help) {
        const ScreenPort& screen = ports_.screen ? *ports_.screen : static_cast<const ScreenPort&>(fallbackScreen);
        colorRows_ = std::make_unique<PanelColorRows>(sidePanels_->propertyPanel());
        graphicDialogs_ = std::make_unique<GraphicDialogs>(state_, *panelServices_, *colorRows_, *ports_.colorDialog,
                                                           *ports_.help, screen, this);
    }
    DialogOpenerParts parts;
    parts.state = &state_;
    parts.engine = &engine_;
    parts.ports = ports_;
    parts.owner = this;
    parts.canvas = canvasServices_.get();
    parts.graphicDialogs = graphicDialogs_.get();
    parts.documentDialogs = documentDialogs_.get();
    parts.setOutOfPaperColor = [this](std::int32_t color) { paintOutOfPaper(canvasArea_->mainPanelWidget(), color); };
    // One object serves as both host and view, and joinMenuCommands has already made it. Were it
    // null, the form info dialog would not be registered.
    parts.formInfoHost = paperInfoWindow_.get();
    parts.formInfoView = paperInfoWindow_.get();
    // Read from the same list that fontFace in connectTextEntry uses, so an index from one fits
    // the other. A missing list gives no names here and index -1 below, which is also what
    // QComboBox reports with nothing selected.
    parts.fontNames = [this] {
        QStringList names;
        if (const QComboBox* list = sidePanels_->propertyPanel().rowList(RowKind::List, 0))
            for (int i = 0; i < list->count(); ++i) names << list->itemText(i);
        return names;
    };
    parts.fontIndex = [this] {
        const QComboBox* list = sidePanels_->propertyPanel().rowList(RowKind::List, 0);
        return list ? static_cast<std::int32_t>(list->currentIndex()) : -1;
    };
    parts.panels = panelServices_.get();
    parts.changePage = [this](std::int32_t page) { pages_->ChangePage(page, 0); };
    parts.getFormFileInfo = [this] { return formFiles_->GetFormFileInfo(); };
    parts.makeNewFieldName = [this](std::int32_t code) { return fields_->MakeNewFieldName(code); };
    parts.isFieldNameListed = [this](const QString& name) { return fields_->IsFieldNameListed(name) != 0; };
    parts.addFieldNameItem = [this](const QString& name) { fieldLists_->AddFieldNameItem(name); };
    parts.fields = fields_.get();
    parts.textDialogs = &textDialogs_;
    parts.setPageList = [this] { pages_->SetPageList(); };
    // Goes to the page the scroller already shows, with 1 as the second argument where changePage
    // above passes 0.
    parts.reopenSection = [this] { pages_->ChangePage(pages_->VScrollPage().value(), 1); };
    // The selected text or data field read back: its engine type is the tens of its edit state.
    parts.rereadSelection = [this] { panelServices_->ShowObjectProperties(state_.g_lngEditState / 10); };
    // The callback dereferences the message port, so without one it stays empty, and a caller has
    // to test it before use.
    if (ports_.messages)
        parts.fillTextForm = [this](TextFormControls& controls) {
            rpt::designer::SetTextFormValues(state_, controls, *ports_.messages);
        };
    parts.viewSettings = view_.get();
    parts.saveChangesFirst = [this] { return fileCommands_->askToSaveChanges(); };
    parts.openForm = [this](const QString& path) { return openForm(path); };
    documentDialogs_->setFormInfo(registerDialogOpeners(dialogs_, parts).formInfo.get());
}

void MainWindow::joinMenuCommands() {
    PaperInfoWindowParts paper;
    paper.view = view_.get();
    paper.canvas = canvasServices_.get();
    paper.panels = panelServices_.get();
    paper.status = status_;
    paper.reloadAllSections = [this] { pages_->ReloadAllSections(); };
    paper.scrollToOrigin = [this] { controls_->resetCanvasScroll(); };
    paperInfoWindow_ = std::make_unique<PaperInfoWindow>(state_, std::move(paper));
    MenuCommandServices services;
    services.ports = ports_;
    services.dialogs = &dialogs_;
    services.documentDialogs = &documentDialogsLink_;
    services.changeGridPitchX = [this](std::int16_t step) { view_->ChangeGridPitchX(step); };
    services.changeGridPitchY = [this](std::int16_t step) { view_->ChangeGridPitchY(step); };
    services.changePaperOrient = [this](std::int16_t orient) { view_->ChangePaperOrient(orient); };
    services.changePaperSize = [this](std::int16_t code) { view_->ChangePaperSize(code); };
    services.redrawFromOrigin = [this] { redrawFromOrigin(); };
    // close() sends the window a close event, so this command ends the same way as the title bar's
    // button.
    services.closeMainWindow = [this] { close(); };
    menuCommands_ = std::make_unique<MenuCommands>(state_, engine_, std::move(services));
}

// Does the same as the callback joinDialogs gives to the options dialog, so a change to one
// belongs in the other as well.
void MainWindow::setOutOfPaperColor(std::int32_t color) { paintOutOfPaper(canvasArea_->mainPanelWidget(), color); }

void MainWindow::showCanvasMenu() {
    // The edit state is read as the menu opens, so the menu follows the selection of that moment;
    // the pick comes back through the callback.
    canvasMenu_->popup(CanvasMenuStateFor(state_.g_lngEditState), [this](CanvasMenuItem item) { runCanvasMenuItem(item); });
}

void MainWindow::runCanvasMenuItem(CanvasMenuItem item) {
    // Built anew for each pick. The scissors drag asks currentSurfaceInput when it starts, so it
    // goes to the current section's surface if there is one and to the page surface otherwise.
    CanvasMenuServices services;
    services.canvas = canvasServices_.get();
    services.panels = panelServices_.get();
    services.graphicDialogs = graphicServices_.get();
    services.status = status_;
    services.selectDrawTool = [this](std::int32_t code) { drawingTools_->SelectDrawTool(code); };
    services.beginScissorsDrag = [this] { currentSurfaceInput().beginPick(CanvasSurfaceInput::Pick::Scissors); };
    services.selectBelow = [this] { toolChoice_->mnuToolNext_Click(); };
    RunCanvasMenuItem(state_, item, services);
}

// The canvas area is the canvas frame of the client area; its view lays it out on every resize.
void MainWindow::buildCanvasArea() {
    // The lower bound of 1 keeps a zero out of the division below. With 15 twips a pixel the
    // contexts get 1440 / 15 = 96 dots an inch, with 12 they get 120.
    const int twipsPerPixel = std::max(1, ports_.screen ? ports_.screen->metrics().twipsPerPixelX : 15);
    contexts_ = std::make_unique<ImageDrawingContexts>(kTwipsPerInch / twipsPerPixel);
    enginePush_ = std::make_unique<EngineSettingsPush>(
        state_, engine_, EngineSettingsPushServices{contexts_.get(), ports_.screen, ports_.messages});
    canvasArea_ = new CanvasArea(twipsPerPixel, status_->positionPanel(), new PageScrollerBar(pages_->VScrollPage()),
                                 client_);
    // The engine draws into the area's images through contexts bound to them.
    canvasArea_->setImageBinders(
        [this](QImage* image) {
            // The image is set before the context is asked for, so that the context returned
            // belongs to the new image. The two ruler binders below keep the same order.
            contexts_->setSurface(kCanvasPageForm, image, kCanvasWindowId);
            return contexts_->surfaceDc(kCanvasPageForm);
        },
        [this](QImage* image) {
            contexts_->setHorizontalRuler(false, image);
            return contexts_->horizontalRulerDc(false);
        },
        [this](QImage* image) {
            contexts_->setVerticalRuler(false, 0, image);
            return contexts_->verticalRulerDc(false, 0);
        });
    status_->setRulers(canvasArea_->horizontalRuler(), canvasArea_->verticalRuler());
    controls_->setRulerFrames(canvasArea_->verticalRulerFrame(), canvasArea_->horizontalRulerFrame());
    controls_->setCanvas(canvasArea_);
    // canvasWindow_ and sectionView_ are copied as plain pointers just below, so the section view
    // has to be built first.
    buildSectionView();
    CanvasViewServices services;
    services.ports = ports_;
    services.window = canvasWindow_.get();
    services.sections = sectionView_.get();
    services.status = status_;
    services.putEngineInfo = [this] { enginePush_->PutEngineInfo(); };
    canvas_ = std::make_unique<CanvasView>(state_, engine_, tools_, services);
    // These handlers use canvas_ untested, so they are set only after it is made.
    canvasArea_->setResizeHandlers([this] { canvas_->SSPanelMainFrame_Resize(); }, [this] { canvas_->SSPanelMain_Resize(); });
    WindowModeServices modeServices;
    modeServices.selectDrawTool = [this](std::int32_t code) { controls_->SelectDrawTool(code); };
    modeServices.layoutMainWindow = [this] { canvas_->LayoutMainWindow(); };
    windowModes_ = std::make_unique<WindowModes>(state_, engine_, tools_, std::move(modeServices));
    // Completes the router that earlier parts already hold: from here on it has the canvas, the
    // window modes and the engine push behind it.
    canvasServices_->attach(canvas_.get(), windowModes_.get(), enginePush_.get());
    connectCanvasPointer();
    connectTextEntry();
    joinSectionRows();
}

// The in-place entry answers the router's commit; the boxes' events run its handlers.
void MainWindow::connectTextEntry() {
    textEntryBoxes_ = std::make_unique<TextEntryBoxSet>(canvasArea_->twipsPerPixel(), canvasArea_->viewportWidget());
    InPlaceEntryServices services;
    services.boxes = textEntryBoxes_.get();
    services.messages = ports_.messages;
    services.beep = ports_.beep;
    services.screen = ports_.screen;
    services.canvas = canvasServices_.get();
    services.panels = panelServices_.get();
    services.shell = this;
    services.status = status_;
    services.fontFace = [this](std::int32_t fontNo) {
        const QComboBox* names = sidePanels_ ? sidePanels_->propertyPanel().rowList(RowKind::List, 0) : nullptr;
        // Both bounds are checked: with three fonts listed, numbers 0 to 2 give a name, while -1
        // or 3 gives an empty string. The panel pointer is tested because the destructor clears it
        // while the entry still exists.
        return names && fontNo >= 0 && fontNo < names->count() ? names->itemText(fontNo) : QString();
    };
    services.enableToolBars = [this] { tools_.setControlEnabled(true); };
    textEntry_ = std::make_unique<InPlaceEntry>(state_, engine_, services);
    // Boxes and entry refer to each other, so this link is made once both exist and is cut in the
    // destructor.
    textEntryBoxes_->connectEntry(textEntry_.get());
    canvasServices_->setTextEntry(textEntry_.get());
}

// With g_lngStaticForm at 1 the pair alone picks the box; otherwise the section does too, counted
// from 0 where g_lngCurPage counts from 1, so page 3 looks in section 2. A box that does not exist
// counts as not shown.
bool MainWindow::textEntryBoxShown(std::int16_t pair) {
    TextEntryBox* box = state_.g_lngStaticForm == 1 ? textEntryBoxes_->pageBox(pair)
                                                    : textEntryBoxes_->sectionBox(state_.g_lngCurPage - 1, pair);
    return box && box->isShown();
}

// Presses and movements on the drawing surface run the canvas handlers.
void MainWindow::connectCanvasPointer() {
    // Refers to the port or to the namespace-level fallback, not to a local object, so its address
    // may be kept in the services after this function returns.
    const ScreenPort& screen = ports_.screen ? *ports_.screen : static_cast<const ScreenPort&>(fallbackScreen);
    canvasScroll_ = std::make_unique<CanvasAreaScrollView>(*canvasArea_);
    CanvasPointerServices services;
    services.screen = &screen;
    services.messages = ports_.messages;
    services.view = canvasScroll_.get();
    services.panels = panelServices_.get();
    services.textEntryVisible = [this](std::int16_t pair) { return textEntryBoxShown(pair); };
    services.commitTextInput = [this] { return canvasServices_->CommitTextInput(); };
    services.commitFieldSpreadEdit = [this] { return fieldLists_->CommitFieldSpreadEdit(); };
    services.showPopupMenu = [this] { showCanvasMenu(); };
    // The drawing tools are made after the canvas area; the handlers reach them when they run.
    services.selectStateFromType = [this](std::int32_t type) { return drawingTools_->SelectStateFromType(type) != 0; };
    services.setHitPointer = [this](std::int32_t x, std::int32_t y) { drawingTools_->SetHoverPointer(x, y); };
    services.setCanvasPointer = [this](PointerShape shape) {
        if (ports_.cursor) ports_.cursor->setPointer(shape);
    };
    services.refreshCanvas = [this] { canvas_->RefreshCanvas(); };
    services.redrawCanvas = [this] { canvas_->RedrawCanvas(); };
    services.showPointerPosition = [this](std::int32_t x0, std::int32_t y0, std::int32_t xs, std::int32_t ys) {
        rulerCursor_.TrackRulerCursor(state_, engine_, tools_, *status_, x0, y0, xs, ys);
    };
    // The work is split in two: pointer_ takes presses and movements, release_ takes the button
    // coming up. The input object below calls neither directly; it calls surfaceEvents_, which
    // joinSurfaceEvents makes later and equips with both.
    pointer_ = std::make_unique<CanvasPointer>(state_, engine_, std::move(services));
    release_ = std::make_unique<CanvasRelease>(state_, engine_, releaseServices(screen));
    // The input belongs to the surface and goes with the canvas area, before the handlers it calls.
    new CanvasPointerInput(
        canvasArea_->drawingSurface(), screen,
        {[this](std::int16_t b, std::int16_t m, float x, float y) { surfaceEvents_->PictureDraw_MouseDown(b, m, x, y); },
         [this](std::int16_t b, std::int16_t m, float x, float y) { surfaceEvents_->PictureDraw_MouseMove(b, m, x, y); },
         [this](std::int16_t b, std::int16_t m, float x, float y) { surfaceEvents_->PictureDraw_MouseUp(b, m, x, y); }});
}

// What the release reaches: the tools, the in-place entry and the field names are made after the
// canvas area, so the handlers reach them only when they run.
CanvasReleaseServices MainWindow::releaseServices(const ScreenPort& screen) {
    CanvasReleaseServices services;
    services.screen = &screen;
    services.messages = ports_.messages;
    services.beep = ports_.beep;
    services.panels = panelServices_.get();
    services.dialogs = &dialogs_;
    services.redrawCanvas = [this] { canvas_->RedrawCanvas(); };
    services.selectStateFromType = [this](std::int32_t type) { return drawingTools_->SelectStateFromType(type) != 0; };
    services.setHitPointer = [this](std::int32_t x, std::int32_t y) { drawingTools_->SetHoverPointer(x, y); };
    services.clearTextInputBoxes = [this] { textEntry_->ClearTextInputBoxes(); };
    services.showTextInputBox = [this](std::int32_t x1, std::int32_t y1, std::int32_t x2, std::int32_t y2) {
        textEntry_->ShowTextInputBox(x1, y1, x2, y2);
    };
    services.makeNewFieldName = [this](std::int32_t code) { return fields_->MakeNewFieldName(code); };
    services.addFieldNameItem = [this](const QString& name) { fieldLists_->AddFieldNameItem(name); };
    services.placeDialogBesideCanvas = [this](const QString& name) {
        // The placer may be unset, and the request is then dropped.
        if (DialogPlacer* placer = sidePanels_->propertyDialogs().placer) placer->placeBesideCanvas(name);
    };
    services.measureBarcode = [this](const BarcodeAttributes& attr) { return MeasureBarcodeSample(engine_, attr); };
    return services;
}

// The surface's events reach the canvas handlers; its keys, double clicks and picks come through
// the surface input, made after the pointer input so that a pick sees the mouse first.
void MainWindow::joinSurfaceEvents() {
    const ScreenPort& screen = ports_.screen ? *ports_.screen : static_cast<const ScreenPort&>(fallbackScreen);
    SurfaceEventServices services;
    services.screen = &screen;
    services.canvas = canvasServices_.get();
    services.panels = panelServices_.get();
    services.status = status_;
    services.tools = &tools_;
    // A press travels from CanvasPointerInput to surfaceEvents_ and through these callbacks to
    // pointer_; a release ends at release_. Both objects were made in connectCanvasPointer, which
    // ran earlier as part of buildCanvasArea.
    services.mouseDown = [this](std::int16_t b, std::int16_t m, float x, float y) { pointer_->CanvasMouseDown(b, m, x, y); };
    services.mouseMove = [this](std::int16_t b, std::int16_t m, float x, float y) { pointer_->CanvasMouseMove(b, m, x, y); };
    services.mouseUp = [this](std::int16_t b, std::int16_t m, float x, float y) { release_->CanvasMouseUp(b, m, x, y); };
    services.beginObjectEntry = [this] { textEntry_->BeginObjectEntry(); };
    services.refreshView = [this] { view_->RefreshView(); };
    services.scrollToPosition = [this](std::int32_t x, std::int32_t y, std::int32_t keep) {
        canvas_->ScrollToPosition(x, y, keep);
    };
    // The status bar's paper panel carries the zoom.
    services.setMainCaption = [this] { SetStatusPanels(state_, *status_); };
    surfaceEvents_ = std::make_unique<SurfaceEvents>(state_, engine_, std::move(services));
    surfaceInput_ = new CanvasSurfaceInput(
        canvasArea_->drawingSurface(), screen, ports_.cursor,
        {[this](std::int16_t code, std::int16_t shift) { surfaceEvents_->PictureDraw_KeyDown(code, shift); },
         [this](char16_t key) { surfaceEvents_->PictureDraw_KeyPress(key); },
         [this] { surfaceEvents_->PictureDraw_DblClick(); },
         [this](float x, float y) { surfaceEvents_->PictureDraw_DragDrop(x, y); }});
    // Both callbacks ask for the current surface on each call, so the magnifier starts on the
    // surface in use, and the question whether its pick is on goes to that same surface.
    controls_->setMagnifierPick([this] { currentSurfaceInput().beginPick(CanvasSurfaceInput::Pick::Magnifier); },
                                [this] { return currentSurfaceInput().pick() == CanvasSurfaceInput::Pick::Magnifier; });
}

// Section inputs are keyed by the page number less one, so page 3 uses entry 2. A missing or null
// entry falls back to the page surface, which requires joinSurfaceEvents to have run.
CanvasSurfaceInput& MainWindow::currentSurfaceInput() {
    if (state_.g_lngStaticForm != 1) {
        const auto it = sectionInputs_.find(state_.g_lngCurPage - 1);
        if (it != sectionInputs_.end() && it->second) return *it->second;
    }
    return *surfaceInput_;
}

// Sees key presses for the whole application ahead of their targets and runs the arrow keys
// through the nudge handler. It returns false on every path, so the target still gets its key.
bool MainWindow::eventFilter(QObject* watched, QEvent* event) {
    if (event->type() == QEvent::KeyRelease) keyInDelivery_ = nullptr;
    // Qt offers an unaccepted key press to the parent widgets in turn with the same event object,
    // and this filter sees each offer. Remembering the event's address keeps one press from
    // nudging several times. A release clears it, so a later press at the same address counts as
    // new.
    if (event->type() != QEvent::KeyPress || event == keyInDelivery_) return false;
    auto* widget = qobject_cast<QWidget*>(watched);
    // The native window object is not a QWidget, and keys typed in a dialog belong to another
    // window(). Both are passed over without being remembered, so the first widget of this window
    // still counts.
    if (!widget || widget->window() != this) return false;
    keyInDelivery_ = event;
    NudgeServices nudge;
    nudge.messages = ports_.messages;
    nudge.screen = ports_.screen;
    nudge.rereadSelection = [this](std::int32_t type) { drawingTools_->SelectStateFromType(type); };
    nudge.textEntryOpen = [this] { return textEntryBoxShown(0) || textEntryBoxShown(1); };
    const auto* key = static_cast<QKeyEvent*>(event);
    std::int16_t code = 0;
    switch (key->key()) {
    case Qt::Key_Left: code = kKeyLeft; break;
    case Qt::Key_Up: code = kKeyUp; break;
    case Qt::Key_Right: code = kKeyRight; break;
    case Qt::Key_Down: code = kKeyDown; break;
    default: return false;
    }
    MainForm_KeyDown(state_, engine_, nudge, code, 0);
    return false;  // the focused control receives the key as well
}

// OpenFormFile reports success with 0. With any other result the status panels, the recent files
// and the modified flag are left alone and the caller gets false.
bool MainWindow::openForm(const QString& path) {
    if (formFiles_->OpenFormFile(path) != 0) return false;
    SetStatusPanels(state_, *status_);
    AddLastFileName(state_, tools_, path);
    // Cleared last, so a change recorded during the steps above does not leave the newly opened
    // form marked as modified.
    state_.g_lngModified = 0;
    return true;
}

// Both bars go to 0 before the refresh, so the view is refreshed at its new origin. The dirty
// rectangle and the engine's clip are cleared after RefreshView and the full-redraw flag is set
// just before the final drawing, so that nothing left over from the refresh narrows it.
void MainWindow::redrawFromOrigin() {
    canvasArea_->scrollBar(CanvasAxis::Horizontal).setValue(0);
    canvasArea_->scrollBar(CanvasAxis::Vertical).setValue(0);
    view_->RefreshView();
    ClearDirtyRect(state_);
    ClearEngineClip(engine_);
    state_.g_lngFullRedraw = 1;
    canvas_->RedrawCanvas();
}

// Tries the id in three steps: the table of mode commands, the panels, then the zoom steps. False
// means that it matched none of them, so the caller can look elsewhere.
bool MainWindow::runViewCommand(const QString& id) {
    using Command = void (ModeCommands::*)();
    // Built on the first call and kept. The entries are member pointers without an object, which
    // is why the call below supplies modes_.
    static const std::map<QString, Command> commands = {
        {QStringLiteral("ID_DispFormCreate"), &ModeCommands::mnuDispFormCreate_Click},
        {QStringLiteral("ID_DispFormPrint"), &ModeCommands::m_subCmdDispFormPrint},
        {QStringLiteral("ID_DispGrid"), &ModeCommands::m_subCmdDispGrid},
        {QStringLiteral("ID_DispParts"), &ModeCommands::m_subCmdDispParts},
        {QStringLiteral("ID_DispRuler"), &ModeCommands::m_subCmdDispRuler},
        {QStringLiteral("ID_DispStatus"), &ModeCommands::m_subCmdDispStatus},
        {QStringLiteral("ID_PrintMode"), &ModeCommands::m_subCmdFormPrintMode},
        {QStringLiteral("ID_Form8"), &ModeCommands::m_subCmdFormFieldOrder},
        {QStringLiteral("ID_Form9"), &ModeCommands::m_subCmdFormFieldInfo},
    };
    if (auto it = commands.find(id); it != commands.end()) {
        ((*modes_).*(it->second))();
        return true;
    }
    // A state of 1 is passed on as true and anything else as false. The field and property panels
    // are given this value, while the page and section ids share a routine that takes none.
    const bool pressed = tools_.tool(id).state == 1;
    if (id == QLatin1String("ID_DispPage") || id == QLatin1String("ID_DispSection")) {
        layout_->m_subShowPagePanel();
        return true;
    }
    if (id == QLatin1String("ID_DispField")) {
        controls_->m_subShowFieldPanel(pressed);
        return true;
    }
    if (id == QLatin1String("ID_DispProp")) {
        controls_->m_subShowPropPanel(pressed);
        return true;
    }
    // The zoom-step tools are the entries of the zoom sub-menu, in step order.
    std::int16_t step = 0;
    // Counts just the entries of the zoom menu, so tools of other menus in between do not shift
    // the numbers. If the id is the third such entry, step is 3. Reordering those entries in the
    // table therefore changes which zoom step a tool selects.
    for (const ToolDef& def : toolTable()) {
        if (def.menu != "ID_DispScale") continue;
        ++step;
        if (id == QLatin1String(def.id.data(), static_cast<qsizetype>(def.id.size()))) {
            modes_->m_subCmdDispScale(step);
            return true;
        }
    }
    return false;
}

}  // namespace rpt::designer::ui
