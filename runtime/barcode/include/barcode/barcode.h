// The barcode entry points: drawing one barcode on the current page, and checking and completing
// the data of a barcode field without drawing.
#pragma once

#include <barcode/context.h>
#include <barcode/params.h>

#include <cstdint>
#include <string>

namespace rpt::barcode {

// Draws one barcode. Positions, height, charGap and the widths of `options` are in 0.01 mm;
// `data` is Shift-JIS. `out` receives the human-readable text (with check characters) and may
// be null for the two-dimensional types only. `widthTwips`, when not null, receives the drawn
// width in twips. With useJobScale 0 the symbol is measured at 100 % and 300 dpi, not drawn.
// Returns the drawn width in device units, or a negative code.
int zevDrawBarcode(BarcodeContext* ctx, std::int32_t x, std::int32_t y, std::int32_t height, const char* options,
                   std::int32_t charGap, std::int32_t type, std::int32_t checkDigit, std::int32_t rotation,
                   const char* data, std::string* out, std::int32_t* widthTwips, std::int32_t useJobScale);

// The part of the exported call after the data has been converted to Shift-JIS: draws at the
// job's scale and hands back the text, cut to the 199 bytes that callers reserve for it (empty
// when the call produced none). Returns 0 or the negative code.
int drawBarcodeForCaller(BarcodeContext* ctx, std::int32_t x, std::int32_t y, std::int32_t height,
                         const char* options, std::int32_t charGap, std::int32_t type, std::int32_t checkDigit,
                         std::int32_t rotation, const char* data, std::string& text);
inline constexpr std::size_t kCallerTextLimit = 199;

// Validates `data` for `type` and writes the completed text (check characters added) to `out`
// on success. Returns 0, kBarcodeBadCharacter, kBarcodeTooLong, -1 (customer barcode without a
// readable postal code) or kBarcodeBadArgument (null data). Types outside 1 to 9 pass unchecked.
int checkBarcodeCharacter(std::int32_t type, std::int32_t checkDigit, const char* data, std::string* out);

// Field n (from 1) of a comma-separated option text as an integer; 0 when absent or empty.
std::int32_t pickUpNum_B(const char* text, int n);

}  // namespace rpt::barcode
