#include "designer/core/shell/window_modes.h"

#include <array>
#include <optional>

#include "designer/core/document/recent_files.h"
#include "designer/core/engine/engine_api.h"
#include "designer/core/shell/tool_registry.h"
#include "designer/core/shell/tool_scopes.h"
#include "designer/core/state/designer_state.h"

namespace rpt::designer {
namespace {

QString id(const char* name) { return QString::fromUtf8(name); }

// The three mode tools and the tools shown per mode.
struct ModeTools {
    std::array<std::int32_t, 3> pressed;  // ID_DispFormCreate, ID_DispFormRegist, ID_DispFormPrint
    std::optional<std::array<bool, 3>> visible;  // ID_FileWiz, ID_ChohyoWiz, ID_FilePass; empty: untouched
    bool unselect;  // empties the selection and arms the select tool first
    bool batch;     // the toolbar's redraw is held back around the changes
};

constexpr std::array<const char*, 3> kModeToolIds = {"ID_DispFormCreate", "ID_DispFormRegist", "ID_DispFormPrint"};
constexpr std::array<const char*, 3> kModeVisibleIds = {"ID_FileWiz", "ID_ChohyoWiz", "ID_FilePass"};
const std::array<ModeTools, 3> kModeTools = {{
    {{1, 0, 0}, std::array<bool, 3>{true, false, true}, false, true},
    {{0, 0, 1}, std::array<bool, 3>{false, true, false}, true, true},
    {{0, 1, 0}, std::nullopt, true, false},
}};

// The tools that follow the design flag alone.
enum class Property { Visible, Enabled };
struct DesignTool {
    const char* id;
    Property property;
};
constexpr std::array<DesignTool, 9> kDesignTools = {{
    {"ID_New", Property::Visible},
    {"ID_Save", Property::Visible},
    {"ID_File4", Property::Visible},
    {"ID_Paper", Property::Enabled},
    {"ID_DispParts", Property::Enabled},
    {"ID_DispProp", Property::Enabled},
    {"ID_DispField", Property::Enabled},
    {"ID_Main2", Property::Visible},
    {"ID_Main4", Property::Visible},
}};

// The items that follow the mode, in the order they change. A value per mode 0, 1, 2; empty: the
// mode leaves the item as it is.
enum class ItemKind {
    BandVisible,     // a toolbar's visible flag
    ToolVisible,
    ToolEnabled,
    PressedByBand,   // pressed while the toolbar `band` is visible
    RecentFiles,     // ID_LastFile1..6 shown when they carry a file name
};
using PerMode = std::array<std::optional<bool>, 3>;
struct ModeItem {
    ItemKind kind;
    const char* id;  // the tool, or the toolbar of BandVisible
    PerMode value;
    const char* band = nullptr;  // PressedByBand: the toolbar it mirrors
};

constexpr std::optional<bool> On = true, Off = false, Keep = std::nullopt;
const std::array<ModeItem, 19> kModeItems = {{
    {ItemKind::BandVisible, "フォーム設計", {On, Off, Off}},
    {ItemKind::BandVisible, "描画ツール", {On, Off, Off}},
    {ItemKind::BandVisible, "帳票印刷", {Off, On, Off}},
    {ItemKind::BandVisible, "ToolBarTop2", {Off, Off, On}},
    {ItemKind::ToolEnabled, "ID_DispToolBarForm", {On, Off, Keep}},
    {ItemKind::ToolEnabled, "ID_DispToolBarDraw", {On, Off, Keep}},
    {ItemKind::ToolEnabled, "ID_DispToolBarChohyo", {Off, On, Keep}},
    {ItemKind::ToolVisible, "ID_FileWiz", {On, Off, Keep}},
    {ItemKind::ToolVisible, "ID_DispRegistWindow", {Off, On, Keep}},
    {ItemKind::PressedByBand, "ID_DispToolBarDraw", {On, Keep, Keep}, "描画ツール"},
    {ItemKind::PressedByBand, "ID_DispToolBarForm", {On, Keep, Keep}, "フォーム設計"},
    {ItemKind::PressedByBand, "ID_DispToolBarChohyo", {Keep, On, Keep}, "帳票印刷"},
    {ItemKind::ToolVisible, "ID_Main7", {Off, On, Off}},
    {ItemKind::ToolEnabled, "ID_ChohyoWin", {Off, On, Off}},
    {ItemKind::ToolVisible, "ID_Open", {On, On, On}},
    {ItemKind::ToolVisible, "ID_Print", {On, On, Off}},
    {ItemKind::RecentFiles, "ID_LastFile", {On, Keep, On}},
    {ItemKind::ToolVisible, "ID_ChohyoSQL", {Keep, On, Off}},
    {ItemKind::ToolVisible, "ID_ChohyoPageStart", {Keep, On, Off}},
}};

}  // namespace

WindowModes::WindowModes(DesignerState& state, EngineApi& engine, ToolRegistry& tools, WindowModeServices services)
    : s_(state), engine_(engine), tools_(tools), services_(std::move(services)) {}

void WindowModes::SetWindowMode() {
    const std::int32_t mode = s_.g_lngReportPrintMode;
    if (mode >= 0 && mode <= 2) {
        const ModeTools& m = kModeTools[static_cast<std::size_t>(mode)];
        if (m.unselect) {
            engine_.objectsUnselect();
            if (services_.selectDrawTool) services_.selectDrawTool(0);
        }
        {
            ToolSuppressScope suppress(s_);
            std::optional<RedrawOffScope> batch;
            if (m.batch) batch.emplace(tools_);
            for (std::size_t i = 0; i < kModeToolIds.size(); ++i) tools_.setState(id(kModeToolIds[i]), m.pressed[i]);
            if (m.visible)
                for (std::size_t i = 0; i < kModeVisibleIds.size(); ++i)
                    tools_.setVisible(id(kModeVisibleIds[i]), (*m.visible)[i]);
        }
        SetMenuState(mode == 0 ? -1 : 0);
    }
    if (services_.layoutMainWindow) services_.layoutMainWindow();
}

void WindowModes::SetMenuState(std::int32_t design) {
    ToolSuppressScope suppress(s_);
    RedrawOffScope batch(tools_);
    const bool d = design != 0;
    for (const DesignTool& t : kDesignTools) {
        if (t.property == Property::Visible)
            tools_.setVisible(id(t.id), d);
        else
            tools_.setEnabled(id(t.id), d);
    }
    const std::int32_t mode = s_.g_lngReportPrintMode;
    if (mode < 0 || mode > 2) return;
    for (const ModeItem& item : kModeItems) {
        const std::optional<bool> value = item.value[static_cast<std::size_t>(mode)];
        if (!value) continue;
        switch (item.kind) {
            case ItemKind::BandVisible:
                tools_.setBandVisible(id(item.id), *value);
                break;
            case ItemKind::ToolVisible:
                tools_.setVisible(id(item.id), *value);
                break;
            case ItemKind::ToolEnabled:
                tools_.setEnabled(id(item.id), *value);
                break;
            case ItemKind::PressedByBand: {
                // A toolbar whose visibility cannot be read counts as shown.
                const QString band = id(item.band);
                const bool shown = !tools_.hasBand(band) || tools_.bandVisible(band);
                tools_.setState(id(item.id), shown ? 1 : 0);
                break;
            }
            case ItemKind::RecentFiles:
                for (int n = 1; n <= kRecentFileCount; ++n)
                    tools_.setVisible(RecentFileToolId(n), !tools_.tool(RecentFileToolId(n)).caption.isEmpty());
                break;
        }
    }
}

}  // namespace rpt::designer
