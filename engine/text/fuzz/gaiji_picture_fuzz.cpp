// The engine's gaiji reader of the picture over arbitrary file bytes: bounded, and consistent with
// the header it accepted.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <vector>

#include "engine/text/gaiji_file.h"
#include "model/gaiji_file.h"

using namespace rpt::engine::text;

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const GaijiInput in(std::span<const std::uint8_t>(data, size));
    // The first listed code, when there is one, and a code the writer never makes.
    std::vector<std::uint16_t> codes;
    gaijiCodes(in, codes);
    for (const std::uint16_t code : {codes.empty() ? std::uint16_t{0xF040} : codes.front(), std::uint16_t{0x0041}}) {
        GaijiPicture picture;
        const std::int32_t r = gaijiPicture(in, code, picture);
        if (r == 0 && picture.dib.size() != 40 + static_cast<std::size_t>((picture.size * 3 + 3) / 4 * 4 * picture.size))
            std::abort();
        if (r < -8 || r > 0) std::abort();
    }
    return 0;
}
