// Pictures of image objects: telling a picture's kind, sizing it into its box, and drawing
// bitmaps, JPEG, PNG, TIFF and enhanced metafiles from files or from memory through the back end.
// Every picture is untrusted input: sizes are checked before anything is allocated or stretched.
#pragma once

#include <cstdint>
#include <optional>
#include <span>
#include <string_view>
#include <vector>

#include "base/export.h"
#include "engine/context.h"
#include "engine/render/surface.h"
#include "image/dib.h"

namespace rpt::engine::render {

enum class ImageKind { Unknown, Bmp, Jpeg, Png, Tiff, Emf };

// Result codes of the picture drawers.
inline constexpr int kImageDrawn = 0;
inline constexpr int kImageNoFile = -2;         // no path, path too long, file not opened; metafile bits refused
inline constexpr int kImageUndecodable = -3;    // too short to tell, no readable picture of its kind
inline constexpr int kImageBadInfoHeader = -4;  // bitmap info header or colour table short
inline constexpr int kImageRowsUnreadable = -5; // bitmap rows short
inline constexpr int kImageNotDrawn = -7;       // the stretch drew nothing
inline constexpr int kImageNoMemory = -8;       // no memory (or beyond the bounds) for the rows
inline constexpr int kImageBadOffset = -11;     // the rows' offset lies outside the file

inline constexpr std::size_t kMaxImagePathBytes = 256;
inline constexpr std::size_t kMaxCheckPathBytes = 259;
inline constexpr std::size_t kMaxBareNameBytes = 127;
inline constexpr std::size_t kKindSignatureBytes = 12;

inline constexpr std::uint32_t kRopSrcAnd = image::SRCAND;
inline constexpr std::uint32_t kRopSrcCopy = image::SRCCOPY;

// The kind a path's ending names (upper-cased; "EMF", "BMP", "DIB", "PNG", "JPG", "TIF", then
// "JPEG" and "TIFF"; no dot needed), Unknown when none.
ImageKind imageKindByEnding(std::string_view path);
// The kind the first bytes show: "BM" bitmap, "II" TIFF, "PNG" at byte 1, "JFIF" at byte 6, any
// other start a metafile. The caller makes sure there are kKindSignatureBytes.
ImageKind imageKindBySignature(std::span<const std::uint8_t> head);

// The drawn size of a picture: at its natural size for imageDpi above 0 (pixels x device dpi x
// zoom / image dpi / 100, each step truncating), else the box. nullopt for a picture without
// pixels or a size that passes 32 bits.
struct DrawnSize {
    int width = 0, height = 0;
};
std::optional<DrawnSize> fitImage(int pixelWidth, int pixelHeight, int zoom, int deviceDpi, int imageDpi, int boxWidth,
                                  int boxHeight);

// Where and how a picture is drawn: zoom (percent), device and image resolution (dpi), the box
// in device pixels and the raster operation (SRCCOPY or SRCAND).
struct ImagePlacement {
    int zoom = 100;
    int deviceDpi = 96;
    int imageDpi = 0;
    int x = 0, y = 0, width = 0, height = 0;
    std::uint32_t rop = kRopSrcCopy;
};

// A picture file (Shift-JIS path) or a picture in memory, drawn by its kind onto the DC through
// the back end. The result codes above.
int g_intfunDrawImageFile(EngineContext& ctx, Handle dc, int zoom, int deviceDpi, const char* path, int imageDpi,
                          int x, int y, int width, int height, std::uint32_t rop);
int g_intfunDrawImageData(EngineContext& ctx, Handle dc, int zoom, int deviceDpi, std::int64_t length,
                          const std::uint8_t* data, int imageDpi, int x, int y, int width, int height,
                          std::uint32_t rop);

// Bitmaps from a file image: the file's own codes (-3 header, -4 info header or colour table,
// -11 rows' offset, -5 rows, -8 memory, -7 nothing drawn).
int drawBitmapBytes(EngineContext& ctx, Handle dc, std::span<const std::uint8_t> file, const ImagePlacement& at);

// The decoders: 0 drawn, -2 file not opened, -3 not decodable.
int g_intfunDrawJpegFile(EngineContext& ctx, const char* path, Handle dc, const ImagePlacement& at);
int g_intfunDrawJpegData(EngineContext& ctx, std::span<const std::uint8_t> data, Handle dc, const ImagePlacement& at);
// flushFlag comes in 1 when the caller wants the print back buffer flushed and goes out 1 only
// when the picture went through a transparency mask, with the drawn rectangle.
struct DrawnRect {
    int x = 0, y = 0, width = 0, height = 0;
};
int g_intfunDrawPngFile(EngineContext& ctx, const char* path, Handle dc, const ImagePlacement& at, int& flushFlag,
                        DrawnRect& drawn);
int g_intfunDrawPngData(EngineContext& ctx, std::span<const std::uint8_t> data, Handle dc, const ImagePlacement& at,
                        int& flushFlag, DrawnRect& drawn);
int g_intfunDrawTiffFile(EngineContext& ctx, const char* path, Handle dc, const ImagePlacement& at);
int g_intfunDrawTiffData(EngineContext& ctx, std::span<const std::uint8_t> data, Handle dc, const ImagePlacement& at);
// TIFF bytes of a file (bytes libtiff cannot open give -2) or of a field's data (-3).
int drawTiffBytes(EngineContext& ctx, std::span<const std::uint8_t> data, Handle dc, const ImagePlacement& at,
                  bool fromFile);

// Pixel size from a file's header: 0; -2 JPEG or PNG file not opened; -3 not of the kind (and
// any TIFF failure). Both outputs 0 on failure.
int getImageSize_JPEG(const char* path, std::int32_t& width, std::int32_t& height);
int getImageSize_PNG(const char* path, std::int32_t& width, std::int32_t& height);
int getImageSize_TIFF(const char* path, std::int32_t& width, std::int32_t& height);

// An enhanced metafile played into the box: 0 drawn, -2 data that is no metafile or is damaged
// (nothing drawn). The file variant gives -2 for a file not opened and -3 for one that is no
// readable metafile.
int drawMetafileBytes(EngineContext& ctx, Handle dc, std::span<const std::uint8_t> emf, const ImagePlacement& at);
// The frame of a metafile's header in pixels at 96 dpi, its size on a screen of that resolution
// (rounded, at least 1); nullopt for bytes that do not start with a metafile header.
std::optional<DrawnSize> metafileFrameSize(std::span<const std::uint8_t> emf);

// A Shift-JIS path as the file system's UTF-8 name, read whole within the bounds of a picture.
enum class FileRead { Ok, NotOpened, TooLarge };
FileRead readImageFile(const char* sjisPath, std::vector<std::uint8_t>& out);

// A 24-bit DIB (rows either way up) stretched onto the DC in HALFTONE mode by the fit rule: the
// stretch's result (0 or less drew nothing), or 0 when the picture cannot be sized.
int stretchDib24(EngineContext& ctx, Handle dc, const image::Dib& dib, const ImagePlacement& at);

// A picture of top-down 24-bit rows (padded to 4 bytes) stretched onto the parallelogram of
// corners[0] (top-left), corners[1] (top-right) and corners[2] (bottom-left), copying only the
// pixels whose bit is set in the mask's top-down 1-bit rows (padded to 4 bytes); false, having
// drawn nothing, when the memory bitmaps cannot be had.
bool drawThroughMask(EngineContext& ctx, Handle dc, std::span<const std::uint8_t> rows24, int width, int height,
                     const std::vector<std::uint8_t>& maskRows, const Point corners[3]);

}  // namespace rpt::engine::render

// The image dialog's check of a chosen file: kind and pixel size. 0 with the size; -1 a bitmap
// that cannot be opened, -2 no path (or a short bitmap header), -3 not of its kind, -4 short info
// header, -5 an info header that is not the 40-byte one.
RPT_EXPORT std::int32_t zevCheckImageFile(const char* path, std::int32_t* width, std::int32_t* height);
