/*
 * Turns key presses and double clicks on the surface into handler calls and runs the pick mode, in
 * which the next left click becomes a drop. While a pick lasts, a filter on the whole application
 * sees mouse events before the surface does, and key presses are not handed to the handlers. After
 * the drop, the click's release is swallowed too.
 */
#include "designer/ui/canvas/canvas_surface_input.h"

#include <QApplication>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QWidget>

#include "designer/core/canvas/surface_events.h"
#include "designer/ui/canvas/canvas_pointer_input.h"

namespace rpt::designer::ui {

namespace {

bool isMouseEvent(QEvent::Type type) {
    return type == QEvent::MouseButtonPress || type == QEvent::MouseButtonRelease || type == QEvent::MouseMove ||
           type == QEvent::MouseButtonDblClick;
}

}  // namespace

CanvasSurfaceInput::CanvasSurfaceInput(QWidget* surface, const ScreenPort& screen, CursorPort* cursor, Handlers handlers)
    : QObject(surface), surface_(surface), screen_(screen), cursor_(cursor), handlers_(std::move(handlers)) {
    if (surface_) surface_->installEventFilter(this);
}

CanvasSurfaceInput::~CanvasSurfaceInput() {
    if (pick_ != Pick::None) qApp->removeEventFilter(this);
}

void CanvasSurfaceInput::beginPick(Pick pick) {
    if (pick == Pick::None) {
        endPick();
        return;
    }
    // Changing from one pick to another keeps the filter already installed and just swaps the
    // pointer.
    if (pick_ == Pick::None) qApp->installEventFilter(this);
    pick_ = pick;
    if (cursor_) cursor_->setPointer(pick == Pick::Scissors ? PointerShape::Scissors : PointerShape::Magnifier);
}

void CanvasSurfaceInput::endPick() {
    if (pick_ == Pick::None) return;
    pick_ = Pick::None;
    qApp->removeEventFilter(this);
    if (cursor_) cursor_->setPointer(PointerShape::Default);
}

std::int16_t CanvasSurfaceInput::keyCode(const QKeyEvent& key) { return key.key() == Qt::Key_Delete ? kKeyDelete : 0; }

char16_t CanvasSurfaceInput::typedCharacter(const QKeyEvent& key) {
    // With Ctrl a letter types its control character (Ctrl+A 1 ... Ctrl+Z 26).
    if ((key.modifiers() & Qt::ControlModifier) && key.key() >= Qt::Key_A && key.key() <= Qt::Key_Z)
        return static_cast<char16_t>(key.key() - Qt::Key_A + 1);
    // Just the first UTF-16 unit is taken. Keys without text, such as the arrows, give 0, which
    // eventFilter() treats as nothing typed.
    const QString text = key.text();
    return text.isEmpty() ? char16_t{0} : text.at(0).unicode();
}

bool CanvasSurfaceInput::onSurface(QObject* watched) const { return surface_ && watched == surface_.data(); }

bool CanvasSurfaceInput::pickEvent(QObject* watched, QEvent* event) {
    const QEvent::Type type = event->type();
    if (!isMouseEvent(type)) return false;
    // The application filter also sees a press on its way through the native window object, which
    // is not a widget. Without the isWidgetType() test, that would end the pick before the surface
    // got its click.
    if (!onSurface(watched)) {
        // A press elsewhere ends the pick, as a drop on another control leaves the mode as it is.
        if (type == QEvent::MouseButtonPress && watched->isWidgetType()) endPick();
        return false;
    }
    const auto* mouse = static_cast<QMouseEvent*>(event);
    if (type == QEvent::MouseButtonPress) {
        if (mouse->button() != Qt::LeftButton) {
            endPick();
            return false;
        }
        const ScreenMetrics m = screen_.metrics();
        const QPointF p = mouse->position();
        // The pick ends before the drop handler runs, so the handler finds the default pointer and
        // may begin another pick. The pending flag is also set beforehand, in case the release
        // arrives while the handler is still running.
        endPick();
        dropReleasePending_ = true;
        if (handlers_.drop)
            handlers_.drop(static_cast<float>(p.x() * m.twipsPerPixelX), static_cast<float>(p.y() * m.twipsPerPixelY));
        return true;
    }
    return true;  // movements, releases and double clicks over the surface are held back
}

bool CanvasSurfaceInput::eventFilter(QObject* watched, QEvent* event) {
    if (pick_ != Pick::None) return pickEvent(watched, event);
    if (!onSurface(watched)) return false;
    switch (event->type()) {
    case QEvent::MouseButtonRelease:
        // The flag holds until no button is down: if right is still held when left is released,
        // the next release is swallowed as well.
        if (dropReleasePending_) {
            // The release of the pick's click belongs to the drop.
            dropReleasePending_ = static_cast<QMouseEvent*>(event)->buttons() != Qt::NoButton;
            return true;
        }
        break;
    case QEvent::MouseButtonDblClick:
        // Double clicks of the other buttons are consumed without a call.
        if (static_cast<QMouseEvent*>(event)->button() == Qt::LeftButton && handlers_.doubleClick) handlers_.doubleClick();
        return true;
    case QEvent::KeyPress: {
        const auto* key = static_cast<QKeyEvent*>(event);
        // The two calls are independent: one key press can cause both, keyDown first.
        if (const std::int16_t code = keyCode(*key); code != 0 && handlers_.keyDown) handlers_.keyDown(code, CanvasPointerInput::shiftMask(key->modifiers()));
        if (const char16_t typed = typedCharacter(*key); typed != 0 && handlers_.keyPress) handlers_.keyPress(typed);
        break;
    }
    default:
        break;
    }
    return false;
}

}  // namespace rpt::designer::ui
