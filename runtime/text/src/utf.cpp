// UTF-8 and UTF-16 conversions.
#include "text/utf.h"

#include <cstdint>
#include <cstring>

namespace rpt::text {

namespace {
// The high surrogate waiting for its low half. Per thread: jobs run on different threads.
thread_local std::uint32_t t_pendingHighSurrogate = 0;
}  // namespace

// Judges by the lead byte alone and does not look at the bytes after it. Null, a stray
// continuation byte and leads that start no sequence count as 1, so a caller stepping by the
// result always advances. The five- and six-byte forms are measured here although decodeUtf8
// refuses them.
int g_intfunGetUtf8Len(const char* p) {
    if (!p) return 1;
    auto lead = static_cast<unsigned char>(*p);
    if (lead < 0x80) return 1;
    if (lead >= 0xC2 && lead <= 0xDF) return 2;
    if (lead >= 0xE0 && lead <= 0xEF) return 3;
    if (lead >= 0xF0 && lead <= 0xF7) return 4;
    if (lead >= 0xF8 && lead <= 0xFB) return 5;
    if (lead == 0xFC || lead == 0xFD) return 6;
    return 1;
}

// Writes up to four bytes and no terminator. A high surrogate writes nothing and returns 0; the
// low half that follows produces the whole character, so both must be passed in order on the same
// thread.
int u16tou8(char16_t unit, char* out) {
    auto* o = reinterpret_cast<unsigned char*>(out);
    if (unit < 0x80) {
        o[0] = static_cast<unsigned char>(unit);
        return 1;
    }
    if (unit < 0x800) {
        o[0] = static_cast<unsigned char>(0xC0 | unit >> 6);
        o[1] = static_cast<unsigned char>(0x80 | (unit & 0x3F));
        return 2;
    }
    if (unit >= 0xD800 && unit <= 0xDBFF) {
        t_pendingHighSurrogate = unit;
        return 0;
    }
    if (unit >= 0xDC00 && unit <= 0xDFFF) {
        // Wraps like the 32-bit original when no high surrogate was seen; the result is masked below.
        std::uint32_t cp = (t_pendingHighSurrogate * 1024u + unit) - 0x35FDC00u;
        // With 0xD83D pending and 0xDE00 as unit, cp is 0x360F400 + 0xDE00 - 0x35FDC00 = 0x1F600,
        // written as F0 9F 98 80.
        o[0] = static_cast<unsigned char>(0xF0 | (cp >> 18 & 0x07));
        o[1] = static_cast<unsigned char>(0x80 | (cp >> 12 & 0x3F));
        o[2] = static_cast<unsigned char>(0x80 | (cp >> 6 & 0x3F));
        o[3] = static_cast<unsigned char>(0x80 | (cp & 0x3F));
        return 4;
    }
    o[0] = static_cast<unsigned char>(0xE0 | (unit >> 12 & 0x0F));
    o[1] = static_cast<unsigned char>(0x80 | (unit >> 6 & 0x3F));
    o[2] = static_cast<unsigned char>(0x80 | (unit & 0x3F));
    return 3;
}

// Appends to out without clearing it, and the result is the full size of out, earlier content
// included.
int Utf16toUtf8(int count, const char16_t* units, std::string& out) {
    for (int i = 0; units && i < count; ++i) {
        // A zero unit is skipped and does not end the text; count alone does.
        if (units[i] == 0) continue;
        char scratch[4];
        int length = u16tou8(units[i], scratch);
        out.append(scratch, static_cast<std::size_t>(length));
    }
    return static_cast<int>(out.size());
}

namespace {

// Decodes one UTF-8 sequence at p (strict: no overlong forms, surrogates or values above U+10FFFF).
// Returns its length, or 0 when it is invalid or cut off by the terminator.
int decodeUtf8(const unsigned char* p, std::uint32_t& cp) {
    unsigned lead = p[0];
    int length;
    std::uint32_t min;
    if (lead < 0x80) {
        cp = lead;
        return 1;
    } else if (lead >= 0xC2 && lead <= 0xDF) {
        length = 2, cp = lead & 0x1F, min = 0x80;
    } else if (lead >= 0xE0 && lead <= 0xEF) {
        length = 3, cp = lead & 0x0F, min = 0x800;
    } else if (lead >= 0xF0 && lead <= 0xF4) {
        length = 4, cp = lead & 0x07, min = 0x10000;
    } else {
        return 0;
    }
    for (int i = 1; i < length; ++i) {
        if ((p[i] & 0xC0) != 0x80) return 0;  // also stops at the terminator
        cp = cp << 6 | (p[i] & 0x3F);
    }
    // The minimum catches overlong forms: E0 80 80 has valid continuation bytes but decodes to 0,
    // below 0x800.
    if (cp < min || cp > 0x10FFFF || (cp >= 0xD800 && cp <= 0xDFFF)) return 0;
    return length;
}

}  // namespace

// The output needs at most one unit per input byte plus the terminator, since even four bytes give
// only two units. An invalid sequence ends the text: what came before it stays, terminated, and
// the result is -1.
int Utf8toUtf16(const char* utf8, char16_t* out) {
    if (!utf8 || !out) return 0;
    const auto* p = reinterpret_cast<const unsigned char*>(utf8);
    std::size_t n = 0;
    int result = 0;
    while (*p) {
        std::uint32_t cp;
        int length = decodeUtf8(p, cp);
        if (length == 0) {
            result = -1;
            break;
        }
        if (cp >= 0x10000) {
            cp -= 0x10000;
            // For 0x1F600 the remainder 0xF600 splits into 0x3D and 0x200, giving 0xD83D and
            // 0xDE00.
            out[n++] = static_cast<char16_t>(0xD800 + (cp >> 10));
            out[n++] = static_cast<char16_t>(0xDC00 + (cp & 0x3FF));
        } else {
            out[n++] = static_cast<char16_t>(cp);
        }
        p += length;
    }
    out[n] = 0;
    return result;
}

std::u16string utf8ToUtf16(const std::string& utf8) {
    std::u16string out(utf8.size() + 1, u'\0');
    Utf8toUtf16(utf8.c_str(), out.data());
    // Drops the unused tail; after an invalid sequence the units before it are what remains.
    out.resize(std::char_traits<char16_t>::length(out.c_str()));
    return out;
}

std::string utf16ToUtf8(const std::u16string& units) {
    std::string out;
    Utf16toUtf8(static_cast<int>(units.size()), units.data(), out);
    return out;
}

}  // namespace rpt::text
