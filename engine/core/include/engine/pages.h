// The page table and its two resident page slots: page change, eviction to the work file,
// insert, copy, move and delete of pages.
#pragma once

#include "engine/context.h"

namespace rpt::engine {

// Results of the page exports.
inline constexpr int kPageResidentOther = 1;  // the page was already resident in the other slot

int pageChange(EngineContext& ctx, i32 n);          // 0, 1, -1 range, -2 eviction failed, -3 read failed
int pageDelete(EngineContext& ctx, i32 n);          // the page now current, -1 or -2
int pageInsert(EngineContext& ctx, i32 n);          // 0, -1 or -2
int pageCopy(EngineContext& ctx, i32 n);            // 0, -1, -2 or -3
int pageMove(EngineContext& ctx, i32 a, i32 b);     // 0, -1 or -2
int getPageKey(const EngineContext& ctx, i32 n, char* out);  // 0, or -1 for a page outside the table

// The slot to empty when both are in use: the older stamp; on a tie slot 0 unless it holds the
// current page.
int pickVictimSlot(const EngineContext& ctx);
// Writes the slot's page into the work file and frees the slot; false leaves slot and page as they were.
bool evictPageSlot(EngineContext& ctx, int slot);
// Offset (from the data start) of the first free stretch of the work file that holds `length` bytes.
std::int64_t findWorkFileGap(const EngineContext& ctx, std::int64_t length);

}  // namespace rpt::engine
