// Moving the selection with the arrow keys. The main window sees every key before its controls
// (the key goes on to the focused control as well): an arrow moves the selected object or objects
// one screen pixel at the current zoom, or one horizontal grid step while snapping is on, as one
// change of the engine with an undo step.
#pragma once

#include <cstdint>
#include <functional>

namespace rpt::designer {

struct DesignerState;
struct ScreenMetrics;
class EngineApi;
class MessagesPort;
class ScreenPort;
class CanvasServices;
class SidePanelServices;

// Windows key codes of the arrows.
inline constexpr std::int16_t kKeyLeft = 37, kKeyUp = 38, kKeyRight = 39, kKeyDown = 40;

// The distance of one arrow press in twips.
std::int32_t NudgeStep(const DesignerState& s, const ScreenMetrics& screen);

struct NudgeServices {
    MessagesPort* messages = nullptr;     // the undo question of a group or area move
    const ScreenPort* screen = nullptr;
    CanvasServices* canvas = nullptr;     // the redraw
    SidePanelServices* panels = nullptr;  // g_subSetParamWindow
    // True while an in-place text entry box of the current surface is shown.
    std::function<bool()> textEntryOpen;
    // Reads the selection of the engine type again into the current attributes and the edit state
    // (SelectStateFromType), after the engine refused the move.
    std::function<void(std::int32_t engineType)> rereadSelection;
};

// The KeyDown of the main window: false when the key was left alone.
bool MainForm_KeyDown(DesignerState& s, EngineApi& engine, const NudgeServices& services, std::int16_t keyCode,
                      std::int16_t shift);

}  // namespace rpt::designer
