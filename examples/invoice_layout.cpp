/*
 * Describes the sample invoice once, as a series of calls on an InvoiceSink, so that different
 * writers can produce the same page. addInvoiceObjects runs the sections from heading to note, and
 * each passes positions in multiples of kMm, font numbers from the caller and strings in
 * Shift-JIS. Grids, barcodes, charts and data fields carry their settings as one tab-separated
 * string in which the place of a value gives its meaning, so empty entries must stay. Field names
 * tie the parts together: the totals refer to the grid and to each other by name, and a program
 * that fills the form uses the same names.
 */
#include "invoice_layout.h"

#include <utility>
#include <vector>

#include "model/records.h"
#include "text/textcodes.h"

namespace rpt::examples {
namespace {

using rpt::model::kBigBarcode;
using rpt::model::kBigChart;
using rpt::model::kBigImage;

// With the 170 mm used for the grid and the rule, the content ends at 190 mm.
constexpr i32 kLeft = 20 * kMm;

// Empty words keep their place: "a", "", "b" becomes a, two tabs, b. A word must not hold a tab
// itself, as that would shift everything after it.
std::string joinTabs(const std::vector<std::string>& words) {
    std::string out;
    for (std::size_t i = 0; i < words.size(); ++i) out += (i ? "\t" : "") + words[i];
    return out;
}

void addHeading(InvoiceSink& form, const InvoiceFonts& f) {
    // This text, the next one and the company block use mincho, arial and gothic for the first
    // time in that order. The engine form program numbers its fonts by first use, so changing the
    // order here means changing its kFonts too.
    form.text(kLeft, 15 * kMm, 80 * kMm, 12 * kMm, sj("御請求書"), f.mincho, 240, {});
    form.text(kLeft, 27 * kMm, 80 * kMm, 7 * kMm, "INVOICE", f.arial, 140, {});
    form.big(150 * kMm, 12 * kMm, 40 * kMm, 20 * kMm, kBigImage, joinTabs({"logo", "1", "0", "logo.png"}), 0, true);
    const std::vector<std::string> company = {"株式会社サンプル商事", "〒100-0001 東京都千代田区千代田1-2-3",
                                              "TEL 03-1234-5678  info@example.co.jp"};
    for (std::size_t i = 0; i < company.size(); ++i)
        form.text(120 * kMm, static_cast<i32>((35 + 6 * i) * kMm), 75 * kMm, 6 * kMm, sj(company[i]), f.gothic, 90,
                  {});
}

void addCustomerFields(InvoiceSink& form, const InvoiceFonts& f) {
    // Name, a picture of one & per character, then three empty entries. The first of those is
    // where addTotals puts its calculation.
    auto textField = [](const char* name, int width) {
        return std::string(name) + "\t" + std::string(width, '&') + "\t\t\t";
    };
    form.data(kLeft, 40 * kMm, 90 * kMm, 8 * kMm, textField("customer", 40), 10, f.gothic, 140, {});
    form.data(kLeft, 49 * kMm, 90 * kMm, 6 * kMm, textField("address", 60), 11, f.gothic, 100, {});
    form.text(120 * kMm, 56 * kMm, 25 * kMm, 6 * kMm, sj("請求番号"), f.gothic, 90, {});
    form.data(145 * kMm, 56 * kMm, 45 * kMm, 6 * kMm, textField("invoice_no", 20), 12, f.arial, 100, {});
    form.text(120 * kMm, 62 * kMm, 25 * kMm, 6 * kMm, sj("請求日"), f.gothic, 90, {});
    form.data(145 * kMm, 62 * kMm, 45 * kMm, 6 * kMm, textField("date", 12), 13, f.arial, 100, {});
    form.line(kLeft, 70 * kMm, 170 * kMm, 0, kRuleLine);
}

// Items: a grid of four columns and eight rows with its header above.
void addItems(InvoiceSink& form, const InvoiceFonts& f) {
    const std::vector<std::pair<std::string, i32>> columns = {
        {"品名", 80 * kMm}, {"数量", 20 * kMm}, {"単価", 35 * kMm}, {"金額", 35 * kMm}};
    // The titles start at 20, 100, 120 and 155 mm. They use the same widths as the grid below, and
    // these add up to its 170 mm, so titles and columns line up.
    i32 x = kLeft;
    for (const auto& [title, width] : columns) {
        form.text(x, 74 * kMm, width, 7 * kMm, sj(title), f.gothic, 100, {.align = 2});
        x += width;
    }
    std::vector<std::string> grid = {"items", "4", "8"};
    const char* pictures[] = {"&&&&&&&&&&&&&&&&&&&&&&&&&&&&&&&&&&&&&&&&", "###,##0", "#,###,##0", "#,###,##0"};
    // Five entries for each column; their number and order must be the same for all four.
    for (std::size_t k = 0; k < columns.size(); ++k) {
        grid.push_back(pictures[k]);
        grid.push_back(std::to_string(columns[k].second));
        grid.push_back(k == 0 ? "0" : "1");  // names left, numbers right
        grid.push_back("10");
        grid.push_back("10");
    }
    for (const char* lineType : {"1", "1", "1"}) grid.push_back(lineType);
    grid.insert(grid.end(), {"", "0", "0"});  // query, filled rows, orientation
    for (std::size_t k = 0; k < columns.size(); ++k) {
        grid.push_back("col" + std::to_string(k + 1));
        // Item names may be Japanese and need the gothic face; the number columns use Arial.
        grid.push_back(std::to_string(k == 0 ? f.gothic : f.arial));
        grid.insert(grid.end(), {"100", "100", "0", "0", "0", "128", "128", ""});
    }
    for (std::size_t k = 0; k < columns.size(); ++k) grid.push_back("");
    form.grid(kLeft, 81 * kMm, 170 * kMm, 64 * kMm, joinTabs(grid), 20);
}

// Totals, computed from the grid's amount column when the page is drawn.
void addTotals(InvoiceSink& form, const InvoiceFonts& f) {
    std::string sum;
    // Builds "items[4:1]+items[4:2]" and so on up to row 8: column first, then row. The limit must
    // match the eight rows declared in addItems.
    for (int row = 1; row <= 8; ++row) sum += (row > 1 ? "+" : "") + std::string("items[4:") + std::to_string(row) + "]";
    const struct {
        const char* label;
        const char* name;
        std::string calc;
        // Tax needs the subtotal and the total needs both, so the numbers rise in that order.
        // Amounts of 11760, 2250 and 2400 give 16410, then 1641 tax, then 18051.
        int order;
    } totals[] = {
        {"小計", "subtotal", sum, 1},
        {"消費税 (10%)", "tax", "subtotal*0.1", 2},
        {"合計", "total", "subtotal+tax", 3},
    };
    for (int i = 0; i < 3; ++i) {
        // Rows start at 150, 158 and 166 mm and are 7 mm high, so the last ends at 173, inside the
        // box drawn from 148 to 174.
        const i32 y = (150 + 8 * i) * kMm;
        const bool grand = i == 2;
        form.text(120 * kMm, y, 35 * kMm, 7 * kMm, sj(totals[i].label), f.gothic, 100, {});
        form.data(155 * kMm, y, 35 * kMm, 7 * kMm,
                  std::string(totals[i].name) + "\t##,###,##0\t" + totals[i].calc + "\t\t", totals[i].order, f.arial,
                  grand ? 120 : 100, {.align = 1, .bold = grand});
    }
    form.box(120 * kMm, 148 * kMm, 70 * kMm, 26 * kMm);
}

// The order number as EAN-13 and QR (filled per page), the form's code as a fixed Code128.
// Module widths that are whole device units at 144 dpi (two units, 0.36 mm) keep bars exact.
void addBarcodes(InvoiceSink& form) {
    // One to four modules of 0.36 mm, in hundredths of a millimetre, listed twice.
    const std::vector<std::string> widths = {"36", "72", "108", "144", "36", "72", "108", "144"};
    std::vector<std::string> ean = {"ean", "1", "0", "120"};
    ean.insert(ean.end(), widths.begin(), widths.end());
    // The last entry, the data, is empty because this code is filled for each page.
    ean.insert(ean.end(), {"0", "0", ""});
    form.big(kLeft, 182 * kMm, 45 * kMm, 15 * kMm, kBigBarcode, joinTabs(ean), 30, false);
    std::vector<std::string> code128 = {"formcode", "7", "0", "100"};
    code128.insert(code128.end(), widths.begin(), widths.end());
    // Values in set B are the ASCII code less 32, so "I" is 73 - 32 = 41; 104 is the start symbol
    // for that set.
    code128.insert(code128.end(), {"0", "1", "104,41,46,54,13,18,16,18,22"});  // "INV-2026" in code set B
    form.big(kLeft, 202 * kMm, 60 * kMm, 12 * kMm, kBigBarcode, joinTabs(code128), 31, true);
    form.big(80 * kMm, 182 * kMm, 30 * kMm, 30 * kMm, kBigBarcode, joinTabs({"qr", "11", "1", "0", "8", "250", "", "0"}),
             32, false);
}

// Monthly sales as a bar chart, and the payment note.
void addChartAndNote(InvoiceSink& form, const InvoiceFonts& f) {
    // The labels and the closing values run in the same order: April 40, May 65, June 80, in units
    // of 10,000 yen.
    const std::vector<std::string> chart = {
        "sales", "2", "0", "4", "0", "5", "0", "4", "0", "100", "20", "0", sj("万円"),
        "1", sj("売上"), "4", "4", "0", "0", "1", "0",
        "3", sj("4月"), "4", sj("5月"), "4", sj("6月"), "4",
        "40", "65", "80"};
    form.big(120 * kMm, 180 * kMm, 70 * kMm, 45 * kMm, kBigChart, joinTabs(chart), 33, true);
    // Only the Japanese part needs converting; the English is ASCII and has the same bytes in
    // Shift-JIS.
    form.text(kLeft, 235 * kMm, 170 * kMm, 14 * kMm,
              sj("お支払いは請求日から30日以内に下記口座へお振り込みください。") + " Thank you for your business.",
              f.mincho, 100, {.wrap = true});
}

}  // namespace

std::string sj(const std::string& utf8) { return rpt::text::utf8ToShiftJis(utf8); }

// The values are matched by position, so their order must follow the fields of InvoiceTexts.
InvoiceTexts invoiceTexts() {
    return {"Invoice", "Sample", sj("請求書のサンプル帳票"), sj("、。，．・：；？！）」』】ー"), sj("（「『【"),
            sj("ＭＳ 明朝"), sj("ＭＳ ゴシック"), "Arial"};
}

void addInvoiceObjects(InvoiceSink& form, const InvoiceFonts& fonts) {
    addHeading(form, fonts);
    addCustomerFields(form, fonts);
    addItems(form, fonts);
    addTotals(form, fonts);
    addBarcodes(form);
    addChartAndNote(form, fonts);
}

}  // namespace rpt::examples
