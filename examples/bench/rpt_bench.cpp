// Runtime benchmark (./run bench).
//
//   rpt_bench BENCH_DIR [--rounds N] [--pages N] [--scale N,N,...] [--core N] [--keep 1] [--only NAME]
//
// Part 1, peers: the invoice page (bench_page.h) written by libharu, cairo, the runtime's direct
// calls and the runtime filling the sample form, each run in its own child process pinned to one
// core, interleaved round by round (1 page, then `--pages` pages, program after program). The
// cost of a page is the difference of the two runs divided by the extra pages, so start-up
// (reading fonts) does not count. CPU time decides the ratios: on a shared machine it moves far
// less than wall-clock time; wall-clock pages per second are printed beside it.
// Part 2, scale: the runtime at 1 page and at each `--scale` count, both ways, with its peak
// memory, which must not grow with the pages.
//
// `--only NAME` (libharu, cairo, direct, form) writes `--pages` pages with that one program in this
// process and measures nothing, for a profiler to watch.
// BENCH_DIR is what examples/bench/prepare.sh writes. Exits 1 when a runtime variant is slower than
// libharu (median of the rounds' ratios) or its peak memory at the largest count exceeds the 1-page
// peak by more than 64 MiB; 2 on bad arguments or when a peer was not built.
#include <sched.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <time.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

#include "bench_programs.h"

namespace {

using rpt::bench::BenchFiles;
using rpt::bench::WritePages;

constexpr long long kMemorySlack = 64LL << 20;
bool keepDocuments = false;   // --keep 1: the last document of each program stays for a look

struct Program {
    const char* name;
    WritePages write;
};

struct Sample {
    double wallSeconds = 0, cpuSeconds = 0;
    long long peakBytes = 0, pdfBytes = 0;
};

double now() {
    timespec ts{};
    clock_gettime(CLOCK_MONOTONIC, &ts);
    return ts.tv_sec + ts.tv_nsec * 1e-9;
}

double seconds(const timeval& t) { return t.tv_sec + t.tv_usec * 1e-6; }

// Runs one program in a child process on `core`; its wall and CPU time, peak memory and PDF size.
bool runChild(const Program& program, const BenchFiles& files, int pages, const std::string& pdf, int core,
              Sample& out) {
    std::fflush(nullptr);
    const double start = now();
    const pid_t pid = fork();
    if (pid < 0) return false;
    if (pid == 0) {
        if (core >= 0) {
            cpu_set_t set;
            CPU_ZERO(&set);
            CPU_SET(core, &set);
            sched_setaffinity(0, sizeof set, &set);
        }
        program.write(files, pages, pdf);
        std::fflush(nullptr);
        _exit(0);
    }
    int status = 0;
    rusage usage{};
    while (wait4(pid, &status, 0, &usage) < 0 && errno == EINTR) {
    }
    out.wallSeconds = now() - start;
    out.cpuSeconds = seconds(usage.ru_utime) + seconds(usage.ru_stime);
    out.peakBytes = usage.ru_maxrss * 1024LL;
    struct stat st{};
    out.pdfBytes = stat(pdf.c_str(), &st) == 0 ? st.st_size : -1;
    if (!keepDocuments) unlink(pdf.c_str());
    return WIFEXITED(status) && WEXITSTATUS(status) == 0 && out.pdfBytes > 0;
}

double median(std::vector<double> v) {
    std::sort(v.begin(), v.end());
    const std::size_t n = v.size();
    return n == 0 ? 0 : n % 2 ? v[n / 2] : (v[n / 2 - 1] + v[n / 2]) / 2;
}

// The last core this process may run on: the one every child is pinned to.
int defaultCore() {
    cpu_set_t set;
    if (sched_getaffinity(0, sizeof set, &set) != 0) return -1;
    for (int c = CPU_SETSIZE - 1; c >= 0; --c)
        if (CPU_ISSET(c, &set)) return c;
    return -1;
}

struct Options {
    std::string dir;
    int rounds = 3;
    int pages = 1000;
    std::vector<int> scale = {10000, 50000};
    int core = -1;
    std::string only;
};

bool parseOptions(int argc, char** argv, Options& o) {
    if (argc < 2) return false;
    o.dir = argv[1];
    o.core = defaultCore();
    for (int i = 2; i < argc; i += 2) {
        if (i + 1 >= argc) return false;
        const std::string key = argv[i], value = argv[i + 1];
        if (key == "--rounds") o.rounds = std::atoi(value.c_str());
        else if (key == "--pages") o.pages = std::atoi(value.c_str());
        else if (key == "--core") o.core = std::atoi(value.c_str());
        else if (key == "--keep") keepDocuments = value == "1";
        else if (key == "--only") o.only = value;
        else if (key == "--scale") {
            o.scale.clear();
            for (const char* p = value.c_str(); *p;) {
                o.scale.push_back(std::atoi(p));
                const char* comma = std::strchr(p, ',');
                p = comma ? comma + 1 : p + std::strlen(p);
            }
        } else return false;
    }
    return o.rounds >= 1 && o.pages >= 2 && !o.scale.empty() &&
           std::all_of(o.scale.begin(), o.scale.end(), [](int n) { return n >= 1; });
}

// Part 1: the programs side by side. True when both runtime variants reach libharu's rate.
bool compareWithPeers(const Options& o, const BenchFiles& files, const std::vector<Program>& programs) {
    const std::size_t n = programs.size();
    std::vector<std::vector<double>> cpuPerPage(n), wallPerPage(n), ratio(n);
    std::vector<Sample> large(n);
    std::vector<double> kbPerPage(n);
    // One unmeasured page each first, so that no program pays for a cold page cache in the rounds.
    for (std::size_t k = 0; k < n; ++k) {
        Sample warm;
        runChild(programs[k], files, 1, o.dir + "/peer-" + std::to_string(k) + ".pdf", o.core, warm);
    }
    for (int round = 0; round < o.rounds; ++round) {
        std::vector<double> roundCpu(n);
        for (std::size_t k = 0; k < n; ++k) {
            Sample one, many;
            const std::string pdf = o.dir + "/peer-" + std::to_string(k) + ".pdf";
            if (!runChild(programs[k], files, 1, pdf, o.core, one) ||
                !runChild(programs[k], files, o.pages, pdf, o.core, many)) {
                std::printf("%s: failed\n", programs[k].name);
                std::exit(3);
            }
            const int extra = o.pages - 1;
            roundCpu[k] = (many.cpuSeconds - one.cpuSeconds) / extra;
            cpuPerPage[k].push_back(roundCpu[k]);
            wallPerPage[k].push_back((many.wallSeconds - one.wallSeconds) / extra);
            large[k] = many;
            kbPerPage[k] = (many.pdfBytes - one.pdfBytes) / 1024.0 / extra;
        }
        for (std::size_t k = 0; k < n; ++k) ratio[k].push_back(roundCpu[k] > 0 ? roundCpu[0] / roundCpu[k] : 0);
    }
    std::printf("Peers: one invoice page, %d pages minus 1 page, %d interleaved rounds, pinned to core %d\n",
                o.pages, o.rounds, o.core);
    std::printf("%-16s %12s %12s %12s %12s %10s %12s\n", "program", "pages/s CPU", "CPU ms/page", "pages/s wall",
                "vs libharu", "KB/page", "peak MiB");
    bool ok = true;
    for (std::size_t k = 0; k < n; ++k) {
        const double cpu = median(cpuPerPage[k]), wall = median(wallPerPage[k]), r = median(ratio[k]);
        std::printf("%-16s %12.1f %12.3f %12.1f %12.2f %10.1f %12.1f\n", programs[k].name, cpu > 0 ? 1 / cpu : 0,
                    cpu * 1000, wall > 0 ? 1 / wall : 0, r, kbPerPage[k], large[k].peakBytes / 1048576.0);
        if (std::strncmp(programs[k].name, "runtime", 7) == 0 && r < 1.0) ok = false;
    }
    std::printf("rounds' ratios (CPU time, libharu = 1):");
    for (std::size_t k = 1; k < n; ++k) {
        std::printf("  %s", programs[k].name);
        for (double r : ratio[k]) std::printf(" %.2f", r);
    }
    std::printf("\n\n");
    return ok;
}

// Part 2: the runtime at growing page counts. True when its peak memory stays bounded.
bool memoryAtScale(const Options& o, const BenchFiles& files, const std::vector<Program>& runtimes) {
    std::printf("Runtime at scale, pinned to core %d\n", o.core);
    std::printf("%-16s %8s %10s %12s %12s %10s %12s\n", "program", "pages", "seconds", "pages/s wall",
                "CPU ms/page", "PDF MB", "peak MiB");
    bool ok = true;
    for (const Program& program : runtimes) {
        Sample base;
        std::vector<int> counts = {1};
        counts.insert(counts.end(), o.scale.begin(), o.scale.end());
        for (int pages : counts) {
            Sample s;
            const std::string pdf = o.dir + "/scale.pdf";
            if (!runChild(program, files, pages, pdf, o.core, s)) {
                std::printf("%-16s %8d   failed\n", program.name, pages);
                ok = false;
                continue;
            }
            if (pages == 1) base = s;
            const bool bounded = s.peakBytes <= base.peakBytes + kMemorySlack;
            std::printf("%-16s %8d %10.2f %12.1f %12.3f %10.1f %12.1f%s\n", program.name, pages, s.wallSeconds,
                        pages / s.wallSeconds, s.cpuSeconds * 1000 / pages, s.pdfBytes / 1e6, s.peakBytes / 1048576.0,
                        bounded ? "" : "  grows with the pages");
            ok = ok && bounded;
        }
    }
    std::printf("\n");
    return ok;
}

}  // namespace

int main(int argc, char** argv) {
    Options o;
    if (!parseOptions(argc, argv, o)) {
        std::fprintf(stderr, "usage: rpt_bench BENCH_DIR [--rounds N] [--pages N] [--scale N,N,...] [--core N] [--keep 1]"
                             " [--only NAME]\n");
        return 2;
    }
    const BenchFiles files = rpt::bench::benchFiles(o.dir);
    const std::vector<Program> runtimes = {{"runtime direct", rpt::bench::writeRuntimeDirect},
                                           {"runtime form", rpt::bench::writeRuntimeForm}};
    if (!rpt::bench::writeHaru || !rpt::bench::writeCairo) {
        std::fprintf(stderr, "rpt_bench: built without libharu or cairo (libhpdf-dev, libcairo2-dev)\n");
        return 2;
    }
    std::vector<Program> programs = {{"libharu", rpt::bench::writeHaru}, {"cairo", rpt::bench::writeCairo}};
    programs.insert(programs.end(), runtimes.begin(), runtimes.end());
    if (!o.only.empty()) {
        for (const Program& p : programs) {
            const std::string name = p.name;
            if (name == o.only || name == "runtime " + o.only) {
                p.write(files, o.pages, o.dir + "/only.pdf");
                return 0;
            }
        }
        std::fprintf(stderr, "rpt_bench: no program named %s\n", o.only.c_str());
        return 2;
    }
    const bool fast = compareWithPeers(o, files, programs);
    const bool bounded = memoryAtScale(o, files, runtimes);
    std::printf("runtime at or above libharu's pages per second: %s; memory bounded (peak within 64 MiB of the "
                "1-page peak): %s\n",
                fast ? "yes" : "NO", bounded ? "yes" : "NO");
    return fast && bounded ? 0 : 1;
}
