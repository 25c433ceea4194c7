// The gaiji file: every user code is drawn into one reused 100 x 100 bitmap; the codes whose
// picture is neither blank nor the face's placeholder glyph are kept as 1-bit glyphs.
#include "engine/text/gaiji_file.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cstring>
#include <new>

#include "base/bytes.h"
#include "base/fileio.h"
#include "engine/text/sjis_path.h"
#include "model/gaiji_file.h"
#include "platform/gdi.h"

namespace rpt::engine::text {

namespace gdi = platform::gdi;

// ---- Reading --------------------------------------------------------------------------------

std::optional<GaijiInput> GaijiInput::open(const std::string& fileSystemPath) {
    // The descriptor is closed again on each failure below; on success it passes to the returned
    // object, whose destructor closes it.
    const int fd = ::open(fileSystemPath.c_str(), O_RDONLY | O_CLOEXEC);
    if (fd < 0) return std::nullopt;
    struct stat st {};
    // Directories, pipes and devices are turned away, because the size taken here is the bound
    // that later reads are checked against and it means a byte count for a regular file.
    if (::fstat(fd, &st) != 0 || !S_ISREG(st.st_mode) || st.st_size < 0) {
        ::close(fd);
        return std::nullopt;
    }
    return GaijiInput(fd, static_cast<std::uint64_t>(st.st_size));
}

// Taking the descriptor must leave -1 behind, or both destructors would close the same number,
// which by then may belong to another open file.
GaijiInput::GaijiInput(GaijiInput&& other) noexcept : fd_(other.fd_), bytes_(other.bytes_), size_(other.size_) {
    other.fd_ = -1;
}

GaijiInput::~GaijiInput() {
    if (fd_ >= 0) ::close(fd_);
}

// Fills the whole span or returns false; after a false the span may be partly written. The range
// is checked against the size first, then the bytes come from memory when there is no descriptor
// and from the file otherwise.
bool GaijiInput::read(std::uint64_t offset, std::span<std::uint8_t> out) const {
    if (!holds(offset, out.size())) return false;
    if (fd_ < 0) {
        if (!out.empty()) std::memcpy(out.data(), bytes_.data() + offset, out.size());
        return true;
    }
    // pread may deliver fewer bytes than asked, so the loop goes on from where it stopped. It
    // takes an absolute offset and leaves the file position alone, so reads can come in any order.
    std::size_t done = 0;
    while (done < out.size()) {
        const ssize_t n = ::pread(fd_, out.data() + done, out.size() - done, static_cast<off_t>(offset + done));
        if (n <= 0) return false;  // the file shrank under us, or a read error
        done += static_cast<std::size_t>(n);
    }
    return true;
}

namespace {

// The file holds 16-bit fields; they are widened to 64 bits here so that the sizes and offsets
// multiplied from them stay clear of 32-bit overflow.
struct Header {
    std::int64_t count = 0, size = 0;
};

// Reads one 16-bit field; false when the file ends before it.
bool readField(const GaijiInput& in, int offset, std::int64_t& value) {
    std::uint8_t b[2];
    if (!in.read(static_cast<std::uint64_t>(offset), b)) return false;
    // The field is read as signed, so stored bytes FF FF become -1 and fail the bounds checks that
    // follow.
    value = loadLE<std::int16_t>(b);
    return true;
}

// A count of 0 is accepted: a file with no characters has a valid header. A size of 0 is not,
// since a glyph needs at least one row.
bool countInBounds(std::int64_t n) { return n >= 0 && n <= model::kGaijiMaxCount; }
bool sizeInBounds(std::int64_t size) { return size >= 1 && size <= kGaijiMaxReadSize; }

// The header's fields in order; 0 or the code of the first that is short or out of bounds.
std::int32_t readHeader(const GaijiInput& in, Header& h) {
    std::int64_t format = 0;
    if (!readField(in, model::kGaijiFormatOffset, format)) return -3;  // the format is not checked
    if (!readField(in, model::kGaijiCountOffset, h.count) || !countInBounds(h.count)) return -4;
    if (!readField(in, model::kGaijiSizeOffset, h.size) || !sizeInBounds(h.size)) return -5;
    return 0;
}

bool readCodes(const GaijiInput& in, const Header& h, std::vector<std::uint16_t>& codes) {
    const auto bytes = static_cast<std::uint64_t>(2 * h.count);
    // The code table must lie inside the file before memory is taken for it: a count of 3 needs 6
    // bytes after the header. The caller's vector is resized after the read succeeds, so a failure
    // leaves it as it was.
    if (!in.holds(model::kGaijiHeaderBytes, bytes)) return false;
    std::vector<std::uint8_t> raw(bytes);
    if (!in.read(model::kGaijiHeaderBytes, raw)) return false;
    codes.resize(static_cast<std::size_t>(h.count));
    for (std::size_t i = 0; i < codes.size(); ++i) codes[i] = loadLE<std::uint16_t>(raw.data() + 2 * i);
    return true;
}

constexpr std::size_t kDibHeaderBytes = 40;
// Rows of a 24-bit bitmap are padded to a multiple of 4 bytes: a width of 100 gives 300 with no
// padding, a width of 101 gives 303 bytes padded to 304.
constexpr std::int64_t dibRowBytes(std::int64_t width) { return (width * 3 + 3) / 4 * 4; }

}  // namespace

// Reads the header alone and does not check that the codes or glyphs it counts are present. An
// unreadable header gives 0, the same as an empty file.
std::int32_t gaijiCount(const GaijiInput& in) {
    Header h;
    return readHeader(in, h) == 0 ? static_cast<std::int32_t>(h.count) : 0;
}

// The separate header codes are folded into -3 here, unlike in gaijiPicture, which passes them on.
std::int32_t gaijiCodes(const GaijiInput& in, std::vector<std::uint16_t>& codes) {
    Header h;
    if (readHeader(in, h) != 0 || !readCodes(in, h, codes)) return -3;
    return 0;
}

// Looks the code up in the table and uses its position there as the glyph number, then expands
// that 1-bit glyph into a 24-bit bitmap with its header. Failures are -3 to -5 from the header, -6
// for the code table, -7 for a code not in the file and -8 for a glyph cut short; on all of them
// the output is untouched.
std::int32_t gaijiPicture(const GaijiInput& in, std::uint16_t code, GaijiPicture& out) {
    Header h;
    if (const std::int32_t r = readHeader(in, h); r != 0) return r;
    std::vector<std::uint16_t> codes;
    if (!readCodes(in, h, codes)) return -6;
    // The table is searched from the front without relying on its order; if a code occurs twice,
    // the first one's glyph is used.
    const auto found = std::find(codes.begin(), codes.end(), code);
    if (found == codes.end()) return -7;
    const std::int64_t index = found - codes.begin();
    const std::int64_t n = h.size;
    const std::int64_t rowBytes = model::gaijiRowBytes(n);
    std::vector<std::uint8_t> glyph(static_cast<std::size_t>(model::gaijiGlyphBytes(n)));
    if (!in.read(static_cast<std::uint64_t>(model::gaijiGlyphOffset(h.count, index, n)), glyph)) return -8;

    const std::int64_t stride = dibRowBytes(n);
    out.size = static_cast<int>(n);
    // The zero fill does real work: it leaves the compression field at 0, meaning uncompressed,
    // and makes the pixels black, so the loop below writes just the white ones.
    out.dib.assign(kDibHeaderBytes + static_cast<std::size_t>(stride * n), 0);
    std::uint8_t* d = out.dib.data();
    storeLE<std::uint32_t>(d, kDibHeaderBytes);
    storeLE<std::int32_t>(d + 4, static_cast<std::int32_t>(n));
    storeLE<std::int32_t>(d + 8, static_cast<std::int32_t>(-n));  // rows from the top
    storeLE<std::uint16_t>(d + 12, 1);
    storeLE<std::uint16_t>(d + 14, 24);
    storeLE<std::uint32_t>(d + 20, static_cast<std::uint32_t>(stride * n));
    for (std::int64_t r = 0; r < n; ++r) {
        const std::uint8_t* bits = glyph.data() + r * rowBytes;
        std::uint8_t* row = d + kDibHeaderBytes + r * stride;
        // The leftmost pixel is the highest bit: column 10 is in byte 1, shifted right by 5, which
        // is mask 0x20.
        for (std::int64_t c = 0; c < n; ++c)
            if ((bits[c / 8] >> (7 - c % 8)) & 1) std::memset(row + 3 * c, 0xFF, 3);  // set: background
    }
    return 0;
}

// ---- Writing --------------------------------------------------------------------------------

namespace {

constexpr int kSide = model::kGaijiGlyphSize;
// With a side of 100 this is 300 * 100 = 30000 bytes.
constexpr std::size_t kPixelBytes = static_cast<std::size_t>(dibRowBytes(kSide) * kSide);
// "ＭＳ 明朝", the face the user characters are linked to.
constexpr char kGaijiFace[] = "\x82\x6C\x82\x72\x20\x96\xBE\x92\xA9";

// A memory DC with a 100 x 100 colour bitmap and the face at a cell of 100 pixels.
class GaijiRenderer {
public:
    GaijiRenderer() = default;
    GaijiRenderer(const GaijiRenderer&) = delete;
    GaijiRenderer& operator=(const GaijiRenderer&) = delete;
    // An object still selected into a DC must not be deleted, so the old ones are put back first
    // and the DC goes last. The tests on each handle let this run after a setUp that stopped
    // halfway. The stock brushes are not owned and are not deleted.
    ~GaijiRenderer() {
        if (dc_) {
            if (oldBrush_) gdi::selectObject(dc_, oldBrush_);
            if (oldFont_) gdi::selectObject(dc_, oldFont_);
            if (oldBitmap_) gdi::selectObject(dc_, oldBitmap_);
        }
        if (font_) gdi::deleteObject(font_);
        if (bitmap_) gdi::deleteObject(bitmap_);
        if (dc_) gdi::deleteDC(dc_);
    }

    // 0, -4 when the memory DC or its font cannot be made, -5 its bitmap.
    std::int32_t setUp(gdi::Handle model) {
        // Meant to be called once per object, before render. On failure the handles made so far
        // stay in the members for the destructor to release.
        dc_ = gdi::createCompatibleDC(model);
        if (!dc_) return -4;
        // A new memory DC holds a 1-bit bitmap: the colour bitmap follows the model DC, or the
        // screen's colour when there is none.
        bitmap_ = model ? gdi::createCompatibleBitmap(model, kSide, kSide) : gdi::createBitmap(kSide, kSide, 24);
        if (!bitmap_ || !(oldBitmap_ = gdi::selectObject(dc_, bitmap_))) return -5;
        gdi::LogFont lf{};
        lf.height = kSide;
        lf.weight = 400;
        lf.charSet = 128;
        // The size includes the terminating zero of the literal.
        std::memcpy(lf.faceName, kGaijiFace, sizeof kGaijiFace);
        font_ = gdi::createFontIndirect(lf);
        if (!font_ || !(oldFont_ = gdi::selectObject(dc_, font_))) return -4;
        oldBrush_ = gdi::selectObject(dc_, gdi::getStockObject(gdi::kBlackBrush));
        gdi::setTextColor(dc_, 0);
        // With a transparent background the text call draws strokes alone, so the white around
        // them comes from the fill in render.
        gdi::setBkMode(dc_, gdi::kTransparent);
        return 0;
    }

    // The code's picture as 24-bit rows from the top; false when the device failed.
    bool render(int lead, int trail, std::vector<std::uint8_t>& pixels) {
        // The bitmap is reused, so without this fill the strokes of the previous code would remain
        // in the picture.
        gdi::fillRect(dc_, {0, 0, kSide, kSide}, gdi::getStockObject(gdi::kWhiteBrush));
        const char code[2] = {static_cast<char>(lead), static_cast<char>(trail)};
        gdi::textOutA(dc_, 0, 0, std::string_view(code, 2));
        // GDI may batch drawing calls; the flush makes the text reach the bitmap before its bits
        // are read.
        gdi::flush(dc_);
        pixels = gdi::getDIBits24(bitmap_);
        // toGlyph indexes the buffer by the fixed side, so a picture of another length must be
        // refused here.
        return pixels.size() == kPixelBytes;
    }

private:
    gdi::Handle dc_ = 0, bitmap_ = 0, oldBitmap_ = 0, font_ = 0, oldFont_ = 0, oldBrush_ = 0;
};

// Comparing whole bytes works because a 100-pixel row has no padding; padding of zeros would keep
// a picture from ever counting as blank.
bool blank(const std::vector<std::uint8_t>& pixels) {
    return std::all_of(pixels.begin(), pixels.end(), [](std::uint8_t b) { return b == 0xFF; });
}

// Sets the bit of every white pixel.
void toGlyph(const std::vector<std::uint8_t>& pixels, std::uint8_t* glyph) {
    // A pixel counts as background when its three bytes are all 0xFF, so a grey edge pixel becomes
    // ink. The bit order mirrors gaijiPicture: column 10 sets 0x80 >> 2 = 0x20 in byte 1.
    const std::int64_t rowBytes = model::gaijiRowBytes(kSide), stride = dibRowBytes(kSide);
    std::memset(glyph, 0, static_cast<std::size_t>(model::gaijiGlyphBytes(kSide)));
    for (int r = 0; r < kSide; ++r)
        for (int c = 0; c < kSide; ++c) {
            const std::uint8_t* p = pixels.data() + r * stride + 3 * c;
            if (p[0] == 0xFF && p[1] == 0xFF && p[2] == 0xFF) glyph[r * rowBytes + c / 8] |= 0x80 >> (c % 8);
        }
}

// Runs a step that may allocate and turns running out of memory into the given code, so that the
// caller can tell which buffer failed. Other exceptions pass through.
template <typename F>
std::int32_t orOnMemory(std::int32_t code, F&& step) {
    try {
        step();
        return 0;
    } catch (const std::bad_alloc&) {
        return code;
    }
}

}  // namespace

// Renders the code range twice: downward to find the placeholder picture, then upward to collect
// what differs from it. Returns the number of codes held, 0 when no code qualifies, or a negative
// code for the step that failed. It appends to the collection without clearing it, so the caller
// passes an empty one.
std::int32_t collectGaiji(std::int32_t modelDc, GaijiCollection& out) {
    std::vector<std::uint8_t> image, previous, placeholder;
    if (orOnMemory(-1, [&] { image.reserve(kPixelBytes); previous.reserve(kPixelBytes); })) return -1;
    if (orOnMemory(-2, [&] { placeholder.reserve(kPixelBytes); })) return -2;
    std::vector<std::uint8_t> glyph;
    if (orOnMemory(-3, [&] { glyph.resize(static_cast<std::size_t>(model::gaijiGlyphBytes(kSide))); })) return -3;
    GaijiRenderer renderer;
    if (const std::int32_t r = renderer.setUp(modelDc); r != 0) return r;

    // The placeholder: from the top of the range down, the first picture that repeats the
    // non-blank picture before it is what the face shows for a code without a glyph.
    bool found = false;
    for (int lead = model::kGaijiLastLead; lead >= model::kGaijiFirstLead && !found; --lead)
        for (int trail = model::kGaijiLastTrail; trail >= model::kGaijiFirstTrail; --trail) {
            if (!renderer.render(lead, trail, image)) return -6;
            // Blank pictures are skipped without replacing the previous one; otherwise two blanks
            // in a row would pass for the placeholder. With pictures A, blank, B, B the
            // placeholder is B.
            if (blank(image)) continue;
            // The previous picture starts empty, so the first non-blank one cannot match it.
            if (image == previous) {
                placeholder.swap(image);
                // The break leaves the inner loop alone; this flag ends the outer one.
                found = true;
                break;
            }
            previous.swap(image);
        }
    if (!found) return -6;

    // Going upward stores the codes in ascending order. Each kept code adds one entry to both
    // lists, so the glyph at position i belongs to the code at position i, which is the pairing
    // gaijiPicture relies on.
    for (int lead = model::kGaijiFirstLead; lead <= model::kGaijiLastLead; ++lead)
        for (int trail = model::kGaijiFirstTrail; trail <= model::kGaijiLastTrail; ++trail) {
            if (!renderer.render(lead, trail, image)) return -6;
            if (blank(image) || image == placeholder) continue;
            toGlyph(image, glyph.data());
            // The lead byte is the high half: lead 0xF0 and trail 0x40 give 0xF040.
            if (orOnMemory(-7, [&] { out.codes.push_back(static_cast<std::uint16_t>(lead << 8 | trail)); })) return -7;
            if (orOnMemory(-8, [&] { out.glyphs.insert(out.glyphs.end(), glyph.begin(), glyph.end()); })) return -8;
        }
    return static_cast<std::int32_t>(out.codes.size());
}

}  // namespace rpt::engine::text

using namespace rpt::engine::text;

namespace {

// The path as the file system takes it: -1 for none, -2 when it does not convert (it cannot be
// opened).
std::int32_t convertPath(const char* path, std::string& out) {
    if (!path || !*path) return -1;
    auto converted = fileSystemPath(path);
    if (!converted) return -2;
    out = std::move(*converted);
    return 0;
}

// Writes the three header fields, the codes and the glyphs in that order. Returns the number of
// codes or a negative code.
std::int32_t writeGaijiFile(const std::string& path, const GaijiCollection& c) {
    std::uint8_t format[2], count[2], size[2];
    rpt::storeLE<std::uint16_t>(format, rpt::model::kGaijiFormat);
    rpt::storeLE<std::int16_t>(count, static_cast<std::int16_t>(c.codes.size()));
    rpt::storeLE<std::int16_t>(size, static_cast<std::int16_t>(rpt::model::kGaijiGlyphSize));
    std::vector<std::uint8_t> codes(2 * c.codes.size());
    for (std::size_t i = 0; i < c.codes.size(); ++i) rpt::storeLE<std::uint16_t>(codes.data() + 2 * i, c.codes[i]);
    const std::span<const std::uint8_t> parts[] = {format, count, size, codes, c.glyphs};
    const rpt::AtomicWrite w = rpt::writeFileAtomically(path, parts);
    switch (w.step) {
        case rpt::AtomicWrite::kDone: return static_cast<std::int32_t>(c.codes.size());
        // The part number tells which piece was cut short: -12 for the format field, which is part
        // 0, down to -16 for the glyphs, part 4.
        case rpt::AtomicWrite::kPartShort: return -12 - static_cast<std::int32_t>(w.part);
        default: return -11;
    }
}

}  // namespace

RPT_EXPORT std::int32_t zevMakeGaijiFile(std::int32_t dc, const char* path) {
    return rpt::guarded<std::int32_t>(-2, [&]() -> std::int32_t {
        std::string target;
        // A bad path is remembered but not reported yet: the collecting runs first, and its error
        // or its 0 takes precedence over the -11 for the path.
        const bool pathOk = convertPath(path, target) == 0;
        GaijiCollection collected;
        const std::int32_t n = collectGaiji(dc, collected);
        // With no characters to keep, no file is written.
        if (n <= 0) return n;
        if (!pathOk) return -11;
        return writeGaijiFile(target, collected);
    });
}

// A missing path, a file that does not open and a bad header all give 0, so the result does not
// tell them apart from an empty file.
RPT_EXPORT std::int32_t zevGetGaijiNum(const char* path) {
    return rpt::guarded<std::int32_t>(0, [&]() -> std::int32_t {
        std::string p;
        if (convertPath(path, p) != 0) return 0;
        const auto in = GaijiInput::open(p);
        return in ? gaijiCount(*in) : 0;
    });
}

// The buffer carries no length: it must have room for as many codes as the header counts, the
// number zevGetGaijiNum returns. It is written after the whole table has been read, so an error
// leaves it unchanged.
RPT_EXPORT std::int32_t zevGetGaijiList(const char* path, std::uint16_t* out) {
    return rpt::guarded<std::int32_t>(-3, [&]() -> std::int32_t {
        std::string p;
        if (const std::int32_t r = convertPath(path, p); r != 0) return r;
        if (!out) return -1;
        const auto in = GaijiInput::open(p);
        if (!in) return -2;
        std::vector<std::uint16_t> codes;
        if (const std::int32_t r = gaijiCodes(*in, codes); r != 0) return r;
        std::copy(codes.begin(), codes.end(), out);
        return 0;
    });
}

// Draws the character centred in an area of the given width and height whose corner is the DC's
// origin. Returns 0, -1 or -2 for the path or opening, -3 to -8 from gaijiPicture, or -9 when no
// rows were drawn.
RPT_EXPORT std::int32_t zevDrawGaiji(std::int32_t dc, std::int32_t width, std::int32_t height, const char* path,
                                     std::int32_t code) {
    return rpt::guarded<std::int32_t>(-6, [&]() -> std::int32_t {
        std::string p;
        if (const std::int32_t r = convertPath(path, p); r != 0) return r;
        const auto in = GaijiInput::open(p);
        if (!in) return -2;
        GaijiPicture picture;
        // The code is cut to its low 16 bits before the lookup.
        if (const std::int32_t r = gaijiPicture(*in, static_cast<std::uint16_t>(code), picture); r != 0) return r;
        const int n = picture.size;
        // A picture of 100 in a width of 300 starts at 100. One as wide as the area or wider
        // starts at 0 and is not shrunk, since source and target sizes are equal below.
        const int x = n < width ? (width - n) / 2 : 0;
        const int y = n < height ? (height - n) / 2 : 0;
        const int rows = gdi::stretchDIBits(dc, x, y, n, n, 0, 0, n, n, picture.dib, gdi::kSrcCopy);
        return rows > 0 ? 0 : -9;
    });
}
