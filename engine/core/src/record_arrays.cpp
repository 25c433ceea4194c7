/*
 * Addresses fixed-size records inside the per-kind byte arrays of a page, finds or appends room
 * for new ones, and marks records for an edit step. A search that returns -1 leaves growing the
 * array to the caller. Growing may reallocate, so record pointers taken earlier must be fetched
 * again.
 */
#include "engine/record_arrays.h"

#include <cstdint>
#include <new>

namespace rpt::engine {

using namespace rpt::model;

namespace {

int stepFlagOffset(int kind) { return kind == kKindSeq ? static_cast<int>(offsetof(SeqEntry, stepFlag)) : editMarkOffset(kind); }

}  // namespace

u8* recordBytes(PageData& page, int kind, i32 index) {
    return page.records[kind].data() + static_cast<std::size_t>(index) * GetStructureSize(kind);
}

const u8* recordBytes(const PageData& page, int kind, i32 index) {
    return page.records[kind].data() + static_cast<std::size_t>(index) * GetStructureSize(kind);
}

i32 findFreeRun(const PageData& page, int kind, i32 n, bool skipMarked) {
    if (n < 1) n = 1;
    const i32 count = recordCount(page, kind);
    const int flag = stepFlagOffset(kind);
    i32 run = 0;
    for (i32 i = 0; i < count; ++i) {
        const u8* r = recordBytes(page, kind, i);
        // A record is free when its leading i16 is zero. With n = 3 and records 4 to 6 free, the
        // run completes at i = 6 and 4 is returned.
        const bool free = loadLE<i16>(r) == 0 && (!skipMarked || r[flag] == 0);
        run = free ? run + 1 : 0;
        if (run == n) return i - n + 1;
    }
    return -1;
}

bool growRecords(PageData& page, int kind, i32 n) {
    const std::size_t size = static_cast<std::size_t>(GetStructureSize(kind));
    const i32 count = recordCount(page, kind);
    // Keeps the array's total byte size within an i32.
    if (size == 0 || n < 0 || std::int64_t{count} + n > std::int64_t{INT32_MAX} / static_cast<std::int64_t>(size))
        return false;
    try {
        page.records[kind].resize((static_cast<std::size_t>(count) + static_cast<std::size_t>(n)) * size, 0);
    } catch (const std::bad_alloc&) {
        return false;
    }
    page.block.counts[kind] = count + n;
    return true;
}

void markForStep(u8* record, int kind, i16 opCode) {
    const int flag = stepFlagOffset(kind);
    record[flag] = 1;
    storeLE<i16>(record + flag + 2, opCode);
}

}  // namespace rpt::engine
