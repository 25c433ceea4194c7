// EUC-JP, UTF-8 and Shift-JIS conversions, the character-class table and the PostScript forms.
#include "text/textcodes.h"

#include <algorithm>
#include <array>
#include <cerrno>
#include <cstring>

#include <iconv.h>

#include "text/sj2uni.h"

namespace rpt::text {

namespace {

using Byte = unsigned char;

// Code set of the Shift-JIS that UTF-8 text is converted to and read back from.
constexpr const char* kSjisCodeSet = "SHIFT_JISX0213";

std::array<std::uint8_t, 256> buildClassTable() {
    std::array<std::uint8_t, 256> table{};
    for (unsigned b = 0x80; b <= 0x9F; ++b) table[b] |= kClassEucLead;
    for (unsigned b = 0xE0; b <= 0xEE; ++b) table[b] |= kClassEucLead;
    for (unsigned b = 0x21; b <= 0x7E; ++b) table[b] |= kClassJis7;
    for (unsigned b = 0xA1; b <= 0xFE; ++b) table[b] |= kClassEuc;
    return table;
}

// The first zero byte ends a text even inside a longer view.
std::string_view untilZero(std::string_view s) {
    std::size_t zero = s.find('\0');
    return zero == std::string_view::npos ? s : s.substr(0, zero);
}

void putPair(std::string& out, std::uint32_t code) {
    out.push_back(static_cast<char>(code >> 8 & 0xFF));
    out.push_back(static_cast<char>(code & 0xFF));
}

// Escapes the bytes that end or escape a PostScript string.
void putEscaped(std::string& out, Byte b) {
    if (b == '(' || b == ')' || b == '\\') out.push_back('\\');
    out.push_back(static_cast<char>(b));
}

// An iconv descriptor that closes itself.
class Converter {
public:
    Converter(const char* to, const char* from) : cd_(iconv_open(to, from)) {}
    ~Converter() {
        if (ok()) iconv_close(cd_);
    }
    Converter(const Converter&) = delete;
    Converter& operator=(const Converter&) = delete;
    bool ok() const { return cd_ != reinterpret_cast<iconv_t>(-1); }

    // Converts in into out (at most outSize bytes); returns iconv's result, (size_t)-1 on a stop.
    // written receives the bytes produced.
    std::size_t run(const char* in, std::size_t inSize, char* out, std::size_t outSize, std::size_t& written) {
        iconv(cd_, nullptr, nullptr, nullptr, nullptr);  // a descriptor used before starts afresh
        char* inPtr = const_cast<char*>(in);
        char* outPtr = out;
        std::size_t outLeft = outSize;
        std::size_t result = iconv(cd_, &inPtr, &inSize, &outPtr, &outLeft);
        if (result != static_cast<std::size_t>(-1)) {
            std::size_t flushed = iconv(cd_, nullptr, nullptr, &outPtr, &outLeft);
            if (flushed == static_cast<std::size_t>(-1)) result = flushed;
        }
        written = outSize - outLeft;
        return result;
    }

private:
    iconv_t cd_;
};

}  // namespace

const std::uint8_t* init_kanji() {
    static const std::array<std::uint8_t, 256> table = buildClassTable();
    return table.data();
}

std::uint32_t eucUserAreaToSjis(std::uint32_t eucCode) {
    unsigned rowBase = 0;  // first Shift-JIS lead of the plane: 0xF0 for two-byte, 0xF5 for three-byte codes
    if (eucCode >> 16 == 0x8F) {
        rowBase = 5;
        eucCode &= 0xFFFF;
    } else if (eucCode > 0xFFFF) {
        return 0;
    }
    unsigned lead = eucCode >> 8, trail = eucCode & 0xFF;
    if (lead < 0xF5 || lead > 0xFE || trail < 0xA1 || trail > 0xFE) return 0;
    unsigned n = 94 * (lead - 0xF5) + (trail - 0xA1);
    unsigned t = n % 188;
    return (0xF0 + rowBase + n / 188) << 8 | (0x40 + t + (t >= 63 ? 1 : 0));
}

std::string etos(std::string_view input) {
    std::string_view euc = untilZero(input);
    std::string out;
    out.reserve(euc.size());
    const auto byteAt = [&](std::size_t i) -> Byte { return i < euc.size() ? static_cast<Byte>(euc[i]) : 0; };
    const std::uint8_t* classes = init_kanji();
    for (std::size_t i = 0; i < euc.size();) {
        Byte a = byteAt(i);
        if (a == 0x8E) {  // single shift 2: half-width katakana
            if (byteAt(i + 1) == 0) break;
            out.push_back(static_cast<char>(byteAt(i + 1)));
            i += 2;
        } else if (a == 0x8F || (a >= 0xF5 && a <= 0xFE)) {  // user-defined rows
            std::size_t length = a == 0x8F ? 3 : 2;
            if (i + length > euc.size()) break;
            std::uint32_t code = a == 0x8F ? 0x8F0000u | byteAt(i + 1) << 8 | byteAt(i + 2) : a << 8 | byteAt(i + 1);
            std::uint32_t sjis = eucUserAreaToSjis(code);
            if (sjis == 0) break;  // an unmapped code ends the text
            putPair(out, sjis);
            i += length;
        } else if (classes[a] & kClassEuc) {  // JIS X 0208 row arithmetic
            Byte b = byteAt(i + 1);
            if (b == 0) break;
            unsigned first, second;
            if (a & 1) {
                first = a / 2 + (a > 0xDE ? 113 : 49);
                second = b - 96 - (b < 0xE0 ? 1 : 0);
            } else {
                first = a / 2 + (a > 0xDE ? 112 : 48);
                second = b - 2u;
            }
            out.push_back(static_cast<char>(first & 0xFF));
            out.push_back(static_cast<char>(second & 0xFF));
            i += 2;
        } else {
            out.push_back(static_cast<char>(a));
            ++i;
        }
    }
    return out;
}

std::string stoe(std::string_view input) {
    std::string_view sjis = untilZero(input);
    std::string out;
    out.reserve(sjis.size() + sjis.size() / 2);
    const std::uint8_t* classes = init_kanji();
    for (std::size_t i = 0; i < sjis.size();) {
        Byte a = static_cast<Byte>(sjis[i]);
        if (classes[a] & kClassEucLead) {
            if (i + 1 >= sjis.size()) break;  // a lead byte without its trail
            Byte b = static_cast<Byte>(sjis[i + 1]);
            // Trail bytes up to 0x9E belong to the odd JIS row, from 0x9F to the even one.
            int first = 2 * a - 352 + (a < 0xA0 ? 128 : 0) - (b < 0x9F ? 1 : 0);
            int second = b < 0x80 ? b - 31 : b < 0x9F ? b - 32 : b - 126;
            out.push_back(static_cast<char>((first & 0xFF) | 0x80));
            out.push_back(static_cast<char>((second & 0xFF) | 0x80));
            i += 2;
        } else if (a >= 0xA1 && a <= 0xDF) {
            out.push_back(static_cast<char>(0x8E));  // half-width katakana take single shift 2 in EUC-JP
            out.push_back(static_cast<char>(a));
            ++i;
        } else if (g_intfunIsDBCSLeadByte(a) && i + 1 < sjis.size()) {
            out.append(sjis.substr(i, 2));  // user-defined area and 0xEF: copied as they are
            i += 2;
        } else {
            out.push_back(static_cast<char>(a));
            ++i;
        }
    }
    return out;
}

int UTF8ToSJIS(const char* utf8, int byteCount, char* out, int outSize) {
    if (!out || outSize <= 0) return -1;
    std::memset(out, 0, static_cast<std::size_t>(outSize));
    if (!utf8 || byteCount <= 0) return 0;
    std::size_t length = static_cast<std::size_t>(byteCount);
    for (int dropped = 0; dropped < 2 && length > 0 && (utf8[length - 1] == '\r' || utf8[length - 1] == '\n');
         ++dropped)
        --length;
    if (length == 0) return 0;
    // ASCII is the same bytes in both codes (the code set keeps 0x5C and 0x7E as they are): most texts
    // of a report (numbers, codes, names in Latin letters) need no converter at all.
    const std::size_t room = static_cast<std::size_t>(outSize) - 1;
    if (length <= room && std::all_of(utf8, utf8 + length, [](char c) { return static_cast<Byte>(c) < 0x80; })) {
        std::memcpy(out, utf8, length);
        return 0;
    }
    // Opening a converter costs more than converting a field's text: each thread keeps its own.
    thread_local Converter converter(kSjisCodeSet, "UTF-8");
    if (!converter.ok()) return -1;
    std::size_t written;
    std::size_t result = converter.run(utf8, length, out, room, written);
    return result == static_cast<std::size_t>(-1) ? -1 : static_cast<int>(result);
}

bool sjisToUtf8(std::string_view sjis, std::string& out) {
    out.clear();
    out.reserve(sjis.size() * 3);
    // ASCII bytes are copied: the code set's own reading of 0x5C and 0x7E (yen sign, overline) would
    // change file names. Everything else goes through iconv in runs; a text of ASCII alone (most file
    // names) never uses a converter; each thread keeps its own for the rest.
    std::size_t i = 0;
    while (i < sjis.size()) {
        if (static_cast<Byte>(sjis[i]) < 0x80) {
            out.push_back(sjis[i++]);
            continue;
        }
        std::size_t start = i;
        while (i < sjis.size() && static_cast<Byte>(sjis[i]) >= 0x80)
            i += g_intfunIsDBCSLeadByte(static_cast<Byte>(sjis[i])) && i + 1 < sjis.size() ? 2 : 1;
        thread_local Converter converter("UTF-8", kSjisCodeSet);
        if (!converter.ok()) return false;
        std::size_t runSize = i - start;
        std::size_t base = out.size();
        out.resize(base + runSize * 3 + 8);
        std::size_t written;
        std::size_t result = converter.run(sjis.data() + start, runSize, out.data() + base, runSize * 3 + 8, written);
        out.resize(base + written);
        if (result == static_cast<std::size_t>(-1)) return false;
    }
    return true;
}

int SJISToUTF8(const char* sjis, int byteCount, char* out, int outSize) {
    if (!out || outSize <= 0) return -1;
    std::memset(out, 0, static_cast<std::size_t>(outSize));
    if (!sjis || byteCount <= 0) return 0;
    std::string utf8;
    bool complete = sjisToUtf8(std::string_view(sjis, static_cast<std::size_t>(byteCount)), utf8);
    std::size_t room = static_cast<std::size_t>(outSize) - 1;
    if (utf8.size() > room) {
        utf8.resize(utf8CutPoint(utf8, room));  // no partial sequence at the end
        complete = false;
    }
    std::memcpy(out, utf8.data(), utf8.size());
    return complete ? 0 : -1;
}

std::string utf8ToShiftJis(std::string_view input) {
    std::string_view utf8 = untilZero(input);
    // Shift-JIS never needs more bytes than the UTF-8 it came from.
    std::string out(utf8.size() + 1, '\0');
    UTF8ToSJIS(utf8.data(), static_cast<int>(utf8.size()), out.data(), static_cast<int>(out.size()));
    out.resize(std::strlen(out.c_str()));
    return out;
}

std::string shiftJisToUtf8(std::string_view sjis) {
    std::string out;
    sjisToUtf8(untilZero(sjis), out);
    return out;
}

std::size_t utf8CutPoint(std::string_view utf8, std::size_t maxBytes) {
    if (utf8.size() <= maxBytes) return utf8.size();
    std::size_t cut = maxBytes;
    while (cut > 0 && (static_cast<Byte>(utf8[cut]) & 0xC0) == 0x80) --cut;
    return cut;
}

std::string fileNameToUtf8(std::string_view sjisName) {
    std::string out;
    if (!sjisToUtf8(untilZero(sjisName), out)) out.clear();
    return out;
}

void SjistoJis(const char* pair, char* out) {
    unsigned a = static_cast<Byte>(pair[0]);
    unsigned b = static_cast<Byte>(pair[1]);
    a = (a <= 0x9F ? a - 0x71 : a - 0xB1) * 2 + 1;
    if (b > 0x7F) --b;
    if (b >= 0x9E) {
        b -= 0x7D;
        ++a;
    } else {
        b -= 0x1F;
    }
    out[0] = static_cast<char>(a & 0xFF);
    out[1] = static_cast<char>(b & 0xFF);
    out[2] = 0;
}

void EuctoJis(const char* pair, char* out) {
    out[0] = static_cast<char>((static_cast<Byte>(pair[0]) - 0x80) & 0xFF);
    out[1] = static_cast<char>((static_cast<Byte>(pair[1]) - 0x80) & 0xFF);
    out[2] = 0;
}

std::string stoj(std::string_view input) {
    std::string_view sjis = untilZero(input);
    std::string out;
    const std::uint8_t* classes = init_kanji();
    for (std::size_t i = 0; i < sjis.size(); i += 2) {
        if (i + 1 >= sjis.size()) {
            out.push_back(sjis[i]);
            break;
        }
        if (classes[static_cast<Byte>(sjis[i])] & kClassEucLead) {
            char jis[3];
            SjistoJis(sjis.data() + i, jis);
            putEscaped(out, static_cast<Byte>(jis[0]));
            putEscaped(out, static_cast<Byte>(jis[1]));
        } else {
            out.append(sjis.substr(i, 2));
        }
    }
    return out;
}

std::string etoj(std::string_view input) {
    std::string_view euc = untilZero(input);
    std::string out;
    for (char c : euc) putEscaped(out, static_cast<Byte>(c) & 0x7F);
    return out;
}

std::string sto8(const char* pair) {
    std::string out;
    for (int i = 0; i < 2; ++i) {
        unsigned b = static_cast<Byte>(pair[i]);
        out.push_back('\\');
        out.push_back(static_cast<char>('0' + (b >> 6)));
        out.push_back(static_cast<char>('0' + (b >> 3 & 7)));
        out.push_back(static_cast<char>('0' + (b & 7)));
    }
    return out;
}

void m_subLipsCodeConvert(int count, const char* in, char* out) {
    // Trail bytes after lead 0x81 and the codes the printer expects for them.
    struct Replacement { Byte first, last; std::uint16_t code; };
    static constexpr Replacement kReplacements[] = {
        {0x41, 0x42, 0x84C4}, {0x43, 0x44, 0x879F}, {0x50, 0x51, 0x84C6},
        {0x5B, 0x5D, 0x84C8}, {0x60, 0x64, 0x84CB}, {0x69, 0x7A, 0x84D0},
    };
    for (int i = 0; i < count;) {
        Byte a = static_cast<Byte>(in[i]);
        if (!g_intfunIsDBCSLeadByte(a) || i + 1 >= count) {
            out[i] = in[i];
            ++i;
            continue;
        }
        Byte b = static_cast<Byte>(in[i + 1]);
        std::uint16_t code = static_cast<std::uint16_t>(a << 8 | b);
        if (a == 0x81) {
            for (const Replacement& r : kReplacements)
                if (b >= r.first && b <= r.last) code = static_cast<std::uint16_t>(r.code + (b - r.first));
        }
        out[i] = static_cast<char>(code >> 8);
        out[i + 1] = static_cast<char>(code & 0xFF);
        i += 2;
    }
}

}  // namespace rpt::text
