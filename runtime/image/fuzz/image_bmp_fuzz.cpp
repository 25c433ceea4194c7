// BMP bytes through the draw preparation and the 24-bit expansion (palettes, RLE8, RLE4).
#include <cstddef>
#include <cstdint>

#include "image/dispwin.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    rpt::image::ImageDraw draw;
    if (rpt::image::prepareImageData({data, size}, "fuzz", 100, 144, 0, 10, 20, 300, 100, rpt::image::SRCAND, 0,
                                     draw) == 0)
        (void)rpt::image::expandDibTo24(draw.dib);
    return 0;
}
