// Grid rule lines: pens of the line kinds, the 3-D rule widths and the frame and rules of both
// grid layouts, as plain lines or as 3-D bands of highlight, face and shadow rectangles.
#include <algorithm>
#include <climits>
#include <cmath>

#include "engine/render/backend.h"
#include "engine/render/draw_services.h"
#include "engine/render/grid.h"
#include "platform/gdi.h"

namespace rpt::engine::render {

namespace gdi = platform::gdi;

namespace {

// Sums and products of twips are formed in 64 bits and held to the i32 range here, so an oversized
// position sticks at the limit instead of wrapping to the other side.
i32 narrow(std::int64_t v) { return static_cast<i32>(std::clamp<std::int64_t>(v, INT_MIN, INT_MAX)); }

// Widths of kinds 6 to 10 and 15 to 19 in 0.01 mm.
i32 metricWidth(int kind) {
    // Kind 6 gives 20 (0.2 mm) and kind 10 gives 100 (1 mm).
    if (kind >= 6 && kind <= 10) return 20 * (kind - 5);
    // These fill the odd tenths: kind 15 gives 10 (0.1 mm) and kind 19 gives 90 (0.9 mm).
    if (kind >= 15 && kind <= 19) return 10 + 20 * (kind - 15);
    // Zero means the kind has no metric width; getGridPenWidth tests for it.
    return 0;
}

}  // namespace

// Kinds outside 0 to kGridLineLastKind get the null pen, which draws nothing. Kind 0 is dotted
// here, but drawPlainRules leaves it out when printing.
int m_intfunGetGridPenStyle(int kind) {
    switch (kind) {
        case 0: return gdi::kPenDot;
        case 11: return gdi::kPenDash;
        case 12: return gdi::kPenDot;
        case 13: return gdi::kPenDashDot;
        case 14: return gdi::kPenDashDotDot;
        default: return kind >= 1 && kind <= kGridLineLastKind ? gdi::kPenSolid : gdi::kPenNull;
    }
}

// With threeD equal to 1, kinds 0, 1 and 2 stand for 0.3, 0.6 and 0.9 mm. Otherwise kind 0 and the
// dashed kinds 11 to 14 end at width 0, which GDI draws one pixel wide; its plain dashed and
// dotted pens need such a thin width to keep their pattern.
i32 getGridPenWidth(const EngineContext& ctx, int kind, int threeD) {
    if (threeD == 1) return kind >= 0 && kind <= 2 ? GetLineWidth(ctx, model::kLineWidthMetricBase + 30 * (kind + 1)) : 0;
    if (kind >= 1 && kind <= 5) return GetLineWidth(ctx, kind);
    // Millimetre widths as a shape's: to the nearest pixel, as the printed page keeps them.
    if (const i32 mm = metricWidth(kind)) return GetLineWidth(ctx, model::kLineWidthMetricBase + mm);
    return 0;
}

// Converts a metric width code to unrounded pixels: 30 above the base is 0.3 mm, and at 96 dpi 30
// x 1000 / (2540000 / 96) is about 1.13. Zoom is not applied; grid3dWidths does that itself.
double m_dblfunGetLineWidth(const EngineContext& ctx, i32 width) {
    const double w = static_cast<double>(std::int64_t{width} - model::kLineWidthMetricBase);
    // A page bitmap is measured at a fixed 144 dpi, whatever ctx.dpi holds.
    if (ctx.outputKind == kOutputPageBitmap) return w * 1000 / (2540000.0 / 144);
    if (ctx.dpi <= 0) return 0;
    return w * 1000 / (2540000.0 / ctx.dpi);
}

// Indexes 0 to 11 are two runs of the same six width pairs, the second with the green face: 9 has
// the widths of 3. Other indexes fall back to the thinnest pair with a bandMm of 0.
Grid3dWidths grid3dWidths(const EngineContext& ctx, int index) {
    struct Row {
        int f, e;  // multiples of u
        // In the table these are the same multiples as f and e, in 0.01 mm instead of pixels: 30 x
        // f and 30 x e.
        i32 edge, band;
    };
    static constexpr Row kRows[6] = {{1, 1, 30, 30}, {1, 2, 30, 60}, {2, 2, 60, 60},
                                      {2, 3, 60, 90}, {2, 4, 60, 120}, {3, 4, 90, 120}};
    const Row row = index >= 0 && index <= 11 ? kRows[index % 6] : Row{1, 1, 30, 0};
    const double u = m_dblfunGetLineWidth(ctx, model::kLineWidthMetricBase + 30);
    double f = u * row.f, e = u * row.e;
    // The page bitmap's widths stay unzoomed, in line with its fixed resolution.
    if (ctx.outputKind != kOutputPageBitmap) {
        f = f * ctx.zoom / 100;
        e = e * ctx.zoom / 100;
    }
    // Raised to one pixel before rounding, so no highlight, face or shadow vanishes at a small
    // zoom or a dpi of 0.
    const auto whole = [](double v) { return narrow(static_cast<std::int64_t>(std::max(v, 1.0) + 0.5)); };
    Grid3dWidths w;
    w.f = whole(f);
    w.e = whole(e);
    // The face is split around the boundary it covers, and an odd pixel goes to t. Index 3 at 96
    // dpi and zoom 100 gives e = 3.40, rounded to 3, so s = 1 and t = 2; s + t must stay equal to
    // e.
    w.s = w.e / 2;
    w.t = w.e - w.s;
    w.edgeMm = row.edge;
    w.bandMm = row.band;
    w.green = index > 5;
    return w;
}

namespace {

// The pen of the current group of lines, remade only when the next group's kind differs.
class GridPen {
public:
    // No pen is made until the first use(), so a grid whose rules are all left out never touches
    // the DC.
    GridPen(EngineContext& ctx, ColorRef color) : ctx_(ctx), color_(color) {}
    ~GridPen() {
        if (selected_) g_intfunRestoreObjectDelete(ctx_, ctx_.targetDc, old1_, old2_);
    }
    GridPen(const GridPen&) = delete;
    GridPen& operator=(const GridPen&) = delete;

    void use(int kind) {
        if (selected_ && kind == kind_) return;
        // The old pen has to be put back before the next select, which overwrites old1_ and old2_;
        // otherwise the DC's own pen would be lost.
        if (selected_) g_intfunRestoreObjectDelete(ctx_, ctx_.targetDc, old1_, old2_);
        const Handle pen = surface().createPen(m_intfunGetGridPenStyle(kind), getGridPenWidth(ctx_, kind, 0), color_);
        g_intfunSelectObjectSave(ctx_, ctx_.targetDc, pen, &old1_, &old2_);
        selected_ = true;
        kind_ = kind;
    }

private:
    // targetDc is read from the context at every call, so it must not change between the first
    // use() and the destructor.
    EngineContext& ctx_;
    ColorRef color_;
    bool selected_ = false;
    int kind_ = 0;
    Handle old1_ = 0, old2_ = 0;
};

// The ruled extent in pixels and the pixel positions of the row and column boundaries.
struct Ruling {
    // Only references are kept: the context, definition and request must outlive the Ruling.
    // def.rows must be positive, because the row positions divide by it; drawGridRules checks this
    // first.
    EngineContext& ctx;
    const GridDefinition& def;
    const GridRuleRequest& req;
    i32 x1 = 0, y1 = 0, x2 = 0, y2 = 0;
    i32 r = 0;

    Ruling(EngineContext& c, const GridDefinition& d, const GridRuleRequest& q) : ctx(c), def(d), req(q) {
        // Number of rows actually ruled, from 0 to all of them.
        r = std::clamp<i32>(q.ruledRows, 0, d.rows);
        x1 = pixelX(ctx, req.x);
        y1 = pixelY(ctx, req.y);
        x2 = pixelX(ctx, narrow(std::int64_t{req.x} + req.w));
        y2 = pixelY(ctx, narrow(std::int64_t{req.y} + req.h));
        if (r == def.rows) return;
        // With fewer rows ruled, the frame shrinks to them. A vertical grid counts rows from the
        // right, so its left edge moves: 1 of 4 rows in 2880 twips spans 720, which at zoom 100
        // and 96 dpi puts x1 48 pixels left of x2.
        if (def.vertical) {
            const std::int64_t span = std::int64_t{req.w} * r / def.rows;
            x1 = narrow(x2 - span * ctx.zoom / 100 * ctx.dpi / 1440);
        } else {
            // Uses the row rules' own formula, so the frame closes exactly on boundary r.
            y2 = rowY(r);
        }
    }
    // Row boundary j (from the top of a horizontal grid, from the right of a vertical one).
    i32 rowY(i32 j) const { return pixelY(ctx, narrow(req.y + std::int64_t{req.h} * j / def.rows)); }
    // Multiplying before dividing keeps rounding from adding up over the rows. With w = 2880 and 4
    // rows, j = 1 lies at x + 2160 and j = 4 at x.
    i32 rowX(i32 j) const { return pixelX(ctx, narrow(req.x + std::int64_t{req.w} * (def.rows - j) / def.rows)); }
    i32 rowAt(i32 j) const { return def.vertical ? rowX(j) : rowY(j); }
    // Inner column boundaries: x positions of a horizontal grid, y positions of a vertical one.
    template <class F>
    void eachColumnBoundary(F&& f) const {
        // Widths are summed in twips and each sum is converted by itself, so pixel rounding does
        // not build up from column to column.
        std::int64_t at = def.vertical ? req.y : req.x;
        // The last column's far side belongs to the frame. Writing i + 1 < size also copes with no
        // columns, where size - 1 would wrap around.
        for (std::size_t i = 0; i + 1 < def.cols.size(); ++i) {
            at += def.cols[i].width;
            f(def.vertical ? pixelY(ctx, narrow(at)) : pixelX(ctx, narrow(at)));
        }
    }
};

void line(EngineContext& ctx, i32 ax, i32 ay, i32 bx, i32 by) {
    g_intfunMoveToEx(ctx, ctx.targetDc, ax, ay);
    g_intfunLineTo(ctx, ctx.targetDc, bx, by);
}

void drawPlainRules(EngineContext& ctx, const Ruling& g) {
    const bool report = ctx.printing == 1;
    // Kind 0 shows as a dotted line on the screen but is left out when printing is 1.
    const auto wanted = [&](int kind) { return !report || kind != 0; };
    GridPen pen(ctx, g.req.color);
    if (wanted(g.def.frameKind)) {
        pen.use(g.def.frameKind);
        // One closed path, down the left side and round to the start; each LineTo goes on from the
        // previous end point, so the order matters.
        g_intfunMoveToEx(ctx, ctx.targetDc, g.x1, g.y1);
        g_intfunLineTo(ctx, ctx.targetDc, g.x1, g.y2);
        g_intfunLineTo(ctx, ctx.targetDc, g.x2, g.y2);
        g_intfunLineTo(ctx, ctx.targetDc, g.x2, g.y1);
        g_intfunLineTo(ctx, ctx.targetDc, g.x1, g.y1);
    }
    if (wanted(g.def.rowKind) && g.r > 1) {
        pen.use(g.def.rowKind);
        // Boundaries 0 and r are frame edges, so only those between them are drawn.
        for (i32 j = 1; j < g.r; ++j) {
            const i32 p = g.rowAt(j);
            if (g.def.vertical) line(ctx, p, g.y1, p, g.y2);
            else line(ctx, g.x1, p, g.x2, p);
        }
    }
    if (wanted(g.def.columnKind) && g.def.cols.size() > 1) {
        pen.use(g.def.columnKind);
        g.eachColumnBoundary([&](i32 p) {
            if (g.def.vertical) line(ctx, g.x1, p, g.x2, p);
            else line(ctx, p, g.y1, p, g.y2);
        });
    }
}

// 3-D rules: bands of rectangles under a null pen, each filled without its right and bottom edge.
class Bands {
public:
    Bands(EngineContext& ctx, const Grid3dWidths& w) : ctx_(ctx) {
        Surface& s = surface();
        if (w.green) {
            // madeFace_ is set only for a created brush, so the destructor deletes that one and
            // leaves stock brushes alone.
            face_ = madeFace_ = s.createSolidBrush(kGrid3dGreenFace);
            highlight_ = s.getStockObject(gdi::kWhiteBrush);
        } else {
            face_ = s.getStockObject(gdi::kWhiteBrush);
            highlight_ = s.getStockObject(gdi::kLightGrayBrush);
        }
        shadow_ = s.getStockObject(gdi::kGrayBrush);
        g_intfunSelectObjectSave(ctx, ctx.targetDc, s.getStockObject(gdi::kNullPen), &pen1_, &pen2_);
        g_intfunSelectObjectSave(ctx, ctx.targetDc, face_, &brush1_, &brush2_);
        current_ = face_;
    }
    ~Bands() {
        // The DC's brush goes back first, because GDI does not delete a brush that is still
        // selected.
        g_intfunRestoreObject(ctx_, ctx_.targetDc, brush1_, brush2_);
        if (madeFace_) DeleteGdiObject(ctx_, madeFace_);
        g_intfunRestoreObjectDelete(ctx_, ctx_.targetDc, pen1_, pen2_);
    }
    Bands(const Bands&) = delete;
    Bands& operator=(const Bands&) = delete;

    void face(i32 l, i32 t, i32 r, i32 b) { rect(face_, l, t, r, b); }
    void highlight(i32 l, i32 t, i32 r, i32 b) { rect(highlight_, l, t, r, b); }
    void shadow(i32 l, i32 t, i32 r, i32 b) { rect(shadow_, l, t, r, b); }

private:
    void rect(Handle brush, i32 l, i32 t, i32 r, i32 b) {
        // The DC's original brush was saved in the constructor, so swaps between the three brushes
        // need not save anything.
        if (brush != current_) {
            g_intfunSelectObject(ctx_, ctx_.targetDc, brush);
            current_ = brush;
        }
        g_intfunRectangle(ctx_, ctx_.targetDc, l, t, r, b);
    }
    EngineContext& ctx_;
    Handle face_ = 0, madeFace_ = 0, highlight_ = 0, shadow_ = 0, current_ = 0;
    Handle pen1_ = 0, pen2_ = 0, brush1_ = 0, brush2_ = 0;
};

void draw3dRules(EngineContext& ctx, const Ruling& g) {
    // The frame's kind picks the widths for the whole grid; row and column kinds only switch their
    // bands on or off here.
    const Grid3dWidths w = grid3dWidths(ctx, g.def.frameKind);
    const i32 f = w.f, s = w.s, t = w.t;
    const i32 x1 = g.x1, y1 = g.y1, x2 = g.x2, y2 = g.y2;
    Bands b(ctx, w);
    // Each face reaches s outside the frame line and t inside it. The + 1 makes up for the pixel
    // lost under the null pen: x1 - s to x1 + t + 1 fills s + t = e pixels.
    b.face(x1 - s, y1 - s, x1 + t + 1, y2 + s + 1);
    b.face(x1 - s, y1 - s, x2 + s + 1, y1 + t + 1);
    b.face(x1 - s, y2 - t, x2 + s + 1, y2 + s + 1);
    b.face(x2 - t, y1 - s, x2 + s + 1, y2 + s + 1);
    // Shadows lie inside the left and top faces and outside the bottom and right ones, highlights
    // on the opposite sides, so the frame looks raised.
    b.shadow(x1 + t, y1 + t, x1 + t + f + 1, y2 - t - f + 1);
    b.shadow(x1 + t, y1 + t, x2 - t - f + 1, y1 + t + f + 1);
    b.shadow(x1 - s, y2 + s, x2 + s + f + 1, y2 + s + f + 1);
    b.shadow(x2 + s, y1 - s, x2 + s + f + 1, y2 + s + 1);
    b.highlight(x1 - s - f, y1 - s - f, x1 - s + 1, y2 + s + f + 1);
    b.highlight(x1 - s - f, y1 - s - f, x2 + s + f + 1, y1 - s + 1);
    b.highlight(x1 + t, y2 - t - f, x2 - t + 1, y2 - t + 1);
    b.highlight(x2 - t - f, y1 + t, x2 - t + 1, y2 - t - f + 1);

    // A band across the grid at y = p (horizontal) or down it at x = p (vertical).
    const auto across = [&](i32 p, bool shortShadow) {
        b.highlight(x1 + t, p - s - f, x2 - t + 1, p - s + 1);
        b.face(x1 + t, p - s, x2 - t + 1, p + t + 1);
        // The short form stops f pixels earlier and leaves the right frame side's inner highlight
        // uncovered.
        b.shadow(x1 + t, p + t, (shortShadow ? x2 - t - f : x2 - t) + 1, p + t + f + 1);
    };
    const auto down = [&](i32 p) {
        b.highlight(p - s - f, y1 + t, p - s + 1, y2 - t + 1);
        b.face(p - s, y1 + t, p + t + 1, y2 - t + 1);
        b.shadow(p + t, y1 + t, p + t + f + 1, y2 - t - f + 1);
    };
    const bool rowRules = g.def.rowKind != 0;
    if (rowRules) {
        // Must run before the columns, whose pieces are fitted between these bands.
        for (i32 j = 1; j < g.r; ++j) {
            if (g.def.vertical) down(g.rowX(j));
            else across(g.rowY(j), false);
        }
    }
    if (g.def.columnKind == 0) return;
    g.eachColumnBoundary([&](i32 p) {
        if (!rowRules) {
            if (g.def.vertical) across(p, true);
            else down(p);
            return;
        }
        // Pieces between the row bands, so that the column rule does not cross them.
        if (g.def.vertical) {
            // q is the boundary where the current piece starts, moving from the right edge
            // leftwards; j runs up to r so that the last piece reaches the left frame side.
            i32 q = x2;
            for (i32 j = 1; j <= g.r; ++j) {
                const i32 X = g.rowX(j);
                b.highlight(X + t, p - s - f, q - t + 1, p - s + 1);
                b.face(X + t, p - s, q - t + 2, p + t + 1);
                // The first piece starts at the frame, the later ones at a row band, where the
                // shadow runs one pixel longer.
                b.shadow(X + t, p + t, q - t - f + 1 + (j > 1 ? 1 : 0), p + t + f + 1);
                q = X;
            }
        } else {
            // The same walk from the top down: each piece goes from t below boundary q to about s
            // above boundary Z, the edges of the two faces.
            i32 q = y1;
            for (i32 j = 1; j <= g.r; ++j) {
                const i32 Z = g.rowY(j);
                b.highlight(p - s - f, q + t, p - s + 1, Z - s);
                b.face(p - s, q + t, p + t + 1, Z - s + 1);
                b.shadow(p + t, q + t, p + t + f + 1, Z - s - f + 1);
                q = Z;
            }
        }
    });
}

// Marks run across the ruled extent only, but unlike the column rules they take in the last column
// too.
void drawKeyColumns(EngineContext& ctx, const Ruling& g) {
    std::int64_t at = g.def.vertical ? g.req.y : g.req.x;
    for (const GridColumnDef& c : g.def.cols) {
        const std::int64_t end = at + c.width;
        if (c.key == 1) {
            if (g.def.vertical)
                DrawKeyFieldMark(ctx, g.x1, pixelY(ctx, narrow(at)), g.x2, pixelY(ctx, narrow(end)));
            else
                DrawKeyFieldMark(ctx, pixelX(ctx, narrow(at)), g.y1, pixelX(ctx, narrow(end)), g.y2);
        }
        // Advances past columns that are not keys as well, since positions are running sums.
        at = end;
    }
}

}  // namespace

void drawGridRules(EngineContext& ctx, const GridDefinition& def, const GridRuleRequest& req, std::string_view text) {
    if (def.columns <= 0 || def.rows <= 0) return;
    const Ruling ruling(ctx, def, req);
    // With no ruled rows the lines are skipped, yet the field name and key marks below can still
    // be drawn.
    if (ruling.r > 0) {
        // The 3-D look needs both perColumn and the mode bit; either one alone gives plain lines.
        if (req.perColumn && (def.mode & kGridMode3d) != 0) draw3dRules(ctx, ruling);
        else drawPlainRules(ctx, ruling);
    }
    if (ctx.fieldNameDisplay == 1) DrawFieldName(ctx, req.x, req.y, text);
    if (req.perColumn && ctx.keyFieldDisplay == 1) drawKeyColumns(ctx, ruling);
}

}  // namespace rpt::engine::render
