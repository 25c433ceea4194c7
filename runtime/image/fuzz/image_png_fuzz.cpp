// PNG bytes through the decoder into a DIB.
#include <cstddef>
#include <cstdint>

#include "image/readpng.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    rpt::image::Dib dib;
    int width = 0, height = 0;
    (void)rpt::image::g_intfunPngDataToDIB({data, size}, 100, 144, 0, 300, 100, 0, width, height, dib);
    return 0;
}
