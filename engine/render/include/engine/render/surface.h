// The device calls of the engine's drawing, in the shape of the platform's device API. The back
// end reaches devices only through this interface, so the routing can be watched in tests and the
// platform's surface plugged in as one implementation.
#pragma once

#include <cstdint>
#include <memory>
#include <span>
#include <string_view>
#include <vector>

#include "platform/pattern_source.h"

namespace rpt::engine::render {

using Handle = std::int32_t;
using ColorRef = std::uint32_t;

struct Point {
    int x = 0;
    int y = 0;
};

struct Rect {
    int left = 0, top = 0, right = 0, bottom = 0;
};

// A text at its own place, one of several drawn in one call.
template <typename Char>
struct PlacedText {
    int x = 0, y = 0;
    std::basic_string_view<Char> text;
};

// Raster operations and modes with the platform's values.
inline constexpr std::uint32_t kSrcCopy = 0x00CC0020;
inline constexpr int kR2CopyPen = 13;
inline constexpr int kR2MergePenNot = 14;
inline constexpr int kTransparent = 1;
inline constexpr int kOpaque = 2;
inline constexpr int kMmText = 1;
inline constexpr int kCounterClockwise = 1;
inline constexpr int kBlackOnWhite = 1;
inline constexpr int kHalftone = 4;
inline constexpr int kLogPixelsX = 88;
inline constexpr int kLogPixelsY = 90;
inline constexpr int kWhiteBrush = 0;
inline constexpr int kWhitePen = 6;
inline constexpr int kNullBrush = 5;
inline constexpr int kNullPen = 8;
inline constexpr int kR2Not = 6;
inline constexpr int kPenGeometric = 0x10000;
inline constexpr int kPenEndSquare = 0x100, kPenEndFlat = 0x200;
inline constexpr int kPenJoinBevel = 0x1000, kPenJoinMiter = 0x2000;

struct LogFont {
    std::int32_t height = 0;
    std::int32_t width = 0;
    std::int32_t escapement = 0;
    std::int32_t weight = 0;
    std::uint8_t italic = 0;
    std::uint8_t charSet = 0;
    char faceName[32] = {};  // Shift-JIS, zero-terminated
};

// A top-down picture of 0xFFRRGGBB pixels, rows of `width` pixels with no padding. The pixels are
// never changed once made, so brushes and caches share them.
struct PixelPicture {
    int width = 0, height = 0;
    std::shared_ptr<const std::uint32_t[]> pixels;
};

// A picture computed where a fill needs it (the platform's own interface).
using PatternSource = rpt::platform::PatternSource;

class Surface {
public:
    virtual ~Surface() = default;

    // Device contexts, bitmaps and objects.
    virtual Handle createCompatibleDC(Handle reference) = 0;
    virtual bool deleteDC(Handle dc) = 0;
    // A bitmap of the DC's depth; bitsPerPixel 1 or 24 for createBitmap.
    virtual Handle createCompatibleBitmap(Handle dc, int width, int height) = 0;
    virtual Handle createBitmap(int width, int height, int bitsPerPixel) = 0;
    virtual int getDeviceCaps(Handle dc, int index) = 0;
    // false for a bad handle.
    virtual bool bitmapSize(Handle bitmap, int& width, int& height) = 0;
    // 24-bit blue-green-red rows, top-down, padded to 4 bytes; empty for a bad handle.
    virtual std::vector<std::uint8_t> getDIBits24(Handle bitmap) = 0;
    virtual Handle createPen(int style, int width, ColorRef color) = 0;
    // A geometric pen: the style ORs a line style with kPenGeometric and the end and join flags.
    // A device without them draws the plain pen of the line style.
    virtual Handle extCreatePen(int style, int width, ColorRef color) { return createPen(style & 0xFF, width, color); }
    virtual Handle createSolidBrush(ColorRef color) = 0;
    virtual Handle createHatchBrush(int hatch, ColorRef color) = 0;
    // A brush of an 8 x 8 corner of a one-bit bitmap: 0-bits in the DC's text colour, 1-bits in its
    // background colour.
    virtual Handle createPatternBrush(Handle bitmap) = 0;
    // A brush repeating a packed DIB's picture (40-byte header, colour table, rows; 1, 8 or 24 bits
    // per pixel) from the brush origin; 0 when the DIB is refused.
    virtual Handle createDIBPatternBrush(std::span<const std::uint8_t> dib) = 0;
    // The same brush of a computed picture; a device without its own takes the whole picture as a
    // 24-bit DIB (createPixelPatternBrush).
    virtual Handle createSourcePatternBrush(std::shared_ptr<const PatternSource> source);
    // The DIB pattern brush of a 32-bit picture.
    Handle createPixelPatternBrush(const PixelPicture& picture);
    // Sets a bitmap's pixels from a packed DIB of its size; the rows set, 0 when refused.
    virtual int setDIBits(Handle bitmap, std::span<const std::uint8_t> dib) = 0;
    virtual Handle createFontIndirect(const LogFont& font) = 0;
    virtual Handle getStockObject(int index) = 0;
    virtual Handle selectObject(Handle dc, Handle object) = 0;
    virtual bool deleteObject(Handle object) = 0;

    // State: each answers the previous value.
    virtual int setROP2(Handle dc, int rop2) = 0;
    virtual int setBkMode(Handle dc, int mode) = 0;
    virtual ColorRef setBkColor(Handle dc, ColorRef color) = 0;
    virtual ColorRef setTextColor(Handle dc, ColorRef color) = 0;
    virtual int setMapMode(Handle dc, int mode) = 0;
    virtual int setArcDirection(Handle dc, int direction) = 0;
    virtual int setStretchBltMode(Handle dc, int mode) = 0;
    // Alternate (1) or winding (2) filling of polygons and paths; the previous mode, 0 from a
    // device that fills alternately only.
    virtual int setPolyFillMode(Handle dc, int mode) {
        (void)dc, (void)mode;
        return 0;
    }
    virtual int selectClipRgn(Handle dc, Handle region) = 0;
    // Makes the rectangle the DC's clip region; null removes the clip. A recording keeps the
    // rectangle, so that a replay clips where it draws.
    virtual bool selectClipRect(Handle dc, const Rect* rect) = 0;
    virtual bool setBrushOrg(Handle dc, int x, int y) = 0;
    // The DC's clip rectangle; false when it has none. A device that keeps no clip has none.
    virtual bool clipRect(Handle dc, Rect& out) {
        (void)dc, (void)out;
        return false;
    }
    // The selected font's ascent and descent and a text's advance, in device pixels; false when
    // the device cannot measure.
    virtual bool textMetrics(Handle dc, int& ascent, int& descent) {
        (void)dc, (void)ascent, (void)descent;
        return false;
    }
    virtual bool textWidthW(Handle dc, std::u16string_view text, int& width) {
        (void)dc, (void)text, (void)width;
        return false;
    }

    // Drawing.
    virtual bool moveTo(Handle dc, int x, int y) = 0;
    virtual bool lineTo(Handle dc, int x, int y) = 0;
    virtual bool rectangle(Handle dc, int left, int top, int right, int bottom) = 0;
    virtual bool ellipse(Handle dc, int left, int top, int right, int bottom) = 0;
    // Arc, ArcTo, Pie and Chord: the bounding box, then the start and end radial points.
    enum class ArcShape { Arc, ArcTo, Pie, Chord };
    virtual bool arc(Handle dc, ArcShape shape, int left, int top, int right, int bottom, int x1, int y1, int x2,
                     int y2) = 0;
    enum class PolyShape { Polygon, Polyline, PolyBezier, PolyBezierTo };
    virtual bool poly(Handle dc, PolyShape shape, std::span<const Point> points) = 0;
    virtual bool textOutA(Handle dc, int x, int y, std::string_view sjis) = 0;
    virtual bool textOutW(Handle dc, int x, int y, std::u16string_view text) = 0;
    // Texts each at its own place, as the text calls above one after another would draw them.
    virtual bool polyTextOutA(Handle dc, std::span<const PlacedText<char>> texts) {
        bool ok = true;
        for (const auto& t : texts) ok = textOutA(dc, t.x, t.y, t.text) && ok;
        return ok;
    }
    virtual bool polyTextOutW(Handle dc, std::span<const PlacedText<char16_t>> texts) {
        bool ok = true;
        for (const auto& t : texts) ok = textOutW(dc, t.x, t.y, t.text) && ok;
        return ok;
    }
    enum class PathCall { Begin, End, StrokeAndFill };
    virtual bool path(Handle dc, PathCall call) = 0;
    virtual bool playEnhMetaFile(Handle dc, Handle metafile, int left, int top, int right, int bottom) = 0;
    // 24-bit top-down pixel data of srcW x srcH stretched to the destination rectangle.
    virtual int stretchDIBits(Handle dc, int x, int y, int width, int height, std::span<const std::uint8_t> bits,
                              int srcW, int srcH, std::uint32_t rop) = 0;
    virtual bool bitBlt(Handle dst, int x, int y, int width, int height, Handle src, int srcX, int srcY,
                        std::uint32_t rop) = 0;
    // Parallelogram blit: three destination points (top-left, top-right, bottom-left) from a source
    // rectangle, through an optional 1-bit mask.
    virtual bool plgBlt(Handle dst, const Point points[3], Handle src, int srcX, int srcY, int width, int height,
                        Handle mask, int maskX, int maskY) = 0;
    // 32-bit pixels 0xFFRRGGBB, rows top-down of `width` values: read from and put onto a raster
    // surface without a memory DC or a DIB in between. readPixels copies the DC's w x h rectangle
    // at (x, y), white where it lies off the surface; drawPixels copies a picture onto the DC at
    // (x, y) unscaled, as SRCCOPY. A device without them reads through a memory DC and a blit and
    // draws a 24-bit DIB; false when the DC has no pixels or a buffer is short.
    virtual bool readPixels(Handle dc, int x, int y, int width, int height, std::span<std::uint32_t> out);
    virtual bool drawPixels(Handle dc, int x, int y, int width, int height, std::span<const std::uint32_t> pixels);
    // Fills the rectangle (right and bottom excluded) with a brush that need not be selected,
    // without the pen and the mix mode; inverts every pixel of it. A device without them gets the
    // same through a rectangle under a null pen.
    virtual bool fillRect(Handle dc, const Rect& rect, Handle brush);
    virtual bool invertRect(Handle dc, const Rect& rect);

    // Printer pages.
    virtual int startPage(Handle dc) = 0;
    virtual int endPage(Handle dc) = 0;

    // A DC that records the calls made on it; 0 when none can be made. replay draws what it
    // recorded so far into `dc`, shifted by (dx, dy).
    virtual Handle createRecordingDC(Handle reference) = 0;
    virtual bool replay(Handle recording, Handle dc, int dx, int dy) = 0;
};

// The process-wide surface the back end draws on. Tests install their own for as long as a
// SurfaceOverride lives.
Surface& surface();
class SurfaceOverride {
public:
    explicit SurfaceOverride(Surface& replacement);
    ~SurfaceOverride();
    SurfaceOverride(const SurfaceOverride&) = delete;
    SurfaceOverride& operator=(const SurfaceOverride&) = delete;

private:
    Surface* previous_;
};

// A pen made and selected into a DC for as long as this lives, then put back and deleted.
class SelectedPen {
public:
    SelectedPen(Handle dc, int style, int width, ColorRef color) : dc_(dc) {
        pen_ = surface().createPen(style, width, color);
        if (pen_) previous_ = surface().selectObject(dc_, pen_);
    }
    ~SelectedPen() {
        if (!pen_) return;
        if (previous_) surface().selectObject(dc_, previous_);
        surface().deleteObject(pen_);
    }
    SelectedPen(const SelectedPen&) = delete;
    SelectedPen& operator=(const SelectedPen&) = delete;
    bool made() const { return pen_ != 0; }

private:
    Handle dc_;
    Handle pen_ = 0;
    Handle previous_ = 0;
};

}  // namespace rpt::engine::render
