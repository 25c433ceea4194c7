// UTF-8 and UTF-16 from outside (caller strings of UTF-8 jobs, Java strings) through the converters,
// with buffers of exactly the documented size.
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <string>
#include <vector>

#include "text/textcodes.h"
#include "text/utf.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    using namespace rpt::text;
    const std::string text(reinterpret_cast<const char*>(data), size);
    const std::string utf8 = text.substr(0, text.find('\0'));

    std::vector<char16_t> units(utf8.size() + 1);
    Utf8toUtf16(utf8.c_str(), units.data());
    for (std::size_t i = 0; i < utf8.size(); i += static_cast<std::size_t>(g_intfunGetUtf8Len(utf8.c_str() + i))) {
    }

    std::vector<char> sjis(size + 1);
    UTF8ToSJIS(text.data(), static_cast<int>(size), sjis.data(), static_cast<int>(sjis.size()));
    char tiny[3];
    UTF8ToSJIS(text.data(), static_cast<int>(size), tiny, sizeof tiny);
    if (utf8ToShiftJis(text).size() > utf8.size()) __builtin_trap();

    // The bytes as UTF-16 units (lone and split surrogates included).
    std::vector<char16_t> raw(size / 2);
    if (!raw.empty()) std::memcpy(raw.data(), data, raw.size() * 2);
    std::string out;
    if (Utf16toUtf8(static_cast<int>(raw.size()), raw.data(), out) > static_cast<int>(raw.size()) * 4) __builtin_trap();
    char one[4];
    for (char16_t unit : raw) u16tou8(unit, one);

    std::size_t cut = utf8CutPoint(utf8, size / 2);
    if (cut > size / 2) __builtin_trap();
    return 0;
}
