// Many jobs in many threads, as a server prints: every document must be the one the same job makes
// when it runs alone, in every text code, to a file and to a buffer, plain and encrypted.
//
//   threaded_jobs_test BENCH_DIR   (examples/bench/prepare.sh writes BENCH_DIR)
#include <gtest/gtest.h>

#include <algorithm>
#include <barrier>
#include <fstream>
#include <iterator>
#include <regex>
#include <string>
#include <thread>
#include <vector>

#include "base/clock.h"
#include "invoice_job.h"

using namespace rpt::examples;

namespace {

std::string g_benchDir;

constexpr int kThreads = 8;
constexpr int kJobsPerThread = 3;
constexpr std::time_t kFixedTime = 1767225600;  // 2026-01-01

const TextCode kCodes[] = {kShiftJisCode, kEucJpCode, kUtf8Code};

std::string readAll(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    return std::string((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
}

struct JobCase {
    InvoiceJob job;
    std::vector<InvoicePage> data;
};

// Job n of the run: text codes, outputs, encryption, page counts and values all vary.
JobCase makeCase(int n, const std::string& outputName) {
    JobCase c;
    c.job.benchDir = g_benchDir;
    c.job.tc = kCodes[n % 3];
    c.job.pages = 1 + n % 3;
    c.job.pdf = n % 2 == 0 ? g_benchDir + "/" + outputName : std::string();
    if (n % 4 == 1) c.job.userPassword = "user" + std::to_string(n);
    c.data = makeInvoicePages(12, c.job.tc);
    std::rotate(c.data.begin(), c.data.begin() + n % 12, c.data.end());
    return c;
}

// Prints the case and returns its document, from the file or the buffer.
std::string print(const JobCase& c) {
    const InvoiceResult r = printInvoiceJob(c.job, c.data);
    EXPECT_EQ(r.result, 0) << r.failedCall;
    return c.job.pdf.empty() ? r.document : readAll(c.job.pdf);
}

std::string documentId(const std::string& pdf) {
    std::smatch m;
    return std::regex_search(pdf, m, std::regex("/ID \\[ <([0-9A-F]+)>")) ? std::string(m[1]) : std::string();
}

class ThreadedJobs : public ::testing::Test {
protected:
    void TearDown() override { rpt::resetClock(); }
};

TEST_F(ThreadedJobs, EveryDocumentMatchesTheSameJobRunAlone) {
    rpt::fixClock(kFixedTime, 7);
    constexpr int kJobs = kThreads * kJobsPerThread;
    std::vector<std::string> alone(kJobs);
    for (int n = 0; n < kJobs; ++n) {
        alone[n] = print(makeCase(n, "alone-" + std::to_string(n) + ".pdf"));
        ASSERT_EQ(alone[n].rfind("%PDF-1.4", 0), 0u) << n;
    }
    EXPECT_NE(alone[0], alone[3]) << "the jobs differ from each other";
    EXPECT_NE(alone[1].find("/Encrypt"), std::string::npos);

    std::vector<std::string> threaded(kJobs);
    std::barrier start(kThreads);
    std::vector<std::thread> threads;
    // The cases are made here: iconv_open loads its modules, which the sanitizer cannot see locked.
    std::vector<JobCase> cases;
    for (int n = 0; n < kJobs; ++n) cases.push_back(makeCase(n, "threaded-" + std::to_string(n) + ".pdf"));
    for (int t = 0; t < kThreads; ++t) {
        threads.emplace_back([&, t] {
            start.arrive_and_wait();
            for (int j = 0; j < kJobsPerThread; ++j) threaded[t + kThreads * j] = print(cases[t + kThreads * j]);
        });
    }
    for (auto& t : threads) t.join();
    for (int n = 0; n < kJobs; ++n) {
        EXPECT_EQ(threaded[n].size(), alone[n].size()) << "job " << n;
        EXPECT_TRUE(threaded[n] == alone[n]) << "job " << n << " differs from its lone run";
    }
}

// With the system clock, documents started at once in several threads still get IDs of their own.
TEST_F(ThreadedJobs, EncryptedDocumentsStartedAtOnceGetTheirOwnIds) {
    rpt::resetClock();
    std::vector<std::string> ids(kThreads);
    std::barrier start(kThreads);
    std::vector<std::thread> threads;
    for (int t = 0; t < kThreads; ++t) {
        threads.emplace_back([&, t] {
            JobCase c = makeCase(1, "");
            c.job.pdf.clear();
            c.job.pages = 1;
            start.arrive_and_wait();
            ids[t] = documentId(print(c));
        });
    }
    for (auto& t : threads) t.join();
    for (const std::string& id : ids) ASSERT_EQ(id.size(), 32u);
    std::sort(ids.begin(), ids.end());
    EXPECT_EQ(std::unique(ids.begin(), ids.end()), ids.end()) << "two documents share an ID";
}

}  // namespace

int main(int argc, char** argv) {
    ::testing::InitGoogleTest(&argc, argv);
    if (argc != 2) {
        std::fprintf(stderr, "usage: threaded_jobs_test BENCH_DIR\n");
        return 2;
    }
    g_benchDir = argv[1];
    return RUN_ALL_TESTS();
}
