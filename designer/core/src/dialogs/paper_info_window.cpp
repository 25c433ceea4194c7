#include "designer/core/dialogs/paper_info_window.h"

#include "designer/core/canvas/ruler_status.h"
#include "designer/core/common/neighbours.h"
#include "designer/core/shell/view_settings.h"
#include "designer/core/state/designer_state.h"

namespace rpt::designer {

namespace {
constexpr std::int16_t kZoomStepOf100 = 5;
}

void PaperInfoWindow::SetPaperTools(std::int32_t paperSize) {
    if (parts_.view) parts_.view->SetPaperTools(paperSize);
}

void PaperInfoWindow::SetOrientTools(std::int32_t orientation) {
    if (parts_.view) parts_.view->SetOrientTools(orientation);
}

void PaperInfoWindow::ResetZoomTo100() {
    if (parts_.view) parts_.view->ChangeZoom(kZoomStepOf100);
}

void PaperInfoWindow::SetPageExtent() {
    if (parts_.panels) parts_.panels->SetPageExtent();
}

// A section form's view is rebuilt on the new paper: the engine first, then the emptied section
// view, the canvas size, and the sections read again.
void PaperInfoWindow::ReloadSections() {
    if (CanvasServices* canvas = parts_.canvas) {
        canvas->PutEngineInfo();
        canvas->g_subSpltClear();
        canvas->SetCanvasSize();
    }
    if (parts_.reloadAllSections) parts_.reloadAllSections();
}

void PaperInfoWindow::SetParamWindow() {
    if (parts_.panels) parts_.panels->g_subSetParamWindow();
}

void PaperInfoWindow::ScrollToOrigin() {
    if (parts_.scrollToOrigin) parts_.scrollToOrigin();
}

void PaperInfoWindow::RefreshView() {
    if (parts_.view) parts_.view->RefreshView();
}

void PaperInfoWindow::RedrawCanvas() {
    if (parts_.canvas) parts_.canvas->RedrawCanvas();
}

// The status panels carry what the caption of the form shows: its file, paper and label printing.
void PaperInfoWindow::SetMainCaption() {
    if (parts_.status) SetStatusPanels(s_, *parts_.status);
}

void PaperInfoWindow::SetScrollSteps() {
    if (parts_.canvas) parts_.canvas->SetScrollSteps();
}

}  // namespace rpt::designer
