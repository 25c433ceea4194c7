/*
 * Watches the surface's mouse events and passes presses, moves and releases to the handlers, with
 * positions in twips and buttons and modifiers as bit codes. The mouse stays grabbed from the
 * first press to the last release, so a drag that leaves the surface is still followed.
 */
#include "designer/ui/canvas/canvas_pointer_input.h"

#include <QMouseEvent>
#include <QWidget>

namespace rpt::designer {
CanvasPointerInput::CanvasPointerInput(QWidget* surface, const ScreenPort& screen, Handlers handlers)
    : QObject(surface), surface_(surface), screen_(screen), handlers_(std::move(handlers)) {
    if (surface_) {
        surface_->setMouseTracking(true);  // movements without a button reach the hover pointer
        surface_->installEventFilter(this);
    }
}

CanvasPointerInput::~CanvasPointerInput() {
    if (surface_ && holding_) surface_->releaseMouse();
}

std::int16_t CanvasPointerInput::buttonCode(Qt::MouseButton button) {
    switch (button) {
    case Qt::LeftButton: return 1;
    case Qt::RightButton: return 2;
    case Qt::MiddleButton: return 4;
    default: return 0;
    }
}

// Uses the same values as buttonCode(), added together: left and right held give 3.
std::int16_t CanvasPointerInput::buttonMask(Qt::MouseButtons buttons) {
    std::int16_t mask = 0;
    if (buttons & Qt::LeftButton) mask |= 1;
    if (buttons & Qt::RightButton) mask |= 2;
    if (buttons & Qt::MiddleButton) mask |= 4;
    return mask;
}

std::int16_t CanvasPointerInput::shiftMask(Qt::KeyboardModifiers modifiers) {
    std::int16_t mask = 0;
    if (modifiers & Qt::ShiftModifier) mask |= 1;
    if (modifiers & Qt::ControlModifier) mask |= 2;
    if (modifiers & Qt::AltModifier) mask |= 4;
    return mask;
}

bool CanvasPointerInput::eventFilter(QObject* watched, QEvent* event) {
    if (watched != surface_) return false;
    const QEvent::Type type = event->type();
    if (type != QEvent::MouseButtonPress && type != QEvent::MouseMove && type != QEvent::MouseButtonRelease)
        return false;
    const auto* mouse = static_cast<QMouseEvent*>(event);
    const ScreenMetrics m = screen_.metrics();
    const QPointF p = mouse->position();
    const float x = static_cast<float>(p.x() * m.twipsPerPixelX);
    const float y = static_cast<float>(p.y() * m.twipsPerPixelY);
    const std::int16_t shift = shiftMask(mouse->modifiers());
    switch (type) {
    case QEvent::MouseButtonPress:
        if (!holding_) {
            surface_->grabMouse();
            holding_ = true;
        }
        if (handlers_.press) handlers_.press(buttonCode(mouse->button()), shift, x, y);
        break;
    case QEvent::MouseMove:
        if (handlers_.move) handlers_.move(buttonMask(mouse->buttons()), shift, x, y);
        break;
    default:
        // buttons() no longer includes the button just released, so letting go of left while right
        // is held keeps the grab. The release handler is called even without a preceding press
        // call, as after a double click, whose second press arrives as a different event type.
        if (holding_ && mouse->buttons() == Qt::NoButton) {
            surface_->releaseMouse();
            holding_ = false;
        }
        if (handlers_.release) handlers_.release(buttonCode(mouse->button()), shift, x, y);
        break;
    }
    // The events are observed, not consumed, so the surface still receives them.
    return false;
}

}  // namespace rpt::designer
