// The current form's page geometry: the paper, print area and margins (g_lngPaperAttr, twips) from
// the paper code and orientation or from one of the user's own paper sizes, and the printer's code
// for the same paper.
#pragma once

#include <cstdint>

namespace rpt::designer {

struct DesignerState;

// Paper codes 11 and 12 take a user paper size instead of a row of the paper table.
inline constexpr std::int32_t kFirstUserPaperCode = 11, kLastUserPaperCode = 12;

// The element order of a user paper size (NFreeSize n k).
enum UserPaperElement : int {
    kUserUnit = 0,         // 1 hundredths of a millimetre, anything else hundredths of an inch
    kUserOrientation = 1,  // 1 portrait, anything else landscape
    kUserPaperWidth = 2, kUserPaperHeight = 3,
    kUserMarginX = 4, kUserMarginY = 5,
    kUserDrawWidth = 6, kUserDrawHeight = 7,
};

// Recomputes g_lngPaperAttr from PaperSize and PaperOrient (codes 1..10 through the paper and
// print-area tables, landscape swapping the paper) or, for codes 11 and 12, from the chosen user
// size, then has the page extent follow (SetPageExtent). A user size that is not chosen, not
// defined or has no positive paper width and height changes nothing, page extent included; any
// other code outside the table leaves the six values and still updates the extent.
void CalcPaperArea(DesignerState& s);

// The printer's paper code of a paper code: A3 8, B4 12, A4 9, B5 13, A5 11, postcard 43,
// 15 x 11 in 46, 10 x 11 in 45, the user sizes 256; 0 for any other code.
std::int32_t PrinterPaperCode(std::int32_t paperSize);

}  // namespace rpt::designer
