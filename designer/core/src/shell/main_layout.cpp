/*
 * Computes where the canvas frame, the page, field and property panels and their splitters go. The
 * placing functions take the current layout and return a changed copy, so the caller must store
 * the result. SizeControls places the frame and the panel column for a vertical splitter position,
 * SizeControlsH and SizeControlsH2 share out the column's height around a horizontal splitter, and
 * ArrangePanels resets the heights to fixed shares. SplitterDrags moves a separate bar during a
 * drag and calls the matching placing function on release.
 */
#include "designer/core/shell/main_layout.h"

#include <cmath>

#include "designer/core/state/designer_state.h"

namespace rpt::designer {

namespace {

constexpr double kLeastFrameWidth = 1500;  // and the least column room on the right
constexpr double kLeastPanelTop = 700;      // of a horizontal splitter, also from the window's bottom
constexpr double kPanelGap = kHorizontalSplitterHeight;
constexpr double kBarStep = 30;             // the vertical bar follows the mouse in larger steps only
constexpr double kDragMargin = 500;
constexpr double kSplitterSeparation = 1800;
constexpr double kBarShortening = 20;

// A size that would be negative is refused and the control keeps its size.
void setWidth(LayoutRect& r, double width) {
    if (width >= 0) r.width = width;
}
void setHeight(LayoutRect& r, double height) {
    if (height >= 0) r.height = height;
}

// In the default rounding mode halves go to the even neighbour: 2.5 gives 2 and 3.5 gives 4.
double whole(double v) { return std::nearbyint(v); }

// The lower limit is applied last and wins in a low window: with a height of 1000, a y of 900
// passes the first test and is then set to 300.
double clampPanelTop(double y, const WindowSizes& window) {
    if (y < kLeastPanelTop) y = kLeastPanelTop;
    if (window.windowHeight - kLeastPanelTop < y) y = window.windowHeight - kLeastPanelTop;
    return y;
}

// The rows of the shown panels under a canvas frame F, and which horizontal splitters show.
void placeRows(MainLayout& l, PanelFlags shown) {
    const LayoutRect& f = l.frame;
    const bool page = shown.page, field = shown.field, prop = shown.prop;
    if (page && field && prop) {
        l.page.top = f.top;
        setHeight(l.prop, f.height - l.page.height - l.field.height - kPanelGap);
        l.prop.top = l.field.height + l.page.height + kPanelGap + kPanelGap;
        l.splitterH.top = l.page.top + l.page.height;
        l.splitterH2.top = l.field.top + l.field.height;
    } else if (page && field) {
        l.page.top = f.top;
        setHeight(l.field, f.height - l.page.height - l.splitterH.height - 30);
        l.field.top = l.page.height + kPanelGap;
        l.splitterH.top = l.page.top + l.page.height;
    } else if (page && prop) {
        l.page.top = f.top;
        setHeight(l.prop, f.height - l.page.height);
        l.prop.top = l.page.height + kPanelGap;
        l.splitterH.top = l.page.top + l.page.height;
    } else if (page) {
        l.page.top = f.top;
        setHeight(l.page, f.height);
    } else if (field && prop) {
        l.field.top = f.top;
        setHeight(l.prop, f.height - l.field.height);
        l.prop.top = l.field.height + kPanelGap;
        l.splitterH2.top = l.field.top + l.field.height;
    } else if (field) {
        l.field.top = f.top;
        setHeight(l.field, f.height - 15);
    } else if (prop) {
        l.prop.top = f.top;
        setHeight(l.prop, f.height + kPanelGap);
    }
    // The first splitter belongs under the page panel and needs a panel below it; the second parts
    // field and property panel.
    l.splitterHShown = page && (field || prop);
    l.splitterH2Shown = field && prop;
}

}  // namespace

PanelFlags SettingPanelFlags(const DesignerState& s) { return {s.DispPage == 1, s.DispField == 1, s.DispProp == 1}; }

// Outside form design the field and property panels are never shown, whatever their settings say;
// the page panel still follows its setting.
PanelFlags EffectivePanelFlags(const DesignerState& s) {
    PanelFlags flags = SettingPanelFlags(s);
    if (s.g_lngReportPrintMode != 0) flags.field = flags.prop = false;
    return flags;
}

// Returns the limited x with the layout, so that the caller can keep the position really used.
// With no panel shown, the frame takes the whole client width and the splitter stays where it was.
Placed SizeControls(const MainLayout& current, const WindowSizes& window, PanelFlags shown, double x) {
    MainLayout l = current;
    const double w = whole(window.clientWidth + 150);
    if (x < kLeastFrameWidth) x = kLeastFrameWidth;
    // The right limit comes second and wins in a narrow window: a client width of 2000 gives w =
    // 2150, so x becomes 650 although the least width is 1500.
    if (x > w - kLeastFrameWidth) x = w - kLeastFrameWidth;
    setHeight(l.frame, window.clientHeight - (window.statusBarVisible ? window.statusBarHeight : 0));
    if (!shown.any()) {
        setWidth(l.frame, window.clientWidth);
        l.frame.left = l.frame.top = 0;
    } else {
        setWidth(l.frame, x);
        l.frame.left = l.frame.top = 0;
        const double s = whole(l.splitter.width);
        l.splitter.left = x;
        l.splitter.top = l.frame.top;
        setHeight(l.splitter, l.frame.height);
        // For a client width of 10000, x = 6000 and s = 60, the column starts at 6060 and is 10150
        // - 6140 - 60 - 30 = 3920 wide, so it ends at 9980.
        l.prop.left = x + s;
        // With the 150 added to the width, the column ends 20 short of the right edge.
        setWidth(l.prop, w - (l.frame.width + 140) - s - 30);
        // The other panels and both horizontal splitters copy the property panel's left and width,
        // so these must be set first, even when that panel is hidden.
        for (LayoutRect* r : {&l.page, &l.field, &l.splitterH, &l.splitterH2}) {
            r->left = l.prop.left;
            r->width = l.prop.width;
        }
        placeRows(l, shown);
    }
    l.bar.left = l.splitter.left;
    // Copied at the end, when the frame has its final size, so that the two rectangles agree.
    l.sectionFrame = l.frame;
    return {l, x};
}

// Does nothing unless the page panel has a neighbour below it. The limited y also becomes the page
// panel's height, which fits a page panel that starts at the top.
Placed SizeControlsH(const MainLayout& current, const WindowSizes& window, PanelFlags shown, double y) {
    if (!shown.page || !(shown.field || shown.prop)) return {current, y};
    MainLayout l = current;
    y = clampPanelTop(y, window);
    const double h = whole(l.splitterH.height);
    const double f = l.frame.height;
    setHeight(l.page, y);
    l.splitterH.top = y;
    l.barH.top = l.splitterH.top;
    if (shown.field && shown.prop) {
        // With three panels the property panel keeps its height and the field panel absorbs the
        // change. For f = 9000, a page of 3000, a property panel of 2000 and both h and kPanelGap
        // at 60, the field panel gets 3940.
        setHeight(l.field, f - l.page.height - l.prop.height - 2 * h + kPanelGap);
        l.field.top = l.page.height + h;
    } else if (shown.field) {
        setHeight(l.field, f - l.page.height - h - 30);
        l.field.top = l.page.height + h;
    } else {
        setHeight(l.prop, f - l.page.height - h + kPanelGap);
        l.prop.top = l.page.height + h;
    }
    return {l, y};
}

// The first splitter and the page panel stay as they are; the height moves between the field and
// property panels.
Placed SizeControlsH2(const MainLayout& current, const WindowSizes& window, PanelFlags shown, double y) {
    if (!shown.field || !shown.prop) return {current, y};
    MainLayout l = current;
    y = clampPanelTop(y, window);
    const double h2 = whole(l.splitterH2.height);
    const double f = l.frame.height;
    l.splitterH2.top = y;
    l.barH2.top = l.splitterH2.top;
    if (shown.page) {
        // The field panel must be sized first, because the property panel's height and top are
        // worked out from it. With y = 5000, a page of 2000 and h2 = 60, the field panel gets
        // 2940.
        setHeight(l.field, y - l.page.height - h2);
        setHeight(l.prop, f - l.field.height - l.page.height - 2 * h2 + kPanelGap);
        l.prop.top = l.field.height + l.field.top + h2;
    } else {
        l.field.top = l.frame.top;
        setHeight(l.field, y);
        setHeight(l.prop, f - l.field.height - h2 + kPanelGap);
        l.prop.top = l.field.height + h2;
    }
    return {l, y};
}

// Ignores the heights the user dragged and deals out fixed shares; left edges and widths stay. In
// print mode the layout is returned unchanged.
MainLayout ArrangePanels(const MainLayout& current, const DesignerState& s) {
    if (s.g_lngReportPrintMode != 0) return current;
    MainLayout l = current;
    const double h = whole(l.splitterH.height);
    const double H = whole(l.frame.height);
    const LayoutRect& f = l.frame;
    // Where a splitter without two panels to part is put in most cases: its bar's height above the
    // frame's lower end.
    const double parkedH = f.height - l.barH.height, parkedH2 = f.height - l.barH2.height;
    const PanelFlags shown = SettingPanelFlags(s);
    if (shown.page && shown.field && shown.prop) {
        // With H = 8000 and h = 60, page and field panel get 1940 each and the property panel
        // 4000.
        setHeight(l.page, H * 25 / 100 - h);
        setHeight(l.field, H * 25 / 100 - h);
        setHeight(l.prop, H * 50 / 100);
        l.page.top = f.top;
        l.field.top = l.page.height + kPanelGap;
        l.prop.top = l.field.height + l.page.height + kPanelGap + kPanelGap;
        l.splitterH.top = l.page.height;
        l.splitterH2.top = l.field.top + l.field.height;
    } else if (shown.page && shown.field) {
        setHeight(l.page, H * 50 / 100 - h);
        setHeight(l.field, H * 50 / 100);
        l.page.top = f.top;
        l.field.top = l.page.height + kPanelGap;
        l.splitterH.top = l.page.height;
        l.splitterH2.top = parkedH2;
    } else if (shown.page && shown.prop) {
        setHeight(l.page, H * 33 / 100 - h);
        setHeight(l.prop, H * 67 / 100);
        l.page.top = f.top;
        l.prop.top = l.page.height + kPanelGap;
        l.splitterH.top = l.page.height;
        l.splitterH2.top = parkedH2;
    } else if (shown.field && shown.prop) {
        setHeight(l.field, H * 33 / 100 - h);
        setHeight(l.prop, H * 67 / 100);
        l.field.top = f.top;
        l.prop.top = l.field.height + kPanelGap;
        l.splitterH.top = 0;
        l.splitterH2.top = l.field.height;
    } else if (shown.any()) {
        LayoutRect& alone = shown.page ? l.page : shown.field ? l.field : l.prop;
        setHeight(alone, H);
        alone.top = f.top;
        l.splitterH.top = parkedH;
        l.splitterH2.top = parkedH2;
    }
    // The bars are set after all cases, so they match the splitters in whichever case applied.
    l.barH.top = l.splitterH.top;
    l.barH2.top = l.splitterH2.top;
    return l;
}

bool& SplitterDrags::flag(Splitter which) {
    return which == Splitter::Vertical ? vertical_ : which == Splitter::First ? first_ : second_;
}
bool SplitterDrags::flag(Splitter which) const {
    return which == Splitter::Vertical ? vertical_ : which == Splitter::First ? first_ : second_;
}

// Lays the bar over the splitter, a little shorter along its length, and marks the drag as
// running. The splitter itself stays put until release.
MainLayout SplitterDrags::press(const MainLayout& current, Splitter which) {
    MainLayout l = current;
    const bool vertical = which == Splitter::Vertical;
    const LayoutRect& image = vertical ? l.splitter : which == Splitter::First ? l.splitterH : l.splitterH2;
    LayoutRect& bar = vertical ? l.bar : which == Splitter::First ? l.barH : l.barH2;
    bool& shown = vertical ? l.barShown : which == Splitter::First ? l.barHShown : l.barH2Shown;
    bar.left = image.left;
    bar.top = image.top;
    setWidth(bar, vertical ? image.width : image.width - kBarShortening);
    setHeight(bar, vertical ? image.height - kBarShortening : image.height);
    shown = true;
    flag(which) = true;
    return l;
}

// Moves the bar alone, and does nothing without a press before it. along is an offset from the
// resting splitter, not from the bar, so repeated calls do not add up.
MainLayout SplitterDrags::move(const MainLayout& current, const WindowSizes& window, PanelFlags settings,
                               Splitter which, double along) const {
    if (!flag(which)) return current;
    MainLayout l = current;
    const bool allThree = settings.page && settings.field && settings.prop;
    if (which == Splitter::Vertical) {
        const double pos = l.splitter.left + along;
        if (pos < kDragMargin)
            l.bar.left = kDragMargin;
        else if (pos > window.windowWidth - kDragMargin)
            l.bar.left = window.windowWidth - kDragMargin;
        else if (std::abs(pos - l.bar.left) > kBarStep)
            l.bar.left = pos;
        return l;
    }
    // Leaves room for a further panel below: a window height of 10000 gives 7500.
    const double lowest = window.windowHeight - kLeastPanelTop - kSplitterSeparation;
    if (which == Splitter::First) {
        const double pos = l.splitterH.top + along;
        // With three panels the bars keep their distance from the other splitter. This branch can
        // go above kLeastPanelTop: with the second splitter at 2000 the bar lands at 200, and
        // clampPanelTop lifts it to 700 on release.
        if (allThree && pos >= l.splitterH2.top - kSplitterSeparation)
            l.barH.top = l.splitterH2.top - kSplitterSeparation;
        else
            l.barH.top = pos < kLeastPanelTop ? kLeastPanelTop : pos > lowest ? lowest : pos;
        return l;
    }
    const double pos = l.splitterH2.top + along;
    if (allThree && pos < l.splitterH.top + kSplitterSeparation)
        l.barH2.top = l.splitterH.top + kSplitterSeparation;
    else
        l.barH2.top = pos < kLeastPanelTop ? kLeastPanelTop : pos > lowest ? lowest : pos;
    return l;
}

// Takes the position from the bar, not from the mouse, so the limits and steps applied by move
// carry over. The bar is hidden and the drag ended even when the placing function changes nothing.
MainLayout SplitterDrags::release(const MainLayout& current, const WindowSizes& window, PanelFlags shown,
                                  Splitter which) {
    if (!flag(which)) return current;
    MainLayout l;
    switch (which) {
    case Splitter::Vertical:
        l = SizeControls(current, window, shown, current.bar.left).layout;
        l.barShown = false;
        break;
    case Splitter::First:
        l = SizeControlsH(current, window, shown, current.barH.top).layout;
        l.barHShown = false;
        break;
    case Splitter::Second:
        l = SizeControlsH2(current, window, shown, current.barH2.top).layout;
        l.barH2Shown = false;
        break;
    }
    flag(which) = false;
    return l;
}

}  // namespace rpt::designer
