// Text output through the PDF writer's font and text operations, or as PostScript text.
#include <algorithm>
#include <cstdint>
#include <string>
#include <vector>

#include "device/fonts.h"
#include "device/pdftext.h"
#include "device/printps.h"
#include "pdf/pdffunc.h"
#include "pdf/tbfont.h"
#include "text/sj2uni.h"

namespace rpt::device {
namespace {

// PostScript text goes a fifth of the font height above the position the caller gives.
int postScriptTextOut(DeviceState& d, int x, int y, const char* sjis, int bytes) {
    const std::int64_t top = std::int64_t{y} - d.fontHeight / 5;
    return g_intfunPsTextOut(d, x, static_cast<int>(std::clamp<std::int64_t>(top, INT32_MIN, INT32_MAX)), sjis, bytes);
}

// The writer has no font for the text (the face could not be set up) and wrote nothing: the
// face is reported as the failing font.
void recordMissingFont(DeviceState& d) {
    if (!d.failingFont.empty()) return;
    d.failingFont = (d.requestedFace.empty() ? std::string("DEFAULT") : d.requestedFace).substr(0, 257);
}

}  // namespace


int selectPdfFont(DeviceState& d, const std::string& family, const std::string& path, int size, int italic, int bold,
                  int pitch, int angle) {
    return pdf::PdfLib_set_PdfFont(d.writer, family.c_str(), path.c_str(), size, italic, bold, pitch, angle);
}

int g_intfunTextOut(DeviceState& d, int dpi, int x, int y, int a, int b, const char* sjis, int bytes) {
    if (d.deviceKind == kDevicePostScript) return postScriptTextOut(d, x, y, sjis, bytes);
    if (d.deviceKind != kDevicePdf || !d.writer || bytes <= 0) return 0;
    if (bytes > 2) {
        // The writer moves from character to character by these advances in device units.
        std::vector<std::int32_t> advances(static_cast<std::size_t>(bytes), 0);
        for (int i = 0; i < bytes;) {
            const int n = (text::g_intfunIsDBCSLeadByte(static_cast<unsigned char>(sjis[i])) && i + 1 < bytes) ? 2 : 1;
            TextSize s;
            g_intfunGetTextExtentPoint32Dpi(d, dpi > 0 ? dpi : 144, sjis + i, n, &s);
            advances[static_cast<std::size_t>(i)] = s.cx;
            i += n;
        }
        if (pdf::PdfLib_DrawString(d.writer, x, y, a, b, sjis, bytes, advances.data()) != 0) {
            recordMissingFont(d);
            return -1;
        }
        return 0;
    }
    std::uint16_t failing = 0;
    const int r = pdf::PdfLib_DrawText(d.writer, x, y, a, b, sjis, bytes, &failing);
    if (r == -1 && failing == 0) {
        recordMissingFont(d);
    } else if (r == -1) {
        d.textFailure = -1;
        d.failingChar = failing;
    }
    return r;
}


}  // namespace rpt::device
