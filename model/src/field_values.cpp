// The value records of a page's fields and their readers and writers.
#include "model/field_values.h"

#include <algorithm>
#include <cstring>

#include "model/records.h"

namespace rpt::model {

// Only kinds 8 and 20 have a table of data values; any other kind gives null, which
// readDataFieldValue turns into an absent value.
std::vector<FieldDataRecord>* FieldValueTables::dataTable(int kind) {
    return kind == kKindData ? &data1 : kind == kKindData2 ? &data2 : nullptr;
}

const std::vector<FieldDataRecord>* FieldValueTables::dataTable(int kind) const {
    return kind == kKindData ? &data1 : kind == kKindData2 ? &data2 : nullptr;
}

void FieldValueTables::allocate(std::size_t data1Count, std::size_t gridCount, std::size_t bigCount,
                                std::size_t data2Count) {
    FieldValueTables fresh;
    fresh.data1.resize(data1Count);
    fresh.grids.resize(gridCount);
    fresh.bigs.resize(bigCount);
    fresh.data2.resize(data2Count);
    *this = std::move(fresh);  // a failed allocation leaves the old tables
}

// Resets the records in place and keeps the table sizes, so that record indexes stay valid;
// clear() drops the tables themselves.
void FieldValueTables::clearValues() {
    for (auto* table : {&data1, &data2})
        for (FieldDataRecord& r : *table) r = FieldDataRecord{};
    for (GridFieldData& g : grids) g = GridFieldData{};
    for (BigFieldData& b : bigs) b = BigFieldData{};
}

void FieldValueTables::clear() { *this = FieldValueTables{}; }

DataFieldValue readDataFieldValue(const FieldValueTables& tables, int kind, std::int32_t index) {
    DataFieldValue v;
    const std::vector<FieldDataRecord>* table = tables.dataTable(kind);
    if (!table || index < 0 || static_cast<std::size_t>(index) >= table->size()) return v;
    const FieldDataRecord& first = (*table)[static_cast<std::size_t>(index)];
    // Byte text goes first. storeUtf16Value sets a length but zeroes chunk[0], which sends the
    // read on to the UTF-16 branch. An empty value from storeSjisValue meets neither test and
    // reads as absent.
    if (first.length != 0 && first.chunk[0] != '\0') {
        v.present = true;
        const std::size_t length = static_cast<std::size_t>(std::max<int>(0, first.length));
        v.sjis.reserve(length);
        // Only the first record's length counts; the text runs on through the chunks of the
        // records after it. A length reaching past the table gives a shorter text instead of a
        // read beyond the end.
        for (std::size_t r = static_cast<std::size_t>(index); v.sjis.size() < length && r < table->size(); ++r) {
            const std::size_t take = std::min(kValueChunkBytes, length - v.sjis.size());
            v.sjis.append((*table)[r].chunk, take);
        }
    } else if (first.utf16) {
        v.present = true;
        v.isUtf16 = true;
        v.utf16 = *first.utf16;
    }
    return v;
}

// Rows count from 1, so row 1 reads element 0; an index or row out of range gives the default
// value.
GridRowValue readGridRow(const FieldValueTables& tables, std::int32_t gridIndex, int row) {
    GridRowValue v;
    if (gridIndex < 0 || static_cast<std::size_t>(gridIndex) >= tables.grids.size() || row < 1 || row > kGridRows)
        return v;
    const GridFieldData& g = tables.grids[static_cast<std::size_t>(gridIndex)];
    v.sjis = g.rows[static_cast<std::size_t>(row - 1)].get();
    v.utf16 = g.rows16[static_cast<std::size_t>(row - 1)].get();
    return v;
}

const BigFieldData* readBigValue(const FieldValueTables& tables, std::int32_t index) {
    if (index < 0 || static_cast<std::size_t>(index) >= tables.bigs.size()) return nullptr;
    // The pointer leads into the table itself: allocate() and clear() end its life, clearValues()
    // resets what it points to.
    return &tables.bigs[static_cast<std::size_t>(index)];
}

bool storeSjisValue(std::vector<FieldDataRecord>& table, std::int32_t index, std::size_t records,
                    std::string_view value) {
    if (index < 0 || static_cast<std::size_t>(index) >= table.size()) return false;
    // The chain may not run past the table: 3 records asked for at the last index leave 1.
    const std::size_t available = std::min(records, table.size() - static_cast<std::size_t>(index));
    // Refused before anything is written, so the old value stays.
    if (value.size() > available * kValueChunkBytes || value.size() > kMaxValueLength) return false;
    FieldDataRecord& first = table[static_cast<std::size_t>(index)];
    // Left in place, the old UTF-16 text would come back on reading once an empty value is stored.
    first.utf16.reset();
    first.length = static_cast<std::int16_t>(value.size());
    for (std::size_t done = 0, r = static_cast<std::size_t>(index); done < value.size(); ++r) {
        FieldDataRecord& part = table[r];
        const std::size_t take = std::min(kValueChunkBytes, value.size() - done);
        // Clears the tail behind a short last part. Records after the value's end keep their old
        // bytes, which the length hides from the reader.
        std::memset(part.chunk, 0, sizeof part.chunk);
        std::memcpy(part.chunk, value.data() + done, take);
        done += take;
    }
    if (value.empty()) first.chunk[0] = '\0';
    return true;
}

bool storeUtf16Value(std::vector<FieldDataRecord>& table, std::int32_t index, std::u16string_view value) {
    if (index < 0 || static_cast<std::size_t>(index) >= table.size() || value.size() > kMaxValueLength) return false;
    FieldDataRecord& first = table[static_cast<std::size_t>(index)];
    first.utf16 = std::make_unique<std::u16string>(value);
    first.chunk[0] = '\0';
    first.length = static_cast<std::int16_t>(value.size());
    return true;
}

void storeBigValue(BigFieldData& big, std::string_view bytes, bool isText) {
    big.data.reset();
    big.size = 0;
    if (!isText && bytes.empty()) return;
    big.data = std::make_unique<std::vector<std::uint8_t>>(bytes.begin(), bytes.end());
    if (isText) big.data->push_back(0);  // texts keep their terminator, so readers may take a C string
    // "ABC" as text holds 4 bytes with size 0; three binary bytes hold 3 with size 3.
    big.size = isText ? 0 : static_cast<std::int32_t>(bytes.size());
}

}  // namespace rpt::model
