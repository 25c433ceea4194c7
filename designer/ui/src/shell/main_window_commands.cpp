// The main window's command table bound to its parts: each handler of the table reaches the part
// that runs it. Handlers whose part does not exist yet stay unbound and run nothing but the tail.
#include "designer/ui/dialogs/wizard_form_view.h"
#include "designer/ui/shell/main_window.h"

namespace rpt::designer::ui {

// Must run after the services and menu parts exist: the get() calls copy their pointers as they
// are now, and menuCommands_ is dereferenced during binding. The parts that handlers reach through
// this, such as fileCommands_, edit_ and documentDialogs_, are looked up only when a command runs.
void MainWindow::bindCommands() {
    CommandDispatcherServices services;
    services.panels = panelServices_.get();
    services.canvas = canvasServices_.get();
    services.textBoxes = textEntryBoxes_.get();
    services.tools = &tools_;
    services.events = ports_.events;
    services.timers = ports_.timers;
    // Looks up controls_ at each call, so controls_ has to be set by the time the dispatcher first
    // uses this callback.
    services.resetFieldTitleColor = [this] { controls_->resetFieldTitleColor(); };
    // A new dispatcher replaces an earlier one together with its bindings, so the reference c may
    // be taken only after this line.
    commands_ = std::make_unique<CommandDispatcher>(state_, services);
    pageCommands_ = std::make_unique<PageCommands>(state_, engine_, *pages_, PageCommandServices{ports_, neighbours(), &sectionPageViews_});

    using H = CommandHandler;
    CommandDispatcher& c = *commands_;
    // One handler serves all five file entries; the row's id tells the file part which command was
    // chosen.
    const auto file = [this](const CommandRow& row) { fileCommands_->m_subCmdFileCommand(row.id); };
    for (H h : {H::FileNew, H::FileOpen, H::FileSave, H::FileSaveAs, H::LastFile}) c.bind(h, file);
    // The File, Form and Help commands: dialogs, grid pitch, paper and orientation, help.
    MenuCommands& m = *menuCommands_;
    // Narrows the row's argument to 16 bits, so table values must stay within -32768 to 32767 to
    // arrive unchanged. The handlers below capture this lambda by copy because the local ends with
    // bindCommands.
    const auto arg = [](const CommandRow& row) { return static_cast<std::int16_t>(row.argument); };
    c.bind(H::GaijiFile, [&m](const CommandRow&) { m.m_subCmdFileGaiji(); });
    c.bind(H::FileOption, [&m](const CommandRow&) { m.m_subCmdFileOption(); });
    c.bind(H::FileWizard, [this](const CommandRow&) { dialogs_.open(kWizFormCreateName); });
    c.bind(H::FileFontInfo, [&m](const CommandRow&) { m.m_subCmdFileFontInfo(); });
    c.bind(H::FileInfo, [&m](const CommandRow&) { m.m_subCmdFileInfo(); });
    c.bind(H::FilePrint, [&m](const CommandRow&) { m.m_subCmdFilePrint(); });
    // Only an argument of exactly 1 passes true; 0 or 2 passes false.
    c.bind(H::ShowPaperInfo, [&m](const CommandRow& row) { m.m_subShowPaperInfo(row.argument == 1); });
    c.bind(H::FormPaper, [&m, arg](const CommandRow& row) { m.m_subCmdFormPaper(arg(row)); });
    c.bind(H::FormOrient, [&m, arg](const CommandRow& row) { m.m_subCmdFormOrient(arg(row)); });
    c.bind(H::FormGridX, [&m, arg](const CommandRow& row) { m.m_subCmdFormGridX(arg(row)); });
    c.bind(H::FormGridY, [&m, arg](const CommandRow& row) { m.m_subCmdFormGridY(arg(row)); });
    c.bind(H::HelpContents, [&m](const CommandRow&) { m.m_subCmdHelpContents(); });
    c.bind(H::HelpVersion, [&m](const CommandRow&) { m.m_subCmdHelpVersion(); });
    // Closing the window runs the designer's exit.
    c.bind(H::FileExit, [&m](const CommandRow&) { m.m_subCmdFileExit(); });
    // Reaches documentDialogs_ directly rather than through the menu part.
    c.bind(H::PasswordNew, [this](const CommandRow&) { documentDialogs_->showPassNew(); });
    const auto edit = [this](const CommandRow& row) { edit_->runTool(row.id); };
    for (H h : {H::EditUndo, H::EditRedo, H::EditCut, H::EditCopy, H::EditPaste, H::EditDelete, H::EditSelectAll,
                H::EditUnselect, H::EditFront, H::EditBack, H::EditGroup, H::EditUngroup, H::EditAlign,
                H::EditLockAll, H::EditLockSelect, H::EditUnlock, H::EditGrid})
        c.bind(h, edit);
    // View toggles and panel commands stay in the window itself, where runViewCommand tells them
    // apart by id.
    const auto view = [this](const CommandRow& row) { runViewCommand(row.id); };
    for (H h : {H::FieldOrder, H::FieldInfo, H::PrintMode, H::DispFormCreate, H::DispFormPrint, H::DispGrid,
                H::DispParts, H::DispRuler, H::DispStatus, H::ShowPagePanel, H::ShowFieldPanel, H::ShowPropPanel,
                H::DispScale})
        c.bind(h, view);
    c.bind(H::SelectTool, [this](const CommandRow& row) { canvasServices_->m_subSelectTool(row.id); });
    c.bind(H::PageCommand, [this](const CommandRow& row) { pageCommands_->m_subPageCommand(row.id); });
}

}  // namespace rpt::designer::ui
