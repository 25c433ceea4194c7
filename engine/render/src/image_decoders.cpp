// JPEG, PNG and TIFF pictures decoded into DIBs and stretched onto a DC by the fit rule. The
// libraries decode; this is the glue between their output and the back end.
#include <tiffio.h>

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <memory>

#include "base/bytes.h"
#include "engine/render/backend.h"
#include "engine/render/images.h"
#include "engine/render/offscreen.h"
#include "image/djpeg.h"
#include "image/readpng.h"
#include "image/tiffdib.h"
#include "platform/sjis.h"

namespace rpt::engine::render {

namespace {

using image::BitmapInfoHeader;
using image::Dib;

// A file read whole for a decoder: -2 when it cannot be opened, -3 when it is beyond the bounds.
int readForDecoder(const char* path, std::vector<std::uint8_t>& bytes) {
    // Success is 0, so callers can pass any other result straight on. An oversized file shares its
    // code with one that does not decode.
    switch (readImageFile(path, bytes)) {
        case FileRead::Ok: return 0;
        case FileRead::NotOpened: return kImageNoFile;
        case FileRead::TooLarge: return kImageUndecodable;
    }
    return kImageUndecodable;
}

// Draws a DIB of any drawable layout as 24 bits; the stretch's result is not inspected.
int drawExpanded(EngineContext& ctx, Handle dc, const Dib& dib, const ImagePlacement& at) {
    if (dib.header().biBitCount == 24) {
        stretchDib24(ctx, dc, dib, at);
        return kImageDrawn;
    }
    // stretchDib24 draws nothing for other bit counts, so they are widened first. A 24-bit picture
    // skips this step and its second copy of the pixels.
    const auto wide = image::expandDibTo24(dib);
    if (!wide) return kImageUndecodable;
    stretchDib24(ctx, dc, *wide, at);
    return kImageDrawn;
}

}  // namespace

// ---- JPEG ---------------------------------------------------------------------------------

int g_intfunDrawJpegData(EngineContext& ctx, std::span<const std::uint8_t> data, Handle dc, const ImagePlacement& at) {
    image::JpegBmp bmp;
    // Grey and colour pictures only: CMYK and YCCK are refused by the decoder.
    if (image::jpegDataToBmp(data, bmp) != 0) return kImageUndecodable;
    // The rows are moved rather than copied, so the decoded picture is held once. The info goes
    // along whole because its colour table is needed when the rows are not 24-bit.
    Dib dib;
    dib.info = bmp.info;
    dib.bits = std::move(bmp.bits);
    return drawExpanded(ctx, dc, dib, at);
}

// The file is read whole and takes the same path as bytes in memory. A read failure returns before
// the DC is touched.
int g_intfunDrawJpegFile(EngineContext& ctx, const char* path, Handle dc, const ImagePlacement& at) {
    std::vector<std::uint8_t> bytes;
    if (const int rc = readForDecoder(path, bytes); rc != 0) return rc;
    return g_intfunDrawJpegData(ctx, bytes, dc, at);
}

// Both sizes are zeroed first, so they stay 0 on every failure. The file is still read whole,
// which makes the size bound of readImageFile apply to this query too.
int getImageSize_JPEG(const char* path, std::int32_t& width, std::int32_t& height) {
    width = height = 0;
    std::vector<std::uint8_t> bytes;
    if (const int rc = readForDecoder(path, bytes); rc != 0) return rc;
    std::uint32_t w = 0, h = 0;
    if (image::jpegDataSize(bytes, w, h) != 0) return kImageUndecodable;
    width = static_cast<std::int32_t>(w);
    height = static_cast<std::int32_t>(h);
    return 0;
}

// ---- PNG ----------------------------------------------------------------------------------

namespace {

// One channel over the background: t = c x a + bg x (255 - a) + 128, then (t + t / 256) / 256.
std::uint8_t blendChannel(unsigned colour, unsigned background, unsigned alpha) {
    // This divides by 255 with rounding and without a real division by 255. Colour 200 over 100 at
    // alpha 128 gives t = 38428, then (38428 + 150) / 256 = 150. The largest t is 255 * 255 + 128
    // = 65153, so the 16-bit mask cuts nothing off.
    const unsigned t = (colour * alpha + background * (255 - alpha) + 128) & 0xFFFF;
    return static_cast<std::uint8_t>((t + t / 256) / 256);
}

// The rows pointer is borrowed: nothing here frees it, and its buffer must stay valid until
// drawing ends. Rows hold red, green, blue and, with four channels, alpha, while bg is kept in the
// DIB's order. Rows are stepped by rowBytes, not by width times channels.
struct PngPixels {
    const std::uint8_t* rows = nullptr;
    std::size_t rowBytes = 0;
    int channels = 3;
    int width = 0, height = 0;
    std::uint8_t bg[3] = {255, 255, 255};  // blue, green, red
};

// A 1-bit packed DIB of the mask rows (top-down, white where the picture is drawn).
std::vector<std::uint8_t> packedMask(const std::vector<std::uint8_t>& bits, int width, int height) {
    // The layout is a 40-byte header, two 4-byte colour entries and then the rows, which must
    // already have the DIB's padded 1-bit stride. The zero fill supplies the header fields not
    // stored below and leaves entry 0 black.
    std::vector<std::uint8_t> dib(40 + 8 + bits.size(), 0);
    storeLE<std::uint32_t>(dib.data(), 40);
    storeLE<std::int32_t>(dib.data() + 4, width);
    // The negative height marks the rows as top-down, matching the order in which the mask is
    // built.
    storeLE<std::int32_t>(dib.data() + 8, -height);
    storeLE<std::uint16_t>(dib.data() + 12, 1);
    storeLE<std::uint16_t>(dib.data() + 14, 1);
    storeLE<std::uint32_t>(dib.data() + 32, 2);
    dib[44] = dib[45] = dib[46] = 0xFF;  // entry 1 white
    std::copy(bits.begin(), bits.end(), dib.begin() + 48);
    return dib;
}

// Composites the rows over the background into a top-down 24-bit picture and draws it, through
// a mask of the fully opaque pixels when one is wanted.
int m_intfunDrawPngBitmap(EngineContext& ctx, Handle dc, const PngPixels& png, int transCount,
                          const ImagePlacement& at, int& flushFlag, DrawnRect& drawn) {
    // All three results are tested before use, since each is dereferenced further down. The size
    // comes from the same fitImage call that stretchDib24 makes, so both ways of drawing cover the
    // same area.
    const auto size = fitImage(png.width, png.height, at.zoom, at.deviceDpi, at.imageDpi, at.width, at.height);
    const auto stride = image::dibRowStride(png.width, 24);
    const auto total = image::dibImageBytes(png.width, png.height, 24);
    if (!size || !stride || !total) {
        flushFlag = 0;
        return kImageUndecodable;
    }
    // The flag comes in as a request and goes out as a result. It stays 1 only when the mask blit
    // went through and drawn was filled in; each other way out sets it to 0, which keeps the
    // caller from flushing a rectangle that was never set.
    const bool useMask = flushFlag == 1 && transCount > 0 && ctx.platformId == kPlatformIdNt;
    if (!useMask) flushFlag = 0;
    const auto maskStride = image::dibRowStride(png.width, 1);
    std::vector<std::uint8_t> mask;
    if (useMask) mask.assign(*maskStride * static_cast<std::size_t>(png.height), 0);

    Dib dib;
    // With a negative height the rows can be written in the order the decoder gives them. Bytes
    // that pad a row keep the zero from the resize.
    dib.info.bmiHeader = BitmapInfoHeader{40, png.width, -png.height, 1, 24, image::kBiRgb, 0, 0, 0, 0, 0};
    dib.bits.resize(*total);
    for (int y = 0; y < png.height; ++y) {
        const std::uint8_t* src = png.rows + static_cast<std::size_t>(y) * png.rowBytes;
        std::uint8_t* dst = dib.bits.data() + static_cast<std::size_t>(y) * *stride;
        for (int x = 0; x < png.width; ++x, src += png.channels, dst += 3) {
            // Pictures without an alpha channel count as fully opaque, so each of their pixels
            // would set its mask bit.
            const unsigned alpha = png.channels == 4 ? src[3] : 255;
            if (alpha == 255) {
                dst[0] = src[2], dst[1] = src[1], dst[2] = src[0];
                // The leftmost pixel is the highest bit: x = 10 sets 0x80 >> 2 = 0x20 in byte 1 of
                // the row. Only alpha 255 gets here, so blended pixels stay out of the mask blit,
                // and their blended colour shows only in the plain stretch.
                if (useMask) mask[static_cast<std::size_t>(y) * *maskStride + x / 8] |= static_cast<std::uint8_t>(0x80 >> (x % 8));
            } else if (alpha == 0) {
                dst[0] = png.bg[0], dst[1] = png.bg[1], dst[2] = png.bg[2];
            } else {
                dst[0] = blendChannel(src[2], png.bg[0], alpha);
                dst[1] = blendChannel(src[1], png.bg[1], alpha);
                dst[2] = blendChannel(src[0], png.bg[2], alpha);
            }
        }
    }
    // Without a mask the whole rectangle is painted, with the background colour already worked
    // into the transparent pixels.
    if (!useMask) {
        stretchDib24(ctx, dc, dib, at);
        return kImageDrawn;
    }

    // PlgBlt takes the upper left, upper right and lower left corners and derives the fourth, so
    // these three describe an upright rectangle of the fitted size.
    const Point corners[3] = {{at.x, at.y}, {at.x + size->width, at.y}, {at.x, at.y + size->height}};
    // A failure here shows only in the cleared flag; the return code stays kImageDrawn.
    if (!drawThroughMask(ctx, dc, dib.bits, png.width, png.height, mask, corners)) {
        flushFlag = 0;
        return kImageDrawn;
    }
    drawn = DrawnRect{at.x, at.y, size->width, size->height};
    return kImageDrawn;
}

}  // namespace

// The colour rows must be 24-bit and top-down, and the mask rows 1-bit with DIB padding, both for
// the same width and height. False means that the bitmaps could not be set up and nothing was
// blitted; the result of the blit itself is not inspected.
bool drawThroughMask(EngineContext& ctx, Handle dc, std::span<const std::uint8_t> rows24, int width, int height,
                     const std::vector<std::uint8_t>& maskRows, const Point corners[3]) {
    // The picture at its pixel size in a memory bitmap, then a parallelogram blit that copies
    // only the pixels the mask sets.
    Surface& s = surface();
    Handle bitmap = 0, replaced = 0;
    const Handle mem = CreateMemoryDC(ctx, width, height, &bitmap, &replaced);
    const Handle maskBitmap = mem ? s.createBitmap(width, height, 1) : 0;
    // The tests run in order of creation, so a failure at any step releases just what exists by
    // then. The mask bitmap counts as unusable when no scan line was stored.
    if (!mem || !maskBitmap || s.setDIBits(maskBitmap, packedMask(maskRows, width, height)) <= 0) {
        if (maskBitmap) s.deleteObject(maskBitmap);
        if (mem) DeleteMemoryDC(mem, bitmap, replaced);
        return false;
    }
    s.setStretchBltMode(mem, kBlackOnWhite);
    g_intfunSetStretchBltMode(ctx, dc, kBlackOnWhite);
    // This copy is one to one; scaling to the target size is left to the parallelogram blit, where
    // picture and mask are scaled together.
    s.stretchDIBits(mem, 0, 0, width, height, rows24, width, height, kSrcCopy);
    g_intfunPlgBlt(ctx, dc, corners, mem, 0, 0, width, height, maskBitmap, 0, 0);
    s.deleteObject(maskBitmap);
    DeleteMemoryDC(mem, bitmap, replaced);
    return true;
}

// The reader is used in a fixed order: header, background, transparency count, pixels, cleanup,
// drawing. It stays in scope to the end because the rows it decoded are still read while drawing.
// Every failure clears flushFlag before returning.
int g_intfunDrawPngData(EngineContext& ctx, std::span<const std::uint8_t> data, Handle dc, const ImagePlacement& at,
                        int& flushFlag, DrawnRect& drawn) {
    image::PngReader reader;
    std::uint32_t width = 0, height = 0;
    if (image::readpng_init(reader, nullptr, data, width, height) != 0) {
        flushFlag = 0;
        return kImageUndecodable;
    }
    PngPixels png;
    // White is the starting colour and stands unless the call writes another one. A result of 2 is
    // the only one that ends the drawing.
    std::uint8_t r = 255, g = 255, b = 255;
    if (image::readpng_get_bgcolor(reader, r, g, b) == 2) {
        flushFlag = 0;
        return kImageUndecodable;
    }
    png.bg[0] = b, png.bg[1] = g, png.bg[2] = r;
    // The size is checked before the pixels are decoded, so a picture beyond the bounds costs no
    // decoding.
    if (!image::dibImageBytes(width, height, 24)) {
        flushFlag = 0;
        return kImageUndecodable;
    }
    // Counted before decoding: expanding the transparency into alpha drops the chunk's entries.
    const int transCount = image::readpng_get_transindex(reader);
    png.rows = image::readpng_get_image(reader, 2.2, png.channels, png.rowBytes);
    // Cleanup runs whether or not decoding worked, so it comes before the null test. It is passed
    // false because png.rows is read afterwards; the size query below has no rows to keep and
    // passes true.
    image::readpng_cleanup(reader, false);
    if (!png.rows) {
        flushFlag = 0;
        return kImageUndecodable;
    }
    png.width = static_cast<int>(width);
    png.height = static_cast<int>(height);
    return m_intfunDrawPngBitmap(ctx, dc, png, transCount, at, flushFlag, drawn);
}

int g_intfunDrawPngFile(EngineContext& ctx, const char* path, Handle dc, const ImagePlacement& at, int& flushFlag,
                        DrawnRect& drawn) {
    std::vector<std::uint8_t> bytes;
    // The flag is cleared here as well, so a caller that looks only at the flag sees no flush
    // wanted after a failed read.
    if (const int rc = readForDecoder(path, bytes); rc != 0) {
        flushFlag = 0;
        return rc;
    }
    return g_intfunDrawPngData(ctx, bytes, dc, at, flushFlag, drawn);
}

// Unlike the JPEG and TIFF queries, this one hands the open file to the reader instead of loading
// it whole, so the bound on file size is not applied. A null, empty or unconvertible path counts
// as a missing file.
int getImageSize_PNG(const char* path, std::int32_t& width, std::int32_t& height) {
    width = height = 0;
    const auto utf8 = path ? platform::sjisToUtf8(path) : std::nullopt;
    if (!utf8 || utf8->empty()) return kImageNoFile;
    std::FILE* f = std::fopen(utf8->c_str(), "rb");
    if (!f) return kImageNoFile;
    image::PngReader reader;
    std::uint32_t w = 0, h = 0;
    const int rc = image::readpng_init(reader, f, {}, w, h);
    // The reader was given f, so it is cleaned up before the file is closed. The result is tested
    // only after both, so failure and success release the same things.
    image::readpng_cleanup(reader, true);
    std::fclose(f);
    if (rc != 0) return kImageUndecodable;
    width = static_cast<std::int32_t>(w);
    height = static_cast<std::int32_t>(h);
    return 0;
}

// ---- TIFF ---------------------------------------------------------------------------------

namespace {

// libtiff stores tag values through untyped pointers, so the field widths must match the tags: 32
// bits for the two sizes, 16 bits for the others. Changing a type here would corrupt neighbouring
// memory.
struct TiffLayout {
    std::uint32_t width = 0, height = 0;
    std::uint16_t bitsPerSample = 1, samplesPerPixel = 1, photometric = 0, planar = PLANARCONFIG_CONTIG;
    int bitCount = 0;
};

// The layouts whose rows fit a DIB unchanged (1, 4 or 8 bits of one sample, 8-bit RGB with or
// without a fourth sample); every other one is refused.
bool drawableLayout(TIFF* t, const TiffLayout& l) {
    // The rows are fetched with TIFFReadScanline, which does not serve tiled files. Separate
    // planes would deliver one sample per row instead of whole pixels.
    if (TIFFIsTiled(t) || l.planar != PLANARCONFIG_CONTIG) return false;
    if (l.samplesPerPixel == 1)
        return (l.bitsPerSample == 1 || l.bitsPerSample == 4 || l.bitsPerSample == 8) &&
               (l.photometric == PHOTOMETRIC_MINISWHITE || l.photometric == PHOTOMETRIC_MINISBLACK ||
                l.photometric == PHOTOMETRIC_PALETTE);
    return l.bitsPerSample == 8 && (l.samplesPerPixel == 3 || l.samplesPerPixel == 4) && l.photometric == PHOTOMETRIC_RGB;
}

// The colour table: the palette (16-bit when any value reaches 256, else the low bytes), or a
// grey ramp, reversed when white is zero.
bool fillColourTable(TIFF* t, const TiffLayout& l, Dib& dib) {
    // RGB rows carry their own colours, so there is no table to fill and that counts as success.
    if (l.samplesPerPixel != 1) return true;
    const unsigned entries = 1u << l.bitsPerSample;
    if (l.photometric == PHOTOMETRIC_PALETTE) {
        std::uint16_t *red = nullptr, *green = nullptr, *blue = nullptr;
        if (!TIFFGetField(t, TIFFTAG_COLORMAP, &red, &green, &blue) || !red || !green || !blue) return false;
        auto wide = [&](const std::uint16_t* a) { return std::any_of(a, a + entries, [](std::uint16_t v) { return v >= 256; }); };
        const bool sixteen = wide(red) || wide(green) || wide(blue);
        auto level = [&](std::uint16_t v) {
            // A 16-bit level is scaled down: 65535 becomes 255 and 32768 becomes 127. The choice
            // is made once for all three channels, so a dark channel with only small values is
            // scaled like the others.
            return static_cast<std::uint8_t>(sixteen ? std::uint32_t{v} * 255 / 65535 : v & 0xFF);
        };
        for (unsigned i = entries; i-- > 0;)
            dib.info.bmiColors[i] = image::tagRGBQUAD{level(blue[i]), level(green[i]), level(red[i]), 0};
        return true;
    }
    // The step is 255, 17 or 1 for 1, 4 or 8 bits, so the last entry lands exactly on the end of
    // the ramp. With 4 bits and white as zero, entry 3 is 255 - 51 = 204.
    const unsigned step = 255 / (entries - 1);
    for (unsigned i = 0; i < entries; ++i) {
        const auto v = static_cast<std::uint8_t>(l.photometric == PHOTOMETRIC_MINISWHITE ? 255 - i * step : i * step);
        dib.info.bmiColors[i] = image::tagRGBQUAD{v, v, v, 0};
    }
    return true;
}

// Fills dib with bottom-up rows and returns 0, or an error code with dib possibly half filled.
// kImageNoFile here means that libtiff did not open the bytes; drawTiffBytes decides what the
// caller gets to see.
int decodeTiff(std::span<const std::uint8_t> data, Dib& dib) {
    // The stream is declared before the handle, so it is destroyed after it.
    image::TiffMemStream stream{data.data(), data.size(), 0};
    image::TiffHandle handle = image::tiffMemOpen(stream);
    if (!handle) return kImageNoFile;
    TIFF* t = handle.get();
    TiffLayout l;
    if (!TIFFGetField(t, TIFFTAG_IMAGEWIDTH, &l.width) || !TIFFGetField(t, TIFFTAG_IMAGELENGTH, &l.height))
        return kImageUndecodable;
    TIFFGetFieldDefaulted(t, TIFFTAG_BITSPERSAMPLE, &l.bitsPerSample);
    TIFFGetFieldDefaulted(t, TIFFTAG_SAMPLESPERPIXEL, &l.samplesPerPixel);
    TIFFGetFieldDefaulted(t, TIFFTAG_PLANARCONFIG, &l.planar);
    // The other layout tags fall back to defaults, but without this one it is unknown how samples
    // map to colours, so the picture is refused.
    if (!TIFFGetField(t, TIFFTAG_PHOTOMETRIC, &l.photometric)) return kImageUndecodable;
    if (!drawableLayout(t, l)) return kImageUndecodable;
    l.bitCount = l.bitsPerSample * l.samplesPerPixel;

    const auto stride = image::dibRowStride(l.width, l.bitCount);
    const auto total = image::dibImageBytes(l.width, l.height, l.bitCount);
    if (!stride || !total) return kImageUndecodable;
    const tmsize_t scanline = TIFFScanlineSize(t);
    // Bits are rounded up to whole bytes: 10 pixels at 1 bit need 2 bytes, at 24 bits 30.
    const std::uint64_t needed = (std::uint64_t{l.width} * l.bitCount + 7) / 8;
    // Each row copies needed bytes out of the line buffer, so a shorter scanline would be read
    // past its end. The upper limit keeps the buffer's size tied to the picture's width. The sign
    // is tested first, because the casts would turn a negative size into a huge one.
    if (scanline <= 0 || static_cast<std::uint64_t>(scanline) < needed || static_cast<std::uint64_t>(scanline) > *stride + 64)
        return kImageUndecodable;

    dib.info.bmiHeader = BitmapInfoHeader{40, static_cast<std::int32_t>(l.width), static_cast<std::int32_t>(l.height), 1,
                                          static_cast<std::uint16_t>(l.bitCount), image::kBiRgb,
                                          static_cast<std::uint32_t>(*total), 2834, 2834, 0, 0};
    if (!fillColourTable(t, l, dib)) return kImageUndecodable;
    dib.bits.assign(*total, 0);
    std::vector<std::uint8_t> line(static_cast<std::size_t>(scanline));
    // This is 0 for 1 and 4 bits and 1 for 8 bits, so the swap below runs only for RGB rows.
    const std::size_t bytesPerPixel = static_cast<std::size_t>(l.bitCount) / 8;
    // Rows are read strictly in order, as libtiff needs for compressed data without random access.
    // One unreadable row discards the whole picture.
    for (std::uint32_t y = 0; y < l.height; ++y) {
        if (TIFFReadScanline(t, line.data(), y, 0) < 0) return kImageUndecodable;
        std::uint8_t* dst = dib.bits.data() + std::size_t{l.height - 1 - y} * *stride;  // bottom row first
        std::memcpy(dst, line.data(), static_cast<std::size_t>(needed));
        // Only the first and third byte trade places; a fourth sample keeps its position.
        if (bytesPerPixel >= 3)  // red, green, blue to the DIB's blue, green, red
            for (std::uint32_t x = 0; x < l.width; ++x) std::swap(dst[x * bytesPerPixel], dst[x * bytesPerPixel + 2]);
    }
    return 0;
}

}  // namespace

int drawTiffBytes(EngineContext& ctx, std::span<const std::uint8_t> data, Handle dc, const ImagePlacement& at,
                  bool fromFile) {
    Dib dib;
    // Bytes from memory have no file that could be missing, so that code turns into
    // kImageUndecodable for them. For a file it is kept.
    if (const int rc = decodeTiff(data, dib); rc != 0) return rc == kImageNoFile && !fromFile ? kImageUndecodable : rc;
    return drawExpanded(ctx, dc, dib, at);
}

int g_intfunDrawTiffData(EngineContext& ctx, std::span<const std::uint8_t> data, Handle dc, const ImagePlacement& at) {
    return drawTiffBytes(ctx, data, dc, at, false);
}

int g_intfunDrawTiffFile(EngineContext& ctx, const char* path, Handle dc, const ImagePlacement& at) {
    std::vector<std::uint8_t> bytes;
    // Every read failure gives kImageNoFile here, even a file beyond the size bound, which the
    // JPEG and PNG versions report as undecodable.
    if (readForDecoder(path, bytes) != 0) return kImageNoFile;
    return drawTiffBytes(ctx, bytes, dc, at, true);
}

int getImageSize_TIFF(const char* path, std::int32_t& width, std::int32_t& height) {
    width = height = 0;
    std::vector<std::uint8_t> bytes;
    // In this query a file that cannot be opened gives the same code as one that is no TIFF.
    if (readForDecoder(path, bytes) != 0) return kImageUndecodable;
    image::TiffMemStream stream{bytes.data(), bytes.size(), 0};
    image::TiffHandle handle = image::tiffMemOpen(stream);
    if (!handle) return kImageUndecodable;
    std::uint32_t w = 0, h = 0;
    if (!TIFFGetField(handle.get(), TIFFTAG_IMAGEWIDTH, &w) || !TIFFGetField(handle.get(), TIFFTAG_IMAGELENGTH, &h))
        return kImageUndecodable;
    // The tags are unsigned 32-bit values. A plain cast would make 0xFFFFFFFF a width of -1, so
    // larger values stop at INT32_MAX.
    width = static_cast<std::int32_t>(std::min<std::uint32_t>(w, INT32_MAX));
    height = static_cast<std::int32_t>(std::min<std::uint32_t>(h, INT32_MAX));
    return 0;
}

}  // namespace rpt::engine::render
