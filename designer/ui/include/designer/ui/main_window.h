// The designer's main window: for now the frame that the shell's parts fill in, with the engine
// context of its document.
#pragma once

#include <QMainWindow>

#include "designer/core/designer_state.h"
#include "designer/core/engine_api.h"
#include "designer/core/ports.h"
#include "designer/core/tool_registry.h"
#include "designer/ui/status_view.h"
#include "designer/ui/toolbar_view.h"

namespace rpt::designer::ui {

class MainWindow final : public QMainWindow {
    Q_OBJECT
public:
    MainWindow(EngineApi& engine, DesignerState& state, Ports ports, ToolRegistry& tools);
    ToolbarView& toolbar() { return *toolbar_; }
    StatusView& status() { return *status_; }
    // Reads a form file into the document; false (with a message naming the file) when it fails.
    bool openForm(const QString& path);

private:
    EngineApi& engine_;
    DesignerState& state_;
    Ports ports_;
    ToolbarView* toolbar_;
    StatusView* status_;
};

}  // namespace rpt::designer::ui
