// Reserving the records of a new object: the first run of free records that is long enough, the
// array grown when there is none, and one sequence entry for a top-level object.
#include "engine/create.h"
#include "engine/record_arrays.h"

namespace rpt::engine {

using namespace rpt::model;

namespace {

// Marks n adjacent free records of `kind`, growing the array by n records when no run is free;
// the search then starts again from the beginning, so a free tail joins the new records.
bool reserveRecords(PageData& page, int kind, i32 n, int mode) {
    const bool skipMarked = mode != kModeCreate;
    i32 at = findFreeRun(page, kind, n, skipMarked);
    if (at < 0) {
        if (!growRecords(page, kind, n < 1 ? 1 : n)) return false;
        at = findFreeRun(page, kind, n, skipMarked);
        if (at < 0) return false;
    }
    for (i32 i = 0; i < n; ++i) markForStep(recordBytes(page, kind, at + i), kind, kSousaNew);
    return true;
}

int reserveChain(EngineContext& ctx, int kind, i32 n, int mode, bool withEntry) {
    PageSlot* slot = currentSlot(ctx);
    if (!slot || n < 1 || !reserveRecords(slot->page, kind, n, mode)) return -1;
    if (mode == kModePasteMember || !withEntry) return n;
    return m_intfunSeqReserve(ctx) < 0 ? -1 : n + 1;
}

}  // namespace

int m_intfunSeqReserve(EngineContext& ctx) {
    PageSlot* slot = currentSlot(ctx);
    if (!slot) return -1;
    PageData& page = slot->page;
    i32 at = findFreeRun(page, kKindSeq, 1, true);
    if (at < 0) {
        if (!growRecords(page, kKindSeq, 1)) return -1;
        at = recordCount(page, kKindSeq) - 1;
    }
    markForStep(recordBytes(page, kKindSeq, at), kKindSeq, kSousaNew);
    return 1;
}

int m_intfunLineReserve(EngineContext& ctx, int mode) { return reserveChain(ctx, kKindLine2, 1, mode, true); }
int m_intfunBoxReserve(EngineContext& ctx, int mode) { return reserveChain(ctx, kKindBox2, 1, mode, true); }
int m_intfunCircleReserve(EngineContext& ctx, int mode) { return reserveChain(ctx, kKindCircle2, 1, mode, true); }
int m_intfunArcReserve(EngineContext& ctx, int mode) { return reserveChain(ctx, kKindArc2, 1, mode, true); }

int m_intfunPolygonReserve(EngineContext& ctx, i32 n, int mode, int withEntry) {
    return reserveChain(ctx, kKindPolygon2, n, mode, withEntry == 1);
}
int m_intfunTextReserve(EngineContext& ctx, i32 n, int mode, int withEntry) {
    return reserveChain(ctx, kKindText2, n, mode, withEntry == 1);
}
int m_intfunDataReserve(EngineContext& ctx, i32 n, int mode, int withEntry) {
    return reserveChain(ctx, kKindData2, n, mode, withEntry == 1);
}
int m_intfunGridReserve(EngineContext& ctx, i32 n, int mode, int withEntry) {
    return reserveChain(ctx, kKindGrid, n, mode, withEntry == 1);
}
int m_intfunBigReserve(EngineContext& ctx, i32 n, int mode, int withEntry) {
    return reserveChain(ctx, kKindBig, n, mode, withEntry == 1);
}

}  // namespace rpt::engine
