// Widgets placed in twips: the panels compute their layout in twips and the screen's twips per
// pixel turns it into pixels. The twips given are kept on the widget, so that a layout that keeps a
// size reads back exactly what it set.
#pragma once

#include "designer/core/common/placement.h"

class QWidget;

namespace rpt::designer::ui {

// Places the widget; with keepHeight its pixel height stays (a drop-down list keeps its own).
void placeInTwips(QWidget& widget, const WindowRect& twips, int twipsPerPixel, bool keepHeight = false);
// The widget's place in twips: as last placed, or from its pixels when it was moved otherwise.
WindowRect twipsOf(const QWidget& widget, int twipsPerPixel);
// Pixels for a length in twips, never negative.
int pixelsOf(int twips, int twipsPerPixel);

}  // namespace rpt::designer::ui
