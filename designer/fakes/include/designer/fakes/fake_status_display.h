// StatusDisplay for tests: keeps the last text of every label and panel and records each ruler
// repaint in order.
#pragma once

#include <map>

#include <QStringList>

#include "designer/core/canvas/ruler_status.h"

namespace rpt::designer {

class RecordingStatusDisplay final : public StatusDisplay {
public:
    void setSizeLabel(const QString& text) override { sizeLabel = text; }
    void setPositionLabel(const QString& text) override { positionLabel = text; }
    void setPageLabel(const QString& text) override { pageLabel = text; }
    void setStatusPanel(const QString& key, const QString& text) override { panels[key] = text; }
    void refreshRulers() override { rulerRefreshes << QStringLiteral("rulers"); }
    void refreshSectionRulers(std::int32_t section) override {
        rulerRefreshes << QStringLiteral("section rulers %1").arg(section);
    }

    QString sizeLabel, positionLabel, pageLabel;
    std::map<QString, QString> panels;
    QStringList rulerRefreshes;
};

}  // namespace rpt::designer
