// The designer's main window: for now the frame that the shell's parts fill in, with the engine
// context of its document, the document's pages and its form-file commands.
#pragma once

#include <memory>

#include <QMainWindow>

#include "designer/core/designer_state.h"
#include "designer/core/document_pages.h"
#include "designer/core/engine_api.h"
#include "designer/core/field_names.h"
#include "designer/core/file_commands.h"
#include "designer/core/form_files.h"
#include "designer/core/ports.h"
#include "designer/core/tool_registry.h"
#include "designer/ui/status_view.h"
#include "designer/ui/toolbar_view.h"

namespace rpt::designer::ui {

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

private:
    // ShellOperations: what exists of the main window so far.
    void m_subActiveToolbarEnable(bool enabled) override;
    void mnuDispFormCreate_Click() override {}
    void g_subSetStaticMode() override {}
    void SetOrientTools(std::int32_t) override {}
    void SetPaperTools(std::int32_t) override {}
    void SetGridIndexX(std::int32_t) override {}
    void SetGridIndexY(std::int32_t) override {}
    void Form_Resize() override {}
    void SelectDrawTool(std::int32_t) override {}
    bool pagePanelVisible() override { return false; }
    // PageChangeOperations.
    std::int32_t GetFormFileInfo() override { return formFiles_->GetFormFileInfo(); }
    // ToolEvents: the File tools; the other tools wait for their commands.
    void toolClick(const QString& id) override;
    void comboChange(const QString&) override {}
    void editChange(const QString&) override {}
    void bandModified(int, const QString&) override {}

    EngineApi& engine_;
    DesignerState& state_;
    Ports ports_;
    ToolRegistry& tools_;
    ToolbarView* toolbar_;
    StatusView* status_;
    std::unique_ptr<FieldNames> fields_;
    std::unique_ptr<DocumentPages> pages_;
    std::unique_ptr<FormFiles> formFiles_;
    std::unique_ptr<FileCommands> fileCommands_;
};

}  // namespace rpt::designer::ui
