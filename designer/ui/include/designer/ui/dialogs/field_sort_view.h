// The field-order dialog (FieldSortForm) on Qt widgets over its headless model, its opener
// (registered by name, the dialog kept between openings), and the text dialogs as the core asks
// for them, opened by name through the registry.
#pragma once

#include <QDialog>

#include "designer/core/common/neighbours.h"
#include "designer/core/dialogs/field_sort_form.h"

class QListWidget;

namespace rpt::designer {
class DialogRegistry;
class ScreenPort;
}  // namespace rpt::designer

namespace rpt::designer::ui {

struct DialogOpenerParts;

class FieldSortView final : public QDialog {
    Q_OBJECT
public:
    FieldSortView(DesignerState& state, FieldSortServices services, const ScreenPort& screen, QWidget* mainWindow);
    // The Load event: the list shown afresh from ListField, centred at the first load of the run.
    void load();
    const FieldSortForm& model() const { return form_; }
    QListWidget* list() const { return list_; }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void mirror();

    FieldSortForm form_;
    const ScreenPort& screen_;
    QWidget* mainWindow_;
    QListWidget* list_ = nullptr;
};

// Registers "FieldSortForm": built at its first opening and hidden, not destroyed, by OK and
// ｷｬﾝｾﾙ; each opening shows the list ChangeFieldOrder just loaded. Needs parts.fields.
void registerFieldSortForm(DialogRegistry& registry, const DialogOpenerParts& parts);

inline const QString kTextFormUnloadName = QStringLiteral("textForm.unload");
inline const QString kFieldInfoName = QStringLiteral("frmFieldInfo");
inline const QString kPageKeyFormName = QStringLiteral("PageKeyForm");

// The text dialogs by name: "FieldSortForm", "frmFieldInfo" (its listing handed over first),
// "PageKeyForm" (its key handed over first), "textForm" and "textForm.unload".
class RegisteredTextDialogs final : public TextDialogServices {
public:
    explicit RegisteredTextDialogs(DialogRegistry& registry) : registry_(registry) {}
    bool showFieldSortForm() override;
    void showFieldInfo(const QString& listing) override;
    void showPageKeyForm(const QString& key) override;
    void showTextForm() override;
    void unloadTextDialogs() override;

    // What the field information window and the key dialog read when they open.
    const QString& fieldInfoListing() const { return listing_; }
    const QString& pageKey() const { return key_; }

private:
    DialogRegistry& registry_;
    QString listing_;
    QString key_;
};

}  // namespace rpt::designer::ui
