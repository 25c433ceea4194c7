// ViewWindow for tests: every call goes to the neighbours' shared log, and the visibility of each
// control is kept.
#pragma once

#include "designer/core/shell/view_settings.h"
#include "designer/fakes/fake_neighbours.h"

namespace rpt::designer {

class RecordingViewWindow final : public ViewWindow {
public:
    explicit RecordingViewWindow(CallLog& log) : log_(log) {}
    void setRulersVisible(bool visible) override { rulers = visible; }
    void setStatusBarVisible(bool visible) override { statusBar = visible; }
    void setPanelVisible(Panel panel, bool visible) override {
        (panel == Panel::Page ? pagePanel : panel == Panel::Field ? fieldPanel : propertyPanel) = visible;
    }
    void resetCanvasScroll() override { log_.add("resetCanvasScroll"); }
    void beginMagnifierDrag() override { log_.add("beginMagnifierDrag"); }
    void SelectDrawTool(std::int32_t code) override { log_.add("SelectDrawTool", {arg(code)}); }

    bool rulers = false, statusBar = false, pagePanel = false, fieldPanel = false, propertyPanel = false;

private:
    CallLog& log_;
};

}  // namespace rpt::designer
