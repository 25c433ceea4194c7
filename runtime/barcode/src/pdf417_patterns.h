// Bar-space patterns of PDF417 and MicroPDF417 (internal to the encoder).
#pragma once

#include <cstdint>

namespace rpt::barcode {

// Codeword patterns of clusters 0, 3 and 6 (index 0, 1, 2), 17 modules each.
extern const std::uint32_t kPdf417Clusters[3][929];
// MicroPDF417 row address patterns numbered 1 to 52 (index 0 to 51), 10 modules each: the
// left and right ones, and the centre ones.
extern const std::uint16_t kMicroPdf417SideRap[52];
extern const std::uint16_t kMicroPdf417CentreRap[52];

inline constexpr std::uint32_t kPdf417Start = 0x1FEA8;   // 11111111010101000
inline constexpr std::uint32_t kPdf417Stop = 0x3FA29;    // 111111101000101001

}  // namespace rpt::barcode
