// The events of the drawing surfaces bound to the canvas handlers: the page form's surface and each
// section's surface of a section form. Presses, movements and releases go to the mouse handlers; a
// double click finishes a polygon, opens the in-place entry over a text or data field, or opens the
// selected object's property dialog; Delete and the Ctrl+C, Ctrl+X and Ctrl+V characters run the
// Edit commands; the pick that ends the polygon scissors or the magnifier cuts or zooms at its
// point. A section surface that is not the current section passes nothing on; a click on it makes
// it current.
#pragma once

#include <cstdint>
#include <functional>

#include "designer/core/canvas/rubber_bands.h"

namespace rpt::designer {

struct DesignerState;
class EngineApi;
class ToolRegistry;
class StatusDisplay;

// Key code of Delete, and the characters Ctrl+C, Ctrl+X and Ctrl+V type.
inline constexpr std::int16_t kKeyDelete = 46;
inline constexpr char16_t kCharCopy = 3, kCharCut = 24, kCharPaste = 22;

struct SurfaceEventServices {
    const ScreenPort* screen = nullptr;   // twips per pixel of the zoom table
    CanvasServices* canvas = nullptr;     // Edit commands, redraw, scroll steps, section view
    SidePanelServices* panels = nullptr;  // panel text row commit, property dialog, SetObjectKind
    StatusDisplay* status = nullptr;      // the "formname" panel
    ToolRegistry* tools = nullptr;        // the zoom combo
    // The mouse handlers (button, shift, x, y in canvas twips).
    std::function<void(std::int16_t, std::int16_t, float, float)> mouseDown, mouseMove, mouseUp;
    // Opens the in-place entry over the selected text or data field, filled with its content.
    std::function<void()> beginObjectEntry;
    // The view after a zoom change: layout, surface size and the engine push.
    std::function<void()> refreshView;
    // Brings a form position near the middle of the view.
    std::function<void(std::int32_t x, std::int32_t y, std::int32_t keepRequest)> scrollToPosition;
    std::function<void()> setMainCaption;
};

class SurfaceEvents {
public:
    SurfaceEvents(DesignerState& state, EngineApi& engine, SurfaceEventServices services);

    // The page form's surface (PictureDraw).
    void PictureDraw_MouseDown(std::int16_t button, std::int16_t shift, float x, float y);
    void PictureDraw_MouseMove(std::int16_t button, std::int16_t shift, float x, float y);
    void PictureDraw_MouseUp(std::int16_t button, std::int16_t shift, float x, float y);
    void PictureDraw_KeyDown(std::int16_t keyCode, std::int16_t shift);
    void PictureDraw_KeyPress(char16_t key);
    void PictureDraw_DblClick();
    // The pick that ends the scissors or the magnifier, at a canvas position.
    void PictureDraw_DragDrop(float x, float y);

    // A section's surface by its 0-based index.
    void pictSpltWin_Click(std::int32_t index);
    void pictSpltWin_MouseDown(std::int32_t index, std::int16_t button, std::int16_t shift, float x, float y);
    void pictSpltWin_MouseMove(std::int32_t index, std::int16_t button, std::int16_t shift, float x, float y);
    void pictSpltWin_MouseUp(std::int32_t index, std::int16_t button, std::int16_t shift, float x, float y);
    void pictSpltWin_KeyDown(std::int32_t index, std::int16_t keyCode, std::int16_t shift);
    void pictSpltWin_KeyPress(std::int32_t index, char16_t key);
    void pictSpltWin_DblClick(std::int32_t index);
    void pictSpltWin_DragDrop(std::int32_t index, float x, float y);

    // True while the edit state waits for the scissors' or the magnifier's pick.
    static bool scissorsMode(std::int32_t editState) { return editState >= 1000 && editState < 2000; }
    static bool magnifierMode(std::int32_t editState) { return editState >= 2000 && editState < 3000; }

private:
    bool currentSection(std::int32_t index) const;
    bool designing() const;
    void dropMagnifier(float x, float y);
    void setObjectKind(std::int32_t code);
    PolygonEditServices polygonServices() const;

    DesignerState& s_;
    EngineApi& engine_;
    SurfaceEventServices services_;
};

}  // namespace rpt::designer
