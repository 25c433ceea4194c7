// Field-name lists of the current page for the designer's field panel, name box and field-order
// dialog, field numbering, unique names, and the two text listings of the fields.
#pragma once

#include <cstdint>
#include <string>

#include "engine/context.h"

namespace rpt::engine {

inline constexpr int kNameSlot = 30;         // bytes per name in the plain lists
inline constexpr int kTypedNameSlot = 31;    // type letter + name
inline constexpr int kUniqueNameTries = 100; // clashing candidates before a name gives up
inline constexpr char kGaveUpName[] = "$$$$";
inline constexpr int kSeparatorTab = 9;      // separator code of the listings; anything else is CR LF

int fieldNameLength(const EngineContext& ctx);
int fieldNameGetString(const EngineContext& ctx, char* buffer);
int fieldNameGetSorted(EngineContext& ctx, char* buffer, int mode);
int fieldNameSetSorted(EngineContext& ctx, const char* list);
int nextFieldNo(EngineContext& ctx);
int nextFieldName(const EngineContext& ctx, const char* proposed, char* buffer);

// The next candidate name: its trailing number (at most 8 digits) raised by one with the old
// count of digits kept as leading zeros, or "_2" appended when it has none; cut to 30 bytes.
void incrementFieldName(std::string& name);

// Makes the name unique among the page's field objects. With wholeName the text is the name;
// otherwise it is a definition text whose name ends at its TAB, and a name over 30 bytes is left
// alone. 0 when the name was free (text unchanged), 1 when the text now holds a new name.
int makeUniqueFieldName(const EngineContext& ctx, bool wholeName, std::string& text);

// "(" column letters, row number ")": columns from 0 as A to Z, then AA, AB and on; rows from 1.
std::string cellReference(std::int64_t row, std::int64_t column);

// The spreadsheet-style listing. The length covers the listing with any separator and type flag;
// -1 when it would not fit an int.
std::int64_t ssFieldNameLength(const EngineContext& ctx, std::int32_t* count);
int ssFieldNameGetString(EngineContext& ctx, char* buffer, int separator, int typeFlag);
std::int64_t ssTextFieldNameLength(const EngineContext& ctx, std::int32_t* count);
int ssTextFieldNameGetString(EngineContext& ctx, char* buffer, int separator);

// The field information listing: the designer's estimate and the listing, written into twice the
// estimate + 1 bytes at most; -1 when memory for a definition text cannot be had.
std::int64_t fieldInfoLength(const EngineContext& ctx);
int fieldInfoGetString(const EngineContext& ctx, char* buffer);

}  // namespace rpt::engine
