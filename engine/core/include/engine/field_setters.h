// The engine's own field API: values set by field name into the current page's value tables, in
// Shift-JIS, formatted by the fields' pictures as the runtime formats them, and the questions
// about fields and labels. The exports (tb*, zevInitFieldObjInfo) are declared in engine/zev_fields.h.
#pragma once

#include <string>
#include <string_view>

#include "engine/context.h"

namespace rpt::engine {

inline constexpr int kSetterBadArgument = -2;
inline constexpr int kSetterNoMemory = -4;
inline constexpr int kSetterNotFound = -70;
inline constexpr int kSetterTooLong = -72;
inline constexpr int kSetterNoImage = -90;
inline constexpr std::size_t kImageNameMax = 256;
inline constexpr std::size_t kBarcodeDataMax = 80;
inline constexpr std::size_t kGridPictureMax = 261;
inline constexpr char kGridCellSeparator = '\x07';

// The value of the data field `name`: kind-20 fields in a form of version above 700, kind-8 ones
// otherwise. 0 stored; -2 bad name or empty definition; -70 no such field; -71, -72 picture
// errors; -1 a value over 32,767 bytes.
int setFieldText(EngineContext& ctx, const char* name, const char* value);
// The kind whose fields setFieldText looks in: 20 for a form of version above 700, else 8.
int fieldTextKind(const EngineContext& ctx);
// The same setting for the data field of `kind` whose chain starts at `index`, found by the caller.
int setFieldTextAt(EngineContext& ctx, int kind, i32 index, std::string_view value);
// Every value of the page dropped; the tables stay as long as the page's arrays.
int initFieldObjInfo(EngineContext& ctx);
// Row `row` (1 to 100, at most the grid's row count) of the grid `name`: the row text split at
// the context's delimiter, each cell formatted by its column's picture, joined by 0x07.
int setFieldGrid(EngineContext& ctx, const char* name, int row, const char* rowText);
// The path of `name` in the image directory (mode 1) or in the context's other directory (any
// other mode; nothing sets it): the directory, a separator and the part of the name after its last
// backslash or colon (the whole name without one). 0 with `out`; -2 for a name over 256 bytes; -1
// when the directory is empty.
inline constexpr std::size_t kMaxImageNameBytes = 256;
int getNewFileName(const EngineContext& ctx, int mode, std::string_view name, std::string& out);
// An image field's file name: found in the image folder or as given, else -90.
int setFieldImage(EngineContext& ctx, const char* name, const char* file);
// A barcode field's data, checked for its symbology; `out`, when given, receives the checked text
// (with its check characters; at most 200 bytes with its terminator).
int setFieldBarcode(EngineContext& ctx, const char* name, const char* data, char* out);

// Word `item` (1 picture, 2 calculation, 3 query) of a field's definition into `buffer` of
// `length` bytes: 0, the word's length when it does not fit, -2, -4 (null buffer), -70.
int getFieldString(const EngineContext& ctx, const char* name, int item, int length, char* buffer);
// The name of column `column` of the grid (word 1 for a column outside the grid) into a buffer of
// at least 31 bytes: 0, the name's length when longer than 30 bytes, -2, -4, -70.
int getGridColName(const EngineContext& ctx, const char* name, int column, char* buffer);
// The current page's label layout: flag, columns, rows, width, height, column gap, row gap (twips).
// Null outputs are skipped.
int getLabelInfo(const EngineContext& ctx, i32* out[7]);

}  // namespace rpt::engine
