// The field-order dialog (FieldSortForm) without widgets: the page's fields listed in their order,
// moved with the arrow buttons or dragged in the list, and renumbered in the shown order on OK.
// The list itself is FieldNames' ListField, filled by ChangeFieldOrder before each showing.
#pragma once

#include <cstdint>

#include <QString>
#include <QStringList>

#include "designer/core/document/field_names.h"

namespace rpt::designer {

class HelpPort;
class MessagesPort;
class SidePanelServices;
struct DesignerState;

inline const QString kFieldSortFormName = QStringLiteral("FieldSortForm");
inline const QString kFieldSortCaption = QStringLiteral("ﾌｨｰﾙﾄﾞ順指定");
inline const QString kFieldSortHint = QStringLiteral("ﾌｨｰﾙﾄﾞ名称を選択し、上下ﾎﾞﾀﾝで移動。");
inline const QString kFieldSortDiscardQuestion = QStringLiteral("保存しないで終了してもよろしいですか。");
inline const QString kFieldSortQuestionTitle = QStringLiteral("フィールド順指定");
inline const QString kFieldSortHelpTopic = QStringLiteral("フィールドの並べ替え.htm");

// The text of an entry: a calculated field's name behind "*".
QString FieldOrderItemText(const FieldOrderItem& item);

struct FieldSortServices {
    FieldNames& fields;
    MessagesPort& messages;
    HelpPort* help = nullptr;
    SidePanelServices* panels = nullptr;  // RefreshFieldList after OK
};

class FieldSortForm {
public:
    FieldSortForm(DesignerState& state, FieldSortServices services) : s_(state), services_(services) {}

    // The Load event; true the first time in the run, when the dialog centres itself over the main
    // window. The chosen entry is reset: the list was just refilled.
    bool load();

    QStringList items() const;
    // The list's chosen index, -1 when none is.
    int chosen() const { return chosen_; }
    // A click in the list chooses an entry (an index outside the list chooses none).
    void choose(int index);

    void CommandUp_Click();
    void CommandDown_Click();
    // Mouse down in the list, with the index chosen by it: the start of a drag.
    void ListField_MouseDown(int index);
    // Mouse up in the list, with the index the list has chosen by then (the entry under the pointer).
    void ListField_MouseUp(int index);
    // Marks the form modified, sends the order and refreshes the field panel; the dialog hides.
    void CommandOk_Click();
    // True when the dialog may hide: untouched, or the user agreed to drop the changes.
    bool CommandCancel_Click();
    void CommandHelp_Click();

private:
    QList<FieldOrderItem>& list() { return services_.fields.fieldOrder().ListField; }
    const QList<FieldOrderItem>& list() const { return services_.fields.fieldOrder().ListField; }
    void touch() { services_.fields.fieldOrder().g_lngFieldOrderChanged = 1; }
    void move(int from, int to);

    DesignerState& s_;
    FieldSortServices services_;
    int chosen_ = -1;
    int dragStart_ = -1;
};

}  // namespace rpt::designer
