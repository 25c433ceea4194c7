// Changing objects that already stand on the current page: the routines that the change, move,
// scale, delete, layer-order, grouping and replacement code share.
#pragma once

#include <optional>

#include "engine/context.h"
#include "engine/create.h"
#include "model/records.h"

namespace rpt::engine {

// The record array of the current page, or null when no page is resident.
PageData* editablePage(EngineContext& ctx);

// Clears the select flag of every record of kinds 1, 9, 10 and 14 to 20 and the selection count;
// the kind and index of the selection are left as they were.
void clearSelectionFlags(EngineContext& ctx);

// v snapped to the layout grid (pitch in hundredths of a twip: the 901 header's settings, else the
// page's), halves away from zero. A pitch of 0 or less leaves v as it is.
i32 m_intfunSnapX(const EngineContext& ctx, i32 v);
i32 m_intfunSnapY(const EngineContext& ctx, i32 v);
i32 snapToPitch(i32 v, i32 pitch);

// Places a point, relative to the box (x, y, width, height), on the box's ellipse in the direction
// in which it lies from the centre; with snap 1 the direction falls on a multiple of 15 degrees.
void arcGridAttach(i32 snap, i32 x, i32 y, i32 width, i32 height, i32& px, i32& py);

// Recomputes the box of the polygon whose chain starts at `head` from its stored points.
void m_intfunPolygonChainBox(PageData& page, i32 head);

}  // namespace rpt::engine
