// Writes the sample invoice form: company block, Japanese and English texts, data fields with
// pictures, a grid of items, a logo, an EAN-13, a Code128, a QR code, a chart and calculated
// totals.
//
//   rpt_demo_form OUT.tfm
#include <cstdio>
#include <string>
#include <vector>

#include "base/fileio.h"
#include "form_builder.h"
#include "text/textcodes.h"

using namespace rpt::model;

namespace {

// Form texts are Shift-JIS; this file is UTF-8.
std::string sj(const std::string& utf8) { return rpt::text::utf8ToShiftJis(utf8); }

std::string joinTabs(const std::vector<std::string>& words) {
    std::string out;
    for (std::size_t i = 0; i < words.size(); ++i) out += (i ? "\t" : "") + words[i];
    return out;
}

constexpr int kMm = 57;  // twips per millimetre, near enough for placing things

}  // namespace

int main(int argc, char** argv) {
    if (argc != 2) {
        std::fprintf(stderr, "usage: rpt_demo_form OUT.tfm\n");
        return 2;
    }
    FormBuilder b;
    setFixedText(b.header().formName, "Invoice");
    setFixedText(b.header().creator, "Sample");
    setFixedText(b.header().description, sj("請求書のサンプル帳票").c_str());
    // Line-start and line-end rules for Japanese text.
    setFixedText(b.header().kinsokuLineStart, sj("、。，．・：；？！）」』】ー").c_str());
    setFixedText(b.header().kinsokuLineEnd, sj("（「『【").c_str());
    const int gothic = b.addFont(sj("ＭＳ ゴシック").c_str());
    const int mincho = b.addFont(sj("ＭＳ 明朝").c_str());
    const int arial = b.addFont("Arial");

    b.addPage("invoice");
    const int left = 20 * kMm;

    // Title and company block.
    b.text(left, 15 * kMm, 80 * kMm, 12 * kMm, sj("御請求書"), mincho, 240);
    b.text(left, 27 * kMm, 80 * kMm, 7 * kMm, "INVOICE", arial, 140);
    b.big(150 * kMm, 12 * kMm, 40 * kMm, 20 * kMm, kBigImage, joinTabs({"logo", "1", "0", "logo.png"}), 0, true);
    const std::vector<std::string> company = {"株式会社サンプル商事", "〒100-0001 東京都千代田区千代田1-2-3",
                                              "TEL 03-1234-5678  info@example.co.jp"};
    for (std::size_t i = 0; i < company.size(); ++i)
        b.text(120 * kMm, static_cast<i32>((35 + 6 * i) * kMm), 75 * kMm, 6 * kMm, sj(company[i]), gothic, 90);

    // Customer and invoice data.
    b.dataField(left, 40 * kMm, 90 * kMm, 8 * kMm, "customer\t" + std::string(40, '&') + "\t\t\t", 10, gothic, 140);
    b.dataField(left, 49 * kMm, 90 * kMm, 6 * kMm, "address\t" + std::string(60, '&') + "\t\t\t", 11, gothic, 100);
    b.text(120 * kMm, 56 * kMm, 25 * kMm, 6 * kMm, sj("請求番号"), gothic, 90);
    b.dataField(145 * kMm, 56 * kMm, 45 * kMm, 6 * kMm, "invoice_no\t" + std::string(20, '&') + "\t\t\t", 12, arial, 100);
    b.text(120 * kMm, 62 * kMm, 25 * kMm, 6 * kMm, sj("請求日"), gothic, 90);
    b.dataField(145 * kMm, 62 * kMm, 45 * kMm, 6 * kMm, "date\t" + std::string(12, '&') + "\t\t\t", 13, arial, 100);
    b.line(left, 70 * kMm, 170 * kMm, 0, 65536 + 30);

    // Items: a grid of four columns and eight rows with its header above.
    const std::vector<std::pair<std::string, i32>> columns = {
        {"品名", 80 * kMm}, {"数量", 20 * kMm}, {"単価", 35 * kMm}, {"金額", 35 * kMm}};
    i32 x = left;
    for (const auto& [title, width] : columns) {
        auto head = b.text(x, 74 * kMm, width, 7 * kMm, sj(title), gothic, 100);
        b.page().record<Text2Record>(kKindText2, head.index)->align = 2;
        x += width;
    }
    std::vector<std::string> grid = {"items", "4", "8"};
    const char* pictures[] = {"&&&&&&&&&&&&&&&&&&&&&&&&&&&&&&&&&&&&&&&&", "###,##0", "#,###,##0", "#,###,##0"};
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
        grid.push_back(std::to_string(k == 0 ? gothic : arial));
        grid.insert(grid.end(), {"100", "100", "0", "0", "0", "128", "128", ""});
    }
    for (std::size_t k = 0; k < columns.size(); ++k) grid.push_back("");
    b.grid(left, 81 * kMm, 170 * kMm, 64 * kMm, joinTabs(grid), 20);

    // Totals, computed from the grid when the page is drawn.
    std::string sum;
    for (int row = 1; row <= 8; ++row) sum += (row > 1 ? "+" : "") + std::string("items[4:") + std::to_string(row) + "]";
    const struct { const char* label; const char* name; std::string calc; i16 order; } totals[] = {
        {"小計", "subtotal", sum, 1},
        {"消費税 (10%)", "tax", "subtotal*0.1", 2},
        {"合計", "total", "subtotal+tax", 3},
    };
    for (int i = 0; i < 3; ++i) {
        const i32 y = (150 + 8 * i) * kMm;
        b.text(120 * kMm, y, 35 * kMm, 7 * kMm, sj(totals[i].label), gothic, 100);
        auto f = b.dataField(155 * kMm, y, 35 * kMm, 7 * kMm,
                             std::string(totals[i].name) + "\t##,###,##0\t" + totals[i].calc + "\t\t", totals[i].order,
                             arial, i == 2 ? 120 : 100);
        auto* r = b.page().record<Text2Record>(kKindData2, f.index);
        r->align = 1;
        r->bold = i == 2 ? 1 : 0;
    }
    b.box(120 * kMm, 148 * kMm, 70 * kMm, 26 * kMm);

    // Barcodes: the order number as EAN-13 and QR (filled per page), the form's code as Code128.
    // Module widths that are whole device units at 144 dpi (two units, 0.36 mm): bars stay exact.
    const std::vector<std::string> eanWidths = {"36", "72", "108", "144", "36", "72", "108", "144"};
    std::vector<std::string> ean = {"ean", "1", "0", "120"};
    ean.insert(ean.end(), eanWidths.begin(), eanWidths.end());
    ean.insert(ean.end(), {"0", "0", ""});
    b.big(left, 182 * kMm, 45 * kMm, 15 * kMm, kBigBarcode, joinTabs(ean), 30, false);
    std::vector<std::string> code128 = {"formcode", "7", "0", "100", "36", "72", "108", "144", "36", "72", "108", "144",
                                        "0", "1", "104,41,46,54,13,18,16,18,22"};  // "INV-2026"
    b.big(left, 202 * kMm, 60 * kMm, 12 * kMm, kBigBarcode, joinTabs(code128), 31, true);
    b.big(80 * kMm, 182 * kMm, 30 * kMm, 30 * kMm, kBigBarcode, joinTabs({"qr", "11", "1", "0", "8", "250", "", "0"}),
          32, false);

    // Monthly sales as a bar chart.
    const std::vector<std::string> chart = {
        "sales", "2", "0", "4", "0", "5", "0", "4", "0", "100", "20", "0", sj("万円"),
        "1", sj("売上"), "4", "4", "0", "0", "1", "0",
        "3", sj("4月"), "4", sj("5月"), "4", sj("6月"), "4",
        "40", "65", "80"};
    b.big(120 * kMm, 180 * kMm, 70 * kMm, 45 * kMm, kBigChart, joinTabs(chart), 33, true);

    auto note = b.text(left, 235 * kMm, 170 * kMm, 14 * kMm,
                       sj("お支払いは請求日から30日以内に下記口座へお振り込みください。") +
                           " Thank you for your business.",
                       mincho, 100);
    auto* noteRecord = b.page().record<Text2Record>(kKindText2, note.index);
    noteRecord->wordWrap = 1;
    noteRecord->kinsoku = 1;

    if (!rpt::writeFileAtomically(argv[1], b.bytes())) {
        std::fprintf(stderr, "rpt_demo_form: cannot write %s\n", argv[1]);
        return 1;
    }
    return 0;
}
