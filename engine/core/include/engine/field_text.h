// Readers of field definitions on a page: the text chains of data fields, grids and big objects,
// field names and numbers, and the TAB-separated words of a definition text.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "engine/context.h"
#include "engine/page_reader.h"

namespace rpt::engine {

inline constexpr int kFieldNameMax = 30;      // listings and lookups cut or refuse longer names
inline constexpr i16 kFieldNumberMax = 3000;  // valid field numbers are 1 to 3000
// The field objects of the listings: data fields of the second generation, grids and big objects
// filled from field data. A data-field kind (8 or 20) in its place selects that kind alone.
inline constexpr int kListedFieldKinds = -1;

// One field object: the first record of its chain.
struct FieldObject {
    int kind = 0;
    i32 index = 0;
};

// A first record: valid flag 1 and a chain length above 0.
bool isFirstRecord(const PageData& page, int kind, i32 index);
// The big object's fixed flag and type; 0 for records outside the array.
i16 bigFixed(const PageData& page, i32 index);
i16 bigType(const PageData& page, i32 index);
// Field numbers of data fields (kinds 8 and 20), grids and big objects.
i16 fieldNumber(const PageData& page, const FieldObject& f);
void setFieldNumber(PageData& page, const FieldObject& f, i16 number);

// The field name: the bytes of the first record's share before the TAB getTabPointer finds.
std::string fieldName(const PageData& page, int kind, i32 index);

// Data-field definition words: 1 edit format, 2 calculation, 3 query, 4 keyword flag. True and
// the word for those items; false and out untouched for others.
bool getDataFieldWord(std::string_view text, int item, std::string& out);

// A data field (kind 20, or 8) whose calculation word is not empty and is followed by a TAB.
bool isCalculatedField(const PageData& page, i32 index, int kind = model::kKindData2);

// The edit format as the field listings show it: the word after the first TAB up to the next
// one, or the whole text when it has no TAB (CR and LF left out in line-feed modes 2 and above).
std::string editFormatOf(const PageData& page, int kind, i32 index);

// Field objects in array order: data fields (kind 20), grids, then big objects whose content is
// filled from field data (fixed flag 0); or the first records of one data-field kind.
std::vector<FieldObject> fieldObjects(const PageData& page, int kinds = kListedFieldKinds);

// The number a field would carry after renumbering: numbers outside 1 to 3000 count as 0.
i16 effectiveNumber(const PageData& page, const FieldObject& f);
// Sets every field number outside 1 to 3000 to 0.
void renumberFields(PageData& page, int kinds = kListedFieldKinds);
// Field objects by number, smallest first; within a number data fields, grids, big objects,
// each in array order. Numbers are read as renumbering leaves them.
std::vector<FieldObject> fieldsByNumber(const PageData& page, int kinds = kListedFieldKinds);

}  // namespace rpt::engine
