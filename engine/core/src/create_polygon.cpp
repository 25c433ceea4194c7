// The polygon work buffer: the points of the polygon being drawn or edited.
#include <algorithm>
#include <cerrno>
#include <cstdlib>
#include <limits>
#include <new>

#include "engine/create.h"

namespace rpt::engine {

namespace {

// Keeps a context's polygon work buffer as two parallel coordinate arrays with a point count, an
// offset, a line kind and a closed flag. Points come in one at a time by number, or all at once
// from a text of comma-separated differences, and the box query reads back what is stored. Both
// ways in take a number below 1 as a request to empty the buffer. Emptying swaps the arrays with
// temporaries, which gives their memory back where clear() would keep it.
void emptyPoints(PolygonWorkBuffer& buf) {
    std::vector<i32>().swap(buf.xs);
    std::vector<i32>().swap(buf.ys);
    buf.pointCount = 0;
    buf.offsetX = 0;
    buf.offsetY = 0;
}

// Reads the next comma-separated integer of an i32 range; false at the end of the text or on
// anything that is not such a number.
bool nextNumber(const char*& p, std::int64_t& out) {
    while (*p == ' ' || *p == ',') ++p;
    // Blanks and commas in a row count as one separator: "5,,7" gives 5 and 7, with no empty field
    // read as 0.
    if (*p == 0) return false;
    char* end = nullptr;
    // strtoll sets errno only on failure, so a value left by an earlier call would make a good
    // number look out of range.
    errno = 0;
    const long long v = std::strtoll(p, &end, 10);
    if (end == p || errno == ERANGE || v < std::numeric_limits<i32>::min() || v > std::numeric_limits<i32>::max())
        return false;
    p = end;
    out = v;
    return true;
}

}  // namespace

std::optional<Box> m_intfunPolygonWorkBox(const EngineContext& ctx) {
    const PolygonWorkBuffer& buf = ctx.polygon;
    // The count and both array sizes bound the loop, so a count that runs ahead of the arrays
    // cannot lead to reads past their end.
    const std::size_t n = std::min<std::size_t>(static_cast<std::size_t>(std::max(buf.pointCount, 0)),
                                                std::min(buf.xs.size(), buf.ys.size()));
    if (n == 0) return std::nullopt;
    i32 minX = buf.xs[0], maxX = buf.xs[0], minY = buf.ys[0], maxY = buf.ys[0];
    for (std::size_t i = 1; i < n; ++i) {
        minX = std::min(minX, buf.xs[i]);
        maxX = std::max(maxX, buf.xs[i]);
        minY = std::min(minY, buf.ys[i]);
        maxY = std::max(maxY, buf.ys[i]);
    }
    // The offset moves the corner but not the extent: x values 10 and 40 with offset 5 give a
    // corner at 15 and a width of 30.
    return Box{static_cast<i32>(std::int64_t{minX} + buf.offsetX), static_cast<i32>(std::int64_t{minY} + buf.offsetY),
               static_cast<i32>(std::int64_t{maxX} - minX), static_cast<i32>(std::int64_t{maxY} - minY)};
}

int pushPolygonPoint(EngineContext& ctx, i32 x, i32 y, i32 k, i32 lineKind, i32 closed) {
    PolygonWorkBuffer& buf = ctx.polygon;
    if (k < 1) {
        emptyPoints(buf);
        buf.lineKind = lineKind;
        buf.closed = closed;
        return 0;
    }
    if (k > kMaxPolygonPoints) return -1;
    // Only a point that is really there can be repeated; numbers past the end leave zero points
    // between, as the resize below does.
    if (k >= 2 && k - 1 <= buf.pointCount && static_cast<std::size_t>(k - 1) <= buf.xs.size() &&
        buf.xs[k - 2] == x && buf.ys[k - 2] == y)
        return -2;
    try {
        // A lower number also shortens the polygon: setting point 2 after five points drops points
        // 3 to 5.
        buf.xs.resize(static_cast<std::size_t>(k), 0);
        buf.ys.resize(static_cast<std::size_t>(k), 0);
    } catch (const std::bad_alloc&) {
        // If xs grew and ys could not, both go back to the old count, so that they stay paired.
        buf.xs.resize(std::min(buf.xs.size(), static_cast<std::size_t>(buf.pointCount)));
        buf.ys.resize(buf.xs.size());
        return -1;
    }
    buf.xs[k - 1] = x;
    buf.ys[k - 1] = y;
    buf.pointCount = k;
    return 0;
}

int m_intfunPolygonWorkLoad(EngineContext& ctx, i32 n, const char* text, i32 baseX, i32 baseY, i32 lineKind,
                            i32 closed) {
    PolygonWorkBuffer& buf = ctx.polygon;
    if (n > kMaxPolygonPoints) return -1;
    if (n <= 0) {
        emptyPoints(buf);
        buf.lineKind = 0;
        buf.closed = 0;
        return 0;
    }
    if (!text) return -1;
    // The text is read into local arrays, so a text that ends early leaves the old polygon as it
    // was.
    std::vector<i32> xs, ys;
    try {
        xs.resize(static_cast<std::size_t>(n));
        ys.resize(static_cast<std::size_t>(n));
    } catch (const std::bad_alloc&) {
        return -1;
    }
    const char* p = text;
    for (i32 i = 0; i < n; ++i) {
        std::int64_t vx = 0, vy = 0;
        if (!nextNumber(p, vx) || !nextNumber(p, vy)) return -1;  // clip text short of its points
        // The first pair is relative to the base, each later one to point 0 and not to its
        // predecessor. With base 100,200 the text "10,20,5,5,7,0" gives 110,220, then 115,225,
        // then 117,220.
        const std::int64_t bx = i == 0 ? baseX : xs[0];
        const std::int64_t by = i == 0 ? baseY : ys[0];
        xs[i] = static_cast<i32>(bx + vx);
        ys[i] = static_cast<i32>(by + vy);
    }
    buf.xs = std::move(xs);
    buf.ys = std::move(ys);
    buf.pointCount = n;
    // The loaded points already include the base; an offset left from before would shift the box a
    // second time.
    buf.offsetX = 0;
    buf.offsetY = 0;
    buf.lineKind = lineKind;
    buf.closed = closed;
    return 0;
}

}  // namespace rpt::engine
