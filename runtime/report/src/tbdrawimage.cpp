// The direct image calls: a picture from a file or from memory placed in a box on the page.
#include <algorithm>
#include <cstdint>
#include <span>
#include <string>

#include "report/calls.h"
#include "report/draw.h"
#include "report/files.h"
#include "report/images.h"
#include "report/units.h"

namespace rpt::report {
namespace {

// Windows raster operation codes SRCAND and SRCCOPY: the first combines the picture's bits with
// what is already on the page by AND, the second overwrites it. prepare() picks one from the
// call's mode, 1 or 2.
constexpr std::uint32_t kSrcAnd = 0x8800C6, kSrcCopy = 0xCC0020;

// Corners in the caller's units, passed by value so that prepare() can reorder its own copy.
struct ImageBox {
    int x1, y1, x2, y2;
};

// Steps shared by both calls: the argument checks, the page and the box. 0 or the call's code.
int prepare(RuntimeJob& job, ImageBox b, int resolution, int mode, ImagePlacement& out) {
    if (resolution < 0 || resolution > 10000) return kErrBadArgument;
    // Without a resolution the box alone gives the size, so it must have an area, and its corners
    // are put in ascending order: x1 = 500, x2 = 200 becomes 200 to 500. With a resolution, the
    // corners go on as given.
    if (resolution == 0) {
        if (b.x1 == b.x2 || b.y1 == b.y2) return kErrBadArgument;
        if (b.x1 > b.x2) std::swap(b.x1, b.x2);
        if (b.y1 > b.y2) std::swap(b.y1, b.y2);
    }
    if (mode != 1 && mode != 2) return kErrBadArgument;
    // The page starts after the argument checks, so a refused call does not start one.
    if (int r = PageStart(job); r != kOk) return r;
    const int left = transformX(job, mmtotp(b.x1)), top = transformY(job, mmtotp(b.y1));
    const int right = transformX(job, mmtotp(b.x2)), bottom = transformY(job, mmtotp(b.y2));
    out.zoom = job.zoom;
    out.resolution = job.resolutionX;
    out.imageDpi = resolution;
    out.x = left;
    out.y = top;
    // The size is the difference of the transformed corners, which keeps it in the same units as x
    // and y.
    out.width = right - left;
    out.height = bottom - top;
    out.rasterOp = mode == 1 ? kSrcAnd : kSrcCopy;
    out.stretch = job.direct.imageFit;
    return kOk;
}

int drawImage(RuntimeJob& job, ImageBox box, int resolution, int mode, const char* file) {
    if (mode != 1 && mode != 2) return kErrBadArgument;
    if (!file) return kErrBadArgument;
    const std::string name = toShiftJis(job, file);
    ImagePlacement p;
    if (int r = prepare(job, box, resolution, mode, p); r != kOk) return r;
    std::string inFolder;
    // A failed draw from the image folder falls through to the name as given. Any result other
    // than -1 counts as drawn.
    if (getNewFileName(job, 1, name, inFolder) == 0 && drawImageFileOnJob(job, inFolder, p) != -1) return kOk;
    return drawImageFileOnJob(job, name, p) == -1 ? kErrFileNotFound : kOk;
}

int drawImageData(RuntimeJob& job, ImageBox box, int resolution, int mode, int size, const char* data) {
    if (size <= 0 || !data) return kErrBadArgument;
    ImagePlacement p;
    if (int r = prepare(job, box, resolution, mode, p); r != kOk) return r;
    // Each picture from memory takes a fresh number, so two of them in a job do not share a name:
    // with imageCount at 4 this one is "@$5". The number is used up even when drawing fails.
    const std::string name = "@$" + std::to_string(++job.imageCount);
    const auto bytes = std::span<const std::uint8_t>(reinterpret_cast<const std::uint8_t*>(data),
                                                     static_cast<std::size_t>(size));
    return drawImageOnJob(job, name, bytes, p) == -1 ? -64 : kOk;
}

}  // namespace
}  // namespace rpt::report

using namespace rpt::report;

RPT_EXPORT int tbDrawImage(int handle, int x1, int y1, int x2, int y2, int resolution, int mode, const char* file) {
    return withJob(handle, [&](RuntimeJob& job) { return drawImage(job, {x1, y1, x2, y2}, resolution, mode, file); });
}

RPT_EXPORT int tbDrawImageData(int handle, int x1, int y1, int x2, int y2, int resolution, int mode, int size,
                               const char* data) {
    return withJob(handle, [&](RuntimeJob& job) {
        return drawImageData(job, {x1, y1, x2, y2}, resolution, mode, size, data);
    });
}
