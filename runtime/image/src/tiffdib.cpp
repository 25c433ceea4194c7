/*
 * Turns a TIFF held in memory into a 24-bit bottom-up DIB. libtiff gets at the bytes through
 * callbacks over a TiffMemStream, whose position they share and keep within the data. Once the
 * tags are read and the sizes checked, common strip layouts are decoded line by line and converted
 * here, while the rest go through libtiff's own RGBA rendering. The stream must outlive the handle
 * opened on it, and the finished pixels reach the caller only after a complete decode.
 */
#include "image/tiffdib.h"

#include <tiffio.h>

#include <algorithm>
#include <cstdarg>
#include <cstdio>
#include <cstring>
#include <limits>
#include <memory>

#include "image/sizing.h"

namespace rpt::image {
namespace {

tmsize_t memRead(thandle_t handle, void* buf, tmsize_t n) {
    auto* s = static_cast<TiffMemStream*>(handle);
    if (n <= 0) return 0;
    // A request past the end is shortened, down to 0 at the end itself. memSeek keeps pos at or
    // below size, so the subtraction cannot wrap.
    const std::uint64_t count = std::min<std::uint64_t>(static_cast<std::uint64_t>(n), s->size - s->pos);
    if (count) std::memcpy(buf, s->data + s->pos, count);
    s->pos += count;
    return static_cast<tmsize_t>(count);
}

tmsize_t memWrite(thandle_t, void*, tmsize_t) { return 0; }

// Returns the new position, or -1 with the old one kept. With 100 bytes, SEEK_END and -8 give 92;
// going to 100 is allowed, to 101 is not.
toff_t memSeek(thandle_t handle, toff_t offset, int whence) {
    auto* s = static_cast<TiffMemStream*>(handle);
    // libtiff passes offsets unsigned, so a backward move arrives as a huge number; the cast
    // restores its sign.
    const auto signedOffset = static_cast<std::int64_t>(offset);
    std::int64_t base;
    switch (whence) {
        case SEEK_SET: base = 0; break;
        case SEEK_CUR: base = static_cast<std::int64_t>(s->pos); break;
        case SEEK_END: base = static_cast<std::int64_t>(s->size); break;
        default: return static_cast<toff_t>(-1);
    }
    // An absolute offset is unsigned: one that does not fit a signed position is out of bounds.
    if (whence == SEEK_SET && offset > static_cast<toff_t>(std::numeric_limits<std::int64_t>::max()))
        return static_cast<toff_t>(-1);
    std::int64_t target;
    if (__builtin_add_overflow(base, signedOffset, &target) || target < 0 ||
        static_cast<std::uint64_t>(target) > s->size)
        return static_cast<toff_t>(-1);
    s->pos = static_cast<std::uint64_t>(target);
    return s->pos;
}

// Nothing to close: the bytes belong to whoever made the stream.
int memClose(thandle_t) { return 0; }
toff_t memSize(thandle_t handle) { return static_cast<TiffMemStream*>(handle)->size; }
// Mapping hands libtiff the bytes themselves; it only reads through a mapping opened for reading.
int memMap(thandle_t handle, void** base, toff_t* size) {
    auto* s = static_cast<TiffMemStream*>(handle);
    *base = const_cast<std::uint8_t*>(s->data);
    *size = s->size;
    return 1;
}
void memUnmap(thandle_t, void*, toff_t) {}

// Serves errors and warnings alike; a non-null user pointer marks a warning.
int reportToStderr(TIFF*, void* warning, const char* module, const char* fmt, va_list ap) {
    std::fprintf(stderr, "%s: %s", module ? module : "", warning ? "Warning, " : "");
    std::vfprintf(stderr, fmt, ap);
    std::fprintf(stderr, ".\n");
    return 1;  // handled: libtiff's process-wide handlers stay out of it
}

}  // namespace

void TiffCloser::operator()(TIFF* t) const { TIFFClose(t); }

TiffHandle tiffMemOpen(TiffMemStream& stream) {
    TIFFOpenOptions* opts = TIFFOpenOptionsAlloc();
    if (!opts) return nullptr;
    // Bounds each single allocation libtiff makes, so a false size in a tag cannot demand more
    // than the largest DIB.
    TIFFOpenOptionsSetMaxSingleMemAlloc(opts, static_cast<tmsize_t>(kMaxDibBytes));
    // Only its address counts, as the non-null mark for reportToStderr. Being static, it stays
    // valid as long as the TIFF may report.
    static int warningTag = 1;
    TIFFOpenOptionsSetErrorHandlerExtR(opts, reportToStderr, nullptr);
    TIFFOpenOptionsSetWarningHandlerExtR(opts, reportToStderr, &warningTag);
    // libtiff keeps the address of stream and hands it to each callback, so the stream must not
    // move or die while the file is open.
    TIFF* t = TIFFClientOpenExt("memory", "r", &stream, memRead, memWrite, memSeek, memClose, memSize, memMap,
                                memUnmap, opts);
    // libtiff has taken over the settings by now, so the options are freed whether or not opening
    // succeeded.
    TIFFOpenOptionsFree(opts);
    return TiffHandle(t);
}

namespace {

struct Layout {
    std::uint32_t width = 0, height = 0;
    std::uint16_t bitsPerSample = 1, samplesPerPixel = 1, photometric = 0, planar = PLANARCONFIG_CONTIG;
    // Needed because photometric 0 is itself a meaning, MINISWHITE, and cannot stand for an absent
    // tag.
    bool hasPhotometric = false;
};

// Samples scaled to 8 bits.
class SampleReader {
public:
    // Keeps a pointer to the row without copying it and checks no bounds; readScanlines makes sure
    // beforehand that the line is long enough.
    SampleReader(const std::uint8_t* row, const Layout& l) : row_(row), bps_(l.bitsPerSample), spp_(l.samplesPerPixel) {}

    // The sample as stored, unscaled, which is what a palette index needs.
    unsigned raw(std::uint32_t x, unsigned s) const {
        const std::uint64_t index = std::uint64_t{x} * spp_ + s;
        if (bps_ == 8) return row_[index];
        if (bps_ == 16) {
            std::uint16_t v;
            std::memcpy(&v, row_ + index * 2, 2);  // libtiff has swapped to host order
            return v;
        }
        // Small samples are packed from the high bit down. At 4 bits, sample 3 starts at bit 12,
        // which is byte 1 with a shift of 8 - 4 - 4 = 0: the low nibble.
        const std::uint64_t bit = index * bps_;
        return (row_[bit / 8] >> (8 - bps_ - bit % 8)) & ((1u << bps_) - 1);
    }
    std::uint8_t level(std::uint32_t x, unsigned s) const {
        const unsigned v = raw(x, s);
        // 65535 is 255 * 257, so dividing by 257 maps the full range, and 128 rounds to nearest:
        // 32768 becomes 128.
        if (bps_ == 16) return static_cast<std::uint8_t>((v + 128) / 257);
        if (bps_ == 8) return static_cast<std::uint8_t>(v);
        // The factor is exact for 1, 2 and 4 bits: 255, 85 and 17. A 2-bit sample of 2 becomes
        // 170.
        return static_cast<std::uint8_t>(v * (255 / ((1u << bps_) - 1)));
    }

private:
    const std::uint8_t* row_;
    unsigned bps_;
    unsigned spp_;
};

// Accepts just the layouts that readScanlines and SampleReader can convert; anything else takes
// the RGBA route.
bool decodableByScanline(TIFF* t, const Layout& l) {
    if (TIFFIsTiled(t) || l.planar != PLANARCONFIG_CONTIG || !l.hasPhotometric) return false;
    const unsigned bps = l.bitsPerSample;
    switch (l.photometric) {
        case PHOTOMETRIC_MINISWHITE:
        case PHOTOMETRIC_MINISBLACK:
            return l.samplesPerPixel >= 1 && (bps == 1 || bps == 2 || bps == 4 || bps == 8 || bps == 16);
        // At most 8 bits, so an index stays below 256.
        case PHOTOMETRIC_PALETTE: return l.samplesPerPixel == 1 && (bps == 1 || bps == 2 || bps == 4 || bps == 8);
        case PHOTOMETRIC_RGB: return l.samplesPerPixel >= 3 && (bps == 8 || bps == 16);
        default: return false;
    }
}

// Grey, palette and RGB rows in strips, read one scanline at a time.
bool readScanlines(TIFF* t, const Layout& l, std::size_t stride, std::vector<std::uint8_t>& bits) {
    const tmsize_t lineSize = TIFFScanlineSize(t);
    // Bits rounded up to whole bytes: 13 pixels of one 4-bit sample need (52 + 7) / 8 = 7. A
    // shorter scanline would let SampleReader run past the buffer.
    const std::uint64_t needed = (std::uint64_t{l.width} * l.samplesPerPixel * l.bitsPerSample + 7) / 8;
    if (lineSize <= 0 || static_cast<std::uint64_t>(lineSize) < needed) return false;

    tagRGBQUAD palette[kMaxPaletteEntries] = {};
    if (l.photometric == PHOTOMETRIC_PALETTE) {
        std::uint16_t *red = nullptr, *green = nullptr, *blue = nullptr;
        // The three arrays belong to libtiff and are not freed here.
        if (!TIFFGetField(t, TIFFTAG_COLORMAP, &red, &green, &blue) || !red || !green || !blue) return false;
        const unsigned entries = 1u << l.bitsPerSample;
        // Maps are 16-bit by the format, but some writers store 8-bit values in them.
        const bool wide = std::any_of(red, red + entries, [](auto v) { return v > 255; }) ||
                          std::any_of(green, green + entries, [](auto v) { return v > 255; }) ||
                          std::any_of(blue, blue + entries, [](auto v) { return v > 255; });
        // 257 takes 65535 to 255; 8-bit values are used as they are. One large value in any of the
        // maps makes all three count as 16-bit.
        const unsigned divisor = wide ? 257 : 1;
        for (unsigned i = 0; i < entries; ++i)
            palette[i] = tagRGBQUAD{static_cast<std::uint8_t>(blue[i] / divisor),
                                    static_cast<std::uint8_t>(green[i] / divisor),
                                    static_cast<std::uint8_t>(red[i] / divisor), 0};
    }

    std::vector<std::uint8_t> line(static_cast<std::size_t>(lineSize));
    for (std::uint32_t y = 0; y < l.height; ++y) {
        // A single unreadable row fails the whole picture; the caller then drops the partly filled
        // buffer.
        if (TIFFReadScanline(t, line.data(), y, 0) < 0) return false;
        const SampleReader samples(line.data(), l);
        std::uint8_t* dst = bits.data() + std::size_t{l.height - 1 - y} * stride;
        for (std::uint32_t x = 0; x < l.width; ++x, dst += 3) {
            switch (l.photometric) {
                // Zero means white here, so the level is inverted.
                case PHOTOMETRIC_MINISWHITE: dst[0] = dst[1] = dst[2] = 255 - samples.level(x, 0); break;
                case PHOTOMETRIC_MINISBLACK: dst[0] = dst[1] = dst[2] = samples.level(x, 0); break;
                case PHOTOMETRIC_PALETTE: {
                    const tagRGBQUAD& c = palette[samples.raw(x, 0)];
                    dst[0] = c.rgbBlue, dst[1] = c.rgbGreen, dst[2] = c.rgbRed;
                    break;
                }
                default:  // RGB, any extra samples (alpha) ignored
                    dst[0] = samples.level(x, 2), dst[1] = samples.level(x, 1), dst[2] = samples.level(x, 0);
            }
        }
    }
    return true;
}

// Every other layout libtiff knows (tiles, separate planes, YCbCr, CMYK, ...) through its RGBA
// rendering, which it already delivers bottom row first.
bool readThroughRgba(TIFF* t, const Layout& l, std::size_t stride, std::vector<std::uint8_t>& bits) {
    char message[1024] = {};
    if (!TIFFRGBAImageOK(t, message)) return false;
    // The raster takes 4 bytes a pixel against 3 in the DIB, so a picture that passed the 24-bit
    // check can still be too large here.
    if (!dibImageBytes(l.width, l.height, 32)) return false;
    // Every pixel is written by the reader: no need to clear the raster first.
    std::unique_ptr<std::uint32_t[]> raster(new std::uint32_t[std::size_t{l.width} * l.height]);
    // The final 1 makes libtiff stop at the first error instead of going on with damaged data.
    if (!TIFFReadRGBAImageOriented(t, l.width, l.height, raster.get(), ORIENTATION_BOTLEFT, 1)) return false;
    for (std::uint32_t y = 0; y < l.height; ++y) {
        const std::uint32_t* src = raster.get() + std::size_t{y} * l.width;
        // Both sides run bottom row first, so no flip is needed, unlike in readScanlines. The
        // raster's alpha is dropped.
        std::uint8_t* dst = bits.data() + std::size_t{y} * stride;
        for (std::uint32_t x = 0; x < l.width; ++x, dst += 3) {
            dst[0] = static_cast<std::uint8_t>(TIFFGetB(src[x]));
            dst[1] = static_cast<std::uint8_t>(TIFFGetG(src[x]));
            dst[2] = static_cast<std::uint8_t>(TIFFGetR(src[x]));
        }
    }
    return true;
}

}  // namespace

int g_intfunTiffDataToDIB(std::span<const std::uint8_t> data, int zoom, int resolution, int imageDpi, int width,
                          int height, int stretch, int& outWidth, int& outHeight, Dib& out) {
    // Every early return below leaves out empty as set here, and outWidth and outHeight unchanged.
    out = Dib{};
    // Declared before the handle so that it is destroyed after it.
    TiffMemStream stream{data.data(), data.size(), 0};
    TiffHandle tif = tiffMemOpen(stream);
    if (!tif) return 0;
    TIFF* t = tif.get();

    Layout l;
    if (!TIFFGetField(t, TIFFTAG_IMAGEWIDTH, &l.width) || !TIFFGetField(t, TIFFTAG_IMAGELENGTH, &l.height)) return 0;
    // These three tags may be absent; libtiff then supplies the format's default.
    TIFFGetFieldDefaulted(t, TIFFTAG_BITSPERSAMPLE, &l.bitsPerSample);
    TIFFGetFieldDefaulted(t, TIFFTAG_SAMPLESPERPIXEL, &l.samplesPerPixel);
    TIFFGetFieldDefaulted(t, TIFFTAG_PLANARCONFIG, &l.planar);
    // Read without a default, so that a file lacking the tag is told apart and sent to the RGBA
    // route.
    l.hasPhotometric = TIFFGetField(t, TIFFTAG_PHOTOMETRIC, &l.photometric) != 0;

    const auto stride = dibRowStride(l.width, 24);
    const auto total = dibImageBytes(l.width, l.height, 24);
    // The sizes come from the file, so they are checked before anything is allocated from them.
    if (!stride || !total) return 0;
    const auto size = drawnImageSize(static_cast<int>(l.width), static_cast<int>(l.height), zoom, resolution,
                                     imageDpi, width, height, stretch);
    if (!size) return 0;

    // Zeroed so that the padding at the end of each row has a fixed value.
    std::vector<std::uint8_t> bits(*total, 0);
    const bool ok = decodableByScanline(t, l) ? readScanlines(t, l, *stride, bits) : readThroughRgba(t, l, *stride, bits);
    if (!ok) return 0;

    out.info.bmiHeader = BitmapInfoHeader{40, static_cast<std::int32_t>(l.width), static_cast<std::int32_t>(l.height),
                                          1, 24, kBiRgb, static_cast<std::uint32_t>(*total), 0, 0, 0, 0};
    out.bits = std::move(bits);
    outWidth = size->width;
    outHeight = size->height;
    return 0;
}

}  // namespace rpt::image
