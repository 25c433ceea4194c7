// Shared plumbing of the exported calls.
#pragma once

#include "base/export.h"
#include "report/job.h"

namespace rpt::report {

// Runs body(job) for a live handle, holding the job for the whole call; an unknown or closed
// handle gives -2, a fault inside gives -2 and an allocation failure -4, so no exception leaves the
// library.
template <typename F>
int withJob(int handle, F&& body) {
    return rpt::guarded<int>(kErrBadArgument, kErrMemory, [&]() -> int {
        const JobHold hold = holdJob(handle);
        if (!hold) return kErrBadArgument;
        return body(*hold.job());
    });
}

// Selects the direct-text font as tbSetFont does, after its argument checks: 0 or -2.
int applyFont(RuntimeJob& job, const char* face, int size, int italic, int bold, int widthPercent, int angle);

}  // namespace rpt::report
