#include <limits>
#include <mutex>
#include <unordered_map>

#include "report/job.h"

namespace rpt::report {

// One live job and the lock that a call holds on it. The table and every JobHold share the entry,
// so the entry outlives the last call that found it; `job` goes null once the job is closed.
struct JobEntry {
    std::mutex inUse;
    std::unique_ptr<RuntimeJob> job;
};

namespace {

// At most this many jobs live at once.
constexpr std::size_t kMaxJobs = 4096;

// A handle is the job's creation number, never an address and never a reused table slot: a handle
// kept after tbClose finds nothing, however many jobs are created later, until the numbers wrap
// after 2^31 - 1 creations (and even then a number still in use is skipped).
struct JobTable {
    std::mutex lock;  // held only to look up, add or remove an entry, never during a call
    std::unordered_map<int, std::shared_ptr<JobEntry>> live;
    int next = 1;
};

JobTable& table() {
    static JobTable t;
    return t;
}

std::shared_ptr<JobEntry> lookUp(int handle) {
    if (handle <= 0) return nullptr;
    JobTable& t = table();
    std::lock_guard<std::mutex> guard(t.lock);
    const auto it = t.live.find(handle);
    return it == t.live.end() ? nullptr : it->second;
}

}  // namespace

JobHold::JobHold(std::shared_ptr<JobEntry> entry) : entry_(std::move(entry)) {
    if (!entry_) return;
    entry_->inUse.lock();
    job_ = entry_->job.get();
    if (!job_) {  // closed while this call waited for the one before it
        entry_->inUse.unlock();
        entry_.reset();
    }
}

JobHold::~JobHold() {
    if (entry_) entry_->inUse.unlock();
}

int registerJob(std::unique_ptr<RuntimeJob> job) {
    auto entry = std::make_shared<JobEntry>();
    entry->job = std::move(job);
    JobTable& t = table();
    std::lock_guard<std::mutex> guard(t.lock);
    if (t.live.size() >= kMaxJobs) return -1;
    for (;;) {
        const int handle = t.next;
        t.next = t.next == std::numeric_limits<int>::max() ? 1 : t.next + 1;
        if (t.live.emplace(handle, entry).second) return handle;
    }
}

JobHold holdJob(int handle) { return JobHold(lookUp(handle)); }

RuntimeJob* findJob(int handle) {
    const std::shared_ptr<JobEntry> entry = lookUp(handle);
    return entry ? entry->job.get() : nullptr;
}

std::unique_ptr<RuntimeJob> releaseJob(int handle) {
    std::shared_ptr<JobEntry> entry;
    {
        JobTable& t = table();
        std::lock_guard<std::mutex> guard(t.lock);
        const auto it = handle > 0 ? t.live.find(handle) : t.live.end();
        if (it == t.live.end()) return nullptr;
        entry = std::move(it->second);
        t.live.erase(it);
    }
    // New calls no longer find the job; wait for the one still running on it, if any.
    std::lock_guard<std::mutex> running(entry->inUse);
    return std::move(entry->job);
}

}  // namespace rpt::report
