// The main window as the designer's load sequence runs on it; the splash, when shown, follows the
// progress.
#pragma once

#include "designer/core/shell/start_up.h"

namespace rpt::designer {
class ToolRegistry;
struct DesignerState;
}  // namespace rpt::designer

namespace rpt::designer::ui {

class MainWindow;
class SplashWindow;

class WindowStartUp final : public StartUpWindow {
public:
    WindowStartUp(MainWindow& window, DesignerState& state, ToolRegistry& tools, SplashWindow* splash)
        : window_(window), state_(state), tools_(tools), splash_(splash) {}

    void setProgress(int step) override;
    void hideForLoad() override;
    std::array<double, 2> drawingSurfaceSize() const override;
    MainWindowGeometry* geometry() override;
    void applyDisplayFlags() override;
    // The canvas frame for a page form, the section view's frame for a section form.
    void showFormKind(bool pageForm) override;
    void refreshView() override;
    void setOutOfPaperColor(std::int32_t color) override;
    void showRulerFrames(bool shown) override;
    bool openForm(const QString& path) override;
    void setStatusPanels() override;
    void showOptionsDialog() override;
    void setScaleTools(std::int32_t step) override;
    void setGridAttachMode(std::int32_t index) override;
    // The user's layout, else the installation's; a missing or bad file leaves the built-in one.
    void loadToolbarLayout() override;
    void arrangeAndShow() override;
    void armFormWizard() override;
    void setStaticModeAndPageList() override;

private:
    MainWindow& window_;
    DesignerState& state_;
    ToolRegistry& tools_;
    SplashWindow* splash_;
};

}  // namespace rpt::designer::ui
