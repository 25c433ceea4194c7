#include "designer/core/document/paper_geometry.h"

#include <cmath>

#include "designer/core/common/numbers.h"
#include "designer/core/common/units.h"
#include "designer/core/shell/global_defaults.h"
#include "designer/core/state/designer_state.h"
#include "designer/core/state/ui_helpers.h"
#include "platform/printer.h"

namespace rpt::designer {
namespace {

namespace printing = rpt::platform::printing;

// Hundredths of a millimetre to twips, cut to whole twips.
std::int32_t userMmToTwips(std::int32_t hundredths) {
    return clampToInt32(static_cast<std::int64_t>(HundredthMmToTwips(hundredths)));
}

// Hundredths of an inch to twips: × 14.4, to the nearest twip. The exact value × 144 / 10 never
// ends in a half (144 is even), so the integer quotient rounded away from the nearer side is exact.
std::int32_t userInchToTwips(std::int32_t hundredths) {
    const std::int64_t tenths = static_cast<std::int64_t>(hundredths) * 144;
    const std::int64_t whole = tenths / 10, rest = tenths % 10;
    return clampToInt32(whole + (rest >= 5 ? 1 : rest <= -5 ? -1 : 0));
}

// The chosen user size, when it is one that holds a paper.
const std::array<std::int32_t, 8>* chosenUserSize(const DesignerState& s) {
    const std::int32_t n = s.g_lngFreeSizeIndex;
    if (s.NFreeSizeCount <= 0 || n < 0 || n >= s.NFreeSizeCount || n >= kMaxUserPaperSizes) return nullptr;
    const auto& size = s.NFreeSize[static_cast<std::size_t>(n)];
    if (size[kUserPaperWidth] <= 0 || size[kUserPaperHeight] <= 0) return nullptr;
    return &size;
}

void applyUserSize(PaperAttributes& p, const std::array<std::int32_t, 8>& u) {
    p.PaperOrient = u[kUserOrientation] == 1 ? 1 : 2;
    const auto twips = u[kUserUnit] == 1 ? userMmToTwips : userInchToTwips;
    // Width and height as stored, whatever the orientation.
    p.PaperWidth = twips(u[kUserPaperWidth]);
    p.PaperHeight = twips(u[kUserPaperHeight]);
    p.DrawWidth = twips(u[kUserDrawWidth]);
    p.DrawHeight = twips(u[kUserDrawHeight]);
    p.DrawMarginX = twips(u[kUserMarginX]);
    p.DrawMarginY = twips(u[kUserMarginY]);
}

void applyTableSize(DesignerState& s) {
    PaperAttributes& p = s.g_lngPaperAttr;
    const std::int64_t row = std::int64_t{p.PaperSize} - 1;  // a damaged form may hold any paper code
    if (row < 0 || row >= kFirstUserPaperCode - 1) return;  // no row: the values stay
    const auto r = static_cast<std::size_t>(row);
    const PaperDimensions paper = PaperSizeTable()[r];
    const bool portrait = p.PaperOrient == 1;
    const std::size_t o = portrait ? 0 : 1;
    p.PaperWidth = portrait ? paper.width : paper.height;
    p.PaperHeight = portrait ? paper.height : paper.width;
    p.DrawWidth = s.PrintAreaSize[r][0][o];
    p.DrawHeight = s.PrintAreaSize[r][1][o];
    p.DrawMarginX = s.PrintAreaMargin[r][0][o];
    p.DrawMarginY = s.PrintAreaMargin[r][1][o];
}

}  // namespace

void CalcPaperArea(DesignerState& s) {
    const std::int32_t code = s.g_lngPaperAttr.PaperSize;
    if (code == kFirstUserPaperCode || code == kLastUserPaperCode) {
        const auto* user = chosenUserSize(s);
        if (!user) return;  // nothing chosen: paper and page extent stay as they are
        applyUserSize(s.g_lngPaperAttr, *user);
    } else {
        applyTableSize(s);
    }
    SetPageExtent(s);
}

std::int32_t PrinterPaperCode(std::int32_t paperSize) {
    switch (paperSize) {
    case 3: return printing::kPaperA3;
    case 4: return printing::kPaperB4;
    case 5: return printing::kPaperA4;
    case 6: return printing::kPaperB5;
    case 7: return printing::kPaperA5;
    case 8: return printing::kPaperPostcard;
    case 9: return printing::kPaper15x11;
    case 10: return printing::kPaper10x11;
    case kFirstUserPaperCode:
    case kLastUserPaperCode: return printing::kPaperUser;
    default: return 0;
    }
}

}  // namespace rpt::designer
