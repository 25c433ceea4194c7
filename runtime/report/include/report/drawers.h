// Drawers of the objects beyond the plain shapes: texts and data fields, grids and big objects.
#pragma once

#include "report/job.h"

namespace rpt::report {

// Draws a text, data field, grid or big object of the current slot; other kinds draw nothing.
void drawOtherObject(RuntimeJob& job, int kind, std::int32_t index);

// Computes the calculated data fields of the current page before it is drawn.
void computeCalculatedFields(RuntimeJob& job);

}  // namespace rpt::report
