// The window modes (0 form design, 1 report print, 2 report registration) as the menus, tools and
// toolbars show them. The mode's tool is pressed among the three mode tools, the wizard and password
// tools are shown or hidden, then the mode's menu state applies; a window is laid out again after
// every switch, also for a mode that is none of the three.
#pragma once

#include <cstdint>
#include <functional>

namespace rpt::designer {

struct DesignerState;
class EngineApi;
class ToolRegistry;

struct WindowModeServices {
    // SelectDrawTool: the drawing-tool choice (0: the selection pointer).
    std::function<void(std::int32_t)> selectDrawTool;
    // LayoutMainWindow of the canvas area.
    std::function<void()> layoutMainWindow;
};

class WindowModes {
public:
    WindowModes(DesignerState& state, EngineApi& engine, ToolRegistry& tools, WindowModeServices services);

    // Brings the tools in line with g_lngReportPrintMode.
    void SetWindowMode();
    // design: -1 in form design, 0 otherwise.
    void SetMenuState(std::int32_t design);

private:
    DesignerState& s_;
    EngineApi& engine_;
    ToolRegistry& tools_;
    WindowModeServices services_;
};

}  // namespace rpt::designer
