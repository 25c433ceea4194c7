// Shift-JIS and EUC-JP bytes from outside (form texts, configuration lines, caller strings) through
// every converter, with buffers of exactly the documented size so that any over-run is caught.
#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

#include "text/textcodes.h"
#include "text/wcs16.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const char* bytes = reinterpret_cast<const char*>(data);
    const int count = static_cast<int>(size);
    const std::string text(bytes, size);
    const std::string untilZero = text.substr(0, text.find('\0'));
    using namespace rpt::text;

    // Shift-JIS to UTF-16: size query, exact buffer, and a buffer one unit short.
    const int needed = g_intfunMultiByteToWideChar(0, 0, bytes, count, nullptr, 0);
    if (needed < 1 || needed > count + 1) __builtin_trap();
    std::vector<char16_t> units(static_cast<std::size_t>(needed));
    if (g_intfunMultiByteToWideChar(0, 0, bytes, count, units.data(), needed) != needed - 1) __builtin_trap();
    if (needed > 1) g_intfunMultiByteToWideChar(0, 0, bytes, count, units.data(), needed - 1);
    g_intfunMultiByteToWideChar(0, 0, bytes, count, units.data(), needed);

    // And back, into the worst-case size and into a short buffer.
    const int back = g_intfunWideCharToMultiByte(0, 0, units.data(), needed - 1, nullptr, 0, nullptr, nullptr, 0);
    std::vector<char> sjis(static_cast<std::size_t>(back));
    g_intfunWideCharToMultiByte(0, 0, units.data(), needed - 1, sjis.data(), back, nullptr, nullptr, 0);
    if (back > 1) g_intfunWideCharToMultiByte(0, 0, units.data(), needed - 1, sjis.data(), back / 2, nullptr, nullptr, 1);

    // EUC-JP both ways; etos never grows the text.
    if (etos(text).size() > untilZero.size()) __builtin_trap();
    stoe(text);
    stoj(text);
    etoj(text);

    // Shift-JIS to UTF-8 into the size the error file uses, and a tiny one.
    std::vector<char> utf8(size * 3 + 1);
    SJISToUTF8(bytes, count, utf8.data(), static_cast<int>(utf8.size()));
    char tiny[4];
    SJISToUTF8(bytes, count, tiny, sizeof tiny);
    fileNameToUtf8(text);

    std::vector<char> lips(size);
    m_subLipsCodeConvert(count, bytes, lips.data());
    std::vector<char16_t> copy(untilZero.size() + 1);
    WSJCPY(copy.data(), untilZero.c_str());
    if (WSJCMP(copy.data(), untilZero.c_str()) != 0) __builtin_trap();
    return 0;
}
