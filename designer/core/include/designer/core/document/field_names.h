// Field names of the current page: names proposed for new fields, the test whether a name is
// listed, the field order sent back to the engine and the field information listing. Names are
// the engine's code page 932 bytes; they are compared and sent back as those bytes.
#pragma once

#include <cstdint>

#include <QByteArray>
#include <QList>
#include <QString>

#include "designer/core/common/neighbours.h"
#include "designer/core/common/ports.h"

namespace rpt::designer {

class EngineApi;
struct DesignerState;

// The default word of an object code: 9 "GRID", 11 "BARCODE", 12 "IMAGE", 13 "GRAPH", 20 "TEXT",
// 21 "SELECT"; "" for every other code.
QString DefaultFieldWord(std::int32_t code);

// One entry of the field-order list: the field's whole name as the engine holds it, and whether it
// is a calculated data field (shown with a leading "*", never sent with one).
struct FieldOrderItem {
    QByteArray name;
    bool calculated = false;
    bool operator==(const FieldOrderItem&) const = default;
};

// The list ListField of the field-order dialog: the page's fields in their order, and the
// dialog's changed flag.
struct FieldOrderList {
    QList<FieldOrderItem> ListField;
    std::int32_t g_lngFieldOrderChanged = 0;

    QList<QByteArray> names() const;
};

// True when the name, as it stands, equals one of the items with the item's blanks trimmed; a
// name without a CP932 form equals none.
bool NameListed(const QList<QByteArray>& items, const QString& name);

inline const QString kNoFieldsForOrder = QStringLiteral("ﾌｨｰﾙﾄﾞがありません");
inline const QString kFieldOrderFailed = QStringLiteral("フィールド順変更エラー");
inline const QString kNoFieldsForInfo = QStringLiteral("フィールドがありません。");
inline const QString kFieldInfoFailed = QStringLiteral("フィールド情報の取得に失敗しました。");

class FieldNames {
public:
    FieldNames(DesignerState& state, EngineApi& engine, const Ports& ports, const Neighbours& neighbours)
        : s_(state), engine_(engine), ports_(ports), neighbours_(neighbours) {}

    // A name for a new object of the code that no field of the page has: the last name of the
    // code continued, else the code's default word, made unique by the engine; "" for a code
    // without a word or when the engine cannot answer.
    QString MakeNewFieldName(std::int32_t code);
    // 1 when the name, as it stands, equals an item of ComboFieldName with the item's blanks
    // trimmed; else 0.
    std::int32_t IsFieldNameListed(const QString& name);
    // Loads the page's fields in their stored order into ListField (whole names from the kinded
    // listing, the calculation marks from the 30-byte one); show 1 then opens the dialog.
    void ChangeFieldOrder(std::int16_t show);
    // Sends the order of ListField to the engine, by the whole names.
    void SetSortedFieldNames();
    // Shows the page's field information listing, or that the page has no fields.
    void GetFieldInfo();

    FieldOrderList& fieldOrder() { return order_; }

private:
    void setPointer(PointerShape shape);
    void message(const QString& text, MessageIcon icon, const QString& title = kMessageTitle);

    DesignerState& s_;
    EngineApi& engine_;
    Ports ports_;
    Neighbours neighbours_;
    FieldOrderList order_;
};

}  // namespace rpt::designer
