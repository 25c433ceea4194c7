// Readers of field definitions on a page: the text chains of data fields, grids and big objects,
// field names and numbers, and the TAB-separated words of a definition text.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "engine/context.h"

namespace rpt::engine {

inline constexpr int kFieldNameMax = 30;      // listings and lookups cut or refuse longer names
inline constexpr int kNameScanBytes = 32;     // the name's TAB is looked for in these bytes only
inline constexpr i16 kFieldNumberMax = 3000;  // valid field numbers are 1 to 3000

// One field object: the first record of its chain.
struct FieldObject {
    int kind = 0;
    i32 index = 0;
};

// The page of the current slot, or null when the slot holds no page.
const PageData* currentPageData(const EngineContext& ctx);
PageData* currentPageData(EngineContext& ctx);

// Records the kind's array holds, and the bytes of one record (null outside the array).
i32 arrayRecords(const PageData& page, int kind);
const u8* recordAt(const PageData& page, int kind, i32 index);
u8* recordAt(PageData& page, int kind, i32 index);

// The chain length in the first record (0 for other kinds or an index outside the array).
i32 chainLength(const PageData& page, int kind, i32 index);
// A first record: valid flag 1 and a chain length above 0.
bool isFirstRecord(const PageData& page, int kind, i32 index);
// The big object's fixed flag and type; 0 for records outside the array.
i16 bigFixed(const PageData& page, i32 index);
i16 bigType(const PageData& page, i32 index);
// Field numbers of data fields (kinds 8 and 20), grids and big objects.
i16 fieldNumber(const PageData& page, const FieldObject& f);
void setFieldNumber(PageData& page, const FieldObject& f, i16 number);

// The whole text of a chain: the share of every record up to the length in the first record,
// records past the end of the array left out; the text ends at its first zero byte. With
// dropBreaks, CR and LF bytes are left out (the data fields' line-feed modes 2 and above).
std::string chainText(const PageData& page, int kind, i32 index, bool dropBreaks = false);
// The first record's share of the text (the bytes the name is read from).
std::string_view firstShare(const PageData& page, int kind, i32 index);

// Index of the first TAB among the first 32 bytes of the text, 0 when a zero byte comes first or
// no TAB is among them. `available` bounds the bytes that may be read.
int getTabPointer(const char* text, std::size_t available);
// The field name: the bytes of the first record's share before the TAB getTabPointer finds.
std::string fieldName(const PageData& page, int kind, i32 index);

// Shift-JIS lead bytes: the byte after one belongs to the same character.
constexpr bool isSjisLeadByte(unsigned char c) { return (c >= 0x81 && c <= 0x9F) || (c >= 0xE0 && c <= 0xFC); }

// The words of a text split at the delimiter byte, which does not split as the second byte of a
// double-byte character; read in one pass.
class Words {
public:
    explicit Words(std::string_view text, char delimiter = '\t');
    // Word n, empty for n outside the text.
    std::string_view at(std::int64_t n) const;
    std::int64_t size() const { return static_cast<std::int64_t>(words_.size()); }
    // Word n read as a decimal integer (leading blanks and a sign allowed), held to the i32 range.
    std::int64_t number(std::int64_t n) const;

private:
    std::vector<std::string_view> words_;
};

std::int64_t parseNumber(std::string_view word);

// Data-field definition words: 1 edit format, 2 calculation, 3 query, 4 keyword flag. True and
// the word for those items; false and out untouched for others.
bool getDataFieldWord(std::string_view text, int item, std::string& out);

// A second-generation data field whose calculation word is not empty and is followed by a TAB.
bool isCalculatedField(const PageData& page, i32 index);

// The edit format as the field listings show it: the word after the first TAB up to the next
// one, or the whole text when it has no TAB (CR and LF left out in line-feed modes 2 and above).
std::string editFormatOf(const PageData& page, int kind, i32 index);

// Field objects in array order: data fields (kind 20), grids, then big objects whose content is
// filled from field data (fixed flag 0).
std::vector<FieldObject> fieldObjects(const PageData& page);

// The number a field would carry after renumbering: numbers outside 1 to 3000 count as 0.
i16 effectiveNumber(const PageData& page, const FieldObject& f);
// Sets every field number outside 1 to 3000 to 0.
void renumberFields(PageData& page);
// Field objects by number, smallest first; within a number data fields, grids, big objects,
// each in array order. Numbers are read as renumbering leaves them.
std::vector<FieldObject> fieldsByNumber(const PageData& page);

}  // namespace rpt::engine
