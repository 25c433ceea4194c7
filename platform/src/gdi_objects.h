// The objects behind the device API's handles and the table that owns them (see gdi.h for the
// handle rules).
#pragma once

#include <QFont>
#include <QImage>
#include <QPainter>
#include <QPainterPath>
#include <QRawFont>

#include <memory>
#include <optional>
#include <unordered_map>
#include <vector>

#include "platform/gdi.h"

namespace rpt::platform::gdi::detail {

struct Object {
    explicit Object(int k) : kind(k) {}
    virtual ~Object() = default;
    int kind;
    int selectCount = 0;  // DCs this object is selected into
    std::uint64_t serial = 0;  // unique for the life of the process (set by add)
};

struct Pen : Object {
    Pen() : Object(kObjectPen) {}
    int style = kPenSolid;
    int width = 0;
    ColorRef color = 0;
    bool geometric = false;  // own width, ends and joins
    Qt::PenCapStyle cap = Qt::RoundCap;
    Qt::PenJoinStyle join = Qt::RoundJoin;
};

struct Brush : Object {
    Brush() : Object(kObjectBrush) {}
    enum Kind { Solid, Hatch, Null, Pattern, MonoPattern } type = Solid;
    int hatch = 0;
    ColorRef color = 0;
    // RGB32; for MonoPattern black and white, coloured when used. A brush with a source has none
    // until a fill needs the whole picture (brushPicture).
    mutable QImage pattern;
    std::shared_ptr<const PatternSource> source;
    // A Pattern brush's picture repeated to a tile of some width and height: a picture a pixel or
    // two across (a gradient's column or row) fills many times faster as a wider tile, and the
    // tiling looks the same. Made on the first fill that needs it (fillPicture).
    mutable QImage fillTile;
    mutable bool tileMade = false;
};

struct Bitmap : Object {
    Bitmap() : Object(kObjectBitmap) {}
    QImage image;  // RGB32; a 1-bit bitmap holds only black and white
    int bitsPerPixel = 24;
};

struct Region : Object {
    Region() : Object(kObjectRegion) {}
    Rect rect;
};

class VerticalForms;

struct Font : Object {
    Font() : Object(kObjectFont) {}
    LogFont log;
    QFont qfont;
    QRawFont raw;       // the face at the em
    QRawFont fallback;  // for characters the face lacks (not user characters): the Japanese Gothic
    QRawFont userChars; // the user-character font at the em, when the services table names one
    double scaleX = 1.0;  // from the record's average width
    int ascent = 0;     // the cell above and below the baseline, whole pixels
    int descent = 0;
    // An "@" face: its double-byte characters take their vertical forms and are turned a quarter
    // turn to the left in their cells, so that a line turned to run downwards shows them upright.
    bool vertical = false;
    std::shared_ptr<VerticalForms> verticalForms;
    // What each character drawn so far resolved to; the faces above are fixed for the font's life.
    struct Glyph {
        std::uint8_t face = 0;  // 0 raw, 1 fallback, 2 userChars
        bool turned = false;
        quint32 index = 0;
        int advance = 0;
    };
    std::unordered_map<char16_t, Glyph> glyphs;
};

// The calls of a recording DC (gdi_recording.cpp).
struct Recording;
struct RecordingDeleter {
    void operator()(Recording* r) const;
};

struct Dc : Object {
    Dc() : Object(kObjectDc) {}
    ~Dc() override;
    QImage* image = nullptr;  // the raster surface: the caller's image or the selected bitmap's
    QPaintDevice* vector = nullptr;  // or a device drawn through Qt's calls (printer, PDF)
    bool memory = false;
    int dpiX = 96;
    int dpiY = 96;
    Handle pen = 0;
    Handle brush = 0;
    Handle font = 0;
    Handle bitmap = 0;
    int rop2 = kR2CopyPen;
    int bkMode = kOpaque;
    ColorRef bkColor = 0xFFFFFF;
    ColorRef textColor = 0;
    int arcDirection = kCounterClockwise;
    int polyFillMode = kAlternate;
    int stretchMode = kBlackOnWhite;
    Point brushOrg;
    Point position;
    int styleOffset = 0;
    int pagesStarted = 0;  // where the dash pattern of the current line has got to
    std::optional<Rect> clip;
    // Between beginPath and endPath figures go into the path instead of onto the surface.
    bool pathOpen = false;
    bool pathDone = false;
    QPainterPath path;

    // The open painter and what it was last given, so that unchanged state is not set again.
    std::unique_ptr<QPainter> painter;
    bool penDirty = true;
    bool brushDirty = true;
    bool clipDirty = true;

    // Set for a recording DC, which has no surface.
    std::unique_ptr<Recording, RecordingDeleter> recording;
    // A device the DC owns (a printer), released after the painter has ended.
    std::unique_ptr<QPaintDevice> ownedDevice;
};

// The process-wide table.
Handle add(std::unique_ptr<Object> object);
Object* find(Handle h);
template <class T>
T* get(Handle h, int kind) {
    Object* o = find(h);
    return o && o->kind == kind ? static_cast<T*>(o) : nullptr;
}
inline Dc* dcOf(Handle h) { return get<Dc>(h, kObjectDc); }
bool isStock(Handle h);
void remove(Handle h);

// The DC's painter, opened on its surface; nullptr when it has none.
QPainter* painterOf(Dc& dc);
void endPainter(Dc& dc);

QColor toQColor(ColorRef c);

// Shared by the drawing files (gdi.cpp, gdi_paths.cpp).
// With brushLater, a brush whose picture is computed and not made yet is left for the caller to
// set (setFigureBrush) when Qt is to fill with it; the DC's brush then stays dirty.
QPainter* figurePainter(Handle h, Dc** out = nullptr, bool brushLater = false);
// Hands the DC's brush and brush origin to its painter.
void setFigureBrush(Dc& dc, QPainter& p);
void strokeSegment(Dc& dc, QPainter& p, Point a, Point b);
QRectF figureBox(int left, int top, int right, int bottom);
QPolygon toQPolygon(std::span<const Point> points);
bool isCosmetic(const Pen* pen);
ColorRef surfaceColor(const Dc& dc, ColorRef c);
// A Pattern brush's picture, taken from its source on first use; null when it cannot be made.
const QImage& brushPicture(const Brush& brush);
// What a Pattern brush fills with: its picture, or the picture widened to a tile when it is narrow
// or short.
const QImage& fillPicture(const Brush& brush);
// A DC over a 1-bit bitmap.
bool isMonoSurface(const Dc& dc);
// Fills a figure box (figureBox's) with the DC's pattern brush by copying the picture into the
// DC's image, as Qt would fill it; false, having drawn nothing, when the brush, mix mode, painter
// or surface asks for Qt's own fill.
bool copyPatternFill(Dc& dc, QPainter& p, const QRectF& box);
// The DC's painter with its clip set, for drawing that ignores pen, brush and mix mode.
QPainter* plainPainter(Dc& dc);
// Puts a piece of picture at `at` by a raster operation (gdi.h's RasterOp values that take a
// source); on a vector surface as drawOnVector allows. false when refused.
bool blitImage(Dc& dst, QPoint at, QImage piece, std::uint32_t rop);
// Draws a picture (ARGB32: alpha 0 where a mask left it out) onto the parallelogram of the three
// points.
bool drawParallelogram(Dc& dst, const Point points[3], const QImage& piece);
// A copy of a pen, brush or font, not in the table.
std::unique_ptr<Object> cloneObject(const Object& object);

// Qt's fill rule for the DC's fill mode.
inline Qt::FillRule fillRule(const Dc& dc) { return dc.polyFillMode == kWinding ? Qt::WindingFill : Qt::OddEvenFill; }

// The surface Qt paints on.
inline QPaintDevice* deviceOf(const Dc& dc) { return dc.image ? static_cast<QPaintDevice*>(dc.image) : dc.vector; }
// A vector surface takes only the plain mix modes: overlays are never printed.
inline bool mixRefused(const Dc& dc) { return dc.vector && dc.rop2 != kR2CopyPen && dc.rop2 != kR2Nop; }
// The DC when a path is open in it, else nullptr.
inline Dc* pathDc(Handle h) {
    Dc* dc = dcOf(h);
    return dc && dc->pathOpen ? dc : nullptr;
}

}  // namespace rpt::platform::gdi::detail
