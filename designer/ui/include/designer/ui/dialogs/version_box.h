// The version box: the product name, the program's version and the notices, with a close button.
// It is modeless and single: opening it again while it is shown brings it to the front.
#pragma once

#include <QDialog>
#include <QString>

#include "designer/core/common/placement.h"

namespace rpt::designer {
class DialogRegistry;
}

namespace rpt::designer::ui {

// "Linux版　Version " and the program's own version ("2.0").
QString VersionText();

class VersionBox final : public QDialog {
    Q_OBJECT
public:
    // Centred over the owner's window; the box is 4875 x 2475 twips on that screen.
    VersionBox(QWidget* owner, const ScreenMetrics& screen);
};

// Registers "version": shows the box without waiting, over the owner.
void registerVersionBox(DialogRegistry& registry, QWidget* owner, const ScreenMetrics& screen);

}  // namespace rpt::designer::ui
