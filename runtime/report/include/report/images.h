// Raster pictures drawn on the job's page: image bytes or an image file decoded into a bitmap,
// sized into a box and handed to the PDF writer, which writes each picture once per document
// under its name and raster operation and places it again for an equal pair.
//
// For the other drawers of the runtime (the direct image calls among them): call drawImageOnJob
// for bytes, naming each picture given as bytes uniquely (the job's imageCount), and
// drawImageFileOnJob for a file; the page must be open.
#pragma once

#include <cstdint>
#include <span>
#include <string>

#include "report/job.h"

namespace rpt::report {

// Where and how a picture is drawn. The box is in device units (top-left corner and size); zoom
// and resolution are the job's. imageDpi above 0 sizes the picture from its pixel count; otherwise
// stretch 1 fills the box and any other value fits it keeping its proportions. rasterOp SRCAND
// (0x8800C6) leaves pure white transparent, anything else draws opaque.
struct ImagePlacement {
    int zoom = 100;
    int resolution = 144;
    int imageDpi = 0;
    int x = 0, y = 0, width = 0, height = 0;
    std::uint32_t rasterOp = 0xCC0020;
    int stretch = 1;
};

// Draws a BMP, TIFF, PNG or JPEG held in memory under `name`. 0 drawn (or placed again); -1 the
// format is not recognised, the picture cannot be drawn or the writer refused it; -3 a PNG or JPEG
// that does not decode; other negative codes of the TIFF decoder as they come.
int drawImageOnJob(RuntimeJob& job, const std::string& name, std::span<const std::uint8_t> data,
                   const ImagePlacement& placement);

// Reads the file named in Shift-JIS and draws it under its name. -1 when the file cannot be
// opened or read, is empty or too large; else as drawImageOnJob.
int drawImageFileOnJob(RuntimeJob& job, const std::string& sjisPath, const ImagePlacement& placement);

}  // namespace rpt::report
