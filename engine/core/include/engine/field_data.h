// Field value tables of the current page and the lookup of one definition word by field name.
#pragma once

#include <functional>
#include <string>
#include <string_view>

#include "engine/context.h"

namespace rpt::engine {

// The first record of the kind, in array order, that starts a chain and carries the name (and that
// `accept`, when given, takes); -1 when none.
i32 findFieldNamed(const PageData& page, int kind, std::string_view name,
                   const std::function<bool(i32)>& accept = {});

// Value record size of a kind: 40 for data fields (kinds 8 and 20), 800 for grids, 8 for big
// objects, 0 for every other kind.
i32 GetFieldStructureSize(int kind);

// The value tables of the current page (those of the slot holding it), null when no page is
// current. Values belong to their page: a page's slot keeps its own.
FieldValueTable* currentFieldValues(EngineContext& ctx);
const FieldValueTable* currentFieldValues(const EngineContext& ctx);

// Sizes the current page's value tables to its record arrays: one empty value record per record of
// the kind's array. 0, or -1 when memory runs out (old tables kept).
int allocFieldMemory(EngineContext& ctx);
// Whether the current page's tables are as long as its record arrays.
bool fieldTablesMatchPage(const EngineContext& ctx);

// Results of fieldDataGetInfo.
inline constexpr int kFieldBadName = -2;
inline constexpr int kFieldNotFound = -70;

// The definition word `item` of the field `name` of the given kind (0: data fields of both
// generations, then grids, then big objects). Found: `word` holds it and the result is true.
// False when no field carries the name.
bool lookupFieldWord(const EngineContext& ctx, int kind, int item, int index, const std::string& name,
                     std::string& word);

// The query word of a barcode: its data word, whose position depends on the barcode kind.
int barcodeDataWord(std::int64_t barcodeType);

// Mode 1: the word's length + 1 (0 for an empty word), nothing written. Other modes: the word and
// its zero copied when `size` holds them (result 0), else nothing written and the word's length.
// -2 for a name of 0 or more than 30 bytes, -70 when no field carries it.
int fieldDataGetInfo(const EngineContext& ctx, int mode, int kind, int item, int index, int size, const char* name,
                     char* buffer);

}  // namespace rpt::engine
