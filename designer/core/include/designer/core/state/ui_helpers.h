// Small helpers every designer form shares: the one writer of the edit state, the canvas extents,
// window and dialog placement against the screen, and the printer's physical offsets.
#pragma once

#include <cstdint>
#include <optional>

#include "designer/core/common/placement.h"

namespace rpt::designer {

struct DesignerState;
class SidePanelServices;

// g_lngEditState := code, or 0 for a negative code. Nothing else writes the edit state.
void SetObjectKind(DesignerState& s, std::int32_t code);
// The same through the side panels when there are any (they also show the state's rows).
void SetObjectKind(SidePanelServices* panels, DesignerState& s, std::int32_t code);

// g_lngPageExtent and g_lngDrawExtent: one label with the print margins on both sides while a label
// form is designed (LabelPrint on, not in report-print mode), else the paper and its form area.
void SetPageExtent(DesignerState& s);

// Pulls a box (usually g_lngSelX) into the drawing area: the width of g_lngDrawExtent, and its height
// in a page form or the current section's height (LabelSize1) in a section form. A box larger than
// the area takes the area's size at its start.
void ClampScroll(const DesignerState& s, std::int32_t& x, std::int32_t& y, std::int32_t& w, std::int32_t& h);

// A window placed from its saved coordinates: 0 width or height take 8000 by 5000; a window larger
// than the screen takes the screen's size; one reaching past the screen, or at a negative position,
// moves to 0; sizes stay at least 100.
WindowRect SetFormPosition(WindowRect saved, const ScreenMetrics& screen);

// The position of the canvas frame inside the main window (PictureFrame in a page form, the current
// section's window in a section form), as the toolkit reports it.
struct FramePosition {
    double left = 0, top = 0;
};
// Which canvas frame the dialog goes beside: -1 for the page form's frame, else the current
// section's index from 0.
std::int32_t CanvasFrameIndex(const DesignerState& s);
// A dialog's top-left corner at the last canvas mouse position (g_lngClickX, g_lngClickY) relative
// to the main window's outer position and the frame's position (rounded to whole twips), moved back
// so that it ends at the screen's right or bottom edge, and never above or left of 0. Without a
// frame (an index that has none) the dialog stays where it is.
WindowRect PlaceDialogBesideCanvas(const DesignerState& s, const WindowRect& mainWindow,
                                   const std::optional<FramePosition>& frame, WindowRect dialog,
                                   const ScreenMetrics& screen);

// The device capabilities of a printer's device context.
class PrinterMetricsPort {
public:
    static constexpr int kLogPixelsX = 88, kLogPixelsY = 90;
    static constexpr int kPhysicalOffsetX = 112, kPhysicalOffsetY = 113;
    virtual ~PrinterMetricsPort() = default;
    // 0 for an unknown context or capability.
    virtual std::int32_t deviceCaps(std::int32_t dc, int index) const = 0;
};

// g_lngPrinterOffset: the unprintable margins at the left and top of the sheet in twips, each the
// physical offset × 1440 / the resolution, to the nearest twip with halves to even. Both start at 0;
// a resolution of 0 stops there, leaving what was set.
void GetPrinterOffset(DesignerState& s, const PrinterMetricsPort& printer, std::int32_t printerDc);

}  // namespace rpt::designer
