// The device operations: GDI-shaped drawing calls over a job's DeviceState, passed on to the PDF
// writer only while a document is open and only when the cached state changes.
#pragma once

#include <cstdint>
#include <functional>

#include "device/devicestate.h"

namespace rpt::device {

struct tagPPoint {
    std::int32_t x, y;
};

// ---- State setters and getters ------------------------------------------------------------------
int g_intfunSetBkMode(DeviceState& d, int mode);
int g_intfunSetBkColor(DeviceState& d, int color);
int g_intfunSetTextColor(DeviceState& d, int color);
int g_intfunSetTextOutlineColor(DeviceState& d, int color);
int g_intfunCreatePen(DeviceState& d, int style, int width, int color, int join, int cap);
// The pen width that strokes `units` device units wide (0 or less: the thinnest line): the PDF
// writer strokes a pen of width w at w - 1 units, its width 1 being the hairline; PostScript
// strokes w units.
int penWidthForStroke(const DeviceState& d, int units);
int g_intfunPatternSet(DeviceState& d, int fillCode, int foreColor, int backColor);
int g_intfunGetBkMode(const DeviceState& d);
int g_intfunGetTextColor(const DeviceState& d);
int g_intfunGetBkColor(const DeviceState& d);
int g_intfunGetPen(const DeviceState& d, int* style, int* width, int* color, int* join, int* cap);
int g_intfunGetPattern(const DeviceState& d, int* fillCode, int* foreColor, int* backColor);
// Forgets the cached pen, brush, colours and font, so that the next setters pass their values on;
// called whenever the writer starts a page (it starts every page with its own defaults).
void forgetCachedState(DeviceState& d);

// ---- Drawing --------------------------------------------------------------------------------------
int g_intfunMoveToEx(DeviceState& d, int x, int y, void* unused);
int g_intfunLineTo(DeviceState& d, int x, int y);
int g_intfunDrawLine(DeviceState& d, int x1, int y1, int x2, int y2);
int g_intfunRectangle(DeviceState& d, int left, int top, int right, int bottom);
int g_intfunEllipse(DeviceState& d, int left, int top, int right, int bottom);
int g_intfunArc(DeviceState& d, int l, int t, int r, int b, int xs, int ys, int xe, int ye);
int g_intfunPie(DeviceState& d, int l, int t, int r, int b, int xs, int ys, int xe, int ye);
int g_intfunChord(DeviceState& d, int l, int t, int r, int b, int xs, int ys, int xe, int ye);
int g_intfunPolygon(DeviceState& d, const tagPPoint* points, int count);
int g_intfunPolyline(DeviceState& d, const tagPPoint* points, int count);
int g_intfunPolyBezier(DeviceState& d, const tagPPoint* points, int count);
int g_intfunPolyBezierTo(DeviceState& d, const tagPPoint* points, int count);
int g_intfunBeginPath(DeviceState& d);
int g_intfunEndPath(DeviceState& d);
int g_intfunStrokeAndFillPath(DeviceState& d);
int g_intfunStroke(DeviceState& d);
// A picture of bottom-up rows on the PostScript device: mode 1 one bit per pixel, else 24-bit
// blue-green-red; the PostScript writer's result there, 0 on other devices (pictures reach the PDF
// writer directly).
int g_intfunDrawImage(DeviceState& d, int mode, int x, int y, int width, int height, int columns, int rows,
                      int stride, const unsigned char* bits);

// ---- Document and page ------------------------------------------------------------------------------
int g_intfunStartDoc(DeviceState& d, const char* title);
int g_intfunStartPage(DeviceState& d);
int g_intfunEndPage(DeviceState& d);
int g_intfunEndDoc(DeviceState& d);
int g_intfunAbortDoc(DeviceState& d);

}  // namespace rpt::device
