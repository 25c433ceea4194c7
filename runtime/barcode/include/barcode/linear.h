// Linear symbologies as pure encoders (data -> element sequence) and the one drawer that turns a
// sequence into rectangles in any of the four rotations. Nothing here knows the job.
#pragma once

#include <barcode/params.h>

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace rpt::barcode {

// One element of a linear symbol. `size` picks its width from the drawing block: a bar of size k
// is barWidth[k-1], a space spaceWidth[k-1] (module counts 1 to 4; for the two-width codes 1 is
// narrow and 2 wide). A gap is the space between two characters (charGap).
enum class ElementKind : std::uint8_t { Bar, Space, Gap };
struct Element {
    ElementKind kind;
    std::uint8_t size;
    bool guard = false;   // EAN/UPC guard patterns, which their total counts apart
};

// What an encoder makes of the data: status 0 with the text to hand back and the elements, or a
// negative code (kBarcodeBadCharacter, kBarcodeTooLong) with nothing else.
struct LinearEncoding {
    int status = 0;
    std::string text;
    std::vector<Element> elements;
};

// Check characters of a digit text (without its check digit) and of Code39 / NW7 data.
char modulus10(std::string_view digits);
char modulus43(std::string_view data);       // data without the "*" frame; characters must be valid
char modulus16(std::string_view data);       // NW7 data, start and stop included
int code128CheckValue(const std::vector<int>& values);

// The 11-digit UPC-A number of a 7-digit UPC-E text (number system and six digits).
std::string UpcEtoA(std::string_view upce);

// Completed texts: the data validated and given its check characters, as handed back to callers.
LinearEncoding completeEanUpc(int type, std::string_view data);   // types 1, 2, 9 (and 6 as EAN-8)
LinearEncoding completeCode39(std::string_view data, bool checkDigit);
LinearEncoding completeNw7(std::string_view data, bool checkDigit);
LinearEncoding completeItf(std::string_view data);

// Encoders: the completed text and its elements.
LinearEncoding encodeEanUpc(int type, std::string_view data);     // types 1, 2, 9
LinearEncoding encodeCode39(std::string_view data, bool checkDigit);
LinearEncoding encodeNw7(std::string_view data, bool checkDigit);
LinearEncoding encodeItf(std::string_view data);

// Code128: the data is a comma-separated list of symbol values chosen by the caller.
struct Code128Values {
    int status = 0;
    std::vector<int> values;
};
Code128Values readCode128Values(std::string_view data);
// The values with the check symbol (when asked) and the stop; text holds the check value in
// decimal when asked, else empty.
LinearEncoding encodeCode128(std::string_view data, bool checkDigit);

// Width defaults, applied when the call gave no widths (barWidth[0] < 0). They write the drawing
// block as the drawers of each code expect it.
std::int32_t defaultNarrowWidth(const BarcodeDrawParams& params);
void applyModuleWidths(BarcodeDrawParams& params);    // EAN, UPC, Code128: k modules = k * m
enum class TwoWidthCode { Code39, Nw7, Itf };
void applyTwoWidthDefaults(BarcodeDrawParams& params, TwoWidthCode code);
std::int32_t characterGap(const BarcodeDrawParams& params);   // charGap, or the default from the narrow width

// Width of one element under the block's widths; gaps take `gap`.
std::int64_t elementWidth(const BarcodeDrawParams& params, Element element, std::int32_t gap);
std::int64_t sumOfWidths(const BarcodeDrawParams& params, const std::vector<Element>& elements, std::int32_t gap);
// The total that EAN and UPC report: each guard element counts as a one-module bar (at least 1),
// whatever the one-module space width, plus the digits' elements. With default widths this is
// the symbol's module count times the module.
std::int64_t eanUpcTotal(const BarcodeDrawParams& params, const std::vector<Element>& elements);

// Draws the elements along the symbol from (x, y) in the block's rotation, bars as filled
// rectangles `height` across. `total` places the start for rotations 2 and 3.
void drawElements(BarcodeCanvas& canvas, const BarcodeDrawParams& params, const std::vector<Element>& elements,
                  std::int32_t gap, std::int64_t total);

// The whole drawer of one linear type (1, 2, 3, 4, 5, 7, 9): encodes, applies the width defaults,
// writes `out` before drawing, draws when drawFlag is set and a canvas is given, and returns the
// total width in device units or the encoder's negative code.
int drawLinearBarcode(BarcodeCanvas* canvas, BarcodeDrawParams& params, std::string_view data, std::string* out);

}  // namespace rpt::barcode
