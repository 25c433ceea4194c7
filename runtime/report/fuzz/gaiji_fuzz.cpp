// Feeds arbitrary gaiji files to the glyph lookup and rendering. Input: two bytes of the code to
// look up, then the file.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <vector>

#include "report/gaiji.h"

using namespace rpt::report;

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    if (size < 2) return 0;
    const auto code = static_cast<std::uint16_t>(data[0] | (data[1] << 8));
    std::vector<std::uint8_t> bmp;
    const GaijiResult r = gaijiImageFromBytes({data + 2, size - 2}, code, 0x123456, bmp);
    if (r == GaijiResult::kFound) {
        // A rendered glyph is a whole bitmap of the size its headers state.
        if (bmp.size() < static_cast<std::size_t>(kBmpHeadersBytes)) std::abort();
        const std::uint32_t fileSize = bmp[2] | (bmp[3] << 8) | (bmp[4] << 16) | (std::uint32_t{bmp[5]} << 24);
        if (fileSize != bmp.size()) std::abort();
    }
    return 0;
}
