// The barcode entry: argument checks, unit conversion, options, pen, and dispatch by type.
#include <barcode/barcode.h>
#include <barcode/customer.h>
#include <barcode/linear.h>
#include <barcode/twod.h>

#include "int_math.h"

#include <cstring>

namespace rpt::barcode {
namespace {

// Types that hand back a text and so need somewhere to put it.
bool handsBackText(std::int32_t type) { return type >= kEan13 && type <= kNoSymbology; }

// A page position in 0.01 mm to device units, through twips like every object of the page.
std::int32_t pagePosition(std::int32_t value, std::int32_t labelOffset,
                          std::int32_t offset, std::int32_t origin, std::int32_t zoom, std::int32_t dpi) {
    std::int64_t twips = mulDiv(value, 1000, 1763);
    std::int64_t zoomed = mulDiv(twips + labelOffset, zoom, 100);
    return clampToInt32(mulDiv(zoomed + offset - origin, dpi, 1440));
}

// Bar and space widths (0.01 mm) to device units. Converting each on its own would truncate
// 33, 66, 99 and 132 to 1, 3, 5 and 7 units at 144 dpi, a symbol no reader accepts; instead the
// narrowest width is rounded to whole units (at least one) and every other width keeps its
// ratio to it. Widths of zero or less convert as they stand.
void elementWidthsToDevice(const std::int32_t (&given)[8], std::int32_t zoom, std::int32_t dpi,
                           std::int32_t (&device)[8]) {
    std::int64_t narrow = 0;
    for (std::int32_t v : given)
        if (v > 0 && (narrow == 0 || v < narrow)) narrow = v;
    std::int64_t narrowDevice = 0;
    if (narrow > 0) narrowDevice = std::max<std::int64_t>(roundedMulDiv(mulDiv(narrow, zoom, 100), dpi, 2540), 1);
    for (int k = 0; k < 8; ++k) {
        const std::int32_t v = given[k];
        device[k] = v > 0 ? clampToInt32(roundedMulDiv(v, narrowDevice, narrow)) : mm100ToDevice(v, zoom, dpi);
    }
}

bool inRange(std::int32_t v, std::uint32_t low, std::uint32_t high) {
    // Unsigned comparison: a negative value is out of range.
    auto u = static_cast<std::uint32_t>(v);
    return u >= low && u <= high;
}

// Reads and checks the option text into the block; false when a value is out of range.
bool readOptions(BarcodeDrawParams& params, const char* options) {
    auto field = [options](int n) { return pickUpNum_B(options, n); };
    switch (params.type) {
    case kMicroQr: {
        std::int32_t level = field(1), version = field(2), mask = field(3);
        if (!inRange(level, 0, 2) || !inRange(version, 0, 4)) return false;
        if ((version == 2 || version == 3) && !inRange(level, 0, 1)) return false;
        if (!inRange(mask, 0, 3) && mask != 8) return false;
        params.qrLevel = level, params.qrVersion = version, params.qrMask = mask;
        return true;
    }
    case kQr: {
        std::int32_t level = field(1), version = field(2), mask = field(3);
        if (!inRange(level, 0, 3) || !inRange(version, 0, 40) || !inRange(mask, 0, 8)) return false;
        params.qrLevel = level, params.qrVersion = version, params.qrMask = mask;
        return true;
    }
    case kPdf417: {
        std::int32_t level = field(1), columns = field(2), rows = field(3), module = field(4);
        if (!inRange(level, 0, 9) || !inRange(columns, 0, 30)) return false;
        if (rows != 0 && !inRange(rows, 3, 90)) return false;
        if (!inRange(module, 10, 1000)) return false;
        params.pdfLevel = level, params.pdfColumns = columns, params.pdfRows = rows, params.moduleWidth = module;
        return true;
    }
    case kMicroPdf417: {
        std::int32_t version = field(1), module = field(2);
        if (!inRange(version, 0, 34) || !inRange(module, 10, 1000)) return false;
        params.microPdfVersion = version, params.moduleWidth = module;
        return true;
    }
    default: {
        std::int32_t given[8];
        // A width beyond ten metres is no width a page can hold; bounding it keeps the products small.
        for (int k = 0; k < 8; ++k) given[k] = std::clamp<std::int32_t>(field(k + 1), -1000000, 1000000);
        if (params.type == kCustomer) {
            // The symbology fixes these sizes in millimetres; its drawer rounds each one on its own.
            for (int k = 0; k < 4; ++k) params.barWidth[k] = given[k];
            return true;
        }
        std::int32_t device[8];
        elementWidthsToDevice(given, params.zoom, params.dpi, device);
        for (int k = 0; k < 4; ++k) {
            params.barWidth[k] = device[k];
            params.spaceWidth[k] = device[k + 4];
        }
        return true;
    }
    }
}

int dispatch(BarcodeContext& ctx, BarcodeDrawParams& params, const char* data, std::string* out) {
    switch (params.type) {
    case kEan13:
    case kEan8:
    case kCode39:
    case kNw7:
    case kItf:
    case kCode128:
    case kUpc:
        return drawLinearBarcode(ctx.canvas, params, data, out);
    case kCustomer:
        return drawCustomerBarcode(ctx.canvas, params, data, out);
    case kCheckOnly:
    case kNoSymbology:
        return 0;   // validated, never drawn
    case kQr:
        return DrawQR(ctx, params, data);
    case kMicroQr:
        return DrawMicroQR(ctx, params, data);
    case kPdf417:
        return DrawPDF417(ctx, params, data);
    case kMicroPdf417:
        return DrawMicroPDF417(ctx, params, data);
    default:
        return kBarcodeBadArgument;
    }
}

}  // namespace

int zevDrawBarcode(BarcodeContext* ctx, std::int32_t x, std::int32_t y, std::int32_t height, const char* options,
                   std::int32_t charGap, std::int32_t type, std::int32_t checkDigit, std::int32_t rotation,
                   const char* data, std::string* out, std::int32_t* widthTwips, std::int32_t useJobScale) {
    if (ctx == nullptr) return kBarcodeNoJob;
    if (y < 0 || x < 0) return kBarcodeBadArgument;
    if (type < kEan13 || type > kMicroPdf417) return kBarcodeBadArgument;
    if (height < 1 && type != kCustomer && type != kQr && type != kMicroQr) return kBarcodeBadArgument;
    if (rotation < 0 || rotation > 3) return kBarcodeBadArgument;
    if ((type == kCode39 || type == kNw7) && ((checkDigit != 0 && checkDigit != 1) || charGap < 0))
        return kBarcodeBadArgument;
    if (type == kCode128 && checkDigit != 0 && checkDigit != 1) return kBarcodeBadArgument;
    if (data == nullptr) return kBarcodeBadArgument;
    if (handsBackText(type) && out == nullptr) return kBarcodeBadArgument;
    if (*data == '\0') return 0;

    if (ctx->startPage) {
        int started = ctx->startPage();
        if (started < 0) return started;
    }

    BarcodeDrawParams params{};
    params.type = type;
    if (useJobScale != 0) {
        params.zoom = ctx->zoom;
        params.dpi = ctx->dpi;
        params.drawFlag = ctx->outputMode;
    } else {
        params.zoom = 100;
        params.dpi = 300;
        params.drawFlag = 0;
    }
    params.x = pagePosition(x, ctx->labelOffsetX, ctx->offsetX, ctx->originX, params.zoom, params.dpi);
    params.y = pagePosition(y, ctx->labelOffsetY, ctx->offsetY, ctx->originY, params.zoom, params.dpi);
    params.rotation = rotation;
    params.barWidth[0] = -1;
    params.height = mm100ToDevice(height, params.zoom, params.dpi);
    params.charGap = mm100ToDevice(charGap, params.zoom, params.dpi);
    params.checkDigit = checkDigit;

    if (options != nullptr && *options != '\0' && !readOptions(params, options)) return kBarcodeBadArgument;

    if (ctx->selectBarcodePen) ctx->selectBarcodePen();
    int result = dispatch(*ctx, params, data, out);
    if (widthTwips) *widthTwips = result > 0 ? clampToInt32(mulDiv(result, 1440, params.dpi)) : 0;
    if (ctx->restorePen) ctx->restorePen();
    return result;
}

int drawBarcodeForCaller(BarcodeContext* ctx, std::int32_t x, std::int32_t y, std::int32_t height,
                         const char* options, std::int32_t charGap, std::int32_t type, std::int32_t checkDigit,
                         std::int32_t rotation, const char* data, std::string& text) {
    std::string work;
    std::int32_t width = 0;
    int result = zevDrawBarcode(ctx, x, y, height, options, charGap, type, checkDigit, rotation, data, &work, &width, 1);
    // Callers reserve a fixed buffer for the text; a longer one is cut rather than overrun it.
    if (work.size() > kCallerTextLimit) work.resize(kCallerTextLimit);
    text = std::move(work);
    return result >= 0 ? 0 : result;
}

}  // namespace rpt::barcode
