// Image objects: the kind of a picture, the fit rule, bitmaps, the dispatch to the decoders and
// the image dialog's file check.
#include <algorithm>
#include <cctype>
#include <cstdio>
#include <cstring>
#include <memory>
#include <string>

#include "base/bytes.h"
#include "base/fileio.h"
#include "engine/render/backend.h"
#include "engine/render/images.h"
#include "image/dib.h"
#include "image/sizing.h"
#include "model/records.h"
#include "platform/files.h"
#include "platform/sjis.h"

namespace rpt::engine::render {

namespace {

// The ending must be given in upper case. The length is compared first because the unsigned
// subtraction would wrap for a shorter path.
bool endsWith(const std::string& upper, std::string_view ending) {
    return upper.size() >= ending.size() && upper.compare(upper.size() - ending.size(), ending.size(), ending) == 0;
}

// The print protocol of a PNG: 1 unless printing in fast print mode.
int pngFlushWanted(const EngineContext& ctx) { return ctx.outputKind == kOutputPrinter && ctx.fastPrint != 0 ? 0 : 1; }

// The flag is the one handed back by the PNG drawing: 1 means that the mask blit filled in drawn.
// With any other value the rectangle holds nothing useful and no call is made.
void flushPng(EngineContext& ctx, int flushFlag, const DrawnRect& drawn) {
    if (flushFlag != 1) return;
    SetDirectDrawFlag(ctx, model::kBigImage, 0, 0, nullptr);
    UpdateDirtyRect(ctx, drawn.x, drawn.y, drawn.width + 1, drawn.height + 1, 0);
    FlushDirtyRect(ctx);
}

ImagePlacement placement(int zoom, int deviceDpi, int imageDpi, int x, int y, int w, int h, std::uint32_t rop) {
    return ImagePlacement{zoom, deviceDpi, imageDpi, x, y, w, h, rop};
}

// A picture of a known kind from bytes in memory (a file's image or a field's data).
int drawByKind(EngineContext& ctx, Handle dc, ImageKind kind, std::span<const std::uint8_t> data,
               const ImagePlacement& at) {
    switch (kind) {
        case ImageKind::Png: {
            // The variable carries the wish into the drawing and its outcome back out, so flushPng
            // must see it after the call and not a fresh pngFlushWanted.
            int flush = pngFlushWanted(ctx);
            DrawnRect drawn;
            const int rc = g_intfunDrawPngData(ctx, data, dc, at, flush, drawn);
            if (rc != 0) return rc;
            flushPng(ctx, flush, drawn);
            return rc;
        }
        case ImageKind::Jpeg: return g_intfunDrawJpegData(ctx, data, dc, at);
        case ImageKind::Tiff: return g_intfunDrawTiffData(ctx, data, dc, at);
        case ImageKind::Emf: return drawMetafileBytes(ctx, dc, data, at);
        case ImageKind::Bmp: return drawBitmapBytes(ctx, dc, data, at);
        case ImageKind::Unknown: break;
    }
    return kImageUndecodable;
}

// Null and empty paths are turned away before conversion, which readImageFile then reports as a
// file not opened.
std::optional<std::string> utf8Path(const char* sjis) {
    if (!sjis || !*sjis) return std::nullopt;
    return platform::sjisToUtf8(sjis);
}

}  // namespace

// Only the last letters are compared and no dot is required, so a name such as SCANPNG counts as
// PNG. The upper-casing touches a copy that is never opened, so it does not matter if it alters
// the second byte of a double-byte character. No ending is the tail of another, so the order of
// the tests is free.
ImageKind imageKindByEnding(std::string_view path) {
    std::string upper(path);
    for (char& c : upper)
        if (c >= 'a' && c <= 'z') c = static_cast<char>(c - 'a' + 'A');
    if (endsWith(upper, "EMF")) return ImageKind::Emf;
    if (endsWith(upper, "BMP") || endsWith(upper, "DIB")) return ImageKind::Bmp;
    if (endsWith(upper, "PNG")) return ImageKind::Png;
    if (endsWith(upper, "JPG")) return ImageKind::Jpeg;
    if (endsWith(upper, "TIF")) return ImageKind::Tiff;
    if (endsWith(upper, "JPEG")) return ImageKind::Jpeg;
    if (endsWith(upper, "TIFF")) return ImageKind::Tiff;
    return ImageKind::Unknown;
}

// Unknown comes back only for too few bytes. Input with none of the four marks is taken for a
// metafile, and the metafile reader then has to accept or refuse it. The JFIF test reads bytes 6
// to 9, so kKindSignatureBytes must not fall below 10.
ImageKind imageKindBySignature(std::span<const std::uint8_t> head) {
    if (head.size() < kKindSignatureBytes) return ImageKind::Unknown;
    if (head[0] == 'B' && head[1] == 'M') return ImageKind::Bmp;
    if (head[0] == 'I' && head[1] == 'I') return ImageKind::Tiff;
    if (std::memcmp(head.data() + 1, "PNG", 3) == 0) return ImageKind::Png;
    if (std::memcmp(head.data() + 6, "JFIF", 4) == 0) return ImageKind::Jpeg;
    return ImageKind::Emf;
}

std::optional<DrawnSize> fitImage(int pixelWidth, int pixelHeight, int zoom, int deviceDpi, int imageDpi, int boxWidth,
                                  int boxHeight) {
    const auto size = image::drawnImageSize(pixelWidth, pixelHeight, zoom, deviceDpi, imageDpi, boxWidth, boxHeight, 1);
    if (!size) return std::nullopt;
    return DrawnSize{size->width, size->height};
}

FileRead readImageFile(const char* sjisPath, std::vector<std::uint8_t>& out) {
    // The buffer is emptied first and filled only on success, so callers find no bytes after any
    // other result.
    out.clear();
    const auto path = utf8Path(sjisPath);
    if (!path) return FileRead::NotOpened;
    const auto size = platform::fileSize(*path);
    if (!size) return FileRead::NotOpened;
    // The size is looked up before reading so that an oversized file can be told from one that
    // does not open. The read gets the same bound again, since the file may have changed in
    // between.
    if (*size > image::kMaxImageFileBytes) return FileRead::TooLarge;
    auto bytes = readWholeFile(*path, image::kMaxImageFileBytes);
    if (!bytes) return FileRead::NotOpened;
    out = std::move(*bytes);
    return FileRead::Ok;
}

// Returns 0 when the DIB cannot be drawn and otherwise what the stretch returns. Callers differ in
// what they do with it: drawBitmapBytes tests it, while the JPEG, PNG and TIFF paths ignore it.
int stretchDib24(EngineContext& ctx, Handle dc, const image::Dib& dib, const ImagePlacement& at) {
    const image::BitmapInfoHeader& h = dib.header();
    // The height is widened before the sign is flipped, because the lowest 32-bit value has no
    // positive counterpart in 32 bits.
    const std::int64_t rows = h.biHeight < 0 ? -std::int64_t{h.biHeight} : h.biHeight;
    const auto stride = image::dibRowStride(h.biWidth, 24);
    const auto total = image::dibImageBytes(h.biWidth, rows, 24);
    // The buffer must hold the whole picture, since the span and the flipping below take total
    // bytes from it without a further check.
    if (h.biBitCount != 24 || !stride || !total || dib.bits.size() < *total) return 0;
    const auto size = fitImage(h.biWidth, static_cast<int>(rows), at.zoom, at.deviceDpi, at.imageDpi, at.width, at.height);
    if (!size) return 0;
    std::span<const std::uint8_t> topDown(dib.bits.data(), *total);
    std::vector<std::uint8_t> flipped;
    if (h.biHeight > 0) {  // bottom-up rows: the back end takes the top row first
        // Row r is taken from rows - 1 - r: with 3 rows, the top one comes from index 2. A
        // top-down DIB is passed on without this copy.
        flipped.resize(*total);
        for (std::int64_t r = 0; r < rows; ++r)
            std::memcpy(flipped.data() + static_cast<std::size_t>(r) * *stride,
                        dib.bits.data() + static_cast<std::size_t>(rows - 1 - r) * *stride, *stride);
        topDown = flipped;
    }
    // This differs from the mask path, which sets black-on-white stretching on the same DC; each
    // path sets its mode just before its own blit.
    g_intfunSetStretchBltMode(ctx, dc, kHalftone);
    return g_intfunStretchDIBits(ctx, dc, at.x, at.y, size->width, size->height, topDown, h.biWidth,
                                 static_cast<int>(rows), at.rop);
}

// ---- Bitmaps ------------------------------------------------------------------------------

int drawBitmapBytes(EngineContext& ctx, Handle dc, std::span<const std::uint8_t> file, const ImagePlacement& at) {
    using image::kBmpFileHeaderSize;
    using image::kBmpInfoHeaderSize;
    // The checks run from the front of the file to the back, and the code returned tells how far
    // it was readable. Both header fields read next lie within these first bytes.
    if (file.size() < kBmpFileHeaderSize) return kImageUndecodable;
    const std::uint32_t fileSize = loadLE<std::uint32_t>(file.data() + 2);
    const std::uint32_t offBits = loadLE<std::uint32_t>(file.data() + 10);
    if (file.size() < kBmpFileHeaderSize + kBmpInfoHeaderSize) return kImageBadInfoHeader;

    image::Dib dib;
    std::memcpy(&dib.info.bmiHeader, file.data() + kBmpFileHeaderSize, kBmpInfoHeaderSize);
    const image::BitmapInfoHeader& h = dib.info.bmiHeader;
    // The colour table's length comes from the bit count alone; it sits behind the header the
    // file declares (the 40-byte one, or a longer later version).
    const std::size_t entries = h.biBitCount == 1 ? 2 : h.biBitCount == 4 ? 16 : h.biBitCount == 8 ? 256 : 0;
    // The declared header size is held between 40 and 124, so the table starts at byte 54 for the
    // plain header and at 138 at most, whatever the file claims.
    const std::uint64_t tableAt =
        kBmpFileHeaderSize + std::clamp<std::uint64_t>(h.biSize, kBmpInfoHeaderSize, 124);
    if (file.size() < tableAt + 4 * entries) return kImageBadInfoHeader;
    std::memcpy(dib.info.bmiColors, file.data() + tableAt, 4 * entries);

    // These two tests come before the subtractions they protect: with offBits within the file and
    // fileSize not below it, neither unsigned difference can wrap.
    if (offBits > file.size()) return kImageBadOffset;
    if (fileSize < offBits || fileSize - offBits > file.size() - offBits) return kImageRowsUnreadable;
    // The row length follows the size declared in the header, not the real one. A 1000-byte file
    // that declares 900 with rows at 54 yields 846 bytes, and the rest is ignored.
    const std::size_t rowBytes = fileSize - offBits;
    // The bound is tested before allocating; an allocation that still fails is caught below and
    // gives the same code.
    if (rowBytes > image::kMaxDibBytes) return kImageNoMemory;
    try {
        dib.bits.assign(file.begin() + offBits, file.begin() + offBits + static_cast<std::ptrdiff_t>(rowBytes));
    } catch (const std::bad_alloc&) {
        return kImageNoMemory;
    }
    if (!image::dibIsDrawable(h)) return kImageNotDrawn;
    // Uncompressed rows shorter than the picture cannot be read; a size beyond the bounds gets
    // no memory.
    const std::int64_t rows = h.biHeight < 0 ? -std::int64_t{h.biHeight} : h.biHeight;
    if (!image::dibImageBytes(h.biWidth, rows, 24)) return kImageNoMemory;
    const auto wide = image::expandDibTo24(dib);
    if (!wide) return kImageRowsUnreadable;
    // Unlike drawExpanded, this path looks at the stretch's result, so a picture that was not put
    // on the DC is reported as such.
    return stretchDib24(ctx, dc, *wide, at) <= 0 ? kImageNotDrawn : kImageDrawn;
}

// ---- Dispatch -----------------------------------------------------------------------------

int g_intfunDrawImageFile(EngineContext& ctx, Handle dc, int zoom, int deviceDpi, const char* path, int imageDpi,
                          int x, int y, int width, int height, std::uint32_t rop) {
    // An overlong path is answered like a missing file, before anything is read.
    if (!path || !*path || std::strlen(path) > kMaxImagePathBytes) return kImageNoFile;
    const ImagePlacement at = placement(zoom, deviceDpi, imageDpi, x, y, width, height, rop);
    std::vector<std::uint8_t> bytes;
    const FileRead read = readImageFile(path, bytes);
    if (read == FileRead::NotOpened) return kImageNoFile;
    // The name decides before the content: a PNG stored under a BMP ending goes to the bitmap
    // reader. The signature is consulted only when the ending says nothing.
    ImageKind kind = imageKindByEnding(path);
    if (kind == ImageKind::Unknown) {
        // An oversized file leaves bytes empty, so there is no signature to judge it by.
        if (read == FileRead::TooLarge || bytes.size() < kKindSignatureBytes) return kImageUndecodable;
        kind = imageKindBySignature(bytes);
    }
    // With the kind known, an oversized bitmap is reported as lack of memory and the other kinds
    // as undecodable. No decoder is called with the empty buffer.
    if (read == FileRead::TooLarge) return kind == ImageKind::Bmp ? kImageNoMemory : kImageUndecodable;
    switch (kind) {
        case ImageKind::Emf:
            // A file the metafile reader does not take is no readable metafile.
            return drawMetafileBytes(ctx, dc, bytes, at) == 0 ? kImageDrawn : kImageUndecodable;
        // TIFF goes past drawByKind because that route treats the bytes as memory data and would
        // turn kImageNoFile into kImageUndecodable.
        case ImageKind::Tiff: return drawTiffBytes(ctx, bytes, dc, at, true);
        default: return drawByKind(ctx, dc, kind, bytes, at);
    }
}

int g_intfunDrawImageData(EngineContext& ctx, Handle dc, int zoom, int deviceDpi, std::int64_t length,
                          const std::uint8_t* data, int imageDpi, int x, int y, int width, int height,
                          std::uint32_t rop) {
    // The length is compared while still signed, so a negative one is refused before the cast
    // could make it huge. With enough bytes assured, the signature test does not answer Unknown.
    if (!data || length < static_cast<std::int64_t>(kKindSignatureBytes)) return kImageUndecodable;
    const std::span<const std::uint8_t> bytes(data, static_cast<std::size_t>(length));
    return drawByKind(ctx, dc, imageKindBySignature(bytes), bytes,
                      placement(zoom, deviceDpi, imageDpi, x, y, width, height, rop));
}

// ---- The dialog's check ---------------------------------------------------------------------

namespace {

// unique_ptr does not call its deleter for a null pointer, so openSjis can wrap a failed fopen
// directly and fclose never receives null.
struct FileCloser {
    void operator()(std::FILE* f) const { std::fclose(f); }
};
using File = std::unique_ptr<std::FILE, FileCloser>;

File openSjis(const std::string& sjis) {
    const auto path = platform::sjisToUtf8(sjis);
    if (!path || path->empty()) return nullptr;
    return File(std::fopen(path->c_str(), "rb"));
}

// The bare name after the last backslash, searched backwards from the second-to-last byte and
// standing beyond the path's second byte; empty when there is none.
std::string bareName(const std::string& path) {
    // For an empty path, size() - 1 would wrap to a huge index, so short paths leave here.
    if (path.size() < 2) return {};
    // The decrement happens in the test, so i runs from size - 2 down to 2. In C:\a.bmp the
    // backslash at index 2 is still found and a.bmp comes back, while a trailing backslash is
    // passed over.
    for (std::size_t i = path.size() - 1; i-- > 2;)
        if (path[i] == '\\') return path.substr(i + 1);
    return {};
}

// A metafile's frame size from its header: -2 a file not opened, -3 one that is no metafile.
int checkMetafile(const std::string& sjisPath, std::int32_t& width, std::int32_t& height) {
    std::vector<std::uint8_t> bytes;
    // Every read failure gives -2, a file beyond the size bound included.
    if (readImageFile(sjisPath.c_str(), bytes) != FileRead::Ok) return -2;
    const auto size = metafileFrameSize(bytes);
    if (!size) return -3;
    width = size->width;
    height = size->height;
    return 0;
}

// Returns -1 when the file does not open, then -2 to -5 for the header check that failed, in file
// order. The two sizes are written only when all checks have passed.
int checkBitmapFile(const std::string& path, std::int32_t& width, std::int32_t& height) {
    File f = openSjis(path);
    if (!f) {
        // A path that does not open gets a second try by its bare name, which is looked up in the
        // current directory.
        const std::string bare = bareName(path);
        if (bare.empty() || bare.size() > kMaxBareNameBytes) return -1;
        f = openSjis(bare);
        if (!f) return -1;
    }
    std::uint8_t head[image::kBmpFileHeaderSize + image::kBmpInfoHeaderSize];
    // The headers are read in two steps so that a short file header, a wrong mark and a short info
    // header each keep their own code.
    if (std::fread(head, 1, image::kBmpFileHeaderSize, f.get()) != image::kBmpFileHeaderSize) return -2;
    if (head[0] != 'B' || head[1] != 'M') return -3;
    if (std::fread(head + image::kBmpFileHeaderSize, 1, image::kBmpInfoHeaderSize, f.get()) != image::kBmpInfoHeaderSize)
        return -4;
    const std::uint8_t* info = head + image::kBmpFileHeaderSize;
    // Only the 40-byte header is accepted here, although drawBitmapBytes also copes with longer
    // ones.
    if (loadLE<std::uint32_t>(info) != image::kBmpInfoHeaderSize) return -5;
    width = loadLE<std::int32_t>(info + 4);
    // The height is passed on as stored, so a top-down bitmap reports a negative one.
    height = loadLE<std::int32_t>(info + 8);
    return 0;
}

}  // namespace

}  // namespace rpt::engine::render

RPT_EXPORT std::int32_t zevCheckImageFile(const char* path, std::int32_t* width, std::int32_t* height) {
    using namespace rpt::engine::render;
    return rpt::guarded<std::int32_t>(-2, [&]() -> std::int32_t {
        std::int32_t w = 0, h = 0;
        // Both outputs are optional and are zeroed at once, so a caller that passes them reads 0
        // after every failure below.
        if (width) *width = 0;
        if (height) *height = 0;
        if (!path) return -2;
        // At most one byte beyond the limit is looked at. That is enough to tell an overlong path
        // without running to its end.
        const std::string p(path, strnlen(path, kMaxCheckPathBytes + 1));
        if (p.size() > kMaxCheckPathBytes) return -2;
        int rc;
        switch (imageKindByEnding(p)) {
            case ImageKind::Emf: rc = checkMetafile(p, w, h); break;
            case ImageKind::Jpeg: rc = getImageSize_JPEG(p.c_str(), w, h); break;
            case ImageKind::Png: rc = getImageSize_PNG(p.c_str(), w, h); break;
            case ImageKind::Tiff: rc = getImageSize_TIFF(p.c_str(), w, h); break;
            // Bitmaps and unknown endings both come here. The content is not used to find another
            // kind, so a file with a strange ending passes only if it is a bitmap.
            default: rc = checkBitmapFile(p, w, h);
        }
        // The sizes are gathered in locals and published only on success. The codes come straight
        // from the chosen check, so the same number can mean different things for different kinds.
        if (rc == 0) {
            if (width) *width = w;
            if (height) *height = h;
        }
        return rc;
    });
}
