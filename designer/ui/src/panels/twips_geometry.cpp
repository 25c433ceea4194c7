/*
 * Converts between twips and pixels and remembers, on the widget itself, the twips it was placed
 * with. placeInTwips stores them beside the resulting pixel geometry, and twipsOf returns them
 * while that geometry is unchanged, so repeated layouts do not pile up rounding errors.
 */
#include "designer/ui/panels/twips_geometry.h"

#include <algorithm>
#include <cmath>

#include <QRect>
#include <QVariant>
#include <QWidget>

namespace rpt::designer::ui {

namespace {

constexpr const char* kTwipsProperty = "twipsGeometry";
constexpr const char* kPixelsProperty = "twipsPixels";

// Rounds halves away from zero and keeps the sign for positions: at 15 twips per pixel, 100 gives
// 7 and -100 gives -7.
int pixelsSigned(int twips, int twipsPerPixel) {
    return static_cast<int>(std::lround(static_cast<double>(twips) / std::max(1, twipsPerPixel)));
}

}  // namespace

int pixelsOf(int twips, int twipsPerPixel) { return std::max(0, pixelsSigned(twips, twipsPerPixel)); }

void placeInTwips(QWidget& widget, const WindowRect& twips, int twipsPerPixel, bool keepHeight) {
    const int height = keepHeight ? widget.height() : pixelsOf(twips.height, twipsPerPixel);
    const QRect pixels(pixelsSigned(twips.left, twipsPerPixel), pixelsSigned(twips.top, twipsPerPixel),
                       pixelsOf(twips.width, twipsPerPixel), height);
    widget.setGeometry(pixels);
    const int keptHeight = keepHeight ? height * twipsPerPixel : twips.height;
    widget.setProperty(kTwipsProperty, QRect(twips.left, twips.top, twips.width, keptHeight));
    // Read back from the widget, since its size limits may have altered the requested rectangle.
    widget.setProperty(kPixelsProperty, widget.geometry());
}

WindowRect twipsOf(const QWidget& widget, int twipsPerPixel) {
    // The twips last given hold while the widget still sits where they put it.
    if (widget.property(kPixelsProperty).toRect() == widget.geometry()) {
        const QRect t = widget.property(kTwipsProperty).toRect();
        // A widget never placed can match by having an empty geometry; it has no stored twips, so
        // the pixels are converted instead.
        if (widget.property(kTwipsProperty).isValid()) return {t.x(), t.y(), t.width(), t.height()};
    }
    const QRect g = widget.geometry();
    return {g.x() * twipsPerPixel, g.y() * twipsPerPixel, g.width() * twipsPerPixel, g.height() * twipsPerPixel};
}

}  // namespace rpt::designer::ui
