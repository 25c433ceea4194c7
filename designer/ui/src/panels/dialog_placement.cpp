/*
 * Holds one placement request and carries it out when a window with the requested object name is
 * shown. A request puts an event filter on the application, which waits for that window, drops the
 * request and moves the dialog to an anchor or beside the canvas. A later request replaces one
 * still waiting.
 */
#include "designer/ui/panels/dialog_placement.h"

#include <algorithm>
#include <cmath>

#include <QApplication>
#include <QEvent>
#include <QWidget>

#include "designer/core/common/ports.h"
#include "designer/ui/common/helper_widgets.h"

namespace rpt::designer::ui {

ShownDialogPlacer::ShownDialogPlacer(const DesignerState& state, const ScreenPort& screen, QWidget* mainWindow,
                                     std::function<const QWidget*()> canvasFrame)
    : s_(state), screen_(screen), mainWindow_(mainWindow), canvasFrame_(std::move(canvasFrame)) {}

ShownDialogPlacer::~ShownDialogPlacer() { clear(); }

void ShownDialogPlacer::placeAtAnchor(const QString& name, double x, double y) {
    request({name, DialogAnchor{static_cast<float>(x), static_cast<float>(y)}});
}

void ShownDialogPlacer::placeBesideCanvas(const QString& name) { request({name, std::nullopt}); }

void ShownDialogPlacer::request(Request r) {
    if (!pending_ && qApp) qApp->installEventFilter(this);
    pending_ = std::move(r);
}

void ShownDialogPlacer::clear() {
    // pending_ also tells whether the filter is installed, so it is tested before the reset.
    if (pending_ && qApp) qApp->removeEventFilter(this);
    pending_.reset();
}

void ShownDialogPlacer::place(QWidget* dialog, const Request& r) {
    const ScreenMetrics m = screen_.metrics();
    if (!r.anchor) {
        const QWidget* window = mainWindow_ ? mainWindow_->window() : nullptr;
        PlaceDialogBesideCanvas(s_, dialog, window, canvasFrame_ ? canvasFrame_() : nullptr, m);
        return;
    }
    const WindowRect outer = windowRectTwips(dialog, m);
    // The anchor is the dialog's top right corner, in twips: x 9000 less a width of 3000 gives
    // 6000, which at 15 twips per pixel is pixel 400.
    const double left = r.anchor->x - outer.width, top = r.anchor->y;
    const int tx = std::max(1, m.twipsPerPixelX), ty = std::max(1, m.twipsPerPixelY);
    dialog->move(static_cast<int>(std::lround(left / tx)), static_cast<int>(std::lround(top / ty)));
}

bool ShownDialogPlacer::eventFilter(QObject* watched, QEvent* event) {
    // ShowToParent follows the window's own show event, so the opener's place wins.
    if (pending_ && event->type() == QEvent::ShowToParent && watched->isWidgetType()) {
        auto* widget = static_cast<QWidget*>(watched);
        if (widget->isWindow() && widget->objectName() == pending_->name) {
            // A copy, because clear() destroys the held request. Clearing before placing keeps a
            // show event raised by the move from matching again.
            const Request r = *pending_;
            clear();
            place(widget, r);
        }
    }
    return QObject::eventFilter(watched, event);
}

}  // namespace rpt::designer::ui
