// Page settings of the engine tests' forms.
#pragma once

#include "designer/core/engine_api.h"

// An A4 portrait page with the whole sheet as print area and a one-inch grid.
inline rpt::designer::FormInfo a4FormInfo(const QString& key) {
    rpt::designer::FormInfo f;
    f.paperSize = 9;
    f.paperOrient = 1;
    f.paperWidth = f.drawWidth = 11906;
    f.paperHeight = f.drawHeight = 16838;
    f.gridPitchX = f.gridPitchY = 14400;
    f.pageKey = key;
    return f;
}
