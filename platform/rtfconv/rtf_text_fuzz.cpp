// The RTF reader over any bytes: it ends, never writes more units than allowed, and what it reads
// back from the escape form of its own output is that output.
#include <cstdint>
#include <cstdlib>
#include <string>
#include <string_view>

#include "rtf_text.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    using rpt::rtfconv::readRtfText;
    const std::string_view input(reinterpret_cast<const char*>(data), size);
    constexpr std::size_t kRoom = 4996;
    const auto text = readRtfText(input, kRoom);
    if (!text) return 0;
    if (text->size() > kRoom) std::abort();
    std::string escaped = "{";
    for (const char16_t unit : *text) escaped += "\\u" + std::to_string(static_cast<unsigned>(unit)) + "?";
    escaped += "}";
    const auto again = readRtfText(escaped, kRoom);
    if (!again || *again != *text) std::abort();
    return 0;
}
