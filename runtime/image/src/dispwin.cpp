/*
 * Turns picture bytes, or a file holding them, into a DIB with a destination rectangle for the
 * writer. The leading bytes choose the decoder; each decoder fills the same local bitmap and drawn
 * size, and a common check afterwards refuses a bitmap that has no pixels or a layout that cannot
 * be drawn. The caller's output is reset first and filled only after the checks have passed, so a
 * failure leaves it at its defaults. Centring is done here for BMP pictures, and the vertical flip
 * for PNG pictures.
 */
#include "image/dispwin.h"

#include <cstdint>
#include <cstdlib>
#include <cstring>

#include "base/fileio.h"
#include "image/bmp.h"
#include "image/djpeg.h"
#include "image/readpng.h"
#include "image/sizing.h"
#include "image/tiffdib.h"

namespace rpt::image {
namespace {

bool startsWith(std::span<const std::uint8_t> data, std::size_t at, const char* text, std::size_t n) {
    // The length is tested first so that memcmp stays inside the data. The count is passed
    // explicitly because the TIFF signatures contain zero bytes.
    return data.size() >= at + n && std::memcmp(data.data() + at, text, n) == 0;
}

}  // namespace

ImageFormat detectImageFormat(std::span<const std::uint8_t> data) {
    if (startsWith(data, 0, "BM", 2)) return ImageFormat::Bmp;
    if (startsWith(data, 0, "II*\0", 4) || startsWith(data, 0, "MM\0*", 4) || startsWith(data, 0, "II+\0", 4) ||
        startsWith(data, 0, "MM\0+", 4))
        return ImageFormat::Tiff;
    if (startsWith(data, 1, "PNG", 3)) return ImageFormat::Png;
    if (startsWith(data, 6, "JFIF", 4) || startsWith(data, 0, "\xFF\xD8", 2)) return ImageFormat::Jpeg;
    return ImageFormat::Unknown;
}

int prepareImageData(std::span<const std::uint8_t> data, const std::string& name, int zoom, int resolution,
                     int imageDpi, int x, int y, int width, int height, std::uint32_t rasterOp, int stretch,
                     ImageDraw& out) {
    out = ImageDraw{};
    Dib dib;
    int drawnWidth = 0, drawnHeight = 0;
    bool topRowFirst = false;
    switch (detectImageFormat(data)) {
        case ImageFormat::Bmp: {
            if (readBmpDib(data, dib) != 0) return -1;
            // readBmpDib has limited the row count to kMaxImageDimension, so the cast back to int
            // below loses nothing.
            const BitmapInfoHeader& h = dib.header();
            // A top-down bitmap is as tall as its row count; the writer reads either order.
            const auto size = drawnImageSize(h.biWidth, static_cast<int>(std::llabs(h.biHeight)), zoom, resolution,
                                             imageDpi, width, height, stretch);
            if (!size) return -1;
            const auto corner = centreInBox(x, y, width, height, *size);
            if (!corner) return -1;
            x = corner->x;
            y = corner->y;
            drawnWidth = size->width;
            drawnHeight = size->height;
            break;
        }
        case ImageFormat::Tiff: {
            const int rc = g_intfunTiffDataToDIB(data, zoom, resolution, imageDpi, width, height, stretch, drawnWidth,
                                                 drawnHeight, dib);
            // This decoder returns 0 even for a TIFF it cannot read; such a picture has no bits
            // and is caught by the check after the switch.
            if (rc != 0) return rc;
            break;
        }
        case ImageFormat::Png: {
            const int rc = g_intfunPngDataToDIB(data, zoom, resolution, imageDpi, width, height, stretch, drawnWidth,
                                                drawnHeight, dib);
            if (rc != 0) return rc;
            topRowFirst = true;
            break;
        }
        case ImageFormat::Jpeg: {
            const int rc = g_intfunJpegDataToDIB(data, zoom, resolution, imageDpi, width, height, stretch, drawnWidth,
                                                 drawnHeight, dib);
            if (rc != 0) return rc;
            break;
        }
        case ImageFormat::Unknown: return -1;
    }
    if (dib.bits.empty() || !dibIsDrawable(dib.header())) return -1;
    if (topRowFirst) {
        // The stored rows start at the top: the writer draws them upwards from y + height.
        const std::int64_t movedY = static_cast<std::int64_t>(y) + drawnHeight;
        // The sum is formed in 64 bits so that a result outside the int range can be seen, and the
        // lowest int is refused because it cannot be negated below. With y 20 and a drawn height
        // of 100, y becomes 120 and the height -100.
        if (movedY > INT32_MAX || movedY < INT32_MIN || drawnHeight == INT32_MIN) return -1;
        y = static_cast<int>(movedY);
        drawnHeight = -drawnHeight;
    }
    out.name = name;
    out.dib = std::move(dib);
    out.x = x;
    out.y = y;
    out.width = drawnWidth;
    out.height = drawnHeight;
    out.rasterOp = rasterOp;
    return 0;
}

int prepareImageFile(const std::string& path, int zoom, int resolution, int imageDpi, int x, int y, int width,
                     int height, std::uint32_t rasterOp, int stretch, ImageDraw& out) {
    // Reset here as well, because a failed read returns before prepareImageData could do it.
    out = ImageDraw{};
    auto bytes = readWholeFile(path, kMaxImageFileBytes);
    if (!bytes || bytes->empty()) return -1;
    return prepareImageData(*bytes, path, zoom, resolution, imageDpi, x, y, width, height, rasterOp, stretch, out);
}

}  // namespace rpt::image
