/*
 * Converts text between Shift-JIS (code page 932), UTF-8 and UTF-16 with glibc's iconv. The UTF-8
 * functions treat a text as a whole and give nothing if any character fails. The per-character
 * functions carry on and put kNoCharacter or '?' where a character has no counterpart. Decoding to
 * UTF-16 reads a table built once on first use, while encoding back opens a converter for each
 * call.
 */
#include "platform/sjis.h"

#include <array>
#include <cerrno>
#include <memory>

#include <iconv.h>

namespace rpt::platform {
namespace {

// glibc's "CP932" keeps every ASCII byte as it is (its "SJIS" maps 0x5C and 0x7E elsewhere).
std::optional<std::string> convert(const char* to, const char* from, std::string_view in) {
    iconv_t cd = iconv_open(to, from);
    if (cd == reinterpret_cast<iconv_t>(-1)) return std::nullopt;
    std::string out;
    // A first guess, not a bound: a half-width katakana byte becomes three bytes of UTF-8. For 100
    // of them the buffer holds 216 bytes, which 72 characters fill; it then doubles to 432 and the
    // loop goes on with the remaining 28.
    out.resize(in.size() * 2 + 16);
    char* src = const_cast<char*>(in.data());
    std::size_t srcLeft = in.size();
    std::size_t used = 0;
    bool ok = true;
    while (srcLeft > 0) {
        // Worked out afresh each round, because growing the string may move its memory.
        char* dst = out.data() + used;
        std::size_t dstLeft = out.size() - used;
        const std::size_t r = iconv(cd, &src, &srcLeft, &dst, &dstLeft);
        used = out.size() - dstLeft;
        if (r != static_cast<std::size_t>(-1)) break;
        // Any other error is an invalid or cut-off sequence, which fails the whole text.
        if (errno != E2BIG) {
            ok = false;
            break;
        }
        out.resize(out.size() * 2);
    }
    iconv_close(cd);
    if (!ok) return std::nullopt;
    out.resize(used);
    return out;
}

// Every one- and two-byte code of code page 932 decoded once by glibc, indexed by the code
// (single bytes below 0x100); kNoCharacter where glibc has no character.
using CodeTable = std::array<char16_t, 0x10000>;

char16_t decodeOne(iconv_t cd, const char* bytes, std::size_t length) {
    // Room for two units lets a surrogate pair be told apart: one unit leaves 2 of the 4 bytes
    // free, a pair leaves none and is rejected.
    char16_t unit[2] = {};
    char* src = const_cast<char*>(bytes);
    char* dst = reinterpret_cast<char*>(unit);
    std::size_t srcLeft = length;
    std::size_t dstLeft = sizeof unit;
    // Returns the converter to its initial state, so nothing carries over from the code before.
    iconv(cd, nullptr, nullptr, nullptr, nullptr);
    if (iconv(cd, &src, &srcLeft, &dst, &dstLeft) == static_cast<std::size_t>(-1) || srcLeft != 0 ||
        dstLeft != sizeof unit - sizeof(char16_t))
        return kNoCharacter;  // no character, or one outside the basic plane
    return unit[0];
}

std::unique_ptr<CodeTable> buildCodeTable() {
    auto table = std::make_unique<CodeTable>();
    table->fill(kNoCharacter);
    iconv_t cd = iconv_open("UTF-16LE", "CP932");
    // Without a converter the table stays filled with kNoCharacter, and every lookup reports no
    // character.
    if (cd == reinterpret_cast<iconv_t>(-1)) return table;
    for (unsigned b = 0; b < 0x100; ++b) {
        if (isSjisLeadByte(static_cast<unsigned char>(b))) continue;
        const char one = static_cast<char>(b);
        (*table)[b] = decodeOne(cd, &one, 1);
    }
    for (unsigned lead = 0x81; lead <= 0xFC; ++lead) {
        if (!isSjisLeadByte(static_cast<unsigned char>(lead))) continue;
        for (unsigned trail = 0x40; trail <= 0xFC; ++trail) {
            // The index is the lead byte followed by the trail byte: 0x82 and 0xA0 fill entry
            // 0x82A0 with U+3042.
            const char two[2] = {static_cast<char>(lead), static_cast<char>(trail)};
            (*table)[lead << 8 | trail] = decodeOne(cd, two, 2);
        }
    }
    iconv_close(cd);
    return table;
}

const CodeTable& codeTable() {
    static const std::unique_ptr<CodeTable> table = buildCodeTable();
    return *table;
}

}  // namespace

std::u16string sjisToUtf16PerCharacter(std::string_view sjis) {
    const CodeTable& table = codeTable();
    std::u16string out;
    out.reserve(sjis.size());
    for (std::size_t i = 0; i < sjis.size(); ++i) {
        const auto b = static_cast<unsigned char>(sjis[i]);
        if (isSjisLeadByte(b) && i + 1 < sjis.size()) {
            // Uses up both bytes even when the pair has no character, so 41 82 A0 gives two units.
            // A lead byte that ends the text gives kNoCharacter.
            out.push_back(table[b << 8 | static_cast<unsigned char>(sjis[++i])]);
        } else {
            out.push_back(isSjisLeadByte(b) ? kNoCharacter : table[b]);
        }
    }
    return out;
}

std::string utf16ToSjisPerCharacter(std::u16string_view utf16) {
    std::string out;
    iconv_t cd = iconv_open("CP932", "UTF-16LE");
    if (cd == reinterpret_cast<iconv_t>(-1)) return std::string(utf16.size(), '?');
    out.reserve(utf16.size() * 2);
    for (std::size_t i = 0; i < utf16.size(); ++i) {
        // One character: a unit, or a surrogate pair, as little-endian bytes.
        char in[4];
        std::size_t units = 1;
        const char16_t u = utf16[i];
        // A surrogate without its partner goes in alone, iconv refuses it, and it becomes '?'.
        if (u >= 0xD800 && u <= 0xDBFF && i + 1 < utf16.size() && utf16[i + 1] >= 0xDC00 && utf16[i + 1] <= 0xDFFF)
            units = 2;
        for (std::size_t k = 0; k < units; ++k) {
            in[2 * k] = static_cast<char>(utf16[i + k] & 0xFF);
            in[2 * k + 1] = static_cast<char>(utf16[i + k] >> 8);
        }
        char bytes[8];
        char* src = in;
        char* dst = bytes;
        std::size_t srcLeft = 2 * units;
        std::size_t dstLeft = sizeof bytes;
        iconv(cd, nullptr, nullptr, nullptr, nullptr);
        if (iconv(cd, &src, &srcLeft, &dst, &dstLeft) == static_cast<std::size_t>(-1) || srcLeft != 0) {
            out.push_back('?');
        } else {
            out.append(bytes, sizeof bytes - dstLeft);
        }
        // Skips the second half of a pair, which therefore gives one result and not two.
        i += units - 1;
    }
    iconv_close(cd);
    return out;
}

std::optional<std::string> sjisToUtf8(std::string_view sjis) { return convert("UTF-8", "CP932", sjis); }
std::optional<std::string> utf8ToSjis(std::string_view utf8) { return convert("CP932", "UTF-8", utf8); }

}  // namespace rpt::platform
