// The value records of a page's fields, shared by the runtime and the designer engine: one per
// object record of kinds 8 and 20 (data fields), 9 (grids) and 10 (big objects), at the same index
// as the object record. The setters fill them, the drawers and calculated fields read them.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace rpt::model {

inline constexpr std::size_t kValueChunkBytes = 32;
inline constexpr int kGridRows = 100;
inline constexpr std::size_t kMaxValueLength = 32767;  // the i16 length of a data field's value

// A data field's value: Shift-JIS in 32-byte chunks spread over the value records of the field's
// chain (only the first record's length is set), or the whole value as UTF-16.
struct FieldDataRecord {
    std::int16_t length = 0;  // bytes (Shift-JIS) or units (UTF-16); 0 = no value
    char chunk[kValueChunkBytes] = {};
    std::unique_ptr<std::u16string> utf16;  // set for the UTF-16 form only
};

// A grid's rows: the formatted cells joined by 0x07, in Shift-JIS and, when set so, UTF-16.
struct GridFieldData {
    std::array<std::unique_ptr<std::string>, kGridRows> rows;
    std::array<std::unique_ptr<std::u16string>, kGridRows> rows16;
};

// A big object's value: a Shift-JIS text (file name or barcode data) when size is 0, else image bytes.
struct BigFieldData {
    std::int32_t size = 0;
    std::unique_ptr<std::vector<std::uint8_t>> data;  // null = no value
};

// The value tables of one page, each as long as the page's record array of its kind.
struct FieldValueTables {
    std::vector<FieldDataRecord> data1;  // kind 8
    std::vector<GridFieldData> grids;    // kind 9
    std::vector<BigFieldData> bigs;      // kind 10
    std::vector<FieldDataRecord> data2;  // kind 20

    // The data-field table of kind 8 or 20, null for other kinds.
    std::vector<FieldDataRecord>* dataTable(int kind);
    const std::vector<FieldDataRecord>* dataTable(int kind) const;

    // Tables sized to the page's counts, every value empty.
    void allocate(std::size_t data1Count, std::size_t gridCount, std::size_t bigCount, std::size_t data2Count);
    // Every value dropped; the tables keep their lengths.
    void clearValues();
    // The tables released.
    void clear();
};

// A data field's stored value: exactly one of the two forms is set when the field has a value.
struct DataFieldValue {
    bool present = false;
    bool isUtf16 = false;
    std::string sjis;      // Shift-JIS form, gathered from the chunks of the field's records
    std::u16string utf16;  // UTF-16 form
};
DataFieldValue readDataFieldValue(const FieldValueTables& tables, int kind, std::int32_t index);

// A grid row's stored text (row 1 to 100). Null pointers when the row was not set.
struct GridRowValue {
    const std::string* sjis = nullptr;
    const std::u16string* utf16 = nullptr;
};
GridRowValue readGridRow(const FieldValueTables& tables, std::int32_t gridIndex, int row);

// A big object's value record, null outside the table.
const BigFieldData* readBigValue(const FieldValueTables& tables, std::int32_t index);

// Stores a Shift-JIS value over the chunks of `records` value records from `index` on (the
// field's own records: those of its definition chain). False, and nothing changed, when the value
// needs more chunks than that, runs past the table or is longer than 32,767 bytes. A UTF-16 value
// the field held is dropped.
bool storeSjisValue(std::vector<FieldDataRecord>& table, std::int32_t index, std::size_t records,
                    std::string_view value);
// Stores a UTF-16 value in the field's first record; false when it is longer than 32,767 units.
bool storeUtf16Value(std::vector<FieldDataRecord>& table, std::int32_t index, std::u16string_view value);

// A big object's value replaced: a text (kept with its terminator, size 0) or image bytes (size
// the byte count; no bytes leave the field without a value).
void storeBigValue(BigFieldData& big, std::string_view bytes, bool isText);

}  // namespace rpt::model
