// Readers of the info strings the engine hands back for field objects, the last field name per
// object kind, and the texts of the layout grid's inch pitches.
#pragma once

#include <cstdint>

#include <QByteArray>
#include <QByteArrayView>
#include <QString>
#include <QStringView>

namespace rpt::designer {

struct DesignerState;

// The five items of a data field's info string (DataFieldInfoString writes it).
struct DataFieldItems {
    QString name, format, calculation, query, keywordFlag;
    bool operator==(const DataFieldItems&) const = default;
};

// Splits a data field's info string at its TABs up to its end or its first NUL; the first five
// items are kept, an empty or missing item stays empty.
DataFieldItems ParseDataFieldInfo(QStringView text);

// A grid's or big object's info string split at its first TAB, looked for among the first 40 bytes
// and before `length`: the field name before it and the rest of the string's `length` bytes after
// it, both decoded from CP932. No TAB there: both empty. The bytes are CP932, where 0x09 is never
// a trail byte, so the split cannot fall inside a character.
struct FieldNameSplit {
    QString name, rest;
    bool operator==(const FieldNameSplit&) const = default;
};
FieldNameSplit SplitAtTab(std::int32_t length, QByteArrayView text);

// Keeps g_strFieldName as the last field name of the object kind (a data field that is a select
// button counts as kind 21). An empty name, or a kind outside 0..21, stores nothing.
void StoreLastFieldName(DesignerState& s, std::int32_t kind);

// The layout grid's inch pitch of a step 4..14 as characters or lines per inch ("7.5" for 192
// twips); empty for other steps.
QString GetPitchText(std::int32_t step);

}  // namespace rpt::designer
