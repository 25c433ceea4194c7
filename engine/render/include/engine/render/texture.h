// The built-in image fills: 48 two-colour 32 x 32 patterns (codes 201 to 248, drawn in the fore
// and back colours) and 40 colour 80 x 80 textures (codes 301 to 340, whose 256 colours can be
// shifted in hue, lightness and saturation). The table holds each as a bitmap file image,
// deflated and then scrambled byte by byte with a key.
#pragma once

#include <cstdint>
#include <span>
#include <string_view>
#include <vector>

#include "engine/context.h"
#include "engine/render/surface.h"

namespace rpt::engine::render {

inline constexpr int kPatternFileBytes = 190;   // 32 x 32, 1 bit per pixel, 2 colours
inline constexpr int kTextureFileBytes = 7478;  // 80 x 80, 8 bits per pixel, 256 colours
inline constexpr int kPatternTile = 32, kTextureTile = 80;
// The largest side an image tile is scaled to.
inline constexpr int kMaxImageTile = 4096;

// The unpacked length of the code's entry (190, 7478, or 0 for codes without one), with its stored
// bytes and packed length (null and 0 without an entry).
int m_intfunGetTextureData(int fill, const std::uint8_t** data, int* packedLength);

// Unpacks `packedLength` bytes into at most `capacity` bytes of `out`: the byte count, -1 without
// a key or memory, -16 when inflating cannot start, -17 when the stream is broken or longer than
// the capacity, -20 when inflating cannot be ended.
int m_intfunUnpackTexture(int packedLength, const std::uint8_t* packed, int capacity, std::uint8_t* out);
int m_intfunUnpackTextureKey(int packedLength, const std::uint8_t* packed, int capacity, std::uint8_t* out,
                             std::string_view key);
// Deflates and scrambles `length` bytes into `out` (room for `length` bytes): the packed length,
// -2 when the deflated stream does not fit, -1 without a key or memory.
int m_intfunPackTexture(int length, const std::uint8_t* in, std::uint8_t* out);
int m_intfunPackTextureKey(int length, const std::uint8_t* in, std::uint8_t* out, std::string_view key);
// zlib's deflate at its default level into `out` (room for `length` bytes): the compressed length,
// -11 when deflating cannot start, -12 when it fails or the output is full, -15 when it cannot end.
int m_intfunDeflateData(int length, const std::uint8_t* in, std::uint8_t* out);
// The inverse; -16, -17, -20 as for unpacking.
int m_intfunInflateData(int packedLength, const std::uint8_t* in, int capacity, std::uint8_t* out);
// The keyed byte substitution; 0, or -1 for an empty key.
int m_intfunScramble(const std::uint8_t* in, std::uint8_t* out, int count, std::string_view key);
int m_intfunDescramble(const std::uint8_t* in, std::uint8_t* out, int count, std::string_view key);

// Colours an image's colour table in place: a pattern's two entries become the fore and back
// colour; a texture's 256 are shifted by the offsets (each stored + 50, 0 to 100; above 100 is
// taken as 100).
void m_subColorTexturePalette(std::uint8_t* colourTable, int fill, ColorRef fore, ColorRef back, int hue,
                              int lightness, int saturation);

// Scales a DIB (40-byte header, `entries` colours, rows) of srcW x srcH onto a 24-bit target of
// dstW x dstH whose header is written: a copy when the sizes are equal, else HALFTONE stretching on
// a memory DC. 0, -2 when no memory DC can be had, -3 for sizes or lengths that do not fit.
int m_intfunResampleDib(EngineContext& ctx, int entries, std::span<const std::uint8_t> source,
                        std::vector<std::uint8_t>& target, int srcW, int srcH, int dstW, int dstH);

// Side of an image tile on the output: tile x dpi x zoom / 9600.
int imageTileSize(int tile, int dpi, int zoom);

// The image brush of fill codes 201 to 248 and 301 to 340 at the output's dpi and zoom; 0 for
// other codes, a broken entry or a tile size outside 1..kMaxImageTile.
Handle CreateImageBrush(EngineContext& ctx, int fill, ColorRef fore, ColorRef back, int hue, int lightness,
                        int saturation, int dpi, int zoom);

}  // namespace rpt::engine::render

// The fill dialog's sample: a width x height rectangle of the fill at (0, 0) with the DC's pen;
// 0, -1 for a code without a brush or an unknown context, -2 after a fault.
extern "C" std::int32_t drawPattern(std::int32_t context, std::uint32_t fore, std::uint32_t back, std::int32_t hue,
                                    std::int32_t lightness, std::int32_t saturation, std::int32_t dc,
                                    std::int32_t fill, std::int32_t x, std::int32_t y, std::int32_t width,
                                    std::int32_t height);
// Developer tools: the bitmap file at `input` appended to `output` as table source, packed
// (makeBitmap) or raw (makeBitmapOld). 1, -1 when a file cannot be read or written or packing fails.
extern "C" std::int32_t makeBitmap(std::int32_t number, const char* input, const char* output);
extern "C" std::int32_t makeBitmapOld(std::int32_t number, const char* input, const char* output);
