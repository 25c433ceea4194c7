// The drawing block shared by the barcode entry point and every drawer, and the surface they
// draw on.
#pragma once

#include <cstdint>
#include <span>
#include <string_view>

namespace rpt::barcode {

enum BarcodeType : int {
    kEan13 = 1,
    kEan8 = 2,
    kCode39 = 3,
    kNw7 = 4,
    kItf = 5,
    kCheckOnly = 6,
    kCode128 = 7,
    kCustomer = 8,
    kUpc = 9,
    kNoSymbology = 10,
    kQr = 11,
    kMicroQr = 12,
    kPdf417 = 13,
    kMicroPdf417 = 14,
};

// Result codes of the barcode calls.
inline constexpr int kBarcodeBadArgument = -2;
inline constexpr int kBarcodeNoJob = -3;
inline constexpr int kBarcodeBadCharacter = -65;
inline constexpr int kBarcodeTooLong = -66;

// Filled by the entry point for one call, all zero at the start; device units unless noted.
struct BarcodeDrawParams {
    std::int32_t type;
    std::int32_t zoom;       // percent
    std::int32_t dpi;
    std::int32_t drawFlag;   // 0: only measure
    std::int32_t x, y;       // top-left corner of the symbol's box
    std::int32_t height;     // bar height; two-dimensional codes: the symbol size
    std::int32_t charGap;    // Code39 and NW7; 0 or less: the drawer's default
    std::int32_t checkDigit;
    std::int32_t rotation;   // quarter turns
    std::int32_t barWidth[4];    // [0] is -1 when no option text was given; customer barcode: 0.01 mm
    std::int32_t spaceWidth[4];
    std::int32_t qrLevel, qrVersion, qrMask;
    std::int32_t pdfLevel, pdfColumns, pdfRows;
    std::int32_t microPdfVersion;
    std::int32_t moduleWidth;
};
static_assert(sizeof(BarcodeDrawParams) == 26 * 4);

// Where the drawers put their output. Rectangles are filled with the current (black) brush;
// pictures are 1-bit, rows top first, each row padded to 4 bytes, bit 7 of the first byte the
// leftmost module, a set bit dark; `name` names the picture for reuse in the document.
class BarcodeCanvas {
public:
    virtual ~BarcodeCanvas() = default;
    virtual void fillRect(std::int32_t x, std::int32_t y, std::int32_t width, std::int32_t height) = 0;
    virtual void drawMonoPicture(std::string_view name, std::span<const std::uint8_t> rows, std::int32_t columns,
                                 std::int32_t rowCount, std::int32_t x, std::int32_t y, std::int32_t width,
                                 std::int32_t height) = 0;
};

}  // namespace rpt::barcode
