// The value tables of a loaded page (the records themselves are the model's), the name indexes of
// its fields and the per-page overrides.
#pragma once

#include <array>
#include <cstdint>
#include <memory>
#include <string>
#include <unordered_map>
#include <vector>

#include "model/field_values.h"

namespace rpt::report {

using model::BigFieldData;
using model::FieldDataRecord;
using model::GridFieldData;
using model::kGridRows;

// Field names of one kind: each name with the indexes of the records that carry it, in table
// order. Built on the first lookup after a page is loaded (records do not change while loaded).
struct FieldNameIndex {
    bool built = false;
    std::unordered_map<std::string, std::vector<std::int32_t>> byName;
};

// The value tables of the loaded page with the name indexes of its fields.
struct FieldTables : model::FieldValueTables {
    // Name indexes of kinds 8, 9, 10 and 20 (in that order).
    std::array<FieldNameIndex, 4> names;

    void clear() {
        model::FieldValueTables::clear();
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
