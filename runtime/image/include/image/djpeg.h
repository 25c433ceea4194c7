// JPEG pictures decoded through libjpeg into a BMP in memory.
#pragma once

#include <array>
#include <cstdint>
#include <span>
#include <vector>

#include "image/dib.h"

namespace rpt::image {

// Decoder-side error codes of the BMP output (beside libjpeg's own message codes).
inline constexpr int kJpegErrBadColorSpace = 1005;  // output neither grey nor RGB (CMYK, YCCK)
inline constexpr int kJpegErrTooManyColors = 1040;  // colour map beyond 256 entries

// The three parts of a BMP file as the JPEG output builds them: 14-byte file header, information
// header with palette (256 entries used for 8-bit output), and the rows bottom-up, each padded
// to 4 bytes. 8 bits per pixel for grey (grey-ramp palette), 24 (blue, green, red) for colour.
struct JpegBmp {
    std::array<std::uint8_t, kBmpFileHeaderSize> fileHeader{};
    BitmapInfo info{};
    std::vector<std::uint8_t> bits;
};

// Decodes JPEG bytes. 0 on success; otherwise the decoder's error code (a libjpeg message code,
// or one of the two above), with `out` empty. A corrupt stream never ends the process.
int jpegDataToBmp(std::span<const std::uint8_t> data, JpegBmp& out);

// The pixel size of JPEG bytes from their header alone: 0, or a decoder error code.
int jpegDataSize(std::span<const std::uint8_t> data, std::uint32_t& width, std::uint32_t& height);

// JPEG bytes to a DIB sized by drawnImageSize without centring. 0, or -3 with nothing kept.
int g_intfunJpegDataToDIB(std::span<const std::uint8_t> data, int zoom, int resolution, int imageDpi, int width,
                          int height, int stretch, int& outWidth, int& outHeight, Dib& out);

}  // namespace rpt::image
