/*
 * Decodes a PNG from memory or an open stream and flattens it over its background colour into a
 * 24-bit DIB. readpng_init opens the decoder and reads up to the image data, the query functions
 * look at what that found, readpng_get_image produces 8-bit RGB or RGBA rows, and readpng_cleanup
 * frees what is left. They share one PngReaderState per reader, in which a null png pointer marks
 * a decoder that is closed or has failed. libpng reports errors by jumping back to the latest
 * setjmp, where the handler closes the decoder before the function reports failure.
 */
#include "image/readpng.h"

#include <png.h>

#include <cstdlib>
#include <cstring>

#include "image/sizing.h"

namespace rpt::image {

// Everything libpng may long-jump over lives here, on the heap, never in a C++ local.
struct PngReaderState {
    png_structp png = nullptr;
    png_infop info = nullptr;
    // Outlives the decoder: destroyDecoder leaves it alone, so the pixels can still be read once
    // libpng's memory is gone.
    std::uint8_t* image = nullptr;
    png_bytepp rowTable = nullptr;
    // Borrowed from the caller and set for memory input only; the bytes must stay alive until the
    // decoder is closed.
    const std::uint8_t* data = nullptr;
    std::size_t size = 0;
    // Never passes size, so size - pos cannot wrap.
    std::size_t pos = 0;
    png_uint_32 width = 0;
    png_uint_32 height = 0;
    int bitDepth = 0;
    int colorType = 0;
};

namespace {

constexpr std::size_t kSignatureBytes = 8;
constexpr png_alloc_size_t kMaxChunkBytes = 8u << 20;

// libpng requires that an error handler not return. The message is dropped and setjmp yields 1.
void failQuietly(png_structp png, png_const_charp) { png_longjmp(png, 1); }
void ignoreWarning(png_structp, png_const_charp) {}

void readFromMemory(png_structp png, png_bytep out, png_size_t length) {
    auto* s = static_cast<PngReaderState*>(png_get_io_ptr(png));
    // png_error does not come back, so the copy below runs only when all the requested bytes
    // exist.
    if (length > s->size - s->pos) png_error(png, "read past the end of the data");
    std::memcpy(out, s->data + s->pos, length);
    s->pos += length;
}

// libpng allocates an ancillary chunk (text, profiles) at its declared length before reading
// it: such a chunk must lie inside the bytes. Image data are streamed, so a cut IDAT is left to
// the decoder.
bool ancillaryChunksInside(std::span<const std::uint8_t> data) {
    // The caller has checked that the signature's 8 bytes are there, so the unsigned subtraction
    // below starts at zero or more.
    std::size_t pos = kSignatureBytes;
    while (data.size() - pos >= 8) {
        const std::uint32_t length = png_get_uint_32(data.data() + pos);
        const std::uint8_t* type = data.data() + pos + 4;
        const bool imageData = std::memcmp(type, "IDAT", 4) == 0;
        // Beyond the 8 bytes of length and type, a chunk needs its data and a 4-byte CRC. With 20
        // bytes left, a length of 8 just fits: 12 < 12 is false. The sum is done in 64 bits
        // because a length near 2^32 would wrap in 32.
        if (data.size() - pos - 8 < std::uint64_t{length} + 4) return imageData;
        if (std::memcmp(type, "IEND", 4) == 0) break;
        pos += std::size_t{length} + 12;
    }
    // Reached at IEND or when fewer than 8 bytes remain, so data without an IEND pass this check
    // too.
    return true;
}

void destroyDecoder(PngReaderState& s) {
    // Handles a half-built decoder as well: info is still null when creating it failed.
    if (s.png) png_destroy_read_struct(&s.png, s.info ? &s.info : nullptr, nullptr);
    s.png = nullptr;
    s.info = nullptr;
    std::free(s.rowTable);
    s.rowTable = nullptr;
}

}  // namespace

PngReader::PngReader() : state_(new PngReaderState) {}
PngReader::~PngReader() {
    // The state has no destructor of its own, so deleting it alone would leak the decoder and the
    // pixels.
    readpng_cleanup(*this, true);
    delete state_;
}

// Returns 0 on success, 1 when the signature is absent or cut short, 2 when the PNG is refused, 4
// when libpng's structures cannot be created. The width and height are written only on success. A
// FILE must stand at the signature and is not closed here.
int readpng_init(PngReader& reader, std::FILE* file, std::span<const std::uint8_t> data, std::uint32_t& width,
                 std::uint32_t& height) {
    PngReaderState& s = *reader.state();
    // A reader can be reused: the previous picture goes first, so pointers from an earlier
    // readpng_get_image become invalid.
    readpng_cleanup(reader, true);
    png_byte sig[kSignatureBytes];
    if (file) {
        if (std::fread(sig, 1, kSignatureBytes, file) != kSignatureBytes) return 1;
    } else {
        if (data.size() < kSignatureBytes) return 1;
        std::memcpy(sig, data.data(), kSignatureBytes);
    }
    if (png_sig_cmp(sig, 0, kSignatureBytes) != 0) return 1;
    // A stream cannot be scanned ahead like this; for it, the chunk limit set below is the bound.
    if (!file && !ancillaryChunksInside(data)) return 2;

    s.png = png_create_read_struct(PNG_LIBPNG_VER_STRING, &s, failQuietly, ignoreWarning);
    if (!s.png) return 4;
    s.info = png_create_info_struct(s.png);
    if (!s.info) {
        destroyDecoder(s);
        return 4;
    }
    if (setjmp(png_jmpbuf(s.png))) {
        destroyDecoder(s);
        return 2;
    }
    // A picture wider or higher than this makes png_read_info fail, which ends in the handler
    // above with code 2.
    png_set_user_limits(s.png, kMaxImageDimension, kMaxImageDimension);
    png_set_chunk_malloc_max(s.png, kMaxChunkBytes);
    if (file) {
        png_init_io(s.png, file);
    } else {
        s.data = data.data();
        s.size = data.size();
        s.pos = kSignatureBytes;
        png_set_read_fn(s.png, &s, readFromMemory);
    }
    // The signature was consumed above for both sources, so libpng must be told to start at the
    // first chunk.
    png_set_sig_bytes(s.png, kSignatureBytes);
    png_read_info(s.png, s.info);
    png_get_IHDR(s.png, s.info, &s.width, &s.height, &s.bitDepth, &s.colorType, nullptr, nullptr, nullptr);
    width = s.width;
    height = s.height;
    return 0;
}

// Returns 0 with the colour, 1 when the file names none, 2 when the decoder is closed or fails.
// With 1 or 2 the caller's values are left as they were.
int readpng_get_bgcolor(PngReader& reader, std::uint8_t& red, std::uint8_t& green, std::uint8_t& blue) {
    PngReaderState& s = *reader.state();
    if (!s.png) return 2;
    // The jump point set in readpng_init died when that call returned, so this function needs its
    // own.
    if (setjmp(png_jmpbuf(s.png))) {
        destroyDecoder(s);
        return 2;
    }
    png_color_16p bg = nullptr;
    if (!png_get_valid(s.png, s.info, PNG_INFO_bKGD) || !png_get_bKGD(s.png, s.info, &bg) || !bg) return 1;
    // Palette pictures carry the colour bit too and take the RGB branches; libpng has already
    // looked up their background in the palette.
    const bool grey = (s.colorType & PNG_COLOR_MASK_COLOR) == 0;
    if (grey) {
        std::uint8_t level;
        if (s.bitDepth == 16) {
            level = static_cast<std::uint8_t>(bg->gray >> 8);
        } else if (s.bitDepth < 8) {
            // Stretches the level to the full 8-bit range: at 4 bits maxLevel is 15 and the factor
            // 17, so level 9 becomes 153 and 15 becomes 255.
            const unsigned maxLevel = (1u << s.bitDepth) - 1;
            level = static_cast<std::uint8_t>((bg->gray & maxLevel) * (255 / maxLevel));
        } else {
            level = static_cast<std::uint8_t>(bg->gray & 0xFF);
        }
        red = green = blue = level;
    } else if (s.bitDepth == 16) {
        red = static_cast<std::uint8_t>(bg->red >> 8);
        green = static_cast<std::uint8_t>(bg->green >> 8);
        blue = static_cast<std::uint8_t>(bg->blue >> 8);
    } else {
        red = static_cast<std::uint8_t>(bg->red & 0xFF);
        green = static_cast<std::uint8_t>(bg->green & 0xFF);
        blue = static_cast<std::uint8_t>(bg->blue & 0xFF);
    }
    return 0;
}

// Returns the rows, top row first, or nullptr on failure. The reader keeps ownership: the pointer
// holds until the image is released, the reader is reused or destroyed, or this is called again.
const std::uint8_t* readpng_get_image(PngReader& reader, double displayExponent, int& channels,
                                      std::size_t& rowBytes) {
    PngReaderState& s = *reader.state();
    if (!s.png) return nullptr;
    std::free(s.image);
    s.image = nullptr;
    if (setjmp(png_jmpbuf(s.png))) {
        std::free(s.image);
        s.image = nullptr;
        destroyDecoder(s);
        return nullptr;
    }
    // These requests bring each colour type to 3 or 4 channels of 8 bits: palettes and small greys
    // are expanded, tRNS becomes an alpha channel, 16 bits lose their low byte and grey is
    // tripled.
    if (s.colorType == PNG_COLOR_TYPE_PALETTE) png_set_expand(s.png);
    if (s.colorType == PNG_COLOR_TYPE_GRAY && s.bitDepth < 8) png_set_expand(s.png);
    if (png_get_valid(s.png, s.info, PNG_INFO_tRNS)) png_set_expand(s.png);
    if (s.bitDepth == 16) png_set_strip_16(s.png);
    if (s.colorType == PNG_COLOR_TYPE_GRAY || s.colorType == PNG_COLOR_TYPE_GRAY_ALPHA) png_set_gray_to_rgb(s.png);
    double fileGamma = 0;
    if (png_get_gAMA(s.png, s.info, &fileGamma)) png_set_gamma(s.png, displayExponent, fileGamma);
    png_set_interlace_handling(s.png);
    // The requests above show in the row size and channel count only after this call, so both are
    // read below it.
    png_read_update_info(s.png, s.info);

    const std::size_t bytesPerRow = png_get_rowbytes(s.png, s.info);
    const int ch = png_get_channels(s.png, s.info);
    if ((ch != 3 && ch != 4) || bytesPerRow < std::size_t{s.width} * ch) png_error(s.png, "unexpected layout");
    // Dividing the limit avoids the overflow that multiplying bytesPerRow by height could cause;
    // the zero test must come first.
    if (s.height == 0 || bytesPerRow > kMaxDibBytes / s.height) png_error(s.png, "image too large");

    s.image = static_cast<std::uint8_t*>(std::malloc(bytesPerRow * s.height));
    s.rowTable = static_cast<png_bytepp>(std::malloc(sizeof(png_bytep) * s.height));
    // Either pointer may be set here; both sit in the state, so the handler frees whichever was
    // obtained.
    if (!s.image || !s.rowTable) png_error(s.png, "out of memory");
    for (png_uint_32 i = 0; i < s.height; ++i) s.rowTable[i] = s.image + i * bytesPerRow;
    png_read_image(s.png, s.rowTable);
    // Reads the chunks after the image data, so an error there also rejects the picture.
    png_read_end(s.png, nullptr);
    std::free(s.rowTable);
    s.rowTable = nullptr;
    channels = ch;
    rowBytes = bytesPerRow;
    return s.image;
}

// Counts the tRNS entries, 0 when there are none. It needs the open decoder, so it has to run
// before readpng_cleanup.
int readpng_get_transindex(PngReader& reader) {
    PngReaderState& s = *reader.state();
    if (!s.png || !s.info) return 0;
    png_bytep alpha = nullptr;
    int count = 0;
    png_color_16p colour = nullptr;
    if (!png_get_valid(s.png, s.info, PNG_INFO_tRNS)) return 0;
    if (png_get_tRNS(s.png, s.info, &alpha, &count, &colour) == 0) return 0;
    // A grey or RGB picture's tRNS names one colour: one entry.
    return s.colorType == PNG_COLOR_TYPE_PALETTE ? count : 1;
}

void readpng_cleanup(PngReader& reader, bool releaseImage) {
    PngReaderState& s = *reader.state();
    if (releaseImage) {
        std::free(s.image);
        s.image = nullptr;
    }
    destroyDecoder(s);
}

namespace {

// Blends one channel over the background: (c·a + bg·(255−a) + 128) / 255, rounded.
inline std::uint8_t blend(unsigned colour, unsigned background, unsigned alpha) {
    // Divides by 255 without a division. Colour 200 over 100 at alpha 128 gives t = 38428, then
    // (38428 + 150) >> 8 = 150; the exact value is 150.2.
    const unsigned t = colour * alpha + background * (255 - alpha) + 128;
    return static_cast<std::uint8_t>((t + (t >> 8)) >> 8);
}

}  // namespace

// Returns 0, or -3 on any failure, in which case out is empty and outWidth and outHeight are
// untouched.
int g_intfunPngDataToDIB(std::span<const std::uint8_t> data, int zoom, int resolution, int imageDpi, int width,
                         int height, int stretch, int& outWidth, int& outHeight, Dib& out) {
    out = Dib{};
    PngReader reader;
    std::uint32_t pixelWidth = 0, pixelHeight = 0;
    if (readpng_init(reader, nullptr, data, pixelWidth, pixelHeight) != 0) return -3;
    std::uint8_t bgRed = 0, bgGreen = 0, bgBlue = 0;
    // Status 1 is no failure: without a named background the picture is blended over black.
    if (readpng_get_bgcolor(reader, bgRed, bgGreen, bgBlue) == 2) return -3;

    const auto stride = dibRowStride(pixelWidth, 24);
    const auto total = dibImageBytes(pixelWidth, pixelHeight, 24);
    const auto size = drawnImageSize(static_cast<int>(pixelWidth), static_cast<int>(pixelHeight), zoom, resolution,
                                     imageDpi, width, height, stretch);
    // Checked before decoding, so a picture that cannot be stored or sized costs no pixel memory.
    if (!stride || !total || !size) return -3;

    int channels = 0;
    std::size_t rowBytes = 0;
    const std::uint8_t* rows = readpng_get_image(reader, 2.2, channels, rowBytes);
    // Frees libpng's memory before the DIB is allocated, yet keeps the rows, which are still to be
    // copied.
    readpng_cleanup(reader, false);
    if (!rows) return -3;

    Dib dib;
    dib.bits.resize(*total);
    for (std::uint32_t y = 0; y < pixelHeight; ++y) {
        const std::uint8_t* src = rows + std::size_t{y} * rowBytes;
        std::uint8_t* dst = dib.bits.data() + std::size_t{y} * *stride;
        for (std::uint32_t x = 0; x < pixelWidth; ++x, src += channels, dst += 3) {
            const unsigned alpha = channels == 4 ? src[3] : 255;
            // The two shortcuts give what blend would give at alpha 255 and 0; they only save the
            // arithmetic.
            if (alpha == 255) {
                dst[0] = src[2], dst[1] = src[1], dst[2] = src[0];
            } else if (alpha == 0) {
                dst[0] = bgBlue, dst[1] = bgGreen, dst[2] = bgRed;
            } else {
                dst[0] = blend(src[2], bgBlue, alpha);
                dst[1] = blend(src[1], bgGreen, alpha);
                dst[2] = blend(src[0], bgRed, alpha);
            }
        }
    }
    readpng_cleanup(reader, true);
    dib.info.bmiHeader = BitmapInfoHeader{40, static_cast<std::int32_t>(pixelWidth),
                                          static_cast<std::int32_t>(pixelHeight), 1, 24, kBiRgb, 0, 0, 0, 0, 0};
    out = std::move(dib);
    outWidth = size->width;
    outHeight = size->height;
    return 0;
}

}  // namespace rpt::image
