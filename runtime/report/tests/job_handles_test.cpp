// Job handles through the C interface: a closed handle never reaches a later job, and tbClose
// waits for a call that another thread is still making on the job.
#include <gtest/gtest.h>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <atomic>
#include <cerrno>
#include <chrono>
#include <filesystem>
#include <string>
#include <thread>
#include <vector>

#include "rptc.h"

namespace fs = std::filesystem;

namespace {

constexpr int kReadItem = TB_GETLONG_FORM_WIDTH;  // any call that reads the job

TEST(JobHandles, ClosedHandleNeverReachesALaterJob) {
    const int a = tbCreate(9, 0, nullptr, nullptr);
    ASSERT_GT(a, 0);
    ASSERT_EQ(tbClose(a), 0);
    // The job that takes the freed place gets another handle, and the old one cannot close it.
    const int b = tbCreate(9, 0, nullptr, nullptr);
    ASSERT_GT(b, 0);
    EXPECT_NE(b, a);
    EXPECT_EQ(tbClose(a), -2);
    EXPECT_EQ(tbStartDoc(a, "stale"), -2);
    EXPECT_EQ(tbAbortDoc(b), -32) << "b is still open and untouched";
    EXPECT_EQ(tbStartDoc(b, "b"), 0);
    EXPECT_EQ(tbAbortDoc(b), 0);
    EXPECT_EQ(tbClose(b), 0);
    EXPECT_EQ(tbClose(b), -2) << "double close";

    // However many jobs come and go later, the closed handles stay refused and no handle repeats.
    std::vector<int> closed{a, b};
    for (int i = 0; i < 5000; ++i) {
        const int h = tbCreate(9, 2, nullptr, nullptr);
        ASSERT_GT(h, 0);
        ASSERT_GT(h, closed.back()) << "handles are creation numbers";
        ASSERT_EQ(tbGetLong(a, kReadItem), -2);
        ASSERT_EQ(tbClose(h), 0);
        closed.push_back(h);
    }
    for (int h : closed) EXPECT_EQ(tbClose(h), -2) << h;
}

TEST(JobHandles, ManyOpenJobsKeepTheirOwnHandles) {
    std::vector<int> jobs;
    for (int i = 0; i < 64; ++i) {
        jobs.push_back(tbCreate(9, i % 3, nullptr, nullptr));
        ASSERT_GT(jobs.back(), 0);
    }
    // Close every other one; the rest still answer with their own text code.
    for (std::size_t i = 0; i < jobs.size(); i += 2) ASSERT_EQ(tbClose(jobs[i]), 0);
    for (std::size_t i = 0; i < jobs.size(); ++i) {
        if (i % 2 == 0) {
            EXPECT_EQ(tbGetLong(jobs[i], TB_GETLONG_CHAR_CODE), -2);
        } else {
            EXPECT_EQ(tbGetLong(jobs[i], TB_GETLONG_CHAR_CODE), static_cast<int>(i % 3));
            EXPECT_EQ(tbClose(jobs[i]), 0);
        }
    }
}

// The configuration file is a FIFO, so reading it blocks until the test writes it.
TEST(JobHandles, CloseWaitsForACallInAnotherThread) {
    const fs::path dir = fs::temp_directory_path() / ("rptc_handles_" + std::to_string(::getpid()));
    fs::create_directories(dir);
    const std::string fifo = (dir / "slow.cfg").string();
    ASSERT_EQ(::mkfifo(fifo.c_str(), 0600), 0);

    const int job = tbCreate(9, 0, nullptr, nullptr);
    ASSERT_GT(job, 0);
    std::atomic<int> readResult{1};
    std::thread reader([&] { readResult = tbSetString(job, TB_SETSTRING_CONFIG_FILE, fifo.c_str()); });
    // Once the FIFO has a reader, the call is inside the job.
    int writer = -1;
    for (int i = 0; i < 2000 && writer < 0; ++i) {
        writer = ::open(fifo.c_str(), O_WRONLY | O_NONBLOCK);
        if (writer < 0) std::this_thread::sleep_for(std::chrono::milliseconds(5));
    }
    ASSERT_GE(writer, 0) << "the configuration was never opened: " << errno;

    std::atomic<bool> closed{false};
    std::atomic<int> closeResult{1};
    std::thread closer([&] {
        closeResult = tbClose(job);
        closed = true;
    });
    std::this_thread::sleep_for(std::chrono::milliseconds(200));
    EXPECT_FALSE(closed) << "tbClose returned while a call was still using the job";
    const std::string line = "fontinfopath," + dir.string() + "/\n";
    EXPECT_EQ(::write(writer, line.data(), line.size()), static_cast<ssize_t>(line.size()));
    ::close(writer);
    reader.join();
    closer.join();
    EXPECT_EQ(readResult, 0);
    EXPECT_EQ(closeResult, 0);
    EXPECT_EQ(tbGetLong(job, kReadItem), -2);
    EXPECT_EQ(tbClose(job), -2);
    fs::remove_all(dir);
}

// Threads that break the one-thread-per-job rule take turns on the job instead of corrupting it.
TEST(JobHandles, CallsFromManyThreadsOnOneJobTakeTurns) {
    const int job = tbCreate(9, 2, nullptr, nullptr);
    ASSERT_GT(job, 0);
    ASSERT_EQ(tbStartDoc(job, "shared"), 0);
    std::vector<std::thread> threads;
    std::atomic<int> failures{0};
    for (int t = 0; t < 4; ++t) {
        threads.emplace_back([&, t] {
            for (int i = 0; i < 200; ++i) {
                if (tbDrawLine(job, 100 * t, i, 1000 + 100 * t, i) != 0) ++failures;
                if (tbSetLong(job, TB_SETLONG_FORE_COLOR, 0x10101 * (t + 1)) < 0) ++failures;
            }
        });
    }
    for (auto& t : threads) t.join();
    EXPECT_EQ(failures, 0);
    EXPECT_EQ(tbAbortDoc(job), 0);
    EXPECT_EQ(tbClose(job), 0);
}

// A close racing with calls in other threads: each call either ran on the live job or was refused,
// and once refused every later call is refused too.
TEST(JobHandles, CloseRacingWithCallsRefusesTheLaterOnes) {
    const int job = tbCreate(9, 2, nullptr, nullptr);
    ASSERT_GT(job, 0);
    std::atomic<bool> started{false};
    std::atomic<int> faults{0};
    std::vector<std::thread> threads;
    for (int t = 0; t < 4; ++t) {
        threads.emplace_back([&] {
            bool refused = false;
            for (;;) {
                const int code = tbGetLong(job, TB_GETLONG_CHAR_CODE);
                started = true;
                if (code == -2) {
                    refused = true;
                } else if (code != 2 || refused) {
                    ++faults;
                }
                if (refused) break;
            }
            for (int i = 0; i < 10; ++i)
                if (tbGetLong(job, TB_GETLONG_CHAR_CODE) != -2) ++faults;
        });
    }
    while (!started) std::this_thread::yield();
    std::this_thread::sleep_for(std::chrono::milliseconds(10));
    EXPECT_EQ(tbClose(job), 0);
    for (auto& t : threads) t.join();
    EXPECT_EQ(faults, 0);
}

}  // namespace
