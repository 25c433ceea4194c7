/*
 * Serves as the window's side of the designer core: requests arrive as virtual-style service calls
 * and are passed on to free functions, the side panels or the field lists, together with the
 * shared designer state. attach() supplies the panel column, and until then the panel requests do
 * nothing or give a neutral answer. The object also hands itself to some of those free functions
 * as a service, so a call going out may come back in through another method before it returns.
 */
#include "designer/ui/shell/window_panel_services.h"

#include <QComboBox>
#include <QLabel>

#include "designer/core/engine/attribute_setter.h"
#include "designer/core/engine/field_info.h"
#include "designer/core/object_dialogs/text_form.h"
#include "designer/core/object_dialogs/text_form_values.h"
#include "designer/core/panels/default_properties.h"
#include "designer/core/panels/dialog_dispatch.h"
#include "designer/core/panels/field_lists.h"
#include "designer/core/panels/font_list.h"
#include "designer/core/panels/selection_reader.h"
#include "designer/core/shell/dialog_registry.h"
#include "designer/core/state/designer_state.h"
#include "designer/core/state/drawing_attributes.h"
#include "designer/core/state/ui_helpers.h"
#include "designer/ui/panels/side_panel_column.h"

namespace rpt::designer::ui {

WindowPanelServices::WindowPanelServices(DesignerState& state, EngineApi& engine, ToolRegistry& tools, Ports ports)
    : s_(state), engine_(engine), tools_(tools), ports_(ports) {
    // Only the vertical scale is taken, and only once; without a screen port zoom_ keeps its own
    // default.
    if (ports_.screen) zoom_.twipsPerPixelY = static_cast<float>(ports_.screen->metrics().twipsPerPixelY);
}

WindowPanelServices::~WindowPanelServices() = default;

// Null is accepted and leaves the panel requests idle. The drawer dereferences the screen port
// without a test of its own, which the early return allows, and it captures this object, so it
// must not be called after the object is gone.
void WindowPanelServices::attach(SidePanelColumn* panels) {
    panels_ = panels;
    if (!panels_ || !ports_.screen) return;
    panels_->propertyPanel().setFillSampleDrawer(
        [this] { rpt::designer::DrawFillSampleBox(s_, engine_, *ports_.screen, *this); });
}

// The namespace is spelled out because inside a member the bare name finds the method itself and
// hides the free function. The same holds for the other forwards with matching names.
void WindowPanelServices::SetObjectKind(std::int32_t code) { rpt::designer::SetObjectKind(s_, code); }
void WindowPanelServices::SetPageExtent() { rpt::designer::SetPageExtent(s_); }
// The flag is a 16-bit integer in which any non-zero value, -1 included, means true.
void WindowPanelServices::EnableEditTools(std::int16_t flag) { rpt::designer::EnableEditTools(s_, tools_, flag != 0); }
void WindowPanelServices::SetZoomList() { rpt::designer::SetZoomList(s_, tools_, zoom_); }
void WindowPanelServices::LoadChohyoList() { rpt::designer::LoadChohyoList(s_, tools_, reportLines_); }

void WindowPanelServices::GetPrinterOffset(std::int32_t printerDc) {
    rpt::designer::GetPrinterOffset(s_, printer_, printerDc);
}

void WindowPanelServices::ChangeSelectedAttributes(std::int32_t code, std::int32_t value) {
    // The services are bundled anew at each call, so the current value of canvas_ is used and not
    // the one from construction.
    rpt::designer::ChangeSelectedAttributes(s_, engine_, AttributeSetterServices{ports_.messages, ports_.screen, canvas_},
                                            code, value);
}

// The font name, size and width-ratio lists are the property panel's first three List rows.
void WindowPanelServices::SetFontList() {
    if (!panels_ || !ports_.messages) return;
    PropertyPanel& panel = panels_->propertyPanel();
    // The wrappers are built even for a missing row, but below only those with a real combo box
    // are passed on and the others become null. They live on the stack, so the lists are only
    // valid during the call.
    ComboBoxList names(panel.rowList(RowKind::List, 0));
    ComboBoxList sizes(panel.rowList(RowKind::List, 1));
    ComboBoxList ratios(panel.rowList(RowKind::List, 2));
    rpt::designer::SetFontList(s_, engine_, *ports_.messages,
                               FontChoiceLists{panel.rowList(RowKind::List, 0) ? &names : nullptr,
                                               panel.rowList(RowKind::List, 1) ? &sizes : nullptr,
                                               panel.rowList(RowKind::List, 2) ? &ratios : nullptr});
}

void WindowPanelServices::g_subSetParamWindow() {
    if (panels_) panels_->propertyPanel().g_subSetParamWindow();
}
void WindowPanelServices::InitPropertyPanel() {
    if (panels_) panels_->propertyPanel().InitPropertyPanel();
}
void WindowPanelServices::LoadPropertyRows() {
    if (panels_) panels_->propertyPanel().LoadPropertyRows();
}

void WindowPanelServices::ShowDefaultProperties() {
    if (panels_) rpt::designer::ShowDefaultProperties(s_, panels_->propertyPanel());
}

// Each panel lays its controls out in its own resize event, which the toolkit sends whenever the
// window places it: there is nothing left to run here.
void WindowPanelServices::SSPanelPage_Resize() {}
void WindowPanelServices::SSPanelField_Resize() {}
void WindowPanelServices::SSPanelProp_Resize() {}

// Builds the bundle for one call. Without panels the callback for marking a field stays empty.
SelectionReaderServices WindowPanelServices::readerServices() {
    SelectionReaderServices services{&engine_, this, status_, {}};
    if (panels_) {
        // The callback holds a guarded pointer by value. If the panel column is deleted before the
        // callback runs, the pointer turns null and the call does nothing, where a plain pointer
        // would dangle.
        QPointer<SidePanelColumn> panels = panels_;
        services.selectFieldInSpread = [panels](const QString& name) {
            if (panels) panels->fieldPanel().markField(name);
        };
    }
    return services;
}

void WindowPanelServices::ShowObjectProperties(std::int32_t engineType) {
    rpt::designer::ShowObjectProperties(s_, readerServices(), engineType);
}
void WindowPanelServices::SetStateFromObject(std::int32_t count, std::int32_t engineType) {
    rpt::designer::SetStateFromObject(s_, readerServices(), count, engineType);
}
void WindowPanelServices::StoreLastFieldName(std::int32_t code) { rpt::designer::StoreLastFieldName(s_, code); }
// The text dialog loads its controls from the current attributes, once it has registered.
void WindowPanelServices::SetTextFormValues() {
    if (panels_ && panels_->propertyDialogs().dialogs)
        panels_->propertyDialogs().dialogs->fill(QStringLiteral("textForm"));
}

// Offers the new fonts to two lists at once, the first List row of the property panel and the text
// dialog. Either may be absent and is then passed as null.
void WindowPanelServices::AddFileFonts(std::int32_t count) {
    QComboBox* panelList = panels_ ? panels_->propertyPanel().rowList(RowKind::List, 0) : nullptr;
    ComboBoxList panelFonts(panelList);
    TextFormControls* textForm = textFormControls_ ? textFormControls_() : nullptr;
    // The optional is declared outside the if so that the dialog's list still exists when its
    // address is passed below.
    std::optional<TextFormFontList> dialogFonts;
    if (textForm) dialogFonts.emplace(*textForm);
    rpt::designer::AddFileFonts(engine_, count, {panelList ? &panelFonts : nullptr, dialogFonts ? &*dialogFonts : nullptr});
}

std::int32_t WindowPanelServices::ClearFillSampleBox() {
    // Without a screen port there are no metrics to clear with, and the answer is 0.
    return ports_.screen ? fillSample_.clear(ports_.screen->metrics(), kFillSampleWidth, kFillSampleHeight) : 0;
}

void WindowPanelServices::RefreshFillSampleBox() {
    // Index 3 is the fourth Pup row. qobject_cast yields null when the row is missing or its value
    // widget isn't a label, so show() receives null in those cases as well as without panels.
    fillSample_.show(panels_ ? qobject_cast<QLabel*>(panels_->propertyPanel().rowValue(RowKind::Pup, 3)) : nullptr);
}
void WindowPanelServices::ClearFieldNameCombo() {
    // The field lists are optional like the panels; without them requests are dropped and queries
    // return an empty list or true.
    if (fieldLists_) fieldLists_->ClearFieldNameCombo();
}
QList<QByteArray> WindowPanelServices::ComboFieldNameItems() {
    return fieldLists_ ? fieldLists_->ComboFieldNameItems() : QList<QByteArray>{};
}
void WindowPanelServices::AddFieldNameItem(const QString& name) {
    if (fieldLists_) fieldLists_->AddFieldNameItem(name);
}
bool WindowPanelServices::g_blnfunCheckTxtProp() {
    return panels_ ? panels_->propertyEditing().g_blnfunCheckTxtProp() : true;  // without rows nothing is pending
}
bool WindowPanelServices::g_blnfuntxtPropTextLostFocus(std::int32_t row) {
    return fieldLists_ ? fieldLists_->g_blnfuntxtPropTextLostFocus(row) : true;  // no row: nothing pending
}
void WindowPanelServices::PutFormInfo(std::int16_t mode) { rpt::designer::PutFormInfo(s_, engine_, mode != 0); }
void WindowPanelServices::RefreshFieldList() {
    if (fieldLists_) fieldLists_->RefreshFieldList();
}
void WindowPanelServices::SetFieldNameCombo() {
    if (fieldLists_) fieldLists_->SetFieldNameCombo();
}
void WindowPanelServices::ShowPropertyDialog() {
    if (panels_) rpt::designer::ShowPropertyDialog(s_, panels_->propertyDialogs());
}

}  // namespace rpt::designer::ui
