/*
 * Builds a small modal dialog around one text box for a page key and registers how it is opened.
 * The widgets hold no rules: OK and Enter both pass the typed text to form_, and the dialog is
 * accepted only when CommandOk_Click returns true; otherwise it stays open with the text as typed.
 * The registered opener makes a new view for each opening.
 */
#include "designer/ui/dialogs/page_key_view.h"

#include <QHBoxLayout>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

#include "designer/core/shell/dialog_registry.h"
#include "designer/core/state/designer_state.h"
#include "designer/ui/common/helper_widgets.h"
#include "designer/ui/dialogs/field_sort_view.h"
#include "designer/ui/shell/dialog_openers.h"

namespace rpt::designer::ui {

PageKeyView::PageKeyView(DesignerState& state, PageKeyServices services, const QString& key, QWidget* parent)
    : QDialog(parent), form_(state, std::move(services)) {
    setObjectName(kPageKeyFormName);
    setWindowTitle(form_.caption());
    setWindowFlags(Qt::Dialog | Qt::MSWindowsFixedSizeDialogHint | Qt::WindowTitleHint | Qt::WindowCloseButtonHint);

    key_ = new QLineEdit(key);
    key_->setObjectName(QStringLiteral("TextPageKey"));
    key_->setMaxLength(kPageKeyMaxChars);
    key_->setFont(QFont(QStringLiteral("ＭＳ Ｐゴシック"), 10));
    SelectWholeTextOnDoubleClick(key_);

    auto* ok = new QPushButton(QStringLiteral("OK"));
    ok->setObjectName(QStringLiteral("CommandOk"));
    // With no auto-default button, Enter in the text box reaches only the returnPressed handler
    // below. If a button became the default, QDialog would click it as well and one key press
    // could run the check twice.
    ok->setAutoDefault(false);
    ok->setEnabled(form_.okEnabled());
    auto* cancel = new QPushButton(QStringLiteral("ｷｬﾝｾﾙ"));
    cancel->setObjectName(QStringLiteral("CommandCancel"));
    cancel->setAutoDefault(false);
    connect(ok, &QPushButton::clicked, this, [this] {
        if (form_.CommandOk_Click(key_->text())) accept();
    });
    connect(cancel, &QPushButton::clicked, this, &QDialog::reject);
    // Enter acts as a click of OK, also when OK is disabled: the click handler decides.
    connect(key_, &QLineEdit::returnPressed, this, [this] {
        if (form_.CommandOk_Click(key_->text())) accept();
    });

    auto* buttons = new QHBoxLayout;
    buttons->addStretch();
    buttons->addWidget(ok);
    buttons->addWidget(cancel);
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(key_);
    layout->addLayout(buttons);
}

void registerPageKeyForm(DialogRegistry& registry, const DialogOpenerParts& parts) {
    // The opener dereferences these four parts without a further test, so nothing is registered
    // when one of them is null.
    if (!parts.state || !parts.engine || !parts.ports.messages || !parts.textDialogs) return;
    registry.registerOpener(kPageKeyFormName, [parts] {
        PageKeyView view(*parts.state,
                         PageKeyServices{*parts.engine, *parts.ports.messages, parts.setPageList, parts.reopenSection},
                         parts.textDialogs->pageKey(), parts.owner);
        view.exec();
    });
}

}  // namespace rpt::designer::ui
