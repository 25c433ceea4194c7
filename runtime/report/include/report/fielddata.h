// The value records of a loaded page: one per object record of kinds 8 and 20 (data fields),
// 9 (grids) and 10 (big objects), at the same index as the object record.
#pragma once

#include <array>
#include <cstdint>
#include <memory>
#include <string>
#include <unordered_map>
#include <vector>

namespace rpt::report {

// A data field's value: Shift-JIS in 32-byte chunks spread over the value records of the field's
// chain (only the first record's length is set), or the whole value as UTF-16.
struct FieldDataRecord {
    std::int16_t length = 0;  // bytes (Shift-JIS) or units (UTF-16); 0 = no value
    char chunk[32] = {};
    std::unique_ptr<std::u16string> utf16;  // set for the UTF-16 form only
};

inline constexpr int kGridRows = 100;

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

// Field names of one kind: each name with the indexes of the records that carry it, in table
// order. Built on the first lookup after a page is loaded (records do not change while loaded).
struct FieldNameIndex {
    bool built = false;
    std::unordered_map<std::string, std::vector<std::int32_t>> byName;
};

struct FieldTables {
    std::vector<FieldDataRecord> data1;  // kind 8
    std::vector<GridFieldData> grids;    // kind 9
    std::vector<BigFieldData> bigs;      // kind 10
    std::vector<FieldDataRecord> data2;  // kind 20
    // Name indexes of kinds 8, 9, 10 and 20 (in that order).
    std::array<FieldNameIndex, 4> names;

    void clear() {
        data1.clear();
        grids.clear();
        bigs.clear();
        data2.clear();
        names = {};
    }
};

// One per-page override of a data field's or grid cell's drawing attribute.
struct FieldLongEntry {
    std::int32_t objectIndex = 0;
    std::int16_t kind = 0;    // 20 data field, 9 grid
    std::int16_t column = 0;  // 1-based; 0 every column
    std::int16_t row = 0;     // 1-based; 0 every row
    std::int16_t item = 0;
    std::int32_t value = 0;
};

// The overrides of the current page in the order they were added, with an index by object so that
// the drawers' lookups stay proportional to the overrides of one object.
class FieldLongList {
public:
    void clear() {
        entries_.clear();
        byObject_.clear();
    }
    bool empty() const { return entries_.empty(); }
    std::size_t size() const { return entries_.size(); }
    const FieldLongEntry& operator[](std::size_t i) const { return entries_[i]; }
    auto begin() const { return entries_.begin(); }
    auto end() const { return entries_.end(); }
    auto rbegin() const { return entries_.rbegin(); }
    auto rend() const { return entries_.rend(); }

    void push_back(const FieldLongEntry& e) {
        entries_.push_back(e);
        try {
            byObject_[key(e.kind, e.objectIndex)].push_back(entries_.size() - 1);
        } catch (...) {
            entries_.pop_back();
            throw;
        }
    }
    // Positions (in order of addition) of the entries of one object.
    const std::vector<std::size_t>* positionsOf(int kind, std::int32_t objectIndex) const {
        auto it = byObject_.find(key(kind, objectIndex));
        return it == byObject_.end() ? nullptr : &it->second;
    }

private:
    static std::uint64_t key(int kind, std::int32_t index) {
        return (static_cast<std::uint64_t>(static_cast<std::uint32_t>(kind)) << 32) | static_cast<std::uint32_t>(index);
    }
    std::vector<FieldLongEntry> entries_;
    std::unordered_map<std::uint64_t, std::vector<std::size_t>> byObject_;
};

}  // namespace rpt::report
