// The texts of the rulers-and-status logic on Qt widgets: the status bar with its keyed panels
// ("paper", "formname", "CAPS", "NUM") and the position panel under the canvas with its three labels
// (LabelXY, LabelXY2, LabelPageCount). The rulers belong to the canvas area, which registers them
// here so that they are repainted after the engine has drawn a mark into them.
#pragma once

#include <map>
#include <vector>

#include <QPointer>
#include <QStatusBar>

#include "designer/core/canvas/ruler_status.h"

class QLabel;

namespace rpt::designer::ui {

class StatusView final : public QStatusBar, public StatusDisplay {
    Q_OBJECT
public:
    explicit StatusView(QWidget* parent = nullptr);

    // The panel PanelXY with the three labels, for the canvas area's layout to place.
    QWidget* positionPanel() const { return positionPanel_; }
    // The label of a status panel by key; null for an unknown key.
    QLabel* panel(const QString& key) const;
    QLabel* sizeLabel() const { return sizeLabel_; }
    QLabel* positionLabel() const { return positionLabel_; }
    QLabel* pageLabel() const { return pageLabel_; }

    void setRulers(QWidget* horizontal, QWidget* vertical);
    // The section view's horizontal ruler and the vertical ruler of each section, by 0-based index.
    void setSectionRulers(QWidget* horizontal, std::vector<QWidget*> vertical);

    void setSizeLabel(const QString& text) override;
    void setPositionLabel(const QString& text) override;
    void setPageLabel(const QString& text) override;
    void setStatusPanel(const QString& key, const QString& text) override;
    void refreshRulers() override;
    void refreshSectionRulers(std::int32_t section) override;

private:
    std::map<QString, QLabel*> panels_;
    QPointer<QWidget> positionPanel_;
    QLabel* sizeLabel_;
    QLabel* positionLabel_;
    QLabel* pageLabel_;
    QPointer<QWidget> hRuler_, vRuler_, sectionHRuler_;
    std::vector<QPointer<QWidget>> sectionVRulers_;
};

}  // namespace rpt::designer::ui
