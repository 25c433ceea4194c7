// Device contexts, bitmaps, pens, brushes, regions, device state and the drawing calls, on Qt's
// raster engine. The pixel rules are the classic ones: lines leave out their last pixel, closed
// figures leave out their right and bottom edge, and every mix mode works on the raw pixels.
#include <QGuiApplication>
#include <QPagedPaintDevice>
#include <QScreen>

#include <algorithm>
#include <cstring>
#include <unordered_map>

#include "gdi_dib.h"
#include "gdi_recording.h"
#include "gdi_objects.h"
#include "platform/services.h"

namespace rpt::platform::gdi {

using namespace detail;

namespace detail {

namespace {

// The DC that holds an open painter on each device: Qt allows one painter per device.
std::unordered_map<const QPaintDevice*, Dc*>& openPainters() {
    // The map is allocated once and not destroyed, so a DC that dies while statics are being torn
    // down at program exit can still look itself up in endPainter.
    static auto* m = new std::unordered_map<const QPaintDevice*, Dc*>;
    return *m;
}

}  // namespace

// A ColorRef holds red in its lowest byte and blue in its third, the reverse of QRgb: 0x0000FF
// gives QColor(255, 0, 0), pure red. The top byte is ignored.
QColor toQColor(ColorRef c) { return QColor(c & 0xFF, (c >> 8) & 0xFF, (c >> 16) & 0xFF); }

// Ends the DC's painter and gives the device free for another DC. The map entry is found through
// deviceOf(dc), so this has to run while the DC still points at the device the painter was opened
// on; selectObject therefore calls it before it swaps the bitmap. Without an open painter it does
// nothing, so it may be called twice.
void endPainter(Dc& dc) {
    if (!dc.painter) return;
    dc.painter->end();
    dc.painter.reset();
    auto& open = openPainters();
    auto it = open.find(deviceOf(dc));
    if (it != open.end() && it->second == &dc) open.erase(it);
}

// Hands out the DC's painter, opening it at the first drawing call and keeping it for the
// following ones. The pointer lasts until endPainter runs for this DC, which also happens when
// another DC on the same device asks for its own painter, so callers fetch it anew for each call
// and do not store it.
QPainter* painterOf(Dc& dc) {
    if (dc.painter) return dc.painter.get();
    QPaintDevice* device = deviceOf(dc);
    if (!device || (dc.image && dc.image->isNull())) return nullptr;
    auto& open = openPainters();
    // Another DC drawing on the same device loses its painter here, as a second begin() on the
    // device would fail. endPainter erases the entry, so the iterator must not be used after this
    // line. The other DC opens a fresh painter when it next draws.
    if (auto it = open.find(device); it != open.end()) endPainter(*it->second);
    auto p = std::make_unique<QPainter>();
    if (!p->begin(device)) return nullptr;
    p->setRenderHint(QPainter::Antialiasing, false);
    p->setRenderHint(QPainter::TextAntialiasing, false);
    p->setRenderHint(QPainter::SmoothPixmapTransform, false);
    dc.painter = std::move(p);
    // A new painter has Qt's default pen, brush and clip, not the DC's. Setting all the flags
    // makes figurePainter and plainPainter load the DC's state into it before it is used.
    dc.penDirty = dc.brushDirty = dc.clipDirty = true;
    open[device] = &dc;
    return dc.painter.get();
}

// The painter is ended first, while the device it draws on is still named by the DC. Then the
// objects selected here are released: each one's selectCount goes down by one, which lets
// deleteObject accept it again. Handles that no longer resolve are skipped.
Dc::~Dc() {
    endPainter(*this);
    for (Handle h : {pen, brush, font, bitmap})
        if (Object* o = find(h)) --o->selectCount;
}

}  // namespace detail

namespace detail {

// Both limits are needed: a picture of 32767 by 32767 passes the side limit but would take about 4
// GiB at four bytes a pixel.
constexpr int kMaxSide = 32767;
// 256 MiB, or 67,108,864 pixels at four bytes each, for example 8192 by 8192.
constexpr std::int64_t kMaxBitmapBytes = std::int64_t{256} << 20;

// A colour as a 1-bit surface keeps it: black or white, whichever is nearer.
ColorRef toMono(ColorRef c) {
    // The three channels count equally, and the limit is an average of 128, a sum of 384. Pure red
    // sums to 255 and becomes black; yellow sums to 510 and becomes white.
    const int sum = static_cast<int>((c & 0xFF) + ((c >> 8) & 0xFF) + ((c >> 16) & 0xFF));
    return sum >= 3 * 128 ? 0xFFFFFF : 0;
}

// A 1-bit bitmap is stored in 32-bit pixels like the others, so its bitsPerPixel field is what
// tells it apart. A DC with no bitmap selected, such as one on a caller's image or a paint device,
// counts as a colour surface.
bool isMonoSurface(const Dc& dc) {
    const auto* b = get<Bitmap>(dc.bitmap, kObjectBitmap);
    return b && b->bitsPerPixel == 1;
}

// Colours pass through here before they reach a pen, a solid or hatched brush, a mono pattern or
// the background, so that a 1-bit surface gets pure black or white from them.
ColorRef surfaceColor(const Dc& dc, ColorRef c) { return isMonoSurface(dc) ? toMono(c) : c & 0xFFFFFF; }

// Translates a mix mode into Qt's raster operation. The copy mode uses SourceOver, which for
// opaque colours writes the same pixels as a plain copy. An empty result tells figurePainter to
// draw nothing, which its callers treat as success.
std::optional<QPainter::CompositionMode> compositionFor(int rop2) {
    switch (rop2) {
        case kR2Black: return QPainter::RasterOp_ClearDestination;
        case kR2NotMergePen: return QPainter::RasterOp_NotSourceAndNotDestination;
        case kR2MaskNotPen: return QPainter::RasterOp_NotSourceAndDestination;
        case kR2NotCopyPen: return QPainter::RasterOp_NotSource;
        case kR2MaskPenNot: return QPainter::RasterOp_SourceAndNotDestination;
        case kR2Not: return QPainter::RasterOp_NotDestination;
        case kR2XorPen: return QPainter::RasterOp_SourceXorDestination;
        case kR2NotMaskPen: return QPainter::RasterOp_NotSourceOrNotDestination;
        case kR2MaskPen: return QPainter::RasterOp_SourceAndDestination;
        case kR2NotXorPen: return QPainter::RasterOp_NotSourceXorDestination;
        case kR2MergeNotPen: return QPainter::RasterOp_NotSourceOrDestination;
        case kR2CopyPen: return QPainter::CompositionMode_SourceOver;
        case kR2MergePenNot: return QPainter::RasterOp_SourceOrNotDestination;
        case kR2MergePen: return QPainter::RasterOp_SourceOrDestination;
        case kR2White: return QPainter::RasterOp_SetDestination;
        default: return std::nullopt;  // R2_NOP draws nothing
    }
}

// Run lengths in pixels, alternately drawn and left out, so an even index is a dash and an odd one
// a gap. The dot style has a period of 3 + 3 = 6 pixels, the other three add up to 24. The tables
// are static because the returned span points into them. An empty span means a line without gaps.
std::span<const int> dashRuns(int style) {
    static constexpr int kDash[] = {18, 6}, kDot[] = {3, 3}, kDashDot[] = {9, 6, 3, 6}, kDashDotDot[] = {9, 3, 3, 3, 3, 3};
    switch (style) {
        case kPenDash: return kDash;
        case kPenDot: return kDot;
        case kPenDashDot: return kDashDot;
        case kPenDashDotDot: return kDashDotDot;
        default: return {};
    }
}

// Builds the Qt pen for what Qt itself strokes: figures, wide lines and vector surfaces. The
// colour is snapped to the surface here, so selecting another bitmap has to mark the pen dirty.
QPen qtPen(const Dc& dc, const Pen* pen) {
    if (!pen || pen->style == kPenNull) return Qt::NoPen;
    QPen q(toQColor(surfaceColor(dc, pen->color)));
    if (pen->geometric) {
        q.setWidth(std::max(1, pen->width));
        q.setCapStyle(pen->cap);
        q.setJoinStyle(pen->join);
        static constexpr Qt::PenStyle kStyles[] = {Qt::SolidLine, Qt::DashLine, Qt::DotLine, Qt::DashDotLine, Qt::DashDotDotLine};
        // The table is indexed by the pen style, so its order must follow the kPen constants from
        // solid to dash-dot-dot. A style outside that range leaves the pen solid.
        if (pen->style >= kPenSolid && pen->style <= kPenDashDotDot) q.setStyle(kStyles[pen->style]);
        return q;
    }
    if (pen->width <= 1) {
        q.setWidth(0);  // cosmetic: one pixel; open lines are drawn by cosmeticLine, not by Qt
        q.setCapStyle(Qt::SquareCap);
        q.setJoinStyle(Qt::MiterJoin);
        // Qt expects a dash pattern with an even number of entries; the tables in dashRuns have
        // two, four or six.
        if (const auto runs = dashRuns(pen->style); !runs.empty()) q.setDashPattern(QVector<qreal>(runs.begin(), runs.end()));
    } else {
        // No dash pattern is set on a wide pen, because createPen has already turned dashed styles
        // wider than one pixel into solid ones.
        q.setWidth(pen->width);
        q.setCapStyle(Qt::RoundCap);
        q.setJoinStyle(Qt::RoundJoin);
    }
    return q;
}

// The picture repeated across and down to at least kMinTileSide pixels each way, or a null image
// when it is already that large (or the tile would be too large to be worth it).
QImage widenedTile(const QImage& picture) {
    // Rounds the repeat count up so that each side reaches 64 with whole copies. An 8 by 8 pattern
    // gets (64 + 7) / 8 = 8 copies each way and becomes 64 by 64; a 100 by 10 one stays one across
    // and gets (64 + 9) / 10 = 7 down, which makes 100 by 70. Whole copies matter: a cut one would
    // show a seam where the tile repeats.
    constexpr int kMinTileSide = 64;
    const int w = picture.width(), h = picture.height();
    // The null test also keeps a width or height of zero away from the divisions below.
    if (picture.isNull() || (w >= kMinTileSide && h >= kMinTileSide)) return {};
    const int across = w < kMinTileSide ? (kMinTileSide + w - 1) / w : 1;
    const int down = h < kMinTileSide ? (kMinTileSide + h - 1) / h : 1;
    // The product is formed in 64 bits from its first factor on, so it cannot wrap before it is
    // compared with the 16 MiB limit.
    if (std::int64_t{w} * across * h * down * 4 > std::int64_t{16} << 20) return {};
    QImage tile(w * across, h * down, picture.format());
    if (tile.isNull()) return {};
    for (int y = 0; y < tile.height(); ++y) {
        // Rows are copied as 32-bit pixels, so the picture must be in a four-byte format. Taking y
        // modulo h repeats the picture downwards, the inner loop repeats it across.
        const auto* src = reinterpret_cast<const QRgb*>(picture.constScanLine(y % h));
        auto* dst = reinterpret_cast<QRgb*>(tile.scanLine(y));
        for (int i = 0; i < across; ++i) std::memcpy(dst + i * w, src, static_cast<std::size_t>(w) * 4);
    }
    return tile;
}

namespace {

// An RGB32 image reading shared pixels in place (a read-only image copies before any write) and
// holding its share until its last copy goes; null when refused.
QImage sharedPixelsImage(int width, int height, std::shared_ptr<const std::uint32_t[]> pixels) {
    using Share = std::shared_ptr<const std::uint32_t[]>;
    // Qt's clean-up hook takes a plain pointer, so the shared_ptr itself is put on the heap and
    // deleted by the hook. The pixels therefore stay alive as long as any QImage copy still refers
    // to them, even after the brush has gone.
    auto* share = new Share(std::move(pixels));
    QImage picture(
        reinterpret_cast<const uchar*>(share->get()), width, height, static_cast<qsizetype>(width) * 4,
        QImage::Format_RGB32, [](void* p) { delete static_cast<Share*>(p); }, share);
    if (picture.isNull()) delete share;  // a refused image never calls its clean-up
    return picture;
}

// The product is formed in 64 bits because the largest allowed sides would overflow an int.
bool pictureSizeAllowed(int width, int height) {
    return width >= 1 && height >= 1 && width <= kMaxSide && height <= kMaxSide &&
           std::int64_t{width} * height * 4 <= kMaxBitmapBytes;
}

// A brush whose picture is computed and not made yet.
bool unmadeSource(const Brush* brush) {
    // Lets figurePainter put off the work of computing a picture that a copying fill may not need
    // in this form.
    return brush && brush->type == Brush::Pattern && brush->source && brush->pattern.isNull();
}

}  // namespace

// Gets the picture from the brush's source on first use and keeps it in the brush, although the
// brush is passed as const. If the source gives no pixels or Qt refuses the image, the pattern
// stays null and the next call asks the source again. The reference is to the brush's own member
// and must not outlive the brush.
const QImage& brushPicture(const Brush& brush) {
    if (brush.pattern.isNull() && brush.source) {
        if (auto pixels = brush.source->picture())
            brush.pattern = sharedPixelsImage(brush.source->width(), brush.source->height(), std::move(pixels));
    }
    return brush.pattern;
}

// Returns the enlarged tile if there is one, otherwise the picture itself. tileMade is set even
// when widenedTile returns a null image, so that a picture which needs no widening is not examined
// again for each fill. The call to brushPicture is also what fills brush.pattern, on which the
// last line relies.
const QImage& fillPicture(const Brush& brush) {
    if (!brush.tileMade) {
        brush.fillTile = widenedTile(brushPicture(brush));
        brush.tileMade = true;
    }
    return brush.fillTile.isNull() ? brush.pattern : brush.fillTile;
}

// Builds the Qt brush for one DC. The same brush object can give different results on different
// DCs, because its colours are snapped to the surface and a mono pattern takes the DC's text and
// background colours.
QBrush qtBrush(const Dc& dc, const Brush* brush) {
    if (!brush || brush->type == Brush::Null) return Qt::NoBrush;
    if (brush->type == Brush::Pattern) return QBrush(fillPicture(*brush));
    if (brush->type == Brush::MonoPattern) {
        // The colours go into a copy, as the brush must keep its black and white original for
        // later fills with other colours. White pixels of the pattern take the background colour,
        // the others the text colour.
        QImage colored = brush->pattern.copy();
        const QRgb text = toQColor(surfaceColor(dc, dc.textColor)).rgb();
        const QRgb back = toQColor(surfaceColor(dc, dc.bkColor)).rgb();
        for (int y = 0; y < colored.height(); ++y) {
            auto* row = reinterpret_cast<QRgb*>(colored.scanLine(y));
            for (int x = 0; x < colored.width(); ++x) row[x] = (row[x] & 0xFFFFFF) == 0xFFFFFF ? back : text;
        }
        return QBrush(colored);
    }
    const QColor color = toQColor(surfaceColor(dc, brush->color));
    if (brush->type == Brush::Hatch) {
        static constexpr Qt::BrushStyle kHatches[] = {Qt::HorPattern, Qt::VerPattern, Qt::FDiagPattern,
                                                      Qt::BDiagPattern, Qt::CrossPattern, Qt::DiagCrossPattern};
        // The table follows the order of the kHatch constants. createHatchBrush refuses values
        // outside that range, which keeps this index within the table.
        return QBrush(color, kHatches[brush->hatch]);
    }
    return QBrush(color);
}

// Loads the DC's brush and its origin into the painter and clears the flag. Code that changes the
// painter's brush origin for its own fill has to set brushDirty again, or the next figure would be
// drawn with that origin.
void setFigureBrush(Dc& dc, QPainter& p) {
    p.setBrush(qtBrush(dc, get<Brush>(dc.brush, kObjectBrush)));
    p.setBrushOrigin(dc.brushOrg.x, dc.brushOrg.y);
    dc.brushDirty = false;
}

// The painter of a DC set up for a pen-and-brush figure under the DC's mix mode; nullptr when the
// DC is refused or the mix mode draws nothing.
QPainter* figurePainter(Handle h, Dc** out, bool brushLater) {
    // Two results come back. If *out is null, the DC was refused and the caller returns false. If
    // *out is set but the painter is null, there is nothing to draw with or the mix mode draws
    // nothing, and callers return true. The mix mode is set on each call, while pen, brush and
    // clip are set only after a change.
    Dc* dc = dcOf(h);
    if (out) *out = dc && !mixRefused(*dc) ? dc : nullptr;
    if (!dc || mixRefused(*dc)) return nullptr;
    QPainter* p = painterOf(*dc);
    if (!p) return nullptr;
    const auto mode = compositionFor(dc->rop2);
    if (!mode) return nullptr;
    p->setCompositionMode(*mode);
    // A changed pen also leads through this block, because whether the background is opaque
    // depends on the pen having dashes.
    if (dc->brushDirty || dc->penDirty) {
        const auto* pen = get<Pen>(dc->pen, kObjectPen);
        const auto* brush = get<Brush>(dc->brush, kObjectBrush);
        // With brushLater the flag stays set and the painter keeps its old brush. The caller must
        // then either fill without the painter's brush or call setFigureBrush first, as rectangle
        // does.
        if (brushLater && unmadeSource(brush)) dc->brushDirty = true;  // set by the caller if Qt is to fill
        else setFigureBrush(*dc, *p);
        p->setBackground(QBrush(toQColor(surfaceColor(*dc, dc->bkColor))));
        // Qt's opaque mode also changes how it strokes outlines, so it is on only where there are
        // gaps to fill: dashed pens and hatched brushes.
        const bool gaps = (pen && !dashRuns(pen->style).empty()) || (brush && brush->type == Brush::Hatch);
        p->setBackgroundMode(dc->bkMode == kOpaque && gaps ? Qt::OpaqueMode : Qt::TransparentMode);
    }
    if (dc->penDirty) {
        p->setPen(qtPen(*dc, get<Pen>(dc->pen, kObjectPen)));
        dc->penDirty = false;
    }
    if (dc->clipDirty) {
        // The clip's right and bottom edges are exclusive, while a QRect made from two points
        // includes both. A clip from 10 to 20 therefore becomes the pixels 10 to 19.
        if (dc->clip)
            p->setClipRect(QRect(QPoint(dc->clip->left, dc->clip->top), QPoint(dc->clip->right - 1, dc->clip->bottom - 1)));
        else
            p->setClipping(false);
        dc->clipDirty = false;
    }
    return p;
}

// A rectangle's figure box for Qt: the outline runs through the pixels left..right-1 and
// top..bottom-1, so the right and bottom edge stay out.
QRectF figureBox(int left, int top, int right, int bottom) {
    // Corners may come in any order. Rectangle 10, 10, 20, 15 gives a box at 10, 10 with width 9
    // and height 4, whose outline runs through columns 10 to 19 and rows 10 to 14. Equal sides
    // would give a size of -1, so rectangle and ellipse sort them out before they draw.
    if (right < left) std::swap(left, right);
    if (bottom < top) std::swap(top, bottom);
    return QRectF(left, top, right - left - 1, bottom - top - 1);
}

// Tells which lines strokeSegment writes by itself. A null pen of width 0 or 1 also counts as
// cosmetic; strokeSegment returns early for it. Geometric pens go to Qt even when they are one
// pixel wide.
bool isCosmetic(const Pen* pen) { return pen && pen->width <= 1 && !pen->geometric; }

// A mix mode applied to raw pixels: bit for bit, the code's table entry for (pen, screen).
QRgb mix(int rop2, QRgb pen, QRgb screen) {
    // The code less one is a four-bit truth table, one bit for each pair of pen and screen bit.
    // With rop2 = 7, t is 6, so the second and third terms are taken: (~pen & screen) | (pen &
    // ~screen), which is XOR. The alpha byte is forced to opaque, as inverting it would make
    // pixels transparent on surfaces with alpha.
    const unsigned t = static_cast<unsigned>(rop2 - 1);
    QRgb out = 0;
    if (t & 1) out |= ~pen & ~screen;
    if (t & 2) out |= ~pen & screen;
    if (t & 4) out |= pen & ~screen;
    if (t & 8) out |= pen & screen;
    return 0xFF000000 | (out & 0xFFFFFF);
}

// A one-pixel line from a to b without b, written straight into the surface under the mix mode:
// dashes run in pixels on from the DC's style offset, their gaps in the background colour when
// the mode is opaque. Wide pens go to Qt with round ends.
void strokeSegment(Dc& dc, QPainter& p, Point a, Point b) {
    const auto* pen = get<Pen>(dc.pen, kObjectPen);
    // A null pen returns before the dash offset is touched.
    if (!pen || pen->style == kPenNull) return;
    // Without an image there are no pixels to write to, so one-pixel lines on a vector device go
    // to Qt too.
    if (!isCosmetic(pen) || !dc.image) {
        p.drawLine(QPoint(a.x, a.y), QPoint(b.x, b.y));
        return;
    }
    // The pixels are addressed as 32-bit values. That holds because createImageDC accepts only
    // four-byte formats and createBitmap makes RGB32 images.
    QImage& image = *dc.image;
    // The painter's clip has no effect on pixels written directly, so the surface's edges and the
    // DC's clip are joined here and checked by hand.
    QRect bounds = image.rect();
    if (dc.clip) bounds &= QRect(QPoint(dc.clip->left, dc.clip->top), QPoint(dc.clip->right - 1, dc.clip->bottom - 1));
    const QRgb color = toQColor(surfaceColor(dc, pen->color)).rgb();
    const QRgb gap = toQColor(surfaceColor(dc, dc.bkColor)).rgb();
    const bool opaque = dc.bkMode == kOpaque;
    const std::span<const int> runs = dashRuns(pen->style);
    int period = 0;
    for (int r : runs) period += r;

    // The differences are taken in 64 bits, so end points near opposite ends of the int range do
    // not overflow.
    const long long dx = std::llabs(static_cast<long long>(b.x) - a.x);
    const long long dy = std::llabs(static_cast<long long>(b.y) - a.y);
    const int sx = b.x >= a.x ? 1 : -1, sy = b.y >= a.y ? 1 : -1;
    // The line moves one pixel per step along its longer axis and now and then one along the
    // shorter. A 45 degree line counts as x-major.
    const bool xMajor = dx >= dy;
    const long long major = xMajor ? dx : dy, minor = xMajor ? dy : dx;
    // One step per pixel with b left out: a line from 0 to 10 has ten steps, 0 to 9. When a equals
    // b there are no steps and nothing is drawn.
    const long long steps = major;
    // Only the steps whose major coordinate lies on the surface are walked; the minor one is
    // found for the first of them in closed form.
    const long long start = xMajor ? a.x : a.y;
    const int dir = xMajor ? sx : sy;
    const long long lo = xMajor ? bounds.left() : bounds.top(), hi = xMajor ? bounds.right() : bounds.bottom();
    // Cuts the walk to the steps on the surface. With columns 0 to 99 and a line from x = -50 to
    // 200, first is 0 - (-50) = 50 and last is min(250, 99 + 50 + 1) = 150, so steps 50 to 149
    // cover x = 0 to 99. For a line running to the left the roles of lo and hi change over. If the
    // line misses the surface, last is not above first and the loops do not run.
    const long long first = std::max(0LL, dir > 0 ? lo - start : start - hi);
    const long long last = std::min(steps, dir > 0 ? hi - start + 1 : start - lo + 1);
    // Starting the error at half the major length makes the line change row or column near the
    // middle of each stretch rather than at its end.
    const long long err0 = major / 2;
    // The product of two 33-bit lengths can exceed 64 bits, hence the 128-bit arithmetic.
    const __int128 owed = static_cast<__int128>(first) * minor - err0;
    // k is the number of minor moves made before the first walked step, rounded up. With dx = 10,
    // dy = 3 and first = 4: err0 is 5, owed is 12 - 5 = 7, k is (7 + 9) / 10 = 1 and err is 5 - 12
    // + 10 = 3, just what four single steps give (5, 2, 9, 6, 3). A clipped line thus hits the
    // same pixels as an unclipped one. major is not zero where it divides, since owed is positive
    // only for a line with length.
    const long long k = owed > 0 ? static_cast<long long>((owed + major - 1) / major) : 0;
    long long err = static_cast<long long>(err0 - static_cast<__int128>(first) * minor + static_cast<__int128>(k) * major);
    long long x = xMajor ? a.x + sx * first : a.x + sx * k;
    long long y = xMajor ? a.y + sy * k : a.y + sy * first;
    uchar* const bits = image.bits();  // one detach check for the whole line
    const qsizetype stride = image.bytesPerLine();
    // The dash run the first walked step falls in, then followed step by step.
    std::size_t run = 0;
    long long left = 0;
    if (period > 0) {
        // Finds the place in the dash pattern at the first walked step, counting the skipped ones.
        // For dots of 3 and 3 and a position of 4, the loop takes off 3 and ends in run 1, the
        // gap, at pixel 1, so left is 2. The position is below the period, so the loop stops
        // within the table.
        long long pos = (dc.styleOffset + first) % period;
        while (pos >= runs[run]) pos -= runs[run++];
        left = runs[run] - pos;
    }
    // Plain copying is by far the simplest mode, since it needs no look at the pixel below; the
    // others read the pixel and combine it through mix.
    const bool copy = dc.rop2 == kR2CopyPen;
    const auto put = [&](long long px, long long py, bool on) {
        auto* p = reinterpret_cast<QRgb*>(bits + static_cast<std::ptrdiff_t>(py) * stride) + px;
        *p = copy ? (on ? color : gap) : mix(dc.rop2, on ? color : gap, *p);
    };
    // Moves the dash pattern on by one pixel. It has to run for each walked step, also for gaps
    // and pixels outside the bounds, or the dashes would shift.
    const auto step = [&]() {
        if (period > 0 && --left == 0) {
            run = run + 1 == runs.size() ? 0 : run + 1;
            left = runs[run];
        }
    };
    if (minor == 0) {
        // Across or down: the walked steps all lie on the surface along the line, and the other
        // coordinate is the same for all of them.
        const bool inside = xMajor ? (y >= bounds.top() && y <= bounds.bottom()) : (x >= bounds.left() && x <= bounds.right());
        if (inside) {
            for (long long i = first; i < last; ++i) {
                const bool on = period == 0 || run % 2 == 0;
                if (on || opaque) put(x, y, on);
                if (xMajor) x += sx; else y += sy;
                step();
            }
        }
    } else {
        for (long long i = first; i < last; ++i) {
            const bool on = period == 0 || run % 2 == 0;
            // On a slanted line the minor coordinate may enter or leave the surface at any step,
            // so it is checked for each pixel before put writes to memory.
            if ((on || opaque) && x >= bounds.left() && x <= bounds.right() && y >= bounds.top() && y <= bounds.bottom())
                put(x, y, on);
            if (xMajor) {
                x += sx;
                err -= dy;
                // The error falls by the minor length at each step; once negative, the line moves
                // one pixel sideways and gets the major length back. This keeps err at zero or
                // above, the state from which the closed form above starts.
                if (err < 0) { y += sy; err += dx; }
            } else {
                y += sy;
                err -= dx;
                if (err < 0) { x += sx; err += dy; }
            }
            step();
        }
    }
    // Advances by the full length of the line, not by the steps walked, so clipping does not
    // change the dashes of the next segment. A dotted line of 10 pixels from offset 0 leaves
    // offset 10 % 6 = 4, and the next segment goes on from there.
    if (period > 0) dc.styleOffset = static_cast<int>((dc.styleOffset + steps) % period);
}

}  // namespace detail

// --- Device contexts -----------------------------------------------------------------------

Handle createImageDC(QImage* image, int dpi) {
    // The DC keeps the caller's pointer and does not take ownership, so the image has to outlive
    // the DC. Only four-byte formats are accepted, because lines are written straight into the
    // pixels as 32-bit values.
    if (!image || image->isNull() || dpi <= 0) return 0;
    switch (image->format()) {
        case QImage::Format_RGB32: case QImage::Format_ARGB32: case QImage::Format_ARGB32_Premultiplied: break;
        default: return 0;
    }
    auto dc = std::make_unique<Dc>();
    dc->image = image;
    dc->dpiX = dc->dpiY = dpi;
    const Handle h = add(std::move(dc));
    if (!h) return 0;
    // The default objects can be selected only after add, since selectObject works through the
    // handle.
    for (int stock : {kBlackPen, kWhiteBrush, kSystemFont}) selectObject(h, getStockObject(stock));
    return h;
}

Handle createPaintDeviceDC(QPaintDevice* device) {
    // An image passed here would be treated as a vector surface and lose the direct pixel paths,
    // so it is refused. The device stays the caller's and must outlive the DC.
    if (!device || device->devType() == QInternal::Image) return 0;  // images take createImageDC
    auto dc = std::make_unique<Dc>();
    dc->vector = device;
    dc->dpiX = device->logicalDpiX();
    dc->dpiY = device->logicalDpiY();
    const Handle h = add(std::move(dc));
    if (!h) return 0;
    for (int stock : {kBlackPen, kWhiteBrush, kSystemFont}) selectObject(h, getStockObject(stock));
    return h;
}

int startPage(Handle h) {
    Dc* dc = dcOf(h);
    if (!dc) return 0;
    if (dc->recording) recordCall(*dc, RecOp::StartPage, {});
    // Opening a painter on a paged device already starts its first page, so newPage is called from
    // the second startPage on. For any other device the cast gives null and the pages are merely
    // counted.
    if (auto* paged = dynamic_cast<QPagedPaintDevice*>(dc->vector); paged && dc->pagesStarted > 0) {
        // newPage needs an active painter on the device; one that flush has ended is opened again
        // here.
        if (!painterOf(*dc)) return 0;
        if (!paged->newPage()) return 0;
    }
    // Counted only after newPage has succeeded, so a failed call leaves the count as it was.
    ++dc->pagesStarted;
    return 1;
}

int endPage(Handle h) {
    Dc* dc = dcOf(h);
    if (!dc) return 0;
    // On a live device nothing happens at the end of a page; the break is made by the next
    // startPage, so no empty page follows the last one.
    if (dc->recording) recordCall(*dc, RecOp::EndPage, {});
    return 1;
}

Handle createCompatibleDC(Handle reference) {
    // The fallback of 96 dpi applies when there is neither a reference DC nor a screen to ask. A
    // reference handle that is not a DC is an error, not a reason to fall back.
    int dpiX = 96, dpiY = 96;
    if (reference != 0) {
        const Dc* ref = dcOf(reference);
        if (!ref) return 0;
        dpiX = ref->dpiX;
        dpiY = ref->dpiY;
    } else if (QGuiApplication::primaryScreen()) {
        const Resolution r = services().screenResolution();
        dpiX = r.x;
        dpiY = r.y;
    }
    auto dc = std::make_unique<Dc>();
    dc->memory = true;
    dc->dpiX = dpiX;
    dc->dpiY = dpiY;
    const Handle h = add(std::move(dc));
    if (!h) return 0;
    // The stock bitmap gives a memory DC a surface from the start. It may be selected into many
    // DCs at once, which selectObject allows for stock bitmaps only.
    for (int stock : {kBlackPen, kWhiteBrush, kSystemFont, kDefaultBitmap}) selectObject(h, getStockObject(stock));
    return h;
}

bool deleteDC(Handle h) {
    // Handles of pens, bitmaps and other objects are refused here; deleteObject in turn refuses
    // DCs.
    if (!dcOf(h)) return false;
    remove(h);
    return true;
}

// Ends the painter, which finishes its work on the device and lets other code open a painter
// there. The DC remains usable, as the next drawing call opens a new one.
void flush(Handle h) {
    if (Dc* dc = dcOf(h)) endPainter(*dc);
}

int getDeviceCaps(Handle h, int index) {
    const Dc* dc = dcOf(h);
    if (!dc) return 0;
    switch (index) {
        // A recording DC without a device reports the size of its recording.
        case kHorzRes: return deviceOf(*dc) ? deviceOf(*dc)->width() : dc->recording ? recordingSize(*dc).cx : 0;
        case kVertRes: return deviceOf(*dc) ? deviceOf(*dc)->height() : dc->recording ? recordingSize(*dc).cy : 0;
        // Memory DCs report 24 bits, the depth createCompatibleBitmap uses, although the pixels
        // are stored in 32.
        case kBitsPixel: return isMonoSurface(*dc) ? 1 : dc->memory ? 24 : 32;
        case kLogPixelsX: return dc->dpiX;
        case kLogPixelsY: return dc->dpiY;
        default: return 0;
    }
}

// --- Bitmaps -------------------------------------------------------------------------------

Handle createBitmap(int width, int height, int bitsPerPixel) {
    // Both depths are stored as RGB32. The number kept in bitsPerPixel decides whether colours are
    // snapped to black and white when something is drawn.
    if (bitsPerPixel != 1 && bitsPerPixel != 24) return 0;
    if (width < 1 || height < 1 || width > kMaxSide || height > kMaxSide) return 0;
    if (std::int64_t{width} * height * 4 > kMaxBitmapBytes) return 0;
    auto b = std::make_unique<Bitmap>();
    b->bitsPerPixel = bitsPerPixel;
    b->image = QImage(width, height, QImage::Format_RGB32);
    if (b->image.isNull()) return 0;
    // A new QImage holds undefined pixels, so it is filled, here with opaque white.
    b->image.fill(0xFFFFFFFF);
    return add(std::move(b));
}

Handle createCompatibleBitmap(Handle h, int width, int height) {
    const Dc* dc = dcOf(h);
    if (!dc) return 0;
    // The depth follows the bitmap now selected in the DC, so a DC holding a 1-bit bitmap yields
    // another 1-bit one.
    return createBitmap(width, height, isMonoSurface(*dc) ? 1 : 24);
}

Size bitmapSize(Handle h) {
    const auto* b = get<Bitmap>(h, kObjectBitmap);
    return b ? Size{b->image.width(), b->image.height()} : Size{};
}

std::vector<std::uint8_t> getDIBits24(Handle h) {
    const auto* b = get<Bitmap>(h, kObjectBitmap);
    if (!b) return {};
    const int w = b->image.width();
    // Each row is padded to a multiple of four bytes: a width of 5 gives 15 bytes, and (15 + 3) &
    // ~3 = 16. The padding stays zero. Rows come out from the top down.
    const int rowBytes = (w * 3 + 3) & ~3;
    std::vector<std::uint8_t> out(static_cast<std::size_t>(rowBytes) * static_cast<std::size_t>(b->image.height()));
    for (int y = 0; y < b->image.height(); ++y) {
        const auto* src = reinterpret_cast<const QRgb*>(b->image.constScanLine(y));
        std::uint8_t* dst = out.data() + static_cast<std::size_t>(y) * static_cast<std::size_t>(rowBytes);
        for (int x = 0; x < w; ++x) {
            // The bytes go out in the order blue, green, red, the order of 24-bit DIBs.
            dst[3 * x] = static_cast<std::uint8_t>(qBlue(src[x]));
            dst[3 * x + 1] = static_cast<std::uint8_t>(qGreen(src[x]));
            dst[3 * x + 2] = static_cast<std::uint8_t>(qRed(src[x]));
        }
    }
    return out;
}

// --- Pens, brushes, regions ----------------------------------------------------------------

Handle createPen(int style, int width, ColorRef color) {
    if (style < kPenSolid || style > kPenInsideFrame) return 0;
    auto p = std::make_unique<Pen>();
    p->width = std::clamp(width, 0, kMaxSide);
    // Dashes exist only for pens of width 0 or 1, so a wider dashed pen becomes solid. The null
    // and inside-frame styles are kept at any width. Negative widths have been raised to 0 above
    // and are drawn as one pixel.
    p->style = p->width > 1 && style != kPenNull && style != kPenInsideFrame ? kPenSolid : style;
    p->color = color & 0xFFFFFF;
    return add(std::move(p));
}

Handle extCreatePen(int style, int width, ColorRef color) {
    // The style packs four fields: line style in the low byte, then the end cap, the join and the
    // pen type. Each must hold a known value and no bit above them may be set, otherwise no pen is
    // made.
    const int line = style & 0xFF, end = style & 0xF00, join = style & 0xF000, type = style & 0xF0000;
    if (line > kPenNull || (end != kPenEndRound && end != kPenEndSquare && end != kPenEndFlat) ||
        (join != kPenJoinRound && join != kPenJoinBevel && join != kPenJoinMiter) || (type != 0 && type != kPenGeometric) ||
        (style & ~0xFFFFF) != 0)
        return 0;
    // A pen that is not geometric is one pixel wide whatever width was asked for, and its cap and
    // join are dropped.
    if (type == 0) return createPen(line, 1, color);
    auto p = std::make_unique<Pen>();
    p->geometric = true;
    p->style = line;
    // Geometric pens keep their dash style at any width, unlike those from createPen.
    p->width = std::clamp(width, 1, kMaxSide);
    p->color = color & 0xFFFFFF;
    p->cap = end == kPenEndSquare ? Qt::SquareCap : end == kPenEndFlat ? Qt::FlatCap : Qt::RoundCap;
    p->join = join == kPenJoinBevel ? Qt::BevelJoin : join == kPenJoinMiter ? Qt::MiterJoin : Qt::RoundJoin;
    return add(std::move(p));
}

Handle createSolidBrush(ColorRef color) {
    // The type is left at the brush's default; qtBrush handles it in its last line, as a plain
    // colour.
    auto b = std::make_unique<Brush>();
    b->color = color & 0xFFFFFF;
    return add(std::move(b));
}

Handle createHatchBrush(int hatch, ColorRef color) {
    if (hatch < kHatchHorizontal || hatch > kHatchDiagCross) return 0;
    auto b = std::make_unique<Brush>();
    b->type = Brush::Hatch;
    b->hatch = hatch;
    b->color = color & 0xFFFFFF;
    return add(std::move(b));
}

Handle createRectRgn(int left, int top, int right, int bottom) {
    auto r = std::make_unique<Region>();
    // The corners are put in order, so code that reads a clip can rely on left not exceeding right
    // and top not exceeding bottom.
    r->rect = {std::min(left, right), std::min(top, bottom), std::max(left, right), std::max(top, bottom)};
    return add(std::move(r));
}

bool selectClipRgn(Handle h, Handle region) {
    Dc* dc = dcOf(h);
    if (!dc) return false;
    // Region 0 removes the clip. Otherwise the rectangle is copied into the DC, so the region can
    // be changed or deleted afterwards without effect on the clip.
    if (region == 0) {
        dc->clip.reset();
    } else {
        const auto* r = get<Region>(region, kObjectRegion);
        if (!r) return false;
        dc->clip = r->rect;
    }
    dc->clipDirty = true;
    if (dc->recording) recordClip(*dc);
    return true;
}

bool getClipRect(Handle h, Rect* out) {
    const Dc* dc = dcOf(h);
    if (!dc || !dc->clip) return false;
    if (out) *out = *dc->clip;
    return true;
}

// --- Objects -------------------------------------------------------------------------------

Handle selectObject(Handle h, Handle object) {
    // Puts an object into the slot for its kind and returns the handle it replaces, for the caller
    // to restore later. The select counts follow the slots, and deleteObject depends on them: an
    // object in use by some DC cannot be deleted.
    Dc* dc = dcOf(h);
    Object* o = find(object);
    if (!dc || !o) return 0;
    Handle* slot = nullptr;
    switch (o->kind) {
        case kObjectPen: slot = &dc->pen; dc->penDirty = true; break;
        case kObjectBrush: slot = &dc->brush; dc->brushDirty = true; break;
        case kObjectFont: slot = &dc->font; break;
        // Regions have no slot and no count, as their rectangle is copied. The result is therefore
        // a kind code and not a previous handle, and must not be selected back.
        case kObjectRegion: return selectClipRgn(h, object) ? kObjectRegion : 0;
        case kObjectBitmap: {
            auto* b = static_cast<Bitmap*>(o);
            if (!dc->memory) return 0;
            if (dc->bitmap == object) return object;
            // An ordinary bitmap may be in one DC at a time, while the stock one may be shared.
            // Selecting the bitmap this DC already holds is answered in the line above.
            if (o->selectCount > 0 && !isStock(object)) return 0;  // in another DC
            // Must come before dc->image changes: the open painter still draws on the old image,
            // and endPainter finds its map entry through the DC's current device.
            endPainter(*dc);
            slot = &dc->bitmap;
            dc->image = &b->image;
            dc->penDirty = dc->brushDirty = true;  // colours snap differently on 1-bit surfaces
            break;
        }
        default: return 0;
    }
    const Handle old = *slot;
    if (dc->recording) recordSelect(*dc, *o);
    // Selecting the same object again must leave the count alone; it has been counted once and is
    // released once.
    if (old == object) return old;
    // On a new DC the slot is still empty, so there may be no previous object to release.
    if (Object* previous = find(old)) --previous->selectCount;
    ++o->selectCount;
    *slot = object;
    return old;
}

bool deleteObject(Handle object) {
    Object* o = find(object);
    // Deleting a stock object reports success and does nothing. One still selected in a DC is
    // refused, so callers restore the old object first.
    if (!o || o->kind == kObjectDc) return false;
    if (isStock(object)) return true;
    if (o->selectCount > 0) return false;
    remove(object);
    return true;
}

Handle getCurrentObject(Handle h, int kind) {
    const Dc* dc = dcOf(h);
    if (!dc) return 0;
    switch (kind) {
        case kObjectPen: return dc->pen;
        case kObjectBrush: return dc->brush;
        case kObjectFont: return dc->font;
        case kObjectBitmap: return dc->bitmap;
        default: return 0;
    }
}

// --- State ---------------------------------------------------------------------------------

int setROP2(Handle h, int rop2) {
    Dc* dc = dcOf(h);
    if (!dc || rop2 < kR2Black || rop2 > kR2White) return 0;
    if (dc->recording) recordCall(*dc, RecOp::SetROP2, {rop2});
    // No dirty flag is needed, since figurePainter sets the composition mode on each call. As with
    // the other setters, the old value is returned for the caller to restore.
    return std::exchange(dc->rop2, rop2);
}

int setBkMode(Handle h, int mode) {
    Dc* dc = dcOf(h);
    if (!dc || (mode != kTransparent && mode != kOpaque)) return 0;
    if (dc->recording) recordCall(*dc, RecOp::SetBkMode, {mode});
    // The painter's background mode is set in the same block of figurePainter as the brush, so the
    // brush flag is what brings the change to the painter. The same goes for setBkColor.
    dc->brushDirty = true;
    return std::exchange(dc->bkMode, mode);
}

ColorRef setBkColor(Handle h, ColorRef color) {
    Dc* dc = dcOf(h);
    if (!dc) return kInvalidColor;
    dc->brushDirty = true;
    if (dc->recording) recordCall(*dc, RecOp::SetBkColor, {static_cast<int>(color & 0xFFFFFF)});
    return std::exchange(dc->bkColor, color & 0xFFFFFF);
}

ColorRef setTextColor(Handle h, ColorRef color) {
    Dc* dc = dcOf(h);
    if (!dc) return kInvalidColor;
    if (dc->recording) recordCall(*dc, RecOp::SetTextColor, {static_cast<int>(color & 0xFFFFFF)});
    return std::exchange(dc->textColor, color & 0xFFFFFF);
}

int setMapMode(Handle h, int mode) {
    Dc* dc = dcOf(h);
    // Only the mode with one unit per pixel is accepted, so no drawing call has to convert
    // coordinates.
    if (!dc || mode != kMmText) return 0;
    if (dc->recording) recordCall(*dc, RecOp::SetMapMode, {mode});
    return kMmText;
}

int setArcDirection(Handle h, int direction) {
    Dc* dc = dcOf(h);
    if (!dc || (direction != kCounterClockwise && direction != kClockwise)) return 0;
    if (dc->recording) recordCall(*dc, RecOp::SetArcDirection, {direction});
    return std::exchange(dc->arcDirection, direction);
}

int setPolyFillMode(Handle h, int mode) {
    Dc* dc = dcOf(h);
    if (!dc || (mode != kAlternate && mode != kWinding)) return 0;
    if (dc->recording) recordCall(*dc, RecOp::SetPolyFillMode, {mode});
    return std::exchange(dc->polyFillMode, mode);
}

int setStretchBltMode(Handle h, int mode) {
    Dc* dc = dcOf(h);
    if (!dc || mode < kBlackOnWhite || mode > kHalftone) return 0;
    if (dc->recording) recordCall(*dc, RecOp::SetStretchBltMode, {mode});
    return std::exchange(dc->stretchMode, mode);
}

bool setBrushOrg(Handle h, int x, int y) {
    Dc* dc = dcOf(h);
    if (!dc) return false;
    if (dc->recording) recordCall(*dc, RecOp::SetBrushOrg, {x, y});
    dc->brushOrg = {x, y};
    // The origin is loaded into the painter together with the brush, hence the brush flag.
    dc->brushDirty = true;
    return true;
}

// --- Drawing -------------------------------------------------------------------------------

bool moveTo(Handle h, int x, int y) {
    Dc* dc = dcOf(h);
    if (!dc) return false;
    if (dc->recording) recordCall(*dc, RecOp::MoveTo, {x, y});
    // While a path is open, the move starts a new subpath as well as setting the current position.
    if (dc->pathOpen) dc->path.moveTo(x, y);
    dc->position = {x, y};
    dc->styleOffset = 0;  // a new line starts its dash pattern afresh
    return true;
}

bool lineTo(Handle h, int x, int y) {
    Dc* dc = dcOf(h);
    if (!dc) return false;
    if (dc->recording) {
        // The position is kept up to date while recording too, although nothing is drawn.
        dc->position = {x, y};
        return recordCall(*dc, RecOp::LineTo, {x, y});
    }
    if (dc->pathOpen) {
        // A path opened without a moveTo starts at the DC's current position instead of at Qt's
        // origin of 0, 0.
        if (dc->path.elementCount() == 0) dc->path.moveTo(dc->position.x, dc->position.y);
        dc->path.lineTo(x, y);
        dc->position = {x, y};
        return true;
    }
    // One-pixel lines on a raster surface need no painter: they are written pixel by pixel.
    if (dc->image && isCosmetic(get<Pen>(dc->pen, kObjectPen))) {
        // painterOf is still called, although the pixels are written directly: it closes another
        // DC's painter on the same image and refuses a null image. The position moves on even when
        // the mix mode draws nothing.
        if (dc->rop2 != kR2Nop && painterOf(*dc)) strokeSegment(*dc, *dc->painter, dc->position, {x, y});
        dc->position = {x, y};
        return true;
    }
    QPainter* p = figurePainter(h, &dc);
    if (!dc) return false;
    if (p) strokeSegment(*dc, *p, dc->position, {x, y});
    dc->position = {x, y};
    return true;
}

bool rectangle(Handle h, int left, int top, int right, int bottom) {
    // Figures share this order: a recording DC stores the call, an open path collects the outline,
    // and only then is anything drawn.
    if (Dc* rec = recordingDc(h)) return recordCall(*rec, RecOp::Rectangle, {left, top, right, bottom});
    if (Dc* open = pathDc(h)) {
        open->path.addRect(figureBox(left, top, right, bottom));
        return true;
    }
    Dc* dc = nullptr;
    // A computed pattern brush is handed to Qt only when the rectangle is not filled by copying.
    QPainter* p = figurePainter(h, &dc, true);
    if (!dc) return false;
    // A rectangle without width or height draws nothing and still succeeds.
    if (!p || right == left || bottom == top) return true;
    const QRectF box = figureBox(left, top, right, bottom);
    if (!copyPatternFill(*dc, *p, box)) {
        // The flag is still set if figurePainter put the brush off. Now that Qt has to fill, the
        // picture must be made and loaded, or the painter would fill with its previous brush.
        if (dc->brushDirty) setFigureBrush(*dc, *p);
        p->drawRect(box);
    } else if (const auto* pen = get<Pen>(dc->pen, kObjectPen); pen && pen->style != kPenNull) {
        // The outline over the copied fill, as Qt strokes it after filling.
        const QBrush fill = p->brush();
        p->setBrush(Qt::NoBrush);
        p->drawRect(box);
        // The painter gets its brush back because brushDirty may be clear, and the next figure
        // would then trust what the painter holds.
        p->setBrush(fill);
    }
    return true;
}

bool ellipse(Handle h, int left, int top, int right, int bottom) {
    if (Dc* rec = recordingDc(h)) return recordCall(*rec, RecOp::Ellipse, {left, top, right, bottom});
    if (Dc* open = pathDc(h)) {
        open->path.addEllipse(figureBox(left, top, right, bottom));
        return true;
    }
    Dc* dc = nullptr;
    QPainter* p = figurePainter(h, &dc);
    if (!dc) return false;
    if (p && right != left && bottom != top) p->drawEllipse(figureBox(left, top, right, bottom));
    return true;
}

namespace detail {

QPolygon toQPolygon(std::span<const Point> points) {
    // The size is cast to int, so polygon and polyline check the count against INT32_MAX before
    // they draw.
    QPolygon q(static_cast<int>(points.size()));
    for (std::size_t i = 0; i < points.size(); ++i) q.setPoint(static_cast<int>(i), points[i].x, points[i].y);
    return q;
}

}  // namespace detail

bool polygon(Handle h, std::span<const Point> points) {
    if (Dc* rec = recordingDc(h)) return points.size() >= 2 && recordPoints(*rec, RecOp::Polygon, points);
    if (Dc* open = pathDc(h)) {
        if (points.size() < 2) return false;
        open->path.addPolygon(QPolygonF(toQPolygon(points)));
        open->path.closeSubpath();
        return true;
    }
    Dc* dc = nullptr;
    QPainter* p = figurePainter(h, &dc);
    // Bad arguments are reported before the missing painter, so a polygon with one point fails
    // even under a mix mode that draws nothing.
    if (!dc || points.size() < 2 || points.size() > static_cast<std::size_t>(INT32_MAX)) return false;
    if (!p) return true;
    const auto* pen = get<Pen>(dc->pen, kObjectPen);
    if (!isCosmetic(pen)) {
        p->drawPolygon(toQPolygon(points), fillRule(*dc));
        return true;
    }
    // The fill by Qt, the outline pixel by pixel, closed back to the first point.
    const QPen kept = p->pen();
    // Qt fills without an outline, then the DC's pen is put back, because penDirty is clear and
    // the next figure would not load it again.
    p->setPen(Qt::NoPen);
    p->drawPolygon(toQPolygon(points), fillRule(*dc));
    p->setPen(kept);
    dc->styleOffset = 0;
    // The index wraps, so the last segment runs back to the first point. Each segment leaves out
    // its end, which the next one draws as its start; a corner is thus drawn once, as XOR needs,
    // where a second pass would erase it. The dash offset carries on from segment to segment.
    for (std::size_t i = 0; i < points.size(); ++i) strokeSegment(*dc, *p, points[i], points[(i + 1) % points.size()]);
    return true;
}

bool polyline(Handle h, std::span<const Point> points) {
    if (Dc* rec = recordingDc(h)) return points.size() >= 2 && recordPoints(*rec, RecOp::Polyline, points);
    if (Dc* open = pathDc(h)) {
        if (points.size() < 2) return false;
        open->path.addPolygon(QPolygonF(toQPolygon(points)));
        return true;
    }
    Dc* dc = nullptr;
    QPainter* p = figurePainter(h, &dc);
    if (!dc || points.size() < 2 || points.size() > static_cast<std::size_t>(INT32_MAX)) return false;
    if (!p) return true;
    dc->styleOffset = 0;
    if (!isCosmetic(get<Pen>(dc->pen, kObjectPen))) {
        p->drawPolyline(toQPolygon(points));
        return true;
    }
    // The line stays open, so its very last point is not drawn.
    for (std::size_t i = 0; i + 1 < points.size(); ++i) strokeSegment(*dc, *p, points[i], points[i + 1]);
    return true;
}

namespace {

// Puts the corners in order and leaves out the right and bottom edge: 10 to 20 covers the pixels
// 10 to 19. Equal sides give an empty QRect, for which the callers return early.
QRect fillArea(const Rect& r) {
    return QRect(QPoint(std::min(r.left, r.right), std::min(r.top, r.bottom)),
                 QPoint(std::max(r.left, r.right) - 1, std::max(r.top, r.bottom) - 1));
}

}  // namespace

namespace detail {

// The painter of a DC for a fill that ignores the mix mode.
QPainter* plainPainter(Dc& dc) {
    // Loads just the clip. Each caller sets the composition mode itself, since the painter still
    // has the one from the last drawing call.
    QPainter* p = painterOf(dc);
    if (!p) return nullptr;
    if (dc.clipDirty) {
        if (dc.clip)
            p->setClipRect(QRect(QPoint(dc.clip->left, dc.clip->top), QPoint(dc.clip->right - 1, dc.clip->bottom - 1)));
        else
            p->setClipping(false);
        dc.clipDirty = false;
    }
    return p;
}

}  // namespace detail

bool fillRect(Handle h, const Rect& rect, Handle brush) {
    Dc* dc = dcOf(h);
    const auto* b = get<Brush>(brush, kObjectBrush);
    if (!dc || !b) return false;
    if (dc->recording) return recordFillRect(*dc, rect, *b);
    QPainter* p = plainPainter(*dc);
    if (!p) return false;
    const QRect area = fillArea(rect);
    // An empty area or a null brush is a success that draws nothing.
    if (area.isEmpty() || b->type == Brush::Null) return true;
    p->setCompositionMode(QPainter::CompositionMode_SourceOver);
    if (b->type == Brush::Hatch) {
        p->setBackground(QBrush(toQColor(surfaceColor(*dc, dc->bkColor))));
        p->setBackgroundMode(dc->bkMode == kOpaque ? Qt::OpaqueMode : Qt::TransparentMode);
        p->setBrushOrigin(dc->brushOrg.x, dc->brushOrg.y);
        // The hatch changed the painter's background and brush origin behind the DC's back, so the
        // next figure has to load its own again.
        dc->brushDirty = true;
    }
    p->fillRect(area, qtBrush(*dc, b));
    return true;
}

bool invertRect(Handle h, const Rect& rect) {
    Dc* dc = dcOf(h);
    // Inverting needs to read the pixels below, which a vector device does not offer.
    if (!dc || dc->vector) return false;
    if (dc->recording) return recordCall(*dc, RecOp::InvertRect, {rect.left, rect.top, rect.right, rect.bottom});
    QPainter* p = plainPainter(*dc);
    if (!p) return false;
    const QRect area = fillArea(rect);
    if (area.isEmpty()) return true;
    p->setCompositionMode(QPainter::RasterOp_NotDestination);
    // The colour has no influence, as the operation uses the destination alone.
    p->fillRect(area, Qt::black);
    return true;
}

// --- Blits ---------------------------------------------------------------------------------

namespace {

// Lists the operations that combine a source picture with the destination. Those that need no
// source, such as a plain fill or inversion, are handled by bitBlt before it comes here; an
// unknown code gives an empty result, and the callers fail.
std::optional<QPainter::CompositionMode> compositionForBlit(std::uint32_t rop) {
    switch (rop) {
        case kSrcCopy: return QPainter::CompositionMode_Source;
        case kSrcPaint: return QPainter::RasterOp_SourceOrDestination;
        case kSrcAnd: return QPainter::RasterOp_SourceAndDestination;
        case kSrcInvert: return QPainter::RasterOp_SourceXorDestination;
        case kNotSrcCopy: return QPainter::RasterOp_NotSource;
        default: return std::nullopt;
    }
}

// The source pixels as the destination takes them: 1-bit sources become the destination's
// text (0) and background (1) colours, colour sources into a 1-bit surface black or white.
QImage convertForDestination(QImage piece, const Dc& src, const Dc& dst) {
    const bool srcMono = isMonoSurface(src);
    const bool dstMono = isMonoSurface(dst);
    // Surfaces of the same kind need no change of colour.
    if (srcMono == dstMono) return piece;
    const QRgb white = 0xFFFFFFFF;
    const QRgb zero = srcMono ? 0xFF000000 | toQColor(dst.textColor).rgb() : 0xFF000000;
    const QRgb one = srcMono ? 0xFF000000 | toQColor(dst.bkColor).rgb() : white;
    // From colour to 1 bit, the source DC's background colour decides: pixels exactly equal to it
    // become white, all others black, even one that is a single step off. Setting the background
    // colour first is thus how a caller makes a mask.
    const QRgb srcBk = 0xFF000000 | toQColor(src.bkColor).rgb();
    for (int y = 0; y < piece.height(); ++y) {
        auto* row = reinterpret_cast<QRgb*>(piece.scanLine(y));
        for (int x = 0; x < piece.width(); ++x) {
            const QRgb v = row[x] | 0xFF000000;
            row[x] = srcMono ? (v == white ? one : zero) : (v == srcBk ? one : zero);
        }
    }
    return piece;
}

}  // namespace

namespace {

// A picture on a vector surface: SRCCOPY as it is, SRCAND as a colour key of pure white (white
// leaves what is under it, as ANDing with white would); other operations are refused.
bool drawOnVector(QPainter& p, const QRect& target, QImage piece, std::uint32_t rop) {
    if (rop != kSrcCopy && rop != kSrcAnd) return false;
    if (rop == kSrcAnd) {
        // The colour key needs an alpha channel, which RGB32 lacks. White pixels become fully
        // transparent, and SourceOver then leaves the page under them as it is.
        piece = piece.convertToFormat(QImage::Format_ARGB32);
        for (int y = 0; y < piece.height(); ++y) {
            auto* row = reinterpret_cast<QRgb*>(piece.scanLine(y));
            for (int x = 0; x < piece.width(); ++x)
                if ((row[x] & 0xFFFFFF) == 0xFFFFFF) row[x] = 0;
        }
    }
    p.setCompositionMode(QPainter::CompositionMode_SourceOver);
    p.drawImage(target, piece);
    return true;
}

}  // namespace

bool bitBlt(Handle dstHandle, int x, int y, int width, int height, Handle srcHandle, int srcX, int srcY, std::uint32_t rop) {
    Dc* dst = dcOf(dstHandle);
    if (!dst) return false;
    // A recording DC draws nothing, so p is null for it and stays null throughout. The code below
    // must not use p before the recording case has returned.
    QPainter* p = dst->recording ? nullptr : plainPainter(*dst);
    if (!p && !dst->recording) return false;
    if (dst->vector && rop != kSrcCopy && rop != kSrcAnd && rop != kBlackness && rop != kWhiteness && rop != kPatCopy)
        return false;  // no overlays on a vector surface
    if (width <= 0 || height <= 0) return true;
    const QRect area(x, y, width, height);
    if (!p) {
        // The operations without a source are recorded and left here. That covers the same five
        // codes the next switch draws, so that switch does not reach its painter calls while
        // recording.
        switch (rop) {
            case kBlackness: case kWhiteness: case kDstInvert: case kPatCopy: case kPatInvert:
                return recordCall(*dst, RecOp::BitBlt, {x, y, width, height, 0, 0}, rop);
            default: break;
        }
    }
    switch (rop) {
        case kBlackness: case kWhiteness: case kDstInvert:
            p->setCompositionMode(rop == kDstInvert ? QPainter::RasterOp_NotDestination : QPainter::CompositionMode_Source);
            p->fillRect(area, rop == kWhiteness ? Qt::white : Qt::black);
            return true;
        case kPatCopy: case kPatInvert: {
            const auto* b = get<Brush>(dst->brush, kObjectBrush);
            // Without a brush to paint with, the call succeeds and leaves the surface as it is.
            if (!b || b->type == Brush::Null) return true;
            p->setCompositionMode(rop == kPatCopy ? QPainter::CompositionMode_SourceOver : QPainter::RasterOp_SourceXorDestination);
            p->setBrushOrigin(dst->brushOrg.x, dst->brushOrg.y);
            p->fillRect(area, qtBrush(*dst, b));
            // The painter's brush origin was set for this fill, so the next figure must load brush
            // and origin again.
            dst->brushDirty = true;
            return true;
        }
        default: break;
    }
    const auto mode = compositionForBlit(rop);
    Dc* src = dcOf(srcHandle);
    // The source must have pixels: a DC on a vector device or a recording cannot be read.
    if (!mode || !src || !src->image) return false;
    // Only the part of the source rectangle that lies on the source is copied.
    const QRect wanted(srcX, srcY, width, height);
    const QRect have = wanted.intersected(src->image->rect());
    if (have.isEmpty()) return true;
    // copy makes the piece independent of the source surface, so a blit within one surface works
    // even if the two rectangles overlap.
    QImage piece = src->image->copy(have).convertToFormat(QImage::Format_RGB32);
    piece = convertForDestination(std::move(piece), *src, *dst);
    // Moves the target by as much as was cut off at the left and top. With srcX = -5 and width 20,
    // the part on the source starts at 0 and is 15 wide, and it lands at x + 5.
    const QPoint at(x + have.x() - srcX, y + have.y() - srcY);
    if (dst->recording) return recordPixels(*dst, RecOp::BitBlt, {at.x(), at.y(), piece.width(), piece.height(), 0, 0}, piece, rop);
    return blitImage(*dst, at, std::move(piece), rop);
}

namespace detail {

bool blitImage(Dc& dst, QPoint at, QImage piece, std::uint32_t rop) {
    // Draws pixels already converted for the destination, for bitBlt and drawPixels alike. The
    // clip applies, the DC's mix mode does not.
    const auto mode = compositionForBlit(rop);
    QPainter* p = plainPainter(dst);
    if (!mode || !p) return false;
    if (dst.vector) {
        const QRect target(at, piece.size());  // before the piece is moved away
        return drawOnVector(*p, target, std::move(piece), rop);
    }
    p->setCompositionMode(*mode);
    p->drawImage(at, piece);
    return true;
}

}  // namespace detail

int stretchDIBits(Handle h, int x, int y, int width, int height, int srcX, int srcY, int srcWidth, int srcHeight,
                  std::span<const std::uint8_t> dib, std::uint32_t rop) {
    // Returns the height of the whole DIB on success, not the number of rows drawn, and 0 on
    // failure. A zero-sized target or one entirely clipped away is also a success.
    Dc* dc = dcOf(h);
    const auto mode = compositionForBlit(rop);
    if (!dc || !mode) return 0;
    const auto size = dibSize(dib);
    if (!size) return 0;
    const int rows = size->height();
    if (width == 0 || height == 0 || srcWidth <= 0 || srcHeight <= 0) return rows;
    const QRect wanted(srcX, srcY, srcWidth, srcHeight);
    // If any part of the wanted rectangle lies outside the picture, the intersection differs from
    // it and the call fails; bitBlt, by contrast, cuts such a rectangle down.
    if (wanted != wanted.intersected(QRect(QPoint(0, 0), *size))) return 0;  // the source must lie on the picture
    if (dc->recording)
        return recordDib(*dc, {x, y, width, height, srcX, srcY, srcWidth, srcHeight}, dib, rop) ? rows : 0;
    const long long w = std::llabs(static_cast<long long>(width)), hgt = std::llabs(static_cast<long long>(height));
    // A negative size mirrors the picture and extends it to the left or upwards from the given
    // point, which is included. With x = 100 and width = -50 the target starts at 100 - 50 + 1 =
    // 51 and covers 51 to 100.
    const QRect target(width < 0 ? x + width + 1 : x, height < 0 ? y + height + 1 : y, static_cast<int>(w), static_cast<int>(hgt));
    QPainter* p = plainPainter(*dc);
    if (!p) return 0;
    if (dc->vector) {
        const auto picture = decodeDib(dib);
        if (!picture) return 0;
        const QImage source = wanted == picture->rect() ? *picture : picture->copy(wanted);
        // A vector surface gets the picture at no more than its own size and scales it itself, so
        // memory follows the picture, never the page.
        const long long pw = std::min<long long>(w, srcWidth), ph = std::min<long long>(hgt, srcHeight);
        if (pw > kMaxSide || ph > kMaxSide || pw * ph * 4 > kMaxBitmapBytes) return 0;
        QImage piece = stretchImage(source, static_cast<int>(pw), static_cast<int>(ph), dc->stretchMode);
        // The stretch functions work unmirrored; flipping comes after them.
        if (width < 0 || height < 0) piece = piece.mirrored(width < 0, height < 0);
        return drawOnVector(*p, target, std::move(piece), rop) ? rows : 0;
    }
    // On a raster surface only the part that lands on the surface (and inside its clip) is
    // stretched, so that a picture stretched over a page costs a band only its own rows.
    if (w > kMaxSide || hgt > kMaxSide) return 0;
    // From here on, visible is in surface coordinates and part is the same area relative to the
    // target's corner.
    QRect visible = target;
    if (dc->image) visible = visible.intersected(dc->image->rect());
    if (dc->clip) visible = visible.intersected(QRect(QPoint(dc->clip->left, dc->clip->top),
                                                      QPoint(dc->clip->right - 1, dc->clip->bottom - 1)));
    if (visible.isEmpty()) return rows;
    if (static_cast<long long>(visible.width()) * visible.height() * 4 > kMaxBitmapBytes) return 0;
    // The part in the unmirrored picture's pixels, and only the source rows it reads, decoded.
    QRect part = visible.translated(-target.topLeft());
    // A mirrored target shows its left edge from the picture's right, so the part is moved to the
    // opposite side. With a width of 100, columns 0 to 29 move to 100 - 29 - 1 = 70, that is 70 to
    // 99, and are flipped after stretching.
    if (width < 0) part.moveLeft(static_cast<int>(w) - part.right() - 1);
    if (height < 0) part.moveTop(static_cast<int>(hgt) - part.bottom() - 1);
    // Asks which source rows the visible part draws on, so that rows outside it need not be
    // decoded. The numbers are relative to srcY, which is added in the next line.
    const SourceRows read = sourceRowsFor(srcHeight, static_cast<int>(hgt), part);
    const auto decoded = decodeDibRows(dib, srcY + read.first, read.count);
    if (!decoded) return 0;
    // Only the columns are cut here, as the decoded image already starts at the first row needed.
    // That is why the copy begins at row 0 and stretchImagePart is told read.first separately.
    const QImage source = srcX == 0 && srcWidth == size->width() ? *decoded : decoded->copy(srcX, 0, srcWidth, read.count);
    QImage piece = stretchImagePart(source, static_cast<int>(w), static_cast<int>(hgt), dc->stretchMode, part, srcHeight,
                                    read.first);
    if (width < 0 || height < 0) piece = piece.mirrored(width < 0, height < 0);
    p->setCompositionMode(*mode);
    p->drawImage(visible.topLeft(), piece);
    return rows;
}

bool readPixels(Handle h, int x, int y, int width, int height, std::span<std::uint32_t> out) {
    const Dc* dc = dcOf(h);
    if (!dc || !dc->image || dc->image->isNull() || width <= 0 || height <= 0) return false;
    const std::size_t rowLength = static_cast<std::size_t>(width);
    // Dividing the buffer size by the row length avoids a product that could overflow. Width and
    // height have been found positive above.
    if (out.size() / rowLength < static_cast<std::size_t>(height)) return false;
    // Pixels outside the surface are returned as opaque white, so the whole requested rectangle is
    // defined even when just a part of it lies on the surface.
    std::fill_n(out.begin(), rowLength * static_cast<std::size_t>(height), 0xFFFFFFFFu);
    const QImage& image = *dc->image;  // read only: the surface is never detached
    const QRect have = QRect(x, y, width, height).intersected(image.rect());
    if (have.isEmpty()) return true;
    // Surfaces with alpha are read as a blit reads them: converted to opaque pixels.
    const QImage converted =
        image.format() == QImage::Format_RGB32 ? QImage() : image.copy(have).convertToFormat(QImage::Format_RGB32);
    for (int row = 0; row < have.height(); ++row) {
        const auto* from = converted.isNull()
                               ? reinterpret_cast<const std::uint32_t*>(image.constScanLine(have.y() + row)) + have.x()
                               : reinterpret_cast<const std::uint32_t*>(converted.constScanLine(row));
        // Skips the rows and columns that lie before the surface. With x = -2 the surface begins
        // at 0, so each row is written from its third pixel on and the first two stay white.
        std::uint32_t* to = out.data() + static_cast<std::size_t>(have.y() - y + row) * rowLength + (have.x() - x);
        std::memcpy(to, from, static_cast<std::size_t>(have.width()) * sizeof(std::uint32_t));
    }
    return true;
}

bool drawPixels(Handle h, int x, int y, int width, int height, std::span<const std::uint32_t> pixels) {
    Dc* dc = dcOf(h);
    // Recording is refused here, unlike in bitBlt.
    if (!dc || dc->recording) return false;
    if (width <= 0 || height <= 0) return true;
    // The buffer must hold width times height pixels, since the image made from it reads them in
    // place without a length.
    if (pixels.size() / static_cast<std::size_t>(width) < static_cast<std::size_t>(height)) return false;
    // A raster surface takes the caller's pixels where they are; a vector device may keep the
    // picture past this call, so it gets a copy.
    QImage piece(reinterpret_cast<const uchar*>(pixels.data()), width, height, static_cast<qsizetype>(width) * 4,
                 QImage::Format_RGB32);
    if (dc->vector) piece = piece.copy();
    return blitImage(*dc, QPoint(x, y), std::move(piece), kSrcCopy);
}

int setDIBits(Handle bitmap, std::span<const std::uint8_t> dib) {
    auto* b = get<Bitmap>(bitmap, kObjectBitmap);
    // Stock bitmaps are shared between DCs, so their pixels may not be overwritten.
    if (!b || isStock(bitmap)) return 0;
    const auto picture = decodeDib(dib);
    // The picture is not scaled; its size has to match the bitmap exactly.
    if (!picture || picture->size() != b->image.size()) return 0;
    for (int y = 0; y < picture->height(); ++y) {
        const auto* src = reinterpret_cast<const QRgb*>(picture->constScanLine(y));
        auto* dst = reinterpret_cast<QRgb*>(b->image.scanLine(y));
        // For a 1-bit bitmap the QRgb value is first rearranged into ColorRef's byte order, with
        // red lowest, because toMono takes a ColorRef.
        for (int x = 0; x < picture->width(); ++x)
            dst[x] = b->bitsPerPixel == 1 ? toQColor(toMono(qBlue(src[x]) << 16 | qGreen(src[x]) << 8 | qRed(src[x]))).rgb() : src[x];
    }
    return picture->height();
}

Handle createDIBPatternBrush(std::span<const std::uint8_t> dib) {
    if (dib.size() >= 16) {
        // Bytes 14 and 15 of the DIB header hold the bits per pixel, low byte first. Shorter data
        // skip this check and are left to decodeDib.
        const int bits = dib[14] | dib[15] << 8;
        if (bits != 1 && bits != 8 && bits != 24) return 0;
    }
    auto picture = decodeDib(dib);
    if (!picture) return 0;
    auto b = std::make_unique<Brush>();
    b->type = Brush::Pattern;
    // The picture is kept at its full size, while createPatternBrush keeps at most 8 by 8 pixels.
    b->pattern = std::move(*picture);
    return add(std::move(b));
}

Handle createSourcePatternBrush(std::shared_ptr<const PatternSource> source) {
    // The size is checked now, but the picture is not computed until brushPicture first needs it.
    // The brush shares ownership of the source.
    if (!source || !detail::pictureSizeAllowed(source->width(), source->height())) return 0;
    auto b = std::make_unique<Brush>();
    b->type = Brush::Pattern;
    b->source = std::move(source);
    return add(std::move(b));
}

Handle createPatternBrush(Handle bitmap) {
    const auto* bm = get<Bitmap>(bitmap, kObjectBitmap);
    if (!bm) return 0;
    auto b = std::make_unique<Brush>();
    // The corner is a copy, so the bitmap may be redrawn or deleted once the brush exists. Smaller
    // bitmaps are used whole.
    const QImage corner = bm->image.copy(0, 0, std::min(8, bm->image.width()), std::min(8, bm->image.height()));
    b->type = bm->bitsPerPixel == 1 ? Brush::MonoPattern : Brush::Pattern;
    b->pattern = corner;
    return add(std::move(b));
}

bool plgBlt(Handle dstHandle, const Point points[3], Handle srcHandle, int srcX, int srcY, int width, int height,
            Handle maskHandle, int maskX, int maskY) {
    Dc* dst = dcOf(dstHandle);
    Dc* src = dcOf(srcHandle);
    if (!dst || !src || !src->image || !points || width <= 0 || height <= 0) return false;
    const QRect wanted(srcX, srcY, width, height);
    const QRect have = wanted.intersected(src->image->rect());
    // The source rectangle must lie wholly on the source surface; it is not cut down as in bitBlt.
    if (have != wanted) return false;
    // ARGB32 is needed so that masked-out pixels can be made transparent.
    QImage piece = convertForDestination(src->image->copy(have).convertToFormat(QImage::Format_RGB32), *src, *dst)
                       .convertToFormat(QImage::Format_ARGB32);
    if (maskHandle) {
        const auto* mask = get<Bitmap>(maskHandle, kObjectBitmap);
        // The mask must be a 1-bit bitmap that covers the whole rectangle, as the loops read it
        // without further checks. White mask pixels let the picture through, others hide it.
        if (!mask || mask->bitsPerPixel != 1 || !mask->image.rect().contains(QRect(maskX, maskY, width, height)))
            return false;
        for (int y = 0; y < height; ++y) {
            auto* row = reinterpret_cast<QRgb*>(piece.scanLine(y));
            const auto* m = reinterpret_cast<const QRgb*>(mask->image.constScanLine(maskY + y));
            for (int x = 0; x < width; ++x)
                if ((m[maskX + x] & 0xFFFFFF) != 0xFFFFFF) row[x] = 0;
        }
    }
    if (dst->recording)
        return recordPixels(*dst, RecOp::PlgBlt, {points[0].x, points[0].y, points[1].x, points[1].y, points[2].x, points[2].y}, piece, 0);
    return drawParallelogram(*dst, points, piece);
}

namespace detail {

bool drawParallelogram(Dc& dst, const Point points[3], const QImage& piece) {
    QPainter* p = plainPainter(dst);
    if (!p) return false;
    const int width = piece.width(), height = piece.height();
    // The affine map taking the source rectangle's corners to the three points.
    const QTransform t(static_cast<double>(points[1].x - points[0].x) / width, static_cast<double>(points[1].y - points[0].y) / width,
                       static_cast<double>(points[2].x - points[0].x) / height, static_cast<double>(points[2].y - points[0].y) / height,
                       points[0].x, points[0].y);
    // The transform must not last beyond this picture, or later calls would be drawn skewed.
    p->save();
    p->setTransform(t);
    p->setCompositionMode(QPainter::CompositionMode_SourceOver);
    p->drawImage(QPoint(0, 0), piece);
    p->restore();
    // Makes the next drawing call load pen, brush and clip from the DC again after the painter's
    // state was saved and restored.
    dst.penDirty = dst.brushDirty = dst.clipDirty = true;
    return true;
}

}  // namespace detail

}  // namespace rpt::platform::gdi
