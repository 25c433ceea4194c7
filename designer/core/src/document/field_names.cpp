/*
 * Keeps the order list of the current page's fields and makes names for new fields.
 * ChangeFieldOrder fills the list from the engine and SetSortedFieldNames sends the names back in
 * list order, so the first has to run for a page before the second. Names are compared as CP932
 * bytes, the form in which the engine holds them.
 */
#include "designer/core/document/field_names.h"

#include "designer/core/common/ansi_text.h"
#include "designer/core/common/name_sequence.h"
#include "designer/core/engine/engine_api.h"
#include "designer/core/state/designer_state.h"

namespace rpt::designer {
namespace {

// The field information listing of a page without fields is this long.
constexpr std::int32_t kEmptyFieldInfoLength = 60;

}  // namespace

QList<QByteArray> FieldOrderList::names() const {
    QList<QByteArray> out;
    out.reserve(ListField.size());
    for (const FieldOrderItem& item : ListField) out << item.name;
    return out;
}

QString DefaultFieldWord(std::int32_t code) {
    switch (code) {
    case 9: return QStringLiteral("GRID");
    case 11: return QStringLiteral("BARCODE");
    case 12: return QStringLiteral("IMAGE");
    case 13: return QStringLiteral("GRAPH");
    case 20: return QStringLiteral("TEXT");
    case 21: return QStringLiteral("SELECT");
    default: return {};
    }
}

// The base is the successor of the last name used for this code, else the code's default word; the
// engine then derives the new name from it. A code with neither gives an empty string.
QString FieldNames::MakeNewFieldName(std::int32_t code) {
    QString base;
    if (code >= 0 && code < static_cast<std::int32_t>(s_.g_strLastFieldNames.size()) &&
        !s_.g_strLastFieldNames[static_cast<std::size_t>(code)].isEmpty())
        base = TrimBlanks(NextFieldName(s_.g_strLastFieldNames[static_cast<std::size_t>(code)]));
    // A last name without a CP932 form has no successor the engine could hold: the word instead.
    if (base.isEmpty()) base = DefaultFieldWord(code);
    if (base.isEmpty()) return {};
    return engine_.getNextFieldName(base).value_or(QString());
}

// Items are trimmed before the comparison but the name is not, so it has to come in without
// padding.
bool NameListed(const QList<QByteArray>& items, const QString& name) {
    const auto bytes = toCp932Lossless(name);
    if (!bytes) return false;  // no engine name can equal it
    for (const QByteArray& item : items)
        if (TrimAnsiBlanks(item) == *bytes) return true;
    return false;
}

std::int32_t FieldNames::IsFieldNameListed(const QString& name) {
    if (!neighbours_.panels) return 0;
    return NameListed(neighbours_.panels->ComboFieldNameItems(), name) ? 1 : 0;
}

// With show 1 the sort dialog opens after the refill, and the user is told when the page has no
// fields; with 0 an empty page passes silently. A failed read is reported in both cases and leaves
// order_ as it was.
void FieldNames::ChangeFieldOrder(std::int16_t show) {
    setPointer(PointerShape::Hourglass);
    const std::int32_t length = engine_.fieldNameGetLength();
    if (length <= 0) {
        setPointer(PointerShape::Default);
        if (show == 1) message(kNoFieldsForOrder, MessageIcon::Information, QString());
        return;
    }
    // The 30-byte listing puts "*" before a calculated field's name and so keeps only 29 bytes of
    // it; the kinded listing (same order) holds every name whole. A mark is a "*" that the whole
    // name does not begin the slot with.
    const auto marked = engine_.fieldNameSlots();
    const auto whole = engine_.kindedFieldNames();
    if (!marked || !whole || whole->size() != marked->size()) {
        setPointer(PointerShape::Default);
        message(kFieldOrderFailed, MessageIcon::Critical);
        return;
    }
    QList<FieldOrderItem> items;
    items.reserve(whole->size());
    for (qsizetype i = 0; i < whole->size(); ++i) {
        const QByteArray name = TrimAnsiBlanks((*whole)[i].name);
        const QByteArray& slot = (*marked)[i];
        // Slot "*QTY" with the name "QTY" is marked; with the name "*QTY" it is not, as the star
        // is then part of the name itself.
        items.push_back({name, slot.startsWith('*') && slot != name});
    }
    // Replaced in one step, after both listings have proved equally long.
    order_.ListField = std::move(items);
    setPointer(PointerShape::Default);
    order_.g_lngFieldOrderChanged = 0;
    if (show == 1 && neighbours_.textDialogs) neighbours_.textDialogs->showFieldSortForm();
}

void FieldNames::SetSortedFieldNames() {
    engine_.fieldNameSetSortedBytes(order_.names());
}

// A negative length is a failure and one up to 60 means no fields; the listing itself is fetched
// only above that.
void FieldNames::GetFieldInfo() {
    const std::int32_t length = engine_.fieldInfoGetLength();
    if (length < 0) {
        message(kFieldInfoFailed, MessageIcon::Critical);
        return;
    }
    if (length <= kEmptyFieldInfoLength) {
        message(kNoFieldsForInfo, MessageIcon::Information);
        return;
    }
    const auto listing = engine_.fieldInfo();
    if (!listing) {
        message(kFieldInfoFailed, MessageIcon::Critical);
        return;
    }
    if (neighbours_.textDialogs) neighbours_.textDialogs->showFieldInfo(*listing);
}

void FieldNames::setPointer(PointerShape shape) {
    if (ports_.cursor) ports_.cursor->setPointer(shape);
}

void FieldNames::message(const QString& text, MessageIcon icon, const QString& title) {
    if (ports_.messages) ports_.messages->show({text, title, icon, MessageButtons::Ok});
}

}  // namespace rpt::designer
