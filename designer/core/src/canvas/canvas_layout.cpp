/*
 * Computes where the parts of the canvas area stand, in twips, from the panel's size and a few
 * flags, without touching a window. LayoutCanvasArea fixes the viewport first and derives the
 * status row and both scroll bars from its edges, so a change to the viewport moves them all.
 * MainPanelInFrame insets the panel equally on all four sides of its frame.
 */
#include "designer/core/canvas/canvas_layout.h"

namespace rpt::designer {
namespace {

// The panel keeps this much of its height below the status row.
constexpr std::int32_t kPanelBottomRoom = 30;
constexpr std::int32_t kStatusPanelWidth = 3000, kStatusPanelHeight = 255;
constexpr std::int32_t kPageSelectorWidth = 1000;
// The horizontal scroll bar keeps this gap after the page selector's place, shown or not.
constexpr std::int32_t kPageSelectorGap = 90;
// The vertical scroll bar ends this far above the viewport's bottom.
constexpr std::int32_t kVScrollShortening = 100;
constexpr std::int32_t kLabelInset = 60, kPageLabelRightRoom = 120;

}  // namespace

CanvasLayout LayoutCanvasArea(const CanvasLayoutInput& in) {
    CanvasLayout out;
    const std::int32_t h = in.panelHeight - kPanelBottomRoom;
    const std::int32_t w = in.panelWidth;
    const std::int32_t pixel = in.twipsPerPixel;

    if (in.rulersShown) {
        // The extra pixel makes the viewport reach under the vertical scroll bar, which starts one
        // pixel before the viewport's right edge. The two cancel out, so the bar ends at the
        // panel's right edge with or without rulers.
        out.viewport = {kRulerThickness, kRulerThickness, w - kRulerThickness - kScrollBarThickness + pixel,
                        h - kScrollBarThickness - kRulerThickness};
        out.hRulerFrame = TwipsRect{kRulerThickness, 0, out.viewport.width, kRulerThickness};
        out.vRulerFrame = TwipsRect{0, kRulerThickness, kRulerThickness, out.viewport.height};
        // A section form gets this ruler in addition to hRulerFrame, wider by one ruler thickness.
        if (in.sectionForm)
            out.sectionHRulerFrame = TwipsRect{kRulerThickness, 0, out.viewport.width + kRulerThickness, kRulerThickness};
    } else {
        out.viewport = {0, 0, w - kScrollBarThickness + pixel, h - kScrollBarThickness};
    }

    const TwipsRect& vp = out.viewport;
    out.statusPanel = {0, vp.bottom(), kStatusPanelWidth, kStatusPanelHeight};
    if (in.reportPrintMode != 1)
        out.pageSelector = TwipsRect{kStatusPanelWidth, out.statusPanel.top, kPageSelectorWidth, kScrollBarThickness};
    out.vScroll = {vp.right() - pixel, vp.top, kScrollBarThickness, vp.height - kVScrollShortening};
    out.labelXY = {kLabelInset, kLabelInset};
    out.labelXY2 = {kLabelInset + in.labelXYWidth, kLabelInset};
    // Label positions count from the status panel's own corner. A page count label 500 wide starts
    // at 3000 - 500 - 120 = 2380.
    out.labelPageCount = {out.statusPanel.width - in.labelPageCountWidth - kPageLabelRightRoom, kLabelInset};
    // The bar starts at 3000 + 1000 + 90 = 4090; with the viewport's right edge at 10000 it is
    // 5910 wide.
    const std::int32_t hScrollLeft = out.statusPanel.right() + kPageSelectorWidth + kPageSelectorGap;
    out.hScroll = {hScrollLeft, out.statusPanel.top, vp.right() - hScrollLeft, kScrollBarThickness};
    return out;
}

TwipsRect MainPanelInFrame(std::int32_t frameWidth, std::int32_t frameHeight) {
    return {kMainPanelInset, kMainPanelInset, frameWidth - 2 * kMainPanelInset, frameHeight - 2 * kMainPanelInset};
}

}  // namespace rpt::designer
