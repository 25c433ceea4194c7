// The PostScript back end of the device operations (device kind 1): PostScript text with
// document-structuring comments and its own procedure set, sized in device pixels of the job's
// resolution and placed on the paper by a set-up matrix. Everything goes out through the job's
// PostScript output handle, or standard output when none is set.
#pragma once

#include <cstdint>
#include <string>

#include "device/device.h"
#include "device/devicestate.h"

namespace rpt::device {

// ---- Helpers shared with the font matrix ----------------------------------------------------------
// Degrees to radians with pi taken as 3.14159.
double g_dblfunGetRadian(double degrees);
// result = first x second, 3 x 3 matrices of doubles stored row by row; returns second. result may
// be the same matrix as either operand.
const double* g_subVectCal3(const double* first, const double* second, double* result);
// Copies nine doubles; returns 9.
int g_subVectCopy3(const double* source, double* target);

// An integer in hundredths as the writer prints it: "0", "1", else sign (blank or minus), the
// integer part only from 100 up, a point and two decimals (5 -> " .05", -50 -> "-.50").
std::string nDiv100(std::int64_t hundredths);
// A colour 0x00BBGGRR as "r g b" in that format, each component scaled to hundredths of 255.
std::string psColorTriple(int color);
// Angle of a point seen from the centre of a box, in whole degrees of the y-down device space.
int m_subGetRadian(int left, int top, int right, int bottom, int x, int y);

// ---- Document and page ------------------------------------------------------------------------------
// The page size in points of the job's paper and orientation (A4 portrait unless set otherwise).
void paperSizeInPoints(const DeviceState& d, int& width, int& height);
int g_intfunPsStartDoc(DeviceState& d);
int g_intfunPsStartPage(DeviceState& d);
int g_intfunPsEndPage(DeviceState& d);
int g_intfunPsEndDoc(DeviceState& d);
int g_intfunPsAbortDoc(DeviceState& d);

// ---- State ------------------------------------------------------------------------------------------
int g_intfunPsSetBkMode(DeviceState& d, int mode);
int g_intfunPsSetBkColor(DeviceState& d, int color);
int g_intfunPsSetTextColor(DeviceState& d, int color);
int g_intfunPsCreatePen(DeviceState& d, int style, int width, int color, int join, int cap);
int g_intfunPsPatternSet(DeviceState& d, int fillCode, int foreColor, int backColor);
int g_intfunPsCreateFont(DeviceState& d, int height, int width, int escapement, int weight, int italic,
                         const std::string& family, int pitch);

// ---- Drawing ----------------------------------------------------------------------------------------
int g_intfunPsMoveToEx(DeviceState& d, int x, int y);
int g_intfunPsLineTo(DeviceState& d, int x, int y);
int g_intfunPsBeginPath(DeviceState& d);
int g_intfunPsEndPath(DeviceState& d);
int g_intfunPsDrawLine(DeviceState& d, int x1, int y1, int x2, int y2);
int g_intfunPsStroke(DeviceState& d);
int g_intfunPsStrokeAndFillPath(DeviceState& d);
int g_intfunPsRectangle(DeviceState& d, int left, int top, int right, int bottom);
int g_intfunPsEllipse(DeviceState& d, int left, int top, int right, int bottom);
int g_intfunPsArc(DeviceState& d, int l, int t, int r, int b, int xs, int ys, int xe, int ye);
int g_intfunPsPie(DeviceState& d, int l, int t, int r, int b, int xs, int ys, int xe, int ye);
int g_intfunPsChord(DeviceState& d, int l, int t, int r, int b, int xs, int ys, int xe, int ye);
int g_intfunPsPolyline(DeviceState& d, const tagPPoint* points, int count);
int g_intfunPsPolygon(DeviceState& d, const tagPPoint* points, int count);
int g_intfunPsPolyBezier(DeviceState& d, const tagPPoint* points, int count);
int g_intfunPsPolyBezierTo(DeviceState& d, const tagPPoint* points, int count);
// Shift-JIS text at (x, y), the current point of the font's cell; 1.
int g_intfunPsTextOut(DeviceState& d, int x, int y, const char* sjis, int count);
// Pictures from bottom-up rows: one bit per pixel, or 24-bit blue-green-red. 0, or -2 when the
// sizes, the stride or the data cannot describe a picture (nothing is written then).
int g_intfunPsDrawImage(DeviceState& d, int x, int y, int width, int height, int columns, int rows, int stride,
                        const unsigned char* bits);
int g_intfunPsDrawColorImage(DeviceState& d, int x, int y, int width, int height, int columns, int rows,
                             int stride, const unsigned char* bits);

}  // namespace rpt::device
