#include "designer/ui/shell/toolbar_view.h"

#include <QAction>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QMainWindow>
#include <QMenu>
#include <QMenuBar>
#include <QRegularExpression>
#include <QSignalBlocker>
#include <QToolBar>
#include <QWidgetAction>

#include "designer/ui/shell/tool_icons.h"

namespace rpt::designer::ui {
namespace {

QString text(std::string_view utf8) { return QString::fromUtf8(utf8.data(), static_cast<qsizetype>(utf8.size())); }

// The drawing tools stand in a column at the window's left, where all of them fit at the window's
// default size; the other bands stand in rows above the canvas.
constexpr std::string_view kColumnBand = "描画ツール";

// A toolbar button shows its caption without the menu's access key: "新規作成(&N)" shows 新規作成.
QString buttonText(const QString& caption) {
    static const QRegularExpression accessKey(QStringLiteral("\\(&.\\)$"));
    return QString(caption).remove(accessKey);
}

}  // namespace

ToolbarView::ToolbarView(ToolRegistry& registry, QMainWindow& window) : QObject(&window), registry_(registry), window_(window) {
    build();
    registry_.addView(this);
}

ToolbarView::~ToolbarView() { registry_.removeView(this); }

void ToolbarView::build() {
    auto programmatic = guard_.programmatic();
    for (std::string_view name : bandNames()) {
        auto* bar = new QToolBar(text(name), &window_);
        window_.addToolBar(name == kColumnBand ? Qt::LeftToolBarArea : Qt::TopToolBarArea, bar);
        bar->setObjectName(text(name));
        const QString band = text(name);
        // A band the user hides (its close or the toolbar menu) is reported as closed; the
        // registry's own changes run under the guard.
        connect(bar, &QToolBar::visibilityChanged, this, [this, band](bool visible) {
            if (!visible && guard_.userChange() && window_.isVisible()) registry_.userCloseBand(band);
        });
        bands_[band] = bar;
    }
    for (const ToolDef& def : toolTable()) {
        const QString id = text(def.id);
        const QString caption = text(def.caption);
        if (def.kind == ToolKind::Menu || def.kind == ToolKind::SubMenu) {
            QMenu* menu = def.kind == ToolKind::Menu ? window_.menuBar()->addMenu(caption)
                                                     : menus_.at(text(def.menu))->addMenu(caption);
            menu->setObjectName(id);
            menus_[id] = menu;
            actions_[id] = menu->menuAction();
            continue;
        }
        auto* action = new QAction(caption, &window_);
        action->setObjectName(id);
        action->setCheckable(def.kind == ToolKind::Check);
        // A tool with a picture shows only the picture in its band; its caption is the tooltip.
        action->setIcon(toolIcon(id));
        actions_[id] = action;
        // triggered() comes only from the user; the registry sets a check tool's state itself, and
        // the action shows the registry's state again after the click (Qt has flipped it already).
        connect(action, &QAction::triggered, this, [this, id] {
            registry_.userClick(id);
            auto programmatic = guard_.programmatic();
            apply(id);
        });
        if (!def.menu.empty()) menus_.at(text(def.menu))->addAction(action);
        if (def.band.empty()) continue;
        QToolBar* bar = bands_.at(text(def.band));
        switch (def.kind) {
            case ToolKind::Combo: {
                auto* box = new QComboBox(bar);
                box->setObjectName(id);
                connect(box, &QComboBox::activated, this, [this, id](int index) { registry_.userComboSelect(id, index); });
                combos_[id] = box;
                bar->addWidget(box);
                break;
            }
            case ToolKind::Edit: {
                auto* line = new QLineEdit(bar);
                line->setObjectName(id);
                // The text counts once the user has finished it (Enter or leaving the box): a
                // number typed key by key is not judged half-typed.
                connect(line, &QLineEdit::editingFinished, this, [this, id, line] { registry_.userEditText(id, line->text()); });
                edits_[id] = line;
                bar->addWidget(line);
                break;
            }
            case ToolKind::Label: bar->addWidget(new QLabel(caption, bar)); break;
            default: bar->addAction(action); break;
        }
    }
    for (const auto& [id, action] : actions_) apply(id);
    for (const auto& [name, bar] : bands_) bar->setVisible(registry_.bandVisible(name));
}

void ToolbarView::apply(const QString& id) {
    QAction* action = actions_.at(id);
    const ToolStateValues& t = registry_.tool(id);
    const QSignalBlocker block(action);
    action->setEnabled(t.enabled);
    action->setVisible(t.visible);
    action->setText(t.caption);
    action->setIconText(buttonText(t.caption));
    action->setToolTip(buttonText(t.caption));
    if (action->isCheckable()) action->setChecked(t.state == 1);
    if (auto it = combos_.find(id); it != combos_.end()) {
        const QSignalBlocker blockCombo(it->second);
        if (QStringList current; [&] {
                for (int i = 0; i < it->second->count(); ++i) current << it->second->itemText(i);
                return current != t.comboItems;
            }()) {
            it->second->clear();
            it->second->addItems(t.comboItems);
        }
        it->second->setCurrentIndex(t.comboIndex);
        it->second->setEnabled(t.enabled);
    }
    if (auto it = edits_.find(id); it != edits_.end()) {
        const QSignalBlocker blockEdit(it->second);
        if (it->second->text() != t.editText) it->second->setText(t.editText);
        it->second->setEnabled(t.enabled);
    }
}

void ToolbarView::toolsChanged(const std::set<QString>& ids) {
    auto programmatic = guard_.programmatic();
    for (const QString& id : ids)
        if (actions_.count(id)) apply(id);
}

void ToolbarView::bandsChanged(const std::set<QString>& bands) {
    auto programmatic = guard_.programmatic();
    for (const QString& name : bands)
        if (auto it = bands_.find(name); it != bands_.end()) it->second->setVisible(registry_.bandVisible(name));
}

void ToolbarView::controlEnabledChanged(bool enabled) {
    auto programmatic = guard_.programmatic();
    window_.menuBar()->setEnabled(enabled);
    for (const auto& [name, bar] : bands_) bar->setEnabled(enabled);
}

QAction* ToolbarView::action(const QString& id) const {
    auto it = actions_.find(id);
    return it == actions_.end() ? nullptr : it->second;
}
QToolBar* ToolbarView::band(const QString& name) const {
    auto it = bands_.find(name);
    return it == bands_.end() ? nullptr : it->second;
}
QComboBox* ToolbarView::combo(const QString& id) const {
    auto it = combos_.find(id);
    return it == combos_.end() ? nullptr : it->second;
}
QLineEdit* ToolbarView::edit(const QString& id) const {
    auto it = edits_.find(id);
    return it == edits_.end() ? nullptr : it->second;
}

}  // namespace rpt::designer::ui
