// The drawing surface of the engine and the designer: a device API in the shape of the classic
// Windows graphics interface, drawn with Qt 6's raster engine (QImage) or on any QPaintDevice.
//
// Handle rules
// - Device contexts, bitmaps, pens, brushes, fonts and regions are int32 handles: an index into one
//   process-wide table with a reuse count in the upper bits. 0, a freed handle and any value the
//   table never gave are refused (the call fails and draws nothing); a handle of the wrong kind
//   is refused likewise.
// - Stock objects (getStockObject) live for the process: deleting one succeeds and does nothing.
// - selectObject puts a pen, brush, font, bitmap or region into a DC and answers the object it
//   replaced (for a region: the region kind, the DC keeps its own copy). A bitmap can be selected
//   into one memory DC at a time, and only into a memory DC whose colour depth it matches or into
//   any memory DC when it is a 1-bit bitmap.
// - deleteObject refuses an object that is selected into a DC (answers false, the object stays);
//   select it out first. deleteDC frees the DC, never the objects selected into it.
// - A DC over a caller's QImage or QPaintDevice draws into it in place; the caller keeps the
//   device alive until deleteDC. Drawing is buffered in an open painter: flush(dc) (or deleteDC)
//   before the caller reads or paints the device itself.
// - One thread: the table has no locks, as the engine and the designer draw from one thread.
//
// Coordinates are device pixels (MM_TEXT). Colours are COLORREF values 0x00BBGGRR. Nothing is
// antialiased, text included, so every pixel is reproducible.
#pragma once

#include <cstdint>
#include <memory>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "platform/export.h"
#include "platform/pattern_source.h"

class QImage;
class QPaintDevice;

namespace rpt::platform::gdi {

using Handle = std::int32_t;
using ColorRef = std::uint32_t;

constexpr ColorRef rgb(int r, int g, int b) {
    return static_cast<ColorRef>((r & 0xFF) | ((g & 0xFF) << 8) | ((b & 0xFF) << 16));
}

struct Point {
    int x = 0;
    int y = 0;
};
struct Size {
    int cx = 0;
    int cy = 0;
};
struct Rect {
    int left = 0;
    int top = 0;
    int right = 0;
    int bottom = 0;
};

// --- Stock objects -------------------------------------------------------------------------
enum StockObject : int {
    kWhiteBrush = 0,
    kLightGrayBrush = 1,  // 192
    kGrayBrush = 2,       // 128
    kDarkGrayBrush = 3,   // 64
    kBlackBrush = 4,
    kNullBrush = 5,
    kWhitePen = 6,
    kBlackPen = 7,
    kNullPen = 8,
    kSystemFont = 13,
    kButtonFaceBrush = 15,  // the light grey of dialog faces
    kDefaultBitmap = 21,    // the 1 x 1 monochrome bitmap a new memory DC holds
};
// 0 for an unknown index.
RPT_PLATFORM_API Handle getStockObject(int index);

// --- Device contexts -----------------------------------------------------------------------
// The longest side, in pixels, of an image the designer lets a DC draw into on the screen: its
// surfaces and rulers keep their images within it, and drawing walks no further along an axis.
inline constexpr int kLongestSurfaceSide = 32767;

// A DC drawing into the caller's image in place. The image must be 32 bits per pixel
// (RGB32, ARGB32 or ARGB32_Premultiplied); 0 otherwise. dpi: its LOGPIXELSX and Y.
RPT_PLATFORM_API Handle createImageDC(QImage* image, int dpi = 96);
// A DC drawing through Qt's calls on any other paint device (a QPrinter, a PDF writer): a vector
// surface. Its resolution is the device's. Mix modes other than copy are refused there (overlays
// are never printed), as are the blits other than SRCCOPY and SRCAND, which becomes a colour key
// of pure white; pictures are handed over at no more than their own size.
RPT_PLATFORM_API Handle createPaintDeviceDC(QPaintDevice* device);
// Pages of a paged device (a printer): each page after the first starts a new sheet. 1 on
// success, 0 for a bad handle.
RPT_PLATFORM_API int startPage(Handle dc);
RPT_PLATFORM_API int endPage(Handle dc);
// A memory DC holding the 1 x 1 monochrome stock bitmap, with the resolution of `reference`
// (the screen's when reference is 0). 0 when reference is given and is not a DC.
RPT_PLATFORM_API Handle createCompatibleDC(Handle reference);
RPT_PLATFORM_API bool deleteDC(Handle dc);
// Ends buffered drawing so that the caller may read the DC's device.
RPT_PLATFORM_API void flush(Handle dc);

enum DeviceCap : int { kHorzRes = 8, kVertRes = 10, kBitsPixel = 12, kLogPixelsX = 88, kLogPixelsY = 90 };
// 0 for a bad handle or an unknown index.
RPT_PLATFORM_API int getDeviceCaps(Handle dc, int index);

// --- Recording surfaces ------------------------------------------------------------------
// A DC that draws nothing and records every call made on it with its arguments: for tests that
// check where drawing goes, and for a printed page that is played again in pieces (bands).
// - It has the resolution and size of `reference` (the screen's resolution and no size when
//   reference is 0; 0 when reference is given and is not a DC).
// - State setters and selectObject work as on any DC and answer the previous value; pens, brushes,
//   fonts and clip rectangles are recorded by value, so the caller may delete them at once.
//   A bitmap cannot be selected into it, and it is no source of blits (it has no pixels).
// - A blit into it keeps the source pixels as they were, and stretchDIBits the picture; both are
//   kept in an unnamed temporary file (in memory only when no file can be made), so a long
//   recording costs memory for its calls only.
RPT_PLATFORM_API Handle createRecordingDC(Handle reference);
// The calls recorded so far, one line each: the call's name and its arguments, as in
// "rectangle 1,2,3,4", "selectObject pen 0,1,0x0000FF" or "bitBlt 10,50,100,20 0x00CC0020".
// Empty for a DC that is not a recording.
RPT_PLATFORM_API std::vector<std::string> recordedCalls(Handle recording);
// Draws the recorded calls onto `dc`, every coordinate moved by (dx, dy); page starts and ends are
// not played. As after playing a metafile, the DC's objects and state are put back afterwards.
// Blits and pictures that fall outside the DC's surface are skipped. false for bad handles.
RPT_PLATFORM_API bool playRecording(Handle recording, Handle dc, int dx, int dy);

// --- Bitmaps -------------------------------------------------------------------------------
// bitsPerPixel 1 or 24; white when made. 0 for other depths, a side outside 1..32,767 or more
// than 256 MiB of pixels.
RPT_PLATFORM_API Handle createBitmap(int width, int height, int bitsPerPixel);
// A bitmap of the DC's depth: 1-bit when the DC holds a 1-bit bitmap, else 24-bit.
RPT_PLATFORM_API Handle createCompatibleBitmap(Handle dc, int width, int height);
// Width and height, {0, 0} for a bad handle.
RPT_PLATFORM_API Size bitmapSize(Handle bitmap);
// The bitmap's pixels as 24-bit blue-green-red rows, top-down, each padded to a multiple of 4
// bytes; empty for a bad handle.
RPT_PLATFORM_API std::vector<std::uint8_t> getDIBits24(Handle bitmap);

// --- Pens and brushes ----------------------------------------------------------------------
enum PenStyle : int {
    kPenSolid = 0,
    kPenDash = 1,        // 18 on, 6 off
    kPenDot = 2,         // 3 on, 3 off
    kPenDashDot = 3,     // 9, 6, 3, 6
    kPenDashDotDot = 4,  // 9, 3, 3, 3, 3, 3
    kPenNull = 5,
    kPenInsideFrame = 6,
};
// A cosmetic pen (width 0 or 1, any style) or a wide solid one (width > 1 draws solid, with round
// ends and joins). Styles outside 0..6 give 0.
RPT_PLATFORM_API Handle createPen(int style, int width, ColorRef color);

// Geometric pens: the style ORs one of the line styles above (solid to null) with these.
enum PenFlags : int {
    kPenGeometric = 0x10000,
    kPenEndRound = 0x000, kPenEndSquare = 0x100, kPenEndFlat = 0x200,
    kPenJoinRound = 0x0000, kPenJoinBevel = 0x1000, kPenJoinMiter = 0x2000,
};
// A pen of any width with its own ends and joins (geometric), or, without kPenGeometric, a
// one-pixel cosmetic pen. Dashes of a geometric pen scale with its width. 0 for unknown flags.
RPT_PLATFORM_API Handle extCreatePen(int style, int width, ColorRef color);

enum HatchStyle : int { kHatchHorizontal = 0, kHatchVertical = 1, kHatchFDiagonal = 2, kHatchBDiagonal = 3, kHatchCross = 4, kHatchDiagCross = 5 };
RPT_PLATFORM_API Handle createSolidBrush(ColorRef color);
// Hatch lines in `color` every 8 pixels from the brush origin; the gaps take the background
// colour when the background mode is opaque. Hatches outside 0..5 give 0.
RPT_PLATFORM_API Handle createHatchBrush(int hatch, ColorRef color);

// --- Objects -------------------------------------------------------------------------------
// The object replaced, or 0 when the DC or the object is refused.
RPT_PLATFORM_API Handle selectObject(Handle dc, Handle object);
RPT_PLATFORM_API bool deleteObject(Handle object);
// The object of that kind currently selected in the DC.
enum ObjectKind : int { kObjectPen = 1, kObjectBrush = 2, kObjectDc = 3, kObjectFont = 6, kObjectBitmap = 7, kObjectRegion = 8 };
RPT_PLATFORM_API Handle getCurrentObject(Handle dc, int kind);
// The kind of a live object, 0 for a bad handle.
RPT_PLATFORM_API int getObjectType(Handle object);

// --- State ---------------------------------------------------------------------------------
// Mix modes of pen and brush drawing with the pixels already there (1 = black ... 16 = white).
enum Rop2 : int {
    kR2Black = 1, kR2NotMergePen, kR2MaskNotPen, kR2NotCopyPen, kR2MaskPenNot, kR2Not, kR2XorPen, kR2NotMaskPen,
    kR2MaskPen, kR2NotXorPen, kR2Nop, kR2MergeNotPen, kR2CopyPen, kR2MergePenNot, kR2MergePen, kR2White,
};
enum BkMode : int { kTransparent = 1, kOpaque = 2 };
enum MapMode : int { kMmText = 1 };
enum ArcDirection : int { kCounterClockwise = 1, kClockwise = 2 };
enum StretchMode : int { kBlackOnWhite = 1, kWhiteOnBlack = 2, kColorOnColor = 3, kHalftone = 4 };
// How polygons and paths are filled where their outline crosses itself: alternately in and out,
// or wherever the outline winds round.
enum PolyFillMode : int { kAlternate = 1, kWinding = 2 };

// Each setter answers the previous value, 0 for a bad handle or a value out of range.
RPT_PLATFORM_API int setROP2(Handle dc, int rop2);
RPT_PLATFORM_API int setBkMode(Handle dc, int mode);
// Colours answer the previous colour, or 0xFFFFFFFF (CLR_INVALID) when refused.
inline constexpr ColorRef kInvalidColor = 0xFFFFFFFF;
RPT_PLATFORM_API ColorRef setBkColor(Handle dc, ColorRef color);
RPT_PLATFORM_API ColorRef setTextColor(Handle dc, ColorRef color);
RPT_PLATFORM_API int setMapMode(Handle dc, int mode);  // only MM_TEXT
RPT_PLATFORM_API int setArcDirection(Handle dc, int direction);
RPT_PLATFORM_API int setPolyFillMode(Handle dc, int mode);
RPT_PLATFORM_API int setStretchBltMode(Handle dc, int mode);
RPT_PLATFORM_API bool setBrushOrg(Handle dc, int x, int y);

// Rectangular regions. selectClipRgn with 0 removes the clip; the DC keeps a copy.
RPT_PLATFORM_API Handle createRectRgn(int left, int top, int right, int bottom);
RPT_PLATFORM_API bool selectClipRgn(Handle dc, Handle region);
// The DC's clip rectangle: true with it in `out` when the DC has one, false when it has none or
// the handle is bad.
RPT_PLATFORM_API bool getClipRect(Handle dc, Rect* out);

// --- Drawing -------------------------------------------------------------------------------
// Lines leave out their last pixel; Rectangle and Ellipse leave out the right and bottom edge.
RPT_PLATFORM_API bool moveTo(Handle dc, int x, int y);
RPT_PLATFORM_API bool lineTo(Handle dc, int x, int y);
RPT_PLATFORM_API bool rectangle(Handle dc, int left, int top, int right, int bottom);
RPT_PLATFORM_API bool ellipse(Handle dc, int left, int top, int right, int bottom);
// Polygon fills by the DC's fill mode (alternate at first) and closes itself; fewer than 2 points
// draw nothing.
RPT_PLATFORM_API bool polygon(Handle dc, std::span<const Point> points);
RPT_PLATFORM_API bool polyline(Handle dc, std::span<const Point> points);
// Arc, ArcTo, Pie and Chord run on the ellipse of the box from where the radial through (x1, y1)
// meets it to where the radial through (x2, y2) does, in the DC's arc direction; equal radials give
// the whole ellipse. ArcTo first draws a line from the current position to the arc's start and
// leaves the current position at its end. Pie adds the two radii, Chord the closing line; both
// are filled.
RPT_PLATFORM_API bool arc(Handle dc, int left, int top, int right, int bottom, int x1, int y1, int x2, int y2);
RPT_PLATFORM_API bool arcTo(Handle dc, int left, int top, int right, int bottom, int x1, int y1, int x2, int y2);
RPT_PLATFORM_API bool pie(Handle dc, int left, int top, int right, int bottom, int x1, int y1, int x2, int y2);
RPT_PLATFORM_API bool chord(Handle dc, int left, int top, int right, int bottom, int x1, int y1, int x2, int y2);
// Cubic Bezier curves: PolyBezier takes a start point and three points per curve, PolyBezierTo
// three points per curve from the current position (left at the last point). Other counts fail.
RPT_PLATFORM_API bool polyBezier(Handle dc, std::span<const Point> points);
RPT_PLATFORM_API bool polyBezierTo(Handle dc, std::span<const Point> points);

// Paths: between beginPath and endPath the figures and the text drawn on the DC are added to its
// path (text as glyph outlines) instead of drawn. strokeAndFillPath fills the path with the brush
// by the DC's fill mode, strokes it with the pen and discards it.
RPT_PLATFORM_API bool beginPath(Handle dc);
RPT_PLATFORM_API bool endPath(Handle dc);
RPT_PLATFORM_API bool strokeAndFillPath(Handle dc);
// The points of the finished path in device pixels, unrounded; empty when there is none.
struct PathPoint {
    double x = 0;
    double y = 0;
    enum Type : int { Move, Line, Curve } type = Move;  // Curve: control, control, end in turn
};
RPT_PLATFORM_API std::vector<PathPoint> getPath(Handle dc);

// Fills with a brush (not the selected one), without the pen and the mix mode.
RPT_PLATFORM_API bool fillRect(Handle dc, const Rect& rect, Handle brush);
// Inverts every pixel of the rectangle.
RPT_PLATFORM_API bool invertRect(Handle dc, const Rect& rect);

// --- Blits ---------------------------------------------------------------------------------
enum RasterOp : std::uint32_t {
    kSrcCopy = 0x00CC0020,
    kSrcPaint = 0x00EE0086,   // source OR destination
    kSrcAnd = 0x008800C6,     // source AND destination
    kSrcInvert = 0x00660046,  // source XOR destination
    kNotSrcCopy = 0x00330008,
    kDstInvert = 0x00550009,
    kPatCopy = 0x00F00021,
    kPatInvert = 0x005A0049,
    kBlackness = 0x00000042,
    kWhiteness = 0x00FF0062,
};
// Copies a rectangle from `src` (0 for the raster operations that take no source). A 1-bit source
// becomes the destination's text colour (0) and background colour (1); a colour source into a
// 1-bit destination gives white where it equals the source DC's background colour, else black.
RPT_PLATFORM_API bool bitBlt(Handle dst, int x, int y, int width, int height, Handle src, int srcX, int srcY, std::uint32_t rop);

// Packed DIBs: a 40-byte (or longer) header, the colour table (1, 4 and 8 bits per pixel) and the
// rows, bottom-up for a positive height, top-down for a negative one; 1, 4, 8, 16 (5-5-5), 24 and
// 32 bits per pixel, uncompressed. A DIB whose parts do not fit its length is refused and nothing
// is drawn.
//
// StretchDIBits draws the source rectangle (srcY counted from the picture's top) into the
// destination rectangle by the DC's stretch mode: HALFTONE averages the pixels each target pixel
// covers, BLACKONWHITE ANDs them (thin black lines survive), COLORONCOLOR takes one of them.
// Negative destination sizes mirror. Answers the rows of the picture, 0 when refused.
RPT_PLATFORM_API int stretchDIBits(Handle dc, int x, int y, int width, int height, int srcX, int srcY, int srcWidth,
                                   int srcHeight, std::span<const std::uint8_t> dib, std::uint32_t rop);
// Pixels as 32-bit values 0xFFRRGGBB, rows top-down of `width` values each, without padding: a
// raster surface's own layout, read and written without decoding a DIB.
// readPixels copies the rectangle at (x, y) of the DC's raster surface (a memory DC's bitmap or
// a caller's image) into `out`; what lies off the surface reads white. false for a DC without
// pixels (a recording or vector surface) or an `out` shorter than the rectangle.
RPT_PLATFORM_API bool readPixels(Handle dc, int x, int y, int width, int height, std::span<std::uint32_t> out);
// Copies such a picture onto the DC at (x, y) unscaled, as SRCCOPY does, inside the DC's clip.
// false for a recording DC (it keeps pictures as DIBs: draw them with stretchDIBits) or pixels
// shorter than the picture.
RPT_PLATFORM_API bool drawPixels(Handle dc, int x, int y, int width, int height,
                                 std::span<const std::uint32_t> pixels);
// Sets a bitmap's pixels from a DIB of the same size; the rows set, 0 when refused.
RPT_PLATFORM_API int setDIBits(Handle bitmap, std::span<const std::uint8_t> dib);
// A brush of a DIB's picture (1, 8 or 24 bits per pixel), repeating from the brush origin.
RPT_PLATFORM_API Handle createDIBPatternBrush(std::span<const std::uint8_t> dib);
// The same brush of a computed picture of 0xFFRRGGBB pixels: a rectangle whose rows each take at
// most one repeat of the picture is filled with the rows written straight into the target; any
// other fill takes the whole picture from the source once and shares it as it is. 0 past the size
// limits of a bitmap.
RPT_PLATFORM_API Handle createSourcePatternBrush(std::shared_ptr<const PatternSource> source);
// A brush of an 8 x 8 corner of a 1-bit bitmap: black bits in the DC's text colour, white ones
// in its background colour.
RPT_PLATFORM_API Handle createPatternBrush(Handle bitmap);
// Copies the source rectangle onto the parallelogram of points[0] (top-left), points[1]
// (top-right) and points[2] (bottom-left). With a 1-bit mask (0 for none) only the pixels whose
// mask bit is white are copied.
RPT_PLATFORM_API bool plgBlt(Handle dst, const Point points[3], Handle src, int srcX, int srcY, int width, int height,
                             Handle mask, int maskX, int maskY);

// --- Fonts and text ------------------------------------------------------------------------
inline constexpr int kFaceBytes = 32;  // the face field: 31 bytes of Shift-JIS and a terminator
struct LogFont {
    std::int32_t height = 0;      // > 0: the character cell, < 0: the em, 0: a default size
    std::int32_t width = 0;       // average character width, 0 for the face's own
    std::int32_t escapement = 0;  // tenths of a degree, counter-clockwise
    std::int32_t orientation = 0;
    std::int32_t weight = 0;      // 0 or 400 normal, 700 bold
    std::uint8_t italic = 0;
    std::uint8_t underline = 0;
    std::uint8_t strikeOut = 0;
    std::uint8_t charSet = 0;
    std::uint8_t outPrecision = 0;
    std::uint8_t clipPrecision = 0;
    std::uint8_t quality = 0;
    std::uint8_t pitchAndFamily = 0;
    char faceName[kFaceBytes] = {};  // Shift-JIS, zero-terminated
};
// 0 when no font can be made.
RPT_PLATFORM_API Handle createFontIndirect(const LogFont& font);

// Text at (x, y), the top-left of the first character's cell, in the text colour; the cell
// background takes the background colour when the mode is opaque. TextOutA reads Shift-JIS
// (code page 932): a code without a character shows the face's missing glyph and the rest draws.
// The user codes U+E000 to U+E757 come from the user-character font of the services table.
RPT_PLATFORM_API bool textOutA(Handle dc, int x, int y, std::string_view sjis);
RPT_PLATFORM_API bool textOutW(Handle dc, int x, int y, std::u16string_view text);
// Texts each at its own place, drawn exactly as TextOutA or TextOutW would draw them one after
// another, in one call: a line laid out character by character costs one call, not one a character.
struct PolyTextA {
    int x = 0, y = 0;
    std::string_view sjis;
};
struct PolyTextW {
    int x = 0, y = 0;
    std::u16string_view text;
};
RPT_PLATFORM_API bool polyTextOutA(Handle dc, std::span<const PolyTextA> texts);
RPT_PLATFORM_API bool polyTextOutW(Handle dc, std::span<const PolyTextW> texts);
// Advance width and cell height of the text in the selected font; false for a bad handle.
RPT_PLATFORM_API bool getTextExtentA(Handle dc, std::string_view sjis, Size* size);
RPT_PLATFORM_API bool getTextExtentW(Handle dc, std::u16string_view text, Size* size);
// The glyph indexes the text is drawn with in the selected font, one per character; empty for a
// bad handle. A face starting with "@" is the vertical-writing variant of the face after it: its
// double-byte characters take the face's vertical forms and are drawn turned a quarter turn to
// the left in their cells.
RPT_PLATFORM_API std::vector<std::uint32_t> glyphIndexesW(Handle dc, std::u16string_view text);

struct TextMetrics {
    int height = 0;
    int ascent = 0;
    int descent = 0;
    int internalLeading = 0;
    int externalLeading = 0;
    int aveCharWidth = 0;
    int maxCharWidth = 0;
    int charSet = 0;  // 128 when the face covers Japanese (a double-byte font), else 0
};
RPT_PLATFORM_API bool getTextMetrics(Handle dc, TextMetrics* metrics);

}  // namespace rpt::platform::gdi
