#include "engine/text/sjis_path.h"

#include <cstring>
#include <string_view>

#include "platform/sjis.h"

namespace rpt::engine::text {

std::optional<std::string> fileSystemPath(const char* sjis, std::size_t maxBytes) {
    if (!sjis) return std::nullopt;
    const std::size_t n = strnlen(sjis, maxBytes + 1);
    if (n == 0 || n > maxBytes) return std::nullopt;
    const std::string_view in(sjis, n);
    std::string out;
    out.reserve(n * 3 / 2);
    // ASCII bytes are copied; each run of other characters (a trail byte may be ASCII) is
    // converted whole.
    std::size_t i = 0;
    while (i < n) {
        const auto c = static_cast<unsigned char>(in[i]);
        if (c < 0x80) {
            out += in[i++];
            continue;
        }
        const std::size_t start = i;
        while (i < n && static_cast<unsigned char>(in[i]) >= 0x80)
            i += platform::isSjisLeadByte(static_cast<unsigned char>(in[i])) ? 2 : 1;
        if (i > n) return std::nullopt;  // a lead byte without its trail byte
        const auto converted = platform::sjisToUtf8(in.substr(start, i - start));
        if (!converted) return std::nullopt;
        out += *converted;
    }
    return out;
}

}  // namespace rpt::engine::text
