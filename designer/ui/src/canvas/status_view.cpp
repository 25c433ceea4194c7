/*
 * Keeps the designer's status bar: three labels in a panel that starts hidden for the canvas area
 * to place, and a row of permanent text panels found by key. It also remembers the rulers handed
 * to it through the setters, so that the refresh calls can repaint them.
 */
#include "designer/ui/canvas/status_view.h"

#include <QLabel>

namespace rpt::designer::ui {
namespace {

void repaintNow(QWidget* widget) {
    // repaint() paints before it returns, where update() would wait for the event loop, so a ruler
    // keeps up during a long mouse drag. A null ruler is passed over.
    if (widget) widget->repaint();
}

}  // namespace

StatusView::StatusView(QWidget* parent)
    : QStatusBar(parent),
      positionPanel_(new QWidget(this)),
      sizeLabel_(new QLabel(positionPanel_)),
      positionLabel_(new QLabel(positionPanel_)),
      pageLabel_(new QLabel(positionPanel_)) {
    positionPanel_->setObjectName(QStringLiteral("PanelXY"));
    sizeLabel_->setObjectName(QStringLiteral("LabelXY"));
    positionLabel_->setObjectName(QStringLiteral("LabelXY2"));
    pageLabel_->setObjectName(QStringLiteral("LabelPageCount"));
    // The canvas area places the panel and the labels in it.
    positionPanel_->hide();  // shown once the canvas area takes it

    // The paper panel and the path take the room; the keyboard panels keep to their text.
    const struct { const char* key; int stretch; } keyed[] = {{"paper", 1}, {"formname", 3}, {"CAPS", 0}, {"NUM", 0}};
    for (const auto& k : keyed) {
        auto* label = new QLabel(this);
        label->setObjectName(QString::fromLatin1(k.key));
        addPermanentWidget(label, k.stretch);
        panels_[QString::fromLatin1(k.key)] = label;
    }
}

// Gives null for a key that the constructor did not add, so setStatusPanel() ignores unknown keys.
QLabel* StatusView::panel(const QString& key) const {
    const auto it = panels_.find(key);
    return it == panels_.end() ? nullptr : it->second;
}

void StatusView::setRulers(QWidget* horizontal, QWidget* vertical) {
    hRuler_ = horizontal;
    vRuler_ = vertical;
}

void StatusView::setSectionRulers(QWidget* horizontal, std::vector<QWidget*> vertical) {
    sectionHRuler_ = horizontal;
    sectionVRulers_.assign(vertical.begin(), vertical.end());
}

void StatusView::setSizeLabel(const QString& text) { sizeLabel_->setText(text); }
void StatusView::setPositionLabel(const QString& text) { positionLabel_->setText(text); }
void StatusView::setPageLabel(const QString& text) { pageLabel_->setText(text); }

void StatusView::setStatusPanel(const QString& key, const QString& text) {
    if (QLabel* label = panel(key)) label->setText(text);
}

void StatusView::refreshRulers() {
    repaintNow(hRuler_);
    repaintNow(vRuler_);
}

void StatusView::refreshSectionRulers(std::int32_t section) {
    repaintNow(sectionHRuler_);
    // The section is an index into the vertical rulers. With three rulers, 0 to 2 repaint one of
    // them, while -1 or 3 repaints the horizontal ruler alone.
    if (section >= 0 && static_cast<std::size_t>(section) < sectionVRulers_.size())
        repaintNow(sectionVRulers_[static_cast<std::size_t>(section)]);
}

}  // namespace rpt::designer::ui
