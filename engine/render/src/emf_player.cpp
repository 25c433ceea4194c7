// Enhanced metafiles played through the back end: the records forms use (lines, polylines,
// polygons, rectangles, ellipses, text, bitmaps, and the state and transform records), mapped from
// the header's frame into the box. Every other record is passed over by its size.
//
// A metafile is walked twice: once to check every record against the data (sizes, counts, object
// indexes, embedded bitmaps), then, only when all of them passed, once to draw. A damaged file
// draws nothing.
#include <algorithm>
#include <array>
#include <cmath>
#include <cstring>
#include <string>
#include <vector>

#include "base/bytes.h"
#include "engine/render/backend.h"
#include "engine/render/images.h"
#include "image/dib.h"
#include "platform/sjis.h"

namespace rpt::engine::render {

namespace {

// Record types.
enum : std::uint32_t {
    EMR_HEADER = 1, EMR_POLYBEZIER = 2, EMR_POLYGON = 3, EMR_POLYLINE = 4, EMR_POLYBEZIERTO = 5,
    EMR_POLYLINETO = 6, EMR_POLYPOLYLINE = 7, EMR_POLYPOLYGON = 8, EMR_SETWINDOWEXTEX = 9,
    EMR_SETWINDOWORGEX = 10, EMR_SETVIEWPORTEXTEX = 11, EMR_SETVIEWPORTORGEX = 12, EMR_EOF = 14,
    EMR_SETMAPMODE = 17, EMR_SETBKMODE = 18, EMR_SETROP2 = 20, EMR_SETSTRETCHBLTMODE = 21,
    EMR_SETTEXTCOLOR = 24, EMR_SETBKCOLOR = 25, EMR_MOVETOEX = 27, EMR_SAVEDC = 33, EMR_RESTOREDC = 34,
    EMR_SETWORLDTRANSFORM = 35, EMR_MODIFYWORLDTRANSFORM = 36, EMR_SELECTOBJECT = 37, EMR_CREATEPEN = 38,
    EMR_CREATEBRUSHINDIRECT = 39, EMR_DELETEOBJECT = 40, EMR_ELLIPSE = 42, EMR_RECTANGLE = 43, EMR_ARC = 45,
    EMR_CHORD = 46, EMR_PIE = 47, EMR_LINETO = 54, EMR_ARCTO = 55,
    EMR_BITBLT = 76, EMR_STRETCHDIBITS = 81, EMR_EXTCREATEFONTINDIRECTW = 82, EMR_EXTTEXTOUTA = 83,
    EMR_EXTTEXTOUTW = 84, EMR_POLYBEZIER16 = 85, EMR_POLYGON16 = 86, EMR_POLYLINE16 = 87,
    EMR_POLYBEZIERTO16 = 88, EMR_POLYLINETO16 = 89, EMR_POLYPOLYLINE16 = 90, EMR_POLYPOLYGON16 = 91,
};

constexpr std::uint32_t kEmfSignature = 0x464D4520;  // " EMF"
constexpr std::size_t kHeaderBytes = 88;
constexpr std::size_t kMaxObjects = 4096;
constexpr std::size_t kMaxSavedStates = 1024;
constexpr std::size_t kMaxPoints = 1u << 20;
constexpr int kMmIsotropic = 7, kMmAnisotropic = 8;
constexpr std::uint32_t kStockBit = 0x80000000u;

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

struct MapState {
    int mapMode = 1;
    double winOrgX = 0, winOrgY = 0, winExtX = 1, winExtY = 1;
    double vpOrgX = 0, vpOrgY = 0, vpExtX = 1, vpExtY = 1;
    Xform world;
    std::array<std::uint32_t, 3> selected{};  // pen, brush, font: object index or stock index | kStockBit
};

enum class ObjKind : std::uint8_t { None, Pen, Brush, Font };
struct EmfObject {
    ObjKind kind = ObjKind::None;
    Handle handle = 0;
};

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
    // ---- Reading ------------------------------------------------------------------------------
    std::span<const std::uint8_t> rec_;
    bool has(std::size_t offset, std::size_t bytes) const { return offset <= rec_.size() && bytes <= rec_.size() - offset; }
    std::int32_t i32at(std::size_t o) const { return loadLE<std::int32_t>(rec_.data() + o); }
    std::uint32_t u32at(std::size_t o) const { return loadLE<std::uint32_t>(rec_.data() + o); }
    float f32at(std::size_t o) const { return loadLE<float>(rec_.data() + o); }

    bool readHeader() {
        if (data_.size() < kHeaderBytes) return false;
        if (loadLE<std::uint32_t>(data_.data()) != EMR_HEADER) return false;
        const std::uint32_t size = loadLE<std::uint32_t>(data_.data() + 4);
        if (size < kHeaderBytes || size > data_.size() || size % 4 != 0) return false;
        if (loadLE<std::uint32_t>(data_.data() + 40) != kEmfSignature) return false;
        const std::uint16_t handles = loadLE<std::uint16_t>(data_.data() + 56);
        if (handles == 0 || handles > kMaxObjects) return false;
        objectCount_ = handles;
        // The frame (0.01 mm) in reference-device pixels.
        const double devW = loadLE<std::int32_t>(data_.data() + 72), devH = loadLE<std::int32_t>(data_.data() + 76);
        const double mmW = loadLE<std::int32_t>(data_.data() + 80), mmH = loadLE<std::int32_t>(data_.data() + 84);
        if (devW <= 0 || devH <= 0 || mmW <= 0 || mmH <= 0) return false;
        const double fl = loadLE<std::int32_t>(data_.data() + 24), ft = loadLE<std::int32_t>(data_.data() + 28);
        const double fr = loadLE<std::int32_t>(data_.data() + 32), fb = loadLE<std::int32_t>(data_.data() + 36);
        frameLeft_ = fl * devW / (mmW * 100);
        frameTop_ = ft * devH / (mmH * 100);
        frameWidth_ = (fr - fl) * devW / (mmW * 100);
        frameHeight_ = (fb - ft) * devH / (mmH * 100);
        return frameWidth_ > 0 && frameHeight_ > 0;
    }

    bool walk() {
        if (!readHeader()) return false;
        state_ = MapState{};
        saved_.clear();
        if (!drawing_) checkObjects_.assign(objectCount_, ObjKind::None);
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
    Xform pageTransform() const {
        const MapState& s = state_;
        double sx = 1, sy = 1;
        if ((s.mapMode == kMmIsotropic || s.mapMode == kMmAnisotropic) && s.winExtX != 0 && s.winExtY != 0) {
            sx = s.vpExtX / s.winExtX;
            sy = s.vpExtY / s.winExtY;
            if (s.mapMode == kMmIsotropic) {
                const double m = std::min(std::fabs(sx), std::fabs(sy));
                sx = std::copysign(m, sx);
                sy = std::copysign(m, sy);
            }
        }
        const Xform page{sx, 0, 0, sy, s.vpOrgX - s.winOrgX * sx, s.vpOrgY - s.winOrgY * sy};
        const double bx = at_.width / frameWidth_, by = at_.height / frameHeight_;
        const Xform box{bx, 0, 0, by, at_.x - frameLeft_ * bx, at_.y - frameTop_ * by};
        return s.world.then(page).then(box);
    }
    Point map(double x, double y) const {
        const Xform t = pageTransform();
        return {clampInt(x * t.m11 + y * t.m21 + t.dx), clampInt(x * t.m12 + y * t.m22 + t.dy)};
    }
    static int clampInt(double v) {
        if (!std::isfinite(v)) return 0;
        return static_cast<int>(std::lround(std::clamp(v, -1.0e9, 1.0e9)));
    }
    bool axisAligned() const {
        const Xform t = pageTransform();
        return std::fabs(t.m12) < 1e-9 && std::fabs(t.m21) < 1e-9;
    }
    // A logical length along x in device pixels.
    int scaleLength(double v) const {
        const Xform t = pageTransform();
        return clampInt(v * std::sqrt(std::fabs(t.m11 * t.m22 - t.m12 * t.m21)));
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
            case EMR_SETMAPMODE:
                if (!has(8, 4)) return false;
                state_.mapMode = i32at(8);
                return true;
            case EMR_SETBKMODE: case EMR_SETROP2: case EMR_SETSTRETCHBLTMODE: case EMR_SETTEXTCOLOR:
            case EMR_SETBKCOLOR:
                return deviceState(type);
            case EMR_MOVETOEX: case EMR_LINETO: {
                if (!has(8, 8)) return false;
                const Point p = map(i32at(8), i32at(12));
                if (drawing_) (type == EMR_MOVETOEX ? g_intfunMoveToEx : g_intfunLineTo)(ctx_, dc_, p.x, p.y);
                return true;
            }
            case EMR_SAVEDC:
                if (saved_.size() >= kMaxSavedStates) return false;
                saved_.push_back(state_);
                return true;
            case EMR_RESTOREDC: return restore();
            case EMR_SETWORLDTRANSFORM: case EMR_MODIFYWORLDTRANSFORM: return worldTransform(type);
            case EMR_SELECTOBJECT: return selectObject();
            case EMR_CREATEPEN: case EMR_CREATEBRUSHINDIRECT: case EMR_EXTCREATEFONTINDIRECTW: return createObject(type);
            case EMR_DELETEOBJECT: return deleteObject();
            case EMR_ELLIPSE: case EMR_RECTANGLE: return box(type);
            case EMR_ARC: case EMR_ARCTO: case EMR_CHORD: case EMR_PIE: return arc(type);
            case EMR_EXTTEXTOUTW: case EMR_EXTTEXTOUTA: return textOut(type == EMR_EXTTEXTOUTW);
            case EMR_STRETCHDIBITS: return stretchDib();
            case EMR_BITBLT: return bitBlt();
            default: return true;  // passed over by its size
        }
    }

    bool readPoints(std::size_t at, std::uint32_t count, bool sixteen, std::vector<Point>& out) const {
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

    bool deviceState(std::uint32_t type) {
        if (!has(8, 4)) return false;
        if (!drawing_) return true;
        const std::uint32_t v = u32at(8);
        switch (type) {
            case EMR_SETBKMODE: g_intfunSetBkMode(ctx_, dc_, static_cast<int>(v)); break;
            case EMR_SETROP2: g_intfunSetROP2(ctx_, dc_, static_cast<int>(v)); break;
            case EMR_SETSTRETCHBLTMODE: g_intfunSetStretchBltMode(ctx_, dc_, static_cast<int>(v)); break;
            case EMR_SETTEXTCOLOR: g_intfunSetTextColor(ctx_, dc_, v & 0xFFFFFF); break;
            default: g_intfunSetBkColor(ctx_, dc_, v & 0xFFFFFF);
        }
        return true;
    }

    bool restore() {
        if (!has(8, 4)) return false;
        const std::int32_t rel = i32at(8);
        // Negative: that many states back; positive: an absolute state (1 is the first saved).
        std::int64_t target = rel < 0 ? static_cast<std::int64_t>(saved_.size()) + rel : std::int64_t{rel} - 1;
        if (target < 0 || target >= static_cast<std::int64_t>(saved_.size())) return true;  // ignored, as the device does
        state_ = saved_[static_cast<std::size_t>(target)];
        saved_.resize(static_cast<std::size_t>(target));
        if (drawing_)
            for (std::uint32_t sel : state_.selected)
                if (sel) selectHandle(sel);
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
    bool createObject(std::uint32_t type) {
        if (!has(8, 4)) return false;
        const std::uint32_t index = u32at(8);
        if (index == 0 || index >= objectCount_) return false;
        const ObjKind kind = type == EMR_CREATEPEN ? ObjKind::Pen : type == EMR_CREATEBRUSHINDIRECT ? ObjKind::Brush : ObjKind::Font;
        const std::size_t need = kind == ObjKind::Pen ? 28 : kind == ObjKind::Brush ? 24 : 12 + 92;
        if (!has(0, need)) return false;
        if (!drawing_) {
            checkObjects_[index] = kind;
            return true;
        }
        release(index);
        Surface& s = surface();
        Handle h = 0;
        if (kind == ObjKind::Pen) {
            const int style = static_cast<int>(u32at(12) & 0xFF);
            h = s.createPen(style <= 6 ? style : 0, std::max(0, scaleLength(i32at(16))), u32at(24) & 0xFFFFFF);
        } else if (kind == ObjKind::Brush) {
            const std::uint32_t style = u32at(12), colour = u32at(16) & 0xFFFFFF, hatch = u32at(20);
            if (style == 1) h = 0;  // hollow: the stock null brush when selected
            else if (style == 2 && hatch <= 5) h = s.createHatchBrush(static_cast<int>(hatch), colour);
            else h = s.createSolidBrush(colour);
        } else {
            LogFont lf{};
            lf.height = scaleLength(i32at(12));
            lf.width = scaleLength(i32at(16));
            lf.escapement = i32at(20);
            lf.weight = i32at(28);
            lf.italic = rec_[32];
            lf.charSet = rec_[35];
            faceName(rec_.subspan(40, 64), lf.faceName);
            h = s.createFontIndirect(lf);
        }
        objects_[index] = EmfObject{kind, h};
        return true;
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

    // Selects an object index or a stock object (kStockBit | stock index).
    void selectHandle(std::uint32_t sel) {
        Surface& s = surface();
        if (sel & kStockBit) {
            const Handle stock = s.getStockObject(static_cast<int>(sel & ~kStockBit));
            if (stock) g_intfunSelectObject(ctx_, dc_, stock);
            return;
        }
        const EmfObject& o = objects_[sel];
        if (o.kind == ObjKind::Brush && o.handle == 0) {
            g_intfunSelectObject(ctx_, dc_, s.getStockObject(kNullBrush));
        } else if (o.handle) {
            g_intfunSelectObject(ctx_, dc_, o.handle);
        }
    }

    bool selectObject() {
        if (!has(8, 4)) return false;
        const std::uint32_t sel = u32at(8);
        if (sel & kStockBit) {
            const std::uint32_t stock = sel & ~kStockBit;
            if (stock > 19) return false;
            const int slot = stock <= 5 ? 1 : stock <= 8 ? 0 : 2;
            state_.selected[slot] = sel;
            if (drawing_) selectHandle(sel);
            return true;
        }
        if (sel == 0 || sel >= objectCount_) return false;
        const ObjKind kind = drawing_ ? objects_[sel].kind : checkObjects_[sel];
        if (kind == ObjKind::None) return false;  // an index no record made
        state_.selected[slotOf(kind)] = sel;
        if (drawing_) selectHandle(sel);
        return true;
    }

    bool deleteObject() {
        if (!has(8, 4)) return false;
        const std::uint32_t index = u32at(8);
        if (index == 0 || index >= objectCount_) return false;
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

    // ---- Shapes, text and bitmaps ---------------------------------------------------------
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
        // A turned ellipse: four Bezier quarters through the path.
        const double cx = (l + r) / 2, cy = (t + b) / 2, rx = (r - l) / 2, ry = (b - t) / 2, k = 0.5522847498;
        const double px[13] = {cx + rx, cx + rx, cx + k * rx, cx, cx - k * rx, cx - rx, cx - rx,
                               cx - rx, cx - k * rx, cx, cx + k * rx, cx + rx, cx + rx};
        const double py[13] = {cy, cy + k * ry, cy + ry, cy + ry, cy + ry, cy + k * ry, cy,
                               cy - k * ry, cy - ry, cy - ry, cy - ry, cy - k * ry, cy};
        Point pts[13];
        for (int i = 0; i < 13; ++i) pts[i] = map(px[i], py[i]);
        g_intfunBeginPath(ctx_, dc_);
        g_intfunPolyBezier(ctx_, dc_, pts);
        g_intfunEndPath(ctx_, dc_);
        g_intfunStrokeAndFillPath(ctx_, dc_);
        return true;
    }

    // Arcs, chords and pies: the box, then the start and end radial points. Under a turning
    // transform the box is no longer upright; they are then left out.
    bool arc(std::uint32_t type) {
        if (!has(8, 32)) return false;
        if (!drawing_ || !axisAligned()) return true;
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

    bool textOut(bool wide) {
        // Bounds, graphics mode and scales, then the text record from byte 36.
        if (!has(36, 40)) return false;
        const std::uint32_t chars = u32at(44), offString = u32at(48);
        if (chars > 65536 || !has(offString, std::size_t{chars} * (wide ? 2 : 1))) return false;
        if (!drawing_ || chars == 0) return true;
        const Point p = map(i32at(36), i32at(40));
        if (wide) {
            std::u16string text(chars, u'\0');
            for (std::uint32_t i = 0; i < chars; ++i) text[i] = loadLE<char16_t>(rec_.data() + offString + 2 * std::size_t{i});
            g_intfunTextOutW(ctx_, dc_, p.x, p.y, text);
        } else {
            g_intfunTextOut(ctx_, dc_, p.x, p.y,
                            std::string_view(reinterpret_cast<const char*>(rec_.data() + offString), chars));
        }
        return true;
    }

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

    bool bitBlt() {
        if (!has(0, 100)) return false;
        if (u32at(88) == 0) {  // a pattern fill of the destination with the brush
            if (drawing_ && u32at(40) == 0x00F00021) {
                const Point a = map(i32at(24), i32at(28)), b = map(std::int64_t{i32at(24)} + i32at(32),
                                                                std::int64_t{i32at(28)} + i32at(36));
                g_intfunRectangle(ctx_, dc_, std::min(a.x, b.x), std::min(a.y, b.y), std::max(a.x, b.x) + 1,
                                  std::max(a.y, b.y) + 1);
            }
            return true;
        }
        image::Dib dib;
        if (!embeddedDib(u32at(84), u32at(88), u32at(92), u32at(96), dib)) return false;
        if (drawing_)
            drawDibPart(dib, i32at(44), i32at(48), i32at(32), i32at(36), i32at(24), i32at(28), i32at(32), i32at(36),
                        u32at(40));
        return true;
    }

    // ---- The DC around the play ---------------------------------------------------------------
    void begin() {
        objects_.assign(objectCount_, EmfObject{});
        Surface& s = surface();
        g_intfunSelectObjectSave(ctx_, dc_, s.getStockObject(7), &oldPen_[0], &oldPen_[1]);
        g_intfunSelectObjectSave(ctx_, dc_, s.getStockObject(kWhiteBrush), &oldBrush_[0], &oldBrush_[1]);
        bkMode_ = g_intfunSetBkMode(ctx_, dc_, kOpaque);
        textColour_ = static_cast<ColorRef>(g_intfunSetTextColor(ctx_, dc_, 0));
        bkColour_ = static_cast<ColorRef>(g_intfunSetBkColor(ctx_, dc_, 0xFFFFFF));
        rop2_ = g_intfunSetROP2(ctx_, dc_, kR2CopyPen);
    }
    void end() {
        Surface& s = surface();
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
    }

    EngineContext& ctx_;
    Handle dc_;
    std::span<const std::uint8_t> data_;
    ImagePlacement at_;
    bool drawing_ = false;
    std::size_t objectCount_ = 0;
    double frameLeft_ = 0, frameTop_ = 0, frameWidth_ = 1, frameHeight_ = 1;
    MapState state_;
    std::vector<MapState> saved_;
    std::vector<ObjKind> checkObjects_;
    std::vector<EmfObject> objects_;
    Handle oldPen_[2] = {}, oldBrush_[2] = {};
    int bkMode_ = 0, rop2_ = 0;
    ColorRef textColour_ = 0, bkColour_ = 0;
};

}  // namespace

int drawMetafileBytes(EngineContext& ctx, Handle dc, std::span<const std::uint8_t> emf, const ImagePlacement& at) {
    Player player(ctx, dc, emf, at);
    if (!player.check()) return kImageNoFile;
    player.play();
    return kImageDrawn;
}

}  // namespace rpt::engine::render
