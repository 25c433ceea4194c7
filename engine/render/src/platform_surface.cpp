// The back end's surface on the platform's device API. What the device API does not give is made
// here: the recording of a printed page, a list of the calls made on it that is replayed into
// each band.
#include <algorithm>
#include <functional>
#include <map>
#include <memory>
#include <set>
#include <vector>

#include "engine/render/surface.h"
#include "platform/gdi.h"

namespace rpt::engine::render {

namespace gdi = rpt::platform::gdi;

namespace {

// A recorded page. Objects selected into it stay alive until the recording goes, so that a
// replay finds every pen, brush and font it selects; blits into it keep a copy of their pixels.
struct Recording {
    std::vector<std::function<void(Handle dc, int dx, int dy)>> calls;
    std::map<int, Handle> selected;     // object type -> object, for the answers of selectObject
    std::vector<std::pair<Handle, Handle>> snapshots;  // memory DC and bitmap of each blit
};

class PlatformSurface final : public Surface {
public:
    Handle createCompatibleDC(Handle reference) override { return gdi::createCompatibleDC(reference); }
    bool deleteDC(Handle dc) override {
        auto it = recordings_.find(dc);
        if (it == recordings_.end()) return gdi::deleteDC(dc);
        for (auto [mem, bmp] : it->second->snapshots) {
            gdi::deleteDC(mem);
            gdi::deleteObject(bmp);
        }
        recordings_.erase(it);
        // Objects whose deletion waited for this recording go now, unless another still holds them.
        std::vector<Handle> still;
        for (Handle o : deferred_) {
            if (heldByRecording(o)) still.push_back(o);
            else gdi::deleteObject(o);
        }
        deferred_ = std::move(still);
        return true;
    }
    Handle createCompatibleBitmap(Handle dc, int w, int h) override { return gdi::createCompatibleBitmap(dc, w, h); }
    Handle createBitmap(int w, int h, int bpp) override { return gdi::createBitmap(w, h, bpp); }
    int getDeviceCaps(Handle dc, int index) override { return gdi::getDeviceCaps(dc, index); }
    bool bitmapSize(Handle b, int& w, int& h) override {
        const gdi::Size s = gdi::bitmapSize(b);
        w = s.cx, h = s.cy;
        return s.cx > 0 && s.cy > 0;
    }
    std::vector<std::uint8_t> getDIBits24(Handle b) override { return gdi::getDIBits24(b); }
    Handle createPen(int style, int width, ColorRef c) override { return gdi::createPen(style, width, c); }
    Handle createSolidBrush(ColorRef c) override { return gdi::createSolidBrush(c); }
    Handle createHatchBrush(int hatch, ColorRef c) override { return gdi::createHatchBrush(hatch, c); }
    Handle createFontIndirect(const LogFont& f) override {
        gdi::LogFont lf{};
        lf.height = f.height;
        lf.width = f.width;
        lf.escapement = lf.orientation = f.escapement;
        lf.weight = f.weight;
        lf.italic = f.italic;
        lf.charSet = f.charSet;
        std::copy(std::begin(f.faceName), std::end(f.faceName), lf.faceName);
        lf.faceName[gdi::kFaceBytes - 1] = 0;
        return gdi::createFontIndirect(lf);
    }
    Handle getStockObject(int index) override { return gdi::getStockObject(index); }
    Handle selectObject(Handle dc, Handle o) override {
        if (Recording* r = recording(dc)) {
            const int type = gdi::getObjectType(o);
            if (type == 0) return 0;
            held_.insert(o);
            const Handle old = r->selected.count(type) ? r->selected[type] : defaultOf(type);
            r->selected[type] = o;
            r->calls.push_back([o](Handle to, int, int) { gdi::selectObject(to, o); });
            return old;
        }
        return gdi::selectObject(dc, o);
    }
    bool deleteObject(Handle o) override {
        if (heldByRecording(o)) {
            deferred_.push_back(o);
            return true;
        }
        return gdi::deleteObject(o);
    }

    int setROP2(Handle dc, int v) override { return state(dc, v, gdi::setROP2); }
    int setBkMode(Handle dc, int v) override { return state(dc, v, gdi::setBkMode); }
    ColorRef setBkColor(Handle dc, ColorRef v) override { return state(dc, v, gdi::setBkColor); }
    ColorRef setTextColor(Handle dc, ColorRef v) override { return state(dc, v, gdi::setTextColor); }
    int setMapMode(Handle dc, int v) override { return state(dc, v, gdi::setMapMode); }
    int setArcDirection(Handle dc, int v) override { return state(dc, v, gdi::setArcDirection); }
    int setStretchBltMode(Handle dc, int v) override { return state(dc, v, gdi::setStretchBltMode); }
    int selectClipRgn(Handle dc, Handle region) override {
        if (record(dc, [region](Handle to, int, int) { gdi::selectClipRgn(to, region); })) return 1;
        return gdi::selectClipRgn(dc, region) ? 1 : 0;
    }
    bool setBrushOrg(Handle dc, int x, int y) override {
        return record(dc, [=](Handle to, int dx, int dy) { gdi::setBrushOrg(to, x + dx, y + dy); }) ||
               gdi::setBrushOrg(dc, x, y);
    }
    bool moveTo(Handle dc, int x, int y) override {
        return record(dc, [=](Handle to, int dx, int dy) { gdi::moveTo(to, x + dx, y + dy); }) || gdi::moveTo(dc, x, y);
    }
    bool lineTo(Handle dc, int x, int y) override {
        return record(dc, [=](Handle to, int dx, int dy) { gdi::lineTo(to, x + dx, y + dy); }) || gdi::lineTo(dc, x, y);
    }
    bool rectangle(Handle dc, int l, int t, int r, int b) override {
        return record(dc, [=](Handle to, int dx, int dy) { gdi::rectangle(to, l + dx, t + dy, r + dx, b + dy); }) ||
               gdi::rectangle(dc, l, t, r, b);
    }
    bool ellipse(Handle dc, int l, int t, int r, int b) override {
        return record(dc, [=](Handle to, int dx, int dy) { gdi::ellipse(to, l + dx, t + dy, r + dx, b + dy); }) ||
               gdi::ellipse(dc, l, t, r, b);
    }
    bool arc(Handle dc, ArcShape shape, int l, int t, int r, int b, int x1, int y1, int x2, int y2) override {
        auto draw = [shape](Handle to, int l, int t, int r, int b, int x1, int y1, int x2, int y2) {
            switch (shape) {
                case ArcShape::Arc: return gdi::arc(to, l, t, r, b, x1, y1, x2, y2);
                case ArcShape::ArcTo: return gdi::arcTo(to, l, t, r, b, x1, y1, x2, y2);
                case ArcShape::Pie: return gdi::pie(to, l, t, r, b, x1, y1, x2, y2);
                case ArcShape::Chord: return gdi::chord(to, l, t, r, b, x1, y1, x2, y2);
            }
            return false;
        };
        if (record(dc, [=](Handle to, int dx, int dy) {
                draw(to, l + dx, t + dy, r + dx, b + dy, x1 + dx, y1 + dy, x2 + dx, y2 + dy);
            }))
            return true;
        return draw(dc, l, t, r, b, x1, y1, x2, y2);
    }
    bool poly(Handle dc, PolyShape shape, std::span<const Point> pts) override {
        std::vector<gdi::Point> p;
        p.reserve(pts.size());
        for (const Point& q : pts) p.push_back({q.x, q.y});
        auto draw = [shape](Handle to, std::span<const gdi::Point> q) {
            switch (shape) {
                case PolyShape::Polygon: return gdi::polygon(to, q);
                case PolyShape::Polyline: return gdi::polyline(to, q);
                case PolyShape::PolyBezier: return gdi::polyBezier(to, q);
                case PolyShape::PolyBezierTo: return gdi::polyBezierTo(to, q);
            }
            return false;
        };
        if (record(dc, [p, draw](Handle to, int dx, int dy) {
                std::vector<gdi::Point> moved = p;
                for (auto& q : moved) q.x += dx, q.y += dy;
                draw(to, moved);
            }))
            return true;
        return draw(dc, p);
    }
    bool textOutA(Handle dc, int x, int y, std::string_view s) override {
        std::string text(s);
        return record(dc, [=](Handle to, int dx, int dy) { gdi::textOutA(to, x + dx, y + dy, text); }) ||
               gdi::textOutA(dc, x, y, s);
    }
    bool textOutW(Handle dc, int x, int y, std::u16string_view s) override {
        std::u16string text(s);
        return record(dc, [=](Handle to, int dx, int dy) { gdi::textOutW(to, x + dx, y + dy, text); }) ||
               gdi::textOutW(dc, x, y, s);
    }
    bool path(Handle dc, PathCall call) override {
        auto run = [call](Handle to) {
            switch (call) {
                case PathCall::Begin: return gdi::beginPath(to);
                case PathCall::End: return gdi::endPath(to);
                case PathCall::StrokeAndFill: return gdi::strokeAndFillPath(to);
            }
            return false;
        };
        if (record(dc, [run](Handle to, int, int) { run(to); })) return true;
        return run(dc);
    }
    // The device API plays no metafiles.
    bool playEnhMetaFile(Handle, Handle, int, int, int, int) override { return false; }
    int stretchDIBits(Handle dc, int x, int y, int w, int h, std::span<const std::uint8_t> bits, int srcW, int srcH,
                      std::uint32_t rop) override {
        std::vector<std::uint8_t> dib = packedDib(bits, srcW, srcH);
        if (dib.empty()) return 0;
        if (Recording* r = recording(dc)) {
            r->calls.push_back([=, dib = std::move(dib)](Handle to, int dx, int dy) {
                gdi::stretchDIBits(to, x + dx, y + dy, w, h, 0, 0, srcW, srcH, dib, rop);
            });
            return srcH;
        }
        return gdi::stretchDIBits(dc, x, y, w, h, 0, 0, srcW, srcH, dib, rop);
    }
    bool bitBlt(Handle dst, int x, int y, int w, int h, Handle src, int sx, int sy, std::uint32_t rop) override {
        Recording* r = recording(dst);
        if (!r) return gdi::bitBlt(dst, x, y, w, h, src, sx, sy, rop);
        // The source changes later (a band): the recording keeps a copy of the pixels.
        if (w <= 0 || h <= 0) return false;
        const Handle mem = gdi::createCompatibleDC(src);
        const Handle bmp = mem ? gdi::createBitmap(w, h, 24) : 0;
        if (!bmp || !gdi::selectObject(mem, bmp) || !gdi::bitBlt(mem, 0, 0, w, h, src, sx, sy, gdi::kSrcCopy)) {
            if (bmp) gdi::deleteObject(bmp);
            if (mem) gdi::deleteDC(mem);
            return false;
        }
        r->snapshots.emplace_back(mem, bmp);
        r->calls.push_back([=](Handle to, int dx, int dy) { gdi::bitBlt(to, x + dx, y + dy, w, h, mem, 0, 0, rop); });
        return true;
    }
    // Parallelogram blits reach the page directly; a recording does not keep them (effects that
    // rotate draw into the band, which the recording keeps as pixels).
    bool plgBlt(Handle dst, const Point p[3], Handle src, int sx, int sy, int w, int h, Handle mask, int mx,
                int my) override {
        if (recording(dst)) return false;
        const gdi::Point q[3] = {{p[0].x, p[0].y}, {p[1].x, p[1].y}, {p[2].x, p[2].y}};
        return gdi::plgBlt(dst, q, src, sx, sy, w, h, mask, mx, my);
    }
    int startPage(Handle dc) override { return gdi::startPage(dc); }
    int endPage(Handle dc) override { return gdi::endPage(dc); }

    Handle createRecordingDC(Handle) override {
        const Handle h = nextRecording_--;
        recordings_[h] = std::make_unique<Recording>();
        return h;
    }
    bool replay(Handle rec, Handle dc, int dx, int dy) override {
        Recording* r = recording(rec);
        if (!r) return false;
        for (const auto& call : r->calls) call(dc, dx, dy);
        return true;
    }

private:
    // 24-bit top-down rows with the 40-byte header the device API reads; empty when the rows are
    // shorter than the size says.
    static std::vector<std::uint8_t> packedDib(std::span<const std::uint8_t> bits, int w, int h) {
        if (w <= 0 || h <= 0) return {};
        const std::int64_t row = (std::int64_t{w} * 3 + 3) / 4 * 4;
        if (static_cast<std::int64_t>(bits.size()) < row * h) return {};
        std::vector<std::uint8_t> dib(40 + static_cast<std::size_t>(row * h), 0);
        auto put32 = [&](std::size_t at, std::int32_t v) {
            for (int i = 0; i < 4; ++i) dib[at + i] = static_cast<std::uint8_t>(static_cast<std::uint32_t>(v) >> (8 * i));
        };
        put32(0, 40);
        put32(4, w);
        put32(8, -h);  // top-down
        dib[12] = 1;   // planes
        dib[14] = 24;  // bits per pixel
        std::copy(bits.begin(), bits.begin() + row * h, dib.begin() + 40);
        return dib;
    }

    Recording* recording(Handle dc) {
        if (dc >= 0) return nullptr;
        auto it = recordings_.find(dc);
        return it == recordings_.end() ? nullptr : it->second.get();
    }
    bool heldByRecording(Handle o) const { return !recordings_.empty() && held_.count(o) != 0; }
    template <typename F>
    bool record(Handle dc, F&& call) {
        Recording* r = recording(dc);
        if (!r) return false;
        r->calls.push_back(std::forward<F>(call));
        return true;
    }
    template <typename V, typename F>
    V state(Handle dc, V v, F&& set) {
        if (Recording* r = recording(dc)) {
            r->calls.push_back([v, set](Handle to, int, int) { set(to, v); });
            return V{};
        }
        return set(dc, v);
    }
    static Handle defaultOf(int type) {
        switch (type) {
            case gdi::kObjectPen: return gdi::getStockObject(gdi::kBlackPen);
            case gdi::kObjectBrush: return gdi::getStockObject(gdi::kWhiteBrush);
            case gdi::kObjectFont: return gdi::getStockObject(gdi::kSystemFont);
            default: return 0;
        }
    }

    // Recordings take negative handles, which the device API never gives.
    Handle nextRecording_ = -1;
    std::map<Handle, std::unique_ptr<Recording>> recordings_;
    std::set<Handle> held_;
    std::vector<Handle> deferred_;
};

}  // namespace

Surface& platformSurface() {
    static PlatformSurface s;
    return s;
}

}  // namespace rpt::engine::render
