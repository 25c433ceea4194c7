// The press and the drag on the canvas. A press converts the pointer to form twips, hit-tests the
// selection through the engine, picks the next edit state and anchors the rubber band; each
// movement while the left button is held erases the band, moves it by the grip the press found,
// draws it again and scrolls the canvas when it reaches the edge of the view. The release (not
// here) commits what the band shows.
//
// Pointer positions are canvas twips (the drawing surface at the zoom, before scrolling); the band
// and the press points are form twips (DesignerState, CanvasInteraction).
#pragma once

#include <cstdint>
#include <functional>

#include <QString>

#include "designer/core/common/ports.h"

namespace rpt::designer {

struct DesignerState;
class EngineApi;
class SidePanelServices;
class CanvasScrollView;

inline const QString kMouseDownError = QStringLiteral("MouseDownError");

// Mouse buttons and the modifier mask of the handlers.
inline constexpr std::int16_t kLeftButton = 1, kRightButton = 2;
inline constexpr std::int16_t kShiftMask = 1, kCtrlMask = 2, kAltMask = 4;

// What the handlers call of the rest of the designer. A missing service skips its step.
struct CanvasPointerServices {
    const ScreenPort* screen = nullptr;     // twips per pixel: the dirty clip and the auto-scroll rule
    MessagesPort* messages = nullptr;       // the press's error box
    // SetObjectKind, ShowObjectProperties, g_blnfunCheckTxtProp; without panels the edit state is
    // written by SetObjectKind alone.
    SidePanelServices* panels = nullptr;
    CanvasScrollView* view = nullptr;       // frame sizes and the scroll bars
    // Reads the selected object of an engine kind and sets its selected state; false for a kind
    // that has none.
    std::function<bool(std::int32_t)> selectStateFromType;
    // The pointer over the part of the selection at a form position.
    std::function<void(std::int32_t, std::int32_t)> setHitPointer;
    std::function<void(PointerShape)> setCanvasPointer;
    // The field panel's title label back to its default background.
    std::function<void()> resetFieldPanelTitle;
    // Ends the edit of a field name cell; false keeps the press from going on.
    std::function<bool()> commitFieldSpreadEdit;
    // Whether in-place text box 0 (wrapping) or 1 (not wrapping) is shown on the current surface,
    // and the commit of its text (CommitTextInput).
    std::function<bool(std::int16_t)> textEntryVisible;
    std::function<bool()> commitTextInput;
    // RedrawCanvas: the engine draws the canvas (within the dirty clip) and the surface repaints.
    std::function<void()> redrawCanvas;
    std::function<void()> showPopupMenu;
    // Repaints the drawing surface from its back buffer (the engine does not draw).
    std::function<void()> refreshCanvas;
    // The ruler marks and the status position: unsnapped x, y, snapped x, y.
    std::function<void(std::int32_t, std::int32_t, std::int32_t, std::int32_t)> showPointerPosition;
};

class CanvasPointer {
public:
    CanvasPointer(DesignerState& state, EngineApi& engine, CanvasPointerServices services);

    // button 2 is the right button, any other a press; shift is the modifier mask.
    void CanvasMouseDown(std::int16_t button, std::int16_t shift, float x, float y);
    // button is the mask of the buttons held (1 left).
    void CanvasMouseMove(std::int16_t button, std::int16_t shift, float x, float y);

private:
    struct Point {
        std::int32_t x0, y0, xs, ys;  // unsnapped and snapped
    };
    enum class Pass { Done, Refused };

    bool prelude();
    void dispatchPress(std::int16_t shift, const Point& p);
    void setUpDrag(const Point& p);
    void endPress(const Point& p);
    void dropSelection();
    void restartPolygon(std::int32_t x, std::int32_t y);

    void constrainWithShift(Point& p) const;
    Pass dragDrawingBand(const Point& p);
    Pass dragLine(const Point& p);
    Pass dragObject(const Point& p);
    bool gridBorderRefused(const Point& p) const;
    std::int16_t scrollDirection(const Point& p);
    void drawBand(bool erasePass);

    void setObjectKind(std::int32_t code);
    void setHitPointer(std::int32_t x, std::int32_t y);

    DesignerState& s_;
    EngineApi& engine_;
    CanvasPointerServices services_;
};

}  // namespace rpt::designer
