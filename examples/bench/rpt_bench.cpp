// Runtime benchmark: fills and prints the sample invoice form for 1, 100 and 10,000 pages, in a
// Shift-JIS job and a UTF-8 job, and prints pages per second, peak memory and PDF size.
//
//   rpt_bench BENCH_DIR [MIN_PAGES_PER_SECOND [PAGES]]
//
// PAGES runs only that page count (for profiling one run).
// BENCH_DIR holds invoice.tfm and, per text code, utf-8/fonts.cfg and shift-jis/fonts.cfg with
// their fonts and images (examples/bench/prepare.sh writes them). Each run happens in a child
// process so that its peak memory is its own. Exits 1 when the largest run is slower than the
// target or a run's peak memory passes twice its PDF's size plus 64 MB.
#include <iconv.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <time.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "rptc.h"

namespace {

constexpr double kDefaultTarget = 600.0;  // filled pages per second, one core
constexpr long long kMemorySlack = 64LL << 20;
constexpr int kGridRows = 8;

struct TextCode {
    const char* name;  // folder under BENCH_DIR and iconv's name for it
    int code;          // the job's text code
};
const TextCode kCodes[] = {{"shift-jis", 0}, {"utf-8", 2}};
const int kPageCounts[] = {1, 100, 10000};

// One invoice's values, already in the job's text code.
struct PageData {
    std::string customer, address, number, date, ean, qr;
    std::vector<std::string> rows;
};

class Converter {
public:
    explicit Converter(int code) : cd_(code == 0 ? iconv_open("CP932", "UTF-8") : (iconv_t)-1) {}
    ~Converter() {
        if (cd_ != (iconv_t)-1) iconv_close(cd_);
    }
    Converter(const Converter&) = delete;
    Converter& operator=(const Converter&) = delete;

    std::string operator()(const std::string& utf8) const {
        if (cd_ == (iconv_t)-1) return utf8;
        std::string out(utf8.size() * 2 + 4, '\0');
        char* in = const_cast<char*>(utf8.data());
        size_t inLeft = utf8.size();
        char* o = out.data();
        size_t outLeft = out.size();
        iconv(cd_, nullptr, nullptr, nullptr, nullptr);
        if (iconv(cd_, &in, &inLeft, &o, &outLeft) == (size_t)-1) {
            std::fprintf(stderr, "rpt_bench: cannot convert \"%s\"\n", utf8.c_str());
            std::exit(2);
        }
        out.resize(out.size() - outLeft);
        return out;
    }

private:
    iconv_t cd_;
};

const char* const kCustomers[] = {"株式会社テスト商会 御中", "有限会社見本工業 御中", "Sample Trading Ltd.",
                                  "合同会社ベンチマーク 御中"};
const char* const kAddresses[] = {"大阪府大阪市北区梅田1-1-1", "愛知県名古屋市中区栄2-3-4", "1-2-3 Minato, Tokyo",
                                  "福岡県福岡市博多区博多駅前3-2-1"};
const char* const kItems[] = {"ボールペン 黒 (10本入)", "A4 コピー用紙 500枚", "Stapler",
                              "ノート B5",               "Sticky notes",       "ホワイトボードマーカー",
                              "クリアファイル 20枚",     "USB メモリ 32GB",    "Desk lamp"};

// Values differ from page to page so that nothing can be reused between pages by accident.
PageData makePage(int index, const Converter& conv) {
    PageData p;
    const int n = sizeof kCustomers / sizeof kCustomers[0];
    p.customer = conv(kCustomers[index % n]);
    p.address = conv(kAddresses[index % n]);
    char buf[200];
    std::snprintf(buf, sizeof buf, "INV-2026-%06d", index + 1);
    p.number = buf;
    std::snprintf(buf, sizeof buf, "2026/%02d/%02d", 1 + index % 12, 1 + index % 28);
    p.date = buf;
    std::snprintf(buf, sizeof buf, "4901%08d", index % 100000000);
    p.ean = buf;
    p.qr = "https://example.co.jp/invoice/" + p.number;
    const int items = sizeof kItems / sizeof kItems[0];
    for (int r = 0; r < kGridRows; ++r) {
        const int quantity = 1 + (index + r) % 40;
        const int price = 100 + 37 * ((index * 7 + r) % 150);
        std::snprintf(buf, sizeof buf, ",%d,%d,%d", quantity, price, quantity * price);
        p.rows.push_back(conv(kItems[(index + r) % items]) + buf);
    }
    return p;
}

int check(int result, const char* what) {
    if (result < 0) {
        std::fprintf(stderr, "rpt_bench: %s failed: %d\n", what, result);
        std::exit(3);
    }
    return result;
}

double now() {
    timespec ts{};
    clock_gettime(CLOCK_MONOTONIC, &ts);
    return ts.tv_sec + ts.tv_nsec * 1e-9;
}

// The process's peak resident set in bytes.
long long peakMemory() {
    std::ifstream status("/proc/self/status");
    std::string line;
    while (std::getline(status, line))
        if (line.rfind("VmHWM:", 0) == 0) return std::atoll(line.c_str() + 6) * 1024;
    return -1;
}

struct RunResult {
    double seconds = 0;
    long long peak = 0;
    long long pdfSize = 0;
};

// Prints `pages` filled invoices into `pdf`; runs in the child process.
RunResult printInvoices(const std::string& dir, const TextCode& tc, int pages, const std::string& pdf) {
    Converter conv(tc.code);
    // Values for a cycle of pages are made before timing starts: the benchmark measures the runtime.
    std::vector<PageData> data;
    for (int i = 0; i < std::min(pages, 1000); ++i) data.push_back(makePage(i, conv));
    const std::string form = dir + "/invoice.tfm";
    const std::string config = dir + "/" + tc.name + "/fonts.cfg";
    const std::string title = conv("請求書 / Invoices");

    const double start = now();
    const int job = tbCreate(9, tc.code, pdf.c_str(), nullptr);
    if (job <= 0) {
        std::fprintf(stderr, "rpt_bench: tbCreate failed: %d (%d)\n", job, tbGetOpenError());
        std::exit(3);
    }
    check(tbSetString(job, TB_SETSTRING_CONFIG_FILE, config.c_str()), "configuration");
    check(tbSetString(job, TB_SETSTRING_TITLE, title.c_str()), "title");
    check(tbSetForm(job, form.c_str(), 1, nullptr, 100, 0, 0), "tbSetForm");
    check(tbStartDoc(job, "bench"), "tbStartDoc");
    char checked[200];
    for (int i = 0; i < pages; ++i) {
        const PageData& p = data[i % data.size()];
        check(tbSetFieldText(job, "customer", p.customer.c_str()), "customer");
        check(tbSetFieldText(job, "address", p.address.c_str()), "address");
        check(tbSetFieldText(job, "invoice_no", p.number.c_str()), "invoice_no");
        check(tbSetFieldText(job, "date", p.date.c_str()), "date");
        for (int r = 0; r < kGridRows; ++r) check(tbSetFieldGrid(job, "items", r + 1, p.rows[r].c_str()), "items");
        check(tbSetFieldBarcode(job, "ean", p.ean.c_str(), checked), "ean");
        check(tbSetFieldBarcode(job, "qr", p.qr.c_str(), checked), "qr");
        check(tbDrawForm(job, 1), "tbDrawForm");
        check(tbEndPage(job), "tbEndPage");
    }
    check(tbEndDoc(job), "tbEndDoc");
    check(tbClose(job), "tbClose");
    RunResult result;
    result.seconds = now() - start;
    result.peak = peakMemory();
    struct stat st{};
    result.pdfSize = stat(pdf.c_str(), &st) == 0 ? st.st_size : -1;
    return result;
}

// Runs one print in a fresh child process and returns its figures.
bool runInChild(const std::string& dir, const TextCode& tc, int pages, const std::string& pdf, RunResult& out) {
    int fds[2];
    if (pipe(fds) != 0) return false;
    std::fflush(nullptr);
    const pid_t pid = fork();
    if (pid < 0) return false;
    if (pid == 0) {
        close(fds[0]);
        const RunResult r = printInvoices(dir, tc, pages, pdf);
        const bool ok = write(fds[1], &r, sizeof r) == static_cast<ssize_t>(sizeof r);
        _exit(ok ? 0 : 4);
    }
    close(fds[1]);
    ssize_t got = 0;
    while ((got = read(fds[0], &out, sizeof out)) < 0 && errno == EINTR) {
    }
    close(fds[0]);
    int status = 0;
    while (waitpid(pid, &status, 0) < 0 && errno == EINTR) {
    }
    return got == static_cast<ssize_t>(sizeof out) && WIFEXITED(status) && WEXITSTATUS(status) == 0;
}

}  // namespace

int main(int argc, char** argv) {
    if (argc < 2 || argc > 4) {
        std::fprintf(stderr, "usage: rpt_bench BENCH_DIR [MIN_PAGES_PER_SECOND [PAGES]]\n");
        return 2;
    }
    const std::string dir = argv[1];
    const double target = argc >= 3 ? std::atof(argv[2]) : kDefaultTarget;
    std::vector<int> pageCounts(std::begin(kPageCounts), std::end(kPageCounts));
    if (argc == 4) pageCounts = {std::atoi(argv[3])};
    if (pageCounts.front() < 1) {
        std::fprintf(stderr, "rpt_bench: PAGES must be at least 1\n");
        return 2;
    }
    const int largest = kPageCounts[sizeof kPageCounts / sizeof kPageCounts[0] - 1];

    std::printf("%-10s %7s %9s %11s %11s %11s %11s\n", "text code", "pages", "seconds", "pages/s", "peak MB",
                "PDF MB", "limit MB");
    bool ok = true;
    for (const TextCode& tc : kCodes) {
        for (int pages : pageCounts) {
            const std::string pdf = dir + "/" + tc.name + "/bench-" + std::to_string(pages) + ".pdf";
            RunResult r;
            if (!runInChild(dir, tc, pages, pdf, r)) {
                std::printf("%-10s %7d   failed\n", tc.name, pages);
                ok = false;
                continue;
            }
            const double rate = r.seconds > 0 ? pages / r.seconds : 0;
            const long long limit = 2 * r.pdfSize + kMemorySlack;
            const bool memoryOk = r.peak >= 0 && r.pdfSize >= 0 && r.peak <= limit;
            const bool speedOk = pages != largest || rate >= target;
            std::printf("%-10s %7d %9.3f %11.1f %11.1f %11.2f %11.1f%s%s\n", tc.name, pages, r.seconds, rate,
                        r.peak / 1048576.0, r.pdfSize / 1048576.0, limit / 1048576.0, speedOk ? "" : "  below target",
                        memoryOk ? "" : "  memory over limit");
            std::fflush(stdout);
            ok = ok && memoryOk && speedOk;
        }
    }
    std::printf("target: %.0f pages/s at %d pages; peak memory within 2 x PDF + 64 MB: %s\n", target, largest,
                ok ? "met" : "NOT met");
    return ok ? 0 : 1;
}
