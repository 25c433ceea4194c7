// Replacing the selected object's record chain when a change needs another number of records
// (a longer text, a new grid definition, new big-object data, a polygon with other points): the
// old chain is deleted and a new one built in its place in the sequence list, so the object keeps
// its z order. The deletion and the creation are logged as two steps joined into one.
#include <algorithm>
#include <vector>

#include "engine/change.h"
#include "engine/create.h"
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

// What a replacement needs to know of the new chain: its kind and record count, how to reserve
// its records and how to fill them at a sequence position.
template <typename Reserve, typename Fill>
struct NewChain {
    int kind;
    i32 records;
    Reserve reserve;  // (r) -> records reserved
    Fill fill;        // (entry) -> head index
};

bool lengthFits(i32 length) { return length >= 1 && length <= kMaxChainText; }

// The position of the first sequence entry marked for this step; -1 when none is.
i32 markedEntry(const PageSlot& slot) {
    const i32 n = recordCount(slot.page, kKindSeq);
    for (i32 i = 0; i < n; ++i)
        if (slot.page.record<SeqEntry>(kKindSeq, i)->stepFlag == 1) return i;
    return -1;
}

template <typename Reserve, typename Fill>
int replaceSelected(EngineContext& ctx, const NewChain<Reserve, Fill>& chain) {
    PageSlot* slot = currentSlot(ctx);
    if (!slot || ctx.selection.count != 1 || ctx.selection.kind != chain.kind || chain.records < 1) return -1;

    // Both steps must fit the log before anything is deleted, so a refusal leaves the object whole.
    m_intfunSousaClearMarks(ctx);
    const i32 n = m_intfunSousaMarkSelected(ctx, kSousaReplace, nullptr);
    if (n < 1) return -1;
    const std::int64_t both = std::int64_t{n} + chain.records + 1;
    if (both > ctx.undo.capacity) return -9;
    if (m_intfunGrowUndoBuffer(ctx, static_cast<i32>(both)) != 0) return -1;
    const i32 s = markedEntry(*slot);
    if (s < 0) return -1;
    if (const int r = m_intfunSousaSaveBefore(ctx, n, n); r != 0) return r;
    m_intfunSousaApplyMarks(ctx, 0);
    ctx.selection = SelectionState{};

    m_intfunSousaClearMarks(ctx);
    const int reserved = chain.reserve(chain.records);
    if (reserved < 1) return -1;
    markForStep(recordBytes(slot->page, kKindSeq, s), kKindSeq, kSousaChange);
    const i32 k = reserved + 1;
    if (m_intfunSousaSaveBefore(ctx, k, k) != 0) return -1;
    const i32 head = chain.fill(s);
    if (head < 0) return -1;
    ctx.selection = SelectionState{1, chain.kind, head};
    m_intfunSousaSaveAfter(ctx, k);
    return undoNoChange(ctx);
}

template <typename Reserve, typename Fill>
NewChain<Reserve, Fill> chainOf(int kind, i32 records, Reserve reserve, Fill fill) {
    return {kind, records, reserve, fill};
}

int replaceText(EngineContext& ctx, TextInfo* info, const ExtAttrBlock* ext, const char* text) {
    if (!info || !ext || !text || ctx.selection.count != 1 || ctx.selection.kind != kKindText2) return -1;
    std::vector<u8> utf16;
    if (info->rtf == 1) {
        if (const int r = convertRtf(text, utf16); r != 0) return r;
        info->textLength = static_cast<i32>(utf16.size());
    }
    if (!lengthFits(info->textLength)) return -1;
    return replaceSelected(
        ctx, chainOf(
                 kKindText2, textRecordCount(info->textLength),
                 [&](i32 r) { return m_intfunTextReserve(ctx, r, kModeCreate, 0); },
                 [&](i32 entry) { return m_intfunTextSet(ctx, kModeCreate, *info, *ext, text, utf16.data(), entry); }));
}

int replaceData(EngineContext& ctx, const DataInfo* info, const ExtAttrBlock* ext, const char* text) {
    if (!info || !ext || !text || !lengthFits(info->textLength)) return -1;
    return replaceSelected(
        ctx, chainOf(
                 kKindData2, textRecordCount(info->textLength),
                 [&](i32 r) { return m_intfunDataReserve(ctx, r, kModeCreate, 0); },
                 [&](i32 entry) { return m_intfunDataSet(ctx, kModeCreate, *info, *ext, text, entry); }));
}

int replacePolygon(EngineContext& ctx, const PolygonInfo* info, const ExtAttrBlock* ext) {
    const PolygonWorkBuffer& buf = ctx.polygon;
    if (!info || !ext || buf.pointCount < 3 || buf.xs.size() < static_cast<std::size_t>(buf.pointCount) ||
        buf.ys.size() < static_cast<std::size_t>(buf.pointCount))
        return -1;
    return replaceSelected(
        ctx, chainOf(
                 kKindPolygon2, polygonRecordCount(buf.pointCount),
                 [&](i32 r) { return m_intfunPolygonReserve(ctx, r, kModeCreate, 0); },
                 [&](i32 entry) { return m_intfunPolygonSet(ctx, kModeCreate, *info, *ext, entry); }));
}

}  // namespace

RPT_EXPORT int32_t zevPolygonChangeInfo2(int32_t handle, const PolygonInfo* info, const ExtAttrBlock* ext) {
    return withContext(handle, [&](EngineContext& ctx) { return replacePolygon(ctx, info, ext); });
}

RPT_EXPORT int32_t zevTextChangeInfo2(int32_t handle, TextInfo* info, const ExtAttrBlock* ext, const char* text) {
    return withContext(handle, [&](EngineContext& ctx) { return replaceText(ctx, info, ext, text); });
}

RPT_EXPORT int32_t zevDataChangeInfo2(int32_t handle, const DataInfo* info, const ExtAttrBlock* ext, const char* text) {
    return withContext(handle, [&](EngineContext& ctx) { return replaceData(ctx, info, ext, text); });
}

RPT_EXPORT int32_t zevGridChangeInfo2(int32_t handle, int32_t x, int32_t y, int32_t width, int32_t height,
                                      int32_t textLength, int32_t fieldNumber, int32_t charPitch, int32_t bold,
                                      int32_t italic, int32_t fontNumber, int32_t fontSize, int32_t widthRatio,
                                      int32_t textColor, int32_t backColor, const char* text) {
    return withContext(handle, [&](EngineContext& ctx) {
        if (!text || !lengthFits(textLength)) return -1;
        const GridValues v{x,          y,          width,        height,       textLength, fieldNumber, charPitch,
                           bold,       italic,     fontNumber,   fontSize,     widthRatio, textColor,   backColor};
        return replaceSelected(
            ctx, chainOf(
                     kKindGrid, gridRecordCount(textLength),
                     [&](i32 r) { return m_intfunGridReserve(ctx, r, kModeCreate, 0); },
                     [&](i32 entry) { return m_intfunGridSet(ctx, kModeCreate, v, text, entry); }));
    });
}

RPT_EXPORT int32_t zevBigChangeInfo2(int32_t handle, int32_t x, int32_t y, int32_t width, int32_t height,
                                     int32_t fixed, int32_t type, int32_t dataLength, int32_t fieldNumber,
                                     const char* data) {
    return withContext(handle, [&](EngineContext& ctx) {
        if (!data || !lengthFits(dataLength)) return -1;
        const BigValues v{x, y, width, height, fixed, type, dataLength, fieldNumber};
        return replaceSelected(
            ctx, chainOf(
                     kKindBig, bigRecordCount(dataLength),
                     [&](i32 r) { return m_intfunBigReserve(ctx, r, kModeCreate, 0); },
                     [&](i32 entry) { return m_intfunBigSet(ctx, kModeCreate, v, data, entry); }));
    });
}
