// What the editing routines read of a record: heads, flags, boxes and content lengths. Records
// themselves are reached through the bounded page reader.
#pragma once

#include <cstdint>

#include "engine/context.h"
#include "engine/page_reader.h"
#include "engine/edit/hit_test.h"
#include "model/records.h"

namespace rpt::engine::edit {

using rpt::i16;
using rpt::i32;
using rpt::u8;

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

}  // namespace rpt::engine::edit
