// Scaling benchmark: prints the sample invoice in 1, 2, 4 and 8 threads of one process, one job
// per thread, and prints pages per second in all and per thread beside the single-thread rate.
//
//   rpt_bench_threads BENCH_DIR [PAGES_PER_JOB]
//
// BENCH_DIR as for rpt_bench. Jobs share no lock while they draw, so on a machine with as many
// free cores as threads the rate per thread at 8 threads should stay within 15 % of one thread's.
// Each thread count runs three times and the fastest run counts: a shared machine slows single
// runs at random. The verdict is only given when the processors were idle enough for 8 threads
// during the second before the runs; exits 1 when a job fails.
#include <time.h>
#include <unistd.h>

#include <barrier>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <string>
#include <thread>
#include <utility>
#include <vector>

#include "invoice_job.h"

namespace {

using namespace rpt::examples;

constexpr int kDefaultPages = 2000;
constexpr int kRounds = 3;
constexpr double kAllowedLoss = 0.15;
const int kThreadCounts[] = {1, 2, 4, 8};

double now() {
    timespec ts{};
    clock_gettime(CLOCK_MONOTONIC, &ts);
    return ts.tv_sec + ts.tv_nsec * 1e-9;
}

// The processors' idle and total time so far, from the first line of /proc/stat.
std::pair<double, double> idleAndTotal() {
    std::ifstream in("/proc/stat");
    std::string cpu;
    in >> cpu;
    double v[8] = {};
    for (double& x : v) in >> x;
    double total = 0;
    for (double x : v) total += x;
    return {v[3] + v[4], total};  // idle and waiting for input or output
}

// Cores that stood idle during one second: what the other processes leave free.
double freeCores(int cores) {
    const auto [idle0, total0] = idleAndTotal();
    sleep(1);
    const auto [idle1, total1] = idleAndTotal();
    return total1 > total0 ? cores * (idle1 - idle0) / (total1 - total0) : 0;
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
    std::printf("threads: one UTF-8 job of %d pages each, fastest of %d runs; %d cores, %.1f idle before the runs\n",
                pages, kRounds, cores, free);
    std::printf("%7s %9s %11s %15s %11s\n", "threads", "seconds", "pages/s", "pages/s/thread", "vs 1 thread");
    double single = 0, perThreadAt8 = 0;
    for (int threads : kThreadCounts) {
        double seconds = 0;
        for (int round = 0; round < kRounds; ++round) {
            const double s = runThreads(dir, threads, pages, data);
            if (s < 0) return 1;
            if (round == 0 || s < seconds) seconds = s;
        }
        const double rate = threads * pages / seconds;
        const double perThread = rate / threads;
        if (threads == 1) single = perThread;
        if (threads == 8) perThreadAt8 = perThread;
        std::printf("%7d %9.3f %11.1f %15.1f %10.0f%%\n", threads, seconds, rate, perThread, 100 * perThread / single);
        std::fflush(stdout);
    }
    const bool met = perThreadAt8 >= (1 - kAllowedLoss) * single;
    if (free >= cores - 0.5)
        std::printf("per-thread rate at 8 threads within %.0f %% of one thread: %s\n", 100 * kAllowedLoss,
                    met ? "met" : "NOT met");
    else
        std::printf("per-thread rate at 8 threads: %s the %.0f %% bound, but only %.1f of %d cores were free, so no "
                    "verdict\n", met ? "within" : "outside", 100 * kAllowedLoss, free, cores);
    return 0;
}
