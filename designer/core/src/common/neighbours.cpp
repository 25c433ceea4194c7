/*
 * Turns a rectangle drawn backwards into one with its origin at the top left, and takes the
 * directory part of a path.
 */
#include "designer/core/common/neighbours.h"

#include <limits>

namespace rpt::designer {
namespace {

// A start of 100 with length -30 becomes 70 with length 30.
void normalizeAxis(std::int32_t& at, std::int32_t& length) {
    if (length >= 0) return;
    // INT32_MIN has no positive twin: the rectangle keeps its greatest width instead of wrapping.
    const std::int64_t from = static_cast<std::int64_t>(at) + length;
    const std::int64_t size = -static_cast<std::int64_t>(length);
    at = static_cast<std::int32_t>(std::max<std::int64_t>(from, std::numeric_limits<std::int32_t>::min()));
    length = static_cast<std::int32_t>(std::min<std::int64_t>(size, std::numeric_limits<std::int32_t>::max()));
}

}  // namespace

void NormalizeRect(std::int32_t& x, std::int32_t& y, std::int32_t& w, std::int32_t& h) {
    normalizeAxis(x, w);
    normalizeAxis(y, h);
}

QString GetDirName(const QString& path) {
    const qsizetype slash = path.lastIndexOf(QLatin1Char('/'));
    if (slash < 0) return path;
    // The root keeps its slash: "/a" gives "/", while "/a/b" gives "/a".
    return slash == 0 ? QStringLiteral("/") : path.left(slash);
}

}  // namespace rpt::designer
