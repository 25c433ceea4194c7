/*
 * Selects, finds, measures and locks objects on the current page. A selection lives in two places
 * that have to agree: a flag in each record, and ctx.selection with the count plus the kind and
 * index of the object taken last. Area selection and measuring walk the sequence entries forward,
 * the pointer search walks them backward, and the searches for fields go through the record
 * arrays, which also reaches fields inside groups. The exported functions resolve a handle through
 * onContext() and pass the work to the internal functions.
 */
#include "engine/edit/selection.h"

#include <algorithm>
#include <climits>
#include <cstring>
#include <string_view>
#include <vector>

#include "engine/context_table.h"
#include "engine/edit/page_view.h"
#include "engine/edit/zev_edit.h"

namespace rpt::engine::edit {

using namespace rpt::model;

namespace {

constexpr i32 kMemberIndexBase = 100000;  // added to the index of a field found inside a group

// Absolute points of a polygon chain; empty when the chain does not fit its array.
struct AbsolutePoints {
    std::vector<std::int64_t> xs, ys;
};
AbsolutePoints polygonPoints(const PageData& page, i32 index) {
    AbsolutePoints out;
    const u8* head = chainAt(page, kKindPolygon2, index);
    if (!head) return out;
    // A negative count in the record is treated as no points, which also keeps the reserve calls
    // below valid.
    const i32 n = std::max<i32>(loadLE<i32>(head + offsetof(Polygon2Record, pointCount)), 0);
    out.xs.reserve(static_cast<std::size_t>(n));
    out.ys.reserve(static_cast<std::size_t>(n));
    const auto* first = reinterpret_cast<const Polygon2Record*>(head);
    // Only the first point is stored as a position; the others are offsets from it. With a first
    // point of (100, 50), a stored (20, -10) means (120, 40).
    const std::int64_t x0 = loadLE<i32>(reinterpret_cast<const u8*>(&first->px[0]));
    const std::int64_t y0 = loadLE<i32>(reinterpret_cast<const u8*>(&first->py[0]));
    for (i32 j = 0; j < n; ++j) {
        // The points run on through consecutive records. chainAt() has already accepted the whole
        // chain, so the record is used without a null test.
        const u8* rec = recordAt(page, kKindPolygon2, index + j / kPolygonPointsPerRecord);
        const int k = j % kPolygonPointsPerRecord;
        const std::int64_t x = loadLE<i32>(rec + offsetof(Polygon2Record, px) + 4 * k);
        const std::int64_t y = loadLE<i32>(rec + offsetof(Polygon2Record, py) + 4 * k);
        out.xs.push_back(j == 0 ? x : x0 + x);
        out.ys.push_back(j == 0 ? y : y0 + y);
    }
    return out;
}

// Besides returning the hit code, this overwrites ctx.polygon.currentVertex on every test of an
// intact polygon, hit or not. After a search over several polygons the vertex therefore belongs to
// the last one tested.
int polygonHit(EngineContext& ctx, const PageData& page, i32 index, i32 px, i32 py, i32 t) {
    const u8* head = chainAt(page, kKindPolygon2, index);
    if (!head) return -1;
    const AbsolutePoints pts = polygonPoints(page, index);
    const bool closed = loadLE<i16>(head + offsetof(Polygon2Record, closed)) != 0;
    i32 vertex = -1;
    const int code = hitPolygon({pts.xs, pts.ys}, closed, px, py, t, vertex);
    ctx.polygon.currentVertex = vertex;
    return code;
}

int lineHit(const u8* r, i32 px, i32 py, i32 t) {
    const auto& l = *reinterpret_cast<const Line2Record*>(r);
    // The end point is an offset from the start, added in 64 bits so that extreme coordinates do
    // not overflow.
    const std::int64_t x1 = l.x, y1 = l.y;
    return hitLine(x1, y1, x1 + l.dx, y1 + l.dy, px, py, t);
}

int arcHit(const u8* r, i32 px, i32 py, i32 t) {
    const auto& a = *reinterpret_cast<const Arc2Record*>(r);
    const std::int64_t x = a.x, y = a.y;
    // Start and end are stored relative to the arc's x and y: x 200 with startX 50 gives 250.
    return hitArc(a.arcKind, objectBox(kKindArc2, r), x + a.startX, y + a.startY, x + a.endX, y + a.endY, px, py, t);
}

// Whether a click reaches the object: filled shapes anywhere inside, an empty box only on its
// outline, lines and curves on their stroke.
bool pointerHits(EngineContext& ctx, const PageData& page, int kind, i32 index, const u8* r, i32 px, i32 py, i32 t) {
    switch (kind) {
    case kKindGroup:
    case kKindGrid:
    case kKindBig:
    case kKindText2:
    case kKindData2: return hitInRect(objectBox(kind, r), px, py);
    case kKindLine2: return lineHit(r, px, py, t) != kHitNone;
    case kKindBox2: {
        const auto& b = *reinterpret_cast<const Box2Record*>(r);
        const Rect box = objectBox(kind, r);
        // A box without fill still counts as filled when it has a shadow or a 3D effect; only a
        // plain empty box lets clicks through its middle to the objects beneath.
        if (b.fill == 0 && b.ext.shadowOn == 0 && b.ext.effect3dOn == 0) {
            const int code = hitBox(box, px, py, t);
            return code != kHitNone && code != kHitInside;
        }
        return hitInRect(box, px, py);
    }
    case kKindCircle2: {
        const int code = hitEllipse(objectBox(kind, r), px, py, t);
        return code == kHitEllipseInside || code == kHitEllipseRing;
    }
    case kKindArc2: {
        const int code = arcHit(r, px, py, t);
        return code == kHitEllipseInside || code == kHitEllipseRing || code == kHitArcStart || code == kHitArcEnd;
    }
    // Both 0 and the -1 for a broken chain count as a miss.
    case kKindPolygon2: return polygonHit(ctx, page, index, px, py, t) > 0;
    default: return false;
    }
}

// Adds one object to the selection and keeps flag and state in step. Kind and index are
// overwritten each time, so with two or more objects they describe just the last one.
void takeIntoSelection(EngineContext& ctx, u8* r, int kind, i32 index) {
    setSelected(r, true);
    ++ctx.selection.count;
    ctx.selection.kind = kind;
    ctx.selection.index = index;
}

// Whether a field object's definition begins with `name` and a TAB.
bool namedField(const PageData& page, int kind, i32 index, std::string_view name) {
    const u8* r = chainAt(page, kind, index);
    // Locked fields are treated as not found, so a search by name cannot select them.
    if (!r || !isValid(r) || isLocked(r, kind) || contentLength(kind, r) < 1) return false;
    if (kind == kKindBig && loadLE<i16>(r + offsetof(BigRecord, fixed)) != 0) return false;
    // Reads one byte more than the name, which is enough to decide: for "qty" the four bytes must
    // be "qty" and a TAB, so a field called "qty2" does not match.
    const std::string head = chainPayload(page, kind, index, static_cast<i32>(std::min<std::size_t>(name.size() + 1, kMaxChainText)));
    return head.size() == name.size() + 1 && std::string_view(head).substr(0, name.size()) == name && head.back() == '\t';
}

}  // namespace

// Clears the flag in every record of the editable kinds, group members included. Only the count is
// reset in ctx.selection; kind and index keep their old values and mean nothing while the count is
// 0.
void unselectAll(EngineContext& ctx) {
    if (PageSlot* slot = currentSlot(ctx)) {
        for (int kind : kEditableKinds) {
            const i32 n = recordCount(slot->page, kind);
            for (i32 i = 0; i < n; ++i) setSelected(recordAt(slot->page, kind, i), false);
        }
    }
    ctx.selection.count = 0;
}

// Box around the selected objects, found through the flags and not through ctx.selection. Empty
// when there is no page or no flagged object.
std::optional<Rect> selectedExtent(const EngineContext& ctx) {
    const PageSlot* slot = currentSlot(ctx);
    if (!slot) return std::nullopt;
    std::int64_t left = INT32_MAX, top = INT32_MAX, right = -1000000, bottom = -1000000;
    bool found = false;
    const i32 n = recordCount(slot->page, kKindSeq);
    for (i32 p = 0; p < n; ++p) {
        const SeqEntry* e = entryAt(slot->page, p);
        // The entries in use lie together at the start, so the first invalid one ends the walk.
        if (e->valid != 1) break;
        const u8* r = recordAt(slot->page, e->kind, e->index);
        // Entries can point to kinds that cannot be edited or to records that do not exist; both
        // are passed over.
        if (!r || !isEditableKind(e->kind) || !isSelected(r)) continue;
        const Rect b = objectBox(e->kind, r);
        left = std::min(left, b.left);
        top = std::min(top, b.top);
        right = std::max(right, b.right);
        bottom = std::max(bottom, b.bottom);
        found = true;
    }
    if (!found) return std::nullopt;
    return Rect{left, top, right, bottom};
}

std::optional<Rect> selectionBox(const EngineContext& ctx) {
    const auto box = selectedExtent(ctx);
    // A flat selection counts as having no box: a single horizontal line has height 0 and gives
    // nothing here, although selectedExtent() does return its extent.
    if (!box || box->right - box->left < 1 || box->bottom - box->top < 1) return std::nullopt;
    return box;
}

// Replaces the current selection with the objects lying inside the area or, when area is null,
// with every object that can be selected. Returns how many were taken.
i32 selectObjects(EngineContext& ctx, const Rect* area) {
    unselectAll(ctx);
    PageSlot* slot = currentSlot(ctx);
    if (!slot) return 0;
    PageData& page = slot->page;
    const i32 n = recordCount(page, kKindSeq);
    for (i32 p = 0; p < n; ++p) {
        const SeqEntry* e = entryAt(page, p);
        if (e->valid != 1) break;
        const int kind = e->kind;
        if (!isEditableKind(kind) || !chainAt(page, kind, e->index)) continue;
        u8* r = recordAt(page, kind, e->index);
        // Members are left out because they are selected through their group; locked objects
        // cannot be selected at all.
        if (!isValid(r) || isLocked(r, kind) || isMember(r)) continue;
        if (area) {
            const Rect b = objectBox(kind, r);
            // Objects must lie completely inside, touching edges allowed: with an area from 0 to
            // 40, an object from 10 to 40 is taken and one from 10 to 50 is not.
            if (b.left < area->left || b.top < area->top || b.right > area->right || b.bottom > area->bottom) continue;
            // Objects without content are skipped only when an area is given; selecting everything
            // includes them.
            if (contentLength(kind, r) < 1) continue;
        }
        takeIntoSelection(ctx, r, kind, e->index);
    }
    return ctx.selection.count;
}

// Counts the flags themselves and so does not depend on ctx.selection.count.
i32 countSelected(const EngineContext& ctx) {
    const PageSlot* slot = currentSlot(ctx);
    if (!slot) return 0;
    i32 count = 0;
    const i32 n = recordCount(slot->page, kKindSeq);
    for (i32 p = 0; p < n; ++p) {
        const SeqEntry* e = entryAt(slot->page, p);
        if (e->valid != 1) break;
        const u8* r = recordAt(slot->page, e->kind, e->index);
        if (r && isEditableKind(e->kind) && isSelected(r)) ++count;
    }
    return count;
}

// Writes the lock byte at the place that belongs to each kind. With selectedOnly it reads the
// selection flags, so it has to run before they are cleared.
void setLocks(EngineContext& ctx, u8 value, bool selectedOnly) {
    PageSlot* slot = currentSlot(ctx);
    if (!slot) return;
    for (int kind : kEditableKinds) {
        const i32 n = recordCount(slot->page, kind);
        for (i32 i = 0; i < n; ++i) {
            u8* r = recordAt(slot->page, kind, i);
            if (!selectedOnly || isSelected(r)) r[lockOffset(kind)] = value;
        }
    }
}

namespace {

// Turns a handle into a context and runs the body on it. An unknown handle gives -1, the same
// value several bodies return for "nothing found", so a caller cannot tell the two apart.
template <typename F>
std::int32_t onContext(std::int32_t handle, F&& body) {
    return rpt::guarded<std::int32_t>(-2, [&]() -> std::int32_t {
        EngineContext* ctx = findContext(handle);
        return ctx ? static_cast<std::int32_t>(body(*ctx)) : -1;
    });
}

i32 cursorGetObject(EngineContext& ctx, i32 px, i32 py, i32* kindInOut, i32* indexInOut) {
    PageSlot* slot = currentSlot(ctx);
    if (!slot || !kindInOut || !indexInOut) return -1;
    PageData& page = slot->page;
    // A kind of 1 or more on entry names a starting object, and the search goes on behind it;
    // otherwise it starts with the last entry.
    const bool below = *kindInOut >= 1;
    bool searching = !below;
    const i32 t = hitTolerance(ctx.zoom);
    // Goes from the last entry to the first, so of several objects under the pointer the one with
    // the later entry is found first.
    for (i32 p = entriesInUse(*slot) - 1; p >= 0; --p) {
        const SeqEntry* e = entryAt(page, p);
        if (e->valid != 1) return -1;
        const int kind = e->kind;
        const i32 index = e->index;
        if (!isEditableKind(kind) || !chainAt(page, kind, index)) continue;
        u8* r = recordAt(page, kind, index);
        if (isLocked(r, kind)) continue;
        if (!searching) {
            // The starting object is only recognised and not tested itself. With entries A, B, C
            // and C passed in, B is the next candidate, then A. If the starting object is locked
            // or gone, it is not recognised and the result is -1.
            if (kind == *kindInOut && index == *indexInOut) searching = true;
            continue;
        }
        if (!pointerHits(ctx, page, kind, index, r, px, py, t)) continue;
        // The earlier selection is not cleared, so repeated calls collect objects.
        takeIntoSelection(ctx, r, kind, index);
        *kindInOut = kind;
        *indexInOut = index;
        // The return value says "multiple" from the second object on, while *kindInOut still holds
        // the kind of the object just found.
        return ctx.selection.count >= 2 ? kKindMultiple : kind;
    }
    return -1;
}

i32 checkSelectObject(EngineContext& ctx, i32 px, i32 py, i32* several, i32* cellBefore, i32* cellAfter) {
    // Reset before the first exit, so the caller can read it whatever the result. The two cell
    // outputs are written only for a single selected grid and otherwise stay as they were.
    if (several) *several = 0;
    if (ctx.selection.count == 0) return -1;
    const i32 t = hitTolerance(ctx.zoom);
    // Several objects are tested as one, by their common box; a click inside that box counts even
    // where no object lies.
    if (ctx.selection.count >= 2) {
        const auto box = selectionBox(ctx);
        if (!box) return -1;
        const int code = hitBox(*box, px, py, t);
        if (code >= 1 && several) *several = 1;
        return code;
    }
    PageSlot* slot = currentSlot(ctx);
    if (!slot) return -1;
    const int kind = ctx.selection.kind;
    const i32 index = ctx.selection.index;
    if (!isEditableKind(kind)) return -1;
    // The selection may refer to a record that has since become unusable, so the chain is looked
    // up again here.
    const u8* r = chainAt(slot->page, kind, index);
    if (!r) return -1;
    switch (kind) {
    case kKindGroup:
    case kKindBig:
    case kKindBox2:
    case kKindText2:
    // The object is already selected, so its whole box counts, unlike in pointerHits(), where an
    // empty box reacts only on its outline.
    case kKindData2: return hitBox(objectBox(kind, r), px, py, t);
    case kKindGrid: {
        // The cell borders depend on the grid's definition, so its text is read in addition to the
        // box.
        const std::string text = chainPayload(slot->page, kind, index);
        const GridHit g = hitGrid(text, objectBox(kind, r), px, py, t);
        if (cellBefore) *cellBefore = g.cellBefore;
        if (cellAfter) *cellAfter = g.cellAfter;
        return g.code;
    }
    case kKindLine2: return lineHit(r, px, py, t);
    case kKindCircle2: return hitEllipse(objectBox(kind, r), px, py, t);
    case kKindArc2: return arcHit(r, px, py, t);
    case kKindPolygon2: return polygonHit(ctx, slot->page, index, px, py, t);
    default: return -1;
    }
}

i32 fieldGetObject(EngineContext& ctx, const char* name, i32* kindOut, i32* indexOut) {
    PageSlot* slot = currentSlot(ctx);
    if (!slot || !name) return -1;
    // Bounds the reading of a name that has no terminator. One byte above the limit is enough for
    // an overlong name to fail in namedField().
    const std::string_view wanted(name, strnlen(name, kMaxChainText + 1));
    // The order decides between equal names: data fields come before grids and grids before big
    // objects, and the first match ends the search.
    for (int kind : {kKindData2, kKindGrid, kKindBig}) {
        const i32 n = recordCount(slot->page, kind);
        for (i32 i = 0; i < n; ++i) {
            if (!namedField(slot->page, kind, i, wanted)) continue;
            u8* r = recordAt(slot->page, kind, i);
            setSelected(r, true);
            // Sets the state to exactly this one object, where takeIntoSelection() would have
            // added to the count.
            ctx.selection = SelectionState{1, kind, i};
            if (kindOut) *kindOut = kind;
            // Tells the caller that the field sits inside a group: index 7 is returned as 100007.
            // ctx.selection keeps the plain 7, which is what record lookups need.
            if (indexOut) *indexOut = isMember(r) ? i + kMemberIndexBase : i;
            return kind;
        }
    }
    return -1;
}

i32 libCursorGetObject(EngineContext& ctx, i32 px, i32 py, i32* kindInOut, i32* indexInOut) {
    PageSlot* slot = currentSlot(ctx);
    if (!slot || !kindInOut || !indexInOut) return -1;
    bool searching = *kindInOut < 1;
    // Searches by kind and then by record index, so among overlapping fields the position in the
    // sequence plays no part.
    for (int kind : {kKindData2, kKindGrid, kKindBig}) {
        const i32 n = recordCount(slot->page, kind);
        for (i32 i = 0; i < n; ++i) {
            u8* r = recordAt(slot->page, kind, i);
            if (!searching) {
                if (i == *indexInOut) searching = true;
                continue;
            }
            // Locks are not checked, so locked fields are found here, unlike in cursorGetObject()
            // and fieldGetObject().
            if (!isValid(r) || (kind == kKindBig && loadLE<i16>(r + offsetof(BigRecord, fixed)) != 0)) continue;
            if (!hitInRect(objectBox(kind, r), px, py)) continue;
            setSelected(r, true);
            ctx.selection = SelectionState{1, kind, i};
            *kindInOut = kind;
            *indexInOut = i;
            return kind;
        }
    }
    return -1;
}

}  // namespace

}  // namespace rpt::engine::edit

using rpt::engine::EngineContext;
using namespace rpt::engine::edit;

RPT_EXPORT std::int32_t zevObjectsSelect(std::int32_t handle, std::int32_t* kind, std::int32_t x, std::int32_t y,
                                         std::int32_t width, std::int32_t height) {
    return onContext(handle, [&](EngineContext& ctx) {
        const Rect area = rectOf(x, y, width, height);
        const i32 count = selectObjects(ctx, &area);
        // This is the kind of the last object taken. When the count is 0 it is left over from an
        // earlier selection, so callers should look at the count first.
        if (kind) *kind = ctx.selection.kind;
        return count;
    });
}

RPT_EXPORT std::int32_t zevObjectsSelectAll(std::int32_t handle, std::int32_t* kind) {
    return onContext(handle, [&](EngineContext& ctx) {
        // A null area lifts the limits on position and content; locked objects and group members
        // are still left out.
        const i32 count = selectObjects(ctx, nullptr);
        if (kind) *kind = ctx.selection.kind;
        return count;
    });
}

RPT_EXPORT std::int32_t zevObjectsUnselect(std::int32_t handle) {
    return onContext(handle, [&](EngineContext& ctx) {
        unselectAll(ctx);
        return 0;
    });
}

// Kind and index are input as well as output: a kind below 1 starts a new search, and passing back
// the previous result finds the next object behind it.
RPT_EXPORT std::int32_t zevCursorGetObjectInfo(std::int32_t handle, std::int32_t x, std::int32_t y, std::int32_t* kind,
                                               std::int32_t* index) {
    return onContext(handle, [&](EngineContext& ctx) { return cursorGetObject(ctx, x, y, kind, index); });
}

RPT_EXPORT std::int32_t zevCursorCheckSelectObject(std::int32_t handle, std::int32_t x, std::int32_t y,
                                                   std::int32_t* several, std::int32_t* cellBefore,
                                                   std::int32_t* cellAfter) {
    return onContext(handle,
                     [&](EngineContext& ctx) { return checkSelectObject(ctx, x, y, several, cellBefore, cellAfter); });
}

RPT_EXPORT std::int32_t zevFieldGetObjectInfo(std::int32_t handle, const char* name, std::int32_t* kind,
                                              std::int32_t* index) {
    return onContext(handle, [&](EngineContext& ctx) { return fieldGetObject(ctx, name, kind, index); });
}

RPT_EXPORT std::int32_t zevAreaGetSize(std::int32_t handle, std::int32_t* x, std::int32_t* y, std::int32_t* width,
                                       std::int32_t* height) {
    return onContext(handle, [&](EngineContext& ctx) -> i32 {
        // Meant for multiple selections only; with one object or none the outputs stay untouched
        // and the result is -1.
        if (ctx.selection.count < 2) return -1;
        const auto box = selectionBox(ctx);
        if (!box) return -1;
        // The box is computed in 64 bits and can be wider than the outputs allow: from -2000000000
        // to 2000000000 the width is 4000000000, which is returned as 2147483647.
        auto clamp32 = [](std::int64_t v) { return static_cast<i32>(std::clamp<std::int64_t>(v, INT32_MIN, INT32_MAX)); };
        if (x) *x = clamp32(box->left);
        if (y) *y = clamp32(box->top);
        if (width) *width = clamp32(box->right - box->left);
        if (height) *height = clamp32(box->bottom - box->top);
        return 0;
    });
}

RPT_EXPORT std::int32_t zevLibCursorGetObjectInfo(std::int32_t handle, std::int32_t x, std::int32_t y,
                                                  std::int32_t* kind, std::int32_t* index) {
    return onContext(handle, [&](EngineContext& ctx) { return libCursorGetObject(ctx, x, y, kind, index); });
}

RPT_EXPORT std::int32_t zevAllObjectsLock(std::int32_t handle) {
    return onContext(handle, [&](EngineContext& ctx) {
        setLocks(ctx, 1, false);
        // Locked objects cannot be selected, so the selection is dropped together with the
        // locking.
        unselectAll(ctx);
        return 0;
    });
}

RPT_EXPORT std::int32_t zevSelectObjectsLock(std::int32_t handle) {
    return onContext(handle, [&](EngineContext& ctx) {
        // Must come before unselectAll(), because the flags cleared there decide which records are
        // locked.
        setLocks(ctx, 1, true);
        unselectAll(ctx);
        return 0;
    });
}

RPT_EXPORT std::int32_t zevObjectsUnlock(std::int32_t handle) {
    return onContext(handle, [&](EngineContext& ctx) {
        // Unlocks every record of the editable kinds and, unlike the locking calls, leaves the
        // selection as it is.
        setLocks(ctx, 0, false);
        return 0;
    });
}
