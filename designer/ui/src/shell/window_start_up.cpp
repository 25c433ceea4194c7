/*
 * Carries out the steps of program start on the main window, mostly by passing each to the part of
 * the window that does the work. The load steps can run with the window hidden, and
 * arrangeAndShow() then arranges the panels, shows the window and fixes its size.
 */
#include "designer/ui/shell/window_start_up.h"

#include "designer/core/canvas/ruler_status.h"
#include "designer/core/shell/tool_registry.h"
#include "designer/core/state/designer_state.h"
#include "designer/ui/shell/ini_settings.h"
#include "designer/ui/shell/main_window.h"
#include "designer/ui/shell/splash_window.h"

namespace rpt::designer::ui {

// The splash window is optional, and without one progress is dropped.
void WindowStartUp::setProgress(int step) {
    if (splash_) splash_->setStep(step);
}

// Hiding the status line on its own means that showing the window doesn't bring it back;
// arrangeAndShow() sets it from DispStatus.
void WindowStartUp::hideForLoad() {
    window_.status().hide();
    window_.hide();
}

// One scale serves both axes: a surface 800 pixels wide at 15 twips per pixel gives 12000.
std::array<double, 2> WindowStartUp::drawingSurfaceSize() const {
    const QWidget* surface = window_.canvasArea().drawingSurface();
    const double tpp = window_.canvasArea().twipsPerPixel();
    return {surface->width() * tpp, surface->height() * tpp};
}

MainWindowGeometry* WindowStartUp::geometry() { return &window_.settingsGeometry(); }
void WindowStartUp::applyDisplayFlags() { window_.viewSettings().ApplyDisplayFlags(); }
void WindowStartUp::showFormKind(bool pageForm) { window_.layoutView().showFormFrame(pageForm); }
void WindowStartUp::refreshView() { window_.viewSettings().RefreshView(); }
void WindowStartUp::setOutOfPaperColor(std::int32_t color) { window_.setOutOfPaperColor(color); }
void WindowStartUp::showRulerFrames(bool shown) { window_.controls().setRulersVisible(shown); }
bool WindowStartUp::openForm(const QString& path) { return window_.openForm(path); }
void WindowStartUp::setStatusPanels() { SetStatusPanels(state_, window_.status()); }
void WindowStartUp::showOptionsDialog() { window_.commands().toolClick(QStringLiteral("ID_File6")); }
void WindowStartUp::setScaleTools(std::int32_t step) { window_.viewSettings().SetScaleTools(step); }

void WindowStartUp::setGridAttachMode(std::int32_t index) {
    window_.viewSettings().SetGridAttachMode(static_cast<std::int16_t>(index));
}

void WindowStartUp::loadToolbarLayout() {
    // The installed layout is tried only when the first file fails to load. If that fails too,
    // start-up goes on, as the result isn't tested.
    if (!tools_.loadLayoutFile(toolbarLayoutPath())) tools_.loadLayoutFile(installedToolbarLayoutPath(state_.g_strInstallDir));
}

void WindowStartUp::arrangeAndShow() {
    window_.shell().m_subActiveToolbarEnable(true);
    window_.windowLayout().m_subArrangePanels();
    window_.status().setVisible(state_.DispStatus == 1);
    // The saved size is the outer one, frame included; the frame is known once the window is
    // shown, so the placement is made again then (else every run would grow the window).
    const WindowPlacement wanted = window_.settingsGeometry().placement();
    window_.show();
    // With a wanted outer width of 1000 pixels and a frame of 16, the hidden window was made 1000
    // wide inside and grew to 1016 when shown. Setting it again gives 984 inside and 1000 outside.
    window_.settingsGeometry().setPlacement(wanted);
}

void WindowStartUp::armFormWizard() { window_.windowLayout().armFormCreate(); }

void WindowStartUp::setStaticModeAndPageList() {
    window_.shell().g_subSetStaticMode();
    window_.pages().SetPageList();
}

}  // namespace rpt::designer::ui
