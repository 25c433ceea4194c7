// Dispatch to the drawers of texts, data fields, grids and big objects.
#include "report/drawers.h"

namespace rpt::report {

void drawOtherObject(RuntimeJob&, int, std::int32_t) {
    // Texts, data fields, grids and big objects get their drawers with the text layout, grid and
    // big-object modules; until then these kinds are passed over like kinds without records.
}

void computeCalculatedFields(RuntimeJob&) {
    // Calculated fields arrive with the field values and their expressions.
}

}  // namespace rpt::report
