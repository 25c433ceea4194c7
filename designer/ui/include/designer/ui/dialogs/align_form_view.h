// The align-objects dialog (ObjResizeForm) on Qt widgets over its headless model, and its opener,
// registered by name.
#pragma once

#include <QDialog>

#include "designer/core/dialogs/align_form.h"

class QButtonGroup;
class QPushButton;

namespace rpt::designer {
class DialogRegistry;
class ScreenPort;
}  // namespace rpt::designer

namespace rpt::designer::ui {

struct DialogOpenerParts;

class AlignFormView final : public QDialog {
    Q_OBJECT
public:
    AlignFormView(DesignerState& state, AlignFormServices services, const ScreenPort& screen, QWidget* mainWindow);
    const AlignForm& model() const { return form_; }

protected:
    void showEvent(QShowEvent* event) override;

private:
    AlignForm form_;
    const ScreenPort& screen_;
    QWidget* mainWindow_;
    QButtonGroup* kinds_ = nullptr;
    QButtonGroup* properties_ = nullptr;
};

// Registers "ObjResizeForm": built afresh at each opening (no choice on) and shown modally.
void registerAlignForm(DialogRegistry& registry, const DialogOpenerParts& parts);

}  // namespace rpt::designer::ui
