// A surface that records every device call as one line of text ("rect 7 1,2,3,4") and keeps just
// enough state (handles, selected objects, modes) to answer like a device.
#pragma once

#include <map>
#include <string>
#include <vector>

#include "engine/render/surface.h"

namespace rpt::engine::render::testing {

// Stands in for a real device by turning each drawing or state call into a line and answering from
// small maps. Drawing calls format their numbers with args() and store the line through rec(),
// while creation calls take a number from one shared counter and note the object's family or size.
// Those notes are what selectObject() and bitmapSize() answer from later, so an object has to be
// created here before it is selected or measured. Pixels are not kept, and afterwards the caller
// reads `calls` directly or filters it with on() and named().
class RecordingSurface : public Surface {
public:
    // In call order across all DCs. Handles, selections and modes live in separate maps, so
    // clearing this between steps does not reset them.
    std::vector<std::string> calls;
    int dpi = 300;
    int deviceExtent = 300;  // pixels each way of every device context

    // The lines recorded for one DC.
    std::vector<std::string> on(Handle dc) const {
        std::vector<std::string> out;
        const std::string tag = " " + std::to_string(dc);
        for (const auto& c : calls) {
            const auto sp = c.find(' ');
            // The trailing space makes the whole number match: DC 10 does not pick up "rect 101
            // 1,2,3,4". The branch below covers lines that end at the handle, such as "startpage
            // 10".
            if (sp != std::string::npos && c.compare(sp, tag.size() + 1, tag + " ") == 0) out.push_back(c);
            else if (sp != std::string::npos && c.size() == sp + tag.size() && c.compare(sp, tag.size(), tag) == 0)
                out.push_back(c);
        }
        return out;
    }
    // Lines that begin with the word.
    std::vector<std::string> named(const std::string& word) const {
        std::vector<std::string> out;
        for (const auto& c : calls)
            if (c.rfind(word + " ", 0) == 0) out.push_back(c);
        return out;
    }
    // Pre-increment, so the first handle is 101 and 0 stays free to mean failure.
    Handle fresh() { return ++next_; }

    Handle createCompatibleDC(Handle) override { return log("createDC", fresh()); }
    bool deleteDC(Handle dc) override { return rec("deleteDC " + std::to_string(dc)); }
    Handle createCompatibleBitmap(Handle, int w, int h) override { return bitmap(w, h); }
    Handle createBitmap(int w, int h, int) override { return bitmap(w, h); }
    // Resolution for every index but the pixel extents (8 and 10), which are `deviceExtent`.
    int getDeviceCaps(Handle, int index) override { return index == 8 || index == 10 ? deviceExtent : dpi; }
    bool bitmapSize(Handle b, int& w, int& h) override {
        auto it = sizes_.find(b);
        if (it == sizes_.end()) return false;
        w = it->second.first, h = it->second.second;
        return true;
    }
    std::vector<std::uint8_t> getDIBits24(Handle b) override {
        int w = 0, h = 0;
        if (!bitmapSize(b, w, h)) return {};
        // Rows are padded to a multiple of 4 bytes: a width of 5 needs 15 bytes and takes 16.
        // Every byte is 0xFF, so any known bitmap reads back white whatever was drawn on it.
        return std::vector<std::uint8_t>(static_cast<std::size_t>((w * 3 + 3) / 4 * 4 * h), 0xFF);
    }
    Handle createPen(int, int, ColorRef) override { return made("createPen", kPen); }
    Handle createSolidBrush(ColorRef) override { return made("createBrush", kBrush); }
    Handle createHatchBrush(int, ColorRef) override { return made("createBrush", kBrush); }
    Handle createPatternBrush(Handle) override { return made("createBrush", kBrush); }
    Handle createDIBPatternBrush(std::span<const std::uint8_t>) override { return made("createBrush", kBrush); }
    int setDIBits(Handle bitmap, std::span<const std::uint8_t>) override {
        int w = 0, h = 0;
        // Answers the bitmap's full height as the rows set, or 0 for a handle that bitmap() did
        // not make; no line is recorded.
        return bitmapSize(bitmap, w, h) ? h : 0;
    }
    Handle createFontIndirect(const LogFont&) override { return made("createFont", kFont); }
    Handle getStockObject(int i) override {
        const Handle h = 1000 + i;
        // Stock indexes 0 to 5 are brushes, 6 to 8 pens and the rest fonts. Noting the family here
        // lets selectObject() swap a stock pen against a created one.
        families_[h] = i <= 5 ? kBrush : i <= 8 ? kPen : kFont;
        return h;
    }
    // Objects of one family replace each other; a DC answers 2000 + family the first time (the
    // object it was made with).
    Handle selectObject(Handle dc, Handle o) override {
        rec("select " + std::to_string(dc) + " " + std::to_string(o));
        const auto it = families_.find(o);
        // A handle from 2000 to 2009 is an earlier "original object" answer, so its family is read
        // back from the number. Selecting pen 101 on a fresh DC returns 2000; selecting 2000 to
        // restore it finds family 0, the pen slot, and returns 101.
        const int family = it == families_.end() ? (o >= 2000 && o < 2010 ? o - 2000 : kOther) : it->second;
        Handle& slot = selected_[{dc, family}];
        const Handle old = slot ? slot : 2000 + family;
        slot = o;
        return old;
    }
    // The numeric values are part of the handles selectObject() gives out (2000 + family), so they
    // must stay below 10 to fit its range check.
    enum Family { kPen, kBrush, kFont, kBitmap, kOther };
    bool deleteObject(Handle o) override { return rec("delete " + std::to_string(o)); }
    int setROP2(Handle dc, int v) override { return state("rop2", dc, v); }
    int setBkMode(Handle dc, int v) override { return state("bkmode", dc, v); }
    ColorRef setBkColor(Handle dc, ColorRef v) override { return static_cast<ColorRef>(state("bkcolor", dc, static_cast<int>(v))); }
    ColorRef setTextColor(Handle dc, ColorRef v) override { return static_cast<ColorRef>(state("textcolor", dc, static_cast<int>(v))); }
    int setMapMode(Handle dc, int v) override { return state("mapmode", dc, v); }
    int setArcDirection(Handle dc, int v) override { return state("arcdir", dc, v); }
    int setStretchBltMode(Handle dc, int v) override { return state("stretch", dc, v); }
    int selectClipRgn(Handle dc, Handle r) override { return state("clip", dc, r); }
    bool selectClipRect(Handle dc, const Rect* r) override {
        // A null rectangle gives "cliprect 7 none". The mode kept for selectClipRgn() is not
        // touched.
        return rec(r ? "cliprect " + args(dc, {r->left, r->top, r->right, r->bottom}) : "cliprect " + args(dc, {}) + "none");
    }
    bool setBrushOrg(Handle dc, int x, int y) override { return rec("brushorg " + args(dc, {x, y})); }
    bool moveTo(Handle dc, int x, int y) override { return rec("moveto " + args(dc, {x, y})); }
    bool lineTo(Handle dc, int x, int y) override { return rec("lineto " + args(dc, {x, y})); }
    bool rectangle(Handle dc, int l, int t, int r, int b) override { return rec("rect " + args(dc, {l, t, r, b})); }
    bool ellipse(Handle dc, int l, int t, int r, int b) override { return rec("ellipse " + args(dc, {l, t, r, b})); }
    bool arc(Handle dc, ArcShape, int l, int t, int r, int b, int x1, int y1, int x2, int y2) override {
        return rec("arc " + args(dc, {l, t, r, b, x1, y1, x2, y2}));
    }
    bool poly(Handle dc, PolyShape, std::span<const Point> p) override {
        // Points are flattened to x,y pairs, so (1,2) and (3,4) become "1,2,3,4"; the shape is not
        // in the line.
        std::vector<int> v;
        for (const Point& q : p) v.push_back(q.x), v.push_back(q.y);
        return rec("poly " + args(dc, v));
    }
    bool textOutA(Handle dc, int x, int y, std::string_view s) override {
        return rec("text " + args(dc, {x, y}) + " " + std::string(s));
    }
    bool textOutW(Handle dc, int x, int y, std::u16string_view) override { return rec("textw " + args(dc, {x, y})); }
    bool path(Handle dc, PathCall c) override { return rec("path " + args(dc, {static_cast<int>(c)})); }
    bool playEnhMetaFile(Handle dc, Handle, int l, int t, int r, int b) override {
        return rec("emf " + args(dc, {l, t, r, b}));
    }
    int stretchDIBits(Handle dc, int x, int y, int w, int h, std::span<const std::uint8_t>, int sw, int sh,
                      std::uint32_t) override {
        return rec("stretchdib " + args(dc, {x, y, w, h, sw, sh})) ? h : 0;
    }
    bool bitBlt(Handle dst, int x, int y, int w, int h, Handle src, int sx, int sy, std::uint32_t) override {
        // The destination is the line's DC and the source comes sixth from the left among the
        // numbers' tail, so on(src) does not find the copy.
        return rec("blt " + args(dst, {x, y, w, h, src, sx, sy}));
    }
    bool plgBlt(Handle dst, const Point p[3], Handle, int, int, int, int, Handle, int, int) override {
        return rec("plgblt " + args(dst, {p[0].x, p[0].y, p[1].x, p[1].y, p[2].x, p[2].y}));
    }
    int startPage(Handle dc) override { return rec("startpage " + std::to_string(dc)) ? 1 : 0; }
    int endPage(Handle dc) override { return rec("endpage " + std::to_string(dc)) ? 1 : 0; }
    // On a forced failure no line is written and no handle is used up.
    Handle createRecordingDC(Handle) override { return failRecording ? 0 : log("createRecording", fresh()); }
    bool replay(Handle recording, Handle dc, int dx, int dy) override {
        // Filed under the DC being drawn on; the recording's handle is the first number after it.
        return rec("replay " + args(dc, {recording, dx, dy}));
    }

    bool failRecording = false;

private:
    static std::string args(Handle dc, std::vector<int> v) {
        std::string s = std::to_string(dc) + " ";
        for (std::size_t i = 0; i < v.size(); ++i) s += (i ? "," : "") + std::to_string(v[i]);
        return s;
    }
    bool rec(std::string s) {
        calls.push_back(std::move(s));
        return true;
    }
    Handle log(const char* what, Handle h) {
        calls.push_back(std::string(what) + " " + std::to_string(h));
        return h;
    }
    Handle bitmap(int w, int h) {
        // An empty or negative size fails with 0 before a handle is taken or a line written.
        if (w <= 0 || h <= 0) return 0;
        const Handle b = fresh();
        sizes_[b] = {w, h};
        families_[b] = kBitmap;
        calls.push_back("createBitmap " + std::to_string(b) + " " + std::to_string(w) + "x" + std::to_string(h));
        return b;
    }
    int state(const char* what, Handle dc, int v) {
        rec(std::string(what) + " " + args(dc, {v}));
        // A mode not yet set on this DC starts at 0, so the first "rop2" call with 13 returns 0
        // and the next returns 13. The key holds the name as a string, so it compares by text and
        // not by pointer.
        int& slot = states_[{dc, what}];
        const int old = slot;
        slot = v;
        return old;
    }

    Handle made(const char* what, Family f) {
        const Handle h = log(what, fresh());
        // Without this entry selectObject() would put the object in the kOther slot, and a new pen
        // would not return the old one.
        families_[h] = f;
        return h;
    }

    // Shared by DCs, bitmaps and tools, so a number names one object. Stock objects start at 1000,
    // which leaves 101 to 999 free of overlap.
    Handle next_ = 100;
    std::map<Handle, int> families_;
    std::map<Handle, std::pair<int, int>> sizes_;
    std::map<std::pair<Handle, int>, Handle> selected_;
    std::map<std::pair<Handle, std::string>, int> states_;
};

}  // namespace rpt::engine::render::testing
