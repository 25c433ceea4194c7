// Routines that every change of existing objects shares: page access, cached renderings,
// selection flags, grid snapping, arc attachment and the polygon box.
#include <algorithm>
#include <cmath>
#include <limits>

#include "engine/change.h"
#include "engine/record_arrays.h"
#include "model/pagecheck.h"

namespace rpt::engine {

using namespace rpt::model;

namespace {

// Each listed kind's records are accessed through RecordHead in clearSelectionFlags, so a kind
// added here must begin with that head.
constexpr int kSelectableKinds[] = {kKindGroup, kKindGrid,     kKindBig,   kKindLine2, kKindBox2,
                                    kKindCircle2, kKindArc2, kKindPolygon2, kKindText2, kKindData2};

i32 clampToI32(std::int64_t v) {
    return static_cast<i32>(std::clamp<std::int64_t>(v, std::numeric_limits<i32>::min(), std::numeric_limits<i32>::max()));
}

// Section forms keep one pitch in the header, other forms one per page. With no current page the
// result is 0, which snapToPitch takes as "do not snap".
i32 gridPitch(const EngineContext& ctx, int setting) {
    if (ctx.header.version == kVersionSection) return ctx.header.pageSettings[setting];
    const PageSlot* slot = currentSlot(ctx);
    return slot ? slot->page.block.info.settings[setting] : 0;
}

}  // namespace

PageData* editablePage(EngineContext& ctx) {
    PageSlot* slot = currentSlot(ctx);
    return slot ? &slot->page : nullptr;
}

void clearSelectionFlags(EngineContext& ctx) {
    // The count is reset before the page is looked up, so the selection is emptied even when there
    // is no page to clear flags on.
    ctx.selection.count = 0;
    PageData* page = editablePage(ctx);
    if (!page) return;
    for (int kind : kSelectableKinds) {
        const i32 n = recordCount(*page, kind);
        for (i32 i = 0; i < n; ++i) reinterpret_cast<RecordHead*>(recordBytes(*page, kind, i))->selected = 0;
    }
}

// The pitch is in hundredths of a coordinate unit. With v = 130 and pitch 2500 (25 units), (13000
// + 1250) / 2500 gives 5 steps, hence 125. Halves are added away from zero, so -130 gives -125.
i32 snapToPitch(i32 v, i32 pitch) {
    if (pitch <= 0) return v;
    const std::int64_t p = pitch;
    const std::int64_t scaled = 100 * std::int64_t{v};
    const std::int64_t r = v >= 0 ? (scaled + p / 2) / p : (scaled - p / 2) / p;
    return clampToI32(r * p / 100);
}

i32 m_intfunSnapX(const EngineContext& ctx, i32 v) { return snapToPitch(v, gridPitch(ctx, kSetGridPitchX)); }
i32 m_intfunSnapY(const EngineContext& ctx, i32 v) { return snapToPitch(v, gridPitch(ctx, kSetGridPitchY)); }

// px and py are offsets from the box corner (x, y) on entry and on return. The point is moved onto
// the ellipse inscribed in the box, at the angle it has from the centre.
void arcGridAttach(i32 snap, i32 x, i32 y, i32 width, i32 height, i32& px, i32& py) {
    constexpr double kPi = 3.14159265358979323846;
    const double cx = x + width / 2.0, cy = y + height / 2.0;
    const double pxAbs = static_cast<double>(x) + px, pyAbs = static_cast<double>(y) + py;
    double a = 0.0;
    if (pyAbs != cy) a = pxAbs == cx ? kPi / 2 : std::atan((pyAbs - cy) / (pxAbs - cx));
    if (snap == 1) {
        const double d = a * 180.0 / kPi;
        // Rounds to the nearest 15 degrees, shifted by 90 so that truncation works on values that
        // are not negative: 38 gives 135.5 / 15, so k = 9 and 45 degrees; 37 gives k = 8 and 30
        // degrees.
        const double k = std::trunc((std::trunc(d + 90.0) + 7.5) / 15.0);
        a = (15.0 * k - 90.0) * kPi / 180.0;
    }
    double dx = std::fabs(std::cos(a) * width / 2.0), dy = std::fabs(std::sin(a) * height / 2.0);
    // atan covers only half a turn, so the side of the centre is taken from the original point,
    // not from the angle.
    if (pxAbs < cx) dx = -dx;
    if (pyAbs < cy) dy = -dy;
    auto toI32 = [](double v) {
        return static_cast<i32>(std::clamp(std::trunc(v), static_cast<double>(std::numeric_limits<i32>::min()),
                                           static_cast<double>(std::numeric_limits<i32>::max())));
    };
    px = clampToI32(std::int64_t{toI32(cx + dx)} - x);
    py = clampToI32(std::int64_t{toI32(cy + dy)} - y);
}

// Point 0 is absolute and the others are relative to it; point i sits in record head + i /
// kPolygonPointsPerRecord. Only the head record receives the box.
void m_intfunPolygonChainBox(PageData& page, i32 head) {
    if (!chainInside(page, kKindPolygon2, head)) return;
    auto* first = page.record<Polygon2Record>(kKindPolygon2, head);
    const std::int64_t x0 = first->px[0], y0 = first->py[0];
    std::int64_t minX = x0, maxX = x0, minY = y0, maxY = y0;
    for (i32 i = 1; i < first->pointCount; ++i) {
        const auto* r = page.record<Polygon2Record>(kKindPolygon2, head + i / kPolygonPointsPerRecord);
        const std::int64_t px = x0 + r->px[i % kPolygonPointsPerRecord];
        const std::int64_t py = y0 + r->py[i % kPolygonPointsPerRecord];
        minX = std::min(minX, px);
        maxX = std::max(maxX, px);
        minY = std::min(minY, py);
        maxY = std::max(maxY, py);
    }
    first->x = clampToI32(minX);
    first->y = clampToI32(minY);
    first->width = clampToI32(maxX - minX);
    first->height = clampToI32(maxY - minY);
}

}  // namespace rpt::engine
