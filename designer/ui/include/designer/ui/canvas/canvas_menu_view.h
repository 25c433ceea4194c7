// The canvas context menu as a QMenu: one action per item in menu order, shown and enabled as the
// core's menu state says, popped up at the mouse.
#pragma once

#include <array>
#include <functional>
#include <optional>

#include <QMenu>

#include "designer/core/canvas/canvas_menu.h"

namespace rpt::designer {

class CanvasMenuView {
public:
    explicit CanvasMenuView(QWidget* parent = nullptr);

    QMenu& menu() { return menu_; }
    QAction* action(CanvasMenuItem item) const { return actions_[static_cast<std::size_t>(item)]; }
    // The item of an action of this menu; nullopt for none or the separator.
    std::optional<CanvasMenuItem> itemOf(const QAction* action) const;

    void apply(const CanvasMenuState& state);
    // Shows the menu for the state at the mouse position; returns after the chosen item's command
    // (run) has run, or at once when the menu closed without a choice.
    void popup(const CanvasMenuState& state, const std::function<void(CanvasMenuItem)>& run);
    // Runs the command of a chosen action, if it is an item.
    void runChosen(const QAction* chosen, const std::function<void(CanvasMenuItem)>& run) const;

private:
    QMenu menu_;
    std::array<QAction*, kCanvasMenuItemCount> actions_{};
};

}  // namespace rpt::designer
