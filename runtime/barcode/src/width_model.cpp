// Element widths of the linear codes and the walk that draws a sequence of elements.
#include <barcode/linear.h>

#include "int_math.h"

namespace rpt::barcode {

std::int32_t defaultNarrowWidth(const BarcodeDrawParams& params) {
    // 0.44 mm at the block's zoom and resolution, never below one device unit.
    return std::max<std::int32_t>(mm100ToDevice(44, params.zoom, params.dpi), 1);
}

// A negative first bar width stands for "not given"; zero or more leaves all widths as the caller
// set them. A module of 2 units gives 2, 4, 6 and 8 for the sizes 1 to 4.
void applyModuleWidths(BarcodeDrawParams& params) {
    if (params.barWidth[0] >= 0) return;
    std::int32_t m = defaultNarrowWidth(params);
    for (int k = 1; k <= 4; ++k) params.barWidth[k - 1] = params.spaceWidth[k - 1] = k * m;
}

// Sets sizes 1 and 2, the two that the two-width patterns use. Adding 5 before the division rounds
// to the nearest unit; the NW7 and ITF bars are cut off instead. For n = 5, NW7 gets a wide bar of
// 125 / 10 = 12 and a wide space of 130 / 10 = 13.
void applyTwoWidthDefaults(BarcodeDrawParams& params, TwoWidthCode code) {
    if (params.barWidth[0] >= 0) return;
    std::int32_t n = defaultNarrowWidth(params);
    params.barWidth[0] = params.spaceWidth[0] = n;
    switch (code) {
    case TwoWidthCode::Code39:
        params.barWidth[1] = (23 * n + 5) / 10;
        params.spaceWidth[1] = (27 * n + 5) / 10;
        break;
    case TwoWidthCode::Nw7:
        params.barWidth[1] = 25 * n / 10;
        params.spaceWidth[1] = (25 * n + 5) / 10;
        break;
    case TwoWidthCode::Itf:
        params.barWidth[1] = 26 * n / 10;
        params.spaceWidth[1] = (28 * n + 5) / 10;
        break;
    }
}

// A positive gap from the caller wins. Otherwise narrow widths of 3 and 4 both give 12 units; the
// product is formed in 64 bits because the caller's width may be large.
std::int32_t characterGap(const BarcodeDrawParams& params) {
    if (params.charGap > 0) return params.charGap;
    std::int32_t n = std::max<std::int32_t>(params.barWidth[0], 1);
    return clampToInt32(n < 4 ? 4 * static_cast<std::int64_t>(n) : 3 * static_cast<std::int64_t>(n));
}

std::int64_t elementWidth(const BarcodeDrawParams& params, Element element, std::int32_t gap) {
    // Clamping keeps the index inside the four-entry width arrays whatever size the element
    // carries.
    int index = std::clamp<int>(element.size, 1, 4) - 1;
    switch (element.kind) {
    case ElementKind::Bar: return params.barWidth[index];
    case ElementKind::Space: return params.spaceWidth[index];
    case ElementKind::Gap: return gap;
    }
    return 0;
}

std::int64_t sumOfWidths(const BarcodeDrawParams& params, const std::vector<Element>& elements, std::int32_t gap) {
    std::int64_t total = 0;
    for (const Element& e : elements) total += elementWidth(params, e, gap);
    return total;
}

// Guard elements, spaces included, count as one narrow bar of at least one unit; the others use
// their own widths.
std::int64_t eanUpcTotal(const BarcodeDrawParams& params, const std::vector<Element>& elements) {
    std::int64_t guardModule = std::max<std::int32_t>(params.barWidth[0], 1);
    std::int64_t total = 0;
    for (const Element& e : elements) total += e.guard ? guardModule : elementWidth(params, e, 0);
    return total;
}

// Rotations 0 and 1 walk forwards along x and y, 2 and 3 backwards. A backward walk starts at the
// far end, so `total` must match the widths walked for the last element to end at the start
// position.
void drawElements(BarcodeCanvas& canvas, const BarcodeDrawParams& params, const std::vector<Element>& elements,
                  std::int32_t gap, std::int64_t total) {
    const bool alongX = params.rotation == 0 || params.rotation == 2;
    const bool backwards = params.rotation == 2 || params.rotation == 3;
    const std::int64_t start = alongX ? params.x : params.y;
    std::int64_t p = backwards ? start + total : start;
    const std::int32_t across = alongX ? params.y : params.x;
    for (const Element& e : elements) {
        std::int64_t w = elementWidth(params, e, gap);
        std::int64_t far = backwards ? p - w : p + w;
        if (e.kind == ElementKind::Bar) {
            // Going backwards, or with a negative width, the far edge lies below p; ordering the
            // two keeps the length from turning negative. Clamping happens here, so p itself stays
            // exact in 64 bits.
            std::int64_t low = std::min(p, far);
            std::int32_t lowEdge = clampToInt32(low);
            std::int32_t length = clampToInt32(std::max(p, far) - low);
            if (alongX)
                canvas.fillRect(lowEdge, across, length, params.height);
            else
                canvas.fillRect(across, lowEdge, params.height, length);
        }
        p = far;
    }
}

}  // namespace rpt::barcode
