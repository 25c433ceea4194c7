/*
 * Remembers a font file name and index, and reverses byte order in place: 0x12345678 becomes
 * 0x78563412. A null name clears hasFile_, which an empty name does not.
 */
#include "pdf/tbpdfcom.h"

namespace rpt::pdf {

void CTbPdfCom::g_subPutFontFamilyFileName(const char* fileName, int fontIndex) {
    g_subPutFontFileName(fileName);
    fontIndex_ = fontIndex;
}

void CTbPdfCom::g_subPutFontFileName(const char* fileName) {
    hasFile_ = fileName != nullptr;
    fileName_ = fileName ? fileName : "";
}

void CTbPdfCom::blChange4(std::uint32_t& v) {
    v = (v >> 24) | ((v >> 8) & 0xFF00u) | ((v << 8) & 0xFF0000u) | (v << 24);
}

void CTbPdfCom::blChange2(std::uint16_t& v) { v = static_cast<std::uint16_t>((v >> 8) | (v << 8)); }

}  // namespace rpt::pdf
