// The developer tools that turn a bitmap file into texture table source.
#include <cstdio>
#include <filesystem>
#include <string>
#include <vector>

#include "base/export.h"
#include "base/fileio.h"
#include "engine/render/texture.h"

namespace {

constexpr std::size_t kMaxBitmapFile = std::size_t{16} << 20;
constexpr std::size_t kMaxTableSource = std::size_t{64} << 20;

// Text beyond 95 characters is cut. Patterns with one number ignore `b`, as printf skips surplus
// arguments.
std::string format(const char* pattern, int a, int b = 0) {
    char buf[96];
    std::snprintf(buf, sizeof buf, pattern, a, b);
    return buf;
}

// The bytes as "0x%02x," with a line break after every sixteenth, the last one closing the array.
std::string byteLines(const std::uint8_t* bytes, std::size_t count) {
    std::string out;
    // Five characters a byte, one line break per sixteen, and spare room for the closing: 32 bytes
    // reserve 170 and use 163.
    out.reserve(count * 5 + count / 16 + 8);
    for (std::size_t i = 0; i < count; ++i) {
        char buf[8];
        // The longest form, with the closing brace, is seven characters and the terminator, which
        // fills `buf` exactly.
        std::snprintf(buf, sizeof buf, i + 1 == count ? "0x%02x};\n" : "0x%02x,", bytes[i]);
        out += buf;
        // The last byte already ends its line, so no second break follows it.
        if (i + 1 != count && i % 16 == 15) out += '\n';
    }
    return out;
}

// Appends the text to the file, replacing it whole so that a failed write leaves it as it was.
int append(const char* path, const std::string& text) {
    std::vector<std::uint8_t> bytes;
    std::error_code ec;
    // A missing file is no error: the text then becomes the whole content.
    if (std::filesystem::exists(path, ec)) {
        auto old = rpt::readWholeFile(path, kMaxTableSource);
        // Stops before writing when the existing file can't be read, since going on would replace
        // its content with the new text alone.
        if (!old) return -1;
        bytes = std::move(*old);
    }
    bytes.insert(bytes.end(), text.begin(), text.end());
    return rpt::writeFileAtomically(path, bytes) ? 1 : -1;
}

}  // namespace

// Returns 1 when the entry was appended, -1 otherwise. The output is touched only after packing
// has succeeded.
RPT_EXPORT std::int32_t makeBitmap(std::int32_t number, const char* input, const char* output) {
    return rpt::guarded<std::int32_t>(-1, [&]() -> std::int32_t {
        if (!input || !output) return -1;
        const auto file = rpt::readWholeFile(input, kMaxBitmapFile);
        if (!file || file->empty()) return -1;
        const int length = static_cast<int>(file->size());
        // As large as the input, which is the room m_intfunPackTexture needs; a file that would
        // grow when packed ends in -1.
        std::vector<std::uint8_t> packed(file->size());
        const int packedLength = rpt::engine::render::m_intfunPackTexture(length, file->data(), packed.data());
        if (packedLength <= 0) return -1;
        // The names follow the pattern that the texture table's entry macro pastes together, so
        // number 7 gives TEXCMPLEN7 and texture7.
        std::string text = format("#define TEXCMPLEN%d\t%d\n", number, packedLength);
        text += format("#define TEXTURELEN%d\t%d\n", number, length);
        text += format("unsigned char texture%d[]={\n", number);
        text += byteLines(packed.data(), static_cast<std::size_t>(packedLength));
        text += "\n";
        return append(output, text);
    });
}

// Like makeBitmap, but the file's bytes go out unpacked, so there is no TEXCMPLEN line.
RPT_EXPORT std::int32_t makeBitmapOld(std::int32_t number, const char* input, const char* output) {
    return rpt::guarded<std::int32_t>(-1, [&]() -> std::int32_t {
        if (!input || !output) return -1;
        const auto file = rpt::readWholeFile(input, kMaxBitmapFile);
        if (!file || file->empty()) return -1;
        std::string text = format("#define TEXTURELEN%d\t%d\n", number, static_cast<int>(file->size()));
        text += format("unsigned char texture%d[]={\n", number);
        text += byteLines(file->data(), file->size());
        text += "\n";
        return append(output, text);
    });
}
