/*
 * Lets the user reorder the fields with two buttons or by dragging. Both ways end in move(), which
 * changes the list at once and keeps the choice on the moved entry. OK then has the field service
 * set the sorted names, while Cancel only decides whether the form may close.
 */
#include "designer/core/dialogs/field_sort_form.h"

#include "designer/core/common/ansi_text.h"
#include "designer/core/common/neighbours.h"
#include "designer/core/common/ports.h"
#include "designer/core/state/designer_state.h"

namespace rpt::designer {

QString FieldOrderItemText(const FieldOrderItem& item) {
    const QString name = fromCp932(item.name);
    return item.calculated ? QLatin1Char('*') + name : name;
}

// Returns true when the stored flag was still 0 and sets it, so later loads report false. The flag
// lives in the designer state and outlasts the form.
bool FieldSortForm::load() {
    chosen_ = -1;
    dragStart_ = -1;
    std::int32_t& centred = s_.g_lngDialogCentred[kFieldSortFormName];
    if (centred != 0) return false;
    centred = 1;
    return true;
}

QStringList FieldSortForm::items() const {
    QStringList out;
    out.reserve(list().size());
    for (const FieldOrderItem& item : list()) out << FieldOrderItemText(item);
    return out;
}

// An index outside the list clears the choice to -1.
void FieldSortForm::choose(int index) { chosen_ = index >= 0 && index < list().size() ? index : -1; }

// Does no range check: callers make sure that both indexes lie inside the list.
void FieldSortForm::move(int from, int to) {
    list().move(from, to);
    chosen_ = to;
}

void FieldSortForm::CommandUp_Click() {
    touch();
    // Covers both no choice (-1) and the first entry (0).
    if (chosen_ <= 0) return;
    move(chosen_, chosen_ - 1);
}

void FieldSortForm::CommandDown_Click() {
    touch();
    if (chosen_ < 0 || chosen_ >= list().size() - 1) return;
    move(chosen_, chosen_ + 1);
}

void FieldSortForm::ListField_MouseDown(int index) {
    touch();
    choose(index);
    // Taken from chosen_, not from index: a press outside the entries gives -1, and the release
    // then moves nothing.
    dragStart_ = chosen_;
}

// In A B C D, dragging index 0 to 2 gives B C A D, and dragging 2 to 0 gives C A B D.
void FieldSortForm::ListField_MouseUp(int index) {
    const int count = static_cast<int>(list().size());
    const int from = dragStart_, to = index;
    if (from < 0 || from >= count || to < 0 || to >= count || to == from) return;
    // Taken out, then put back at the index counted without it: dragged down it lands after the
    // entry it was dropped on, dragged up before it.
    move(from, to);
}

void FieldSortForm::CommandOk_Click() {
    s_.g_lngModified = 1;
    services_.fields.SetSortedFieldNames();
    if (services_.panels) services_.panels->RefreshFieldList();
}

// True lets the form close: at once when the order is unchanged, otherwise only after a Yes.
bool FieldSortForm::CommandCancel_Click() {
    if (services_.fields.fieldOrder().g_lngFieldOrderChanged != 1) return true;
    const MessageAnswer answer = services_.messages.show(
        {kFieldSortDiscardQuestion, kFieldSortQuestionTitle, MessageIcon::None, MessageButtons::YesNo});
    return answer == MessageAnswer::Yes;
}

void FieldSortForm::CommandHelp_Click() {
    if (services_.help) services_.help->showTopic(kFieldSortHelpTopic);
}

}  // namespace rpt::designer
