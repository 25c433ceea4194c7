#include "designer/core/state/color_palette.h"

#include "designer/core/shell/tool_registry.h"
#include "designer/core/state/designer_state.h"

namespace rpt::designer {
namespace {

constexpr std::int32_t rgb(int r, int g, int b) { return r | g << 8 | b << 16; }

}  // namespace

const std::array<std::int32_t, 32>& defaultColorPalette() {
    static constexpr std::array<std::int32_t, 32> kPalette = {
        rgb(255, 255, 255), rgb(0, 0, 0),       rgb(255, 255, 255), rgb(224, 224, 224), rgb(192, 192, 192),
        rgb(128, 128, 128), rgb(64, 64, 64),    rgb(0, 0, 0),       rgb(255, 0, 0),     rgb(0, 255, 0),
        rgb(0, 0, 255),     rgb(255, 255, 0),   rgb(0, 255, 255),   rgb(255, 0, 255),   rgb(255, 251, 240),
        rgb(0, 255, 128),   rgb(166, 202, 240), rgb(160, 160, 164), rgb(255, 0, 128),   rgb(192, 220, 192),
        rgb(128, 0, 0),     rgb(0, 128, 0),     rgb(0, 0, 128),     rgb(128, 128, 0),   rgb(0, 128, 128),
        rgb(128, 0, 128),   rgb(128, 128, 64),  rgb(0, 64, 64),     rgb(0, 128, 255),   rgb(0, 64, 128),
        rgb(64, 0, 128),    rgb(128, 64, 0),
    };
    return kPalette;
}

void InitColorPalette(DesignerState& s) { s.g_lngColorPalette = defaultColorPalette(); }

void SetColorTools(DesignerState& s, ToolRegistry& tools) {
    s.g_intToolSuppress = -1;
    tools.setColor(QStringLiteral("ID_ForeColor"), static_cast<std::uint32_t>(s.g_lngColorPalette[1]));
    tools.setColor(QStringLiteral("ID_BackColor"), static_cast<std::uint32_t>(s.g_lngColorPalette[0]));
    s.g_intToolSuppress = 0;
}

void ReservedInit() {}

}  // namespace rpt::designer
