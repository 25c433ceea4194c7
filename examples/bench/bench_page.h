// The benchmark's invoice page, told once as a list of drawing items so that every program in the
// comparison (the runtime's direct calls, libharu, cairo) draws the same texts, lines, boxes, logo,
// EAN-13 and QR code. Lengths in millimetres from the page's top-left corner; texts in UTF-8.
#pragma once

#include <string>
#include <vector>

namespace rpt::bench {

constexpr double kPageWidthMm = 210, kPageHeightMm = 297;
constexpr double kPointsPerMm = 72 / 25.4;

enum class Face { kGothic, kMincho, kSans };

struct TextItem {
    double x, y, width, height;
    Face face;
    int sizeTenths;  // tenths of a point
    int align;       // 0 left, 1 right, 2 centred
    std::string text;
};

struct LineItem {
    double x1, y1, x2, y2, width;
};

struct BoxItem {
    double x, y, width, height;
};

struct PageItems {
    std::vector<TextItem> texts;
    std::vector<LineItem> lines;
    std::vector<BoxItem> boxes;
    BoxItem logo;
    BoxItem ean;   // the bars' box
    BoxItem qr;
    std::string eanDigits;  // twelve digits; the check digit is computed
    std::string qrText;
};

// The values of invoice `index`, as the filled form receives them.
struct InvoiceRow {
    std::string item;
    int quantity, price;
};
struct InvoiceValues {
    std::string customer, address, number, date, ean, qr;
    std::vector<InvoiceRow> rows;
};
InvoiceValues invoiceValues(int index);

// The page of invoice `index`: values change from page to page so that nothing is reused by accident.
PageItems invoicePage(int index);

// EAN-13 modules (95, guards included) for twelve digits and their check digit; true is a bar.
std::vector<bool> ean13Modules(const std::string& twelveDigits);

// The QR code's dark modules as a side x side matrix, [row * side + column].
std::vector<bool> qrModules(const std::string& text, int& side);

}  // namespace rpt::bench
