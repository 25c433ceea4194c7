// Drawing QR Code and Micro QR symbols as filled rectangles, one per run of dark modules in a column.
#include <barcode/context.h>
#include <barcode/params.h>

#include <cstring>

#include "barcode/qr.h"
#include "barcode/twod.h"

namespace rpt::barcode {
namespace {

// Module (i, j) covers [x + i * size / side, x + (i + 1) * size / side) so that the modules tile
// the square without gaps whatever the rounding. The dark modules of a column that touch one
// another are drawn as one rectangle, which covers exactly what they would one by one.
void DrawModules(BarcodeCanvas& canvas, const QrModuleMatrix& m, std::int32_t x, std::int32_t y, std::int32_t size) {
    const int side = m.side;
    auto edge = [&](int k) { return static_cast<std::int32_t>(static_cast<std::int64_t>(k) * size / side); };
    for (int i = 0; i < side; ++i) {
        const std::int32_t left = x + edge(i);
        const std::int32_t width = x + edge(i + 1) - left;
        for (int j = 0; j < side;) {
            if (!m.dark(i, j)) {
                ++j;
                continue;
            }
            int end = j + 1;
            while (end < side && m.dark(i, end)) ++end;
            const std::int32_t top = y + edge(j);
            canvas.fillRect(left, top, width, y + edge(end) - top);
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
