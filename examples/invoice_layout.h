// The sample invoice's layout, told once: every object with its place, font, size and settings.
// A form maker (the engine's exported entry points, or the form builder of runtime-only builds)
// receives the objects through InvoiceSink, in the order they stand in the form.
#pragma once

#include <string>

#include "base/bytes.h"

namespace rpt::examples {

constexpr int kMm = 57;                // twips per millimetre, near enough for placing things
constexpr i32 kThinLine = 65536 + 25;  // 0.25 mm
constexpr i32 kRuleLine = 65536 + 30;  // 0.30 mm

// Form texts are Shift-JIS; the examples' sources are UTF-8.
std::string sj(const std::string& utf8);

// The form's own texts, in Shift-JIS.
struct InvoiceTexts {
    std::string formName, creator, description;
    std::string kinsokuLineStart, kinsokuLineEnd;  // line-start and line-end rules for Japanese text
    std::string minchoFace, gothicFace, arialFace;
};
InvoiceTexts invoiceTexts();

// The numbers the form maker gave the invoice's three faces.
struct InvoiceFonts {
    int mincho, arial, gothic;
};

// What differs from a new text's settings.
struct TextStyle {
    int align = 0;      // 0 left, 1 right, 2 centred
    bool bold = false;
    bool wrap = false;  // word wrap with the kinsoku rules
};

class InvoiceSink {
public:
    virtual ~InvoiceSink() = default;
    virtual void text(i32 x, i32 y, i32 w, i32 h, const std::string& bytes, int font, int size,
                      const TextStyle& style) = 0;
    // `info`: the field's name, picture, calculation and options, tab separated.
    virtual void data(i32 x, i32 y, i32 w, i32 h, const std::string& info, int fieldNumber, int font, int size,
                      const TextStyle& style) = 0;
    virtual void line(i32 x, i32 y, i32 dx, i32 dy, i32 width) = 0;
    virtual void box(i32 x, i32 y, i32 w, i32 h) = 0;  // thin line, not filled
    // A grid whose columns name their own fonts.
    virtual void grid(i32 x, i32 y, i32 w, i32 h, const std::string& info, int fieldNumber) = 0;
    virtual void big(i32 x, i32 y, i32 w, i32 h, int type, const std::string& info, int fieldNumber, bool fixed) = 0;
};

// The page's objects: company block, Japanese and English texts, data fields with pictures, a
// grid of items, a logo, an EAN-13, a Code128, a QR code, a chart and calculated totals.
void addInvoiceObjects(InvoiceSink& form, const InvoiceFonts& fonts);

}  // namespace rpt::examples
