// The programs the benchmark compares. Each writes `pages` invoice pages (bench_page.h) to `pdf`
// and exits the process on failure.
#pragma once

#include <string>

namespace rpt::bench {

// What the programs read, under BENCH_DIR (examples/bench/prepare.sh writes it).
struct BenchFiles {
    std::string form;            // invoice.tfm
    std::string config;          // the runtime's font configuration (UTF-8 job)
    std::string logo;            // PNG
    std::string gothic, mincho, sans;   // TrueType files behind the three faces
};
BenchFiles benchFiles(const std::string& dir);

using WritePages = void (*)(const BenchFiles& files, int pages, const std::string& pdf);

void writeRuntimeDirect(const BenchFiles& files, int pages, const std::string& pdf);
void writeRuntimeForm(const BenchFiles& files, int pages, const std::string& pdf);
// Null when the benchmark was built without the library.
extern const WritePages writeHaru;
extern const WritePages writeCairo;

}  // namespace rpt::bench
