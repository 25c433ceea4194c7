// The gaiji file (model/gaiji_file.h): the user-defined characters rendered into 1-bit glyphs for
// the runtime, and the designer's readers that list the file and preview a glyph.
#pragma once

#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <vector>

#include "base/export.h"

namespace rpt::engine::text {

// The bytes of a gaiji file, from the file system or from memory. Every read is checked against
// the length before anything is allocated for it.
class GaijiInput {
public:
    explicit GaijiInput(std::span<const std::uint8_t> bytes) : bytes_(bytes), size_(bytes.size()) {}
    // nullopt when the file cannot be opened or is not a regular file.
    static std::optional<GaijiInput> open(const std::string& fileSystemPath);
    GaijiInput(GaijiInput&& other) noexcept;
    GaijiInput(const GaijiInput&) = delete;
    GaijiInput& operator=(const GaijiInput&) = delete;
    GaijiInput& operator=(GaijiInput&&) = delete;
    ~GaijiInput();

    bool holds(std::uint64_t offset, std::uint64_t length) const { return offset <= size_ && length <= size_ - offset; }
    // False when the bytes are not all there.
    bool read(std::uint64_t offset, std::span<std::uint8_t> out) const;

private:
    GaijiInput(int fd, std::uint64_t size) : fd_(fd), size_(size) {}
    int fd_ = -1;
    std::span<const std::uint8_t> bytes_;
    std::uint64_t size_ = 0;
};

// The readers' bounds on the header.
inline constexpr int kGaijiMaxReadSize = 400;

// n of the header; 0 when the header is short or n or N lies outside the bounds.
std::int32_t gaijiCount(const GaijiInput& in);
// The code list: 0, or -3 when the header or the list is short or out of bounds.
std::int32_t gaijiCodes(const GaijiInput& in, std::vector<std::uint16_t>& codes);

// A glyph as a top-down 24-bit picture, white where the file's bit is set, black elsewhere.
struct GaijiPicture {
    int size = 0;
    std::vector<std::uint8_t> dib;  // 40-byte header and rows, ready for the device's DIB calls
};
// The code's glyph: 0, or -3, -4, -5 for a short or out-of-bounds format, count or size field, -6
// a short code list, -7 a code not in the file, -8 a short glyph.
std::int32_t gaijiPicture(const GaijiInput& in, std::uint16_t code, GaijiPicture& out);

// Renders every user code through the device (a memory DC compatible with `modelDc`, 0 for the
// screen's) and collects the codes that show a glyph of their own. The result is the count, 0
// when there is none, or the negative step code; `file` receives the file's bytes.
struct GaijiCollection {
    std::vector<std::uint16_t> codes;
    std::vector<std::uint8_t> glyphs;  // gaijiGlyphBytes(kGaijiGlyphSize) per code
};
std::int32_t collectGaiji(std::int32_t modelDc, GaijiCollection& out);

}  // namespace rpt::engine::text

// Writes the gaiji file of the system's user-defined characters at the path (Shift-JIS): the
// number of glyphs, 0 when no code has a glyph of its own (no file is written), or a step code:
// -1 to -5 the buffers, the memory DC (or its font) and its bitmap; -6 no placeholder glyph; -7,
// -8 the lists; -11 the file cannot be created; -12 to -16 writing the format, n, N, the codes
// or the glyphs came short (no file is left then).
RPT_EXPORT std::int32_t zevMakeGaijiFile(std::int32_t dc, const char* path);
// n of the file, 0 for an empty path, a file that cannot be opened or a short or invalid header.
RPT_EXPORT std::int32_t zevGetGaijiNum(const char* path);
// Fills `codes` with the n codes: 0; -1 empty path, -2 file not opened, -3 header or list short.
RPT_EXPORT std::int32_t zevGetGaijiList(const char* path, std::uint16_t* codes);
// Draws the code's glyph unscaled into the DC, centred in the box when smaller than it, else at 0:
// 0; -1 empty path, -2 file not opened, -3 to -8 as gaijiPicture, -9 the device refused to draw.
RPT_EXPORT std::int32_t zevDrawGaiji(std::int32_t dc, std::int32_t width, std::int32_t height, const char* path,
                                     std::int32_t code);
