// Field values of the loaded page as the drawers read them, the per-page overrides of data fields
// and grid cells, and the lookups of fields by name.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "report/job.h"

namespace rpt::report {

// An image named for a field was found neither in the image folder nor as given.
inline constexpr int kErrImageNotFound = -90;

// Items of tbSetFieldLong: the attribute of a data field (or grid cell) that an override replaces.
enum FieldLongItem : int {
    kFieldLongSize = 1,       // font size, tenths of a point (1 to 2000)
    kFieldLongBold = 2,       // 0, 1
    kFieldLongItalic = 3,     // 0, 1
    kFieldLongAlign = 4,      // 0 to 3
    kFieldLongUnderline = 5,  // 0 to 7
    kFieldLongStrike = 6,     // 0 to 7
    kFieldLongColor = 7,      // any
    kFieldLongSpare = 8,      // stored, never read
    kFieldLongDistance = 9,   // underline distance, stored biased by +50 (0 to 100)
};

// ---- Overrides ---------------------------------------------------------------------------------

// The value of the first override, in the order they were added, for the object (kind 20 data field
// or kind 9 grid) and item; for grids an entry matches when its column and row are 0 or equal the
// asked ones. 0 and *value set when found, -1 when none matches (value untouched).
int g_intfunGetFieldLongValue(const RuntimeJob& job, int kind, int item, std::int32_t objectIndex, int column,
                              int row, std::int32_t* value);

// Appends an override. 0, or -1 when the list cannot grow (the list is then emptied).
int m_intfunInsertFieldLongData(RuntimeJob& job, int item, std::int32_t value, int kind, int column, int row,
                                std::int32_t objectIndex);

// Drops every override of the job.
void g_subFreeFieldLongData(RuntimeJob& job);

// Splits "NAME@R3C2" into the grid name and its row and column (0 = every row / column).
// 0, or -1 for a bad address.
int m_intfunPickupGridRowCol(const std::string& text, std::string& gridName, int& row, int& column);

// ---- Values ------------------------------------------------------------------------------------

// A data field's stored value (kind 8 or 20, record index), a grid row's text (the UTF-16 text
// when set, otherwise the Shift-JIS one; cells separated by 0x07), a big object's value record.
using model::DataFieldValue;
using model::GridRowValue;
DataFieldValue readDataFieldValue(const RuntimeJob& job, int kind, std::int32_t index);
GridRowValue readGridRow(const RuntimeJob& job, std::int32_t gridIndex, int row);
const BigFieldData* readBigValue(const RuntimeJob& job, std::int32_t index);

// ---- Definition texts --------------------------------------------------------------------------

// The index of the first TAB among the first 32 bytes of a text, or 0 when a NUL comes first or
// there is none: the length of the field name the text begins with.
int getTabPointer(const char* text, std::size_t available);

// The whole definition text of a record chain (data fields: 32 bytes per record; grids: 56; big
// objects: 70), read only from records inside the kind's table.
std::string definitionText(const RuntimeJob& job, int kind, std::int32_t index);

// The first record of `kind` (8, 9, 10, 20) in table order that is valid, has a definition text and
// whose name equals `sjisName`; -1 when none. `bigType` (11, 12, 13), when not 0, restricts kind 10
// to that type.
std::int32_t findFieldByName(const RuntimeJob& job, int kind, const std::string& sjisName, int bigType = 0);

// Every valid record of `kind` (8, 9, 10, 20) with a definition text named `sjisName`, in table
// order; null when none.
const std::vector<std::int32_t>* fieldsNamed(const RuntimeJob& job, int kind, const std::string& sjisName);

// The first valid variable big object (kind 10) of the type whose name equals `sjisName`: an image
// field (type 12) needs a fixed flag other than 1, a barcode field (type 11) a fixed flag of 0.
// -1 when none.
std::int32_t findBigField(const RuntimeJob& job, const std::string& sjisName, int type);

// ---- Words -------------------------------------------------------------------------------------

// The words of a Shift-JIS text split at a delimiter byte; a delimiter that is the trail byte of a
// double-byte character does not split.
std::vector<std::string_view> splitWords(std::string_view text, char delimiter);
// Word n of a Shift-JIS text; empty when absent.
std::string wordAt(std::string_view text, std::size_t n, char delimiter = '\t');
// The words of a UTF-16 text split at a delimiter unit.
std::vector<std::u16string_view> splitWordsW(std::u16string_view text, char16_t delimiter);
// Word n of the first `length` units of a UTF-16 text into out: the 1-based position after the
// last unit read, -1 for a negative n, 1 for a length of 0 or less.
int getWordByCodeW(int n, int length, const char16_t* text, std::u16string& out, char16_t delimiter);

// Shift-JIS and UTF-16 conversions of whole texts.
std::u16string sjisToUtf16(std::string_view sjis);
std::string utf16ToSjis(std::u16string_view units);

}  // namespace rpt::report
