// Device operations on the PDF writer or the PostScript writer. Setters compare with the cache and
// pass a change on only while a document is open; drawing operations go straight to the writer.
#include "device/device.h"

#include <climits>

#include "device/printps.h"
#include "pdf/pdffunc.h"

namespace rpt::device {
namespace {

using namespace rpt::pdf;

// The four predicates gate everything below. The two with passOn also need docOpen and guard the
// setters, so a value set with no document open is only cached. Drawing calls use isPdf and isPs,
// which ignore docOpen, so their callers must know that a page is ready. A PDF job without a
// writer fails isPdf, and most calls then do nothing. At most one back end can match, since both
// tests read the same deviceKind.
bool passOn(const DeviceState& d) { return d.docOpen && d.deviceKind == kDevicePdf && d.writer; }
bool isPdf(const DeviceState& d) { return d.deviceKind == kDevicePdf && d.writer; }
bool isPs(const DeviceState& d) { return d.deviceKind == kDevicePostScript; }
bool passOnPs(const DeviceState& d) { return d.docOpen && isPs(d); }

// Reinterprets the array in place without copying. The assertion compares sizes only, so the two
// structs must also keep the same member types and order.
const pdf::tagPPoint* asPdfPoints(const tagPPoint* p) {
    static_assert(sizeof(tagPPoint) == sizeof(pdf::tagPPoint));
    return reinterpret_cast<const pdf::tagPPoint*>(p);
}

}  // namespace

// The cache is written before the document test. A mode set before the document opens is stored
// and 0 returned; g_intfunStartPage then clears the known flag, so repeating the same mode on the
// page does reach the writer.
int g_intfunSetBkMode(DeviceState& d, int mode) {
    if (d.known.backMode && d.backMode == mode) return 0;
    d.backMode = mode;
    d.known.backMode = true;
    if (passOnPs(d)) return g_intfunPsSetBkMode(d, mode);
    return passOn(d) ? PdfLib_set_BackMode(d.writer, mode) : 0;
}

// The backColor compared here is also overwritten by g_intfunPatternSet, so a background colour
// repeated after a pattern with another back colour counts as a change. Writer results are dropped
// and 0 is returned.
int g_intfunSetBkColor(DeviceState& d, int color) {
    if (d.known.backColor && d.backColor == color) return 0;
    d.backColor = color;
    d.known.backColor = true;
    if (passOnPs(d)) g_intfunPsSetBkColor(d, color);
    if (passOn(d)) PdfLib_set_BackColor(d.writer, color);
    return 0;
}

int g_intfunSetTextColor(DeviceState& d, int color) {
    if (d.known.textColor && d.textColor == color) return 0;
    d.textColor = color;
    d.known.textColor = true;
    // PostScript returns before foreColor is touched; only the PDF path below shares that value
    // with the text colour.
    if (passOnPs(d)) return g_intfunPsSetTextColor(d, color);
    if (!passOn(d)) return 0;
    PdfLib_set_TextColor(d.writer, color);
    const int r = PdfLib_set_ForeColor(d.writer, color);
    // The writer's fore colour has just changed, so the cache must follow. Otherwise a pen of the
    // earlier colour would match in g_intfunCreatePen and its lines would take the text colour.
    d.foreColor = color;
    return r;
}

int g_intfunSetTextOutlineColor(DeviceState& d, int color) {
    if (d.known.outlineColor && d.outlineColor == color) return 0;
    d.outlineColor = color;
    d.known.outlineColor = true;
    return passOn(d) ? PdfLib_set_TextOutlineColor(d.writer, color) : 0;
}

// For 3 units the PDF result is 4, which the writer strokes at 3; PostScript gets 3. For 0 the
// results are 1 and 0. INT_MAX is returned unchanged because adding 1 would overflow.
int penWidthForStroke(const DeviceState& d, int units) {
    if (units <= 0) return isPs(d) ? 0 : 1;
    return isPdf(d) && units < INT_MAX ? units + 1 : units;
}

int g_intfunCreatePen(DeviceState& d, int style, int width, int color, int join, int cap) {
    // foreColor is shared with patterns and PDF text. After a black pen and a pattern with a red
    // fore colour, asking for the same black pen misses the cache and all five attributes are sent
    // again, which restores the colour.
    if (d.known.pen && d.penStyle == style && d.penWidth == width && d.foreColor == color && d.lineJoin == join && d.lineCap == cap)
        return 0;
    d.penStyle = style;
    d.penWidth = width;
    d.foreColor = color;
    d.lineJoin = join;
    d.lineCap = cap;
    d.known.pen = true;
    if (passOnPs(d)) return g_intfunPsCreatePen(d, style, width, color, join, cap);
    if (!passOn(d)) return 0;
    PdfLib_set_LineCap(d.writer, cap);
    PdfLib_set_LineJoin(d.writer, join);
    PdfLib_set_ForeColor(d.writer, color);
    PdfLib_set_LineWidth(d.writer, width);
    return PdfLib_set_LineStyle(d.writer, style);
}

int g_intfunPatternSet(DeviceState& d, int fillCode, int foreColor, int backColor) {
    // Rewritten before the comparison, so that code 12 and code 1 with fore colour 0 are one cache
    // entry. A request of 12 with any fore colour is stored as 1 and 0, and g_intfunGetPattern
    // reports those values.
    if (fillCode == 12) {  // the designer's solid black
        fillCode = 1;
        foreColor = 0;
    }
    if (d.known.fill && d.fillCode == fillCode && d.foreColor == foreColor && d.backColor == backColor) return 0;
    d.fillCode = fillCode;
    d.foreColor = foreColor;
    d.backColor = backColor;
    d.known.fill = true;
    if (passOnPs(d)) return g_intfunPsPatternSet(d, fillCode, foreColor, backColor);
    if (!passOn(d)) return 0;
    PdfLib_set_FillPattern(d.writer, fillCode);
    PdfLib_set_ForeColor(d.writer, foreColor);
    return PdfLib_set_BackColor(d.writer, backColor);
}

int g_intfunGetBkMode(const DeviceState& d) { return d.backMode; }
int g_intfunGetTextColor(const DeviceState& d) { return d.textColor; }
int g_intfunGetBkColor(const DeviceState& d) { return d.backColor; }

// Null pointers are skipped, so a caller can ask for some values only. The colour is the shared
// foreColor: after a pattern was set it is the pattern's, not the last pen's.
int g_intfunGetPen(const DeviceState& d, int* style, int* width, int* color, int* join, int* cap) {
    if (style) *style = d.penStyle;
    if (width) *width = d.penWidth;
    if (color) *color = d.foreColor;
    if (join) *join = d.lineJoin;
    if (cap) *cap = d.lineCap;
    return 0;
}

int g_intfunGetPattern(const DeviceState& d, int* fillCode, int* foreColor, int* backColor) {
    if (fillCode) *fillCode = d.fillCode;
    if (foreColor) *foreColor = d.foreColor;
    if (backColor) *backColor = d.backColor;
    return 0;
}

// Clears the flags but keeps the values, so the getters still answer with the last settings while
// the next setter of each kind passes its value on even if it is unchanged.
void forgetCachedState(DeviceState& d) { d.known = {}; }

int g_intfunMoveToEx(DeviceState& d, int x, int y, void*) {
    if (isPdf(d)) PdfLib_MoveToEx(d.writer, x, y);
    else if (isPs(d)) g_intfunPsMoveToEx(d, x, y);
    d.currentX = x;
    d.currentY = y;
    return 1;
}

int g_intfunLineTo(DeviceState& d, int x, int y) {
    if (isPdf(d)) PdfLib_LineTo(d.writer, x, y);
    else if (isPs(d)) g_intfunPsLineTo(d, x, y);
    d.currentX = x;
    d.currentY = y;
    return 1;
}

// On the PDF path the line is stroked at once and the writer's result returned. currentX and
// currentY keep their old values, unlike after g_intfunLineTo.
int g_intfunDrawLine(DeviceState& d, int x1, int y1, int x2, int y2) {
    if (isPs(d)) return g_intfunPsDrawLine(d, x1, y1, x2, y2);
    if (!isPdf(d)) return 0;
    PdfLib_MoveToEx(d.writer, x1, y1);
    PdfLib_LineTo(d.writer, x2, y2);
    return PdfLib_Stroke(d.writer);
}

int g_intfunRectangle(DeviceState& d, int left, int top, int right, int bottom) {
    if (isPdf(d)) PdfLib_DrawBox(d.writer, left, top, right, bottom, 0, 0);
    else if (isPs(d)) g_intfunPsRectangle(d, left, top, right, bottom);
    return 1;
}

int g_intfunEllipse(DeviceState& d, int left, int top, int right, int bottom) {
    if (isPdf(d)) PdfLib_DrawEllipse(d.writer, left, top, right, bottom);
    else if (isPs(d)) g_intfunPsEllipse(d, left, top, right, bottom);
    return 1;
}

// The PDF writer takes the kind as a number, while PostScript has a function for each: 1 arc, 2
// pie, anything else chord.
static int arcOf(DeviceState& d, int kind, int l, int t, int r, int b, int xs, int ys, int xe, int ye) {
    if (isPdf(d)) {
        PdfLib_DrawArc(d.writer, kind, 0, l, t, r, b, xs, ys, xe, ye);
    } else if (isPs(d)) {
        if (kind == 1) g_intfunPsArc(d, l, t, r, b, xs, ys, xe, ye);
        else if (kind == 2) g_intfunPsPie(d, l, t, r, b, xs, ys, xe, ye);
        else g_intfunPsChord(d, l, t, r, b, xs, ys, xe, ye);
    }
    return 1;
}

int g_intfunArc(DeviceState& d, int l, int t, int r, int b, int xs, int ys, int xe, int ye) {
    return arcOf(d, 1, l, t, r, b, xs, ys, xe, ye);
}
int g_intfunPie(DeviceState& d, int l, int t, int r, int b, int xs, int ys, int xe, int ye) {
    return arcOf(d, 2, l, t, r, b, xs, ys, xe, ye);
}
int g_intfunChord(DeviceState& d, int l, int t, int r, int b, int xs, int ys, int xe, int ye) {
    return arcOf(d, 3, l, t, r, b, xs, ys, xe, ye);
}

int g_intfunPolygon(DeviceState& d, const tagPPoint* p, int n) {
    if (isPdf(d)) PdfLib_Polygon(d.writer, asPdfPoints(p), n);
    else if (isPs(d)) g_intfunPsPolygon(d, p, n);
    return 1;
}

int g_intfunPolyline(DeviceState& d, const tagPPoint* p, int n) {
    if (isPdf(d)) PdfLib_Polyline(d.writer, asPdfPoints(p), n);
    else if (isPs(d)) g_intfunPsPolyline(d, p, n);
    // An empty list has no last point; without this test p[n - 1] would read before the array.
    // Otherwise the last point becomes the cached position.
    if (n > 0) {
        d.currentX = p[n - 1].x;
        d.currentY = p[n - 1].y;
    }
    return 1;
}

int g_intfunPolyBezier(DeviceState& d, const tagPPoint* p, int n) {
    if (isPdf(d)) PdfLib_PolyBezier(d.writer, asPdfPoints(p), n);
    else if (isPs(d)) g_intfunPsPolyBezier(d, p, n);
    return 1;
}

int g_intfunPolyBezierTo(DeviceState& d, const tagPPoint* p, int n) {
    if (isPdf(d)) PdfLib_PolyBezierTo(d.writer, asPdfPoints(p), n);
    else if (isPs(d)) g_intfunPsPolyBezierTo(d, p, n);
    if (n > 0) {
        d.currentX = p[n - 1].x;
        d.currentY = p[n - 1].y;
    }
    return 1;
}

int g_intfunBeginPath(DeviceState& d) {
    if (isPdf(d)) PdfLib_BeginPath(d.writer);
    else if (isPs(d)) g_intfunPsBeginPath(d);
    return 1;
}

// Nothing is sent to the PDF writer here; only PostScript has a call for the end of a path.
int g_intfunEndPath(DeviceState& d) {
    if (isPs(d)) g_intfunPsEndPath(d);
    return 1;
}

int g_intfunStrokeAndFillPath(DeviceState& d) {
    if (isPdf(d)) PdfLib_StrokeAndFillPath(d.writer);
    else if (isPs(d)) g_intfunPsStrokeAndFillPath(d);
    return 1;
}

int g_intfunStroke(DeviceState& d) {
    if (isPdf(d)) PdfLib_Stroke(d.writer);
    else if (isPs(d)) g_intfunPsStroke(d);
    return 1;
}

int g_intfunStartDoc(DeviceState& d, const char* title) {
    // The PostScript header carries no title; its document start sets the first page up as well.
    if (isPs(d)) return g_intfunPsStartDoc(d);
    return isPdf(d) ? PdfLib_StartDoc(d.writer, title) : 0;
}

int g_intfunStartPage(DeviceState& d) {
    // Cleared ahead of the device tests, so the configuration file is looked at again on each page
    // whichever back end is in use.
    d.configCache.checkedThisPage = false;
    if (isPs(d)) {
        // Each page restores the PostScript state at its end: pen, colours and font are set anew.
        forgetCachedState(d);
        return g_intfunPsStartPage(d);
    }
    if (!isPdf(d)) return 0;
    // The page's result is kept because the drawing object is opened after it; g_intfunEndPage
    // closes the two in reverse order.
    const int r = PdfLib_StartPage(d.writer);
    PdfLib_StartDrawObj(d.writer);
    // The writer starts every page with its own defaults.
    forgetCachedState(d);
    return r;
}

int g_intfunEndPage(DeviceState& d) {
    if (isPs(d)) return g_intfunPsEndPage(d);
    if (!isPdf(d)) return 0;
    // The title is handed over before the page closes, then cleared so that the next page does not
    // inherit it. A page without a title passes an empty string.
    PdfLib_set_PageTitle(d.writer, d.pageTitle.c_str());
    d.pageTitle.clear();
    PdfLib_EndDrawObj(d.writer);
    return PdfLib_EndPage(d.writer);
}

int g_intfunEndDoc(DeviceState& d) {
    if (isPs(d)) return g_intfunPsEndDoc(d);
    return isPdf(d) ? PdfLib_EndDoc(d.writer) : 0;
}

// Reports 0 whatever the back end returns, also when there is no writer to abort.
int g_intfunAbortDoc(DeviceState& d) {
    if (isPs(d)) g_intfunPsAbortDoc(d);
    if (isPdf(d)) PdfLib_AbortDoc(d.writer);
    return 0;
}

// A result of 0 does not prove that a picture was drawn: other devices return it without drawing.
// On PostScript, -2 for unusable sizes or data comes back unchanged.
int g_intfunDrawImage(DeviceState& d, int mode, int x, int y, int width, int height, int columns, int rows,
                      int stride, const unsigned char* bits) {
    if (!isPs(d)) return 0;  // pictures reach the PDF writer directly
    if (mode == 1) return g_intfunPsDrawImage(d, x, y, width, height, columns, rows, stride, bits);
    return g_intfunPsDrawColorImage(d, x, y, width, height, columns, rows, stride, bits);
}

}  // namespace rpt::device
