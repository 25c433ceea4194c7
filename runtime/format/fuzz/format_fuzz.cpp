// Feeds arbitrary pictures and values to the formatters. Input: one selector byte, then the picture
// and the value separated by the first zero byte.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>
#include <string_view>

#include "format/tbformat.h"

using namespace rpt::format;

namespace {

// Bytes taken pairwise as UTF-16 units.
std::u16string units(std::string_view bytes) {
    std::u16string u;
    for (std::size_t i = 0; i + 1 < bytes.size(); i += 2)
        u.push_back(static_cast<char16_t>(static_cast<unsigned char>(bytes[i]) |
                                          (static_cast<unsigned char>(bytes[i + 1]) << 8)));
    return u;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    if (size == 0) return 0;
    const int selector = data[0];
    const std::string_view rest(reinterpret_cast<const char*>(data + 1), size - 1);
    const std::size_t split = rest.find('\0');
    const std::string_view picture = rest.substr(0, split);
    const std::string_view value = split == std::string_view::npos ? std::string_view() : rest.substr(split + 1);
    const int cut = (selector >> 4) & 1;

    std::string out;
    switch (selector % 5) {
        case 0: {
            const int r = tbFormat(picture, value, out, (selector & 0x20) ? '*' : '\0');
            // A laid-out number never outgrows its picture.
            if (r == 0 && out.size() > picture.size()) std::abort();
            break;
        }
        case 1: {
            const int r = checkFormatAM(cut, picture, value, out);
            if ((r == 1 || r == -72) && out.size() > picture.size()) std::abort();
            checkFormatAS(cut, picture, value, out);
            break;
        }
        case 2: {
            m_subSetDateTime(picture, value, out);
            // Each picture byte writes at most one field of nine digits or one era name.
            if (out.size() > picture.size() * 10) std::abort();
            break;
        }
        case 3: {
            std::u16string o;
            const std::u16string p = units(picture), v = units(value);
            const int r = checkFormatAMW(cut, p, v, o);
            if ((r == 1 || r == -72) && g_intfunGetUniLen(o) > static_cast<int>(p.size())) std::abort();
            checkFormatASW(cut, p, v, o);
            break;
        }
        default: {
            int i = 0, d = 0;
            DivideDecimal(selector & 1, picture, i, d);
            classifyPicture(picture);
            break;
        }
    }
    return 0;
}
