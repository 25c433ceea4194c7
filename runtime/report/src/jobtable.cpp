#include <mutex>

#include "report/job.h"

namespace rpt::report {
namespace {

// Handles are 1-based slots of this table, so a handle never carries an address and a stale or
// made-up handle finds nothing. Closed slots are reused.
constexpr int kMaxJobs = 4096;

struct JobTable {
    std::mutex lock;
    std::vector<std::unique_ptr<RuntimeJob>> jobs;
};

JobTable& table() {
    static JobTable t;
    return t;
}

}  // namespace

int registerJob(std::unique_ptr<RuntimeJob> job) {
    JobTable& t = table();
    std::lock_guard<std::mutex> guard(t.lock);
    for (std::size_t i = 0; i < t.jobs.size(); ++i) {
        if (!t.jobs[i]) {
            t.jobs[i] = std::move(job);
            return static_cast<int>(i) + 1;
        }
    }
    if (t.jobs.size() >= kMaxJobs) return -1;
    t.jobs.push_back(std::move(job));
    return static_cast<int>(t.jobs.size());
}

RuntimeJob* findJob(int handle) {
    JobTable& t = table();
    std::lock_guard<std::mutex> guard(t.lock);
    if (handle <= 0 || static_cast<std::size_t>(handle) > t.jobs.size()) return nullptr;
    return t.jobs[handle - 1].get();
}

std::unique_ptr<RuntimeJob> releaseJob(int handle) {
    JobTable& t = table();
    std::lock_guard<std::mutex> guard(t.lock);
    if (handle <= 0 || static_cast<std::size_t>(handle) > t.jobs.size()) return nullptr;
    return std::move(t.jobs[handle - 1]);
}

}  // namespace rpt::report
