/*
 * Builds the sample invoice that the compared programs draw, entirely from a page index, so equal
 * indexes give equal pages in every program. invoiceValues picks texts and numbers from the
 * constant tables by remainder and formats them as strings. invoicePage calls it, works out the
 * amounts and lays the result out as texts, lines and boxes, but keeps the EAN and QR contents as
 * plain strings with a box for each. A program without barcode calls of its own then passes those
 * strings to ean13Modules and qrModules and paints the modules itself. Nothing is kept between
 * calls.
 */
#include "bench_page.h"

#include <cstdio>
#include <memory>

#include "barcode/linear.h"
#include "barcode/qr.h"

namespace rpt::bench {
namespace {

const char* const kCustomers[] = {"株式会社テスト商会 御中", "有限会社見本工業 御中", "Sample Trading Ltd.",
                                  "合同会社ベンチマーク 御中"};
const char* const kAddresses[] = {"大阪府大阪市北区梅田1-1-1", "愛知県名古屋市中区栄2-3-4", "1-2-3 Minato, Tokyo",
                                  "福岡県福岡市博多区博多駅前3-2-1"};
const char* const kItems[] = {"ボールペン 黒 (10本入)", "A4 コピー用紙 500枚", "Stapler",
                              "ノート B5",               "Sticky notes",       "ホワイトボードマーカー",
                              "クリアファイル 20枚",     "USB メモリ 32GB",    "Desk lamp"};
constexpr int kRows = 8;
constexpr double kLeft = 20;

// Puts a comma before a digit when the digits left, itself included, are a multiple of three: in
// 1234567 that holds at i = 1 (six left) and i = 4 (three left), giving 1,234,567. The i > 0 test
// stops a leading comma, as in 123. The amounts passed here are positive, so no sign has to be
// counted.
std::string grouped(long long value) {
    std::string digits = std::to_string(value), out;
    for (std::size_t i = 0; i < digits.size(); ++i) {
        if (i > 0 && (digits.size() - i) % 3 == 0) out += ',';
        out += digits[i];
    }
    return out;
}

}  // namespace

// The index must not be negative, since it is used as a remainder into the tables. Index 0 gives
// the first customer, INV-2026-000001, 2026/01/01 and rows priced 100, 137, 174 and so on.
InvoiceValues invoiceValues(int index) {
    InvoiceValues v;
    const int n = sizeof kCustomers / sizeof kCustomers[0];
    v.customer = kCustomers[index % n];
    v.address = kAddresses[index % n];
    char buf[64];
    std::snprintf(buf, sizeof buf, "INV-2026-%06d", index + 1);
    v.number = buf;
    // The day stays within 1 to 28, so each month and day pair is a real date: index 27 gives
    // month 1 + 3 and day 28, 2026/04/28.
    std::snprintf(buf, sizeof buf, "2026/%02d/%02d", 1 + index % 12, 1 + index % 28);
    v.date = buf;
    // Four fixed digits and eight padded ones make the twelve that the EAN encoder takes; the
    // remainder keeps a large index from adding a ninth.
    std::snprintf(buf, sizeof buf, "4901%08d", index % 100000000);
    v.ean = buf;
    // Needs v.number, so it has to come after the number is formatted.
    v.qr = "https://example.co.jp/invoice/" + v.number;
    const int items = sizeof kItems / sizeof kItems[0];
    for (int r = 0; r < kRows; ++r)
        v.rows.push_back({kItems[(index + r) % items], 1 + (index + r) % 40, 100 + 37 * ((index * 7 + r) % 150)});
    return v;
}

PageItems invoicePage(int index) {
    PageItems p;
    // Appends in call order. The size is in tenths of a point, so 240 is 24 pt.
    auto text = [&](double x, double y, double w, double h, Face face, int size, int align, std::string s) {
        p.texts.push_back({x, y, w, h, face, size, align, std::move(s)});
    };
    const InvoiceValues v = invoiceValues(index);
    text(kLeft, 15, 80, 12, Face::kMincho, 240, 0, "御請求書");
    text(kLeft, 27, 80, 7, Face::kSans, 140, 0, "INVOICE");
    const char* company[] = {"株式会社サンプル商事", "〒100-0001 東京都千代田区千代田1-2-3",
                             "TEL 03-1234-5678  info@example.co.jp"};
    for (int i = 0; i < 3; ++i) text(120, 35 + 6 * i, 75, 6, Face::kGothic, 90, 0, company[i]);
    text(kLeft, 40, 90, 8, Face::kGothic, 140, 0, v.customer);
    text(kLeft, 49, 90, 6, Face::kGothic, 100, 0, v.address);
    text(120, 56, 25, 6, Face::kGothic, 90, 0, "請求番号");
    text(145, 56, 45, 6, Face::kSans, 100, 0, v.number);
    text(120, 62, 25, 6, Face::kGothic, 90, 0, "請求日");
    text(145, 62, 45, 6, Face::kSans, 100, 0, v.date);
    p.lines.push_back({kLeft, 70, kLeft + 170, 70, 0.3});

    // Items: header, eight rows of four cells, the grid's rules.
    const double widths[] = {80, 20, 35, 35};
    const char* titles[] = {"品名", "数量", "単価", "金額"};
    double x = kLeft;
    // x runs over the column starts 20, 100, 120 and 155; the four widths add up to the 170 mm of
    // the rules.
    for (int c = 0; c < 4; ++c) {
        text(x, 74, widths[c], 7, Face::kGothic, 100, 2, titles[c]);
        x += widths[c];
    }
    const double top = 81, rowHeight = 8;
    long long subtotal = 0;
    for (int r = 0; r < kRows; ++r) {
        const int quantity = v.rows[r].quantity;
        const int price = v.rows[r].price;
        subtotal += static_cast<long long>(quantity) * price;
        const double y = top + r * rowHeight + 1;
        // The text box is inset 1 mm on each side, so that right-aligned figures do not touch the
        // grid.
        text(kLeft + 1, y, widths[0] - 2, rowHeight - 2, Face::kGothic, 100, 0, v.rows[r].item);
        x = kLeft + widths[0];
        const long long cells[] = {quantity, price, static_cast<long long>(quantity) * price};
        for (int c = 0; c < 3; ++c) {
            text(x + 1, y, widths[c + 1] - 2, rowHeight - 2, Face::kSans, 100, 1, grouped(cells[c]));
            x += widths[c + 1];
        }
    }
    // Eight rows need nine rules, from 81 mm down to 81 + 8 * 8 = 145 mm, hence the <=.
    for (int r = 0; r <= kRows; ++r)
        p.lines.push_back({kLeft, top + r * rowHeight, kLeft + 170, top + r * rowHeight, 0.25});
    x = kLeft;
    for (int c = 0; c <= 4; ++c) {
        p.lines.push_back({x, top, x, top + kRows * rowHeight, 0.25});
        // The fifth rule closes the table at 190 mm and there is no fifth width to read, so the
        // step is skipped.
        if (c < 4) x += widths[c];
    }

    // Totals in their box.
    const long long tax = subtotal / 10;
    const char* labels[] = {"小計", "消費税 (10%)", "合計"};
    const long long values[] = {subtotal, tax, subtotal + tax};
    for (int i = 0; i < 3; ++i) {
        text(120, 150 + 8 * i, 35, 7, Face::kGothic, 100, 0, labels[i]);
        text(155, 150 + 8 * i, 35, 7, Face::kSans, i == 2 ? 120 : 100, 1, grouped(values[i]));
    }
    // Holds the three total lines, which start at 150, 158 and 166 mm and end at 173; the box ends
    // at 174, and its right side meets the table's at 190.
    p.boxes.push_back({120, 148, 70, 26});

    p.logo = {150, 12, 40, 20};
    p.ean = {kLeft, 182, 45, 15};
    p.eanDigits = v.ean;
    p.qr = {80, 182, 30, 30};
    p.qrText = v.qr;
    text(kLeft, 235, 170, 14, Face::kMincho, 100, 0,
         "お支払いは請求日から30日以内に下記口座へお振り込みください。 Thank you for your business.");
    return p;
}

// Writes each element out as el.size equal modules, true for a bar and false for a space. If the
// encoder refuses the digits the result is empty, which callers must expect before dividing by its
// size.
std::vector<bool> ean13Modules(const std::string& twelveDigits) {
    std::vector<bool> modules;
    const barcode::LinearEncoding e = barcode::encodeEanUpc(1, twelveDigits);
    if (e.status != 0) return modules;
    for (const barcode::Element& el : e.elements)
        modules.insert(modules.end(), el.size, el.kind == barcode::ElementKind::Bar);
    return modules;
}

// On failure side is zero or negative and the vector is empty, so callers test side before
// indexing.
std::vector<bool> qrModules(const std::string& text, int& side) {
    auto matrix = std::make_unique<barcode::QrModuleMatrix>();
    barcode::QrOptions options;
    options.level = barcode::kQrLevelM;
    options.mask = 8;
    side = barcode::EncodeQr(text, options, matrix.get());
    std::vector<bool> dark;
    if (side <= 0) return dark;
    dark.resize(static_cast<std::size_t>(side) * side);
    for (int r = 0; r < side; ++r)
        for (int c = 0; c < side; ++c) dark[static_cast<std::size_t>(r) * side + c] = matrix->dark(c, r);
    return dark;
}

}  // namespace rpt::bench
