/*
 * Fills the spread and the combo with the engine's field names, selects the object whose name is
 * chosen, and renames the selected object. A click in the spread is turned into a choice in the
 * combo, so selection runs through ComboFieldName_Click. A rename typed in the spread is handed to
 * the name row and takes the same path: g_blnfuntxtPropTextLostFocus, ChangeFieldName, storeName.
 * The bool results on that path say whether the edit may be left, while applied_ says whether the
 * engine took the name. The combo's texts and comboBytes_ are filled and emptied together, the
 * bytes serving the duplicate test.
 */
#include "designer/core/panels/field_lists.h"

#include <cmath>

#include "designer/core/canvas/dirty_rect.h"
#include "designer/core/common/ansi_text.h"
#include "designer/core/common/held_flag.h"
#include "designer/core/common/neighbours.h"
#include "designer/core/document/field_names.h"
#include "designer/core/engine/attribute_setter.h"
#include "designer/core/engine/engine_api.h"
#include "designer/core/object_dialogs/grid_info.h"
#include "designer/core/panels/row_editing.h"
#include "designer/core/state/designer_state.h"
#include "designer/core/state/drawing_attributes.h"
#include "designer/core/state/ui_helpers.h"
#include "model/records.h"

namespace rpt::designer {
namespace {

constexpr std::int32_t kRowPixels = 20;
// An index from this value up marks a member of a group: 100007 stands for index 7.
constexpr std::int32_t kGroupMemberBase = 100000;
constexpr std::int32_t kKeyEnter = 13, kKeyBackspace = 8;

bool groupState(std::int32_t state) { return state >= 10 && state <= 19; }

// The states in which no in-place entry can be open: nothing, a group, and the tools and
// selections from the grid to the data field.
bool noEntryOpen(std::int32_t state) {
    // From 90 to 205 only multiples of 5 qualify: 90 and 95 do, while 92, a just-drawn state, does
    // not.
    return state == 0 || state == 10 || (state >= 90 && state <= 205 && state % 5 == 0);
}

// Printable ASCII that a field name does not take from the keyboard: blank and punctuation but
// the underscore.
bool discardedNameKey(std::int32_t key) {
    // Digits, letters and the underscore (95) fall between these ranges and pass, as do control
    // keys and codes above 126.
    return (key >= 32 && key <= 47) || (key >= 58 && key <= 64) || (key >= 91 && key <= 94) || key == 96 ||
           (key >= 123 && key <= 126);
}

// The text after the first TAB; "" when there is none.
QString afterFirstTab(const QString& info) {
    // For "OLD", TAB, "A", TAB, "B" this gives "A", TAB, "B", so a caller can put a new name in
    // front and keep the later items.
    const qsizetype tab = info.indexOf(QLatin1Char('\t'));
    return tab < 0 ? QString() : info.mid(tab + 1);
}

// The kind code StoreLastFieldName keeps a class's name under.
std::int32_t lastNameCode(std::int32_t objectClass) {
    switch (objectClass) {
    case kClassGrid: return 9;
    case kClassBarcode: return 11;
    case kClassImage: return 12;
    case kClassChart: return 13;
    default: return 20;
    }
}

}  // namespace

QString FieldNotFoundMessage(const QString& name) {
    return QStringLiteral("Error ﾌｨｰﾙﾄﾞ ") + name + QStringLiteral(" が見つかりません。");
}

FieldLists::FieldLists(DesignerState& state, EngineApi& engine, FieldListServices services)
    : s_(state), engine_(engine), services_(std::move(services)) {}

// Either control may be null, and the methods test for that before use. Attaching fills nothing;
// the lists get their names from RefreshFieldList and SetFieldNameCombo.
void FieldLists::attach(FieldListSpread* spread, ListControl* combo) {
    spread_ = spread;
    combo_ = combo;
}

void FieldLists::setPointer(bool busy) {
    if (services_.cursor) services_.cursor->setPointer(busy ? PointerShape::Hourglass : PointerShape::Default);
}

void FieldLists::message(const QString& text, MessageIcon icon, const QString& title) {
    if (services_.messages) services_.messages->show({text, title, icon, MessageButtons::Ok});
}

// ---- The lists ----------------------------------------------------------------------------------

void FieldLists::RefreshFieldList() {
    // A hidden panel is left unfilled, so the list has to be refreshed again once the panel is
    // visible.
    if (!spread_ || !spread_->panelVisible()) return;
    const double twipsPerPixel = services_.screen ? services_.screen->metrics().twipsPerPixelY : 15;
    // With 15 twips to the pixel a row is 15 * 20 = 300 twips high.
    const auto rowHeight = static_cast<std::int32_t>(std::nearbyint(twipsPerPixel * kRowPixels));
    spread_->setRowHeight(0, rowHeight);
    const auto names = engine_.kindedFieldNames();
    if (!names) return;  // the list stays as it was
    if (names->isEmpty()) {
        spread_->setShape(0, 0);
        return;
    }
    const auto rows = static_cast<std::int32_t>(names->size());
    spread_->setShape(2, rows);
    // Redrawing stays off while the rows are filled; a return added before it is switched on again
    // would leave the list frozen.
    spread_->setRedraw(false);
    for (std::int32_t row = 1; row <= rows; ++row) {
        const EngineApi::KindedFieldName& entry = (*names)[row - 1];
        spread_->setRowHeight(row, rowHeight);
        // The kind arrives as a digit character, so '3' becomes 3. A kind outside 1 to 6 sets no
        // icon, but the name is still listed.
        const std::int32_t kind = entry.kind - '0';
        if (kind >= 1 && kind <= 6) spread_->setKindIcon(row, kind);
        spread_->setCellText(FieldSpreadView::kNameColumn, row, fromCp932(entry.name));
    }
    spread_->setRedraw(true);
}

void FieldLists::SetFieldNameCombo() {
    // The old names go before the new ones are read, so a failed read leaves both the combo and
    // comboBytes_ empty.
    ClearFieldNameCombo();
    const auto names = engine_.fieldNameListing();
    if (!names) {
        message(kFieldNameReadError, MessageIcon::Critical, kMessageTitle);
        return;
    }
    for (const QByteArray& name : *names) {
        // ComboFieldName_Click returns while this flag is -1; holding it keeps a change made by
        // the program from being taken for a user's choice.
        const HeldFlag held(s_.g_intComboSuppress);
        if (combo_) combo_->addItem(fromCp932(name));
        // The engine's own bytes are kept beside the decoded text, and also when no combo is
        // attached, because ChangeFieldName looks for duplicates among them.
        comboBytes_ << name;
    }
}

void FieldLists::AddFieldNameItem(const QString& name) {
    const HeldFlag held(s_.g_intComboSuppress);
    if (combo_) combo_->addItem(name);
    comboBytes_ << toCp932Lenient(name);
}

void FieldLists::ClearFieldNameCombo() {
    const HeldFlag held(s_.g_intComboSuppress);
    if (combo_) combo_->clear();
    comboBytes_.clear();
}

void FieldLists::SelectFieldNameInCombo(const QString& name) {
    if (combo_) SelectComboText(s_, *combo_, name);
}

void FieldLists::DeselectFieldNameCombo() {
    const HeldFlag held(s_.g_intComboSuppress);
    if (combo_) combo_->setListIndex(-1);
}

// Only a single selected grid, big or data object has its name looked up in the spread; for two
// objects, or one of another kind, an empty name is passed. g_strFieldName must already be that of
// the selected object.
void FieldLists::SelectFieldOfSelection(std::int32_t count, std::int32_t kind) {
    if (!spread_) return;
    const bool fieldObject =
        kind == rpt::model::kKindGrid || kind == rpt::model::kKindBig || kind == rpt::model::kKindData2;
    SelectFieldInSpread(*spread_, count == 1 && fieldObject ? s_.g_strFieldName : QString());
}

// ---- Choosing a name ----------------------------------------------------------------------------

void FieldLists::ComboFieldName_Click() {
    if (s_.g_lngReadOnly != 0 || s_.g_intComboSuppress == -1 || !combo_) return;
    const std::int32_t index = combo_->listIndex();
    if (index < 0) return;
    // Text still being entered on the canvas is committed before the selection moves to another
    // object.
    if (!noEntryOpen(s_.g_lngEditState) && services_.canvas) services_.canvas->CommitTextInput();
    const QString name = combo_->itemText(index);
    if (name.isEmpty()) return;

    // The hourglass is set from here on, so each way out below has to put the default pointer
    // back, before a message is shown too.
    setPointer(true);
    if (spread_) SelectFieldInSpread(*spread_, name);
    engine_.objectsUnselect();
    s_.g_lngHitKind = 0;
    // A negative result means the name was not found; otherwise it is the object's kind, which
    // decides the edit state below.
    const std::int32_t found = engine_.fieldGetObjectInfo(name, s_.g_lngHitKind, s_.g_lngHitIndex);
    if (found < 0) {
        setPointer(false);
        message(FieldNotFoundMessage(name), MessageIcon::Critical, kMessageTitle);
        return;
    }
    const bool member = s_.g_lngHitIndex >= kGroupMemberBase;
    if (member) s_.g_lngHitIndex -= kGroupMemberBase;
    if (services_.selectDrawTool) services_.selectDrawTool(0);
    ClearDirtyRect(s_);
    ClearEngineClip(engine_);

    SidePanelServices* panels = services_.panels;
    auto read = [&](std::int32_t kind) {
        if (panels) panels->ShowObjectProperties(kind);
    };
    // The states are the tool's base plus 5, its selected phase: 90 gives 95 for a grid and 200
    // gives 205 for a data field. A group member selects its group instead, without reading the
    // object's properties.
    std::int32_t state = 0;
    if (member) {
        state = kStateGroup;
    } else if (found == rpt::model::kKindGrid) {
        read(found);
        state = 95;
    } else if (found == rpt::model::kKindBig) {
        read(found);
        // The type is tested after the read, not before it. Any type other than barcode or image
        // ends in 135.
        state = s_.g_lngBigType == rpt::model::kBigBarcode ? 115 : s_.g_lngBigType == rpt::model::kBigImage ? 125 : 135;
    } else if (found == rpt::model::kKindData2) {
        read(found);
        state = 205;
    } else {
        setPointer(false);
        return;
    }
    if (panels) panels->SetObjectKind(state);
    else SetObjectKind(s_, state);

    // The edit state and the name are both set before the panel is asked to show its properties
    // and before the canvas is redrawn.
    s_.g_strFieldName = name;
    if (panels) panels->ShowDefaultProperties();
    if (services_.scrollToPosition) services_.scrollToPosition(s_.g_lngSelX[0], s_.g_lngSelX[1]);
    if (services_.canvas) services_.canvas->RedrawCanvas();
    if (s_.g_intToolSuppress == 0 && panels) panels->g_subSetParamWindow();
    setPointer(false);
}

// Returns the key to let it through, or 0 to swallow it. Enter is swallowed and moves the focus to
// the canvas.
std::int32_t FieldLists::ComboFieldName_KeyPress(std::int32_t key) {
    if (s_.g_lngReadOnly != 0) return key;
    if (key == kKeyEnter) {
        if (services_.focusCanvas) services_.focusCanvas();
        return 0;
    }
    if (discardedNameKey(key)) return 0;
    // Backspace is let through ahead of the length test, so a name already at the limit can still
    // be shortened.
    if (key == kKeyBackspace) return key;
    const std::int32_t index = combo_ ? combo_->listIndex() : -1;
    const QString current = index >= 0 ? combo_->itemText(index) : QString();
    return LenAnsi(current) >= kFieldNameBytes ? 0 : key;
}

void FieldLists::spsField_Click(std::int32_t column, std::int32_t row) {
    if (s_.g_lngReadOnly != 0 || row == 0 || !spread_) return;
    // The spread stays disabled until the end because pending events are processed on the way, and
    // a second click must not start another selection inside this one.
    spread_->setEnabled(false);
    const QString name = spread_->cellText(FieldSpreadView::kNameColumn, row).value_or(QString());
    const std::int32_t n = combo_ ? combo_->count() : 0;
    for (std::int32_t i = 0; i < n; ++i) {
        if (combo_->itemText(i) != name) continue;
        {
            // The entry is chosen as a user's choice would be, also when it was already the
            // selected one: the selection runs here, not in the list's own change report.
            const HeldFlag held(s_.g_intComboSuppress);
            combo_->setListIndex(i);
        }
        ComboFieldName_Click();
        if (services_.events) services_.events->processPending();
        break;
    }
    // The state is tested after the selection has run: if the clicked field turned out to be a
    // group member, the state is now the group's and no dialog opens.
    if (column == FieldListSpread::kIconColumn && !groupState(s_.g_lngEditState) && services_.panels)
        services_.panels->ShowPropertyDialog();
    spread_->setEnabled(true);
}

std::int32_t FieldLists::spsField_KeyPress(std::int32_t key) const { return s_.g_lngReadOnly != 0 ? 0 : key; }

// ---- Renaming -----------------------------------------------------------------------------------

void FieldLists::spsField_EditMode(std::int32_t column, std::int32_t row, std::int32_t mode) {
    // Mode 1 begins an edit and mode 0 ends it, with the toolbar disabled in between. In a group
    // state the edit is left at once, before anything is recorded.
    if (mode == 0) {
        if (services_.enableToolbar) services_.enableToolbar(true);
    } else if (groupState(s_.g_lngEditState)) {
        if (spread_) spread_->leaveEditMode();
        return;
    } else if (services_.enableToolbar) {
        services_.enableToolbar(false);
    }
    if (column != FieldSpreadView::kNameColumn) return;
    if (mode == 1) {
        s_.g_intSpreadNameEdit = -1;
        // refuse and ChangeFieldName put this text back into the name row when a new name is not
        // taken.
        s_.g_strNameRowBefore = s_.g_strFieldName;
        s_.g_lngSpreadEditRow = row;
        return;
    }
    if (mode == 0) {
        // The flag ties a commit to an edit that was begun; clearing it afterwards keeps a
        // repeated end report from committing twice.
        if (s_.g_intSpreadNameEdit == -1) CommitFieldSpreadEdit();
        s_.g_intSpreadNameEdit = 0;
    }
}

// Sends the cell's text through the name row's own leave handling, so both ways of renaming obey
// the same checks. Returns false only for a duplicate name.
bool FieldLists::CommitFieldSpreadEdit() {
    if (services_.enableToolbar) services_.enableToolbar(true);
    if (!spread_) return true;
    const std::int32_t row = s_.g_lngSpreadEditRow;
    const QString typed = spread_->cellText(FieldSpreadView::kNameColumn, row).value_or(s_.g_strFieldName);
    if (typed == s_.g_strFieldName) return true;
    // Cleared here because the call below can return true without reaching ChangeFieldName, as in
    // read-only mode, and an old value would then count as a rename.
    applied_ = false;
    if (services_.setNameRowText) services_.setNameRowText(typed);
    // 0 marks the name row as pending; at -1 the handler would return before storing anything.
    s_.g_intTextRowEdit = 0;
    const bool ok = g_blnfuntxtPropTextLostFocus(0);
    if (ok && applied_) {
        s_.g_lngModified = 1;
        return true;
    }
    // The name was not taken, so the cell shows the old one again. After a duplicate the cell is
    // also made active for another try.
    spread_->setCellText(FieldSpreadView::kNameColumn, row, s_.g_strFieldName);
    if (ok) return true;
    if (services_.events) services_.events->processPending();
    spread_->setActiveCell(FieldSpreadView::kNameColumn, row);
    return false;
}

bool FieldLists::g_blnfuntxtPropTextLostFocus(std::int32_t row) {
    if (s_.g_lngReadOnly != 0) return true;
    if (services_.nameRowLeft) services_.nameRowLeft();
    s_.g_intTextRowFocus = 0;
    if (services_.toolbarEdit) services_.toolbarEdit(true);
    if (s_.g_intTextRowEdit == -1) return true;
    if (row != 0) {
        s_.g_intTextRowEdit = -1;
        return true;
    }
    // Saved because ChangeFieldName overwrites g_strFieldName, and the spread's row is found by
    // the old name.
    const QString before = s_.g_strFieldName;
    const QString typed = services_.nameRowText ? services_.nameRowText() : QString();
    // Blanks are trimmed before the cut, so leading ones do not use up the byte limit.
    const QString name = LeftAnsi(TrimBlanks(typed), kFieldNameBytes);
    if (!toCp932Lossless(name)) {
        // A character the engine cannot hold: nothing to store, the row shows its old text.
        message(kFieldNameBadCharacter, MessageIcon::Exclamation, QString());
        applied_ = false;
        s_.g_intTextRowEdit = -1;
        return refuse(true);
    }
    if (!ChangeFieldName(name)) return false;  // a duplicate: the row stays pending
    if (applied_ && spread_) RenameFieldInSpread(*spread_, before, name);
    s_.g_intTextRowEdit = -1;
    return true;
}

// Restores the row's old text and hands back the caller's result: true lets the row be left, false
// keeps the edit pending.
bool FieldLists::refuse(bool result) {
    if (services_.setNameRowText) services_.setNameRowText(s_.g_strNameRowBefore);
    s_.g_intNameRefused = -1;
    return result;
}

// Returns false only for a duplicate. Other refusals return true with applied_ still false, so
// callers need both values to know the outcome.
bool FieldLists::ChangeFieldName(const QString& name) {
    applied_ = false;
    const std::int32_t objectClass = SelectedObjectClass(s_.g_lngEditState);
    const bool field = objectClass == kClassGrid || objectClass == kClassBarcode || objectClass == kClassImage ||
                       objectClass == kClassChart || objectClass == kClassData;
    if (!field) {
        // No object takes the name: the row shows its old text again.
        if (services_.setNameRowText) services_.setNameRowText(s_.g_strNameRowBefore);
        SetFieldNameCombo();
        return true;
    }
    const bool big = objectClass == kClassBarcode || objectClass == kClassImage || objectClass == kClassChart;
    if (big && s_.g_lngBigFixed == 1) {
        const QString& text = objectClass == kClassBarcode ? kFixedBarcodeName
                              : objectClass == kClassImage ? kFixedImageName
                                                           : kFixedChartName;
        message(text, MessageIcon::Exclamation, QString());
        return refuse(true);
    }
    // This comes before the duplicate test because the object's own name is in the list and would
    // be reported as taken.
    if (name == s_.g_strFieldName) return refuse(true);
    if (NameListed(comboBytes_, name)) {
        message(kFieldNameDuplicate, MessageIcon::None, QString());
        return refuse(false);
    }
    if (!storeName(name, objectClass)) {
        message(kFieldNameChangeFailed, MessageIcon::Critical, kMessageTitle);
        return refuse(true);
    }
    applied_ = true;
    // Repaints the area that storeName has just marked, so it must follow a successful store.
    if (services_.screen && services_.canvas) RedrawDirtyRect(s_, engine_, *services_.screen, *services_.canvas);
    if (services_.panels) services_.panels->ShowDefaultProperties();
    s_.g_lngModified = 1;
    SetFieldNameCombo();
    // The rebuilt list shows the object's new name, as the panel showed its old one.
    SelectFieldNameInCombo(s_.g_strFieldName);
    return true;
}

// Rebuilds the object's info string with the name and replaces the object in the engine; the
// globals take the name only once the engine has it.
bool FieldLists::storeName(const QString& name, std::int32_t objectClass) {
    const auto& box = s_.g_lngSelX;
    ClearDirtyRect(s_);
    AddDirtyRect(s_, box[0], box[1], box[2], box[3]);
    // The new name goes into the state first because the info strings for images and data fields
    // are built from the state. The old name and query are kept so that a failed change can be
    // undone.
    const QString before = s_.g_strFieldName;
    const QString queryBefore = s_.g_strQuery;
    s_.g_strFieldName = name;
    const QChar tab = QLatin1Char('\t');
    QString* kept = nullptr;  // the kind's own string variable, when it has one
    QString info;
    std::int32_t result = EngineApi::kNotSent;
    std::int32_t length = 0;
    const TwipsBox twips{box[0], box[1], box[2], box[3]};
    switch (objectClass) {
    case kClassGrid: {
        kept = &s_.g_strGridInfo;
        info = TrimBlanks(name + tab + afterFirstTab(*kept));
        GridValues g = SelectedGridValues(s_);  // its text length is that of the string sent
        result = engine_.gridChange2(g, info);
        length = g.textLength;
        break;
    }
    case kClassBarcode:
    case kClassChart:
        kept = objectClass == kClassBarcode ? &s_.g_strBarcodeInfo : &s_.g_strGraphInfo;
        // Only the first item is replaced: "OLD", TAB, "A" becomes "NEW", TAB, "A".
        info = name + tab + afterFirstTab(*kept);
        result = engine_.bigChange2(twips, s_.g_lngBigFixed, s_.g_lngBigType, length, s_.g_lngFieldNo, info);
        break;
    case kClassImage:
        info = ImageInfoString(s_);
        result = engine_.bigChange2(twips, s_.g_lngBigFixed, s_.g_lngBigType, length, s_.g_lngFieldNo, info);
        break;
    default:
        // The query is cleared before the info string is built from the state, and comes back from
        // queryBefore if the engine refuses.
        if (s_.g_lngStaticForm == 0) s_.g_strQuery.clear();  // a section form's field has no query
        info = DataFieldInfoString(s_);
        GetDataInfo(s_, s_.g_udtDataInfo);
        result = engine_.dataChange2(s_.g_udtDataInfo, s_.g_udtEffectInfo, info);
        length = s_.g_udtDataInfo.textLength;
        break;
    }
    if (result < 0) {
        s_.g_strFieldName = before;
        s_.g_strQuery = queryBefore;
        return false;
    }
    // Images and data fields leave kept null, as their strings are built afresh from the state.
    if (kept) *kept = info;
    s_.g_lngTextLength = length;
    if (services_.panels) services_.panels->StoreLastFieldName(lastNameCode(objectClass));
    return true;
}

}  // namespace rpt::designer
