// The two views of the current page's field objects and the renaming of a field: the field
// panel's list spsField (kind icon and name, in the stored field order) and the property panel's
// drop-down list ComboFieldName (in the engine's record order). Choosing a name in either selects
// that object; a name typed into the property panel's name row or into a name cell of the list is
// checked and stored in the object's info string. The widgets are reached through FieldListSpread
// and ListControl; designer/ui adapts the Qt ones.
#pragma once

#include <cstdint>
#include <functional>

#include <QByteArray>
#include <QList>
#include <QString>

#include "designer/core/common/list_controls.h"
#include "designer/core/common/name_sequence.h"  // kFieldNameBytes
#include "designer/core/common/ports.h"

namespace rpt::designer {

struct DesignerState;
class CanvasServices;
class EngineApi;
class SidePanelServices;

// spsField as the list routines fill and read it: rows 1.. hold the fields (row 0 is the heading),
// column 1 the kind icon, column 2 the name. Heights are in twips.
class FieldListSpread : public FieldSpreadView {
public:
    static constexpr std::int32_t kIconColumn = 1;
    // Whether the field panel SSPanelField is shown.
    virtual bool panelVisible() const = 0;
    // The list shaped for `columns` columns and `rows` field rows (both 0: nothing shown).
    virtual void setShape(std::int32_t columns, std::int32_t rows) = 0;
    virtual void setRowHeight(std::int32_t row, std::int32_t twips) = 0;
    // The icon of the kind digit 1..6 in column 1 of the row.
    virtual void setKindIcon(std::int32_t row, std::int32_t kind) = 0;
    virtual void setRedraw(bool on) = 0;
    virtual void setEnabled(bool enabled) = 0;
    // Closes an open cell editor without raising its leave again.
    virtual void leaveEditMode() = 0;
};

inline const QString kFieldNameReadError = QStringLiteral("フィールド名取得エラー");
inline const QString kFieldNameDuplicate = QStringLiteral("ﾌｨｰﾙﾄﾞ名称が重複しています。");
inline const QString kFieldNameBadCharacter = QStringLiteral("ﾌｨｰﾙﾄﾞ名称に使用できない文字が含まれています。");
inline const QString kFieldNameChangeFailed = QStringLiteral("ﾌｨｰﾙﾄﾞ名称の変更に失敗しました。");
inline const QString kFixedBarcodeName =
    QStringLiteral("固定バーコードのため、フィールド名称を変更することはできません。");
inline const QString kFixedImageName = QStringLiteral("固定イメージのため、フィールド名称を変更することはできません。");
inline const QString kFixedChartName = QStringLiteral("固定グラフのため、フィールド名称を変更することはできません。");
// "Error ﾌｨｰﾙﾄﾞ <name> が見つかりません。"
QString FieldNotFoundMessage(const QString& name);

struct FieldListServices {
    // ShowObjectProperties, SetObjectKind, ShowDefaultProperties, g_subSetParamWindow,
    // ShowPropertyDialog, StoreLastFieldName.
    SidePanelServices* panels = nullptr;
    CanvasServices* canvas = nullptr;  // CommitTextInput, RedrawCanvas, the dirty rectangle's redraw
    MessagesPort* messages = nullptr;
    CursorPort* cursor = nullptr;
    EventPumpPort* events = nullptr;
    const ScreenPort* screen = nullptr;  // the row height; with the canvas, the redraw
    std::function<void(std::int32_t)> selectDrawTool;
    // Scrolls the canvas so that the form point comes to its middle.
    std::function<void(std::int32_t, std::int32_t)> scrollToPosition;
    std::function<void()> focusCanvas;          // the keyboard to the drawing surface
    std::function<void(bool)> enableToolbar;    // the whole toolbar control
    std::function<void(bool)> toolbarEdit;      // m_subActiveToolbarEnable: cut, copy, paste, delete
    std::function<void()> nameRowLeft;          // the name row's label and the panel title to normal
    std::function<QString()> nameRowText;       // txtPropText(0)
    std::function<void(const QString&)> setNameRowText;
};

class FieldLists {
public:
    FieldLists(DesignerState& state, EngineApi& engine, FieldListServices services);

    // The controls, once they exist; null detaches.
    void attach(FieldListSpread* spread, ListControl* combo);

    // Rebuilds spsField from the sorted listing; nothing while the field panel is hidden.
    void RefreshFieldList();
    // Rebuilds ComboFieldName from the name listing.
    void SetFieldNameCombo();
    void AddFieldNameItem(const QString& name);
    void ClearFieldNameCombo();
    void SelectFieldNameInCombo(const QString& name);
    void DeselectFieldNameCombo();
    // One selected grid, big object or data field marks its row; anything else marks none.
    void SelectFieldOfSelection(std::int32_t count, std::int32_t kind);
    // The entries of ComboFieldName as the engine gave their bytes.
    QList<QByteArray> ComboFieldNameItems() const { return comboBytes_; }

    // Events of ComboFieldName and spsField. The key handlers return the key as it passes, 0 for
    // a discarded one (VB key codes: 13 Enter, 8 Backspace, a double-byte character negative).
    void ComboFieldName_Click();
    std::int32_t ComboFieldName_KeyPress(std::int32_t key);
    void spsField_Click(std::int32_t column, std::int32_t row);
    std::int32_t spsField_KeyPress(std::int32_t key) const;
    // mode 1 entering, 0 leaving.
    void spsField_EditMode(std::int32_t column, std::int32_t row, std::int32_t mode);

    // Renaming: false only when the name was refused as a duplicate.
    bool CommitFieldSpreadEdit();
    bool g_blnfuntxtPropTextLostFocus(std::int32_t row);
    bool ChangeFieldName(const QString& name);

private:
    void setPointer(bool busy);
    void message(const QString& text, MessageIcon icon, const QString& title);
    bool refuse(bool result);
    bool storeName(const QString& name, std::int32_t objectClass);

    DesignerState& s_;
    EngineApi& engine_;
    FieldListServices services_;
    FieldListSpread* spread_ = nullptr;
    ListControl* combo_ = nullptr;
    QList<QByteArray> comboBytes_;
    bool applied_ = false;  // the last ChangeFieldName stored its name
};

}  // namespace rpt::designer
