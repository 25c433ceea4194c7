// Exported entry points of the engine library for field names, field listings and field values.
// Every one takes the context handle first; an unknown handle gives -1, a caught fault -2, and a
// null buffer where one is written -2. Buffers are the caller's and must hold the sizes given.
#pragma once

#include <cstdint>

#include "base/export.h"

// 30 × the number of field objects of the current page (data fields, grids, big objects whose
// content comes from field data).
RPT_EXPORT std::int32_t zevFieldNameGetLength(std::int32_t ctx);
// Names in array order, one 30-byte zero-padded slot each; buffer: 30 × n + 1 bytes.
RPT_EXPORT std::int32_t zevFieldNameGetString(std::int32_t ctx, char* buffer);
// Names by field number. Mode 1: 31-byte slots, a type letter before each name (buffer 31 × n);
// other modes: 30-byte slots, "*" before a calculated data field (buffer 30 × n + 1).
RPT_EXPORT std::int32_t zevFieldNameGetSorted(std::int32_t ctx, char* buffer, std::int32_t mode);
// Gives the k-th name of a TAB-separated list the field number k.
RPT_EXPORT std::int32_t zevFieldNameSetSorted(std::int32_t ctx, const char* list);
// The largest field number + 1, 0 when the page has no field object.
RPT_EXPORT std::int32_t zevGetNextFieldNo(std::int32_t ctx);
// A name no field of the page carries, made from the proposal; buffer: 31 bytes. The length.
RPT_EXPORT std::int32_t zevGetNextFieldName(std::int32_t ctx, const char* proposed, char* buffer);

// The spreadsheet-style listing: bytes it needs (buffer: that + 1) and its number of entries.
RPT_EXPORT std::int32_t zevSSFieldNameGetLength(std::int32_t ctx, std::int32_t* count);
// Separator code 9 gives TAB, others CR LF; with the type flag each entry carries its type.
RPT_EXPORT std::int32_t zevSSFieldNameGetString(std::int32_t ctx, char* buffer, std::int32_t separator,
                                                std::int32_t typeFlag);
// Data-field names by number, each followed by the separator; buffer: the length + 1.
RPT_EXPORT std::int32_t zevSSTextFieldNameGetLength(std::int32_t ctx, std::int32_t* count);
RPT_EXPORT std::int32_t zevSSTextFieldNameGetString(std::int32_t ctx, char* buffer, std::int32_t separator,
                                                    std::int32_t unused);

// The field information listing: an estimate (60 means no fields) and the listing; buffer: twice
// the estimate + 1 bytes.
RPT_EXPORT std::int32_t zevFieldInfoGetLength(std::int32_t ctx);
RPT_EXPORT std::int32_t zevFieldInfoGetString(std::int32_t ctx, char* buffer);

// Field value tables of the current page: 0, or -1 when memory runs out.
RPT_EXPORT std::int32_t zevAllocFieldMemory(std::int32_t ctx);
// One word of a field's definition by field name: see fieldDataGetInfo.
RPT_EXPORT std::int32_t zevFieldDataGetInfo(std::int32_t ctx, std::int32_t mode, std::int32_t kind,
                                            std::int32_t item, std::int32_t index, std::int32_t size,
                                            const char* name, char* buffer);

// The engine's own field API (see engine/field_setters.h); Shift-JIS names and values of the
// current page. Not the runtime library's calls of the same names: no program links both.
RPT_EXPORT std::int32_t tbSetFieldText(std::int32_t ctx, const char* field, const char* value);
RPT_EXPORT std::int32_t tbSetFieldGrid(std::int32_t ctx, const char* grid, std::int32_t row, const char* rowText);
RPT_EXPORT std::int32_t tbSetFieldImage(std::int32_t ctx, const char* field, const char* file);
RPT_EXPORT std::int32_t tbSetFieldBarcode(std::int32_t ctx, const char* field, const char* data, char* out);
RPT_EXPORT std::int32_t tbGetFieldString(std::int32_t ctx, const char* field, std::int32_t item, std::int32_t length,
                                         char* buffer);
RPT_EXPORT std::int32_t tbGetGridColName(std::int32_t ctx, const char* grid, std::int32_t column, char* buffer);
RPT_EXPORT std::int32_t tbGetLabelInfo(std::int32_t ctx, std::int32_t* layout, std::int32_t* columns,
                                       std::int32_t* rows, std::int32_t* width, std::int32_t* height,
                                       std::int32_t* columnGap, std::int32_t* rowGap);
// Drops every field value of the page: 0.
RPT_EXPORT std::int32_t zevInitFieldObjInfo(std::int32_t ctx);
