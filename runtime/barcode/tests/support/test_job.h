// A stand-in for the runtime job around the barcode entry: a recording canvas and hooks that
// count page starts and pen changes.
#pragma once

#include <barcode/context.h>

#include "support/page_render.h"

namespace rpt::barcode::page_testing {

struct TestJob {
    RecordingCanvas canvas;
    BarcodeContext ctx;
    int pageStarts = 0, penSelects = 0, penRestores = 0;
    int pageStartResult = 0;

    explicit TestJob(std::int32_t dpi = 144) {
        ctx.dpi = dpi;
        ctx.canvas = &canvas;
        ctx.startPage = [this] {
            ++pageStarts;
            return pageStartResult;
        };
        ctx.selectBarcodePen = [this] { ++penSelects; };
        ctx.restorePen = [this] { ++penRestores; };
    }
    TestJob(const TestJob&) = delete;
};

}  // namespace rpt::barcode::page_testing
