// The drawing surface's pointer path: Qt presses, movements and releases on the surface become the
// canvas handlers' calls (button code or mask, modifier mask, position in canvas twips through the
// screen's twips per pixel). The surface holds the mouse from a press to its release, so that a
// drag goes on reaching the handlers beyond the surface's edge.
#pragma once

#include <cstdint>
#include <functional>

#include <QObject>
#include <QPointer>

#include "designer/core/common/ports.h"

class QWidget;

namespace rpt::designer {

class CanvasPointerInput final : public QObject {
public:
    // button: 1 left, 2 right, 4 middle on a press or release, the mask of the buttons held on a
    // movement; shift: 1 Shift, 2 Ctrl, 4 Alt; x, y in canvas twips.
    using Handler = std::function<void(std::int16_t button, std::int16_t shift, float x, float y)>;
    struct Handlers {
        Handler press, move, release;
    };

    // Watches the surface's mouse events (the surface keeps them too: nothing is filtered out).
    CanvasPointerInput(QWidget* surface, const ScreenPort& screen, Handlers handlers);
    ~CanvasPointerInput() override;

    static std::int16_t buttonCode(Qt::MouseButton button);
    static std::int16_t buttonMask(Qt::MouseButtons buttons);
    static std::int16_t shiftMask(Qt::KeyboardModifiers modifiers);

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    QPointer<QWidget> surface_;
    const ScreenPort& screen_;
    Handlers handlers_;
    bool holding_ = false;
};

}  // namespace rpt::designer
