// Gaiji glyphs: lookup of a code in the gaiji file and rendering of its glyph as a BMP image.
#include "report/gaiji.h"

#include <cstdio>
#include <cstring>
#include <string>

#include "base/bytes.h"
#include "report/files.h"
#include "text/errorfile.h"

#include "pdf/pdffunc.h"

namespace rpt::report {

namespace {

// Bytes of one pixel row of the 24-bit image.
std::int64_t imageRowBytes(std::int64_t n) { return (3 * n + 3) / 4 * 4; }

// Owns the open file and closes it when it goes out of scope, so a reader built on it must not
// outlive it.
struct FileSource {
    std::FILE* file = nullptr;
    ~FileSource() {
        if (file) std::fclose(file);
    }
    static bool read(void* context, std::uint64_t offset, std::size_t length, std::uint8_t* target) {
        auto* self = static_cast<FileSource*>(context);
        if (offset > static_cast<std::uint64_t>(INT64_MAX)) return false;
        if (fseeko(self->file, static_cast<off_t>(offset), SEEK_SET) != 0) return false;
        // A short read counts as failure; callers get all the bytes they asked for or false.
        return std::fread(target, 1, length, self->file) == length;
    }
};

struct MemorySource {
    std::span<const std::uint8_t> bytes;
    static bool read(void* context, std::uint64_t offset, std::size_t length, std::uint8_t* target) {
        auto* self = static_cast<MemorySource*>(context);
        // The remaining size is found by subtraction, after the offset has been tested, because
        // offset plus length could wrap.
        if (offset > self->bytes.size() || length > self->bytes.size() - offset) return false;
        if (length) std::memcpy(target, self->bytes.data() + offset, length);
        return true;
    }
};

}  // namespace

// Counts the padded pixel rows plus 40 bytes: for 24 by 24 pixels that is 24 * 72 + 40 = 1768.
// render adds the headers on top, so its images end in 40 zero bytes after the last row.
std::int64_t g_intfunGetBitmapFileSize24(std::int64_t width, std::int64_t height) {
    return height * imageRowBytes(width) + 40;
}

GaijiResult GaijiReader::find(std::uint16_t code) {
    // The state is cleared first, so render after a failed search answers kNotListed instead of
    // drawing the previous code's glyph.
    index_ = -1;
    size_ = 0;
    std::uint8_t head[kGaijiHeaderBytes];
    if (!read_(context_, 0, sizeof head, head)) return GaijiResult::kMalformed;
    count_ = loadLE<std::int16_t>(head + model::kGaijiCountOffset);  // a count above 32767 reads negative: no codes
    const std::int64_t n = loadLE<std::uint16_t>(head + model::kGaijiSizeOffset);
    if (count_ <= 0) return GaijiResult::kNotListed;
    std::vector<std::uint8_t> codes(static_cast<std::size_t>(count_) * 2);
    // The codes follow the header as two bytes each. They are searched in order, and the first
    // match gives the glyph's index.
    if (!read_(context_, kGaijiHeaderBytes, codes.size(), codes.data())) return GaijiResult::kMalformed;
    for (std::int64_t i = 0; i < count_; ++i) {
        if (loadLE<std::uint16_t>(codes.data() + 2 * i) == code) {
            index_ = i;
            break;
        }
    }
    if (index_ < 0) return GaijiResult::kNotListed;
    // The size is tested only for a listed code, so an unlisted one gives kNotListed even if the
    // size is bad. The limit also bounds what render allocates.
    if (n < 1 || n > kMaxGaijiSize) return GaijiResult::kMalformed;
    size_ = static_cast<int>(n);
    return GaijiResult::kFound;
}

// Needs a successful find on the same reader, which supplies the count, index and size used to
// locate the glyph. `bmp` is changed only once the glyph has been read.
GaijiResult GaijiReader::render(std::int32_t colour, std::vector<std::uint8_t>& bmp) {
    if (index_ < 0 || size_ < 1) return GaijiResult::kNotListed;
    const std::int64_t n = size_;
    const std::int64_t g = model::gaijiRowBytes(n);
    const std::int64_t glyphBytes = model::gaijiGlyphBytes(n);
    const std::uint64_t offset = static_cast<std::uint64_t>(model::gaijiGlyphOffset(count_, index_, n));
    std::vector<std::uint8_t> glyph(static_cast<std::size_t>(glyphBytes));
    if (!read_(context_, offset, glyph.size(), glyph.data())) return GaijiResult::kMalformed;

    const std::int64_t s = g_intfunGetBitmapFileSize24(n, n);
    // Filled with zeros, so header fields not set below and the padding at the end of each row
    // stay zero.
    bmp.assign(static_cast<std::size_t>(s + kBmpHeadersBytes), 0);
    std::uint8_t* h = bmp.data();
    h[0] = 'B';
    h[1] = 'M';
    storeLE<std::uint32_t>(h + 2, static_cast<std::uint32_t>(s + kBmpHeadersBytes));
    storeLE<std::uint32_t>(h + 10, kBmpHeadersBytes);
    // The 40-byte info header begins at byte 14, after the file header; drawGaijiPicture copies it
    // from there.
    storeLE<std::uint32_t>(h + 14, 40);
    storeLE<std::int32_t>(h + 18, static_cast<std::int32_t>(n));
    storeLE<std::int32_t>(h + 22, static_cast<std::int32_t>(n));  // rows stored bottom-up
    storeLE<std::uint16_t>(h + 26, 1);
    storeLE<std::uint16_t>(h + 28, 24);
    storeLE<std::uint32_t>(h + 34, static_cast<std::uint32_t>(s));

    // The colour has red in its lowest byte, so 0x0000FF is pure red, while the image stores blue
    // first.
    const std::uint8_t blue = static_cast<std::uint8_t>((colour >> 16) & 0xFF);
    const std::uint8_t green = static_cast<std::uint8_t>((colour >> 8) & 0xFF);
    const std::uint8_t red = static_cast<std::uint8_t>(colour & 0xFF);
    // Rows are padded to a multiple of four bytes: 5 pixels take 15 bytes and a stride of 16.
    const std::int64_t stride = imageRowBytes(n);
    for (std::int64_t r = 0; r < n; ++r) {
        const std::uint8_t* src = glyph.data() + (n - 1 - r) * g;  // output row 0 is the bottom row
        std::uint8_t* dst = bmp.data() + kBmpHeadersBytes + r * stride;
        for (std::int64_t c = 0; c < n; ++c) {
            // A set bit is background and becomes white. The highest bit is the leftmost pixel, so
            // column 10 is bit 5 of byte 1.
            const bool background = (src[c / 8] >> (7 - c % 8)) & 1;
            dst[3 * c + 0] = background ? 255 : blue;
            dst[3 * c + 1] = background ? 255 : green;
            dst[3 * c + 2] = background ? 255 : red;
        }
    }
    return GaijiResult::kFound;
}

GaijiResult gaijiImageFromBytes(std::span<const std::uint8_t> file, std::uint16_t code, std::int32_t colour,
                                std::vector<std::uint8_t>& bmp) {
    MemorySource source{file};
    GaijiReader reader(&MemorySource::read, &source);
    const GaijiResult found = reader.find(code);
    if (found != GaijiResult::kFound) return found;
    return reader.render(colour, bmp);
}

std::string gaijiFilePath(const RuntimeJob& job) {
    if (job.gaijiFile.empty()) return {};
    std::string path;
    // With no image folder set, or a name over 256 bytes, the name is used as it stands.
    if (getNewFileName(job, 1, job.gaijiFile, path) != 0) path = job.gaijiFile;
    return path;
}

namespace {

// Runs `body` on a reader of the job's gaiji file; kNotListed when there is no file to read.
template <typename F>
GaijiResult withGaijiFile(const RuntimeJob& job, F&& body) {
    const std::string path = gaijiFilePath(job);
    if (path.empty()) return GaijiResult::kNotListed;
    FileSource source;
    source.file = text::fopenutf8(path.c_str(), "rb");
    // A file that cannot be opened is treated like a code that is not listed, not as a malformed
    // file.
    if (!source.file) return GaijiResult::kNotListed;
    GaijiReader reader(&FileSource::read, &source);
    return body(reader);
}

}  // namespace

// Returns 1 when the code is listed, otherwise 0. The size is set to zero first, so it is defined
// after a failure too, and it may be null.
int blnfunCheckGaijiTouroku(const RuntimeJob& job, std::uint16_t code, std::int32_t* size) {
    if (size) *size = 0;
    std::int64_t bytes = 0;
    const GaijiResult r = withGaijiFile(job, [&](GaijiReader& reader) {
        const GaijiResult found = reader.find(code);
        if (found == GaijiResult::kFound) bytes = reader.bitmapBytes();
        return found;
    });
    if (r != GaijiResult::kFound) return 0;
    if (size) *size = static_cast<std::int32_t>(bytes);
    return 1;
}

int blnfunGetGaijiImage(const RuntimeJob& job, std::uint16_t code, std::uint8_t* target, std::size_t targetSize,
                        std::int32_t colour) {
    std::vector<std::uint8_t> bmp;
    if (gaijiGlyphImage(job, code, colour, bmp) != GaijiResult::kFound) return 0;
    // The image is copied whole or not at all; a target that is too small is left untouched.
    if (!target || targetSize < bmp.size()) return 0;
    std::memcpy(target, bmp.data(), bmp.size());
    return 1;
}

GaijiResult gaijiGlyphImage(const RuntimeJob& job, std::uint16_t code, std::int32_t colour,
                            std::vector<std::uint8_t>& bmp) {
    return withGaijiFile(job, [&](GaijiReader& reader) {
        const GaijiResult found = reader.find(code);
        if (found != GaijiResult::kFound) return found;
        return reader.render(colour, bmp);
    });
}

bool drawGaijiPicture(RuntimeJob& job, const std::vector<std::uint8_t>& bmp, int x, int y, int w, int h) {
    if (bmp.size() < static_cast<std::size_t>(kBmpHeadersBytes)) return false;
    // Counted before the device is tested, so a failed draw also uses up a number and no later
    // picture in this count gets the same name.
    ++job.imageCount;
    const std::string name = "@$" + std::to_string(job.imageCount);
    auto& d = job.device;
    if (d.deviceKind != device::kDevicePdf || !d.writer || !d.docOpen) return false;
    pdf::BitmapInfoHeader header{};
    std::memcpy(&header, bmp.data() + 14, sizeof header);
    // Everything after the headers, which equals the image size that render stored in the info
    // header.
    const int imageSize = static_cast<int>(bmp.size() - kBmpHeadersBytes);
    constexpr int kSourceAnd = 0x8800C6;  // white stays transparent
    return pdf::PdfLib_g_intfunDibToPdfData(d.writer, name.c_str(), 0, nullptr, x, y, w, h, &header, nullptr,
                                            imageSize, bmp.data() + kBmpHeadersBytes, kSourceAnd) == 1;
}

}  // namespace rpt::report
