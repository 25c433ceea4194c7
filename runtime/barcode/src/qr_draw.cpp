// Drawing QR Code and Micro QR symbols as filled rectangles: runs of dark modules down a column,
// joined with the same run in the columns beside it.
#include <barcode/context.h>
#include <barcode/params.h>

#include <cstring>
#include <vector>

#include "barcode/qr.h"
#include "barcode/twod.h"

namespace rpt::barcode {
namespace {

// Module (i, j) covers [x + i * size / side, x + (i + 1) * size / side) so that the modules tile
// the square without gaps whatever the rounding. The dark modules of a column that touch one
// another form a run; a run that the next columns repeat exactly (same first and last row, as
// in the finder patterns and wide dark areas) is drawn with them as one rectangle. Each
// rectangle covers exactly what its modules would one by one, and no two overlap.
void DrawModules(BarcodeCanvas& canvas, const QrModuleMatrix& m, std::int32_t x, std::int32_t y, std::int32_t size) {
    const int side = m.side;
    auto edge = [&](int k) { return static_cast<std::int32_t>(static_cast<std::int64_t>(k) * size / side); };
    // Whether column `i` holds exactly the run [first, end): dark there, light (or the edge) around.
    auto sameRun = [&](int i, int first, int end) {
        if ((first > 0 && m.dark(i, first - 1)) || (end < side && m.dark(i, end))) return false;
        for (int j = first; j < end; ++j)
            if (!m.dark(i, j)) return false;
        return true;
    };
    // drawn[i * side + j]: the run of column i that starts at row j went into an earlier rectangle.
    std::vector<bool> drawn(static_cast<std::size_t>(side) * static_cast<std::size_t>(side), false);
    auto at = [side](int i, int j) { return static_cast<std::size_t>(i) * static_cast<std::size_t>(side) + static_cast<std::size_t>(j); };
    for (int i = 0; i < side; ++i) {
        const std::int32_t left = x + edge(i);
        for (int j = 0; j < side;) {
            if (!m.dark(i, j)) {
                ++j;
                continue;
            }
            int end = j + 1;
            while (end < side && m.dark(i, end)) ++end;
            if (!drawn[at(i, j)]) {
                int next = i + 1;
                for (; next < side && sameRun(next, j, end); ++next) drawn[at(next, j)] = true;
                const std::int32_t top = y + edge(j);
                canvas.fillRect(left, top, x + edge(next) - left, y + edge(end) - top);
            }
            j = end;
        }
    }
}

std::string_view DataOf(const char* data) { return data ? std::string_view(data, std::strlen(data)) : std::string_view(); }

int Finish(BarcodeContext& ctx, const BarcodeDrawParams& p, QrModuleMatrix& m) {
    QrRotate(m, p.rotation);
    if (ctx.canvas) DrawModules(*ctx.canvas, m, p.x, p.y, p.height);
    return m.side;
}

}  // namespace

int DrawQR(BarcodeContext& ctx, BarcodeDrawParams& p, const char* data) {
    const QrOptions options{p.qrLevel, p.qrVersion, p.qrMask};
    if (p.drawFlag == 0) return EncodeQr(DataOf(data), options, nullptr);
    QrModuleMatrix m;
    const int side = EncodeQr(DataOf(data), options, &m);
    if (side < 0) return side;
    return Finish(ctx, p, m);
}

int DrawMicroQR(BarcodeContext& ctx, BarcodeDrawParams& p, const char* data) {
    const MicroQrOptions options{p.qrLevel, p.qrVersion, p.qrMask};
    if (p.drawFlag == 0) return EncodeMicroQr(DataOf(data), options, nullptr);
    QrModuleMatrix m;
    const int side = EncodeMicroQr(DataOf(data), options, &m);
    if (side < 0) return side;
    return Finish(ctx, p, m);
}

}  // namespace rpt::barcode
