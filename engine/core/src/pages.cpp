#include "engine/pages.h"

#include <algorithm>
#include <cstring>
#include <limits>
#include <new>
#include <numeric>

#include "engine/page_store.h"
#include "engine/services.h"
#include "platform/files.h"

namespace rpt::engine {

namespace {

i32 pageCount(const EngineContext& ctx) { return static_cast<i32>(ctx.pages.size()); }
bool inRange(const EngineContext& ctx, i32 n) { return n >= 1 && n <= pageCount(ctx); }
bool isResident(const PageEntry& e) { return e.length == 0; }

// Index of the page-table entry that names `slot`, or -1.
i32 pageInSlot(const EngineContext& ctx, int slot) {
    for (i32 i = 0; i < pageCount(ctx); ++i)
        if (isResident(ctx.pages[i]) && ctx.pages[i].offset == slot) return i;
    return -1;
}

int firstFreeSlot(const EngineContext& ctx) {
    for (int s = 0; s < kSlotCount; ++s)
        if (!ctx.slots[s].inUse) return s;
    return -1;
}

// A free slot, emptying the least recently used one when both are taken; -1 when that fails.
int obtainSlot(EngineContext& ctx) {
    const int free = firstFreeSlot(ctx);
    if (free >= 0) return free;
    const int victim = pickVictimSlot(ctx);
    return evictPageSlot(ctx, victim) ? victim : -1;
}

// The page leaves its slot with its field values: a page loaded into the slot later starts with none.
void releaseSlotArrays(PageSlot& slot) {
    for (auto& r : slot.page.records) std::vector<u8>().swap(r);
    slot.fieldValues.clear();
}

// After a failed change that left no valid current page number, point it at a resident page again.
void restoreCurrentPage(EngineContext& ctx) {
    for (int s : {ctx.currentSlot, 1 - ctx.currentSlot}) {
        const i32 i = ctx.slots[s].inUse ? pageInSlot(ctx, s) : -1;
        if (i >= 0) {
            ctx.currentSlot = s;
            ctx.currentPage = i + 1;
            return;
        }
    }
}

}  // namespace

int pickVictimSlot(const EngineContext& ctx) {
    const auto s0 = ctx.slots[0].stamp;
    const auto s1 = ctx.slots[1].stamp;
    if (s0 != s1) return s0 < s1 ? 0 : 1;
    return ctx.currentSlot == 0 ? 1 : 0;
}

std::int64_t findWorkFileGap(const EngineContext& ctx, std::int64_t length) {
    std::vector<const PageEntry*> stored;
    for (const auto& e : ctx.pages)
        if (e.length > 0) stored.push_back(&e);
    std::stable_sort(stored.begin(), stored.end(),
                     [](const PageEntry* a, const PageEntry* b) { return a->offset < b->offset; });
    std::int64_t end = 0;
    for (const PageEntry* e : stored) {
        if (e->offset - end >= length) return end;
        // Pages of an outside file may overlap; the end never moves back over bytes in use.
        end = std::max<std::int64_t>(end, static_cast<std::int64_t>(e->offset) + e->length);
    }
    return end;
}

bool evictPageSlot(EngineContext& ctx, int slotIndex) {
    PageSlot& slot = ctx.slots[slotIndex];
    const i32 page = pageInSlot(ctx, slotIndex);
    if (!slot.inUse || page < 0) return false;

    compactArrays(ctx, slotIndex);  // on failure the page is written as it stands
    collectPageFonts(ctx, slot.page);
    const std::vector<u8> bytes = pageBytesForVersion(slot.page, ctx.header.version);
    if (bytes.empty() || ctx.workFilePath.empty()) return false;

    const auto size = platform::fileSize(ctx.workFilePath);
    const std::int64_t offset = size && *size > 0 ? findWorkFileGap(ctx, static_cast<std::int64_t>(bytes.size())) : 0;
    if (offset + static_cast<std::int64_t>(bytes.size()) > std::numeric_limits<i32>::max()) return false;
    // The gap holds no other page, so a write that fails part way damages nothing that is kept:
    // the page stays resident and its entry unchanged.
    const std::uint64_t at = static_cast<std::uint64_t>(ctx.header.dataStart) + static_cast<std::uint64_t>(offset);
    if (ctx.header.dataStart < 0 || !platform::writeAt(ctx.workFilePath, at, bytes)) return false;

    ctx.pages[page].offset = static_cast<i32>(offset);
    ctx.pages[page].length = static_cast<i32>(bytes.size());
    releaseSlotArrays(slot);  // counts and block stay until the next load overwrites them
    slot.inUse = false;
    return true;
}

int pageChange(EngineContext& ctx, i32 n) {
    RenderCacheFreePage(ctx);
    if (n == ctx.currentPage) {
        ctx.slots[ctx.currentSlot].stamp = nowSeconds();
        return 0;
    }
    if (!inRange(ctx, n)) return -1;
    PageEntry& entry = ctx.pages[n - 1];
    if (isResident(entry)) {
        if (entry.offset < 0 || entry.offset >= kSlotCount || !ctx.slots[entry.offset].inUse) return -3;
        ctx.currentSlot = entry.offset;
        ctx.currentPage = n;
        resetSelectionAndUndo(ctx);
        return kPageResidentOther;
    }
    // Read before anything is evicted: a page that cannot be read then changes nothing.
    auto loaded = readPageFromWorkFile(ctx, entry);
    if (!loaded) return -3;
    const int slot = obtainSlot(ctx);
    if (slot < 0) return -2;

    PageSlot& s = ctx.slots[slot];
    s.page = std::move(*loaded);
    s.seqLength = s.page.block.counts[model::kKindSeq];
    s.inUse = true;
    s.stamp = nowSeconds();
    ctx.pages[n - 1].offset = slot;
    ctx.pages[n - 1].length = 0;
    ctx.currentSlot = slot;
    ctx.currentPage = n;
    recomputeViewOrigin(ctx, s.page);
    resetSelectionAndUndo(ctx);
    return 0;
}

int getPageKey(const EngineContext& ctx, i32 n, char* out) {
    if (!out || !inRange(ctx, n)) return -1;
    std::memcpy(out, ctx.pages[n - 1].key, sizeof(PageEntry::key));
    return 0;
}

int pageDelete(EngineContext& ctx, i32 n) {
    RenderCacheFreePage(ctx);
    if (!inRange(ctx, n) || pageCount(ctx) < 2) return -1;
    PageEntry& entry = ctx.pages[n - 1];
    if (isResident(entry) && entry.offset >= 0 && entry.offset < kSlotCount) {
        PageSlot& slot = ctx.slots[entry.offset];
        releaseSlotArrays(slot);
        slot.inUse = false;
    }
    ctx.pages.erase(ctx.pages.begin() + (n - 1));  // its bytes in the work file become free space
    syncPageCount(ctx);
    n = std::min(n, pageCount(ctx));
    ctx.currentPage = -1;  // so that the change below never takes the shortcut for the current page
    if (pageChange(ctx, n) < 0) {
        restoreCurrentPage(ctx);
        return -2;
    }
    return n;
}

int pageInsert(EngineContext& ctx, i32 n) {
    if (n < 2 || n > pageCount(ctx) + 1) return -1;
    if (pageCount(ctx) >= model::kMaxPages) return -1;  // no form file could hold another page
    if (pageChange(ctx, n - 1) < 0) return -1;
    const int source = ctx.currentSlot;
    const int target = obtainSlot(ctx);
    if (target < 0) return -2;
    try {
        ctx.pages.insert(ctx.pages.begin() + (n - 1), PageEntry{});
    } catch (const std::bad_alloc&) {
        return -1;
    }
    syncPageCount(ctx);

    // The new page takes the page settings, label layout, page text and query of page n - 1, and
    // no objects. When the source slot was just emptied its block is still there.
    PageSlot& t = ctx.slots[target];
    if (target != source) t.page.block = ctx.slots[source].page.block;
    for (auto& c : t.page.block.counts) c = 0;
    releaseSlotArrays(t);
    t.seqLength = 0;
    t.inUse = true;
    t.stamp = nowSeconds();

    ctx.pages[n - 1].offset = target;
    ctx.pages[n - 1].length = 0;
    ctx.currentSlot = target;
    ctx.currentPage = n;
    resetSelectionAndUndo(ctx);
    return 0;
}

int pageCopy(EngineContext& ctx, i32 n) {
    if (pageChange(ctx, n) < 0) return -1;
    // Take the page before inserting: making room for the copy may write page n to the work file.
    const PageSlot& original = ctx.slots[ctx.currentSlot];
    PageData copy;
    i32 seqLength = original.seqLength;
    bool copied = true;
    try {
        copy = original.page;
    } catch (const std::bad_alloc&) {
        copied = false;
    }
    char key[sizeof(PageEntry::key)];
    std::memcpy(key, ctx.pages[n - 1].key, sizeof key);
    const i32 zero = ctx.pages[n - 1].zero;

    if (pageInsert(ctx, n + 1) < 0) return -2;
    PageEntry& entry = ctx.pages[n];
    std::memcpy(entry.key, key, sizeof key);
    entry.zero = zero;
    if (!copied) return -3;  // the copy stays, empty
    PageSlot& slot = ctx.slots[ctx.currentSlot];
    slot.page = std::move(copy);
    slot.seqLength = seqLength;
    return 0;
}

int pageMove(EngineContext& ctx, i32 a, i32 b) {
    if (a == b) return 0;
    resetSelectionAndUndo(ctx);
    RenderCacheFreePage(ctx);
    if (!inRange(ctx, a) || !inRange(ctx, b)) return -1;
    std::swap(ctx.pages[a - 1], ctx.pages[b - 1]);  // resident pages keep their slots
    ctx.currentPage = -1;  // a full change, also when b was the current page number
    if (pageChange(ctx, b) < 0) {
        restoreCurrentPage(ctx);
        return -2;
    }
    return 0;
}

}  // namespace rpt::engine
