// Enhanced metafiles played through the back end, mapped from the header's frame into the box:
// objects of every kind (pens, extended pens, brushes incl. hatched and pattern brushes, fonts;
// palettes and colour spaces are kept as objects and otherwise ignored), shapes, paths, text with
// its alignment and spacing, pictures, clipping, saved states and the transforms. Every other
// record is passed over by its size.
//
// A metafile is walked twice: once to check every record against the data (sizes, counts, object
// indexes, embedded bitmaps), then, only when all of them passed, once to draw. A damaged file
// draws nothing.
//
// The device clips to rectangles only, so a clip path or region clips to its bounding box and an
// excluded rectangle cuts the clip only where a rectangle is left; the metafile's clip is always
// inside the clip the caller had, which comes back afterwards. The device blends no stretched
// pictures, so an alpha blend draws the pixels at least half opaque.
#include <algorithm>
#include <array>
#include <cmath>
#include <cstring>
#include <numbers>
#include <optional>
#include <string>
#include <vector>

#include "base/bytes.h"
#include "emf_format.h"
#include "engine/render/backend.h"
#include "engine/render/images.h"
#include "image/dib.h"
#include "platform/sjis.h"

namespace rpt::engine::render {

namespace {

using namespace emf;

struct Xform {
    double m11 = 1, m12 = 0, m21 = 0, m22 = 1, dx = 0, dy = 0;
    Xform then(const Xform& b) const {  // this first, then b
        return {m11 * b.m11 + m12 * b.m21, m11 * b.m12 + m12 * b.m22, m21 * b.m11 + m22 * b.m21,
                m21 * b.m12 + m22 * b.m22, dx * b.m11 + dy * b.m21 + b.dx, dx * b.m12 + dy * b.m22 + b.dy};
    }
    bool finite() const {
        return std::isfinite(m11) && std::isfinite(m12) && std::isfinite(m21) && std::isfinite(m22) &&
               std::isfinite(dx) && std::isfinite(dy);
    }
};

struct DPoint {
    double x = 0, y = 0;
};

// What a saved state keeps: the mapping, the selected objects, the device state the records set
// and the metafile's own clip.
struct DcState {
    int mapMode = 1;
    double winOrgX = 0, winOrgY = 0, winExtX = 1, winExtY = 1;
    double vpOrgX = 0, vpOrgY = 0, vpExtX = 1, vpExtY = 1;
    Xform world;
    std::array<std::uint32_t, 3> selected{};  // pen, brush, font: object index or stock index | kStockBit
    ColorRef textColour = 0, bkColour = 0xFFFFFF;
    int bkMode = kOpaque, rop2 = kR2CopyPen, stretchMode = kBlackOnWhite, arcDirection = kCounterClockwise;
    int polyFillMode = 1;  // alternate
    std::uint32_t textAlign = 0;
    std::optional<Rect> clip;  // device pixels
};

enum class ObjKind : std::uint8_t { None, Pen, Brush, Font, Palette, ColourSpace };
struct EmfObject {
    ObjKind kind = ObjKind::None;
    Handle handle = 0;
};

std::optional<Rect> intersect(const std::optional<Rect>& a, const std::optional<Rect>& b) {
    if (!a) return b;
    if (!b) return a;
    Rect r{std::max(a->left, b->left), std::max(a->top, b->top), std::min(a->right, b->right),
           std::min(a->bottom, b->bottom)};
    if (r.right < r.left) r.right = r.left;
    if (r.bottom < r.top) r.bottom = r.top;
    return r;
}

Rect unite(const Rect& a, const Rect& b) {
    return {std::min(a.left, b.left), std::min(a.top, b.top), std::max(a.right, b.right), std::max(a.bottom, b.bottom)};
}

// The clip after combining `current` with `shape` by a region mode; modes the rectangles cannot
// express (XOR, DIFF) leave the clip as it was.
std::optional<Rect> combineClip(const std::optional<Rect>& current, const Rect& shape, std::uint32_t mode) {
    switch (mode) {
        case kRgnAnd: return intersect(current, shape);
        case kRgnCopy: return shape;
        case kRgnOr: return current ? std::optional<Rect>(unite(*current, shape)) : std::nullopt;
        default: return current;
    }
}

class Player {
public:
    Player(EngineContext& ctx, Handle dc, std::span<const std::uint8_t> data, const ImagePlacement& at)
        : ctx_(ctx), dc_(dc), data_(data), at_(at) {}

    // Checks every record; false for a metafile that is none or is damaged.
    bool check() {
        drawing_ = false;
        return walk();
    }
    void play() {
        drawing_ = true;
        begin();
        walk();
        end();
    }

private:
    // What text placement needs of the font objects, by index: the escapement (tenths of a
    // degree on the device) and the character set.
    struct FontFacts {
        int escapement = 0;
        std::uint8_t charSet = 0;
    };

    // ---- Reading ------------------------------------------------------------------------------
    std::span<const std::uint8_t> rec_;
    bool has(std::size_t offset, std::size_t bytes) const { return offset <= rec_.size() && bytes <= rec_.size() - offset; }
    std::int32_t i32at(std::size_t o) const { return loadLE<std::int32_t>(rec_.data() + o); }
    std::uint32_t u32at(std::size_t o) const { return loadLE<std::uint32_t>(rec_.data() + o); }
    float f32at(std::size_t o) const { return loadLE<float>(rec_.data() + o); }

    bool walk() {
        const auto header = readEmfHeader(data_);
        if (!header) return false;
        header_ = *header;
        state_ = DcState{};
        saved_.clear();
        pathOpen_ = false;
        if (!drawing_) checkObjects_.assign(header_.handles, ObjKind::None);
        std::size_t pos = 0;
        while (pos < data_.size()) {
            if (data_.size() - pos < 8) return false;
            const std::uint32_t type = loadLE<std::uint32_t>(data_.data() + pos);
            const std::uint32_t size = loadLE<std::uint32_t>(data_.data() + pos + 4);
            if (size < 8 || size % 4 != 0 || size > data_.size() - pos) return false;
            rec_ = data_.subspan(pos, size);
            if (pos == 0 ? type != EMR_HEADER : type == EMR_HEADER) return false;
            if (!record(type)) return false;
            pos += size;
            if (type == EMR_EOF) return true;
        }
        return true;  // a metafile without its end record plays what it holds
    }

    // ---- Mapping ------------------------------------------------------------------------------
    // Logical units to reference-device pixels.
    Xform pageTransform() const {
        const DcState& s = state_;
        double sx = 1, sy = 1;
        if ((s.mapMode == kMmIsotropic || s.mapMode == kMmAnisotropic) && s.winExtX != 0 && s.winExtY != 0) {
            sx = s.vpExtX / s.winExtX;
            sy = s.vpExtY / s.winExtY;
            if (s.mapMode == kMmIsotropic) {
                const double m = std::min(std::fabs(sx), std::fabs(sy));
                sx = std::copysign(m, sx);
                sy = std::copysign(m, sy);
            }
        } else if (s.mapMode >= 2 && s.mapMode <= 6) {
            // The fixed modes: units per millimetre, y up.
            static constexpr double kUnitsPerMm[] = {10, 100, 100 / 25.4, 1000 / 25.4, 1440 / 25.4};
            const double u = kUnitsPerMm[s.mapMode - 2];
            sx = header_.pxPerMmX / u;
            sy = -header_.pxPerMmY / u;
        }
        return Xform{sx, 0, 0, sy, s.vpOrgX - s.winOrgX * sx, s.vpOrgY - s.winOrgY * sy};
    }
    // Reference-device pixels to the box.
    Xform boxTransform() const {
        const double bx = at_.width / header_.frameWidth, by = at_.height / header_.frameHeight;
        return Xform{bx, 0, 0, by, at_.x - header_.frameLeft * bx, at_.y - header_.frameTop * by};
    }
    Xform transform() const { return state_.world.then(pageTransform()).then(boxTransform()); }
    DPoint mapExact(double x, double y) const {
        const Xform t = transform();
        return {x * t.m11 + y * t.m21 + t.dx, x * t.m12 + y * t.m22 + t.dy};
    }
    Point map(double x, double y) {
        const DPoint d = mapExact(x, y);
        const Point p{clampInt(d.x), clampInt(d.y)};
        if (pathOpen_) pathBounds_ = pathBounds_ ? unite(*pathBounds_, Rect{p.x, p.y, p.x, p.y}) : Rect{p.x, p.y, p.x, p.y};
        return p;
    }
    static int clampInt(double v) {
        if (!std::isfinite(v)) return 0;
        return static_cast<int>(std::lround(std::clamp(v, -1.0e9, 1.0e9)));
    }
    bool axisAligned() const {
        const Xform t = transform();
        return std::fabs(t.m12) < 1e-9 && std::fabs(t.m21) < 1e-9;
    }
    bool mirrored() const {
        const Xform t = transform();
        return t.m11 * t.m22 - t.m12 * t.m21 < 0;
    }
    // A logical length in device pixels.
    int scaleLength(double v) const {
        const Xform t = transform();
        return clampInt(v * std::sqrt(std::fabs(t.m11 * t.m22 - t.m12 * t.m21)));
    }
    // The device rectangle covering four logical corners.
    Rect mapRect(double l, double t, double r, double b) {
        const bool open = pathOpen_;
        pathOpen_ = false;  // not part of a path's bounds
        const Point c[4] = {map(l, t), map(r, t), map(r, b), map(l, b)};
        pathOpen_ = open;
        Rect out{c[0].x, c[0].y, c[0].x, c[0].y};
        for (const Point& p : c) out = unite(out, Rect{p.x, p.y, p.x, p.y});
        return out;
    }

    // ---- Records ------------------------------------------------------------------------------
    bool record(std::uint32_t type) {
        switch (type) {
            case EMR_HEADER: case EMR_EOF: return true;
            case EMR_POLYBEZIER: case EMR_POLYGON: case EMR_POLYLINE: case EMR_POLYBEZIERTO: case EMR_POLYLINETO:
                return poly(type, false);
            case EMR_POLYBEZIER16: case EMR_POLYGON16: case EMR_POLYLINE16: case EMR_POLYBEZIERTO16:
            case EMR_POLYLINETO16:
                return poly(type - (EMR_POLYBEZIER16 - EMR_POLYBEZIER), true);
            case EMR_POLYPOLYLINE: case EMR_POLYPOLYGON: return polyPoly(type, false);
            case EMR_POLYPOLYLINE16: case EMR_POLYPOLYGON16:
                return polyPoly(type - (EMR_POLYPOLYLINE16 - EMR_POLYPOLYLINE), true);
            case EMR_SETWINDOWEXTEX: case EMR_SETWINDOWORGEX: case EMR_SETVIEWPORTEXTEX: case EMR_SETVIEWPORTORGEX:
                return mapping(type);
            case EMR_SCALEVIEWPORTEXTEX: case EMR_SCALEWINDOWEXTEX: return scaleExtents(type);
            case EMR_SETMAPMODE:
                if (!has(8, 4)) return false;
                state_.mapMode = i32at(8);
                return true;
            case EMR_SETBKMODE: case EMR_SETROP2: case EMR_SETSTRETCHBLTMODE: case EMR_SETTEXTCOLOR:
            case EMR_SETBKCOLOR: case EMR_SETARCDIRECTION: case EMR_SETTEXTALIGN: case EMR_SETPOLYFILLMODE:
                return deviceState(type);
            case EMR_MOVETOEX: case EMR_LINETO: return line(type);
            case EMR_SETPIXELV: return pixel();
            case EMR_SAVEDC:
                if (saved_.size() >= kMaxSavedStates) return false;
                saved_.push_back(state_);
                return true;
            case EMR_RESTOREDC: return restore();
            case EMR_SETWORLDTRANSFORM: case EMR_MODIFYWORLDTRANSFORM: return worldTransform(type);
            case EMR_SELECTOBJECT: return selectObject();
            case EMR_CREATEPEN: case EMR_EXTCREATEPEN: case EMR_CREATEBRUSHINDIRECT: case EMR_CREATEDIBPATTERNBRUSHPT:
            case EMR_CREATEMONOBRUSH: case EMR_EXTCREATEFONTINDIRECTW: case EMR_CREATEPALETTE:
            case EMR_CREATECOLORSPACE: case EMR_CREATECOLORSPACEW:
                return createObject(type);
            case EMR_SELECTPALETTE: case EMR_SETPALETTEENTRIES: case EMR_RESIZEPALETTE: return paletteRecord(type);
            case EMR_DELETEOBJECT: return deleteObject();
            case EMR_ELLIPSE: case EMR_RECTANGLE: return box(type);
            case EMR_ROUNDRECT: return roundRect();
            case EMR_ARC: case EMR_ARCTO: case EMR_CHORD: case EMR_PIE: return arc(type);
            case EMR_BEGINPATH: case EMR_ENDPATH: case EMR_CLOSEFIGURE: case EMR_FILLPATH: case EMR_STROKEPATH:
            case EMR_STROKEANDFILLPATH: case EMR_ABORTPATH:
                return pathRecord(type);
            case EMR_SELECTCLIPPATH: case EMR_INTERSECTCLIPRECT: case EMR_EXCLUDECLIPRECT: case EMR_EXTSELECTCLIPRGN:
                return clipRecord(type);
            case EMR_EXTTEXTOUTW: case EMR_EXTTEXTOUTA: return textOut(type == EMR_EXTTEXTOUTW);
            case EMR_STRETCHDIBITS: return stretchDib();
            case EMR_SETDIBITSTODEVICE: return setDibToDevice();
            case EMR_BITBLT: case EMR_STRETCHBLT: case EMR_ALPHABLEND: return blit(type);
            default: return true;  // passed over by its size
        }
    }

    bool readPoints(std::size_t at, std::uint32_t count, bool sixteen, std::vector<Point>& out) {
        const std::size_t each = sixteen ? 4 : 8;
        if (count > kMaxPoints || !has(at, std::size_t{count} * each)) return false;
        out.clear();
        if (!drawing_) return true;
        out.reserve(count);
        for (std::uint32_t i = 0; i < count; ++i) {
            const std::size_t o = at + i * each;
            const double x = sixteen ? loadLE<std::int16_t>(rec_.data() + o) : i32at(o);
            const double y = sixteen ? loadLE<std::int16_t>(rec_.data() + o + 2) : i32at(o + 4);
            out.push_back(map(x, y));
        }
        return true;
    }

    bool poly(std::uint32_t type, bool sixteen) {
        if (!has(24, 4)) return false;
        const std::uint32_t count = u32at(24);
        std::vector<Point> pts;
        if (!readPoints(28, count, sixteen, pts)) return false;
        if (!drawing_ || pts.empty()) return true;
        switch (type) {
            case EMR_POLYGON: g_intfunPolygon(ctx_, dc_, pts); break;
            case EMR_POLYLINE: g_intfunPolyline(ctx_, dc_, pts); break;
            case EMR_POLYBEZIER: g_intfunPolyBezier(ctx_, dc_, pts); break;
            case EMR_POLYBEZIERTO: g_intfunPolyBezierTo(ctx_, dc_, pts); break;
            default:
                for (const Point& p : pts) g_intfunLineTo(ctx_, dc_, p.x, p.y);
        }
        if (type == EMR_POLYGON || type == EMR_POLYLINE || type == EMR_POLYBEZIER) figureStart_ = pts.front();
        return true;
    }

    bool polyPoly(std::uint32_t type, bool sixteen) {
        if (!has(24, 8)) return false;
        const std::uint32_t polys = u32at(24), total = u32at(28);
        if (polys > kMaxPoints || !has(32, std::size_t{polys} * 4)) return false;
        std::uint64_t sum = 0;
        for (std::uint32_t i = 0; i < polys; ++i) sum += u32at(32 + 4 * std::size_t{i});
        if (sum != total) return false;
        std::vector<Point> pts;
        if (!readPoints(32 + std::size_t{polys} * 4, total, sixteen, pts)) return false;
        if (!drawing_) return true;
        std::size_t first = 0;
        for (std::uint32_t i = 0; i < polys; ++i) {
            const std::size_t n = u32at(32 + 4 * std::size_t{i});
            const std::span<const Point> one(pts.data() + first, n);
            if (type == EMR_POLYPOLYGON) g_intfunPolygon(ctx_, dc_, one);
            else g_intfunPolyline(ctx_, dc_, one);
            first += n;
        }
        return true;
    }

    bool line(std::uint32_t type) {
        if (!has(8, 8)) return false;
        if (!drawing_) return true;
        const Point p = map(i32at(8), i32at(12));
        if (type == EMR_MOVETOEX) {
            g_intfunMoveToEx(ctx_, dc_, p.x, p.y);
            figureStart_ = p;
        } else {
            g_intfunLineTo(ctx_, dc_, p.x, p.y);
        }
        return true;
    }

    // A single pixel in its own colour: a one-pixel line under a pen made for it.
    bool pixel() {
        if (!has(8, 12)) return false;
        if (!drawing_ || pathOpen_) return true;
        const Point p = map(i32at(8), i32at(12));
        Surface& s = surface();
        const Handle pen = s.createPen(0, 0, u32at(16) & 0xFFFFFF);
        if (!pen) return true;
        g_intfunSelectObject(ctx_, dc_, pen);
        g_intfunMoveToEx(ctx_, dc_, p.x, p.y);
        g_intfunLineTo(ctx_, dc_, p.x + 1, p.y);
        reselect(0);
        DeleteGdiObject(ctx_, pen);
        return true;
    }

    bool mapping(std::uint32_t type) {
        if (!has(8, 8)) return false;
        const double a = i32at(8), b = i32at(12);
        switch (type) {
            case EMR_SETWINDOWEXTEX: state_.winExtX = a, state_.winExtY = b; break;
            case EMR_SETWINDOWORGEX: state_.winOrgX = a, state_.winOrgY = b; break;
            case EMR_SETVIEWPORTEXTEX: state_.vpExtX = a, state_.vpExtY = b; break;
            default: state_.vpOrgX = a, state_.vpOrgY = b;
        }
        return true;
    }

    bool scaleExtents(std::uint32_t type) {
        if (!has(8, 16)) return false;
        const double xNum = i32at(8), xDen = i32at(12), yNum = i32at(16), yDen = i32at(20);
        if (xDen == 0 || yDen == 0) return true;  // ignored, as the device does
        double& ex = type == EMR_SCALEVIEWPORTEXTEX ? state_.vpExtX : state_.winExtX;
        double& ey = type == EMR_SCALEVIEWPORTEXTEX ? state_.vpExtY : state_.winExtY;
        ex = ex * xNum / xDen;
        ey = ey * yNum / yDen;
        return true;
    }

    bool deviceState(std::uint32_t type) {
        if (!has(8, 4)) return false;
        const std::uint32_t v = u32at(8);
        switch (type) {
            case EMR_SETBKMODE: state_.bkMode = static_cast<int>(v); break;
            case EMR_SETROP2: state_.rop2 = static_cast<int>(v); break;
            case EMR_SETSTRETCHBLTMODE: state_.stretchMode = static_cast<int>(v); break;
            case EMR_SETTEXTCOLOR: state_.textColour = v & 0xFFFFFF; break;
            case EMR_SETBKCOLOR: state_.bkColour = v & 0xFFFFFF; break;
            case EMR_SETARCDIRECTION: state_.arcDirection = static_cast<int>(v); break;
            case EMR_SETPOLYFILLMODE: state_.polyFillMode = static_cast<int>(v); break;
            default: state_.textAlign = v;
        }
        if (drawing_) applyDeviceState(type);
        return true;
    }

    void applyDeviceState(std::uint32_t type) {
        const DcState& s = state_;
        switch (type) {
            case EMR_SETBKMODE: g_intfunSetBkMode(ctx_, dc_, s.bkMode); break;
            case EMR_SETROP2: g_intfunSetROP2(ctx_, dc_, s.rop2); break;
            case EMR_SETSTRETCHBLTMODE: g_intfunSetStretchBltMode(ctx_, dc_, s.stretchMode); break;
            case EMR_SETTEXTCOLOR: g_intfunSetTextColor(ctx_, dc_, s.textColour); break;
            case EMR_SETBKCOLOR: g_intfunSetBkColor(ctx_, dc_, s.bkColour); break;
            case EMR_SETARCDIRECTION:
                // A mirroring transform turns the direction round on the device.
                g_intfunSetArcDirection(ctx_, dc_, mirrored() ? 3 - s.arcDirection : s.arcDirection);
                break;
            case EMR_SETPOLYFILLMODE: g_intfunSetPolyFillMode(ctx_, dc_, s.polyFillMode); break;
            default: break;  // the text alignment is the player's own
        }
    }

    bool restore() {
        if (!has(8, 4)) return false;
        const std::int32_t rel = i32at(8);
        // Negative: that many states back; positive: an absolute state (1 is the first saved).
        std::int64_t target = rel < 0 ? static_cast<std::int64_t>(saved_.size()) + rel : std::int64_t{rel} - 1;
        if (target < 0 || target >= static_cast<std::int64_t>(saved_.size())) return true;  // ignored, as the device does
        state_ = saved_[static_cast<std::size_t>(target)];
        saved_.resize(static_cast<std::size_t>(target));
        if (!drawing_) return true;
        for (int slot = 0; slot < 3; ++slot) reselect(slot);
        for (std::uint32_t type : {EMR_SETBKMODE, EMR_SETROP2, EMR_SETSTRETCHBLTMODE, EMR_SETTEXTCOLOR, EMR_SETBKCOLOR,
                                   EMR_SETARCDIRECTION, EMR_SETPOLYFILLMODE})
            applyDeviceState(type);
        applyClip();
        return true;
    }

    bool worldTransform(std::uint32_t type) {
        if (!has(8, 24 + (type == EMR_MODIFYWORLDTRANSFORM ? 4 : 0))) return false;
        const Xform x{f32at(8), f32at(12), f32at(16), f32at(20), f32at(24), f32at(28)};
        if (!x.finite()) return false;
        if (type == EMR_SETWORLDTRANSFORM) {
            state_.world = x;
            return true;
        }
        switch (u32at(32)) {
            case 1: state_.world = Xform{}; break;             // identity
            case 2: state_.world = x.then(state_.world); break;  // left multiply
            case 3: state_.world = state_.world.then(x); break;  // right multiply
            case 4: state_.world = x; break;                   // set
            default: return false;
        }
        return true;
    }

    // ---- Objects ------------------------------------------------------------------------------
    static ObjKind kindOf(std::uint32_t type) {
        switch (type) {
            case EMR_CREATEPEN: case EMR_EXTCREATEPEN: return ObjKind::Pen;
            case EMR_CREATEBRUSHINDIRECT: case EMR_CREATEDIBPATTERNBRUSHPT: case EMR_CREATEMONOBRUSH:
                return ObjKind::Brush;
            case EMR_EXTCREATEFONTINDIRECTW: return ObjKind::Font;
            case EMR_CREATEPALETTE: return ObjKind::Palette;
            default: return ObjKind::ColourSpace;
        }
    }

    // Whether the record holds what its kind needs, embedded bitmaps and style arrays included.
    bool objectRecordComplete(std::uint32_t type) {
        switch (type) {
            case EMR_CREATEPEN: return has(0, 28);
            case EMR_CREATEBRUSHINDIRECT: return has(0, 24);
            case EMR_EXTCREATEFONTINDIRECTW: return has(0, 12 + kLogFontBytes);
            case EMR_CREATEPALETTE: {
                if (!has(0, 16)) return false;
                const std::size_t entries = loadLE<std::uint16_t>(rec_.data() + 14);
                return has(16, entries * 4);
            }
            case EMR_EXTCREATEPEN: {
                if (!has(0, 52) || u32at(48) > kMaxPoints || !has(52, std::size_t{u32at(48)} * 4)) return false;
                // A pattern pen's bitmap lies inside the record; it is drawn in the pen's colour.
                return u32at(16) == 0 || (has(u32at(12), u32at(16)) && has(u32at(20), u32at(24)));
            }
            case EMR_CREATEDIBPATTERNBRUSHPT: case EMR_CREATEMONOBRUSH: {
                if (!has(0, 32)) return false;
                image::Dib dib;
                return embeddedDib(u32at(16), u32at(20), u32at(24), u32at(28), dib);
            }
            default: return has(0, 12);  // colour spaces: only their index is used
        }
    }

    bool createObject(std::uint32_t type) {
        if (!has(8, 4)) return false;
        const std::uint32_t index = u32at(8);
        if (index == 0 || index >= header_.handles) return false;
        const ObjKind kind = kindOf(type);
        if (!drawing_) {
            if (!objectRecordComplete(type)) return false;
            checkObjects_[index] = kind;
            return true;
        }
        release(index);
        Handle h = 0;
        switch (type) {
            case EMR_CREATEPEN: h = makePen(); break;
            case EMR_EXTCREATEPEN: h = makeExtPen(); break;
            case EMR_CREATEBRUSHINDIRECT: h = makeBrush(); break;
            case EMR_CREATEDIBPATTERNBRUSHPT: case EMR_CREATEMONOBRUSH: h = makePatternBrush(); break;
            case EMR_EXTCREATEFONTINDIRECTW:
                h = makeFont();
                fonts_[index] = FontFacts{escapement(), rec_[35]};
                break;
            default: break;  // palettes and colour spaces: kept as objects, never realised
        }
        objects_[index] = EmfObject{kind, h};
        return true;
    }

    Handle makePen() {
        const int style = static_cast<int>(u32at(12) & kPsStyleMask);
        return surface().createPen(style <= 6 ? style : 0, std::max(0, scaleLength(i32at(16))), u32at(24) & 0xFFFFFF);
    }

    // An extended pen: a geometric one keeps its width, ends and joins; a cosmetic one is a
    // pixel wide. Patterned and hatched pens draw in their colour; user dash patterns draw as
    // dashes and alternate pixels as dots.
    Handle makeExtPen() {
        const std::uint32_t style = u32at(28), brushStyle = u32at(36), colour = u32at(40) & 0xFFFFFF;
        int line = static_cast<int>(style & kPsStyleMask);
        if (line == static_cast<int>(kPsUserStyle)) line = 1;
        else if (line == static_cast<int>(kPsAlternate)) line = 2;
        else if (line > 6) line = 0;
        if (brushStyle == kBsNull) line = 5;
        Surface& s = surface();
        if (!(style & kPsGeometric)) return s.createPen(line, 0, colour);
        const std::uint32_t end = style & kPsEndMask, join = style & kPsJoinMask;
        const int flags = kPenGeometric | static_cast<int>(end <= 0x200 ? end : 0) | static_cast<int>(join <= 0x2000 ? join : 0);
        const int width = std::max(1, scaleLength(static_cast<double>(u32at(32))));
        return s.extCreatePen(line | flags, width, colour);
    }

    Handle makeBrush() {
        const std::uint32_t style = u32at(12), colour = u32at(16) & 0xFFFFFF, hatch = u32at(20);
        Surface& s = surface();
        if (style == kBsNull) return 0;  // hollow: the stock null brush when selected
        if (style == kBsHatched && hatch <= 5) return s.createHatchBrush(static_cast<int>(hatch), colour);
        return s.createSolidBrush(colour);  // solid, and the pattern styles this record cannot carry
    }

    // A brush of the record's bitmap as a packed 24-bit DIB.
    Handle makePatternBrush() {
        image::Dib dib;
        if (!embeddedDib(u32at(16), u32at(20), u32at(24), u32at(28), dib)) return 0;
        image::BitmapInfoHeader h = dib.header();
        h.biSize = image::kBmpInfoHeaderSize;
        h.biBitCount = 24;
        h.biCompression = image::kBiRgb;
        h.biClrUsed = h.biClrImportant = 0;
        h.biSizeImage = static_cast<std::uint32_t>(dib.bits.size());
        std::vector<std::uint8_t> packed(image::kBmpInfoHeaderSize + dib.bits.size());
        std::memcpy(packed.data(), &h, image::kBmpInfoHeaderSize);
        std::memcpy(packed.data() + image::kBmpInfoHeaderSize, dib.bits.data(), dib.bits.size());
        return surface().createDIBPatternBrush(packed);
    }

    Handle makeFont() {
        LogFont lf{};
        lf.height = scaleLength(i32at(12));
        lf.width = scaleLength(i32at(16));
        lf.escapement = escapement();
        lf.weight = i32at(28);
        lf.italic = rec_[32];
        lf.charSet = rec_[35];
        faceName(rec_.subspan(40, 64), lf.faceName);
        return surface().createFontIndirect(lf);
    }

    // The font record's escapement within a turn, turned round under a mirroring transform.
    int escapement() const {
        const int esc = i32at(20) % 3600;
        return mirrored() ? -esc : esc;
    }

    static void faceName(std::span<const std::uint8_t> utf16, char (&out)[32]) {
        std::string utf8;
        for (std::size_t i = 0; i + 1 < utf16.size(); i += 2) {
            const unsigned c = loadLE<std::uint16_t>(utf16.data() + i);
            if (c == 0) break;
            if (c < 0x80) {
                utf8.push_back(static_cast<char>(c));
            } else if (c < 0x800) {
                utf8.push_back(static_cast<char>(0xC0 | (c >> 6)));
                utf8.push_back(static_cast<char>(0x80 | (c & 0x3F)));
            } else if (c < 0xD800 || c > 0xDFFF) {
                utf8.push_back(static_cast<char>(0xE0 | (c >> 12)));
                utf8.push_back(static_cast<char>(0x80 | ((c >> 6) & 0x3F)));
                utf8.push_back(static_cast<char>(0x80 | (c & 0x3F)));
            }
        }
        const auto sjis = platform::utf8ToSjis(utf8);
        const std::string& face = sjis ? *sjis : std::string();
        const std::size_t n = std::min<std::size_t>(face.size(), sizeof out - 1);
        std::memcpy(out, face.data(), n);
        out[n] = 0;
    }

    static int slotOf(ObjKind k) { return k == ObjKind::Pen ? 0 : k == ObjKind::Brush ? 1 : 2; }
    // The slot of a stock object: brushes 0-5 and 18, pens 6-8 and 19, fonts 10-17 but 15 (the
    // palette); -1 for the palette and unused indexes.
    static int stockSlot(std::uint32_t stock) {
        if (stock <= 5 || stock == 18) return 1;
        if (stock <= 8 || stock == 19) return 0;
        if (stock >= 10 && stock <= 17 && stock != kStockDefaultPalette) return 2;
        return -1;
    }

    // Selects an object index or a stock object (kStockBit | stock index).
    void selectHandle(std::uint32_t sel) {
        Surface& s = surface();
        if (sel & kStockBit) {
            std::uint32_t stock = sel & ~kStockBit;
            if (stock == 18) stock = kWhiteBrush;  // the DC brush and pen start white and black
            if (stock == 19) stock = 7;
            const Handle h = s.getStockObject(static_cast<int>(stock));
            if (h) g_intfunSelectObject(ctx_, dc_, h);
            return;
        }
        const EmfObject& o = objects_[sel];
        if (o.kind == ObjKind::Brush && o.handle == 0) {
            g_intfunSelectObject(ctx_, dc_, s.getStockObject(kNullBrush));
        } else if (o.handle) {
            g_intfunSelectObject(ctx_, dc_, o.handle);
        }
    }
    // Puts the state's pen (0), brush (1) or font (2) back on the DC, or the starting one.
    void reselect(int slot) {
        static constexpr std::uint32_t kStart[] = {kStockBit | 7, kStockBit | kWhiteBrush, kStockBit | 13};
        const std::uint32_t sel = state_.selected[static_cast<std::size_t>(slot)];
        selectHandle(sel ? sel : kStart[slot]);
    }

    bool selectObject() {
        if (!has(8, 4)) return false;
        const std::uint32_t sel = u32at(8);
        if (sel & kStockBit) {
            const std::uint32_t stock = sel & ~kStockBit;
            if (stock > 19) return false;
            const int slot = stockSlot(stock);
            if (slot < 0) return true;  // the default palette
            state_.selected[static_cast<std::size_t>(slot)] = sel;
            if (drawing_) selectHandle(sel);
            return true;
        }
        if (sel == 0 || sel >= header_.handles) return false;
        const ObjKind kind = drawing_ ? objects_[sel].kind : checkObjects_[sel];
        if (kind == ObjKind::None) return false;  // an index no record made
        if (kind == ObjKind::Palette || kind == ObjKind::ColourSpace) return true;
        state_.selected[static_cast<std::size_t>(slotOf(kind))] = sel;
        if (drawing_) selectHandle(sel);
        return true;
    }

    // Palettes are not realised: their records are checked and passed over.
    bool paletteRecord(std::uint32_t type) {
        if (!has(8, 4)) return false;
        const std::uint32_t index = u32at(8);
        if (type == EMR_SELECTPALETTE && index == (kStockBit | kStockDefaultPalette)) return true;
        if (index == 0 || index >= header_.handles) return false;
        const ObjKind kind = drawing_ ? objects_[index].kind : checkObjects_[index];
        return kind == ObjKind::Palette;
    }

    bool deleteObject() {
        if (!has(8, 4)) return false;
        const std::uint32_t index = u32at(8);
        if (index == 0 || index >= header_.handles) return false;
        const ObjKind kind = drawing_ ? objects_[index].kind : checkObjects_[index];
        if (kind == ObjKind::None) return false;
        for (std::uint32_t& sel : state_.selected)
            if (sel == index) sel = 0;
        if (!drawing_) {
            checkObjects_[index] = ObjKind::None;
            return true;
        }
        release(index);
        return true;
    }

    // Frees an object, first putting a stock object of its kind in its place on the DC.
    void release(std::uint32_t index) {
        EmfObject& o = objects_[index];
        if (o.handle) {
            Surface& s = surface();
            const int stock = o.kind == ObjKind::Pen ? 7 : o.kind == ObjKind::Brush ? 0 : 13;
            g_intfunSelectObject(ctx_, dc_, s.getStockObject(stock));
            for (std::uint32_t sel : state_.selected)
                if (sel && sel != index && !(sel & kStockBit) && objects_[sel].kind == o.kind) selectHandle(sel);
            DeleteGdiObject(ctx_, o.handle);
        }
        o = EmfObject{};
    }

    // ---- Shapes -------------------------------------------------------------------------------
    bool box(std::uint32_t type) {
        if (!has(8, 16)) return false;
        if (!drawing_) return true;
        const double l = i32at(8), t = i32at(12), r = i32at(16), b = i32at(20);
        if (axisAligned()) {
            const Point p1 = map(l, t), p2 = map(r, b);
            const int x1 = std::min(p1.x, p2.x), y1 = std::min(p1.y, p2.y), x2 = std::max(p1.x, p2.x), y2 = std::max(p1.y, p2.y);
            if (type == EMR_RECTANGLE) g_intfunRectangle(ctx_, dc_, x1, y1, x2, y2);
            else g_intfunEllipse(ctx_, dc_, x1, y1, x2, y2);
            return true;
        }
        if (type == EMR_RECTANGLE) {
            const Point pts[4] = {map(l, t), map(r, t), map(r, b), map(l, b)};
            g_intfunPolygon(ctx_, dc_, pts);
            return true;
        }
        roundedFigure(l, t, r, b, (r - l) / 2, (b - t) / 2);  // a turned ellipse
        return true;
    }

    bool roundRect() {
        if (!has(8, 24)) return false;
        if (!drawing_) return true;
        const double l = std::min(i32at(8), i32at(16)), r = std::max(i32at(8), i32at(16));
        const double t = std::min(i32at(12), i32at(20)), b = std::max(i32at(12), i32at(20));
        const double rx = std::clamp(std::fabs(static_cast<double>(i32at(24))) / 2, 0.0, (r - l) / 2);
        const double ry = std::clamp(std::fabs(static_cast<double>(i32at(28))) / 2, 0.0, (b - t) / 2);
        roundedFigure(l, t, r, b, rx, ry);
        return true;
    }

    // The box with corners rounded by quarter ellipses of radii rx and ry (the whole ellipse when
    // they are half the box), stroked and filled as a path, or added to the open one.
    void roundedFigure(double l, double t, double r, double b, double rx, double ry) {
        constexpr double k = 0.5522847498;  // a quarter circle's Bezier handle
        const double kx = k * rx, ky = k * ry;
        // From the top edge's right end, clockwise on the page: each corner a line then a curve.
        const DPoint corners[4][4] = {
            {{r - rx, t}, {r - rx + kx, t}, {r, t + ry - ky}, {r, t + ry}},
            {{r, b - ry}, {r, b - ry + ky}, {r - rx + kx, b}, {r - rx, b}},
            {{l + rx, b}, {l + rx - kx, b}, {l, b - ry + ky}, {l, b - ry}},
            {{l, t + ry}, {l, t + ry - ky}, {l + rx - kx, t}, {l + rx, t}},
        };
        const bool ownPath = !pathOpen_;
        if (ownPath) g_intfunBeginPath(ctx_, dc_);
        const Point start = map(corners[3][3].x, corners[3][3].y);
        g_intfunMoveToEx(ctx_, dc_, start.x, start.y);
        for (const auto& c : corners) {
            const Point lineEnd = map(c[0].x, c[0].y);
            g_intfunLineTo(ctx_, dc_, lineEnd.x, lineEnd.y);
            const Point curve[3] = {map(c[1].x, c[1].y), map(c[2].x, c[2].y), map(c[3].x, c[3].y)};
            g_intfunPolyBezierTo(ctx_, dc_, curve);
        }
        if (ownPath) {
            g_intfunEndPath(ctx_, dc_);
            g_intfunStrokeAndFillPath(ctx_, dc_);
        }
    }

    // Arcs, chords and pies: the box, then the start and end radial points. On an upright box the
    // device draws them; under a turning transform they become a path of Bezier quarters.
    bool arc(std::uint32_t type) {
        if (!has(8, 32)) return false;
        if (!drawing_) return true;
        if (!axisAligned()) {
            turnedArc(type);
            return true;
        }
        const Point a = map(i32at(8), i32at(12)), b = map(i32at(16), i32at(20));
        const Point p1 = map(i32at(24), i32at(28)), p2 = map(i32at(32), i32at(36));
        const int l = std::min(a.x, b.x), t = std::min(a.y, b.y), r = std::max(a.x, b.x), btm = std::max(a.y, b.y);
        switch (type) {
            case EMR_ARC: g_intfunArc(ctx_, dc_, l, t, r, btm, p1.x, p1.y, p2.x, p2.y); break;
            case EMR_ARCTO: g_intfunArcTo(ctx_, dc_, l, t, r, btm, p1.x, p1.y, p2.x, p2.y); break;
            case EMR_CHORD: g_intfunChord(ctx_, dc_, l, t, r, btm, p1.x, p1.y, p2.x, p2.y); break;
            default: g_intfunPie(ctx_, dc_, l, t, r, btm, p1.x, p1.y, p2.x, p2.y);
        }
        return true;
    }

    // The arc in logical units, from where the first radial meets the ellipse to where the second
    // does (the whole ellipse when they meet it at one point), in the arc direction.
    void turnedArc(std::uint32_t type) {
        const double l = i32at(8), t = i32at(12), r = i32at(16), b = i32at(20);
        const double cx = (l + r) / 2, cy = (t + b) / 2, rx = std::fabs(r - l) / 2, ry = std::fabs(b - t) / 2;
        if (rx == 0 || ry == 0) return;
        // Angles counter-clockwise from the right as the page shows them (y down).
        auto angle = [&](double x, double y) { return std::atan2(-(y - cy) / ry, (x - cx) / rx); };
        const double from = angle(i32at(24), i32at(28));
        double sweep = angle(i32at(32), i32at(36)) - from;
        const bool counter = state_.arcDirection != 2;
        constexpr double kTurn = 2 * std::numbers::pi;
        if (counter) sweep = std::fmod(sweep + 2 * kTurn, kTurn);
        else sweep = -std::fmod(-sweep + 2 * kTurn, kTurn);
        if (std::fabs(sweep) < 1e-9) sweep = counter ? kTurn : -kTurn;
        auto at = [&](double a) { return DPoint{cx + rx * std::cos(a), cy - ry * std::sin(a)}; };
        auto toward = [&](double a) { return DPoint{-rx * std::sin(a), -ry * std::cos(a)}; };  // d/da

        const bool ownPath = !pathOpen_;
        if (ownPath) g_intfunBeginPath(ctx_, dc_);
        const Point start = map(at(from).x, at(from).y);
        if (type == EMR_ARCTO) g_intfunLineTo(ctx_, dc_, start.x, start.y);  // from the current position
        else g_intfunMoveToEx(ctx_, dc_, start.x, start.y);
        const int pieces = static_cast<int>(std::ceil(std::fabs(sweep) / (kTurn / 4) - 1e-9));
        const double step = sweep / pieces, k = 4.0 / 3 * std::tan(step / 4);
        for (int i = 0; i < pieces; ++i) {
            const double a0 = from + i * step, a1 = a0 + step;
            const DPoint p0 = at(a0), p3 = at(a1), d0 = toward(a0), d1 = toward(a1);
            const Point curve[3] = {map(p0.x + k * d0.x, p0.y + k * d0.y), map(p3.x - k * d1.x, p3.y - k * d1.y),
                                    map(p3.x, p3.y)};
            g_intfunPolyBezierTo(ctx_, dc_, curve);
        }
        if (type == EMR_PIE) {
            const Point centre = map(cx, cy);
            g_intfunLineTo(ctx_, dc_, centre.x, centre.y);
        }
        if (type == EMR_PIE || type == EMR_CHORD) g_intfunLineTo(ctx_, dc_, start.x, start.y);
        if (!ownPath) return;
        g_intfunEndPath(ctx_, dc_);
        if (type == EMR_PIE || type == EMR_CHORD) g_intfunStrokeAndFillPath(ctx_, dc_);
        else strokePathOnly();
    }

    // ---- Paths --------------------------------------------------------------------------------
    // The device builds the path from the figures drawn between its begin and end; the player
    // keeps its bounds for a clip and the start of the figure for closing it. A fill alone or a
    // stroke alone is the device's stroke-and-fill under a null pen or a null brush.
    bool pathRecord(std::uint32_t type) {
        if (!drawing_) return true;
        Surface& s = surface();
        switch (type) {
            case EMR_BEGINPATH:
                if (pathOpen_) g_intfunEndPath(ctx_, dc_);
                g_intfunBeginPath(ctx_, dc_);
                pathOpen_ = true;
                pathBounds_.reset();
                break;
            case EMR_ENDPATH: case EMR_ABORTPATH:
                if (pathOpen_) g_intfunEndPath(ctx_, dc_);
                pathOpen_ = false;
                if (type == EMR_ABORTPATH) pathBounds_.reset();
                break;
            case EMR_CLOSEFIGURE:
                if (pathOpen_) g_intfunLineTo(ctx_, dc_, figureStart_.x, figureStart_.y);
                break;
            case EMR_FILLPATH:
                g_intfunSelectObject(ctx_, dc_, s.getStockObject(kNullPen));
                g_intfunStrokeAndFillPath(ctx_, dc_);
                reselect(0);
                break;
            case EMR_STROKEPATH: strokePathOnly(); break;
            default: g_intfunStrokeAndFillPath(ctx_, dc_);
        }
        return true;
    }

    void strokePathOnly() {
        g_intfunSelectObject(ctx_, dc_, surface().getStockObject(kNullBrush));
        g_intfunStrokeAndFillPath(ctx_, dc_);
        reselect(1);
    }

    // ---- Clipping -----------------------------------------------------------------------------
    bool clipRecord(std::uint32_t type) {
        switch (type) {
            case EMR_SELECTCLIPPATH:
                if (!has(8, 4)) return false;
                if (drawing_ && pathBounds_) setClip(combineClip(state_.clip, *pathBounds_, u32at(8)));
                return true;
            case EMR_INTERSECTCLIPRECT:
                if (!has(8, 16)) return false;
                if (drawing_) setClip(intersect(state_.clip, mapRect(i32at(8), i32at(12), i32at(16), i32at(20))));
                return true;
            case EMR_EXCLUDECLIPRECT:
                if (!has(8, 16)) return false;
                if (drawing_) setClip(exclude(mapRect(i32at(8), i32at(12), i32at(16), i32at(20))));
                return true;
            default: return selectClipRegion();
        }
    }

    // A region in the reference device's pixels: the bounds of its rectangles.
    bool selectClipRegion() {
        if (!has(8, 8)) return false;
        const std::uint32_t bytes = u32at(8), mode = u32at(12);
        if (!has(16, bytes)) return false;
        if (bytes == 0) {
            if (mode == kRgnCopy && drawing_) setClip(std::nullopt);  // back to no clip
            return true;
        }
        if (bytes < 32) return false;
        const std::uint32_t count = u32at(24);
        if (count > kMaxPoints || std::size_t{count} * 16 > bytes - 32) return false;
        if (!drawing_ || count == 0) return true;
        const Xform box = boxTransform();
        std::optional<Rect> bounds;
        for (std::uint32_t i = 0; i < count; ++i) {
            const std::size_t o = 48 + std::size_t{i} * 16;
            const Rect r{clampInt(i32at(o) * box.m11 + box.dx), clampInt(i32at(o + 4) * box.m22 + box.dy),
                         clampInt(i32at(o + 8) * box.m11 + box.dx), clampInt(i32at(o + 12) * box.m22 + box.dy)};
            bounds = bounds ? unite(*bounds, r) : r;
        }
        setClip(combineClip(state_.clip, *bounds, mode));
        return true;
    }

    // The clip (the box when there is none) without the rectangle, where what is left is a
    // rectangle: the rectangle spans the clip and covers one side of it. Otherwise the clip stays,
    // drawing more than it should rather than less.
    std::optional<Rect> exclude(const Rect& cut) const {
        Rect c = state_.clip ? *state_.clip : Rect{at_.x, at_.y, at_.x + at_.width, at_.y + at_.height};
        if (cut.top <= c.top && cut.bottom >= c.bottom) {
            if (cut.left <= c.left && cut.right > c.left) c.left = std::min(cut.right, c.right);
            else if (cut.right >= c.right && cut.left < c.right) c.right = std::max(cut.left, c.left);
            else return state_.clip;
        } else if (cut.left <= c.left && cut.right >= c.right) {
            if (cut.top <= c.top && cut.bottom > c.top) c.top = std::min(cut.bottom, c.bottom);
            else if (cut.bottom >= c.bottom && cut.top < c.bottom) c.bottom = std::max(cut.top, c.top);
            else return state_.clip;
        } else {
            return state_.clip;
        }
        return c;
    }

    void setClip(const std::optional<Rect>& clip) {
        state_.clip = clip;
        applyClip();
    }
    // The metafile's clip within the caller's; the caller's alone when the metafile has none.
    void applyClip() {
        clipChanged_ = true;
        const std::optional<Rect> clip = intersect(callerClip_, state_.clip);
        g_intfunSelectClipRect(ctx_, dc_, clip ? &*clip : nullptr);
    }

    // ---- Text ---------------------------------------------------------------------------------
    // The reference point is placed by the alignment: left, centre or right of the advance,
    // top, baseline or bottom of the cell. A spacing array places every character on the
    // baseline, which the font's escapement turns. Single-byte text is Shift-JIS under a font of
    // that character set and Latin-1 under any other.
    bool textOut(bool wide) {
        // Bounds, graphics mode and scales, then the text record from byte 36.
        if (!has(36, 40)) return false;
        const std::uint32_t chars = u32at(44), offString = u32at(48), options = u32at(52), offDx = u32at(72);
        if (chars > 65536 || !has(offString, std::size_t{chars} * (wide ? 2 : 1))) return false;
        const std::size_t dxEach = options & kEtoPdy ? 8 : 4;
        const bool spaced = offDx != 0 && chars > 0;
        if (spaced && !has(offDx, std::size_t{chars} * dxEach)) return false;
        if (!drawing_) return true;
        if ((options & kEtoOpaque) && !pathOpen_) fillOpaqueBox();  // in a path the text is outlines only
        if (chars == 0) return true;
        // The characters and their advances (logical units), a double-byte character taking the
        // advances of both its bytes.
        std::u16string text;
        std::vector<double> advances;
        const auto dxAt = [&](std::uint32_t i) { return spaced ? static_cast<double>(i32at(offDx + i * dxEach)) : 0.0; };
        const bool sjis = !wide && currentFont().charSet == kShiftJisCharSet;
        for (std::uint32_t i = 0; i < chars; ++i) {
            if (wide) {
                text.push_back(loadLE<char16_t>(rec_.data() + offString + 2 * std::size_t{i}));
                advances.push_back(dxAt(i));
            } else if (sjis && platform::isSjisLeadByte(rec_[offString + i]) && i + 1 < chars) {
                const char pair[2] = {static_cast<char>(rec_[offString + i]), static_cast<char>(rec_[offString + i + 1])};
                text += platform::sjisToUtf16PerCharacter(std::string_view(pair, 2));
                advances.push_back(dxAt(i) + dxAt(i + 1));
                ++i;
            } else {
                text.push_back(static_cast<char16_t>(rec_[offString + i]));
                advances.push_back(dxAt(i));
            }
        }
        const std::optional<Rect> clip = state_.clip;
        if (options & kEtoClipped) setClip(intersect(state_.clip, textBox()));
        placeText(text, spaced ? &advances : nullptr);
        if (options & kEtoClipped) setClip(clip);
        return true;
    }

    // The text record's rectangle on the device.
    Rect textBox() { return mapRect(i32at(56), i32at(60), i32at(64), i32at(68)); }

    // The text record's rectangle filled in the background colour, when it is not empty.
    void fillOpaqueBox() {
        if (i32at(64) <= i32at(56) || i32at(68) <= i32at(60)) return;
        const Rect r = textBox();
        Surface& s = surface();
        const Handle brush = s.createSolidBrush(state_.bkColour);
        if (!brush) return;
        g_intfunSelectObject(ctx_, dc_, s.getStockObject(kNullPen));
        g_intfunSelectObject(ctx_, dc_, brush);
        g_intfunRectangle(ctx_, dc_, r.left, r.top, r.right + 1, r.bottom + 1);  // a null pen leaves out the last row and column
        reselect(0);
        reselect(1);
        DeleteGdiObject(ctx_, brush);
    }

    // Draws the text at the record's reference point by the alignment; with `advances` (logical
    // units, one a character) each character at its own place.
    void placeText(const std::u16string& text, const std::vector<double>* advances) {
        // The baseline's direction and scale on the device.
        const DPoint origin = mapExact(i32at(36), i32at(40));
        const DPoint along = mapExact(i32at(36) + 1.0, i32at(40));
        double ux = along.x - origin.x, uy = along.y - origin.y;
        const double scale = std::hypot(ux, uy);
        if (!(scale > 0)) return;
        ux /= scale, uy /= scale;
        if (const int esc = currentFont().escapement; esc != 0) {
            const double a = esc / 10.0 * std::numbers::pi / 180;  // counter-clockwise on the page
            const double rx = ux * std::cos(a) + uy * std::sin(a), ry = -ux * std::sin(a) + uy * std::cos(a);
            ux = rx, uy = ry;
        }
        const double nx = -uy, ny = ux;  // towards the bottom of the characters

        std::vector<double> starts;  // device pixels from the reference point
        double width = 0;
        if (advances) {
            starts.reserve(advances->size());
            for (double a : *advances) {
                starts.push_back(width);
                width += a * scale;
            }
        } else if (int w = 0; g_intfunGetTextWidthW(ctx_, dc_, text, w)) {
            width = w;
        }
        int ascent = 0, descent = 0;
        g_intfunGetTextMetrics(ctx_, dc_, ascent, descent);
        const std::uint32_t align = state_.textAlign;
        const double shiftAlong = (align & kTaCenter) == kTaCenter ? -width / 2 : (align & kTaRight) ? -width : 0;
        const double shiftDown = (align & kTaBaseline) == kTaBaseline ? -ascent
                                 : (align & kTaBottom)                ? -(ascent + descent)
                                                                      : 0;
        auto at = [&](double advance) {
            const double a = shiftAlong + advance;
            return Point{clampInt(origin.x + ux * a + nx * shiftDown), clampInt(origin.y + uy * a + ny * shiftDown)};
        };
        if (!advances || text.size() == 1) {
            const Point p = at(0);
            g_intfunTextOutW(ctx_, dc_, p.x, p.y, text);
            return;
        }
        std::vector<PlacedText<char16_t>> placed;
        placed.reserve(text.size());
        const std::u16string_view all(text);
        for (std::size_t i = 0; i < text.size(); ++i) {
            // A surrogate pair stays one piece at its first unit's place.
            const bool pair = i + 1 < text.size() && text[i] >= 0xD800 && text[i] < 0xDC00;
            const Point p = at(starts[i]);
            placed.push_back({p.x, p.y, all.substr(i, pair ? 2 : 1)});
            if (pair) ++i;
        }
        g_intfunPolyTextOutW(ctx_, dc_, placed);
    }

    // The selected font's facts; none for a stock font.
    FontFacts currentFont() const {
        const std::uint32_t sel = state_.selected[2];
        if (!sel || (sel & kStockBit)) return {};
        return fonts_[sel];
    }

    // ---- Pictures -----------------------------------------------------------------------------
    // The embedded DIB of a bitmap record as 24 bits, rows as stored.
    bool embeddedDib(std::uint32_t offBmi, std::uint32_t cbBmi, std::uint32_t offBits, std::uint32_t cbBits,
                     image::Dib& out) const {
        if (cbBmi < image::kBmpInfoHeaderSize || !has(offBmi, cbBmi) || !has(offBits, cbBits)) return false;
        image::Dib dib;
        std::memcpy(&dib.info.bmiHeader, rec_.data() + offBmi, image::kBmpInfoHeaderSize);
        const image::BitmapInfoHeader& h = dib.info.bmiHeader;
        if (h.biSize < image::kBmpInfoHeaderSize || h.biSize > cbBmi) return false;
        if (!image::dibIsDrawable(h)) return false;
        std::size_t entries = h.biBitCount <= 8 ? (h.biClrUsed ? h.biClrUsed : 1u << h.biBitCount) : 0;
        if (entries > 256 || cbBmi - h.biSize < entries * 4) return false;
        std::memcpy(dib.info.bmiColors, rec_.data() + offBmi + h.biSize, entries * 4);
        const std::int64_t rows = h.biHeight < 0 ? -std::int64_t{h.biHeight} : h.biHeight;
        if (!image::dibImageBytes(h.biWidth, rows, 24)) return false;
        if (!drawing_) {
            // Uncompressed rows must all be there.
            if (h.biCompression == image::kBiRgb) {
                const auto need = image::dibImageBytes(h.biWidth, rows, h.biBitCount);
                if (!need || cbBits < *need) return false;
            }
            return true;
        }
        dib.bits.assign(rec_.begin() + offBits, rec_.begin() + offBits + cbBits);
        auto wide = image::expandDibTo24(dib);
        if (!wide) return false;
        out = std::move(*wide);
        return true;
    }

    // Draws the source rectangle of a 24-bit DIB into the logical destination rectangle.
    void drawDibPart(const image::Dib& dib, int sx, int sy, int sw, int sh, double dx, double dy, double dw, double dh,
                     std::uint32_t rop) {
        const image::BitmapInfoHeader& h = dib.header();
        const int rows = h.biHeight < 0 ? -h.biHeight : h.biHeight;
        sx = std::clamp(sx, 0, h.biWidth), sy = std::clamp(sy, 0, rows);
        sw = std::clamp(sw, 0, h.biWidth - sx), sh = std::clamp(sh, 0, rows - sy);
        if (sw == 0 || sh == 0) return;
        const std::size_t inStride = *image::dibRowStride(h.biWidth, 24), outStride = *image::dibRowStride(sw, 24);
        std::vector<std::uint8_t> part(outStride * static_cast<std::size_t>(sh));
        for (int r = 0; r < sh; ++r) {
            const int row = sy + r;  // from the picture's top
            const int stored = h.biHeight < 0 ? row : rows - 1 - row;
            std::memcpy(part.data() + static_cast<std::size_t>(r) * outStride,
                        dib.bits.data() + static_cast<std::size_t>(stored) * inStride + static_cast<std::size_t>(sx) * 3,
                        static_cast<std::size_t>(sw) * 3);
        }
        const Point a = map(dx, dy), b = map(dx + dw, dy + dh);
        const int x = std::min(a.x, b.x), y = std::min(a.y, b.y);
        g_intfunStretchDIBits(ctx_, dc_, x, y, std::abs(b.x - a.x), std::abs(b.y - a.y), part, sw, sh, rop);
    }

    bool stretchDib() {
        if (!has(0, 80)) return false;
        image::Dib dib;
        if (u32at(52) == 0) return true;  // no bitmap: nothing to copy
        if (!embeddedDib(u32at(48), u32at(52), u32at(56), u32at(60), dib)) return false;
        if (drawing_)
            drawDibPart(dib, i32at(32), i32at(36), i32at(40), i32at(44), i32at(24), i32at(28), i32at(72), i32at(76),
                        u32at(68));
        return true;
    }

    // The bitmap at its own size in logical units; the source's y counts from the picture's
    // bottom, as its rows are stored.
    bool setDibToDevice() {
        if (!has(0, 76)) return false;
        image::Dib dib;
        if (u32at(52) == 0) return true;
        if (!embeddedDib(u32at(48), u32at(52), u32at(56), u32at(60), dib)) return false;
        if (!drawing_) return true;
        const std::int64_t rows = std::abs(std::int64_t{dib.header().biHeight});
        const int w = i32at(40), h = i32at(44);
        const std::int64_t fromBottom = rows - i32at(36) - h;
        const int top = dib.header().biHeight > 0 ? static_cast<int>(std::clamp<std::int64_t>(fromBottom, 0, rows)) : i32at(36);
        drawDibPart(dib, i32at(32), top, w, h, i32at(24), i32at(28), w, h, kSrcCopy);
        return true;
    }

    // BITBLT, STRETCHBLT and ALPHABLEND share their layout up to the bitmap; the last two add the
    // source size. An alpha blend is drawn when it is opaque (a constant alpha of 255 and no
    // per-pixel alpha): the device has no blending of stretched pictures.
    bool blit(std::uint32_t type) {
        const bool sized = type != EMR_BITBLT;
        if (!has(0, sized ? 108 : 100)) return false;
        const std::uint32_t rop = u32at(40);
        if (u32at(88) == 0) {  // no source: a pattern fill of the destination with the brush
            if (drawing_ && type == EMR_BITBLT && rop == 0x00F00021) {
                const Point a = map(i32at(24), i32at(28)), b = map(std::int64_t{i32at(24)} + i32at(32),
                                                                std::int64_t{i32at(28)} + i32at(36));
                g_intfunRectangle(ctx_, dc_, std::min(a.x, b.x), std::min(a.y, b.y), std::max(a.x, b.x) + 1,
                                  std::max(a.y, b.y) + 1);
            }
            return true;
        }
        image::Dib dib;
        if (!embeddedDib(u32at(84), u32at(88), u32at(92), u32at(96), dib)) return false;
        if (!drawing_) return true;
        const int sw = sized ? i32at(100) : i32at(32), sh = sized ? i32at(104) : i32at(36);
        std::uint32_t drawRop = rop;
        if (type == EMR_ALPHABLEND) {
            const std::uint8_t constantAlpha = rec_[42], format = rec_[43];
            if (format & kAcSrcAlpha) {
                blendThroughMask(constantAlpha);
                return true;
            }
            if (constantAlpha < 128) return true;  // mostly see-through: left out
            drawRop = kSrcCopy;
        }
        drawDibPart(dib, i32at(44), i32at(48), sw, sh, i32at(24), i32at(28), i32at(32), i32at(36), drawRop);
        return true;
    }

    // An alpha blend of a 32-bit picture with its own (premultiplied) alpha. The device blends no
    // stretched pictures, so the pixels at least half opaque after the constant alpha are copied
    // through a mask in their own colours, and the rest left out. A picture of another depth has
    // no alpha to blend by and draws nothing, as on the platform's own device.
    void blendThroughMask(std::uint8_t constantAlpha) {
        const std::uint32_t offBmi = u32at(84), offBits = u32at(92), cbBits = u32at(96);
        image::BitmapInfoHeader h;
        std::memcpy(&h, rec_.data() + offBmi, sizeof h);  // inside the record: the DIB was checked
        constexpr std::uint32_t kBiBitfields = 3;
        if (h.biBitCount != 32 || (h.biCompression != image::kBiRgb && h.biCompression != kBiBitfields)) return;
        const int width = h.biWidth, rows = h.biHeight < 0 ? -h.biHeight : h.biHeight;
        const auto need = image::dibImageBytes(width, rows, 32);
        if (!need || cbBits < *need) return;
        const int sx = std::clamp(i32at(44), 0, width), sy = std::clamp(i32at(48), 0, rows);
        const int sw = std::clamp(i32at(100), 0, width - sx), sh = std::clamp(i32at(104), 0, rows - sy);
        if (sw == 0 || sh == 0) return;
        const std::size_t stride = *image::dibRowStride(sw, 24), maskStride = *image::dibRowStride(sw, 1);
        std::vector<std::uint8_t> colours(stride * static_cast<std::size_t>(sh)), mask(maskStride * static_cast<std::size_t>(sh));
        for (int r = 0; r < sh; ++r) {
            const int stored = h.biHeight < 0 ? sy + r : rows - 1 - (sy + r);
            const std::uint8_t* src = rec_.data() + offBits + static_cast<std::size_t>(stored) * width * 4 + sx * 4;
            std::uint8_t* out = colours.data() + static_cast<std::size_t>(r) * stride;
            for (int x = 0; x < sw; ++x, src += 4, out += 3) {
                const unsigned alpha = src[3];
                if (alpha * constantAlpha < 128u * 255) continue;
                for (int c = 0; c < 3; ++c) out[c] = static_cast<std::uint8_t>(std::min(255u, src[c] * 255u / alpha));
                mask[static_cast<std::size_t>(r) * maskStride + x / 8] |= static_cast<std::uint8_t>(0x80 >> (x % 8));
            }
        }
        const double dx = i32at(24), dy = i32at(28), dw = i32at(32), dh = i32at(36);
        const Point corners[3] = {map(dx, dy), map(dx + dw, dy), map(dx, dy + dh)};
        drawThroughMask(ctx_, dc_, colours, sw, sh, mask, corners);
    }

    // ---- The DC around the play ---------------------------------------------------------------
    void begin() {
        objects_.assign(header_.handles, EmfObject{});
        fonts_.assign(header_.handles, FontFacts{});
        Surface& s = surface();
        g_intfunSelectObjectSave(ctx_, dc_, s.getStockObject(7), &oldPen_[0], &oldPen_[1]);
        g_intfunSelectObjectSave(ctx_, dc_, s.getStockObject(kWhiteBrush), &oldBrush_[0], &oldBrush_[1]);
        bkMode_ = g_intfunSetBkMode(ctx_, dc_, kOpaque);
        textColour_ = static_cast<ColorRef>(g_intfunSetTextColor(ctx_, dc_, 0));
        bkColour_ = static_cast<ColorRef>(g_intfunSetBkColor(ctx_, dc_, 0xFFFFFF));
        rop2_ = g_intfunSetROP2(ctx_, dc_, kR2CopyPen);
        arcDirection_ = g_intfunSetArcDirection(ctx_, dc_, kCounterClockwise);
        polyFillMode_ = g_intfunSetPolyFillMode(ctx_, dc_, 1);
        Rect clip;
        if (g_intfunGetClipRect(ctx_, dc_, clip)) callerClip_ = clip;
        clipChanged_ = false;
    }
    void end() {
        Surface& s = surface();
        if (pathOpen_) g_intfunEndPath(ctx_, dc_);
        g_intfunSelectObject(ctx_, dc_, s.getStockObject(13));  // the system font, before fonts go
        g_intfunRestoreObject(ctx_, dc_, oldPen_[0], oldPen_[1]);
        g_intfunRestoreObject(ctx_, dc_, oldBrush_[0], oldBrush_[1]);
        for (EmfObject& o : objects_)
            if (o.handle) DeleteGdiObject(ctx_, o.handle);
        objects_.clear();
        if (bkMode_) g_intfunSetBkMode(ctx_, dc_, bkMode_);
        g_intfunSetTextColor(ctx_, dc_, textColour_);
        g_intfunSetBkColor(ctx_, dc_, bkColour_);
        if (rop2_) g_intfunSetROP2(ctx_, dc_, rop2_);
        if (arcDirection_) g_intfunSetArcDirection(ctx_, dc_, arcDirection_);
        if (polyFillMode_) g_intfunSetPolyFillMode(ctx_, dc_, polyFillMode_);
        if (clipChanged_) g_intfunSelectClipRect(ctx_, dc_, callerClip_ ? &*callerClip_ : nullptr);
    }

    EngineContext& ctx_;
    Handle dc_;
    std::span<const std::uint8_t> data_;
    ImagePlacement at_;
    bool drawing_ = false;
    EmfHeader header_;
    DcState state_;
    std::vector<DcState> saved_;
    std::vector<ObjKind> checkObjects_;
    std::vector<EmfObject> objects_;
    std::vector<FontFacts> fonts_;  // by object index
    // The open path: its device bounds and the start of its current figure.
    bool pathOpen_ = false;
    std::optional<Rect> pathBounds_;
    Point figureStart_;
    std::optional<Rect> callerClip_;
    bool clipChanged_ = false;
    Handle oldPen_[2] = {}, oldBrush_[2] = {};
    int bkMode_ = 0, rop2_ = 0, arcDirection_ = 0, polyFillMode_ = 0;
    ColorRef textColour_ = 0, bkColour_ = 0;
};

}  // namespace

int drawMetafileBytes(EngineContext& ctx, Handle dc, std::span<const std::uint8_t> emf, const ImagePlacement& at) {
    Player player(ctx, dc, emf, at);
    if (!player.check()) return kImageNoFile;
    player.play();
    return kImageDrawn;
}

std::optional<DrawnSize> metafileFrameSize(std::span<const std::uint8_t> emf) {
    if (!readEmfHeader(emf)) return std::nullopt;
    // The frame in 0.01 mm at 96 pixels to the inch: 2540 hundredths make 96 pixels.
    auto pixels = [&](std::size_t from, std::size_t to) {
        const double hundredths =
            static_cast<double>(loadLE<std::int32_t>(emf.data() + to)) - loadLE<std::int32_t>(emf.data() + from);
        return std::max(1, static_cast<int>(std::lround(std::clamp(hundredths * 96 / 2540, 0.0, 1.0e9))));
    };
    return DrawnSize{pixels(24, 32), pixels(28, 36)};
}

}  // namespace rpt::engine::render
