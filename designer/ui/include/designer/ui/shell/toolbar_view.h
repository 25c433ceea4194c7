// The tool registry shown as Qt menus and toolbars: a QAction per tool, a QMenu per menu and
// sub-menu, a QToolBar per band. Only the user's actions reach the registry's user* calls; the
// registry's own changes are copied onto the widgets with their signals blocked.
#pragma once

#include <map>

#include <QObject>
#include <QPointer>

#include "designer/core/common/change_guard.h"
#include "designer/core/shell/tool_registry.h"

class QAction;
class QComboBox;
class QLineEdit;
class QMainWindow;
class QMenu;
class QToolBar;

namespace rpt::designer::ui {

class ToolbarView final : public QObject, public ToolView {
    Q_OBJECT
public:
    ToolbarView(ToolRegistry& registry, QMainWindow& window);
    ~ToolbarView() override;

    QAction* action(const QString& id) const;
    QToolBar* band(const QString& name) const;
    QComboBox* combo(const QString& id) const;
    QLineEdit* edit(const QString& id) const;

    void toolsChanged(const std::set<QString>& ids) override;
    void bandsChanged(const std::set<QString>& bands) override;
    void controlEnabledChanged(bool enabled) override;

private:
    void build();
    void apply(const QString& id);

    ToolRegistry& registry_;
    QMainWindow& window_;
    ChangeGuard guard_;
    std::map<QString, QAction*> actions_;
    std::map<QString, QMenu*> menus_;
    std::map<QString, QToolBar*> bands_;
    std::map<QString, QComboBox*> combos_;
    std::map<QString, QLineEdit*> edits_;
};

}  // namespace rpt::designer::ui
