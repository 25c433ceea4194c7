// The runtime in the comparison: the invoice page through the direct drawing calls, and the
// sample form filled page by page. Both run UTF-8 jobs.
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <fstream>

#include "bench_page.h"
#include "bench_programs.h"
#include "rptc.h"

namespace rpt::bench {
namespace {

constexpr int kUtf8 = 2;

// Takes a negative result as failure and ends the process; zero and positive results are handed
// back.
int check(int result, const char* what) {
    if (result < 0) {
        std::fprintf(stderr, "rpt_bench: %s failed: %d\n", what, result);
        std::exit(3);
    }
    return result;
}

// Rounds to the nearest unit, since a product such as 0.29 * 100 falls just under 29 and a plain
// cast would make it 28.
int hundredths(double mm) { return static_cast<int>(std::lround(mm * 100)); }

const char* faceName(Face face) {
    switch (face) {
        case Face::kGothic: return "ＭＳ ゴシック";
        case Face::kMincho: return "ＭＳ 明朝";
        default: return "Arial";
    }
}

// Here zero counts as failure too, unlike in check(), and the reason comes from tbGetOpenError
// because there is no job to ask. The font configuration is set before any form or font is used.
int openJob(const BenchFiles& files, const std::string& pdf) {
    const int job = tbCreate(9, kUtf8, pdf.c_str(), nullptr);
    if (job <= 0) {
        std::fprintf(stderr, "rpt_bench: tbCreate failed: %d (%d)\n", job, tbGetOpenError());
        std::exit(3);
    }
    check(tbSetString(job, TB_SETSTRING_CONFIG_FILE, files.config.c_str()), "configuration");
    check(tbSetString(job, TB_SETSTRING_TITLE, "請求書 / Invoices"), "title");
    return job;
}

// Issues the page items as direct calls in the same order as the other programs. The runtime takes
// opposite corners in hundredths of a millimetre, so widths and heights are added to the start
// point before rounding.
void drawPage(int job, const BenchFiles& files, const PageItems& p) {
    for (const TextItem& t : p.texts) {
        check(tbSetFont(job, faceName(t.face), t.sizeTenths, 0, 0, 100, 0), "tbSetFont");
        check(tbDrawText(job, hundredths(t.x), hundredths(t.y), hundredths(t.x + t.width), hundredths(t.y + t.height),
                         0, 0, t.align, 0, 0, 0, 0, t.text.c_str()),
              "tbDrawText");
    }
    for (const LineItem& l : p.lines) {
        check(tbSetLong(job, TB_SETLONG_LINE_WIDTH, hundredths(l.width)), "line width");
        check(tbDrawLine(job, hundredths(l.x1), hundredths(l.y1), hundredths(l.x2), hundredths(l.y2)), "tbDrawLine");
    }
    // The line width stays set on the job, so the last line item's value is replaced by 0.25 mm
    // for the boxes.
    check(tbSetLong(job, TB_SETLONG_LINE_WIDTH, 25), "line width");
    for (const BoxItem& b : p.boxes)
        check(tbDrawBox(job, hundredths(b.x), hundredths(b.y), hundredths(b.x + b.width), hundredths(b.y + b.height), 0,
                        0),
              "tbDrawBox");
    const BoxItem& logo = p.logo;
    check(tbDrawImage(job, hundredths(logo.x), hundredths(logo.y), hundredths(logo.x + logo.width),
                      hundredths(logo.y + logo.height), 0, 2, files.logo.c_str()),
          "tbDrawImage");
    char out[256];
    // The digits go to the runtime as they are, so bars and modules are not worked out through
    // ean13Modules or qrModules here. Both barcode calls receive a position and a height; the
    // width of the box is not passed.
    check(tbDrawBarcode(job, hundredths(p.ean.x), hundredths(p.ean.y), hundredths(p.ean.height), "", 0, 1, 0, 0,
                        p.eanDigits.c_str(), out),
          "EAN-13");
    check(tbDrawBarcode(job, hundredths(p.qr.x), hundredths(p.qr.y), hundredths(p.qr.height), "2,0,0", 0, 11, 0, 0,
                        p.qrText.c_str(), out),
          "QR");
}

}  // namespace

BenchFiles benchFiles(const std::string& dir) {
    BenchFiles f;
    f.form = dir + "/invoice.tfm";
    f.config = dir + "/utf-8/fonts.cfg";
    f.logo = dir + "/utf-8/images/logo.png";
    // One font path per line, in the order gothic, mincho, sans. A missing file or too few lines
    // leave the third string empty, so testing that one covers both cases. The exit code is 2
    // here, against 3 for a failing call.
    std::ifstream list(dir + "/peer_fonts.txt");
    std::getline(list, f.gothic);
    std::getline(list, f.mincho);
    std::getline(list, f.sans);
    if (f.sans.empty()) {
        std::fprintf(stderr, "rpt_bench: %s/peer_fonts.txt names no fonts (run examples/bench/prepare.sh)\n",
                     dir.c_str());
        std::exit(2);
    }
    return f;
}

// The order is fixed: open the job, set the form, start the document, draw and end each page, then
// end the document and close the job. The page items are built inside the loop, as the other
// libraries' writers do, so that cost is shared.
void writeRuntimeDirect(const BenchFiles& files, int pages, const std::string& pdf) {
    const int job = openJob(files, pdf);
    // The form gives the page its A4 size; none of its objects is drawn.
    check(tbSetForm(job, files.form.c_str(), 1, nullptr, 100, 0, 0), "tbSetForm");
    check(tbStartDoc(job, "bench"), "tbStartDoc");
    for (int i = 0; i < pages; ++i) {
        drawPage(job, files, invoicePage(i));
        check(tbEndPage(job), "tbEndPage");
    }
    check(tbEndDoc(job), "tbEndDoc");
    check(tbClose(job), "tbClose");
}

// Uses invoiceValues alone, since the form supplies the layout. The fields are filled anew for
// each page before the form is drawn, so no value of the previous invoice remains in them.
void writeRuntimeForm(const BenchFiles& files, int pages, const std::string& pdf) {
    const int job = openJob(files, pdf);
    check(tbSetForm(job, files.form.c_str(), 1, nullptr, 100, 0, 0), "tbSetForm");
    check(tbStartDoc(job, "bench"), "tbStartDoc");
    char checked[200];
    char cells[200];
    for (int i = 0; i < pages; ++i) {
        const InvoiceValues v = invoiceValues(i);
        check(tbSetFieldText(job, "customer", v.customer.c_str()), "customer");
        check(tbSetFieldText(job, "address", v.address.c_str()), "address");
        check(tbSetFieldText(job, "invoice_no", v.number.c_str()), "invoice_no");
        check(tbSetFieldText(job, "date", v.date.c_str()), "date");
        for (std::size_t r = 0; r < v.rows.size(); ++r) {
            const InvoiceRow& row = v.rows[r];
            // One string holds the four cells, separated by commas: the first row of invoice 0
            // ends in ,1,100,100. Item names must therefore contain no comma, and the numbers are
            // written without grouping. The largest amount, 40 * 5613 = 224520, fits an int.
            std::snprintf(cells, sizeof cells, "%s,%d,%d,%d", row.item.c_str(), row.quantity, row.price,
                          row.quantity * row.price);
            // Grid rows are numbered from 1, while r starts at 0.
            check(tbSetFieldGrid(job, "items", static_cast<int>(r) + 1, cells), "items");
        }
        check(tbSetFieldBarcode(job, "ean", v.ean.c_str(), checked), "ean");
        check(tbSetFieldBarcode(job, "qr", v.qr.c_str(), checked), "qr");
        check(tbDrawForm(job, 1), "tbDrawForm");
        check(tbEndPage(job), "tbEndPage");
    }
    check(tbEndDoc(job), "tbEndDoc");
    check(tbClose(job), "tbClose");
}

}  // namespace rpt::bench
