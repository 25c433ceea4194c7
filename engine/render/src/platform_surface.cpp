// The back end's surface on the platform's device API; a printed page is recorded on one of its
// recording DCs and played into each band.
#include <algorithm>
#include <vector>

#include "engine/render/surface.h"
#include "platform/gdi.h"

namespace rpt::engine::render {

namespace gdi = rpt::platform::gdi;

namespace {

// Most calls pass straight through to the device API. The others translate between the engine's
// own types and the API's, turn results into the form Surface promises, or supply a fallback.
class PlatformSurface final : public Surface {
public:
    Handle createCompatibleDC(Handle reference) override { return gdi::createCompatibleDC(reference); }
    bool deleteDC(Handle dc) override { return gdi::deleteDC(dc); }
    Handle createCompatibleBitmap(Handle dc, int w, int h) override { return gdi::createCompatibleBitmap(dc, w, h); }
    Handle createBitmap(int w, int h, int bpp) override { return gdi::createBitmap(w, h, bpp); }
    int getDeviceCaps(Handle dc, int index) override { return gdi::getDeviceCaps(dc, index); }
    // The outputs are written even on failure, so the caller must go by the result: it is true
    // only when both sides are positive.
    bool bitmapSize(Handle b, int& w, int& h) override {
        const gdi::Size s = gdi::bitmapSize(b);
        w = s.cx, h = s.cy;
        return s.cx > 0 && s.cy > 0;
    }
    std::vector<std::uint8_t> getDIBits24(Handle b) override { return gdi::getDIBits24(b); }
    Handle createPen(int style, int width, ColorRef c) override { return gdi::createPen(style, width, c); }
    Handle extCreatePen(int style, int width, ColorRef c) override { return gdi::extCreatePen(style, width, c); }
    Handle createSolidBrush(ColorRef c) override { return gdi::createSolidBrush(c); }
    Handle createHatchBrush(int hatch, ColorRef c) override { return gdi::createHatchBrush(hatch, c); }
    Handle createPatternBrush(Handle bitmap) override { return gdi::createPatternBrush(bitmap); }
    Handle createDIBPatternBrush(std::span<const std::uint8_t> dib) override { return gdi::createDIBPatternBrush(dib); }
    // The brush shares ownership of the source; moving the pointer on saves a reference count
    // change.
    Handle createSourcePatternBrush(std::shared_ptr<const PatternSource> source) override {
        return gdi::createSourcePatternBrush(std::move(source));
    }
    int setDIBits(Handle bitmap, std::span<const std::uint8_t> dib) override { return gdi::setDIBits(bitmap, dib); }
    // The font is described field by field because the two LogFont types are separate. Fields not
    // named here stay zero from the initializer.
    Handle createFontIndirect(const LogFont& f) override {
        gdi::LogFont lf{};
        lf.height = f.height;
        lf.width = f.width;
        // The engine has a single angle, and it is used for both the line of text and the
        // characters, so the glyphs turn along with the baseline.
        lf.escapement = lf.orientation = f.escapement;
        lf.weight = f.weight;
        lf.italic = f.italic;
        lf.charSet = f.charSet;
        std::copy(std::begin(f.faceName), std::end(f.faceName), lf.faceName);
        // A face name that fills the whole field would have no terminator, so the last byte is
        // forced to zero.
        lf.faceName[gdi::kFaceBytes - 1] = 0;
        return gdi::createFontIndirect(lf);
    }
    Handle getStockObject(int index) override { return gdi::getStockObject(index); }
    Handle selectObject(Handle dc, Handle o) override { return gdi::selectObject(dc, o); }
    bool deleteObject(Handle o) override { return gdi::deleteObject(o); }

    int setROP2(Handle dc, int v) override { return gdi::setROP2(dc, v); }
    int setBkMode(Handle dc, int v) override { return gdi::setBkMode(dc, v); }
    ColorRef setBkColor(Handle dc, ColorRef v) override { return gdi::setBkColor(dc, v); }
    ColorRef setTextColor(Handle dc, ColorRef v) override { return gdi::setTextColor(dc, v); }
    int setMapMode(Handle dc, int v) override { return gdi::setMapMode(dc, v); }
    int setArcDirection(Handle dc, int v) override { return gdi::setArcDirection(dc, v); }
    int setStretchBltMode(Handle dc, int v) override { return gdi::setStretchBltMode(dc, v); }
    int setPolyFillMode(Handle dc, int v) override { return gdi::setPolyFillMode(dc, v); }
    // Only success or failure is reported, as 1 or 0, not the kind of region that results.
    int selectClipRgn(Handle dc, Handle region) override { return gdi::selectClipRgn(dc, region) ? 1 : 0; }
    // A null rectangle removes the clip, while an empty one is still a clip and is set as a
    // region.
    bool selectClipRect(Handle dc, const Rect* r) override {
        if (!r) return gdi::selectClipRgn(dc, 0);
        const Handle region = gdi::createRectRgn(r->left, r->top, r->right, r->bottom);
        if (!region) return false;
        const bool ok = gdi::selectClipRgn(dc, region);  // the DC (or its recording) keeps a copy
        // The region is deleted whether or not the selection worked, so neither outcome leaks a
        // handle.
        gdi::deleteObject(region);
        return ok;
    }
    bool setBrushOrg(Handle dc, int x, int y) override { return gdi::setBrushOrg(dc, x, y); }
    // On failure out keeps its old value; the same holds for the outputs of textMetrics and
    // textWidthW below.
    bool clipRect(Handle dc, Rect& out) override {
        gdi::Rect r;
        if (!gdi::getClipRect(dc, &r)) return false;
        out = {r.left, r.top, r.right, r.bottom};
        return true;
    }
    bool textMetrics(Handle dc, int& ascent, int& descent) override {
        gdi::TextMetrics m;
        if (!gdi::getTextMetrics(dc, &m)) return false;
        ascent = m.ascent, descent = m.descent;
        return true;
    }
    // Only the horizontal extent is passed on; heights come from textMetrics.
    bool textWidthW(Handle dc, std::u16string_view text, int& width) override {
        gdi::Size s;
        if (!gdi::getTextExtentW(dc, text, &s)) return false;
        width = s.cx;
        return true;
    }
    bool moveTo(Handle dc, int x, int y) override { return gdi::moveTo(dc, x, y); }
    bool lineTo(Handle dc, int x, int y) override { return gdi::lineTo(dc, x, y); }
    bool rectangle(Handle dc, int l, int t, int r, int b) override { return gdi::rectangle(dc, l, t, r, b); }
    bool ellipse(Handle dc, int l, int t, int r, int b) override { return gdi::ellipse(dc, l, t, r, b); }
    // The corners l, t, r, b give the ellipse's box, and the two points fix the radials where the
    // curve starts and ends. Which way it runs between them depends on the DC's arc direction.
    bool arc(Handle dc, ArcShape shape, int l, int t, int r, int b, int x1, int y1, int x2, int y2) override {
        switch (shape) {
            case ArcShape::Arc: return gdi::arc(dc, l, t, r, b, x1, y1, x2, y2);
            case ArcShape::ArcTo: return gdi::arcTo(dc, l, t, r, b, x1, y1, x2, y2);
            case ArcShape::Pie: return gdi::pie(dc, l, t, r, b, x1, y1, x2, y2);
            case ArcShape::Chord: return gdi::chord(dc, l, t, r, b, x1, y1, x2, y2);
        }
        // Reached only by a value outside the enumeration. With no default label, the compiler can
        // warn when a new shape has no case.
        return false;
    }
    // The points are copied into the API's own type, so the caller's span is needed only during
    // the call. The Bezier shapes take points in threes: PolyBezier needs one start point more,
    // and PolyBezierTo starts at the current position.
    bool poly(Handle dc, PolyShape shape, std::span<const Point> pts) override {
        std::vector<gdi::Point> p;
        p.reserve(pts.size());
        for (const Point& q : pts) p.push_back({q.x, q.y});
        switch (shape) {
            case PolyShape::Polygon: return gdi::polygon(dc, p);
            case PolyShape::Polyline: return gdi::polyline(dc, p);
            case PolyShape::PolyBezier: return gdi::polyBezier(dc, p);
            case PolyShape::PolyBezierTo: return gdi::polyBezierTo(dc, p);
        }
        return false;
    }
    bool textOutA(Handle dc, int x, int y, std::string_view s) override { return gdi::textOutA(dc, x, y, s); }
    bool textOutW(Handle dc, int x, int y, std::u16string_view s) override { return gdi::textOutW(dc, x, y, s); }
    // The whole batch goes down in a single call, in the order given, so later texts lie over
    // earlier ones.
    bool polyTextOutA(Handle dc, std::span<const PlacedText<char>> texts) override {
        std::vector<gdi::PolyTextA> p;
        p.reserve(texts.size());
        for (const auto& t : texts) p.push_back({t.x, t.y, t.text});
        return gdi::polyTextOutA(dc, p);
    }
    bool polyTextOutW(Handle dc, std::span<const PlacedText<char16_t>> texts) override {
        std::vector<gdi::PolyTextW> p;
        p.reserve(texts.size());
        for (const auto& t : texts) p.push_back({t.x, t.y, t.text});
        return gdi::polyTextOutW(dc, p);
    }
    // The path is state of the DC: Begin opens it, End closes it, and only then can StrokeAndFill
    // draw it, so these calls have to come in that order.
    bool path(Handle dc, PathCall call) override {
        switch (call) {
            case PathCall::Begin: return gdi::beginPath(dc);
            case PathCall::End: return gdi::endPath(dc);
            case PathCall::StrokeAndFill: return gdi::strokeAndFillPath(dc);
        }
        return false;
    }
    // The device API plays no metafiles.
    bool playEnhMetaFile(Handle, Handle, int, int, int, int) override { return false; }
    // The rows arrive without a header, so a packed DIB is built for each call. Rows too short for
    // srcW by srcH give 0 and nothing is drawn; otherwise the whole source is stretched into the
    // destination.
    int stretchDIBits(Handle dc, int x, int y, int w, int h, std::span<const std::uint8_t> bits, int srcW, int srcH,
                      std::uint32_t rop) override {
        const std::vector<std::uint8_t> dib = packedDib(bits, srcW, srcH);
        if (dib.empty()) return 0;
        return gdi::stretchDIBits(dc, x, y, w, h, 0, 0, srcW, srcH, dib, rop);
    }
    // The base class version runs only if the API call fails. It gets the same buffer, so whatever
    // the first attempt left there may be overwritten.
    bool readPixels(Handle dc, int x, int y, int w, int h, std::span<std::uint32_t> out) override {
        return gdi::readPixels(dc, x, y, w, h, out) || Surface::readPixels(dc, x, y, w, h, out);
    }
    // The same fallback as for reading: the base class draws the pixels when the API refuses them.
    bool drawPixels(Handle dc, int x, int y, int w, int h, std::span<const std::uint32_t> pixels) override {
        return gdi::drawPixels(dc, x, y, w, h, pixels) || Surface::drawPixels(dc, x, y, w, h, pixels);
    }
    bool bitBlt(Handle dst, int x, int y, int w, int h, Handle src, int sx, int sy, std::uint32_t rop) override {
        return gdi::bitBlt(dst, x, y, w, h, src, sx, sy, rop);
    }
    // The three points are the destination's upper-left, upper-right and lower-left corners; the
    // fourth corner follows from them, which lets the source be turned or sheared.
    bool plgBlt(Handle dst, const Point p[3], Handle src, int sx, int sy, int w, int h, Handle mask, int mx,
                int my) override {
        const gdi::Point q[3] = {{p[0].x, p[0].y}, {p[1].x, p[1].y}, {p[2].x, p[2].y}};
        return gdi::plgBlt(dst, q, src, sx, sy, w, h, mask, mx, my);
    }
    bool fillRect(Handle dc, const Rect& r, Handle brush) override {
        return gdi::fillRect(dc, {r.left, r.top, r.right, r.bottom}, brush);
    }
    bool invertRect(Handle dc, const Rect& r) override { return gdi::invertRect(dc, {r.left, r.top, r.right, r.bottom}); }
    int startPage(Handle dc) override { return gdi::startPage(dc); }
    int endPage(Handle dc) override { return gdi::endPage(dc); }

    Handle createRecordingDC(Handle reference) override { return gdi::createRecordingDC(reference); }
    // Plays a recorded page into dc, shifted by dx and dy. The same recording can be played with
    // another offset for each band.
    bool replay(Handle rec, Handle dc, int dx, int dy) override { return gdi::playRecording(rec, dc, dx, dy); }

private:
    // 24-bit top-down rows with the 40-byte header the device API reads; empty when the rows are
    // shorter than the size says.
    static std::vector<std::uint8_t> packedDib(std::span<const std::uint8_t> bits, int w, int h) {
        if (w <= 0 || h <= 0) return {};
        // Worked out in 64 bits, since width times 3 can pass the int range. A width of 5 gives 16
        // bytes, the same padding as in the 24-bit pixel rows.
        const std::int64_t row = (std::int64_t{w} * 3 + 3) / 4 * 4;
        // Longer input is accepted, and the copy below takes only the bytes the size calls for.
        if (static_cast<std::int64_t>(bits.size()) < row * h) return {};
        // The zero fill is part of the header: fields not written below stay 0, which among others
        // means uncompressed pixels and no colour table.
        std::vector<std::uint8_t> dib(40 + static_cast<std::size_t>(row * h), 0);
        // Header fields are little-endian, lowest byte first: 40 is written as 28 00 00 00 in hex.
        // The cast to unsigned makes the shifts work for the negative height too.
        auto put32 = [&](std::size_t at, std::int32_t v) {
            for (int i = 0; i < 4; ++i) dib[at + i] = static_cast<std::uint8_t>(static_cast<std::uint32_t>(v) >> (8 * i));
        };
        put32(0, 40);
        put32(4, w);
        // A positive height would mean bottom-up rows and turn the image upside down. A height of
        // 2 is stored as -2, in bytes FE FF FF FF.
        put32(8, -h);  // top-down
        // Planes and bits per pixel are 16-bit fields, so the low byte is enough and the high byte
        // keeps its zero.
        dib[12] = 1;   // planes
        dib[14] = 24;  // bits per pixel
        std::copy(bits.begin(), bits.begin() + row * h, dib.begin() + 40);
        return dib;
    }
};

}  // namespace

// One surface serves the whole process. It is built on the first call and has no data members of
// its own, and callers see only the Surface interface.
Surface& platformSurface() {
    static PlatformSurface s;
    return s;
}

}  // namespace rpt::engine::render
