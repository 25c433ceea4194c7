// Bounds the time of a step that may hang outside any event loop (a loop in the engine, a wait
// that never ends): when the step is still running at its bound, the process ends with a line that
// names it, so the test run fails with the culprit instead of stalling until the run's own timeout.
#pragma once

#include <chrono>
#include <condition_variable>
#include <cstdio>
#include <cstdlib>
#include <mutex>
#include <string>
#include <thread>

class HangWatchdog {
public:
    HangWatchdog() : thread_([this] { watch(); }) {}
    ~HangWatchdog() {
        {
            std::lock_guard lock(mutex_);
            ending_ = true;
        }
        changed_.notify_all();
        thread_.join();
    }
    HangWatchdog(const HangWatchdog&) = delete;
    HangWatchdog& operator=(const HangWatchdog&) = delete;

    void arm(std::string step, std::chrono::seconds bound) {
        {
            std::lock_guard lock(mutex_);
            step_ = std::move(step);
            deadline_ = std::chrono::steady_clock::now() + bound;
            bound_ = bound;
            armed_ = true;
        }
        changed_.notify_all();
    }
    void disarm() {
        {
            std::lock_guard lock(mutex_);
            armed_ = false;
        }
        changed_.notify_all();
    }

private:
    void watch() {
        std::unique_lock lock(mutex_);
        while (!ending_) {
            if (!armed_) {
                changed_.wait(lock);
                continue;
            }
            if (changed_.wait_until(lock, deadline_) == std::cv_status::timeout && armed_ && !ending_ &&
                std::chrono::steady_clock::now() >= deadline_) {
                std::fprintf(stderr, "HANG: still running after %lld s: %s\n",
                             static_cast<long long>(bound_.count()), step_.c_str());
                std::fflush(stderr);
                std::_Exit(3);
            }
        }
    }

    std::mutex mutex_;
    std::condition_variable changed_;
    std::string step_;
    std::chrono::steady_clock::time_point deadline_;
    std::chrono::seconds bound_{0};
    bool armed_ = false;
    bool ending_ = false;
    std::thread thread_;  // last: starts once the members above exist
};
