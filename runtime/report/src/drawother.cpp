// Dispatch to the drawers of texts, data fields, grids and big objects.
#include "report/bigobj.h"
#include "report/calcfield.h"
#include "report/drawers.h"
#include "report/drawtext.h"
#include "report/grid.h"

namespace rpt::report {

void drawOtherObject(RuntimeJob& job, int kind, std::int32_t index) {
    // Kinds whose drawers are not part of this build are passed over like kinds without records.
    switch (kind) {
        case model::kKindText: DrawStaticText(job, index); break;
        case model::kKindData: DrawData(job, index); break;
        case model::kKindText2: DrawStaticText2(job, index); break;
        case model::kKindData2: DrawData2(job, index); break;
        case model::kKindGrid: drawGridObject(job, index); break;
        case model::kKindBig: DrawBig(job, index); break;
        default: break;
    }
}

void computeCalculatedFields(RuntimeJob& job) {
    zevCalcDataField(job);
    zevCalcDataField2(job);
}

}  // namespace rpt::report
