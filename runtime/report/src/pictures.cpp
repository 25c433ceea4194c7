/*
 * Turns a top-down 1-bit picture into a bottom-up DIB and passes it to the PDF writer, which
 * places it under the given name at x, y, w, h; on a device that is not PDF nothing is drawn.
 */
#include "report/pictures.h"

#include <vector>

#include "image/dib.h"
#include "pdf/pdffunc.h"

namespace rpt::report {

void drawMonoBitmap(RuntimeJob& job, const std::string& name, std::span<const std::uint8_t> rows, std::int32_t columns,
                    std::int32_t rowCount, std::int32_t x, std::int32_t y, std::int32_t w, std::int32_t h) {
    if (columns <= 0 || rowCount <= 0 || job.deviceKind != kDevicePdf || !job.device.writer) return;
    // Rows are padded to whole 32-bit words, in the input as in the DIB: 33 columns give (33 + 31)
    // / 32 * 4 = 8 bytes.
    const std::size_t stride = (static_cast<std::size_t>(columns) + 31) / 32 * 4;
    const std::size_t bytes = stride * static_cast<std::size_t>(rowCount);
    if (rows.size() < bytes) return;
    // A bottom-up 1-bit DIB whose palette makes a set bit black and a clear bit white.
    image::BitmapInfoHeader header{};
    header.biSize = sizeof header;
    header.biWidth = columns;
    header.biHeight = rowCount;
    header.biPlanes = 1;
    header.biBitCount = 1;
    header.biCompression = image::kBiRgb;
    header.biSizeImage = static_cast<std::uint32_t>(bytes);
    header.biClrUsed = 2;
    const image::tagRGBQUAD palette[2] = {{255, 255, 255, 0}, {0, 0, 0, 0}};
    std::vector<std::uint8_t> bits(bytes);
    // A DIB of positive height stores its lowest row first, so with 3 rows, output row 0 is input
    // row 2.
    for (std::int32_t j = 0; j < rowCount; ++j)
        std::copy_n(rows.data() + stride * static_cast<std::size_t>(rowCount - 1 - j), stride,
                    bits.data() + stride * static_cast<std::size_t>(j));
    pdf::PdfLib_g_intfunDibToPdfData(job.device.writer, name.c_str(), 0, nullptr, x, y, w, h, &header, palette,
                                     static_cast<int>(bytes), bits.data(), static_cast<int>(image::SRCCOPY));
}

}  // namespace rpt::report
