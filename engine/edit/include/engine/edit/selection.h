// The selection of the current page: select flags in the records and the context's
// SelectionState, changed by the pointer, the rubber band, field names, paste and locks.
#pragma once

#include <optional>

#include "engine/context.h"
#include "engine/edit/hit_test.h"

namespace rpt::engine::edit {

// Clears the select flag of every record of kinds 1, 9, 10, 14 to 20 and the count.
void unselectAll(EngineContext& ctx);

// The box around the selected top-level objects: the extremes of their boxes, taken over the
// sequence list up to its first free entry. nullopt when no object was found.
std::optional<Rect> selectedExtent(const EngineContext& ctx);
// The same, refused (nullopt) when the box is narrower or lower than 1.
std::optional<Rect> selectionBox(const EngineContext& ctx);

// Selects every valid, unlocked top-level object; with `area`, only those whose box lies inside
// it and that have content. The count selected.
i32 selectObjects(EngineContext& ctx, const Rect* area);

// Objects of kinds 1, 9, 10, 14 to 20 that are selected at the top level.
i32 countSelected(const EngineContext& ctx);

// Locks (1) or unlocks (0) every record of the lockable kinds, or only the selected ones.
void setLocks(EngineContext& ctx, u8 value, bool selectedOnly);

}  // namespace rpt::engine::edit
