// SetTextFormValues: the current text attributes copied into the controls of the text dialog's model,
// in numbered steps. A value that a bar, option group or check box cannot take ends the fill at that
// step with an error box naming the step and the font size; the controls filled before keep their
// values.
#pragma once

#include <QString>

#include "designer/core/common/list_controls.h"

namespace rpt::designer {

struct DesignerState;
struct TextFormControls;
class MessagesPort;

// The description of a control assignment that the control refuses.
inline const QString kInvalidPropertyValue = QStringLiteral("プロパティの値が不正です。");

// Fills the controls from g_lngTextAttr, the outline attributes, the fine offsets, the data-field
// strings, the text slot and transform of the effect attributes and the edit state. DanSuu outside
// 1..5 becomes 1 with DanPitch 0, and DanPitch outside 0..100 becomes 0, in the globals too. A new
// text or data field (states 190..192, 200..202) starts with the transform amount 70. The font list
// selects FontNo when it has that entry; the transform amount and the UNICODE box are set past any
// failure of their own.
void SetTextFormValues(DesignerState& s, TextFormControls& form, MessagesPort& messages);

// The dialog's ComboScreenFont as a drop-down list, for the fonts a form file adds while the dialog
// is loaded.
class TextFormFontList final : public ListControl {
public:
    explicit TextFormFontList(TextFormControls& form) : form_(form) {}
    std::int32_t count() const override;
    QString itemText(std::int32_t index) const override;
    void clear() override;
    void addItem(const QString& text) override;
    std::int32_t listIndex() const override;
    void setListIndex(std::int32_t index) override;
    bool editable() const override { return false; }
    void setText(const QString&) override {}

private:
    TextFormControls& form_;
};

}  // namespace rpt::designer
