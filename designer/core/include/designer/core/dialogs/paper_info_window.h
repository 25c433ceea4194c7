// What the form information dialog asks of the main window: its OK puts the paper and orientation
// tools, the zoom, the extents and a section form's sections up to date; its closing after a change
// brings the canvas back to its origin and redraws it whole.
#pragma once

#include <functional>

#include "designer/core/dialogs/form_info_dialog.h"

namespace rpt::designer {

struct DesignerState;
class ViewSettings;
class CanvasServices;
class SidePanelServices;
class StatusDisplay;

struct PaperInfoWindowParts {
    ViewSettings* view = nullptr;          // tools, zoom, RefreshView
    CanvasServices* canvas = nullptr;      // engine push, section view, canvas size, redraw, scroll steps
    SidePanelServices* panels = nullptr;   // SetPageExtent, g_subSetParamWindow
    StatusDisplay* status = nullptr;       // the panels that show the form's paper and name
    std::function<void()> reloadAllSections;
    // The canvas scroll bars, and a section form's horizontal section scroll bar, to 0.
    std::function<void()> scrollToOrigin;
};

class PaperInfoWindow final : public FormInfoHost, public FormInfoViewRefresh {
public:
    PaperInfoWindow(DesignerState& state, PaperInfoWindowParts parts) : s_(state), parts_(std::move(parts)) {}

    // FormInfoHost.
    void SetPaperTools(std::int32_t paperSize) override;
    void SetOrientTools(std::int32_t orientation) override;
    void ResetZoomTo100() override;
    void SetPageExtent() override;
    void ReloadSections() override;
    void SetParamWindow() override;
    // FormInfoViewRefresh.
    void ScrollToOrigin() override;
    void RefreshView() override;
    void RedrawCanvas() override;
    void SetMainCaption() override;
    void SetScrollSteps() override;

private:
    DesignerState& s_;
    PaperInfoWindowParts parts_;
};

}  // namespace rpt::designer
