// The enhanced metafile format as the player reads it: record types, the constants of their
// fields and the header.
#pragma once

#include <cstddef>
#include <cstdint>
#include <optional>
#include <span>

namespace rpt::engine::render::emf {

// Record types.
enum : std::uint32_t {
    EMR_HEADER = 1, EMR_POLYBEZIER = 2, EMR_POLYGON = 3, EMR_POLYLINE = 4, EMR_POLYBEZIERTO = 5,
    EMR_POLYLINETO = 6, EMR_POLYPOLYLINE = 7, EMR_POLYPOLYGON = 8, EMR_SETWINDOWEXTEX = 9,
    EMR_SETWINDOWORGEX = 10, EMR_SETVIEWPORTEXTEX = 11, EMR_SETVIEWPORTORGEX = 12, EMR_EOF = 14,
    EMR_SETPIXELV = 15, EMR_SETMAPMODE = 17, EMR_SETBKMODE = 18, EMR_SETPOLYFILLMODE = 19, EMR_SETROP2 = 20,
    EMR_SETSTRETCHBLTMODE = 21,
    EMR_SETTEXTALIGN = 22, EMR_SETTEXTCOLOR = 24, EMR_SETBKCOLOR = 25, EMR_MOVETOEX = 27,
    EMR_EXCLUDECLIPRECT = 29, EMR_INTERSECTCLIPRECT = 30, EMR_SCALEVIEWPORTEXTEX = 31, EMR_SCALEWINDOWEXTEX = 32, EMR_SAVEDC = 33,
    EMR_RESTOREDC = 34, EMR_SETWORLDTRANSFORM = 35, EMR_MODIFYWORLDTRANSFORM = 36, EMR_SELECTOBJECT = 37,
    EMR_CREATEPEN = 38, EMR_CREATEBRUSHINDIRECT = 39, EMR_DELETEOBJECT = 40, EMR_ELLIPSE = 42, EMR_RECTANGLE = 43,
    EMR_ROUNDRECT = 44, EMR_ARC = 45, EMR_CHORD = 46, EMR_PIE = 47, EMR_SELECTPALETTE = 48, EMR_CREATEPALETTE = 49,
    EMR_SETPALETTEENTRIES = 50, EMR_RESIZEPALETTE = 51, EMR_LINETO = 54, EMR_ARCTO = 55, EMR_SETARCDIRECTION = 57,
    EMR_BEGINPATH = 59, EMR_ENDPATH = 60, EMR_CLOSEFIGURE = 61, EMR_FILLPATH = 62, EMR_STROKEANDFILLPATH = 63,
    EMR_STROKEPATH = 64, EMR_SELECTCLIPPATH = 67, EMR_ABORTPATH = 68, EMR_EXTSELECTCLIPRGN = 75, EMR_BITBLT = 76,
    EMR_STRETCHBLT = 77, EMR_SETDIBITSTODEVICE = 80, EMR_STRETCHDIBITS = 81, EMR_EXTCREATEFONTINDIRECTW = 82,
    EMR_EXTTEXTOUTA = 83, EMR_EXTTEXTOUTW = 84, EMR_POLYBEZIER16 = 85, EMR_POLYGON16 = 86, EMR_POLYLINE16 = 87,
    EMR_POLYBEZIERTO16 = 88, EMR_POLYLINETO16 = 89, EMR_POLYPOLYLINE16 = 90, EMR_POLYPOLYGON16 = 91,
    EMR_CREATEMONOBRUSH = 93, EMR_CREATEDIBPATTERNBRUSHPT = 94, EMR_EXTCREATEPEN = 95, EMR_CREATECOLORSPACE = 99,
    EMR_ALPHABLEND = 114, EMR_CREATECOLORSPACEW = 122,
};

constexpr std::uint32_t kEmfSignature = 0x464D4520;  // " EMF"
constexpr std::size_t kHeaderBytes = 88;
constexpr std::size_t kHeaderWithMicrometres = 108;
constexpr std::size_t kMaxObjects = 4096;
constexpr std::size_t kMaxSavedStates = 1024;
constexpr std::size_t kMaxPoints = 1u << 20;
constexpr std::size_t kLogFontBytes = 92;
constexpr int kMmIsotropic = 7, kMmAnisotropic = 8;
constexpr std::uint32_t kStockBit = 0x80000000u;
constexpr std::uint32_t kStockDefaultPalette = 15;
// Text alignment flags.
constexpr std::uint32_t kTaRight = 2, kTaCenter = 6, kTaBottom = 8, kTaBaseline = 24;
// Extended text options: the rectangle filled in the background colour, the text clipped to the
// rectangle, the spacing array holding x and y advances.
constexpr std::uint32_t kEtoOpaque = 2, kEtoClipped = 4, kEtoPdy = 0x2000;
constexpr std::uint8_t kShiftJisCharSet = 128;
// Region combination modes.
constexpr std::uint32_t kRgnAnd = 1, kRgnOr = 2, kRgnCopy = 5;
// Brush styles.
constexpr std::uint32_t kBsNull = 1, kBsHatched = 2;
// Pen style fields.
constexpr std::uint32_t kPsStyleMask = 0xF, kPsUserStyle = 7, kPsAlternate = 8, kPsEndMask = 0xF00,
                        kPsJoinMask = 0xF000, kPsGeometric = 0x10000;
// A per-pixel alpha in an alpha blend's source.
constexpr std::uint8_t kAcSrcAlpha = 1;

// The header's frame and reference device.
struct EmfHeader {
    double frameLeft = 0, frameTop = 0, frameWidth = 1, frameHeight = 1;  // reference-device pixels
    double pxPerMmX = 1, pxPerMmY = 1;
    std::uint16_t handles = 0;
};

// The header of a metafile that starts with one; nullopt for anything else (a record that is
// no header, a size beyond the data, no signature, no object handles, an empty frame).
std::optional<EmfHeader> readEmfHeader(std::span<const std::uint8_t> data);

}  // namespace rpt::engine::render::emf
