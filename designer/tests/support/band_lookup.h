// What the main window's bands show a user: the bands shown, the tools of them that cannot be
// seen (left behind a band's extension button ››, or outside the window), and the buttons that
// show only a picture without naming their tool in the tooltip.
#pragma once

#include <string_view>

#include <QAction>
#include <QStringList>
#include <QToolBar>
#include <QToolButton>

#include "designer/core/shell/tool_table.h"
#include "designer/ui/shell/main_window.h"
#include "designer/ui/shell/toolbar_view.h"

namespace rpt::designer {

struct ShownBands {
    QStringList bands;
    QStringList hiddenTools;      // "band: tool"
    QStringList unnamedPictures;  // "band: tool"
};

inline ShownBands lookAtBands(ui::MainWindow& window) {
    ShownBands shown;
    for (const std::string_view name : bandNames()) {
        QToolBar* bar = window.toolbar().band(QString::fromUtf8(name.data(), static_cast<qsizetype>(name.size())));
        if (!bar || !bar->isVisible()) continue;
        shown.bands << bar->objectName();
        const auto* extension = bar->findChild<QWidget*>(QStringLiteral("qt_toolbar_ext_button"));
        if (!extension || extension->isVisible()) shown.hiddenTools << bar->objectName() + QStringLiteral(": ››");
        for (QAction* action : bar->actions()) {
            if (!action->isVisible() || action->isSeparator()) continue;
            const QString tool =
                bar->objectName() + QStringLiteral(": ") + (action->objectName().isEmpty() ? action->text() : action->objectName());
            const QWidget* widget = bar->widgetForAction(action);
            const QRect inWindow = widget ? QRect(widget->mapTo(&window, QPoint(0, 0)), widget->size()) : QRect();
            if (!widget || !widget->isVisible() || !window.rect().contains(inWindow)) shown.hiddenTools << tool;
            const auto* button = qobject_cast<const QToolButton*>(widget);
            if (button && !button->icon().isNull() && button->toolButtonStyle() == Qt::ToolButtonIconOnly &&
                (button->toolTip().isEmpty() || button->toolTip() != action->iconText()))
                shown.unnamedPictures << tool;
        }
    }
    return shown;
}

}  // namespace rpt::designer
