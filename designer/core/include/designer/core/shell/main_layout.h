// The main window's split between the canvas frame on the left and the column of side panels on
// the right (page panel, field panel, property panel, top to bottom), with the vertical splitter
// between them and a horizontal splitter between two stacked panels. Every place and size is in
// twips of the window's client area, kept as the floating-point values the arithmetic gives.
//
// The functions take the current geometry and return the new one. A step that would give a
// control a negative width or height leaves that size as it was and the next step runs, so no
// rectangle is ever negative, also for a window of 0 x 0.
#pragma once

namespace rpt::designer {

struct DesignerState;

struct LayoutRect {
    double left = 0, top = 0, width = 0, height = 0;
    double right() const { return left + width; }
    double bottom() const { return top + height; }
    bool operator==(const LayoutRect&) const = default;
};

inline constexpr double kVerticalSplitterWidth = 60;
inline constexpr double kHorizontalSplitterHeight = 90;
// A horizontal drag bar's height until its first drag.
inline constexpr double kFirstDragBarHeight = 195;
inline constexpr double kStatusBarHeight = 300;

// The window as the toolkit reports it: the outer size (frame included), the client area and
// the status bar along the client area's bottom edge.
struct WindowSizes {
    double windowWidth = 0, windowHeight = 0;
    double clientWidth = 0, clientHeight = 0;
    double statusBarHeight = kStatusBarHeight;
    bool statusBarVisible = true;
};

// Which side panels are shown.
struct PanelFlags {
    bool page = false, field = false, prop = false;
    bool any() const { return page || field || prop; }
    bool operator==(const PanelFlags&) const = default;
};
// The panels the layout places: the page panel by its setting; the field and property panels by
// theirs outside report-print mode, never in it.
PanelFlags EffectivePanelFlags(const DesignerState& s);
// The panels by their settings alone (each compared with 1).
PanelFlags SettingPanelFlags(const DesignerState& s);

// Every control the split places. The section frame always takes the canvas frame's rectangle.
// The drag bars keep the splitter positions between drags (their left or top edge).
struct MainLayout {
    LayoutRect frame, sectionFrame;
    LayoutRect splitter{0, 0, kVerticalSplitterWidth, 0};
    LayoutRect splitterH{0, 0, 0, kHorizontalSplitterHeight};
    LayoutRect splitterH2{0, 0, 0, kHorizontalSplitterHeight};
    LayoutRect bar, barH{0, 0, 0, kFirstDragBarHeight}, barH2{0, 0, 0, kFirstDragBarHeight};
    LayoutRect page, field, prop;
    bool splitterHShown = false, splitterH2Shown = false;
    bool barShown = false, barHShown = false, barH2Shown = false;
    bool operator==(const MainLayout&) const = default;
};

// A new geometry and the splitter position it took after clamping.
struct Placed {
    MainLayout layout;
    double value = 0;
};

// The vertical splitter at x (kept within 1500 of both sides of the client area, the right bound
// winning): the canvas frame, the splitter, the panel column ending 20 short of the right edge,
// and the panels' rows for the shown panels.
Placed SizeControls(const MainLayout& current, const WindowSizes& window, PanelFlags shown, double x);
// The first horizontal splitter at y (the page panel's height, at least 700 and at most the
// window's height - 700); only while the page panel and another one are shown.
Placed SizeControlsH(const MainLayout& current, const WindowSizes& window, PanelFlags shown, double y);
// The second horizontal splitter at y; only while the field and property panels are shown.
Placed SizeControlsH2(const MainLayout& current, const WindowSizes& window, PanelFlags shown, double y);

// The default heights of the panels shown by their settings: 25 / 25 / 50 % of the frame height
// for three, 50 / 50 for the page and field panels, 33 / 67 with the property panel, each
// splitter taken from the panel above it; a splitter without a gap is parked at the frame's top
// or bottom. Nothing changes in report-print mode.
MainLayout ArrangePanels(const MainLayout& current, const DesignerState& s);

enum class Splitter { Vertical, First, Second };

// The drags of the three splitters: a press shows the splitter's drag bar, a move moves the bar
// within its limits, the release lays the window out at the bar. A move or release without a
// press on the same splitter does nothing.
class SplitterDrags {
public:
    MainLayout press(const MainLayout& current, Splitter which);
    // `along` is the mouse position in the splitter's own coordinates (x for the vertical one,
    // y for the others); `settings` are the three panels' settings.
    MainLayout move(const MainLayout& current, const WindowSizes& window, PanelFlags settings, Splitter which,
                    double along) const;
    MainLayout release(const MainLayout& current, const WindowSizes& window, PanelFlags shown, Splitter which);
    bool dragging(Splitter which) const { return flag(which); }

private:
    bool& flag(Splitter which);
    bool flag(Splitter which) const;
    bool vertical_ = false, first_ = false, second_ = false;
};

}  // namespace rpt::designer
