// One print job of the sample invoice form through librptc, shared by the scaling benchmark and the
// threaded test: the values of its pages in a text code and the calls that fill and print them.
#pragma once

#include <string>
#include <vector>

namespace rpt::examples {

struct TextCode {
    const char* name;  // folder of its fonts and images under the bench folder; iconv's name for it
    int code;          // the job's text code
};
inline constexpr TextCode kShiftJisCode{"shift-jis", 0};
inline constexpr TextCode kEucJpCode{"euc-jp", 1};
inline constexpr TextCode kUtf8Code{"utf-8", 2};

// One invoice's values, already in the job's text code.
struct InvoicePage {
    std::string customer, address, number, date, ean, qr;
    std::vector<std::string> rows;
};

// The values of `count` invoices (a cycle of at most 1000 distinct ones) as the benchmark's pages
// have them, converted to the text code.
std::vector<InvoicePage> makeInvoicePages(int count, const TextCode& tc);

struct InvoiceJob {
    std::string benchDir;      // invoice.tfm and, per text code, fonts.cfg with its fonts and images
    TextCode tc = kUtf8Code;
    int pages = 1;             // pages printed, cycling through `data`
    std::string pdf;           // the output file; empty: the document is taken with tbGetDocument
    std::string userPassword;  // non-empty: the document is encrypted
};

struct InvoiceResult {
    int result = 0;          // 0, or the first negative result
    std::string failedCall;  // the call that gave it
    std::string document;    // the document taken with tbGetDocument when the job has no file
};

// Creates the job, prints job.pages invoices and closes it.
InvoiceResult printInvoiceJob(const InvoiceJob& job, const std::vector<InvoicePage>& data);

}  // namespace rpt::examples
