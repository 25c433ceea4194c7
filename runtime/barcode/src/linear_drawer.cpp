// The drawer of every linear type: encoder, width model, then the element walk.
#include <barcode/linear.h>

#include "int_math.h"

namespace rpt::barcode {

// Returns the total width on success and the encoder's status on refusal. A refused text leaves
// before the width helpers touch params and before out is written, so both keep their old
// contents.
int drawLinearBarcode(BarcodeCanvas* canvas, BarcodeDrawParams& params, std::string_view data, std::string* out) {
    const bool check = params.checkDigit == 1;
    LinearEncoding encoding;
    std::int32_t gap = 0;
    std::int64_t total = 0;
    switch (params.type) {
    case kEan13:
    case kEan8:
    case kUpc:
        encoding = encodeEanUpc(params.type, data);
        if (encoding.status != 0) return encoding.status;
        applyModuleWidths(params);
        total = eanUpcTotal(params, encoding.elements);
        break;
    case kCode128:
        encoding = encodeCode128(data, check);
        if (encoding.status != 0) return encoding.status;
        applyModuleWidths(params);
        total = sumOfWidths(params, encoding.elements, 0);
        break;
    case kCode39:
    case kNw7:
    case kItf: {
        TwoWidthCode code = params.type == kCode39 ? TwoWidthCode::Code39
                            : params.type == kNw7  ? TwoWidthCode::Nw7
                                                   : TwoWidthCode::Itf;
        encoding = code == TwoWidthCode::Code39 ? encodeCode39(data, check)
                   : code == TwoWidthCode::Nw7  ? encodeNw7(data, check)
                                                : encodeItf(data);
        if (encoding.status != 0) return encoding.status;
        applyTwoWidthDefaults(params, code);
        // Only the two-width types set a gap; the others keep 0. The same value goes into the sum
        // and into the drawing, so the returned width and the drawn one agree.
        gap = characterGap(params);
        total = sumOfWidths(params, encoding.elements, gap);
        break;
    }
    default:
        return kBarcodeBadArgument;
    }
    // The text is handed back even when nothing is drawn, so a call with drawFlag 0 serves to
    // measure and to fetch the encoded text.
    if (out) *out = encoding.text;
    // The drawing gets the unclamped 64-bit total; only the return value is limited to 32 bits.
    if (params.drawFlag != 0 && canvas) drawElements(*canvas, params, encoding.elements, gap, total);
    return clampToInt32(std::max<std::int64_t>(total, 0));   // negative widths given: no width, not a code
}

}  // namespace rpt::barcode
