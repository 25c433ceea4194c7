// Drawers of the two-dimensional symbologies. Each takes the filled drawing block and the data
// (Shift-JIS, NUL-terminated). QR Code and Micro QR return the module count per side; PDF417 and
// MicroPDF417 return 0 after drawing or, when only measuring, the width in device units.
// Negative results: kBarcodeTooLong when the data does not fit, kBarcodeBadArgument when the
// size options are unusable.
#pragma once

namespace rpt::barcode {

struct BarcodeContext;
struct BarcodeDrawParams;

int DrawQR(BarcodeContext& ctx, BarcodeDrawParams& p, const char* data);
int DrawMicroQR(BarcodeContext& ctx, BarcodeDrawParams& p, const char* data);
int DrawPDF417(BarcodeContext& ctx, BarcodeDrawParams& p, const char* data);
int DrawMicroPDF417(BarcodeContext& ctx, BarcodeDrawParams& p, const char* data);

}  // namespace rpt::barcode
