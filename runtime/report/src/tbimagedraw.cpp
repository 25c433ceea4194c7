// Raster pictures onto the job's page through the PDF writer.
#include "report/images.h"

#include "image/dispwin.h"
#include "pdf/pdffunc.h"
#include "report/files.h"

namespace rpt::report {

int drawImageOnJob(RuntimeJob& job, const std::string& name, std::span<const std::uint8_t> data,
                   const ImagePlacement& p) {
    image::ImageDraw draw;
    const int rc = image::prepareImageData(data, name, p.zoom, p.resolution, p.imageDpi, p.x, p.y, p.width, p.height,
                                           p.rasterOp, p.stretch, draw);
    if (rc != 0) return rc;
    // A job writes PDF only; without its writer there is nothing to draw on.
    if (job.deviceKind != kDevicePdf || !job.device.writer) return -1;
    if (draw.dib.bits.size() > static_cast<std::size_t>(INT32_MAX)) return -1;
    const int written = pdf::PdfLib_g_intfunDibToPdf(
        job.device.writer, draw.name.c_str(), draw.x, draw.y, draw.width, draw.height, &draw.dib.header(),
        draw.dib.palette(), static_cast<int>(draw.dib.bits.size()), draw.dib.bits.data(),
        static_cast<int>(draw.rasterOp));
    return written >= 0 ? 0 : -1;
}

int drawImageFileOnJob(RuntimeJob& job, const std::string& sjisPath, const ImagePlacement& placement) {
    const auto bytes = readFileUtf8(sjisPath, image::kMaxImageFileBytes);
    if (!bytes || bytes->empty()) return -1;
    return drawImageOnJob(job, sjisPath, *bytes, placement);
}

}  // namespace rpt::report
