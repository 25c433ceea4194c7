/*
 * Prepares invoice texts in a job's text code and prints them through the library's handle-based
 * calls. makeInvoicePages does the conversion ahead, so printInvoiceJob passes ready bytes on each
 * page and converts only the title. The calls of a job report to one Calls object, which keeps the
 * first negative result in the returned InvoiceResult; that state decides whether further pages
 * are printed and the document is fetched.
 */
#include "invoice_job.h"

#include <iconv.h>

#include <algorithm>
#include <cstdio>
#include <stdexcept>

#include "bench_page.h"
#include "rptc.h"

namespace rpt::examples {
namespace {

// Converts the UTF-8 texts of this file to a job's text code.
class Converter {
public:
    // Codes other than 0 and 1 hold (iconv_t)-1, which makes operator() return its text unchanged
    // and the destructor skip iconv_close.
    explicit Converter(int code)
        : cd_(code == 0 ? iconv_open("CP932", "UTF-8") : code == 1 ? iconv_open("EUC-JP", "UTF-8") : (iconv_t)-1) {}
    ~Converter() {
        if (cd_ != (iconv_t)-1) iconv_close(cd_);
    }
    // A copy would close the same descriptor twice.
    Converter(const Converter&) = delete;
    Converter& operator=(const Converter&) = delete;

    std::string operator()(const std::string& utf8) const {
        if (cd_ == (iconv_t)-1) return utf8;
        // Neither target code needs more than twice the UTF-8 bytes. "請求書" is 9 bytes: 22 are
        // reserved, 6 written, and the 16 left over are cut off below.
        std::string out(utf8.size() * 2 + 4, '\0');
        char* in = const_cast<char*>(utf8.data());
        size_t inLeft = utf8.size();
        char* o = out.data();
        size_t outLeft = out.size();
        // Returns the descriptor to its initial state, which an earlier failed conversion may have
        // left changed. This state is why one Converter must not serve two threads at once,
        // although the operator is const.
        iconv(cd_, nullptr, nullptr, nullptr, nullptr);
        if (iconv(cd_, &in, &inLeft, &o, &outLeft) == (size_t)-1)
            throw std::runtime_error("cannot convert \"" + utf8 + "\"");
        out.resize(out.size() - outLeft);
        return out;
    }

private:
    iconv_t cd_;
};

InvoicePage makePage(int index, const Converter& conv) {
    const rpt::bench::InvoiceValues v = rpt::bench::invoiceValues(index);
    InvoicePage p{conv(v.customer), conv(v.address), v.number, v.date, v.ean, v.qr, {}};
    char cells[64];
    for (const rpt::bench::InvoiceRow& row : v.rows) {
        // Quantity 3 at price 1200 gives ",3,1200,3600", appended to the item as the row's further
        // columns.
        std::snprintf(cells, sizeof cells, ",%d,%d,%d", row.quantity, row.price, row.quantity * row.price);
        p.rows.push_back(conv(row.item) + cells);
    }
    return p;
}

// Records the first failing call; true while every call succeeded.
class Calls {
public:
    explicit Calls(InvoiceResult& r) : r_(r) {}
    bool operator()(int result, const char* what) {
        if (result < 0 && r_.result == 0) {
            r_.result = result;
            r_.failedCall = what;
        }
        // Reports the whole job, not this call: after one failure even a successful call yields
        // false.
        return r_.result == 0;
    }

private:
    InvoiceResult& r_;
};

}  // namespace

std::vector<InvoicePage> makeInvoicePages(int count, const TextCode& tc) {
    const Converter conv(tc.code);
    std::vector<InvoicePage> pages;
    for (int i = 0; i < std::min(count, 1000); ++i) pages.push_back(makePage(i, conv));
    return pages;
}

InvoiceResult printInvoiceJob(const InvoiceJob& spec, const std::vector<InvoicePage>& data) {
    InvoiceResult r;
    Calls ok(r);
    const std::string form = spec.benchDir + "/invoice.tfm";
    const std::string config = spec.benchDir + "/" + spec.tc.name + "/fonts.cfg";
    const std::string title = Converter(spec.tc.code)("請求書 / Invoices");

    const int job = tbCreate(9, spec.tc.code, spec.pdf.c_str(), nullptr);
    if (!ok(job, "tbCreate")) return r;
    // The && chain stops at the first failure; an empty password counts as passed, so the form is
    // still set.
    ok(tbSetString(job, TB_SETSTRING_CONFIG_FILE, config.c_str()), "configuration") &&
        ok(tbSetString(job, TB_SETSTRING_TITLE, title.c_str()), "title") &&
        (spec.userPassword.empty() || ok(tbSetString(job, TB_SETSTRING_USER_PASSWORD, spec.userPassword.c_str()), "password")) &&
        ok(tbSetForm(job, form.c_str(), 1, nullptr, 100, 0, 0), "tbSetForm") && ok(tbStartDoc(job, "bench"), "tbStartDoc");
    char checked[200];
    for (int i = 0; r.result == 0 && i < spec.pages; ++i) {
        // With 1000 entries, page 1000 starts again at entry 0. `data` must not be empty when
        // pages are printed, as the modulo would divide by zero.
        const InvoicePage& p = data[static_cast<std::size_t>(i) % data.size()];
        ok(tbSetFieldText(job, "customer", p.customer.c_str()), "customer");
        ok(tbSetFieldText(job, "address", p.address.c_str()), "address");
        ok(tbSetFieldText(job, "invoice_no", p.number.c_str()), "invoice_no");
        ok(tbSetFieldText(job, "date", p.date.c_str()), "date");
        for (std::size_t row = 0; row < p.rows.size(); ++row)
            ok(tbSetFieldGrid(job, "items", static_cast<int>(row) + 1, p.rows[row].c_str()), "items");
        ok(tbSetFieldBarcode(job, "ean", p.ean.c_str(), checked), "ean");
        ok(tbSetFieldBarcode(job, "qr", p.qr.c_str(), checked), "qr");
        ok(tbDrawForm(job, 1), "tbDrawForm");
        ok(tbEndPage(job), "tbEndPage");
    }
    // tbEndDoc is called even after a failed page, but ok then stays false and no document is
    // fetched.
    if (ok(tbEndDoc(job), "tbEndDoc") && spec.pdf.empty()) {
        const int size = tbGetLong(job, TB_GETLONG_DOCUMENT_SIZE);
        if (ok(size, "tbGetLong") && size > 0) {
            r.document.assign(static_cast<std::size_t>(size), '\0');
            ok(tbGetDocument(job, r.document.data()), "tbGetDocument");
            r.document.resize(static_cast<std::size_t>(size) - 1);  // the closing zero byte
        }
    }
    ok(tbClose(job), "tbClose");
    return r;
}

}  // namespace rpt::examples
