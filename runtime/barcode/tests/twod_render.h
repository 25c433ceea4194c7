// Rendering helpers shared by the QR Code and Micro QR tests.
#pragma once

#include <barcode/context.h>
#include <barcode/params.h>

#include <string>

#include "barcode/twod.h"
#include "support/twod_raster.h"

namespace rpt::barcode::testing {

inline constexpr int kModulePixels = 4;
inline constexpr int kQuietModules = 4;

struct QrCase {
    std::string data;
    int level = 0;
    int version = 0;
    int mask = 8;
    int rotation = 0;
};

// Measures, then draws through DrawQR or DrawMicroQR with 4-pixel modules inside a 4-module
// quiet zone; the PGM goes to dir/file. `result` is the drawer's result (negative: nothing drawn).
struct QrRendering {
    int result = 0;
    std::string path;
};

inline QrRendering RenderQrSymbol(const std::string& dir, const std::string& file, const QrCase& c, bool micro) {
    BarcodeDrawParams p{};
    p.type = micro ? kMicroQr : kQr;
    p.qrLevel = c.level;
    p.qrVersion = c.version;
    p.qrMask = c.mask;
    p.rotation = c.rotation;
    BarcodeContext measuring;
    const int side = micro ? DrawMicroQR(measuring, p, c.data.c_str()) : DrawQR(measuring, p, c.data.c_str());
    if (side < 0) return {side, ""};
    const int quiet = kQuietModules * kModulePixels;
    RasterCanvas canvas(side * kModulePixels + 2 * quiet, side * kModulePixels + 2 * quiet);
    BarcodeContext ctx;
    ctx.canvas = &canvas;
    p.drawFlag = 1;
    p.x = quiet;
    p.y = quiet;
    p.height = side * kModulePixels;
    QrRendering r;
    r.result = micro ? DrawMicroQR(ctx, p, c.data.c_str()) : DrawQR(ctx, p, c.data.c_str());
    r.path = dir + "/" + file + ".pgm";
    canvas.writePgm(r.path);
    return r;
}

}  // namespace rpt::barcode::testing
