/*
 * Builds the canvas context menu from the item definitions and keeps its actions indexed by item.
 * A popup applies the visible and enabled states, waits for a choice, maps the action back to its
 * item and passes that to the caller's function.
 */
#include "designer/ui/canvas/canvas_menu_view.h"

#include <QCursor>

namespace rpt::designer {

CanvasMenuView::CanvasMenuView(QWidget* parent) : menu_(kCanvasMenuCaption, parent) {
    for (const CanvasMenuItemDef& def : CanvasMenuItems()) {
        QAction* action = def.item == CanvasMenuItem::Separator ? menu_.addSeparator() : menu_.addAction(def.caption);
        action->setObjectName(QLatin1String(def.name));
        // apply() uses these slots without a null check, so each needs a definition. Separators
        // share one slot, which holds the last one added.
        actions_[static_cast<std::size_t>(def.item)] = action;
    }
}

std::optional<CanvasMenuItem> CanvasMenuView::itemOf(const QAction* action) const {
    if (!action) return std::nullopt;
    for (std::size_t i = 0; i < actions_.size(); ++i) {
        const auto item = static_cast<CanvasMenuItem>(i);
        if (actions_[i] == action && item != CanvasMenuItem::Separator) return item;
    }
    return std::nullopt;
}

void CanvasMenuView::apply(const CanvasMenuState& state) {
    for (std::size_t i = 0; i < actions_.size(); ++i) {
        actions_[i]->setVisible(state[i].visible);
        actions_[i]->setEnabled(state[i].enabled);
    }
}

void CanvasMenuView::popup(const CanvasMenuState& state, const std::function<void(CanvasMenuItem)>& run) {
    apply(state);
    // exec() blocks until the menu closes and returns null when it is dismissed, in which case
    // nothing runs.
    runChosen(menu_.exec(QCursor::pos()), run);
}

void CanvasMenuView::runChosen(const QAction* chosen, const std::function<void(CanvasMenuItem)>& run) const {
    if (const auto item = itemOf(chosen); item && run) run(*item);
}

}  // namespace rpt::designer
