// The one table of the main window's tools: every menu entry and toolbar button of the designer by
// its string id, with its caption in the built-in layout, its kind, the menu or sub-menu it sits in
// and the toolbar band that shows it.
#pragma once

#include <span>
#include <string_view>

namespace rpt::designer {

enum class ToolKind {
    Button,   // a command
    Check,    // a command with a state that the click flips before it is reported
    Combo,    // a list (ID_Zoom, ID_ChohyoSelect)
    Edit,     // a text box (ID_ChohyoPageStart)
    Label,    // text shown in a band
    Menu,     // a menu of the menu bar (ID_Main1 .. ID_Main7)
    SubMenu,  // a sub-menu inside a menu
};

struct ToolDef {
    std::string_view id;
    std::string_view caption;  // UTF-8
    ToolKind kind;
    std::string_view menu;  // id of the menu or sub-menu holding it; empty: in no menu
    std::string_view band;  // name of the band showing it; empty: in no band
};

// Every tool, menus first, in menu order.
std::span<const ToolDef> toolTable();
// The bands, in the order they stand in the window.
std::span<const std::string_view> bandNames();
// The definition of an id; nullptr for an id no tool has.
const ToolDef* findTool(std::string_view id);

}  // namespace rpt::designer
