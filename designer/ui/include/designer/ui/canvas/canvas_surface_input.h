// The drawing surface's keys, double clicks and picks on Qt. Delete becomes key code 46; Ctrl+C,
// Ctrl+X and Ctrl+V the characters 3, 24 and 22, other typed text its first character. Only the
// surface's own events count: keys typed into another control never arrive here.
//
// A pick stands in for the manual drag of the scissors and the magnifier: while it is on, the
// screen shows the pick's pointer and the next left click on the surface is the drop at that
// point; it reaches neither the press nor the release handler, and movements over the surface are
// held back as they are during a drag. A press anywhere else ends the pick without a drop.
#pragma once

#include <cstdint>
#include <functional>

#include <QObject>
#include <QPointer>

#include "designer/core/common/ports.h"

class QWidget;
class QKeyEvent;

namespace rpt::designer::ui {

class CanvasSurfaceInput final : public QObject {
public:
    struct Handlers {
        std::function<void(std::int16_t keyCode, std::int16_t shift)> keyDown;
        std::function<void(char16_t key)> keyPress;
        std::function<void()> doubleClick;
        std::function<void(float x, float y)> drop;  // canvas twips
    };
    enum class Pick { None, Scissors, Magnifier };

    // Install after the pointer input: the pick must see the surface's mouse events first.
    CanvasSurfaceInput(QWidget* surface, const ScreenPort& screen, CursorPort* cursor, Handlers handlers);
    ~CanvasSurfaceInput() override;

    void beginPick(Pick pick);
    // Ends the pick without a drop; the pointer goes back to the arrow.
    void endPick();
    Pick pick() const { return pick_; }

    // The key code (46 Delete) and the typed character (0: none) of a key press.
    static std::int16_t keyCode(const QKeyEvent& key);
    static char16_t typedCharacter(const QKeyEvent& key);

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    bool pickEvent(QObject* watched, QEvent* event);
    bool onSurface(QObject* watched) const;

    QPointer<QWidget> surface_;
    const ScreenPort& screen_;
    CursorPort* cursor_;
    Handlers handlers_;
    Pick pick_ = Pick::None;
    bool dropReleasePending_ = false;
};

}  // namespace rpt::designer::ui
