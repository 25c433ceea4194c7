#pragma once

#include "report/job.h"

namespace rpt::report {

// tbSetString on a job (the configuration reader calls it for its setting lines).
int setStringItem(RuntimeJob& job, int item, const char* value);

}  // namespace rpt::report
