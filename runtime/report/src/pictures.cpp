#include "report/pictures.h"

#include "device/device.h"

namespace rpt::report {

void drawMonoBitmap(RuntimeJob& job, const std::string&, std::span<const std::uint8_t> rows, std::int32_t columns,
                    std::int32_t rowCount, std::int32_t x, std::int32_t y, std::int32_t w, std::int32_t h) {
    if (columns <= 0 || rowCount <= 0) return;
    const std::size_t stride = (static_cast<std::size_t>(columns) + 31) / 32 * 4;
    if (rows.size() < stride * static_cast<std::size_t>(rowCount)) return;
    // Each run of dark pixels of a row becomes one filled rectangle of the current black brush,
    // placed on the same grid as the picture would be: pixel i spans x + i * w / columns.
    auto edgeX = [&](std::int64_t i) { return static_cast<int>(x + i * w / columns); };
    auto edgeY = [&](std::int64_t j) { return static_cast<int>(y + j * h / rowCount); };
    for (std::int32_t j = 0; j < rowCount; ++j) {
        const std::uint8_t* row = rows.data() + stride * static_cast<std::size_t>(j);
        std::int32_t i = 0;
        while (i < columns) {
            auto dark = [&](std::int32_t k) { return (row[k / 8] >> (7 - k % 8)) & 1; };
            if (!dark(i)) {
                ++i;
                continue;
            }
            std::int32_t end = i;
            while (end < columns && dark(end)) ++end;
            device::g_intfunRectangle(job.device, edgeX(i), edgeY(j), edgeX(end), edgeY(j + 1));
            i = end;
        }
    }
}

}  // namespace rpt::report
