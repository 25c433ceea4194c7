/*
 * Applies visibility, scroll, title and layout changes to widgets that the window hands over
 * through setters. A widget not handed over yet is skipped, so calls made early in construction
 * have no effect on it. When layout_ is set, panel switches and relayouts go to it entirely;
 * otherwise the code here updates the state, shows or hides the panel and refreshes the window's
 * own Qt layout.
 */
#include "designer/ui/shell/main_window_controls.h"

#include <QLabel>
#include <QLayout>
#include <QMainWindow>
#include <QScrollBar>
#include <QStatusBar>

#include "designer/core/shell/window_layout.h"
#include "designer/core/state/designer_state.h"
#include "designer/ui/canvas/canvas_area.h"

namespace rpt::designer::ui {

MainWindowControls::MainWindowControls(QMainWindow& window, DesignerState& state) : window_(window), s_(state) {}

void MainWindowControls::setRulerFrames(QWidget* vertical, QWidget* horizontal) {
    vRuler_ = vertical;
    hRuler_ = horizontal;
}

void MainWindowControls::setPageTitleLabel(QLabel* label) { pageTitle_ = label; }
void MainWindowControls::setFieldTitle(QWidget* title) { fieldTitle_ = title; }
void MainWindowControls::setCanvas(CanvasArea* canvas) { canvas_ = canvas; }

// The enum value is the index into panels_, and at() rejects a value outside the table instead of
// writing past it.
void MainWindowControls::setPanel(Panel panel, QWidget* widget) { panels_.at(static_cast<std::size_t>(panel)) = widget; }

void MainWindowControls::setRulersVisible(bool visible) {
    for (QWidget* frame : {vRuler_.data(), hRuler_.data()})
        if (frame) frame->setVisible(visible);
}

// QMainWindow creates a status bar on the first statusBar() call, so even hiding it can bring one
// into being.
void MainWindowControls::setStatusBarVisible(bool visible) { window_.statusBar()->setVisible(visible); }

void MainWindowControls::setPanelVisible(Panel panel, bool visible) {
    if (QWidget* widget = panels_.at(static_cast<std::size_t>(panel))) widget->setVisible(visible);
}

void MainWindowControls::resetCanvasScroll() {
    if (!canvas_) return;
    canvas_->scrollBar(CanvasAxis::Horizontal).setValue(0);
    canvas_->scrollBar(CanvasAxis::Vertical).setValue(0);
}

void MainWindowControls::beginMagnifierDrag() {
    if (beginMagnifierPick_) beginMagnifierPick_();
}

void MainWindowControls::SelectDrawTool(std::int32_t code) {
    if (selectDrawTool_) selectDrawTool_(code);
}

void MainWindowControls::setPageTitle(const QString& caption) {
    if (pageTitle_) pageTitle_->setText(caption);
}

void MainWindowControls::resetFieldTitleColor() {
    if (!fieldTitle_) return;
    // The inactive title takes the colour of the application's workspace.
    fieldTitle_->setAutoFillBackground(true);
    // The role only selects a palette colour; the auto fill enabled above is what makes the widget
    // paint it.
    fieldTitle_->setBackgroundRole(QPalette::Dark);
}

void MainWindowControls::relayoutAtSplitter() {
    if (layout_) {
        layout_->relayoutAtSplitter();
        return;
    }
    if (QLayout* layout = window_.layout()) {
        // Dropping the cached sizes first makes activate() lay out again at once rather than find
        // nothing to do.
        layout->invalidate();
        layout->activate();
    }
}

// In report-print mode the panels are hidden for the mode only: the settings keep what the user
// chose, so that form design brings them back. The layout shows the panels by their settings in
// its deferred pass.
void MainWindowControls::m_subShowFieldPanel(bool show) {
    if (layout_) {
        layout_->m_subShowFieldPanel(show);
        return;
    }
    // With print mode 0, show = false stores 0; with print mode 1, DispField keeps its value and
    // only the widget is hidden.
    if (s_.g_lngReportPrintMode == 0) s_.DispField = show ? 1 : 0;
    setPanelVisible(Panel::Field, show);
    // Runs after the visibility change so that the layout counts the panel's new state.
    relayoutAtSplitter();
}

void MainWindowControls::m_subShowPropPanel(bool show) {
    if (layout_) {
        layout_->m_subShowPropPanel(show);
        return;
    }
    if (s_.g_lngReportPrintMode == 0) s_.DispProp = show ? 1 : 0;
    setPanelVisible(Panel::Property, show);
    relayoutAtSplitter();
}

// Qt's update() queues a paint event, so drawing happens later in the event loop and several calls
// may merge into one.
void MainWindowControls::repaint() { window_.update(); }

}  // namespace rpt::designer::ui
