// Raster pictures onto the job's page through the PDF writer.
#include "report/images.h"

#include <algorithm>
#include <deque>
#include <map>
#include <memory>
#include <vector>

#include "image/dispwin.h"
#include "pdf/pdffunc.h"
#include "report/files.h"

namespace rpt::report {

// Pictures decoded for the job, most recent first. A form draws the same logo on every page:
// decoding it again each time costs more than the rest of the page. An entry is reused only for
// the same name, the same bytes and the same placement, so the result is what decoding gives.
struct DecodedImages {
    struct Entry {
        std::string name;
        std::vector<std::uint8_t> data;
        ImagePlacement placement;
        image::ImageDraw draw;
    };
    std::deque<Entry> entries;
    // Picture files read for the job, by name, with what identifies the version read: a file is
    // read again only when it changed.
    struct FileBytes {
        FileIdentity identity;
        std::shared_ptr<const std::vector<std::uint8_t>> bytes;
    };
    std::map<std::string, FileBytes> files;
};

namespace {

constexpr std::size_t kDecodedImagesKept = 4;
constexpr std::size_t kMaxKeptImageBytes = std::size_t{8} << 20;  // larger pictures are decoded each time

bool samePlacement(const ImagePlacement& a, const ImagePlacement& b) {
    return a.zoom == b.zoom && a.resolution == b.resolution && a.imageDpi == b.imageDpi && a.x == b.x &&
           a.y == b.y && a.width == b.width && a.height == b.height && a.rasterOp == b.rasterOp &&
           a.stretch == b.stretch;
}

// The decoded picture for these bytes and this placement: reused, or decoded and kept. Null with
// rc set when it does not decode.
const image::ImageDraw* decodeImage(RuntimeJob& job, const std::string& name, std::span<const std::uint8_t> data,
                                    const ImagePlacement& p, image::ImageDraw& scratch, int& rc) {
    if (!job.decodedImages) job.decodedImages = std::make_shared<DecodedImages>();
    auto& entries = job.decodedImages->entries;
    for (const auto& e : entries)
        if (e.name == name && samePlacement(e.placement, p) && std::ranges::equal(e.data, data)) {
            rc = 0;
            return &e.draw;
        }
    rc = image::prepareImageData(data, name, p.zoom, p.resolution, p.imageDpi, p.x, p.y, p.width, p.height,
                                 p.rasterOp, p.stretch, scratch);
    if (rc != 0) return nullptr;
    if (scratch.dib.bits.size() + data.size() > kMaxKeptImageBytes) return &scratch;
    if (entries.size() >= kDecodedImagesKept) entries.pop_back();
    entries.push_front({name, std::vector<std::uint8_t>(data.begin(), data.end()), p, std::move(scratch)});
    return &entries.front().draw;
}

}  // namespace

int drawImageOnJob(RuntimeJob& job, const std::string& name, std::span<const std::uint8_t> data,
                   const ImagePlacement& p) {
    image::ImageDraw scratch;
    int rc = 0;
    const image::ImageDraw* decoded = decodeImage(job, name, data, p, scratch, rc);
    if (!decoded) return rc;
    const image::ImageDraw& draw = *decoded;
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
    if (!job.decodedImages) job.decodedImages = std::make_shared<DecodedImages>();
    auto& files = job.decodedImages->files;
    const std::optional<FileIdentity> identity = fileIdentityOf(sjisPath);
    std::shared_ptr<const std::vector<std::uint8_t>> bytes;
    if (auto it = files.find(sjisPath); it != files.end()) {
        if (identity && it->second.identity == *identity) bytes = it->second.bytes;
        else files.erase(it);
    }
    if (!bytes) {
        auto read = readFileUtf8(sjisPath, image::kMaxImageFileBytes);
        if (!read || read->empty()) return -1;
        bytes = std::make_shared<const std::vector<std::uint8_t>>(std::move(*read));
        if (identity && bytes->size() <= kMaxKeptImageBytes) {
            if (files.size() >= kDecodedImagesKept) files.erase(files.begin());
            files[sjisPath] = {*identity, bytes};
        }
    }
    return drawImageOnJob(job, sjisPath, *bytes, placement);
}

}  // namespace rpt::report
