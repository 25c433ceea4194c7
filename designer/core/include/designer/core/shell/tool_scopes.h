// Scopes around the program's own changes of tools: the tool events off (g_intToolSuppress) and
// the toolbar's repaints held back (the redraw switch), each restored when the scope ends.
#pragma once

#include <cstdint>

#include "designer/core/shell/tool_registry.h"
#include "designer/core/state/designer_state.h"

namespace rpt::designer {

// Tool events off for the lifetime of the scope; the previous value returns after it, so that a
// setter called inside another change leaves the events off for the rest of that change.
class ToolSuppressScope {
public:
    explicit ToolSuppressScope(DesignerState& s) : s_(s), previous_(s.g_intToolSuppress) { s_.g_intToolSuppress = -1; }
    ~ToolSuppressScope() { s_.g_intToolSuppress = previous_; }
    ToolSuppressScope(const ToolSuppressScope&) = delete;
    ToolSuppressScope& operator=(const ToolSuppressScope&) = delete;

private:
    DesignerState& s_;
    std::int16_t previous_;
};

// Toolbar repaints held back while a batch of tools is rewritten, and delivered once after it.
class RedrawOffScope {
public:
    explicit RedrawOffScope(ToolRegistry& tools) : tools_(tools) { tools_.setRedraw(false); }
    ~RedrawOffScope() { tools_.setRedraw(true); }
    RedrawOffScope(const RedrawOffScope&) = delete;
    RedrawOffScope& operator=(const RedrawOffScope&) = delete;

private:
    ToolRegistry& tools_;
};

}  // namespace rpt::designer
