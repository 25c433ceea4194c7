// Calls of the runtime that programs do not link to: the UTF-16 field setters that the text setters
// use in UTF-8 jobs, the queries that the Java binding reaches, and the storing steps of the setters.
// Strings are in the job's text code unless noted; returned texts are converted back to it unless
// the job's raw-text item (tbSetLong 801) is on.
#pragma once

#include <cstdint>
#include <string>

#include "report/job.h"

extern "C" {

// tbSetFieldText and tbSetFieldGrid with UTF-16 names and values (null value: empty).
int tbSetFieldTextW(int job, const char16_t* field, const char16_t* value);
int tbSetFieldGridW(int job, const char16_t* grid, int row, const char16_t* rowText);

// Word `item` of a field's definition: 1 picture, 2 calculation, 3 query (for grids: 1 columns,
// 2 rows, 3 query; images: the fixed file; barcodes: the data; charts: their data word). Copies the
// word and its terminator when it is shorter than `length` and returns 0; returns the length the
// word needs (without the terminator) when it does not fit, so length 0 asks for it. -2 bad item
// or name, -4 null buffer with a length above 0, -70 no such field.
int tbGetFieldString(int job, const char* field, int item, int length, char* buffer);

// Item 5: the page's form text. Returns the text's length plus one when `length` is below that
// (nothing copied), else copies it with its terminator and returns 0. -2 other items, -4 null
// buffer with a length above 0.
int tbGetFormString(int job, int item, int length, char* buffer);

// The name of grid column `column` (1-based) into buffer (at least 31 bytes). 0; the name's length
// when it is longer than 30 bytes; -2, -4 null buffer, -70. Names pass unconverted in Shift-JIS and
// UTF-8 jobs and are converted in EUC-JP jobs.
int tbGetGridColName(int job, const char* grid, int column, char* buffer);

// The page's label layout: flag, columns, rows, label width and height, column and row gap (twips).
// 0, or -1 when the job is on a slot without labels.
int tbGetLabelInfo(int job, int* layout, int* columns, int* rows, int* width, int* height, int* columnGap,
                   int* rowGap);

}  // extern "C"

namespace rpt::report {

// The storing steps of the setters, for a data field (kind 20, record index) or a grid (kind 9):
// the value is formatted by the field's (or each column's) picture and kept in the page's value
// records. Results 0, -2, -71, -72 (grids also -4).
int setDataFieldData2(RuntimeJob& job, std::int32_t index, const std::string& sjisValue);
int setDataFieldData2W(RuntimeJob& job, std::int32_t index, const std::u16string& value);
int setGridFieldData(RuntimeJob& job, std::int32_t index, int row, const std::string& sjisRowText);
int setGridFieldDataW(RuntimeJob& job, std::int32_t index, int row, const std::u16string& rowText);

// The lookup behind the queries: mode 1 gives the word's length plus one (0 for an empty word);
// mode 2 copies it into `out` when it is at most `length` bytes (else returns its length). kind 0
// searches every kind (8, then 20, then 9, then 10), 8, 9, 20 that kind, 11 to 13 the big objects
// of that type. -2 bad name, -70 not found.
int zevFieldDataGetInfo(const RuntimeJob& job, int mode, int kind, int item, int column, int length,
                        const std::string& sjisName, std::string& out);

}  // namespace rpt::report
