// Image fills made brushes: the packed bitmap of the code, its colours set, scaled to the output
// and repeated from the object's corner; and the fill dialog's sample export.
#include <algorithm>
#include <array>
#include <cstring>

#include "base/bytes.h"
#include "engine/export_guard.h"
#include "engine/render/backend.h"
#include "engine/render/colour.h"
#include "engine/render/dib.h"
#include "engine/render/fill.h"
#include "engine/render/offscreen.h"
#include "engine/render/texture.h"

namespace rpt::engine::render {

namespace {

// A ColorRef keeps red in its low byte while a DIB table entry is stored blue first, so the order
// is turned round here. The entry's fourth byte is left as it was.
void putEntry(std::uint8_t* entry, ColorRef c) {
    entry[0] = static_cast<std::uint8_t>(c >> 16);  // blue
    entry[1] = static_cast<std::uint8_t>(c >> 8);   // green
    entry[2] = static_cast<std::uint8_t>(c);        // red
}

// A stored offset (value + 50) on the 255 scale: 50 is no change.
int offsetOf(int stored) { return (std::clamp(stored, 0, 100) - 50) * 255 / 100; }

// What a DIB's header says, when its parts fit `bytes`.
struct DibShape {
    // `entries` is the number of colour table entries, 0 for a 24-bit picture.
    int width = 0, height = 0, bits = 0, entries = 0;
    bool topDown = false;
    // `pixelsAt` is the byte offset from the DIB's header to its first stored row, and `stride`
    // the bytes from one stored row to the next.
    std::size_t pixelsAt = 0, stride = 0;
};
// The caller says how many table entries it expects; the count is not taken from the header. On
// false, `s` may be partly filled and must not be used.
bool readShape(std::span<const std::uint8_t> dib, int entries, DibShape& s) {
    // The length is tested first, because the loads here and below read inside the header.
    if (dib.size() < kDibHeaderBytes || loadLE<i32>(dib.data()) != kDibHeaderBytes) return false;
    const i32 w = loadLE<i32>(dib.data() + 4), h = loadLE<i32>(dib.data() + 8);
    s.bits = loadLE<i16>(dib.data() + 14);
    // A negative height is legal and means rows stored top first. These limits also keep the
    // negation and the size sums below small.
    if (w < 1 || w > kMaxImageTile || h == 0 || h < -kMaxImageTile || h > kMaxImageTile) return false;
    if (s.bits != 1 && s.bits != 8 && s.bits != 24) return false;
    // 24-bit pictures must come with no table, the others with at least one entry and no more than
    // their bits can address: 2 entries pass for 1 bit, 3 do not.
    if (entries < 0 || (s.bits == 24) != (entries == 0) || (s.bits != 24 && entries > (1 << s.bits))) return false;
    s.width = w, s.height = h < 0 ? -h : h, s.topDown = h < 0, s.entries = entries;
    s.pixelsAt = kDibHeaderBytes + 4 * static_cast<std::size_t>(entries);
    s.stride = static_cast<std::size_t>(dibStride(w, s.bits));
    // The rows must all be present, since expandTo24 reads them with no further check.
    return dib.size() >= s.pixelsAt + s.stride * static_cast<std::size_t>(s.height);
}

// The DIB's pixels as 24-bit rows, top row first.
std::vector<std::uint8_t> expandTo24(std::span<const std::uint8_t> dib, const DibShape& s) {
    const std::size_t outStride = static_cast<std::size_t>(dibStride(s.width, 24));
    // Zero filled, so the padding at the end of each row has a fixed value.
    std::vector<std::uint8_t> out(outStride * static_cast<std::size_t>(s.height), 0);
    const std::uint8_t* table = dib.data() + kDibHeaderBytes;
    for (int y = 0; y < s.height; ++y) {
        // Bottom-up pictures are read from their last stored row: with height 4, output row 0
        // comes from stored row 3.
        const std::uint8_t* row = dib.data() + s.pixelsAt + s.stride * static_cast<std::size_t>(s.topDown ? y : s.height - 1 - y);
        std::uint8_t* to = out.data() + outStride * static_cast<std::size_t>(y);
        for (int x = 0; x < s.width; ++x) {
            const std::uint8_t* px;
            if (s.bits == 24) {
                px = row + 3 * x;
            } else {
                // In 1-bit rows the leftmost pixel is the highest bit: x = 10 reads byte 1 shifted
                // right by 5.
                const int index = s.bits == 8 ? row[x] : (row[x / 8] >> (7 - x % 8)) & 1;
                // An index past the table takes the last entry, so a picture with a short table
                // never reads beyond it.
                px = table + 4 * std::min(index, s.entries - 1);
            }
            std::memcpy(to + 3 * x, px, 3);
        }
    }
    return out;
}

}  // namespace

// Changes the table in place. Two-colour fills write 2 entries and ignore the three offsets; other
// fills ignore the colours and touch 256 entries, so `table` must have room for the fill's count.
void m_subColorTexturePalette(std::uint8_t* table, int fill, ColorRef fore, ColorRef back, int hue, int lightness,
                              int saturation) {
    if (fill >= kFillFirstTwoColour && fill <= kFillLastTwoColour) {
        putEntry(table, fore);
        putEntry(table + 4, back);
        return;
    }
    // The stored values run from 0 to 100: 75 gives 25 * 255 / 100 = 63, and 0 gives -127.
    const int dh = offsetOf(hue), dl = offsetOf(lightness), ds = offsetOf(saturation);
    // With nothing to shift, the table keeps its exact bytes and skips the round trip through HLS.
    if (dh == 0 && dl == 0 && ds == 0) return;
    for (int i = 0; i < 256; ++i) {
        std::uint8_t* e = table + 4 * i;
        int h = 0, l = 0, s = 0;
        RGBtoHLS(e[2], e[1], e[0], h, l, s);
        h += dh;
        // Hue is a circle, so it wraps past either end, while lightness and saturation stop at
        // their limits below.
        if (h > kHlsMax) h -= kHlsMax;
        else if (h < 0) h += kHlsMax;
        int r = 0, g = 0, b = 0;
        HLStoRGB(h, std::clamp(l + dl, 0, kHlsMax), std::clamp(s + ds, 0, kHlsMax), r, g, b);
        e[0] = static_cast<std::uint8_t>(std::clamp(b, 0, 255));
        e[1] = static_cast<std::uint8_t>(std::clamp(g, 0, 255));
        e[2] = static_cast<std::uint8_t>(std::clamp(r, 0, 255));
    }
}

// At dpi 96 and zoom 100 the tile keeps its size; at zoom 200 a tile of 64 becomes 128. The
// division drops fractions, so a small zoom can give 0, which CreateImageBrush refuses.
int imageTileSize(int tile, int dpi, int zoom) {
    const std::int64_t s = std::int64_t{tile} * dpi * zoom / 9600;
    // Results out of range are pinned just outside the valid range, so they fit an int and still
    // fail the caller's test.
    return static_cast<int>(std::clamp<std::int64_t>(s, -1, kMaxImageTile + 1));
}

// `source` starts at the DIB header, not the file header. Returns 0 on success, -3 for a shape or
// size it does not accept, leaving `target` alone, and -2 when resampling fails, leaving `target`
// empty.
int m_intfunResampleDib(EngineContext& ctx, int entries, std::span<const std::uint8_t> source,
                        std::vector<std::uint8_t>& target, int srcW, int srcH, int dstW, int dstH) {
    DibShape shape;
    if (!readShape(source, entries, shape) || shape.width != srcW || shape.height != srcH) return -3;
    if (dstW < 1 || dstH < 1 || dstW > kMaxImageTile || dstH > kMaxImageTile) return -3;
    // At equal size the picture is copied as it is, with its own depth and colour table; the
    // scaled result below is 24-bit with no table.
    if (srcW == dstW && srcH == dstH) {
        target.assign(source.begin(), source.end());
        return 0;
    }
    const std::size_t size = static_cast<std::size_t>(dibStride(dstW, 24)) * static_cast<std::size_t>(dstH);
    target.assign(kDibHeaderBytes + size, 0);
    // The negative height marks the rows as top first, the order expandTo24 produces.
    writeDibHeader(target.data(), dstW, -dstH, 24, 0);
    const std::span<std::uint8_t> pixels(target.data() + kDibHeaderBytes, size);
    if (!ResampleDib(ctx, srcW, srcH, dstW, dstH, expandTo24(source, shape), pixels, kHalftone)) {
        target.clear();
        return -2;
    }
    return 0;
}

// Returns 0 whenever a step fails. The colours are set before scaling, because a scaled picture no
// longer has a table to change.
Handle CreateImageBrush(EngineContext& ctx, int fill, ColorRef fore, ColorRef back, int hue, int lightness,
                        int saturation, int dpi, int zoom) {
    const bool pattern = fill >= kFillFirstTwoColour && fill <= kFillLastTwoColour;
    const int tile = pattern ? kPatternTile : kTextureTile, entries = pattern ? 2 : 256;
    const std::uint8_t* stored = nullptr;
    int packedLength = 0;
    const int length = m_intfunGetTextureData(fill, &stored, &packedLength);
    if (length <= 0 || !stored) return 0;
    // The size is settled before unpacking, so an output size out of range costs no work.
    const int size = imageTileSize(tile, dpi, zoom);
    if (size < 1 || size > kMaxImageTile) return 0;

    std::vector<std::uint8_t> file(static_cast<std::size_t>(length));
    // A packed length of 0 means the bytes are stored as they are, `length` of them.
    if (packedLength > 0) {
        // Anything but the full length is refused, as a shorter picture would leave zeros at the
        // end of `file`.
        if (m_intfunUnpackTexture(packedLength, stored, length, file.data()) != length) return 0;
    } else {
        std::memcpy(file.data(), stored, file.size());
    }
    std::vector<std::uint8_t> source(file.begin() + kDibFileHeaderBytes, file.end());
    DibShape shape;
    // This must come before the table is written: it proves that `source` holds all `entries` of
    // it.
    if (!readShape(source, entries, shape) || shape.width != tile || shape.height != tile) return 0;
    // Only this call's copy is recoloured; the built-in data stays as it was for the next brush.
    m_subColorTexturePalette(source.data() + kDibHeaderBytes, fill, fore, back, hue, lightness, saturation);
    std::vector<std::uint8_t> image;
    if (m_intfunResampleDib(ctx, entries, source, image, tile, tile, size, size) != 0) return 0;
    return surface().createDIBPatternBrush(image);
}

}  // namespace rpt::engine::render

using namespace rpt::engine;

// The three adjustments are signed here, with 0 for no change. Returns 0 when drawn, and also when
// the context's dpi is 0 and nothing is drawn; -1 when no brush could be made.
RPT_EXPORT std::int32_t drawPattern(std::int32_t context, std::uint32_t fore, std::uint32_t back, std::int32_t hue,
                                    std::int32_t lightness, std::int32_t saturation, std::int32_t dc,
                                    std::int32_t fill, std::int32_t x, std::int32_t y, std::int32_t width,
                                    std::int32_t height) {
    return withContext(context, [&](EngineContext& ctx) -> std::int32_t {
        if (ctx.dpi == 0) return 0;
        std::array<rpt::u8, render::kExtBlockBytes> ext{};
        // Moves -50..50 to the stored 0..100 form that offsetOf later centres again: 25 is stored
        // as 75. Values beyond that are cut to the ends.
        ext[render::kExtTextureHue] = static_cast<rpt::u8>(std::clamp(hue + 50, 0, 100));
        ext[render::kExtTextureLightness] = static_cast<rpt::u8>(std::clamp(lightness + 50, 0, 100));
        ext[render::kExtTextureSaturation] = static_cast<rpt::u8>(std::clamp(saturation + 50, 0, 100));
        const render::Handle brush = render::m_intfunCreateFillBrush(ctx, dc, ext.data(), fill, fore, back, x, y,
                                                                     x + width, y + height, 0, ctx.dpi, ctx.zoom);
        if (!brush) return -1;
        render::Surface& s = render::surface();
        const render::Handle old = s.selectObject(dc, brush);
        s.rectangle(dc, 0, 0, width, height);
        // The old object goes back first, so that the dc does not hold the brush when it is
        // deleted.
        if (old) s.selectObject(dc, old);
        s.deleteObject(brush);
        return 0;
    });
}
