// Placement of windows on the screen, in twips, against the screen the caller passes in.
#pragma once

#include <cstdint>

namespace rpt::designer {

struct WindowRect {
    std::int32_t left = 0, top = 0, width = 0, height = 0;
    bool operator==(const WindowRect&) const = default;
};

// The screen's size in twips and its twips per pixel on each axis.
struct ScreenMetrics {
    std::int32_t width = 0, height = 0;
    std::int32_t twipsPerPixelX = 15, twipsPerPixelY = 15;
};

// Centres a window on the screen, its far edge kept inside.
WindowRect CenterForm(WindowRect window, const ScreenMetrics& screen);
// Centres a dialog over its owner window, kept inside the screen.
WindowRect CenterFormOnOwner(const WindowRect& owner, WindowRect dialog, const ScreenMetrics& screen);
// Moves a window back inside the screen, keeping 25 pixels free at the bottom.
WindowRect KeepFormOnScreen(WindowRect window, const ScreenMetrics& screen);

}  // namespace rpt::designer
