// Readers of field definitions: names, numbers and words.
#include "engine/field_text.h"

#include <algorithm>
#include <cstddef>

#include "base/bytes.h"
#include "engine/text_sources.h"

namespace rpt::engine {

using model::BigRecord;
using model::Data2Record;
using model::DataRecord;
using model::GridRecord;
using model::RecordHead;

namespace {

// Offset of the field number in the first record, or 0 for kinds that carry none.
std::size_t numberOffset(int kind) {
    // Zero can stand for "no number" because fieldNumber() and setFieldNumber() test the offset
    // for truth; this holds only while none of these structures begins with its fieldNumber.
    switch (kind) {
        case model::kKindData: return offsetof(DataRecord, fieldNumber);
        case model::kKindData2: return offsetof(Data2Record, fieldNumber);
        case model::kKindGrid: return offsetof(GridRecord, fieldNumber);
        case model::kKindBig: return offsetof(BigRecord, fieldNumber);
        default: return 0;
    }
}

i16 readI16(const u8* rec, std::size_t offset) { return rpt::loadLE<i16>(rec + offset); }

}  // namespace

// A field starts at a record whose valid word is exactly 1 and whose chain has a length above 0.
// The null test stands first, so a missing record is answered with false before anything is read
// from it.
bool isFirstRecord(const PageData& page, int kind, i32 index) {
    const u8* rec = recordAt(page, kind, index);
    return rec && readI16(rec, offsetof(RecordHead, valid)) == 1 && chainLength(page, kind, index) > 0;
}

i16 bigFixed(const PageData& page, i32 index) {
    const u8* rec = recordAt(page, model::kKindBig, index);
    return rec ? readI16(rec, offsetof(BigRecord, fixed)) : 0;
}

i16 bigType(const PageData& page, i32 index) {
    const u8* rec = recordAt(page, model::kKindBig, index);
    return rec ? readI16(rec, offsetof(BigRecord, type)) : 0;
}

// Gives the number as stored, even when it is negative or too large; effectiveNumber() is the
// reading that applies the range.
i16 fieldNumber(const PageData& page, const FieldObject& f) {
    const u8* rec = recordAt(page, f.kind, f.index);
    const std::size_t at = numberOffset(f.kind);
    return rec && at ? readI16(rec, at) : 0;
}

void setFieldNumber(PageData& page, const FieldObject& f, i16 number) {
    u8* rec = recordAt(page, f.kind, f.index);
    const std::size_t at = numberOffset(f.kind);
    if (rec && at) rpt::storeLE<i16>(rec + at, number);
}

// The name is the part of the first share before its first TAB, so the rest of the chain is not
// needed to compare names.
std::string fieldName(const PageData& page, int kind, i32 index) {
    const std::string_view share = firstShare(page, kind, index);
    const int n = getTabPointer(share.data(), share.size());
    return std::string(share.substr(0, static_cast<std::size_t>(n)));
}

// An item out of range leaves out untouched, so a caller that starts with an empty string sees an
// empty word.
bool getDataFieldWord(std::string_view text, int item, std::string& out) {
    if (item < 1 || item > 4) return false;
    out = std::string(Words(text).at(item));
    return true;
}

bool isCalculatedField(const PageData& page, i32 index, int kind) {
    if (kind != model::kKindData && kind != model::kKindData2) return false;
    const u8* rec = recordAt(page, kind, index);
    if (!rec) return false;
    // One offset serves both kinds below and in editFormatOf(); if the layouts drift apart, the
    // build stops here instead of the wrong byte being read.
    static_assert(offsetof(Data2Record, lineFeed) == offsetof(DataRecord, lineFeed));
    const bool dropBreaks = rec[offsetof(Data2Record, lineFeed)] >= 2;
    const Words words(chainText(page, kind, index, dropBreaks));
    // The calculation word counts only when another word follows it.
    return !words.at(2).empty() && words.size() > 3;
}

std::string editFormatOf(const PageData& page, int kind, i32 index) {
    const u8* rec = recordAt(page, kind, index);
    if (!rec || (kind != model::kKindData && kind != model::kKindData2)) return {};
    const int mode = rec[offsetof(DataRecord, lineFeed)];
    FetchedText text;
    const int r = kind == model::kKindData ? GetTextFieldText(mode, page, index, text)
                                           : GetTextFieldText2(mode, page, index, text);
    return r < 0 ? std::string() : std::string(text.data());
}

std::vector<FieldObject> fieldObjects(const PageData& page, int kinds) {
    std::vector<FieldObject> out;
    const bool listed = kinds == kListedFieldKinds;
    for (int kind : {model::kKindData, model::kKindData2, model::kKindGrid, model::kKindBig}) {
        // kListedFieldKinds takes in every kind but the first-generation data fields; any other
        // value selects the one kind equal to it, and an unknown value gives an empty list.
        if (listed ? kind == model::kKindData : kind != kinds) continue;
        const i32 n = recordCount(page, kind);
        for (i32 i = 0; i < n; ++i) {
            if (!isFirstRecord(page, kind, i)) continue;
            if (kind == model::kKindBig && bigFixed(page, i) != 0) continue;
            out.push_back({kind, i});
        }
    }
    return out;
}

i16 effectiveNumber(const PageData& page, const FieldObject& f) {
    const i16 n = fieldNumber(page, f);
    return n >= 1 && n <= kFieldNumberMax ? n : 0;
}

void renumberFields(PageData& page, int kinds) {
    // Nothing is counted afresh: only out-of-range numbers are set to 0, so afterwards the stored
    // and the effective number agree.
    for (const FieldObject& f : fieldObjects(page, kinds))
        if (fieldNumber(page, f) != effectiveNumber(page, f)) setFieldNumber(page, f, 0);
}

std::vector<FieldObject> fieldsByNumber(const PageData& page, int kinds) {
    std::vector<FieldObject> fields = fieldObjects(page, kinds);
    // The array-order list already holds data fields, grids and big objects in that order.
    std::stable_sort(fields.begin(), fields.end(), [&](const FieldObject& a, const FieldObject& b) {
        // Unnumbered fields count as 0 and come first: numbers 2, 0, 1, 0 give the two zeros in
        // array order, then 1, then 2.
        return effectiveNumber(page, a) < effectiveNumber(page, b);
    });
    return fields;
}

}  // namespace rpt::engine
