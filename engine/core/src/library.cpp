// Entry points that belong to the shared library itself rather than to one engine module.
#include "engine/zev_core.h"

// A probe with which the designer checks that the library loads.
RPT_EXPORT std::int32_t dllTest(std::int32_t value) { return value; }
