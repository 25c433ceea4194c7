// The designer's 32-colour palette: entries 2..31 are the cells of the colour chooser, entries 0 and
// 1 the colours the two colour tools show (0 the back colour, 1 the fore colour, as the property
// panel's default display stores them).
#pragma once

#include <array>
#include <cstdint>

namespace rpt::designer {

struct DesignerState;
class ToolRegistry;

// The 32 default colours, red in the low byte.
const std::array<std::int32_t, 32>& defaultColorPalette();

void InitColorPalette(DesignerState& s);
// Shows entry 1 on ID_ForeColor and entry 0 on ID_BackColor, with tool events suppressed.
void SetColorTools(DesignerState& s, ToolRegistry& tools);
// A step of the start-up sequence that has nothing to do.
void ReservedInit();

}  // namespace rpt::designer
