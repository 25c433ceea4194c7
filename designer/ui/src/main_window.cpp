#include "designer/ui/main_window.h"

#include <QFileInfo>

namespace rpt::designer::ui {

MainWindow::MainWindow(EngineApi& engine, DesignerState& state, Ports ports, ToolRegistry& tools)
    : engine_(engine), state_(state), ports_(ports), toolbar_(new ToolbarView(tools, *this)),
      status_(new StatusView(this)) {
    setWindowTitle(kMessageTitle);
    setStatusBar(status_);
    resize(1024, 720);
}

bool MainWindow::openForm(const QString& path) {
    std::int32_t readOnly = 0;
    const std::int32_t r = engine_.formFileRead(path, &readOnly);
    if (r < 0) {
        if (ports_.messages)
            ports_.messages->show({engineFailureText(QStringLiteral("ファイルを開けませんでした。\n") + path, r),
                                   kMessageTitle, MessageIcon::Exclamation, MessageButtons::Ok});
        return false;
    }
    state_.g_strCurrentFile = path;
    state_.g_lngReadOnly = readOnly;
    state_.g_lngCurPage = 1;
    setWindowTitle(kMessageTitle + QStringLiteral(" - ") + QFileInfo(path).fileName());
    SetStatusPanels(state_, *status_);
    return true;
}

}  // namespace rpt::designer::ui
