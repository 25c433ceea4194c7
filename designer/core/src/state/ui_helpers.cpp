/*
 * Works out positions and extents for the designer's windows, pages and printer, and keeps the
 * shared values in DesignerState. SetPageExtent and GetPrinterOffset store their results there,
 * while the window placement functions adjust a copy of a rectangle and return it. ClampScroll
 * reads the draw extent that SetPageExtent stores, so SetPageExtent has to run after a change of
 * paper or label settings and before the next scroll.
 */
#include "designer/core/state/ui_helpers.h"

#include "designer/core/common/neighbours.h"
#include "designer/core/common/numbers.h"
#include "designer/core/state/designer_state.h"

namespace rpt::designer {
namespace {

constexpr std::int32_t kDefaultWidth = 8000, kDefaultHeight = 5000, kMinimumSize = 100;
constexpr double kTwipsPerInch = 1440.0;

// One axis of SetFormPosition.
void fitAxis(std::int32_t& at, std::int32_t& size, std::int32_t screen) {
    // The size is cut first, so a window larger than the screen then fails the next test and lands
    // at 0. A window that merely sticks out also goes to 0 and is not pushed back to the edge:
    // 5000 + 8000 on a screen of 12000 gives 0.
    if (screen < size) size = screen;
    if (static_cast<std::int64_t>(at) + size > screen) at = 0;
    if (at < 0) at = 0;
    // Applied last, so the minimum wins even on a screen smaller than 100.
    if (size < kMinimumSize) size = kMinimumSize;
}

// One axis of PlaceDialogBesideCanvas.
std::int32_t besideAxis(std::int32_t window, double frame, std::int32_t mouse, std::int32_t size, std::int32_t screen) {
    const std::int64_t frameAt = roundHalfEvenOr(frame, 0);
    std::int64_t at = static_cast<std::int64_t>(window) + frameAt + mouse;
    // The far edge is handled before 0, so a dialog larger than the screen still starts at 0. With
    // a start of 1500, a size of 4000 and a screen of 5000, the dialog moves to 1000.
    if (at + size > screen) at = static_cast<std::int64_t>(screen) - size;
    if (at < 0) at = 0;
    return clampToInt32(at);
}

}  // namespace

void SetObjectKind(DesignerState& s, std::int32_t code) { s.g_lngEditState = code < 0 ? 0 : code; }

// With panels given, the code goes to them unchanged and the state is not written here; otherwise
// a negative code is stored as 0.
void SetObjectKind(SidePanelServices* panels, DesignerState& s, std::int32_t code) {
    if (panels)
        panels->SetObjectKind(code);
    else
        SetObjectKind(s, code);
}

void SetPageExtent(DesignerState& s) {
    const PaperAttributes& p = s.g_lngPaperAttr;
    // For labels the page is the label plus a margin on both sides: a width of 3000 with a margin
    // of 200 gives a page extent of 3400 and a draw extent of 3000.
    if (s.LabelPrint != 0 && s.g_lngReportPrintMode == 0) {
        s.g_lngPageExtent = {clampToInt32(std::int64_t{s.LabelSize0} + 2 * std::int64_t{p.DrawMarginX}),
                             clampToInt32(std::int64_t{s.LabelSize1} + 2 * std::int64_t{p.DrawMarginY})};
        s.g_lngDrawExtent = {s.LabelSize0, s.LabelSize1};
    } else {
        s.g_lngPageExtent = {p.PaperWidth, p.PaperHeight};
        s.g_lngDrawExtent = {p.DrawWidth, p.DrawHeight};
    }
}

void ClampScroll(const DesignerState& s, std::int32_t& x, std::int32_t& y, std::int32_t& w, std::int32_t& h) {
    const std::int32_t areaWidth = s.g_lngDrawExtent[0];
    const std::int32_t areaHeight = s.g_lngStaticForm != 0 ? s.g_lngDrawExtent[1] : s.LabelSize1;
    if (w > areaWidth) w = areaWidth;
    if (x < 0) x = 0;
    // The width has already been limited to the area, so the corrected x cannot fall below 0: an
    // area of 10000 with w 4000 moves x from 7000 to 6000.
    if (std::int64_t{x} + w > areaWidth) x = clampToInt32(std::int64_t{areaWidth} - w);
    if (h > areaHeight) h = areaHeight;
    if (y < 0) y = 0;
    if (std::int64_t{y} + h > areaHeight) y = clampToInt32(std::int64_t{areaHeight} - h);
}

WindowRect SetFormPosition(WindowRect w, const ScreenMetrics& screen) {
    // Only an exact 0 takes the default; a negative size is raised to the minimum by fitAxis.
    if (w.width == 0) w.width = kDefaultWidth;
    if (w.height == 0) w.height = kDefaultHeight;
    fitAxis(w.left, w.width, screen.width);
    fitAxis(w.top, w.height, screen.height);
    return w;
}

std::int32_t CanvasFrameIndex(const DesignerState& s) { return s.g_lngStaticForm != 0 ? -1 : s.g_lngCurPage - 1; }

WindowRect PlaceDialogBesideCanvas(const DesignerState& s, const WindowRect& mainWindow,
                                   const std::optional<FramePosition>& frame, WindowRect dialog,
                                   const ScreenMetrics& screen) {
    if (!frame) return dialog;
    dialog.left = besideAxis(mainWindow.left, frame->left, s.g_lngClickX, dialog.width, screen.width);
    dialog.top = besideAxis(mainWindow.top, frame->top, s.g_lngClickY, dialog.height, screen.height);
    return dialog;
}

void GetPrinterOffset(DesignerState& s, const PrinterMetricsPort& printer, std::int32_t printerDc) {
    const std::int32_t dpiX = printer.deviceCaps(printerDc, PrinterMetricsPort::kLogPixelsX);
    const std::int32_t dpiY = printer.deviceCaps(printerDc, PrinterMetricsPort::kLogPixelsY);
    // Cleared before the resolution checks, so a device reporting 0 dpi does not keep the offset
    // of an earlier printer.
    s.g_lngPrinterOffset = {0, 0};
    if (dpiX == 0) return;
    // Device units become twips: 150 units at 600 dpi give 150 * 1440 / 600 = 360. The constant is
    // a double, so nothing is cut off in the division.
    const double x = printer.deviceCaps(printerDc, PrinterMetricsPort::kPhysicalOffsetX) * kTwipsPerInch / dpiX;
    s.g_lngPrinterOffset[0] = roundHalfEvenOr(x, 0);
    if (dpiY == 0) return;
    const double y = printer.deviceCaps(printerDc, PrinterMetricsPort::kPhysicalOffsetY) * kTwipsPerInch / dpiY;
    s.g_lngPrinterOffset[1] = roundHalfEvenOr(y, 0);
}

}  // namespace rpt::designer
