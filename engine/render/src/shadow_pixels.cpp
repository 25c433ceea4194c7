// The per-pixel work of shadows: masks, the soft edge through a disk neighbourhood, the shear of
// oblique shadows, trimming text images and the transparency blend.
#include <algorithm>
#include <array>
#include <cmath>
#include <cstring>
#include <new>

#include "engine/render/effects.h"
#include "engine/render/offscreen.h"
#include "engine/text/text_pens.h"

namespace rpt::engine::render {

namespace {

using i64 = std::int64_t;

// at is a byte offset, not a pixel number, and is not checked, so callers make sure with fits()
// that the image covers its size.
bool white(std::span<const u8> image, i64 at) { return image[at] == 255 && image[at + 1] == 255 && image[at + 2] == 255; }

// Compares against full rows including their padding. A larger buffer is accepted; a size of zero
// or less is not.
bool fits(std::span<const u8> image, int width, int height) {
    return width > 0 && height > 0 && static_cast<i64>(image.size()) >= dibRowBytes(width) * height;
}

// One row of a disk: the column offsets from..to at row offset dy.
struct DiskRun {
    // Both ends are included, so a single point has from equal to to.
    int dy = 0, from = 0, to = 0;
};
// Keeps only the outermost columns per row, which equals the point list because a disk's rows have
// no gaps. A shape with holes would be counted too high.
std::vector<DiskRun> diskRuns(const std::vector<Point>& disk) {
    std::vector<DiskRun> runs;
    for (const Point& o : disk) {
        auto it = std::find_if(runs.begin(), runs.end(), [&](const DiskRun& r) { return r.dy == o.y; });
        if (it == runs.end()) runs.push_back({o.y, o.x, o.x});
        else it->from = std::min(it->from, o.x), it->to = std::max(it->to, o.x);
    }
    return runs;
}

// Wider soft edges than this (only a malformed form asks for them) are drawn this wide.
constexpr i64 kMaxSoftEdgePixels = 512;

}  // namespace

void m_subMakeMask(std::vector<u8>& mask, int width, int height, std::span<const u8> image, bool invert) {
    // The mask gets its full size, all zero, before the image is checked, so it can be indexed by
    // width and height even when the image is too short.
    mask.assign(width > 0 && height > 0 ? static_cast<std::size_t>(width) * height : 0, 0);
    if (!fits(image, width, height)) return;
    const i64 row = dibRowBytes(width);
    // Without invert the marked pixels are those that are not pure white; with it, the white ones.
    for (int y = 0; y < height; ++y)
        for (int x = 0; x < width; ++x)
            mask[static_cast<std::size_t>(y) * width + x] = white(image, y * row + x * 3) == invert ? 1 : 0;
}

// The disk is not centred for even g: g of 4 gives a = 2 and offsets from 1 down to -2, of which
// 11 of the 16 pairs lie within the radius. A g of 1 or less gives an empty list and 0.
int m_intfunMakeDiskOffsets(int g, std::vector<Point>& offsets) {
    offsets.clear();
    if (g <= 1) return 0;
    const int a = g / 2;
    for (int j = 1; j <= g; ++j)
        for (int k = 1; k <= g; ++k)
            if (a * a >= (a - j) * (a - j) + (a - k) * (a - k)) offsets.push_back({a - j, a - k});
    return static_cast<int>(offsets.size());
}

int m_intfunCountCovered(const std::vector<u8>& mask, int width, int height, int x, int y,
                         const std::vector<Point>& offsets) {
    int n = 0;
    for (const Point& o : offsets) {
        const int nx = x + o.x, ny = y + o.y;
        // Positions outside the mask count as not covered; the range test must come first, as it
        // protects the index.
        if (nx >= 0 && ny >= 0 && nx < width && ny < height && mask[static_cast<std::size_t>(ny) * width + nx]) ++n;
    }
    return n;
}

void m_subColourSoftShadow(const EffectParams& p, const std::vector<u8>& mask, int width, int height,
                           std::vector<u8>& image, i32 dpi, i32 zoom) {
    const i64 row = dibRowBytes(width);
    image.assign(static_cast<std::size_t>(row * height), 0);
    int c[3] = {static_cast<int>((p.effectColor1 >> 16) & 0xFF), static_cast<int>((p.effectColor1 >> 8) & 0xFF),
                static_cast<int>(p.effectColor1 & 0xFF)};  // blue, green, red
    if (p.effectType != 25) {
        const int t = std::clamp(p.transparency, 0, 99);
        // Moves each channel towards white: at t = 50 a channel of 0 becomes 128, and at 99 every
        // channel reaches 255.
        for (int& v : c) v += (255 - v) * t / 99;
    }
    // zoom is a percentage, multiplied in 64 bits so that large values do not overflow before the
    // clamp. The lower limit of 1 stands for a hard edge.
    const int g = static_cast<int>(
        std::clamp<i64>(i64{zoom} * text::mmtopx(std::max(p.softEdge, 0), dpi) / 100, 1, kMaxSoftEdgePixels));
    std::vector<Point> disk;
    // h is the divisor of the blend below, and the disk is empty for g = 1, so it is raised to 1.
    const int h = std::max(1, m_intfunMakeDiskOffsets(g, disk));
    // The disk as one run of columns per row offset, counted through running sums of each mask row:
    // the same count as visiting every offset, in time proportional to the disk's height.
    std::vector<DiskRun> runs = diskRuns(disk);
    // Each row has one extra leading zero, so a run starting at column 0 needs no special case. A
    // mask row 0 1 1 0 1 gives 0 0 1 2 2 3, and columns 1 to 3 hold 2 - 0 = 2 marked pixels.
    std::vector<int> sums(static_cast<std::size_t>(width + 1) * height, 0);
    for (int y = 0; y < height; ++y)
        for (int x = 0; x < width; ++x)
            sums[static_cast<std::size_t>(y) * (width + 1) + x + 1] =
                sums[static_cast<std::size_t>(y) * (width + 1) + x] + mask[static_cast<std::size_t>(y) * width + x];
    auto covered = [&](int x, int y) {
        int n = 0;
        for (const DiskRun& r : runs) {
            const int ny = y + r.dy;
            if (ny < 0 || ny >= height) continue;
            const int from = std::max(0, x + r.from), to = std::min(width - 1, x + r.to);
            // A run wholly beside the image would otherwise index outside its row of sums.
            if (from > to) continue;
            const std::size_t base = static_cast<std::size_t>(ny) * (width + 1);
            n += sums[base + static_cast<std::size_t>(to) + 1] - sums[base + static_cast<std::size_t>(from)];
        }
        return n;
    };
    for (int y = 0; y < height; ++y)
        for (int x = 0; x < width; ++x) {
            // For a hard edge the disk has no runs and covered() would return 0 everywhere, so the
            // mask value itself is the count.
            const int n = g == 1 ? mask[static_cast<std::size_t>(y) * width + x] : covered(x, y);
            const i64 at = y * row + i64{x} * 3;
            for (int k = 0; k < 3; ++k) {
                // Full cover (n = h) gives the shadow colour and none gives white. For c = 0, h =
                // 11 and n = 5 the result is 139.
                const int v = static_cast<int>(c[k] + static_cast<double>(h - n) * (255 - c[k]) / h + 0.5);
                image[static_cast<std::size_t>(at + k)] = static_cast<u8>(std::min(v, 255));
            }
        }
}

// Shears the mask sideways by e degrees, the sign choosing the direction. An angle of 0 returns -1
// with the mask and margins untouched.
int m_intfunSkewMask(int e, std::vector<u8>& mask, int width, int height, int margins[4]) {
    if (e == 0) return -1;
    const double f = std::tan(std::abs(e) * 3.141593 / 180);
    int lowest = -1, minX = width, maxX = -1, minY = height;
    for (int y = 0; y < height; ++y)
        for (int x = 0; x < width; ++x)
            if (mask[static_cast<std::size_t>(y) * width + x]) {
                lowest = y;
                minX = std::min(minX, x), maxX = std::max(maxX, x), minY = std::min(minY, y);
            }
    // Measured before the shear, so they describe the upright shape.
    margins[0] = minX, margins[1] = width - maxX, margins[2] = minY, margins[3] = height - lowest;
    if (lowest < 0) return 0;
    // A second buffer is needed because shifting in place could overwrite pixels that have not
    // been read yet.
    std::vector<u8> out(mask.size(), 0);
    for (int y = 0; y <= lowest; ++y) {
        // The lowest marked row stays put and rows above it move further the higher they are: at
        // 45 degrees, a row 6 above it moves 6 columns.
        const int shift = static_cast<int>((lowest - y) * f);
        for (int x = 0; x < width; ++x) {
            if (!mask[static_cast<std::size_t>(y) * width + x]) continue;
            const i64 nx = e > 0 ? i64{x} + shift : i64{x} - shift;
            // Pixels pushed past the side are dropped; without the test they would wrap into a
            // neighbouring row.
            if (nx >= 0 && nx < width) out[static_cast<std::size_t>(y) * width + static_cast<std::size_t>(nx)] = 1;
        }
    }
    mask.swap(out);
    return 0;
}

void m_subFindImageMargins(std::span<const u8> image, int width, int height, int& left, int& right, int& top,
                           int& bottom) {
    // Zero margins are the answer for an unusable or all-white image, so a caller that crops by
    // them changes nothing.
    left = right = top = bottom = 0;
    if (!fits(image, width, height)) return;
    const i64 row = dibRowBytes(width);
    int minX = width, maxX = -1, minY = height, maxY = -1;
    for (int y = 0; y < height; ++y)
        for (int x = 0; x < width; ++x)
            if (!white(image, y * row + i64{x} * 3)) {
                minX = std::min(minX, x), maxX = std::max(maxX, x);
                minY = std::min(minY, y), maxY = std::max(maxY, y);
            }
    if (maxX < 0) return;  // all white: nothing to trim
    // Three pixels of white are kept around the content where there is room: in a width of 100
    // with content in columns 10 to 80, left is 7 and right is 16.
    left = std::max(0, minX - 3), right = std::max(0, width - 1 - maxX - 3);
    top = std::max(0, minY - 3), bottom = std::max(0, height - 1 - maxY - 3);
}

std::int64_t m_intfunCropImage(std::vector<u8>& image, int& width, int& height, int left, int right, int top,
                               int bottom) {
    const int w = width - left - right, h = height - top - bottom;
    // A return of 0 means not cropped, with the image and its size as they were. fits() has to be
    // asked with the old size, since that is what the copy reads.
    if (w <= 0 || h <= 0 || left < 0 || top < 0 || !fits(image, width, height)) return 0;
    // Row lengths are padded separately for each width, so the crop has to copy row by row.
    const i64 from = dibRowBytes(width), to = dibRowBytes(w);
    std::vector<u8> out;
    try {
        out.assign(static_cast<std::size_t>(to * h), 0);
    } catch (const std::bad_alloc&) {
        return 0;
    }
    for (int y = 0; y < h; ++y)
        std::memcpy(out.data() + y * to, image.data() + (y + top) * from + i64{left} * 3, static_cast<std::size_t>(w) * 3);
    // The image and its size change only after the copy is complete, so a failed allocation cannot
    // leave them disagreeing.
    image.swap(out);
    width = w, height = h;
    return g_intfunGetBitmapFileSize24(w, h);
}

// Tabulates how much each value is raised towards white: at transparency 50, d is 127, so 0 is
// raised by 127 and 255 by nothing.
ShadowLift MakeShadowLift(int transparency) {
    const int d = std::clamp(transparency, 0, 99) * 255 / 100;
    ShadowLift lift{};
    for (int bv = 0; bv < 256; ++bv) lift[static_cast<std::size_t>(bv)] = (255 - bv) * d / 255;
    return lift;
}

void m_subBlendPixels(std::span<const u8> a, std::span<u8> b, int width, int height, int transparency) {
    // Both images must cover the same size with the same row length; otherwise b stays unchanged.
    if (!fits(a, width, height) || !fits(b, width, height)) return;
    const ShadowLift lift = MakeShadowLift(transparency);
    const i64 row = dibRowBytes(width);
    for (int y = 0; y < height; ++y) {
        const u8* from = a.data() + y * row;
        u8* to = b.data() + y * row;
        for (int x = 0; x < width; ++x, from += 3, to += 3) {
            // Pure white in a means no shadow there, so the pixel in b shows through unaltered.
            if (from[0] == 255 && from[1] == 255 && from[2] == 255) continue;
            for (int k = 0; k < 3; ++k) to[k] = BlendShadowChannel(from[k], to[k], lift);
        }
    }
}

}  // namespace rpt::engine::render
