/*
 * Reads facts about an object straight from the little-endian bytes of its record: whether its
 * kind can be edited, its bounding box and the length of its content. A kind that is not listed
 * gets an empty box.
 */
#include "engine/edit/page_view.h"

#include <algorithm>

namespace rpt::engine::edit {

using namespace rpt::model;

bool isEditableKind(int kind) { return kind == kKindGroup || kind == kKindGrid || kind == kKindBig || (kind >= kKindLine2 && kind <= kKindData2); }

Rect objectBox(int kind, const u8* r) {
    auto at = [&](int off) { return loadLE<i32>(r + off); };
    switch (kind) {
    case kKindGroup: return rectOf(at(16), at(20), at(24), at(28));
    case kKindGrid:
    case kKindBig: return rectOf(at(12), at(16), at(20), at(24));
    // A line stores its start and a signed offset, so the ends are sorted: x 100 with offset -30
    // gives left 70, right 100. The sums are 64-bit so they cannot overflow.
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

// Kinds without a content count report 1, so a caller's "less than 1 is empty" test lets them
// pass.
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

}  // namespace rpt::engine::edit
