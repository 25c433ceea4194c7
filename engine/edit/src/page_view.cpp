#include "engine/edit/page_view.h"

#include <algorithm>

namespace rpt::engine::edit {

using namespace rpt::model;

PageSlot* currentSlot(EngineContext& ctx) {
    if (ctx.currentSlot < 0 || ctx.currentSlot >= kSlotCount || !ctx.slots[ctx.currentSlot].inUse) return nullptr;
    return &ctx.slots[ctx.currentSlot];
}

const PageSlot* currentSlot(const EngineContext& ctx) { return currentSlot(const_cast<EngineContext&>(ctx)); }

i32 recordsOf(const PageData& page, int kind) {
    if (kind < 0 || kind >= kKindCount) return 0;
    const i32 size = GetStructureSize(kind);
    return size > 0 ? static_cast<i32>(page.records[kind].size() / static_cast<std::size_t>(size)) : 0;
}

u8* recordAt(PageData& page, int kind, i32 index) {
    return const_cast<u8*>(recordAt(static_cast<const PageData&>(page), kind, index));
}

const u8* recordAt(const PageData& page, int kind, i32 index) {
    if (index < 0 || index >= recordsOf(page, kind)) return nullptr;
    return page.records[kind].data() + static_cast<std::size_t>(index) * GetStructureSize(kind);
}

const u8* chainAt(const PageData& page, int kind, i32 index) {
    const u8* r = recordAt(page, kind, index);
    if (!r) return nullptr;
    const std::int64_t last = std::int64_t{index} + chainRecordCount(kind, r) - 1;
    return last < recordsOf(page, kind) ? r : nullptr;
}

bool isEditableKind(int kind) { return kind == kKindGroup || kind == kKindGrid || kind == kKindBig || (kind >= kKindLine2 && kind <= kKindData2); }

Rect objectBox(int kind, const u8* r) {
    auto at = [&](int off) { return loadLE<i32>(r + off); };
    switch (kind) {
    case kKindGroup: return rectOf(at(16), at(20), at(24), at(28));
    case kKindGrid:
    case kKindBig: return rectOf(at(12), at(16), at(20), at(24));
    case kKindLine2: {
        const std::int64_t x1 = at(16), y1 = at(20), x2 = x1 + at(24), y2 = y1 + at(28);
        return {std::min(x1, x2), std::min(y1, y2), std::max(x1, x2), std::max(y1, y2)};
    }
    case kKindBox2:
    case kKindCircle2:
    case kKindArc2: return rectOf(at(20), at(24), at(28), at(32));
    case kKindPolygon2: return rectOf(at(24), at(28), at(32), at(36));
    case kKindText2:
    case kKindData2: return rectOf(at(44), at(48), at(52), at(56));
    default: return {};
    }
}

i32 contentLength(int kind, const u8* r) {
    switch (kind) {
    case kKindGrid: return loadLE<i16>(r + offsetof(GridRecord, textLength));
    case kKindBig: return loadLE<i16>(r + offsetof(BigRecord, dataLength));
    case kKindPolygon2: return loadLE<i32>(r + offsetof(Polygon2Record, pointCount));
    case kKindText2:
    case kKindData2: return loadLE<i16>(r + offsetof(Text2Record, textLength));
    default: return 1;
    }
}

std::string chainPayload(const PageData& page, int kind, i32 index, std::optional<i32> limit) {
    int lengthAt, dataAt, room;
    switch (kind) {
    case kKindGrid: lengthAt = offsetof(GridRecord, textLength), dataAt = offsetof(GridRecord, text), room = kGridTextBytesPerRecord; break;
    case kKindBig: lengthAt = offsetof(BigRecord, dataLength), dataAt = offsetof(BigRecord, data), room = kBigDataBytesPerRecord; break;
    case kKindText2:
    case kKindData2: lengthAt = offsetof(Text2Record, textLength), dataAt = offsetof(Text2Record, text), room = kTextBytesPerRecord; break;
    default: return {};
    }
    const u8* head = recordAt(page, kind, index);
    if (!head) return {};
    i32 length = std::max<i32>(loadLE<i16>(head + lengthAt), 0);
    if (limit) length = std::min(length, *limit);
    std::string out;
    out.reserve(static_cast<std::size_t>(length));
    for (i32 r = 0; static_cast<i32>(out.size()) < length; ++r) {
        const u8* rec = recordAt(page, kind, index + r);
        if (!rec) break;
        const i32 take = std::min<i32>(room, length - static_cast<i32>(out.size()));
        out.append(reinterpret_cast<const char*>(rec + dataAt), static_cast<std::size_t>(take));
    }
    return out;
}

i32 entriesInUse(const PageSlot& slot) { return std::clamp(slot.seqLength, 0, recordsOf(slot.page, kKindSeq)); }

const SeqEntry* entryAt(const PageData& page, i32 position) {
    return reinterpret_cast<const SeqEntry*>(recordAt(page, kKindSeq, position));
}

}  // namespace rpt::engine::edit
