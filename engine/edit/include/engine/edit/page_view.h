// Bounds-checked reading of the current page's records for the editing routines: heads, flags,
// boxes and the payloads that record chains carry.
#pragma once

#include <cstdint>
#include <optional>
#include <string>

#include "engine/context.h"
#include "engine/edit/hit_test.h"
#include "model/records.h"

namespace rpt::engine::edit {

using rpt::i16;
using rpt::i32;
using rpt::u8;

// The current page, or null when the current slot holds none.
PageSlot* currentSlot(EngineContext& ctx);
const PageSlot* currentSlot(const EngineContext& ctx);

// Records held in the kind's array.
i32 recordsOf(const PageData& page, int kind);
// The record, or null outside the array.
u8* recordAt(PageData& page, int kind, i32 index);
const u8* recordAt(const PageData& page, int kind, i32 index);
// The first record of a chain, or null unless the whole chain lies inside the array.
const u8* chainAt(const PageData& page, int kind, i32 index);

// Kinds that carry selection, lock and edit marks: 1, 9, 10, 14 to 20.
bool isEditableKind(int kind);
inline constexpr int kEditableKinds[] = {model::kKindGroup,    model::kKindLine2,    model::kKindBox2,
                                         model::kKindCircle2,  model::kKindArc2,     model::kKindPolygon2,
                                         model::kKindText2,    model::kKindData2,    model::kKindGrid,
                                         model::kKindBig};

inline bool isValid(const u8* r) { return loadLE<i16>(r) == 1; }
inline bool isMember(const u8* r) { return loadLE<i16>(r + 2) == 1; }
inline bool isSelected(const u8* r) { return loadLE<i16>(r + 4) == 1; }
inline void setSelected(u8* r, bool on) { storeLE<i16>(r + 4, on ? 1 : 0); }
// The lock byte follows the step flag of the edit mark.
inline int lockOffset(int kind) { return model::editMarkOffset(kind) + 1; }
inline bool isLocked(const u8* r, int kind) { return r[lockOffset(kind)] != 0; }

// The box of an object from its first record; a line's from its end points, ordered.
Rect objectBox(int kind, const u8* r);

// Payload length of grids, big objects, texts and data fields; polygons their point count;
// 1 for kinds without content.
i32 contentLength(int kind, const u8* r);

// The payload of a grid, big object, text or data-field chain: its stored length, cut to the
// records the array holds (and to `limit` bytes when given).
std::string chainPayload(const PageData& page, int kind, i32 index, std::optional<i32> limit = std::nullopt);

// The sequence entries in use, bounded by the list's length.
i32 entriesInUse(const PageSlot& slot);
const model::SeqEntry* entryAt(const PageData& page, i32 position);

}  // namespace rpt::engine::edit
