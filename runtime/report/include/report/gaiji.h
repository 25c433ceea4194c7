// User-defined characters (gaiji): looking a Shift-JIS code up in the job's gaiji file and
// rendering its glyph as a 24-bit BMP file image in a colour, drawn in the character's cell.
//
// The gaiji file's layout is model/gaiji_file.h. The file is outside input: every field is checked
// against what the file holds before it is used.
#pragma once

#include <cstdint>
#include <span>
#include <string>
#include <vector>

#include "model/gaiji_file.h"
#include "report/job.h"

namespace rpt::report {

// Largest glyph side a gaiji file may declare; glyphs are drawn in a character cell, so a few
// hundred pixels is already more than a cell shows.
inline constexpr int kMaxGaijiSize = 512;
using model::kGaijiHeaderBytes;
inline constexpr int kBmpHeadersBytes = 54;  // file header and information header

// How a gaiji lookup ended.
enum class GaijiResult {
    kFound,      // the file lists the code and its glyph was read
    kNotListed,  // no gaiji file, the file cannot be opened, or the code is not in it
    kMalformed,  // the file is cut short or declares an unusable glyph size
};

// Bytes of a 24-bit bitmap's pixel rows (each padded to 4 bytes) plus 40: height * row + 40.
std::int64_t g_intfunGetBitmapFileSize24(std::int64_t width, std::int64_t height);

// Reads a gaiji file through `read(offset, length, target)`, which fills the target and returns
// true only when all of it was available.
class GaijiReader {
public:
    using ReadFn = bool (*)(void* context, std::uint64_t offset, std::size_t length, std::uint8_t* target);
    GaijiReader(ReadFn read, void* context) : read_(read), context_(context) {}

    // Finds the code; on kFound the glyph size is known and bitmapBytes() gives the image's size.
    GaijiResult find(std::uint16_t code);
    int glyphSize() const { return size_; }
    std::int64_t bitmapBytes() const { return g_intfunGetBitmapFileSize24(size_, size_) + kBmpHeadersBytes; }
    // Renders the glyph found last into `bmp` (resized to bitmapBytes()) in colour 0x00BBGGRR.
    GaijiResult render(std::int32_t colour, std::vector<std::uint8_t>& bmp);

private:
    ReadFn read_;
    void* context_;
    int size_ = 0;
    std::int64_t count_ = 0;
    std::int64_t index_ = -1;
};

// The same lookups over a gaiji file held in memory (tests and the fuzz target).
GaijiResult gaijiImageFromBytes(std::span<const std::uint8_t> file, std::uint16_t code, std::int32_t colour,
                                std::vector<std::uint8_t>& bmp);

// The file the job's gaiji name opens: the image folder joined with the name's file part, or the
// name as given when no image folder is set or the name is too long. Empty without a name.
std::string gaijiFilePath(const RuntimeJob& job);

// 1 when the job's gaiji file lists the code, with *size the image's byte count; 0 otherwise.
int blnfunCheckGaijiTouroku(const RuntimeJob& job, std::uint16_t code, std::int32_t* size);
// 1 with the glyph's image written to the target (targetSize bytes, at least the checked size);
// 0 otherwise.
int blnfunGetGaijiImage(const RuntimeJob& job, std::uint16_t code, std::uint8_t* target, std::size_t targetSize,
                        std::int32_t colour);
// Both steps at once, reading the file once: the image of the code in the colour.
GaijiResult gaijiGlyphImage(const RuntimeJob& job, std::uint16_t code, std::int32_t colour,
                            std::vector<std::uint8_t>& bmp);

// Draws a BMP file image made by the gaiji reader into the device rectangle (x, y, w, h) under
// the next image name of the job ("@$" and the counter), white being transparent. True when drawn.
bool drawGaijiPicture(RuntimeJob& job, const std::vector<std::uint8_t>& bmp, int x, int y, int w, int h);

}  // namespace rpt::report
