/*
 * Wires up the designer's main window: it builds the document services, gives them the ports and
 * the status bar, and passes tool clicks on to the file commands. The window receives the tool
 * registry's events from the end of its constructor until its destructor.
 */
#include "designer/ui/main_window.h"

#include "designer/core/recent_files.h"

namespace rpt::designer::ui {

MainWindow::MainWindow(EngineApi& engine, DesignerState& state, Ports ports, ToolRegistry& tools)
    : engine_(engine), state_(state), ports_(ports), tools_(tools), toolbar_(new ToolbarView(tools, *this)),
      status_(new StatusView(this)) {
    setWindowTitle(kMessageTitle);
    setStatusBar(status_);
    resize(1024, 720);
    // The order matters from here on: later objects take references to earlier ones.
    fields_ = std::make_unique<FieldNames>(state_, engine_, ports_, Neighbours{});
    pages_ = std::make_unique<DocumentPages>(state_, engine_, *fields_,
                                             DocumentPagesServices{ports_, Neighbours{}, this, nullptr, status_});
    const FormFileServices services{ports_, Neighbours{}, this, nullptr, status_, &tools_};
    formFiles_ = std::make_unique<FormFiles>(state_, engine_, *pages_, services);
    fileCommands_ = std::make_unique<FileCommands>(state_, engine_, *pages_, *fields_, *formFiles_, services);
    tools_.setEvents(this);
}

MainWindow::~MainWindow() { tools_.setEvents(nullptr); }

bool MainWindow::openForm(const QString& path) {
    if (formFiles_->OpenFormFile(path) != 0) return false;
    SetStatusPanels(state_, *status_);
    AddLastFileName(state_, tools_, path);
    // Reset after the steps above, so a freshly opened form counts as unmodified.
    state_.g_lngModified = 0;
    return true;
}

void MainWindow::m_subActiveToolbarEnable(bool enabled) {
    for (const char* id : {"ID_Edit6", "ID_Cut", "ID_Copy", "ID_Paste"}) tools_.setEnabled(QString::fromLatin1(id), enabled);
}

void MainWindow::toolClick(const QString& id) {
    // While this is nonzero, tool clicks are dropped.
    if (state_.g_intToolSuppress != 0) return;
    fileCommands_->m_subCmdFileCommand(id);
}

}  // namespace rpt::designer::ui
