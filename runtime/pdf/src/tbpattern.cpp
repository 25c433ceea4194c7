// Fill codes and the hatch patterns: uncoloured tiling patterns, one object per hatch and
// document, listed in the resources of every page that fills with them.
#include <cstdio>
#include <string>

#include "pdf/tbpdflib.h"

namespace rpt::pdf {
namespace {

// cell holds the dictionary entries for the tile, stream the operators that draw it. The streams
// set no colour, as /PaintType 2 requires.
struct HatchPattern {
    const char* cell;
    const char* stream;
};

// The box is one unit larger than the step, so neighbouring tiles overlap and diagonal lines join
// at the corners.
constexpr const char kCell5[] = "/BBox [0 0 5 5]\r\n/XStep 4\r\n/YStep 4\r\n";
constexpr const char kCell4[] = "/BBox [0 0 4 4]\r\n/XStep 4\r\n/YStep 4\r\n";

// Indexed by pattern number - kHatchRising.
constexpr HatchPattern kHatches[] = {
    {kCell5, "[] 0 d 0 w 0 j 0 J\r\n0 w 0 0 m\r\n5 5 l\r\ns\r\n"},
    {kCell5, "[] 0 d 0 w 0 j 0 J\r\n5 0 m\r\n0 5 l\r\ns\r\n"},
    {kCell4, "[] 0 d 0 w 0 j 0 J\r\n0 2 m\r\n4 2 l\r\ns\r\n"},
    {kCell4, "[] 0 d 0 w 0 j 0 J\r\n2 0 m\r\n2 4 l\r\ns\r\n"},
    {kCell4, "[] 0 d 0 w 0 j 0 J\r\n2 0 m\r\n2 4 l\r\ns\r\n0 2 m\r\n4 2 l\r\ns\r\n"},
    {kCell5, "[] 0 d 0 w 0 j 0 J\r\n5 0 m\r\n0 5 l\r\ns\r\n0 0 m\r\n5 5 l\r\ns\r\n"},
};

// Guards the index into kHatches, so the constants from kHatchRising to kHatchDiagonalCross must
// match its entries in number and order.
bool isHatch(int pattern) { return pattern >= kHatchRising && pattern <= kHatchDiagonalCross; }

}  // namespace

// Maps the many fill codes to the few that can be drawn: 213 becomes kHatchFalling, 37 becomes
// kFillGrey, and an unlisted 225 falls to kHatchDiagonalCross.
int reduceFillCode(int code) {
    if (code <= kHatchDiagonalCross) return code;   // negative codes and the plain fills
    switch (code) {
        case 12: case 13: case 32: return kHatchVertical;
        case 14: case 15: case 33: return kHatchHorizontal;
        case 16: case 17: case 20: case 21: case 22: case 23: case 35: case 38: case 39: return kHatchCross;
        case 30: return kHatchFalling;
        case 31: return kHatchRising;
        case 37: return kFillGrey;
        case 213: case 215: case 217: return kHatchFalling;
        case 214: case 216: case 218: return kHatchRising;
        case 219: case 221: case 223: return kHatchVertical;
        case 220: case 222: case 224: return kHatchHorizontal;
        case 236: case 238: case 243: case 244: return kHatchCross;
        default: return kHatchDiagonalCross;
    }
}

// Returns 0 even when the pattern could not be added. Without a current page only the code is
// stored, and no page lists the pattern yet.
int CTbPdfLib::set_FillPattern(int code) {
    fillPattern_ = reduceFillCode(code);
    if (isHatch(fillPattern_)) AddFillPattern(fillPattern_);
    return 0;
}

void CTbPdfLib::AddFillPattern(int pattern) {
    CTbPage* page = currentPage();
    if (!page || !isHatch(pattern)) return;
    int& object = patternObjects_[pattern];
    // 0 means the hatch has no object yet. When AddPattern fails the entry stays 0, so the next
    // use tries again.
    if (object == 0) {
        const int n = AddPattern(pattern);
        if (n < 0) return;
        object = n;
    }
    if (page->AddPatternNo(pattern, object) != 0) failed_ = true;
}

// Must run when exactly four objects exist, because AddPattern and CTbPage::EndPage refer to these
// two by the fixed numbers 5 and 6.
void CTbPdfLib::AddPatternResource() {
    addClosedObj("<< /ProcSet [/PDF] >>\r\n");    // 5: the resources of every pattern
    addClosedObj("[/Pattern /DeviceRGB]\r\n");    // 6: the pattern colour space, /Cs5 on every page
}

int CTbPdfLib::AddPattern(int pattern) {
    if (!isHatch(pattern)) return -1;
    const HatchPattern& hatch = kHatches[pattern - kHatchRising];
    const int n = AddObj();
    if (n < 0) return n;
    std::string stream = hatch.stream;
    // Needs the object number for the key, and leaves the size unchanged for /Length. The result
    // may contain zero bytes, so the stream is handled by its size from here on.
    encryptBytes(n, reinterpret_cast<unsigned char*>(stream.data()), stream.size());
    std::string text = "<< /Type /Pattern\r\n/PatternType 1\r\n/PaintType 2\r\n/TilingType 1\r\n";
    text += hatch.cell;
    char tail[64];
    text.append(tail, static_cast<std::size_t>(std::snprintf(tail, sizeof tail,
                                                             "/Resources 5 0 R\r\n/Length %zu\r\n>>\r\nstream\r\n",
                                                             stream.size())));
    text += stream;
    text += "\r\nendstream\r\n";
    CTbObj* obj = object(n);
    obj->AddData(static_cast<int>(text.size()), text.data());
    closeObject(*obj);
    return n;
}

}  // namespace rpt::pdf
