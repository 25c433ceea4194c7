// The main window's own controls as the view settings, the toolbar state and the mode switch see
// them: rulers, status bar, side panels, page title, canvas scroll bars and pointer. The parts of
// the window that build those widgets register them here; a control not registered yet is left
// alone.
#pragma once

#include <array>
#include <functional>

#include <QPointer>

#include "designer/core/shell/mode_commands.h"
#include "designer/core/shell/toolbar_state.h"
#include "designer/core/shell/view_settings.h"

class QLabel;
class QMainWindow;
class QWidget;

namespace rpt::designer {
struct DesignerState;
class WindowLayout;
}

namespace rpt::designer::ui {

class CanvasArea;

class MainWindowControls final : public ViewWindow, public ToolbarWindow, public ModeWindow {
public:
    MainWindowControls(QMainWindow& window, DesignerState& state);

    void setRulerFrames(QWidget* vertical, QWidget* horizontal);
    void setPanel(Panel panel, QWidget* widget);
    void setPageTitleLabel(QLabel* label);
    void setFieldTitle(QWidget* title);
    void setCanvas(CanvasArea* canvas);
    // The window's layout: the panel commands and the layout at the splitter go to it.
    void setLayoutController(WindowLayout* layout) { layout_ = layout; }
    // The drawing-tool choice, owned by the drawing tools.
    void setDrawToolSelector(std::function<void(std::int32_t)> select) { selectDrawTool_ = std::move(select); }
    // The canvas's pick for the magnifier: how it starts, and whether it still waits for its click.
    void setMagnifierPick(std::function<void()> begin, std::function<bool()> pending) {
        beginMagnifierPick_ = std::move(begin);
        magnifierPickPending_ = std::move(pending);
    }
    // True from the magnifier's start until the canvas takes its click.
    bool magnifierPending() const { return magnifierPickPending_ && magnifierPickPending_(); }

    // ViewWindow
    void setRulersVisible(bool visible) override;
    void setStatusBarVisible(bool visible) override;
    void setPanelVisible(Panel panel, bool visible) override;
    void resetCanvasScroll() override;
    void beginMagnifierDrag() override;
    void SelectDrawTool(std::int32_t code) override;
    // ToolbarWindow
    void setPageTitle(const QString& caption) override;
    void resetFieldTitleColor() override;
    void relayoutAtSplitter() override;
    // ModeWindow
    void m_subShowFieldPanel(bool show) override;
    void m_subShowPropPanel(bool show) override;
    void repaint() override;

private:
    QMainWindow& window_;
    DesignerState& s_;
    QPointer<QWidget> vRuler_, hRuler_;
    std::array<QPointer<QWidget>, 3> panels_;
    QPointer<QLabel> pageTitle_;
    QPointer<QWidget> fieldTitle_;
    QPointer<CanvasArea> canvas_;
    WindowLayout* layout_ = nullptr;
    std::function<void(std::int32_t)> selectDrawTool_;
    std::function<void()> beginMagnifierPick_;
    std::function<bool()> magnifierPickPending_;
};

}  // namespace rpt::designer::ui
