// The page walk's extent index. Each entry's extent is the one its drawer tests first thing, from
// the same record fields and through the same growth (pen, arrowheads, shadow, 3-D edge), so an
// entry outside the clip is one whose drawer would have returned without a device call.
#include "engine/render/walk_index.h"

#include <algorithm>
#include <cstddef>
#include <memory>
#include <cstring>
#include <optional>

#include "base/bytes.h"
#include "engine/page_reader.h"
#include "engine/render/shapes.h"

namespace rpt::engine::render {

using namespace rpt::model;

namespace {

template <typename Record, typename T>
T get(const u8* r, T Record::*, std::size_t offset) {
    return loadLE<T>(r + offset);
}
#define RPT_GET(Record, name) get(r, &Record::name, offsetof(Record, name))

template <typename Record>
CullExtent plainBox(const u8* r) {
    return plainExtent(RPT_GET(Record, x), RPT_GET(Record, y), RPT_GET(Record, width), RPT_GET(Record, height));
}

template <typename Record>
CullExtent shapeBox(const EngineContext& ctx, const u8* r, bool arrowheads) {
    return shapeExtent(ctx, RPT_GET(Record, x), RPT_GET(Record, y), RPT_GET(Record, width), RPT_GET(Record, height),
                       RPT_GET(Record, lineWidth), arrowheads ? 1 : 0, r + offsetof(Record, ext));
}

template <typename Record>
bool hasArrowheads(const u8* r) {
    return RPT_GET(Record, startArrowStyle) != 0 || RPT_GET(Record, endArrowStyle) != 0;
}

// The extent the kind's drawer culls by; none when it draws without a box test.
std::optional<CullExtent> drawerExtent(const EngineContext& ctx, int kind, const u8* r) {
    switch (kind) {
        case kKindLine:
            return plainExtent(RPT_GET(LineRecord, x), RPT_GET(LineRecord, y), RPT_GET(LineRecord, dx), RPT_GET(LineRecord, dy));
        case kKindBox: return plainBox<BoxRecord>(r);
        case kKindCircle: return plainBox<CircleRecord>(r);
        case kKindArc: return plainBox<ArcRecord>(r);
        case kKindPolygon: return plainBox<PolygonRecord>(r);
        case kKindText:
        case kKindData: return plainBox<TextRecord>(r);  // data fields are drawn from the text layout
        case kKindGrid: return plainBox<GridRecord>(r);
        case kKindBig:
            if (RPT_GET(BigRecord, type) == kBigChart) return std::nullopt;  // charts draw whatever the clip
            return plainBox<BigRecord>(r);
        case kKindLine2:
            return shapeExtent(ctx, RPT_GET(Line2Record, x), RPT_GET(Line2Record, y), RPT_GET(Line2Record, dx),
                               RPT_GET(Line2Record, dy), RPT_GET(Line2Record, lineWidth), hasArrowheads<Line2Record>(r) ? 1 : 0,
                               r + offsetof(Line2Record, ext));
        case kKindBox2: return shapeBox<Box2Record>(ctx, r, false);
        case kKindCircle2: return shapeBox<Circle2Record>(ctx, r, false);
        case kKindArc2: return shapeBox<Arc2Record>(ctx, r, false);
        case kKindPolygon2: return shapeBox<Polygon2Record>(ctx, r, hasArrowheads<Polygon2Record>(r));
        case kKindText2:
        case kKindData2:
            return shapeExtent(ctx, RPT_GET(Text2Record, x), RPT_GET(Text2Record, y), RPT_GET(Text2Record, width),
                               RPT_GET(Text2Record, height), RPT_GET(Text2Record, outlineWidth), 0, r + offsetof(Text2Record, ext));
        default: return std::nullopt;  // groups walk their members; other kinds are not drawn
    }
}

WalkIndex::Span spanOf(const CullExtent& e) {
    return {std::min(e.left, e.right), std::max(e.left, e.right), std::min(e.top, e.bottom), std::max(e.top, e.bottom)};
}

// The span of the entry at `position`; kEverywhere unless the walk would hand it to its drawer
// with no message.
WalkIndex::Span entrySpan(const EngineContext& ctx, const PageData& page, const SeqEntry& e) {
    const u8* r = recordAt(page, e.kind, e.index);
    if (!r || loadLE<i16>(r + offsetof(RecordHead, valid)) != 1 || loadLE<i16>(r + offsetof(RecordHead, groupMember)) == 1)
        return WalkIndex::kEverywhere;
    const std::optional<CullExtent> extent = drawerExtent(ctx, e.kind, r);
    return extent ? spanOf(*extent) : WalkIndex::kEverywhere;
}

void widen(WalkIndex::Span& to, const WalkIndex::Span& s) {
    to.loX = std::min(to.loX, s.loX), to.hiX = std::max(to.hiX, s.hiX);
    to.loY = std::min(to.loY, s.loY), to.hiY = std::max(to.hiY, s.hiY);
}

}  // namespace

WalkIndex::Key walkIndexKey(const EngineContext& ctx, const PageSlot& slot) {
    WalkIndex::Key k;
    k.slot = &slot;
    k.pageEdits = ctx.pageEdits;
    k.entries = entriesInUse(slot);
    k.dpi = ctx.dpi;
    k.lineWidthDpi = ctx.lineWidthDpi;
    for (std::size_t kind = 0; kind < k.records.size(); ++kind) {
        k.records[kind] = slot.page.records[kind].data();
        k.bytes[kind] = slot.page.records[kind].size();
    }
    return k;
}

WalkIndex buildWalkIndex(const EngineContext& ctx, const PageSlot& slot) {
    WalkIndex index;
    index.key = walkIndexKey(ctx, slot);
    index.built = true;
    const PageData& page = slot.page;
    index.spans.reserve(static_cast<std::size_t>(index.key.entries));
    for (i32 i = 0; i < index.key.entries; ++i) {
        SeqEntry e{};
        std::memcpy(&e, entryAt(page, i), sizeof e);
        if (e.valid != 1) break;
        index.spans.push_back(entrySpan(ctx, page, e));
    }
    index.limit = static_cast<i32>(index.spans.size());
    for (std::size_t i = 0; i < index.spans.size(); ++i) {
        if (i % WalkIndex::kBlock == 0) index.blocks.push_back(index.spans[i]);
        else widen(index.blocks.back(), index.spans[i]);
    }
    return index;
}

const WalkIndex* currentWalkIndex(EngineContext& ctx, const PageSlot& slot) {
    WalkIndex::Key key = walkIndexKey(ctx, slot);
    if (!ctx.walkIndex || !(ctx.walkIndex->key == key)) {
        auto seen = std::make_shared<WalkIndex>();
        seen->key = key;
        ctx.walkIndex = std::move(seen);
        return nullptr;
    }
    if (!ctx.walkIndex->built) ctx.walkIndex = std::make_shared<WalkIndex>(buildWalkIndex(ctx, slot));
    return ctx.walkIndex.get();
}

}  // namespace rpt::engine::render
