// The dirty rectangle of an edit and the clipped redraw. An edit empties the rectangle, changes
// objects through the engine, adds the rectangle of every object it touched (grown by the room the
// current shadow and 3-D effects take) and redraws: the rectangle, widened by 70 screen pixels,
// becomes the engine's clip for that one redraw. A whole-page change clears both and redraws all.
//
// g_lngDirtyRect is left, top, width, height in form twips; all zero means empty.
#pragma once

#include <cstdint>
#include <functional>

namespace rpt::designer {

struct DesignerState;
class EngineApi;
class ScreenPort;
class CanvasServices;

// The margin around the dirty rectangle while redrawing, in screen pixels (not zoomed).
inline constexpr std::int32_t kDirtyClipMarginPixels = 70;

void ClearDirtyRect(DesignerState& s);
// Removes the engine's clip (zevPutClipInfo with 0, 0, 0, 0).
void ClearEngineClip(EngineApi& engine);
// Adds an object rectangle (form twips, either sign of width and height) to the dirty rectangle,
// grown by the current shadow type and offsets and, when 3-D is on, the 3-D offsets; left and top
// are kept at 0 or more, and every value within 32 bits.
void AddDirtyRect(DesignerState& s, std::int32_t x, std::int32_t y, std::int32_t w, std::int32_t h);
// Gives the engine the dirty rectangle widened by the margin as its clip, or removes the clip when
// the rectangle is empty.
void PutDirtyClip(const DesignerState& s, EngineApi& engine, const ScreenPort& screen);
// Redraws the canvas clipped to the dirty rectangle, or whole after the canvas scrolled by itself
// during a drag; then empties the rectangle and clears the scrolled flag.
void RedrawDirtyRect(DesignerState& s, EngineApi& engine, const ScreenPort& screen, CanvasServices& canvas);
// The same with the canvas redraw (RedrawCanvas) given as a function.
void RedrawDirtyRect(DesignerState& s, EngineApi& engine, const ScreenPort& screen,
                     const std::function<void()>& redrawCanvas);

}  // namespace rpt::designer
