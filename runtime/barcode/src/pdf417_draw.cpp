// Drawing PDF417 and MicroPDF417 symbols as one 1-bit picture each.
#include <barcode/context.h>
#include <barcode/params.h>

#include <climits>
#include <cstdio>
#include <cstring>
#include <vector>

#include "barcode/pdf417.h"
#include "barcode/twod.h"

namespace rpt::barcode {
namespace {

std::int32_t Saturate(long long v) {
    return v > INT32_MAX ? INT32_MAX : v < INT32_MIN ? INT32_MIN : static_cast<std::int32_t>(v);
}

// Extent of the symbol along its rows: width x size / rows x moduleWidth / 100, each division
// truncating; computed in 64 bits so that large sizes do not overflow.
std::int32_t RowExtent(const Pdf417Symbol& s, const BarcodeDrawParams& p) {
    if (s.rows == 0) return 0;
    const long long v = static_cast<long long>(s.width) * p.height / s.rows * p.moduleWidth / 100;
    return Saturate(v);
}

// Turns a w x h module array (one byte per module, row-major) by quarter turns
// counter-clockwise; `w` and `h` receive the turned dimensions.
std::vector<std::uint8_t> Rotate(const std::vector<std::uint8_t>& in, int& w, int& h, int rotation) {
    if (rotation < 1 || rotation > 3) return in;
    std::vector<std::uint8_t> out(in.size());
    const int nw = rotation == 2 ? w : h;
    for (int y = 0; y < h; ++y) {
        for (int x = 0; x < w; ++x) {
            int nx, ny;
            if (rotation == 1) {
                nx = y;
                ny = w - 1 - x;
            } else if (rotation == 2) {
                nx = w - 1 - x;
                ny = h - 1 - y;
            } else {
                nx = h - 1 - y;
                ny = x;
            }
            out[static_cast<std::size_t>(ny) * nw + nx] = in[static_cast<std::size_t>(y) * w + x];
        }
    }
    if (rotation != 2) std::swap(w, h);
    return out;
}

int Draw(BarcodeContext& ctx, BarcodeDrawParams& p, const Pdf417Symbol& s) {
    const std::int32_t extent = RowExtent(s, p);
    if (p.drawFlag == 0) return extent;

    int w = s.width, h = s.rows;
    std::vector<std::uint8_t> modules(static_cast<std::size_t>(w) * h);
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x) modules[static_cast<std::size_t>(y) * w + x] = s.module(x, y);
    modules = Rotate(modules, w, h, p.rotation);

    // 1-bit rows padded to 32 bits, top row first, a set bit dark.
    const std::size_t stride = static_cast<std::size_t>((w + 31) / 32 * 4);
    std::vector<std::uint8_t> packed(stride * static_cast<std::size_t>(h), 0);
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x)
            if (modules[static_cast<std::size_t>(y) * w + x])
                packed[y * stride + x / 8] |= static_cast<std::uint8_t>(0x80U >> (x % 8));

    const bool turned = p.rotation == 1 || p.rotation == 3;
    const std::int32_t drawnWidth = turned ? p.height : extent;
    const std::int32_t drawnHeight = turned ? extent : p.height;
    ++ctx.imageCount;
    char name[16];
    std::snprintf(name, sizeof name, "@$%d", static_cast<int>(ctx.imageCount));
    if (ctx.canvas) ctx.canvas->drawMonoPicture(name, packed, w, h, p.x, p.y, drawnWidth, drawnHeight);
    return 0;
}

std::string_view DataOf(const char* data) { return data ? std::string_view(data, std::strlen(data)) : std::string_view(); }

}  // namespace

int DrawPDF417(BarcodeContext& ctx, BarcodeDrawParams& p, const char* data) {
    Pdf417Symbol s;
    const int rc = EncodePdf417(DataOf(data), {p.pdfLevel, p.pdfColumns, p.pdfRows}, s);
    if (rc < 0) return rc;
    return Draw(ctx, p, s);
}

int DrawMicroPDF417(BarcodeContext& ctx, BarcodeDrawParams& p, const char* data) {
    Pdf417Symbol s;
    const int rc = EncodeMicroPdf417(DataOf(data), p.microPdfVersion, s);
    if (rc < 0) return rc;
    return Draw(ctx, p, s);
}

}  // namespace rpt::barcode
