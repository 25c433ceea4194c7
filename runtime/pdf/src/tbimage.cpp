// Image XObjects of the PDF writer: bitmaps read into samples, written once per document under
// their name and raster operation, and placed on pages.
#include "pdf/tbimage.h"

#include <cstdio>
#include <cstring>
#include <memory>
#include <new>

#include "image/dib_rle.h"
#include "pdf/ascii85.h"
#include "pdf/tbpdflib.h"
#include "pdf/tbzlibmain.h"

namespace rpt::pdf {
namespace {

// Streams of at most this many sample bytes are written in ASCII85, longer ones Flate-compressed.
constexpr int kAscii85Limit = 9;

// A grey sample of a 1-bit picture: white only when the colour is near white in all three.
std::uint8_t greyOf(const tagRGBQUAD& c) {
    // The test is strict: 129, 129, 129 gives 255, while 255, 255, 128 gives 0. No value in
    // between is produced, so the 8-bit samples stay two-toned.
    return c.rgbRed > 128 && c.rgbGreen > 128 && c.rgbBlue > 128 ? 255 : 0;
}

// Where decoded pixels go: the sample row of a stored row follows the sign of the height.
struct SampleTarget {
    std::uint8_t* samples;
    std::int64_t width;
    std::int64_t rows;
    // Set for a negative biHeight, where the first stored row is the top one. Sample rows run
    // bottom first either way, and DrawImage turns them upright with a negative height in its
    // matrix.
    bool topDown;
    const tagRGBQUAD* palette;
    int paletteEntries;

    // Finds a pixel at three bytes each. With width 4, rows 3 and topDown set, stored row 0,
    // column 1 becomes sample row 2 and byte (2 * 4 + 1) * 3 = 27. Nothing is range-checked here,
    // so callers must keep storedRow below rows and col below width.
    std::uint8_t* rgbAt(std::int64_t storedRow, std::int64_t col) const {
        const std::int64_t row = topDown ? rows - 1 - storedRow : storedRow;
        return samples + static_cast<std::size_t>((row * width + col) * 3);
    }
    // An index beyond the palette leaves the three bytes as they were. They read as black because
    // dibToImage hands over a zeroed buffer.
    void putIndex(std::int64_t storedRow, std::int64_t col, unsigned index) const {
        std::uint8_t* p = rgbAt(storedRow, col);
        if (index >= static_cast<unsigned>(paletteEntries)) return;   // stays black
        const tagRGBQUAD& c = palette[index];
        p[0] = c.rgbRed;
        p[1] = c.rgbGreen;
        p[2] = c.rgbBlue;
    }
};

// Windows RLE8 and RLE4 streams. Pixels land where the stream puts them; those right of the
// picture are dropped. Nothing drawn reads as nothing read.
std::size_t readRle(const std::uint8_t* bits, std::size_t n, std::uint8_t* samples, std::size_t capacity,
                    const tagRGBQUAD* palette, const BitmapInfoHeader& h, bool rle4) {
    const std::size_t need = dibSampleCapacity(h);
    const int entries = dibPaletteEntries(h);
    // RLE pixels are palette indices, so a missing palette refuses the picture before a sample is
    // written. entries is -1 for an overlong palette and 0 above 8 bits per pixel.
    if (need == 0 || capacity < need || !bits || !palette || entries <= 0) return 0;
    const SampleTarget target{samples, h.biWidth, m_intfunAbs(h.biHeight), h.biHeight < 0, palette, entries};
    bool wrote = false;
    image::walkDibRle(bits, n, rle4, target.rows, [&](std::int64_t col, std::int64_t row, unsigned index) {
        // Without this test a pixel past the right edge would land in the samples of the
        // neighbouring row.
        if (col >= target.width) return;
        target.putIndex(row, col, index);
        // Set even when the index lies outside the palette: such a pixel counts as drawn although
        // its samples are left alone.
        wrote = true;
    });
    // The size is that of the whole picture, not of the pixels drawn; those the stream skips keep
    // what the buffer held.
    return wrote ? need : 0;
}

}  // namespace

// Widens before negating, because the smallest 32-bit value has no positive counterpart in 32
// bits: -2147483648 gives 2147483648.
std::int64_t m_intfunAbs(std::int32_t value) { return value < 0 ? -static_cast<std::int64_t>(value) : value; }

// Returns 0 for pictures without a palette and -1 for a count above the limit, so callers must
// tell the two apart. A biClrUsed of 0 means the full palette: 4 bits per pixel give 1 << 4 = 16
// entries.
int dibPaletteEntries(const BitmapInfoHeader& h) {
    if (h.biBitCount > 8) return 0;
    if (h.biClrUsed > static_cast<std::uint32_t>(image::kMaxPaletteEntries)) return -1;
    return h.biClrUsed ? static_cast<int>(h.biClrUsed) : 1 << h.biBitCount;
}

// Bytes needed at three per pixel, or 0 when the picture is refused; a 100 by -50 bitmap needs
// 15000. The readers and dibToImage all size by this function, which keeps buffer and writes in
// agreement.
std::size_t dibSampleCapacity(const BitmapInfoHeader& h) {
    if (!image::dibIsDrawable(h)) return 0;
    const std::int64_t width = h.biWidth;
    const std::int64_t rows = m_intfunAbs(h.biHeight);
    if (width <= 0 || rows <= 0 || width > image::kMaxImageDimension || rows > image::kMaxImageDimension) return 0;
    // Both sides are at most 2^16, so the product stays far inside 64 bits.
    const std::uint64_t bytes = static_cast<std::uint64_t>(width) * static_cast<std::uint64_t>(rows) * 3;
    return bytes > kMaxImageSampleBytes ? 0 : static_cast<std::size_t>(bytes);
}

// Reads uncompressed rows and returns the number of sample bytes produced, 0 on refusal. The
// checks all come before the loops, which then index bits and samples without further bounds
// tests.
std::size_t m_intfunReadRGB(const std::uint8_t* bits, std::size_t bitsLength, std::uint8_t* samples,
                            std::size_t capacity, const tagRGBQUAD* palette, const BitmapInfoHeader& h) {
    const std::size_t need = dibSampleCapacity(h);
    const int bpp = h.biBitCount;
    const int entries = dibPaletteEntries(h);
    if (need == 0 || capacity < need || !bits || entries < 0 || (bpp <= 8 && !palette)) return 0;
    const std::int64_t width = h.biWidth;
    const std::int64_t rows = m_intfunAbs(h.biHeight);
    const auto stride = image::dibRowStride(width, bpp);
    // Dividing avoids the overflow that stride times rows could bring. With a stride of 8 and 20
    // bytes, 20 / 8 = 2, so a height of 3 is refused instead of being read past the end.
    if (!stride || bitsLength / *stride < static_cast<std::uint64_t>(rows)) return 0;   // rows missing
    const SampleTarget target{samples, width, rows, h.biHeight < 0, palette, entries};
    for (std::int64_t r = 0; r < rows; ++r) {
        const std::uint8_t* line = bits + static_cast<std::size_t>(r) * *stride;
        for (std::int64_t col = 0; col < width; ++col) {
            switch (bpp) {
                case 1: {
                    // The leftmost pixel is the highest bit: column 10 is in byte 1, shifted right
                    // by 7 - 2 = 5.
                    const unsigned index = (line[col / 8] >> (7 - col % 8)) & 1;
                    // A 1-bit picture takes one grey byte per pixel, so the position is worked out
                    // here without the factor 3 of rgbAt.
                    const std::int64_t row = target.topDown ? rows - 1 - r : r;
                    samples[static_cast<std::size_t>(row * width + col)] =
                        index < static_cast<unsigned>(entries) ? greyOf(palette[index]) : 0;
                    break;
                }
                // The left pixel of a pair is the high half of the byte: column 4 is the high half
                // of byte 2, column 5 its low half.
                case 4: target.putIndex(r, col, col % 2 == 0 ? line[col / 2] >> 4 : line[col / 2] & 0x0F); break;
                case 8: target.putIndex(r, col, line[col]); break;
                default: {   // 24 or 32 bits: blue, green, red (and an unused byte)
                    const std::uint8_t* p = line + col * (bpp / 8);
                    std::uint8_t* out = target.rgbAt(r, col);
                    out[0] = p[2];
                    out[1] = p[1];
                    out[2] = p[0];
                }
            }
        }
    }
    // The buffer must hold three bytes per pixel even for 1-bit pictures, which fill only a third:
    // 10 by 10 pixels need 300 bytes and return 100.
    return bpp == 1 ? need / 3 : need;
}

std::size_t m_intfunReadRLE8(const std::uint8_t* bits, std::size_t bitsLength, std::uint8_t* samples,
                             std::size_t capacity, const tagRGBQUAD* palette, const BitmapInfoHeader& h) {
    return readRle(bits, bitsLength, samples, capacity, palette, h, false);
}

std::size_t m_intfunReadRLE4(const std::uint8_t* bits, std::size_t bitsLength, std::uint8_t* samples,
                             std::size_t capacity, const tagRGBQUAD* palette, const BitmapInfoHeader& h) {
    return readRle(bits, bitsLength, samples, capacity, palette, h, true);
}

std::size_t m_intfunReadDib(const std::uint8_t* bits, std::size_t bitsLength, std::uint8_t* samples,
                            std::size_t capacity, const tagRGBQUAD* palette, const BitmapInfoHeader& h) {
    // Tested ahead of the switch, whose default branch takes every compression value other than
    // the two RLE ones for plain rows.
    if (!image::dibIsDrawable(h)) return 0;
    switch (h.biCompression) {
        case image::kBiRle8: return m_intfunReadRLE8(bits, bitsLength, samples, capacity, palette, h);
        case image::kBiRle4: return m_intfunReadRLE4(bits, bitsLength, samples, capacity, palette, h);
        default: return m_intfunReadRGB(bits, bitsLength, samples, capacity, palette, h);
    }
}

// ---- The writer's image operations -----------------------------------------------------------

int CTbPdfLib::CheckImage(const char* name, int rasterOp) {
    // Looks up the slot in images_ and returns the object number stored there. 0 means not found,
    // which AddImage and g_intfunDibToPdf rely on when they test the result as a condition.
    const auto it = imageIndex_.find(imageKey(name, rasterOp));
    return it == imageIndex_.end() ? 0 : images_[it->second]->get_ImageObjNo();
}

// The raster operation goes first as raw bytes of fixed size, so no two pairs of name and
// operation can share a key. A null name gives the same key as an empty one.
std::string CTbPdfLib::imageKey(const char* name, int rasterOp) {
    std::string key(reinterpret_cast<const char*>(&rasterOp), sizeof rasterOp);
    if (name) key += name;
    return key;
}

// Writes the image object: encode, add the object, encrypt, then the dictionary and stream.
// Returns 0 or kPdfWriterFailed; zero bytes are accepted even with null samples.
int CTbPdfLib::getImageData(int width, int height, int bitsPerPixel, int length, const unsigned char* samples,
                            int rasterOp) {
    if (length < 0 || (length > 0 && !samples)) return kPdfWriterFailed;
    const bool ascii85 = length <= kAscii85Limit;
    const std::size_t capacity = ascii85 ? ascii85Capacity(static_cast<std::size_t>(length))
                                         : flateCapacity(static_cast<std::size_t>(length));
    std::unique_ptr<unsigned char[]> encoded(new (std::nothrow) unsigned char[capacity]);
    if (!encoded) return kPdfWriterFailed;
    const long encodedLength =
        ascii85 ? static_cast<long>(binToAscii85(static_cast<std::size_t>(length), samples, encoded.get()))
                : m_intfunCompress(static_cast<std::size_t>(length), samples, encoded.get(), capacity);
    if (encodedLength < 0) return kPdfWriterFailed;
    // Added only once encoding has succeeded, so a failed encoding leaves no unfinished object
    // behind.
    const int n = AddObj();
    if (n < 0) return kPdfWriterFailed;
    // Encryption needs the object number for its key and must follow the encoding, since a reader
    // decrypts before it applies /Filter. It keeps the length, so encodedLength still holds for
    // /Length.
    encryptBytes(n, encoded.get(), static_cast<std::size_t>(encodedLength));

    const bool grey = bitsPerPixel == 8;
    CTbObj& obj = *object(n);
    appendObjf(obj, "<<\r\n/Type /XObject\r\n/Subtype /Image\r\n/Width %d\r\n/Height %lld\r\n", width,
               static_cast<long long>(m_intfunAbs(height)));
    appendObjf(obj, "/ColorSpace %s\r\n", grey ? "/DeviceGray" : "/DeviceRGB");
    if (rasterOp == static_cast<int>(image::SRCAND))   // pure white is transparent
        appendObjf(obj, "%s\r\n", grey ? "/Mask [255 255]" : "/Mask [255 255 255 255 255 255]");
    appendObjf(obj, "/BitsPerComponent 8\r\n/Filter %s\r\n/Length %ld\r\n>>\r\nstream\r\n",
               ascii85 ? "/ASCII85Decode" : "/FlateDecode", encodedLength);
    obj.AddData(static_cast<int>(encodedLength), encoded.get());
    // The text is 2 + 9 + 2 = 13 bytes long. Its leading line break is not counted in /Length.
    obj.AddData(13, "\r\nendstream\r\n");
    closeObject(obj);
    return 0;
}

// Returns the image's object number, or 0 on failure. A known name and raster operation returns
// the stored object at once, without looking at the other arguments.
int CTbPdfLib::AddImage(const char* name, int width, int height, int bitsPerPixel, int length,
                        const unsigned char* samples, int rasterOp) {
    if (const int existing = CheckImage(name, rasterOp)) {
        currentImage_ = existing;
        return existing;
    }
    if (!documentOpen_ || width <= 0 || height == 0 || (bitsPerPixel != 8 && bitsPerPixel != 24)) return 0;
    if (getImageData(width, height, bitsPerPixel, length, samples, rasterOp) != 0) return 0;
    // This takes the image to be the last object added, so nothing may add an object between
    // getImageData and here.
    const int n = objectCount();
    auto record = std::make_unique<CTbImageObj>(name);
    record->put_ImageObjNo(n, rasterOp);
    // images_.size() is the slot the record is about to fill, so this must run before the
    // push_back.
    imageIndex_.emplace(imageKey(name, rasterOp), images_.size());
    images_.push_back(std::move(record));
    currentImage_ = n;
    return n;
}

// Lists the image in the page's resources and appends the drawing operators. The name /Im followed
// by the object number must match the one CTbPage::EndPage writes.
int CTbPdfLib::DrawImage(int objectNumber, int x, int y, int width, int height) {
    CTbPage* page = currentPage();
    if (!page || objectNumber <= 0) return kPdfWriterFailed;
    currentImage_ = objectNumber;
    if (page->AddImageNo(objectNumber) != 0) return kPdfWriterFailed;
    char w[kNumTextSize], h[kNumTextSize], xs[kNumTextSize], ys[kNumTextSize];
    Pt10ToPt(width, w);
    // The negative height flips the image, whose first sample row is the bottom one, and makes it
    // extend downwards from y. Widening first keeps the negation from overflowing.
    Pt10ToPt(-static_cast<long long>(height), h);
    Pt10ToPtX(x, xs);
    Pt10ToPtY(y, ys);
    addObjTextf("q\r\n%s 0 0 %s %s %s cm\r\n/Im%d Do\r\nQ\r\n", w, h, xs, ys, objectNumber);
    return 0;
}

// Decodes, stores and places a bitmap. Returns 1 on success, kDibRefused when the bitmap cannot be
// read, and kPdfWriterFailed when memory or the writer fails.
int CTbPdfLib::dibToImage(const char* name, int x, int y, int width, int height, const BitmapInfoHeader* header,
                          const tagRGBQUAD* palette, int imageSize, const unsigned char* bits, int rasterOp) {
    if (!header || imageSize < 0) return kDibRefused;
    const std::size_t capacity = dibSampleCapacity(*header);
    if (capacity == 0) return kDibRefused;
    // The trailing parentheses zero the buffer, which makes pixels the readers never write come
    // out black.
    std::unique_ptr<std::uint8_t[]> samples(new (std::nothrow) std::uint8_t[capacity]());
    if (!samples) return kPdfWriterFailed;
    const std::size_t count =
        m_intfunReadDib(bits, static_cast<std::size_t>(imageSize), samples.get(), capacity, palette, *header);
    if (count == 0) return kDibRefused;
    // 1-bit bitmaps arrive as one grey byte per pixel, all others as RGB, and the bit count passed
    // here must say which. The height keeps its sign; getImageData writes its absolute value.
    const int number = AddImage(name, header->biWidth, header->biHeight, header->biBitCount == 1 ? 8 : 24,
                                static_cast<int>(count), samples.get(), rasterOp);
    if (number == 0) return kPdfWriterFailed;
    return DrawImage(number, x, y, width, height) == 0 ? 1 : kPdfWriterFailed;
}

int CTbPdfLib::g_intfunDibToPdf(const char* name, int x, int y, int width, int height,
                                const BitmapInfoHeader* header, const tagRGBQUAD* palette, int imageSize,
                                const unsigned char* bits, int rasterOp) {
    // An image already in the document is placed again without reading the bitmap.
    if (const int existing = CheckImage(name, rasterOp))
        return DrawImage(existing, x, y, width, height) == 0 ? 1 : kPdfWriterFailed;
    return dibToImage(name, x, y, width, height, header, palette, imageSize, bits, rasterOp);
}

// Decodes the bitmap even when the image is already stored, so an unreadable one is refused here
// where g_intfunDibToPdf would place the stored image. The two unnamed parameters are ignored.
int CTbPdfLib::g_intfunDibToPdfData(const char* name, int, const unsigned char*, int x, int y, int width,
                                    int height, const BitmapInfoHeader* header, const tagRGBQUAD* palette,
                                    int imageSize, const unsigned char* bits, int rasterOp) {
    return dibToImage(name, x, y, width, height, header, palette, imageSize, bits, rasterOp);
}

}  // namespace rpt::pdf
