// PNG reader over libpng. Each decode owns its PngReader, so decodes on different threads do
// not share anything.
#pragma once

#include <cstdint>
#include <cstdio>
#include <span>

#include "image/dib.h"

namespace rpt::image {

struct PngReaderState;  // libpng's structures and the decoded rows

class PngReader {
public:
    PngReader();
    ~PngReader();
    PngReader(const PngReader&) = delete;
    PngReader& operator=(const PngReader&) = delete;
    PngReaderState* state() { return state_; }

private:
    PngReaderState* state_;
};

// Starts reading a PNG from an open file (data empty) or from bytes in memory (file null); the
// file or the bytes must stay valid until the reader is cleaned up.
// 0 with the pixel size; 1 when the signature does not match; 4 when the decoder cannot be
// made; 2 when the header cannot be read (the decoder is then released).
int readpng_init(PngReader& reader, std::FILE* file, std::span<const std::uint8_t> data, std::uint32_t& width,
                 std::uint32_t& height);

// The background colour chunk: 0 with the colour; 1 when there is none (outputs untouched);
// 2 on a decoding error (the decoder is released).
int readpng_get_bgcolor(PngReader& reader, std::uint8_t& red, std::uint8_t& green, std::uint8_t& blue);

// Decodes the image into 8-bit RGB (3 channels) or RGBA (4) rows, top row first: palettes, grey
// and low bit depths expanded, transparency turned into alpha, 16-bit samples stripped, gamma
// corrected to the display exponent when the file has a gamma value. Null on failure (the
// decoder is released). The rows stay owned by the reader until readpng_cleanup(…, true) or its
// destruction.
const std::uint8_t* readpng_get_image(PngReader& reader, double displayExponent, int& channels,
                                      std::size_t& rowBytes);

// The number of transparency entries (tRNS) of the PNG being read; 0 without them or without a
// decoder.
int readpng_get_transindex(PngReader& reader);

// Releases the decoder; with releaseImage also the decoded rows.
void readpng_cleanup(PngReader& reader, bool releaseImage);

// PNG bytes to a 24-bit DIB whose first stored row is the picture's top row (header height
// positive); pixels with alpha are blended over the file's background colour (black without
// one). Sized by drawnImageSize without centring. 0, or -3 with nothing kept.
int g_intfunPngDataToDIB(std::span<const std::uint8_t> data, int zoom, int resolution, int imageDpi, int width,
                         int height, int stretch, int& outWidth, int& outHeight, Dib& out);

}  // namespace rpt::image
