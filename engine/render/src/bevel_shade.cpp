// Lighting of bevelled glyphs: lightness curves and tables, rings of pixel offsets, the search for
// the direction of a pixel's nearest edge, and the per-pixel shading of a rendered character.
#include <algorithm>
#include <cmath>
#include <cstring>

#include "engine/render/colour.h"
#include "engine/render/offscreen.h"
#include "engine/render/shade.h"

namespace rpt::engine::render {

// Indexed by lightness in tenths of full scale, 0 to 10. The twelfth entry exists because
// m_intfunShadeFlat reads lo + 1 even at lightness 255, where lo is 10; its value is then not
// used.
const std::array<std::uint8_t, 12> ShadeCurve = {0, 22, 33, 43, 52, 60, 67, 74, 80, 86, 92, 0};

// Each table has a row per 5.625 degrees from 0 to 180 (rows 0 to 32) and a column per tenth of
// lightness (0 to 10).
const std::array<ShadeTable, 15> ShadeTables =
#include "shade_tables.inc"
    ;

namespace {

// Angles are cut to whole degrees, so the digits here matter: the vector (1, 1) comes out just
// above 45 and gives 45, but (-1, 1) comes out just below 135 and gives 134. A more exact value
// would shift such results.
constexpr double kPi = 3.14159;

int roundHalfUp(double v) { return static_cast<int>(std::floor(v + 0.5)); }
int clamp255(double v) { return std::clamp(roundHalfUp(v), 0, 255); }

// The built-in rings, from their points with 0 <= dy <= dx.
struct Rings {
    // Indexed directly by radius; slot 0 stays empty.
    std::array<std::vector<RingPoint>, 11> byRadius;
    Rings() {
        static const std::vector<std::vector<RingPoint>> octants = {
            {},
            {{1, 0}, {1, 1}},
            {{2, 0}, {2, 1}},
            {{3, 0}, {3, 1}, {3, 2}, {2, 2}},
            {{4, 0}, {4, 1}, {4, 2}, {3, 3}},
            {{5, 0}, {5, 1}, {5, 2}, {4, 3}},
            {{6, 0}, {6, 1}, {6, 2}, {5, 3}, {5, 4}, {4, 4}},
            {{7, 0}, {7, 1}, {7, 2}, {6, 3}, {6, 4}, {5, 5}},
            {{8, 0}, {8, 1}, {8, 2}, {7, 3}, {7, 4}, {6, 5}},
            {{9, 0}, {9, 1}, {9, 2}, {9, 3}, {8, 3}, {8, 4}, {8, 5}, {7, 5}, {7, 6}, {6, 6}},
            {{10, 0}, {10, 1}, {10, 2}, {10, 3}, {9, 4}, {9, 5}, {8, 6}, {7, 7}},
        };
        for (int r = 1; r <= 10; ++r) {
            std::vector<RingPoint>& ring = byRadius[static_cast<std::size_t>(r)];
            for (const RingPoint& p : octants[static_cast<std::size_t>(r)]) {
                // Mirroring one octant gives the full ring. Points on an axis or a diagonal map
                // onto themselves in pairs, so repeats are dropped below; otherwise scan would
                // count those pixels twice.
                const RingPoint images[8] = {{p.dx, p.dy},   {p.dy, p.dx},   {-p.dy, p.dx}, {-p.dx, p.dy},
                                             {-p.dx, -p.dy}, {-p.dy, -p.dx}, {p.dy, -p.dx}, {p.dx, -p.dy}};
                for (const RingPoint& q : images)
                    if (std::none_of(ring.begin(), ring.end(), [&](const RingPoint& o) { return o.dx == q.dx && o.dy == q.dy; }))
                        ring.push_back(q);
            }
            // Counterclockwise from (r, 0).
            std::sort(ring.begin(), ring.end(), [](const RingPoint& a, const RingPoint& b) {
                auto angle = [](const RingPoint& p) {
                    const double t = std::atan2(p.dy, p.dx);
                    // atan2 gives negative angles for the lower half. Moving them above pi makes
                    // the order start at (r, 0) and keeps neighbours on the circle adjacent, which
                    // scan relies on to find runs.
                    return t < 0 ? t + 2 * M_PI : t;
                };
                return angle(a) < angle(b);
            });
        }
    }
};
const Rings& rings() {
    // Built on first use and kept until the program ends, so spans handed out by
    // m_intfunGetRingOffsets stay valid.
    static const Rings r;
    return r;
}

struct Vec {
    double x = 0, y = 0;
};
double angleOf(Vec v) { return m_dblfunVectorAngle(v.x, v.y); }
// Unsigned difference of two directions, 0 to 180: a turn of 270 degrees is reported as 90.
int foldedAngle(Vec a, Vec b) {
    const double va[2] = {a.x, a.y}, vb[2] = {b.x, b.y};
    const int d = m_intfunAngleBetween(va, vb);
    return d > 180 ? 360 - d : d;
}

// The runs of consecutive outside pixels on one ring: for each, its pixel count and the weighted
// sum of its offsets, a vector pointing from the centre towards the outside. Entries from `count`
// on are zero.
struct RingRuns {
    int count = 0;
    int counts[kMaxRingRuns] = {};
    double xs[kMaxRingRuns] = {}, ys[kMaxRingRuns] = {};
    Vec at(int i) const { return {xs[i], ys[i]}; }
    int total() const {
        int n = 0;
        for (int i = 0; i < count; ++i) n += counts[i];
        return n;
    }
    int spread() const { return m_intfunArcSpread(count, xs, ys); }
};

// Walks one ring in order and groups neighbouring outside pixels into runs. The result is 0 both
// when the whole ring is inside and when it is wholly outside, so 0 means that the ring gives no
// direction.
int scan(std::span<const RingPoint> ring, int radius, int searchRadius, int x, int y, int width, int height,
         std::span<const std::uint8_t> mask, RingRuns& out) {
    out = RingRuns{};
    // Nearer rings weigh more: with searchRadius 10, ring 3 has weight 100 / 25 = 4 and ring 8 has
    // weight 1.
    const double w = static_cast<double>(searchRadius) * searchRadius / ((radius + 2.0) * (radius + 2.0));
    bool open = false, anyInside = false, firstOutside = false, lastOutside = false, completed = true;
    int runs = 0;
    for (std::size_t i = 0; i < ring.size(); ++i) {
        const int px = x + ring[i].dx, py = y - ring[i].dy;
        // Positions beyond the image count as outside, so a glyph cut off by the border has an
        // edge there.
        const bool inside = px >= 0 && py >= 0 && px < width && py < height &&
                            mask[static_cast<std::size_t>(py) * static_cast<std::size_t>(width) + static_cast<std::size_t>(px)] == 1;
        if (i == 0) firstOutside = !inside;
        lastOutside = !inside;
        if (inside) {
            anyInside = true;
            if (open) {
                open = false;
                // Stopping here keeps `runs` a valid index into the arrays of `out`.
                if (++runs == kMaxRingRuns) {
                    completed = i + 1 == ring.size();
                    break;
                }
            }
            continue;
        }
        open = true;
        const auto [dx, dy] = ring[i];
        out.counts[runs] += 1;
        // Non-zero components are lengthened by 3 while zero stays zero, so a point on an axis
        // keeps its exact direction: (3, 1) counts as (6, 4), but (3, 0) as (6, 0).
        if (dx != 0) out.xs[runs] += w * (dx > 0 ? dx + 3 : dx - 3);
        if (dy != 0) out.ys[runs] += w * (dy > 0 ? dy + 3 : dy - 3);
    }
    // A run still open at the end of the ring has not been counted yet. If no pixel was inside,
    // the run is the whole ring and is erased instead.
    if (open && anyInside && runs < kMaxRingRuns) ++runs;
    else if (open) out.counts[runs] = 0, out.xs[runs] = out.ys[runs] = 0;
    // The ring is closed, so a run at its end continues into the one at its start. On the 8-point
    // ring 1 with points 0, 1 and 7 outside, runs of 2 and 1 become one run of 3.
    if (runs > 1 && completed && firstOutside && lastOutside) {
        const int last = runs - 1;
        out.counts[0] += out.counts[last];
        out.xs[0] += out.xs[last];
        out.ys[0] += out.ys[last];
        out.counts[last] = 0, out.xs[last] = out.ys[last] = 0;
        --runs;
    }
    out.count = runs;
    return runs;
}

// Rings 1 to `upTo` for one image's search.
std::vector<std::vector<RingPoint>> ringsUpTo(const EngineContext& ctx, int upTo) {
    // Index equals radius, with slot 0 left empty.
    std::vector<std::vector<RingPoint>> out(static_cast<std::size_t>(upTo) + 1);
    for (int r = 1; r <= upTo; ++r) out[static_cast<std::size_t>(r)] = ringPoints(ctx, r);
    return out;
}

// Walks outward from the pixel, summing the vectors of outside runs until the direction is
// settled, a ring disagrees with it, or the rings run out. Returns 1 with the direction in whole
// degrees, or 0 with `angle` untouched if no usable run was met. Pixels whose direction is
// doubtful are added to `ambiguous` by index.
int findEdge(const std::vector<std::vector<RingPoint>>& ringSet, int x, int y, int width, int height,
             std::span<const std::uint8_t> mask, int radius, int& angle, std::vector<int>& ambiguous) {
    const int n = radius <= 0 ? 1000 : radius;
    const auto ring = [&](int r) -> std::span<const RingPoint> {
        return r < static_cast<int>(ringSet.size()) ? std::span<const RingPoint>(ringSet[static_cast<std::size_t>(r)])
                                                    : std::span<const RingPoint>();
    };
    const int self = y * width + x;
    // A pixel may qualify twice in one search; it is smoothed once.
    auto list = [&] {
        // Looking at the last entry is enough, because one search adds nothing but its own pixel.
        if (ambiguous.empty() || ambiguous.back() != self) ambiguous.push_back(self);
    };
    int total = 0, firstRing = 0;
    bool previousHadRuns = false;
    Vec sum, first;
    // `first` follows the sum until firstRing is set on the next pass, and so keeps the direction
    // of the first ring that had runs.
    auto add = [&](Vec v, int count) {
        sum.x += v.x, sum.y += v.y;
        total += count;
        if (firstRing == 0) first = sum;
    };
    int r = 1;
    // Ring n itself is reached only by the look-ahead below, at r = n - 1. With a radius of 1 no
    // ring is scanned and the result is 0.
    for (; r < n; ++r) {
        if (firstRing == 0 && previousHadRuns) firstRing = r - 1;
        RingRuns runs;
        const int k = scan(ring(r), r, n, x, y, width, height, mask, runs);
        previousHadRuns = k > 0;
        // The first outside pixel shows up only on the last ring, so this pixel borders on those
        // that find no edge and get the flat shade.
        if (r == n - 1 && k > 0 && total == 0) list();
        if (k == 0) continue;
        if (k == 1) {
            // Once a direction exists, a single run that strays from the first one belongs to
            // another edge and ends the search. The tolerance narrows as evidence grows: 30
            // degrees at total 5, 15 from total 10.
            if (total > 3 && r > 4 && foldedAngle(runs.at(0), first) > std::max(45 - 3 * total, 15)) break;
            add(runs.at(0), runs.counts[0]);
            if (total >= 50) break;
            continue;
        }
        const int spread = runs.spread();
        // The first ring with runs already has several. Close together they pass for one edge;
        // otherwise the next ring is consulted to decide between them.
        if (total == 0) {
            if (spread >= 120) list();
            if (spread < 60) {
                for (int i = 0; i < k; ++i) add(runs.at(i), runs.counts[i]);
                continue;
            }
            // Makes `total` non-zero, so that every exit from here on returns a direction, and
            // feeds the tolerance used for the next ring.
            total += runs.total();
            RingRuns next;
            const int k2 = scan(ring(r + 1), r + 1, n, x, y, width, height, mask, next);
            // The runs merge one ring further out, so both rings together describe one edge.
            if (k2 == 1) {
                sum = next.at(0);
                for (int i = 0; i < k; ++i) sum.x += runs.xs[i], sum.y += runs.ys[i];
                total = next.counts[0] + runs.total();
                if (firstRing == 0) first = sum;
                if (total >= 50) break;
                ++r;  // ring r + 1 is taken
                previousHadRuns = true;
                continue;
            }
            // The next ring's runs lie closer together, so its sum alone replaces this ring's.
            if (k2 > 1 && next.spread() < std::max(100 - 3 * total, 70)) {
                sum = {};
                for (int i = 0; i < k2; ++i) sum.x += next.xs[i], sum.y += next.ys[i];
                break;
            }
            // No agreement: the longest run wins, the earliest on a tie. The pixel is listed
            // unless there are just two runs and the other is less than half as long: 5 against 2
            // is clear, 5 against 3 is not.
            int largest = 0;
            for (int i = 1; i < k; ++i)
                if (runs.counts[i] > runs.counts[largest]) largest = i;
            sum = runs.at(largest);
            if (!(k == 2 && runs.counts[1 - largest] * 2 < runs.counts[largest])) list();
            break;
        }
        // With this many pixels gathered the direction stands, and a ring that splits into several
        // runs only ends the search.
        if (total >= 15) {
            if (r == firstRing + 1 && spread >= 120) list();
            break;
        }
        // Folded angles do not exceed 180, so 361 lets the first run replace it.
        int best = 0, bestAngle = 361;
        for (int i = 0; i < k; ++i) {
            const int a = foldedAngle(sum, runs.at(i));
            if (a < bestAngle) bestAngle = a, best = i;
        }
        // The tests run from strict to loose. At total 5 the best run is taken alone within 35
        // degrees of the sum, else all runs if they span less than 95, else the best within 50,
        // else the search stops.
        if (bestAngle < std::max(45 - 2 * total, 25)) {
            add(runs.at(best), runs.counts[best]);
        } else if (spread < std::max(120 - 5 * total, 70)) {
            for (int i = 0; i < k; ++i) add(runs.at(i), runs.counts[i]);
        } else if (bestAngle < std::max(60 - 2 * total, 40)) {
            add(runs.at(best), runs.counts[best]);
        } else {
            if (r == firstRing + 1 && spread >= 120) list();
            break;
        }
    }
    // The look-ahead's extra step can carry r past n, hence >= rather than ==.
    if (r >= n && total == 0) return 0;
    angle = static_cast<int>(angleOf(sum));
    return 1;
}

}  // namespace

// The weights add up to 1.2, so the sum is scaled down by how many channels are non-zero and then
// capped. Pure red gives 89 unscaled; white reaches the cap of 255.
int m_intfunGetLuminance(int red, int green, int blue) {
    double v = std::trunc(red * 0.35 + green * 0.3 + blue * 0.55);
    const int nonZero = (red != 0) + (green != 0) + (blue != 0);
    if (nonZero == 3) v *= 0.84;
    else if (nonZero == 2 && blue == 0) v *= 0.6;
    else if (nonZero == 2) v *= 0.8;
    return static_cast<int>(std::min(v, 255.0));
}

// Spreads values around 75, which stays put. The result can leave 0 to 100 (0 becomes -15), so
// callers clamp after scaling to 255.
double m_dblfunStretchContrast(double x) { return 75 + (x - 75) * 1.2; }

// Shade for pixels without an edge in reach, interpolated between neighbouring curve entries. For
// lightness 140, lo is 5 and the fraction 125 / 255; 60 and 67 stretch to 57 and 65.4, giving
// 61.12 and, scaled by 2.55, 156.
int m_intfunShadeFlat(int lightness) {
    const int l = std::clamp(lightness, 0, 255);
    const int lo = l * 100 / 2550;
    const double c0 = m_dblfunStretchContrast(ShadeCurve[static_cast<std::size_t>(lo)]);
    const double c1 = m_dblfunStretchContrast(ShadeCurve[static_cast<std::size_t>(lo + 1)]);
    const double b = (l * 100 / 255) % 10 != 0 ? c0 + (c1 - c0) * ((l * 10 % 255) / 255.0) : c0;
    return clamp255(b * 2.55);
}

// Interpolates over lightness within two rows, then over angle between them. The result is on the
// 255 scale but neither rounded nor clamped, so m_intfunShadeLit can blend two tables first.
double m_dblfunShadeFromTable(int angle, int lightness, int table) {
    const ShadeTable& t = ShadeTables[static_cast<std::size_t>(std::clamp(table, 0, 14))];
    int a = std::clamp(angle, 0, 359);
    // The tables cover half a turn; the other half mirrors it, so 190 reads as 170.
    if (a > 180) a = 360 - a;
    const int l = std::clamp(lightness, 0, 255);
    const int c = static_cast<int>(l / 2.55);
    // On an exact tenth both columns are the same, so lightness 255 reads column 10 and nothing
    // beyond.
    const int lo = c / 10, hi = c % 10 != 0 ? lo + 1 : lo;
    const double d = c % 10 != 0 ? (l * 10 % 255) / 255.0 : 0.0;
    int r0 = 32, r1 = 32;
    double f = 0;
    // At 180 both rows stay at the last one, 32. Elsewhere, angle 100 gives rows 17 and 18 with f
    // = 4375 / 5625, about 0.78.
    if (a != 180) {
        r0 = static_cast<int>(a / 5.625);
        r1 = r0 + 1;
        f = (a * 1000 % 5625) / 5625.0;
    }
    auto s = [&](int row, int col) {
        return m_dblfunStretchContrast(t[static_cast<std::size_t>(row)][static_cast<std::size_t>(col)]);
    };
    const double h = s(r0, lo) + (s(r0, hi) - s(r0, lo)) * d;
    const double m = s(r1, lo) + d * (s(r1, hi) - s(r1, lo));
    return (h + f * (m - h)) * 2.55;
}

int m_intfunShadeLit(int angleOffset, int angle, int lightness, int depth) {
    // One wrap is enough as long as the sum lies within a turn of the valid range;
    // m_dblfunShadeFromTable clamps what remains outside.
    int e = angle + angleOffset + 45;
    if (e >= 360) e -= 360;
    else if (e < 0) e += 360;
    // Doubling leaves only even values, so the chain below needs no odd cases.
    const int twice = 2 * std::clamp(depth, 0, 50);
    const int g = twice % 10, k = twice / 10;
    if (g == 0) {
        // The tables are unevenly spaced over the doubled depth: 0 to 4 stand at 0 to 40 in tens,
        // 5 to 9 at 43, 47, 50, 53 and 57, and 10 to 14 at 60 to 100 in tens.
        const int table = k <= 4 ? k : k == 5 ? 7 : k + 4;
        return clamp255(m_dblfunShadeFromTable(e, lightness, table));
    }
    int lower = 0;
    double f = g / 10.0;
    if (twice < 40) lower = k;
    else if (twice == 42) lower = 4, f = g / 3.0;
    else if (twice == 44 || twice == 46) lower = 5, f = (g - 3) / 4.0;
    else if (twice == 48) lower = 6, f = (g - 7) / 3.0;
    else if (twice == 52) lower = 7, f = g / 3.0;
    else if (twice == 54 || twice == 56) lower = 8, f = (g - 3) / 4.0;
    else if (twice == 58) lower = 9, f = (g - 7) / 3.0;
    else lower = k + 4;  // 62 to 98: tables 10 to 14
    const double low = m_dblfunShadeFromTable(e, lightness, lower);
    const double high = m_dblfunShadeFromTable(e, lightness, lower + 1);
    return clamp255(low + (high - low) * f);
}

// Returns the number of points of a built-in ring, or 0 and an empty span outside radius 1 to 10.
// `ring` may be null if only the count is wanted.
int m_intfunGetRingOffsets(int radius, std::span<const RingPoint>* ring) {
    if (radius < 1 || radius > 10) {
        if (ring) *ring = {};
        return 0;
    }
    const auto& r = rings().byRadius[static_cast<std::size_t>(radius)];
    if (ring) *ring = r;
    return static_cast<int>(r.size());
}

// Radii above 10 are sampled from the degree tables in the same order as the built-in rings, since
// scan needs neighbours in sequence.
std::vector<RingPoint> ringPoints(const EngineContext& ctx, int radius) {
    std::span<const RingPoint> builtIn;
    if (m_intfunGetRingOffsets(radius, &builtIn) > 0) return {builtIn.begin(), builtIn.end()};
    std::vector<RingPoint> out;
    if (radius < 1) return out;
    // Ring 11 takes 66 samples. From radius 60 on the count stays at 360, one per table entry, so
    // the points of larger rings are increasingly far apart.
    const int n = std::min(6 * radius, 360);
    // Halves round away from zero, so opposite points of a ring mirror each other; roundHalfUp
    // would shift the negative ones.
    auto away = [](double v) { return static_cast<int>(v < 0 ? std::ceil(v - 0.5) : std::floor(v + 0.5)); };
    for (int i = 0; i < n; ++i) {
        const auto deg = static_cast<std::size_t>(i * 360 / n);
        const RingPoint p{away(radius * ctx.cosTable[deg]), away(radius * ctx.sinTable[deg])};
        if (!out.empty() && out.back().dx == p.dx && out.back().dy == p.dy) continue;
        out.push_back(p);
    }
    return out;
}

double m_dblfunVectorAngle(double x, double y) {
    // The axes are answered exactly, which also avoids dividing by zero; the zero vector gives 0.
    if (x == 0) return y > 0 ? 90 : y < 0 ? 270 : 0;
    if (y == 0) return x > 0 ? 0 : 180;
    double a = std::atan(y / x) * 180 / kPi;
    // atan covers only -90 to 90 degrees, so the left half is turned by 180 and the lower right
    // quarter is lifted out of the negative range.
    if (x < 0) a += 180;
    else if (y < 0) a += 360;
    return a;
}

// Counterclockwise turn from a to b, so order matters: from 90 to 0 degrees is 270, the reverse
// 90.
int m_intfunAngleBetween(const double a[2], const double b[2]) {
    const double e = m_dblfunVectorAngle(a[0], a[1]), f = m_dblfunVectorAngle(b[0], b[1]);
    return static_cast<int>(e <= f ? f - e : f + 360 - e);
}

// Width of the smallest arc holding all the directions, found as the full circle less the widest
// gap. For 10, 20 and 350 the gaps are 20 (across zero), 10 and 330, so the spread is 30; a single
// direction gives 0.
int m_intfunArcSpread(int count, const double* xs, const double* ys) {
    if (count > kMaxRingRuns) return 360;
    if (count < 1) return 0;
    int angles[kMaxRingRuns];
    for (int i = 0; i < count; ++i) angles[i] = static_cast<int>(m_dblfunVectorAngle(xs[i], ys[i]));
    std::sort(angles, angles + count);
    int gap = angles[0] + 360 - angles[count - 1];
    for (int i = 1; i < count; ++i) gap = std::max(gap, angles[i] - angles[i - 1]);
    return 360 - gap;
}

int m_intfunScanRing(const EngineContext& ctx, int radius, int searchRadius, int x, int y, int width, int height,
                     std::span<const std::uint8_t> mask, int counts[kMaxRingRuns], double xs[kMaxRingRuns],
                     double ys[kMaxRingRuns]) {
    // On a bad size or a short mask the output arrays are left unwritten. Otherwise all
    // kMaxRingRuns entries are written, the unused ones as zero.
    if (width < 1 || height < 1 || mask.size() < static_cast<std::size_t>(width) * static_cast<std::size_t>(height)) return 0;
    const std::vector<RingPoint> ring = ringPoints(ctx, radius);
    RingRuns runs;
    const int k = scan(ring, radius, searchRadius, x, y, width, height, mask, runs);
    std::copy_n(runs.counts, kMaxRingRuns, counts);
    std::copy_n(runs.xs, kMaxRingRuns, xs);
    std::copy_n(runs.ys, kMaxRingRuns, ys);
    return k;
}

int m_intfunFindEdgeAngle(const EngineContext& ctx, int x, int y, int width, int height,
                          std::span<const std::uint8_t> mask, int radius, int& angle, std::vector<int>& ambiguous) {
    if (width < 1 || height < 1 || mask.size() < static_cast<std::size_t>(width) * static_cast<std::size_t>(height)) return 0;
    const int n = radius <= 0 ? 1000 : radius;
    // The rings are built anew on every call, up to 1000 of them when radius is 0 or less;
    // ProcessPixelColours builds its set once for the whole image instead.
    return findEdge(ringsUpTo(ctx, n), x, y, width, height, mask, radius, angle, ambiguous);
}

// Shades the glyph's pixels in place. Both buffers hold 24-bit rows of dibRowBytes(width) bytes;
// if either is too short nothing changes. Each inside pixel is lit by its edge direction or
// flatly, and doubtful ones are smoothed in a second pass.
void ProcessPixelColours(EngineContext& ctx, int size, int style, int depth, int width, int height,
                         std::span<const std::uint8_t> maskImage, std::span<std::uint8_t> pixels) {
    if (width < 1 || height < 1) return;
    const auto rowBytes = static_cast<std::size_t>(dibRowBytes(width));
    const std::size_t bytes = rowBytes * static_cast<std::size_t>(height);
    if (maskImage.size() < bytes || pixels.size() < bytes) return;
    // The bevel size is a percentage of half the stroke (0 to 100 in the text dialog; a form file
    // may hold any value). No pixel's search needs to go beyond the image's larger side.
    const int percent = std::clamp(size, 0, 100);
    // A strokeWidth of 21 at 50 percent gives 10 * 50 / 100 = 5, so rings 1 to 4 are searched. The
    // 64-bit product cannot overflow, and the lower bound of 1 leaves every pixel flat.
    const int radius = static_cast<int>(
        std::clamp<std::int64_t>(std::int64_t{ctx.strokeWidth} / 2 * percent / 100, 1, std::max(width, height) + 1));
    std::vector<std::uint8_t> mask(static_cast<std::size_t>(width) * static_cast<std::size_t>(height));
    for (int y = 0; y < height; ++y)
        for (int x = 0; x < width; ++x) {
            const std::uint8_t* p = maskImage.data() + rowBytes * static_cast<std::size_t>(y) + 3 * static_cast<std::size_t>(x);
            // The and of the three bytes is 0xFF only for pure white, so any other colour is
            // inside the glyph. Unlike the image rows, the mask has no padding.
            mask[static_cast<std::size_t>(y * width + x)] = (p[0] & p[1] & p[2]) != 0xFF ? 1 : 0;
        }
    const auto ringSet = ringsUpTo(ctx, radius);
    std::vector<int> ambiguous;
    for (int y = 0; y < height; ++y)
        for (int x = 0; x < width; ++x) {
            if (!mask[static_cast<std::size_t>(y * width + x)]) continue;
            std::uint8_t* p = pixels.data() + rowBytes * static_cast<std::size_t>(y) + 3 * static_cast<std::size_t>(x);
            int h = 0, l = 0, s = 0;
            // Bytes are stored blue, green, red. Hue and saturation are kept, while the new
            // lightness comes from v rather than from l.
            RGBtoHLS(p[2], p[1], p[0], h, l, s);
            const int v = m_intfunGetLuminance(p[2], p[1], p[0]);
            int edge = 0, lit = 0;
            if (findEdge(ringSet, x, y, width, height, mask, radius, edge, ambiguous)) {
                // Turns the counterclockwise edge angle into a clockwise one starting at 90
                // degrees: edge 90 becomes 0, edge 0 becomes 90. Style 2 adds half a turn, which
                // swaps the lit and shaded sides.
                const int a = (((style == 2 ? 630 : 450) - edge) % 360 + 360) % 360;
                lit = m_intfunShadeLit(-6, a, v, depth);
            } else {
                lit = m_intfunShadeFlat(v);
            }
            int r = 0, g = 0, b = 0;
            HLStoRGB(h, lit, s, r, g, b);
            p[0] = static_cast<std::uint8_t>(std::min(b, 255));
            p[1] = static_cast<std::uint8_t>(std::min(g, 255));
            p[2] = static_cast<std::uint8_t>(std::min(r, 255));
        }
    if (ambiguous.empty()) return;
    // Taken after all shading and before any smoothing, so each call gets the same unsmoothed
    // image beside the one being changed.
    const std::vector<std::uint8_t> shaded(pixels.begin(), pixels.begin() + static_cast<std::ptrdiff_t>(bytes));
    for (int at : ambiguous)
        SmoothPixel(1, pixels, shaded, at % width, at / width, width, height, static_cast<std::int64_t>(rowBytes));
}

// Estimates the stroke width by drawing a "W" and averaging its inked pixels per inked row. On
// each early return ctx.strokeWidth keeps its earlier value.
void m_subMeasureStrokeWidth(EngineContext& ctx, int style, int size, int fontSize, Handle font, int dpi, int zoom) {
    if (style == 0 || size == 0) return;
    // Font height in pixels: fontSize 120 at 96 dpi and zoom 100 gives 16.
    const double em = fontSize / 720.0 * dpi * zoom / 100;
    if (!(em >= 1 && em <= 4096)) return;
    const int side = static_cast<int>(em);
    Handle bitmap = 0, replaced = 0;
    const Handle dc = CreateMemoryDC(ctx, side, side, &bitmap, &replaced);
    if (!dc) return;
    Surface& s = surface();
    ClearMemoryDC(dc, side, side);
    const Handle oldFont = font ? s.selectObject(dc, font) : 0;
    s.setTextColor(dc, 0x000000);
    s.setBkMode(dc, 1);
    s.textOutA(dc, 0, 0, "W");
    if (oldFont) s.selectObject(dc, oldFont);
    // The bitmap is taken out of the DC while its bits are read, as Win32 asks for GetDIBits, and
    // put back before DeleteMemoryDC.
    s.selectObject(dc, replaced);
    const std::vector<std::uint8_t> rows = s.getDIBits24(bitmap);
    s.selectObject(dc, bitmap);
    DeleteMemoryDC(dc, bitmap, replaced);
    const auto rowBytes = static_cast<std::size_t>(dibRowBytes(side));
    if (rows.size() < rowBytes * static_cast<std::size_t>(side)) return;
    long inked = 0, inkedRows = 0;
    for (int y = 0; y < side; ++y) {
        int n = 0;
        for (int x = 0; x < side; ++x) {
            const std::uint8_t* p = rows.data() + rowBytes * static_cast<std::size_t>(y) + 3 * static_cast<std::size_t>(x);
            n += (p[0] & p[1] & p[2]) != 0xFF;
        }
        inked += n;
        inkedRows += n > 0;
    }
    // Blank output would divide by zero. The average is divided by 1.5 in whole numbers: 600
    // pixels over 40 rows give 15, stored as 10.
    if (inkedRows > 0) ctx.strokeWidth = static_cast<i32>(inked / inkedRows * 10 / 15);
}

}  // namespace rpt::engine::render
