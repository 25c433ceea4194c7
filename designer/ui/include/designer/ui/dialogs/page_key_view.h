// The page and section key dialog (PageKeyForm) on Qt widgets over its headless model, and its
// opener, registered by name.
#pragma once

#include <QDialog>

#include "designer/core/dialogs/page_key_form.h"

class QLineEdit;

namespace rpt::designer {
class DialogRegistry;
}

namespace rpt::designer::ui {

struct DialogOpenerParts;

class PageKeyView final : public QDialog {
    Q_OBJECT
public:
    // `key` is put into the text box (g_strPageKey at the opening).
    PageKeyView(DesignerState& state, PageKeyServices services, const QString& key, QWidget* parent);
    QLineEdit* keyBox() const { return key_; }

private:
    PageKeyForm form_;
    QLineEdit* key_ = nullptr;
};

// Registers "PageKeyForm", built afresh at each opening with the key the text dialogs were handed.
void registerPageKeyForm(DialogRegistry& registry, const DialogOpenerParts& parts);

}  // namespace rpt::designer::ui
