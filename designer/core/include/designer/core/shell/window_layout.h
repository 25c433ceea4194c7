// The main window's layout as it runs: the resize handling and the deferred layout pass on the
// timer TimFormResize, the panel commands and the default arrangement, the splitter drags, and the
// window's one-shot timers (timFormCreate, timToolbar). The geometry itself is main_layout.h;
// the window is reached through LayoutWindowPort.
#pragma once

#include <functional>

#include <QString>

#include "designer/core/common/neighbours.h"
#include "designer/core/common/ports.h"
#include "designer/core/shell/main_layout.h"

namespace rpt::designer {

class ToolRegistry;

inline const QString kFormResizeTimer = QStringLiteral("TimFormResize");
inline const QString kFormCreateTimer = QStringLiteral("timFormCreate");
inline const QString kToolbarTimer = QStringLiteral("timToolbar");
// The wait after the last resize of a burst, and after a panel command.
inline constexpr int kFormResizeDelayMs = 30;
inline constexpr int kPanelCommandDelayMs = 1;
// A window narrower than this is widened by the deferred pass.
inline constexpr double kLeastWindowWidth = 3000;
// The size a minimised window measures less than, in both directions.
inline constexpr double kMinimisedWidth = 2500, kMinimisedHeight = 600;
// What the pass adds to a window restored from minimised, taken back by timToolbar.
inline constexpr double kRestoreGrowth = 15;

// The window as the layout sees it.
class LayoutWindowPort {
public:
    virtual ~LayoutWindowPort() = default;
    virtual WindowSizes sizes() const = 0;
    // Sets the window's outer size in twips.
    virtual void resizeWindow(double width, double height) = 0;
    // Places every control of the layout.
    virtual void place(const MainLayout& layout) = 0;
    // The page form's canvas frame, or the section view's frame of a section form.
    virtual void showFormFrame(bool pageForm) = 0;
    // The panels' heavy inner controls: the property rows' frame and surface, the page tree and
    // the field list.
    virtual void setInnerControlsVisible(bool visible) = 0;
    virtual void setPanelsVisible(PanelFlags shown) = 0;
};

struct WindowLayoutServices {
    Ports ports;            // timers, cursor
    Neighbours neighbours;  // panels: RefreshFieldList; toolWindows: the form-creation wizard
    ToolRegistry* tools = nullptr;
    std::function<void()> setPageList;
};

class WindowLayout {
public:
    WindowLayout(DesignerState& state, LayoutWindowPort& window, WindowLayoutServices services);

    const MainLayout& layout() const { return layout_; }
    // The splitter at a share of the window's width and the page panel at a share of the frame's
    // height (the saved ratios, percent), then the default arrangement.
    void applyRatios(std::int32_t widthRatio, std::int32_t pageHeightRatio);

    // The window changed size or state: the deferred pass runs once, 30 ms after the last change.
    void Form_Resize();
    void g_subFormResize() { Form_Resize(); }
    // Lays the window out again at the vertical splitter (a panel closed, the status bar toggled).
    void relayoutAtSplitter();

    // The panel commands: the setting follows the tool's state, the default arrangement is made
    // and the deferred pass armed, which shows the panels by their settings.
    void m_subShowPagePanel();
    void m_subShowFieldPanel(bool checked);
    void m_subShowPropPanel(bool checked);
    void m_subArrangePanels();

    // Opens the form-creation wizard once the window's message loop runs.
    void armFormCreate();

    void splitterPressed(Splitter which);
    void splitterMoved(Splitter which, double along);
    void splitterReleased(Splitter which);

    // Lays the window out with a splitter at the position (the vertical one at the canvas frame's
    // width, the first horizontal one at the page panel's height), clamped as a drag would be.
    void moveSplitter(Splitter which, double position);
    // The panels the layout shows now.
    PanelFlags shownPanels() const;

    bool narrowWindow() const { return narrowWindow_; }

private:
    void deferredPass();
    void layOutAll();
    void arm(const QString& timer, int milliseconds, std::function<void()> tick);
    void setPointer(PointerShape shape);
    void sizeAtSplitters(bool withSecond);

    DesignerState& s_;
    LayoutWindowPort& window_;
    WindowLayoutServices services_;
    MainLayout layout_;
    SplitterDrags drags_;
    bool narrowWindow_ = false;
    bool layoutSkipped_ = false;
};

}  // namespace rpt::designer
