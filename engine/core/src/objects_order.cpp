// Deleting the selected objects and moving them to the front or the back of the page's z order,
// each as one edit step; and the context's main device context.
#include <algorithm>
#include <cstring>
#include <vector>

#include "engine/change.h"
#include "engine/export_guard.h"
#include "engine/record_arrays.h"
#include "engine/undo.h"
#include "engine/zev_change.h"

using namespace rpt::engine;
using namespace rpt::model;
using rpt::loadLE;
using rpt::storeLE;
using std::int32_t;

namespace {

constexpr int kRecordKinds[] = {kKindGroup, kKindLine2, kKindBox2,  kKindCircle2, kKindArc2,
                                kKindPolygon2, kKindText2, kKindData2, kKindGrid, kKindBig};

int deleteSelected(EngineContext& ctx, i32 log) {
    if (!editablePage(ctx)) return -1;
    m_intfunSousaClearMarks(ctx);
    const i32 n = m_intfunSousaMarkSelected(ctx, kSousaDelete, nullptr);
    if (n < 1) return -1;
    if (log == 1) {
        if (const int r = m_intfunSousaSaveBefore(ctx, n, n); r != 0) return r;
    }
    m_intfunSousaApplyMarks(ctx, 1);
    ctx.selection = SelectionState{};
    return 0;
}

// Only the sequence entries take part in a layer-order step: the records' marks are taken back.
void unmarkRecords(PageData& page) {
    for (int kind : kRecordKinds) {
        const int mark = editMarkOffset(kind);
        const i32 n = recordCount(page, kind);
        for (i32 i = 0; i < n; ++i) {
            u8* rec = recordBytes(page, kind, i);
            rec[mark] = 0;
            storeLE<i16>(rec + mark + 2, 0);
        }
    }
}

// Moves the selected objects' entries to the end (front) or the start (back) of the entries in
// use, keeping their order and that of the others.
int restack(EngineContext& ctx, i16 code) {
    PageSlot* slot = currentSlot(ctx);
    if (!slot) return -1;
    PageData& page = slot->page;
    m_intfunSousaClearMarks(ctx);
    if (m_intfunSousaMarkSelected(ctx, code, nullptr) < 1) return -1;
    unmarkRecords(page);
    const i32 inUse = std::clamp(slot->seqLength, 0, recordCount(page, kKindSeq));
    auto* first = page.record<SeqEntry>(kKindSeq, 0);
    const i32 moved = static_cast<i32>(std::count_if(first, first + inUse, [](const SeqEntry& e) { return e.stepFlag == 1; }));
    if (moved < 1) return -1;
    if (const int r = m_intfunSousaSaveBefore(ctx, moved, moved); r != 0) return r;
    auto marked = [](const SeqEntry& e) { return e.stepFlag == 1; };
    if (code == kSousaToFront)
        std::stable_partition(first, first + inUse, [&](const SeqEntry& e) { return !marked(e); });
    else
        std::stable_partition(first, first + inUse, marked);
    return 0;
}

}  // namespace

RPT_EXPORT int32_t zevObjectsDelete(int32_t handle, int32_t log) {
    return withContext(handle, [&](EngineContext& ctx) { return deleteSelected(ctx, log); });
}

RPT_EXPORT int32_t zevObjectsForward(int32_t handle) {
    return withContext(handle, [&](EngineContext& ctx) { return restack(ctx, kSousaToFront); });
}

RPT_EXPORT int32_t zevObjectsBackward(int32_t handle) {
    return withContext(handle, [&](EngineContext& ctx) { return restack(ctx, kSousaToBack); });
}

RPT_EXPORT int32_t bilSetHdc(int32_t dc, int32_t handle) {
    EngineContext* ctx = findContext(handle);
    if (!ctx) return -1;
    ctx->canvasDc = dc;
    return 0;
}

RPT_EXPORT int32_t bilGetHdc(int32_t handle) {
    const EngineContext* ctx = findContext(handle);
    return ctx ? ctx->canvasDc : 0;
}
