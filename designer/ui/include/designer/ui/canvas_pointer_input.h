// The drawing surface's pointer path: Qt presses, movements and releases on the surface become the
// canvas handlers' calls (button code or mask, modifier mask, position in canvas twips through the
// screen's twips per pixel). The surface holds the mouse from a press to its release, so that a
// drag goes on reaching the handlers beyond the surface's edge. And the canvas area's scroll bars
// and frame as the drag's auto-scroll sees them.
#pragma once

#include <cstdint>
#include <functional>

#include <QObject>
#include <QPointer>
#include <QSize>

#include "designer/core/auto_scroll.h"
#include "designer/core/ports.h"

class QScrollBar;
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

// HScroll, VScroll and PictureFrame of the canvas area. Widths come from the widgets in pixels and
// go out in twips; setting a value runs the bar's valueChanged handlers before it returns.
class QtCanvasScrollView final : public CanvasScrollView {
public:
    // sectionSize: the current section surface in pixels (empty on a page form).
    QtCanvasScrollView(QScrollBar* horizontal, QScrollBar* vertical, QWidget* frame, const ScreenPort& screen,
                       std::function<QSize()> sectionSize = {});

    double frameWidth() const override;
    double frameHeight() const override;
    double sectionWidth() const override;
    double sectionHeight() const override;
    ScrollBarValues scrollBar(ScrollAxis axis) const override;
    void setScrollValue(ScrollAxis axis, std::int32_t value) override;

private:
    QScrollBar* bar(ScrollAxis axis) const;

    QPointer<QScrollBar> horizontal_, vertical_;
    QPointer<QWidget> frame_;
    const ScreenPort& screen_;
    std::function<QSize()> sectionSize_;
};

}  // namespace rpt::designer
