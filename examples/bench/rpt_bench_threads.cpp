// Scaling benchmark: prints the sample invoice in 1, 2, 4 and 8 threads of one process, one job
// per thread, and prints pages per second in all and per thread beside the single-thread rate.
//
//   rpt_bench_threads BENCH_DIR [PAGES_PER_JOB]
//
// BENCH_DIR as for rpt_bench. Jobs share no lock while they draw, so on a machine with as many
// free cores as threads the rate per thread at 8 threads should stay within 15 % of one thread's.
// The verdict is only given when the machine had 8 free cores; exits 1 when a job fails.
#include <time.h>
#include <unistd.h>

#include <barrier>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <string>
#include <thread>
#include <vector>

#include "invoice_job.h"

namespace {

using namespace rpt::examples;

constexpr int kDefaultPages = 300;
constexpr double kAllowedLoss = 0.15;
const int kThreadCounts[] = {1, 2, 4, 8};

double now() {
    timespec ts{};
    clock_gettime(CLOCK_MONOTONIC, &ts);
    return ts.tv_sec + ts.tv_nsec * 1e-9;
}

// Cores minus the one-minute load average before the run: what the other processes left free.
double freeCores(int cores) {
    std::ifstream in("/proc/loadavg");
    double load = 0;
    in >> load;
    return std::max(0.0, cores - load);
}

// Runs `threads` jobs at once; the wall time from the common start to the last close, or -1.
double runThreads(const std::string& dir, int threads, int pages, const std::vector<InvoicePage>& data) {
    std::barrier start(threads + 1);
    std::vector<int> results(threads, 0);
    std::vector<std::thread> workers;
    for (int t = 0; t < threads; ++t) {
        workers.emplace_back([&, t] {
            const InvoiceJob job{dir, kUtf8Code, pages, dir + "/threads-" + std::to_string(t) + ".pdf", ""};
            start.arrive_and_wait();
            const InvoiceResult r = printInvoiceJob(job, data);
            if (r.result < 0) std::fprintf(stderr, "rpt_bench_threads: %s failed: %d\n", r.failedCall.c_str(), r.result);
            results[t] = r.result;
        });
    }
    start.arrive_and_wait();
    const double begin = now();
    for (auto& w : workers) w.join();
    const double seconds = now() - begin;
    for (int r : results)
        if (r < 0) return -1;
    return seconds;
}

}  // namespace

int main(int argc, char** argv) {
    if (argc < 2 || argc > 3) {
        std::fprintf(stderr, "usage: rpt_bench_threads BENCH_DIR [PAGES_PER_JOB]\n");
        return 2;
    }
    const std::string dir = argv[1];
    const int pages = argc == 3 ? std::atoi(argv[2]) : kDefaultPages;
    if (pages < 1) {
        std::fprintf(stderr, "rpt_bench_threads: PAGES_PER_JOB must be at least 1\n");
        return 2;
    }
    const int cores = static_cast<int>(std::thread::hardware_concurrency());
    const double free = freeCores(cores);
    const std::vector<InvoicePage> data = makeInvoicePages(pages, kUtf8Code);
    std::printf("threads: one UTF-8 job of %d pages each; %d cores, %.1f free before the run\n", pages, cores, free);
    std::printf("%7s %9s %11s %15s %11s\n", "threads", "seconds", "pages/s", "pages/s/thread", "vs 1 thread");
    double single = 0, perThreadAt8 = 0;
    for (int threads : kThreadCounts) {
        const double seconds = runThreads(dir, threads, pages, data);
        if (seconds < 0) return 1;
        const double rate = threads * pages / seconds;
        const double perThread = rate / threads;
        if (threads == 1) single = perThread;
        if (threads == 8) perThreadAt8 = perThread;
        std::printf("%7d %9.3f %11.1f %15.1f %10.0f%%\n", threads, seconds, rate, perThread, 100 * perThread / single);
        std::fflush(stdout);
    }
    const bool met = perThreadAt8 >= (1 - kAllowedLoss) * single;
    if (free >= 8)
        std::printf("per-thread rate at 8 threads within %.0f %% of one thread: %s\n", 100 * kAllowedLoss,
                    met ? "met" : "NOT met");
    else
        std::printf("per-thread rate at 8 threads: %s the %.0f %% bound, but only %.1f of %d cores were free, so no "
                    "verdict\n", met ? "within" : "outside", 100 * kAllowedLoss, free, cores);
    return 0;
}
