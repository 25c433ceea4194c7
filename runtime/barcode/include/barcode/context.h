// What the barcode entry needs of the job that calls it. The runtime job fills one of these per
// call (or keeps one and refreshes it); the barcode code never sees the job itself.
#pragma once

#include <barcode/params.h>

#include <cstdint>
#include <functional>

namespace rpt::barcode {

struct BarcodeContext {
    std::int32_t zoom = 100;        // percent
    std::int32_t dpi = 144;         // device resolution, both axes
    std::int32_t outputMode = 1;    // the job's output mode; becomes the draw flag (0 would only measure)

    // Page placement, all in twips: a position p becomes
    // ((twips(p) + labelOffset) * zoom / 100 + offset - origin) * dpi / 1440 device units.
    std::int32_t labelOffsetX = 0, labelOffsetY = 0;   // the current label on a label sheet
    std::int32_t offsetX = 0, offsetY = 0;             // running section offset, already zoomed
    std::int32_t originX = 0, originY = 0;             // drawing origin, already zoomed

    BarcodeCanvas* canvas = nullptr;   // null: nothing is drawn, widths are still measured

    // Counter naming the pictures drawn from memory ("@$%d"); the drawers of pictures bump it.
    // It belongs to the job: the job keeps this context alive or copies the value back.
    std::int32_t imageCount = 0;

    // Opens the current page when it is not open yet; 0, or the negative code of the page start.
    // Unset: the page counts as open.
    std::function<int()> startPage;
    // Selects the barcode pen (solid black, width 0, join 2, cap 2) and the solid black fill,
    // remembering the pen in use; restorePen selects the remembered pen again.
    std::function<void()> selectBarcodePen;
    std::function<void()> restorePen;
};

}  // namespace rpt::barcode
