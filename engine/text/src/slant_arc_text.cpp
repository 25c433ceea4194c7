// Texts placed character by character: along a straight line across the box (kinds 19 to 22) or
// along an ellipse inside it (kinds 23 to 26). The layouts are pure functions of the measured
// sizes; the drawers measure, lay out and hand each character to its pass.
#include <algorithm>
#include <climits>
#include <cmath>
#include <string>
#include <vector>

#include "engine/render/backend.h"
#include "engine/render/draw_services.h"
#include "engine/render/effects.h"
#include "engine/render/fill.h"
#include "engine/text/effect_text.h"
#include "platform/gdi.h"
#include "effect_text_detail.h"
#include "engine/render/effect_scope.h"

namespace rpt::engine::text {

namespace gdi = platform::gdi;
namespace r = render;
using model::ExtAttrBlock;
using model::Text2Record;

namespace {

using effect_detail::clamp32;
using effect_detail::extentOf;
using effect_detail::i64;
using effect_detail::truncated;
// atan(num / den) in degrees (with the program's pi); a zero denominator gives the limit.
double atanDegrees(double num, double den) {
    // The sign of the numerator picks the side, and 0 / 0 gives 0 instead of a NaN that would
    // spread into the angles.
    if (den == 0) return num > 0 ? 90.0 : num < 0 ? -90.0 : 0.0;
    return std::atan(num / den) * 180.0 / 3.14159;
}

using effect_detail::CharSpan;
using effect_detail::splitChars;

// The set-up both drawers share: the box, the pass, the brush, the pen and the fonts.
class CharDrawer {
public:
    // Selects the pen, then the brush, into the DC and leaves the fonts to makeFonts. ctx, rec and
    // ext are kept by reference, so they must outlive the drawer.
    CharDrawer(EngineContext& ctx, Handle dc, Handle pen, int pathFlag, const Text2Record& rec, const ExtAttrBlock& ext)
        : ctx_(ctx), dc_(dc), rec_(rec), ext_(ext) {
        const r::DeviceBox b = r::deviceBox(ctx, rec.x, rec.y, rec.width, rec.height);
        x0 = b.left, y0 = b.top;
        // The edges are subtracted in 64 bits and then clamped, so a box with extreme coordinates
        // cannot wrap to a wrong size.
        w = clamp32(i64{b.right} - b.left), h = clamp32(i64{b.bottom} - b.top);
        dpi = ctx.dpi, zoom = ctx.zoom;
        ed = r::effect_scope::effectDpi(ctx);
        ez = r::effect_scope::effectZoom(ctx);
        const TextDrawEnv& env = ctx.textEnv;
        // These tests must match the ones in m_subDrawEffectChar: they decide here whether font2_
        // exists and which resolution the offsets use, and there which drawing route reads them.
        bevel = ext.frameStyle != 0 && ext.frameSize1 != 0;
        shadowPass = env.effectShadowPass != 0 && ext.shadowType != 0;
        threeDPass = ext.mode3d != 0 && env.effect3dPass != 0;
        effectPass = shadowPass || threeDPass || bevel;
        // A path is recorded just for plain drawing; an effect pass hands its characters to the
        // effect functions, so there is no path to fill.
        path = pathFlag != 0 && !effectPass;
        pen_ = pen;
        if (pen_) r::g_intfunSelectObjectSave(ctx, dc, pen_, &oldPen1_, &oldPen2_);
        const bool colour = ctx.header.colorFlag == 1;
        const r::ColorRef fore = colour ? static_cast<r::ColorRef>(rec.textColor) : 0;
        const r::ColorRef back = colour ? static_cast<r::ColorRef>(rec.backColor) : 0xFFFFFF;
        // The brush is made for the effect resolution in an effect pass and for the device
        // resolution otherwise, like the font that goes with it.
        brush_ = r::m_intfunCreateFillBrush(ctx, dc, reinterpret_cast<const u8*>(&ext), rec.fill, fore, back, b.left,
                                            b.top, b.right, b.bottom, 0, effectPass ? ed : dpi,
                                            effectPass ? ez : zoom);
        if (brush_) r::g_intfunSelectObjectSave(ctx, dc, brush_, &oldBrush1_, &oldBrush2_);
    }
    // Undoes the selections in reverse order: font, brush, pen. The brush leaves the DC before it
    // is deleted; the pen is only deselected, because it came from the caller.
    ~CharDrawer() {
        selectFont(0, 0);
        if (brush_) {
            r::g_intfunRestoreObject(ctx_, dc_, oldBrush1_, oldBrush2_);
            r::DeleteGdiObject(ctx_, brush_);
        }
        if (pen_) r::g_intfunRestoreObject(ctx_, dc_, oldPen1_, oldPen2_);
    }
    // A copy would restore and delete the same handles a second time.
    CharDrawer(const CharDrawer&) = delete;
    CharDrawer& operator=(const CharDrawer&) = delete;

    // Makes the fonts at `angle` (the second only in an effect pass) and selects the first.
    void makeFonts(double angle, bool nudge) {
        // The resolution argument falls as the dpi rises, for example 144000 / 96 = 1500; a dpi of
        // 0 or less passes 0 instead of dividing by it.
        const Handle font = CreateEffectFont(ctx_, rec_, nullptr, h, angle, nudge, dpi > 0 ? 144000 / dpi : 0, zoom);
        const Handle font2 =
            effectPass ? CreateEffectFont(ctx_, rec_, nullptr, h, angle, nudge, ed > 0 ? 144000 / ed : 0, ez) : 0;
        // Replaces the previous pair, so this may be called again for a new angle, even for each
        // character.
        selectFont(font, font2);
    }
    Handle font() const { return font_; }
    Handle font2() const { return font2_; }

    // Call once the fonts are made and before the first drawChar; with path set, the characters
    // drawn from here to endText go into one path.
    void beginText() {
        r::g_intfunSetBkMode(ctx_, dc_, r::kTransparent);
        if (path) r::g_intfunBeginPath(ctx_, dc_);
    }
    // Closes what beginText opened and paints the collected outlines in one go with the selected
    // pen and brush. Without a path the characters are already drawn and nothing is left to do.
    void endText() {
        if (!path) return;
        r::g_intfunEndPath(ctx_, dc_);
        // The opaque mode is set just for the stroke and fill; the DC is left transparent
        // afterwards.
        if (rec_.backMode == r::kOpaque) r::g_intfunSetBkMode(ctx_, dc_, r::kOpaque);
        r::g_intfunStrokeAndFillPath(ctx_, dc_);
        r::g_intfunSetBkMode(ctx_, dc_, r::kTransparent);
    }

    // The turning offset of a cell, scaled to the effect resolution in an effect pass.
    void offsets(double a, double b, double angle, i32& dx, i32& dy) const {
        m_subRotateOffset(a, b, angle, dx, dy);
        if (!effectPass) return;
        // The factor is effect zoom times effect dpi over device zoom times device dpi. With both
        // zooms 100, a device dpi of 96 and an effect dpi of 192, an offset of 5 becomes 10.
        // m_subDrawEffectChar applies the inverse factor.
        const i64 den = i64{zoom} * dpi;
        if (den <= 0) return;
        dx = clamp32(i64{dx} * ez * ed / den);
        dy = clamp32(i64{dy} * ez * ed / den);
    }

    // Draws the character with its own measurement at (x, y) from the box's top-left.
    void drawChar(const CharSpan& c, i32 x, i32 y, double angle, i16 subKey, bool halfCell, i32 halfWidth = 0,
                  i32 halfHeight = 0) {
        // An empty span has no cell to measure, so it is skipped before any request is built.
        if (c.count == 0) return;
        // Measures in the first font, which is the one selected in the DC, so makeFonts must have
        // run.
        const gdi::Size e = measure(c);
        EffectCharRequest q;
        q.subKey = subKey;
        q.font = font_, q.font2 = font2_, q.brush = brush_, q.pen = pen_;
        q.height = e.cy;
        // Outside an effect pass font2_ is 0 and the measuring function returns 0 for it.
        q.height2 = c.wide ? m_intfunCharHeightInFontW(dc_, font2_, c.wide, c.count)
                           : m_intfunCharHeightInFont(dc_, font2_, c.sjis, c.count);
        // The halves are whole numbers even though a and b are doubles: a cell 7 wide gives 3.
        // With halfCell off the caller's half sizes are used, so that a row of characters can
        // share one width offset.
        const double a = halfCell ? e.cx / 2 : halfWidth, b = halfCell ? e.cy / 2 : halfHeight;
        offsets(a, b, angle, q.dx, q.dy);
        q.x = clampedSum(x0, x), q.y = clampedSum(y0, y);
        q.sjis = c.sjis, q.wide = c.wide, q.count = c.count;
        m_subDrawEffectChar(ctx_, rec_, ext_, dc_, q);
    }

    gdi::Size measure(const CharSpan& c) const {
        return extentOf(dc_, c.sjis, c.wide, static_cast<std::size_t>(c.count));
    }
    // The i64 parameters widen both operands before the addition, so the sum cannot overflow
    // before it is clamped.
    static i32 clampedSum(i64 a, i64 b) { return clamp32(a + b); }

    i32 x0 = 0, y0 = 0, w = 0, h = 0;
    i32 dpi = 0, zoom = 0, ed = 0, ez = 0;
    bool bevel = false, shadowPass = false, threeDPass = false, effectPass = false, path = false;

private:
    // Takes ownership of both fonts and frees the pair held before; (0, 0) just frees.
    void selectFont(Handle font, Handle font2) {
        // The old font has to leave the DC before it is deleted, because GDI does not delete an
        // object that is still selected.
        if (font_) {
            r::g_intfunRestoreObject(ctx_, dc_, oldFont1_, oldFont2_);
            r::DeleteGdiObject(ctx_, font_);
        }
        // The second font is not left selected in the DC (heightInFont puts the old font back), so
        // it needs no restore.
        if (font2_) r::DeleteGdiObject(ctx_, font2_);
        font_ = font, font2_ = font2;
        // If no font could be made, the DC stays on the font it had before the first selection.
        if (font_) r::g_intfunSelectObjectSave(ctx_, dc_, font_, &oldFont1_, &oldFont2_);
    }

    EngineContext& ctx_;
    Handle dc_;
    const Text2Record& rec_;
    const ExtAttrBlock& ext_;
    Handle pen_ = 0, brush_ = 0, font_ = 0, font2_ = 0;
    Handle oldPen1_ = 0, oldPen2_ = 0, oldBrush1_ = 0, oldBrush2_ = 0, oldFont1_ = 0, oldFont2_ = 0;
};

// Clamped so that the cast cannot wrap: character 40000 gets key 32767, not a negative one.
// Characters beyond that share the key.
i16 subKeyOf(int n) { return static_cast<i16>(std::clamp(n, 0, 32767)); }

// The effect request of one character: its cell, the record's text attributes and the cache key.
r::EffectParams charRequest(const EngineContext& ctx, const Text2Record& rec, const ExtAttrBlock& ext, Handle dc,
                            const EffectCharRequest& c, i32 dxDevice, i32 dyDevice) {
    r::EffectParams p{};
    p.targetDc = dc;
    p.shape = r::kEffectText;
    // The same turning offset is used twice: in device units it moves the position, and in effect
    // units (c.dx, c.dy) it shifts the glyph inside the effect image.
    p.x1 = clamp32(i64{c.x} - dxDevice);
    p.y1 = clamp32(i64{c.y} - dyDevice);
    // Widened before the minus, since negating the smallest 32-bit value would overflow.
    p.glyphShiftX = clamp32(-i64{c.dx});
    p.glyphShiftY = clamp32(-i64{c.dy});
    p.text = c.sjis;
    p.wideText = c.wide;
    p.charCount = c.count;
    p.fontHeight = clamp32(i64{rec.fontSize} * 2);
    p.widthRatio = rec.widthRatio;
    p.fillCode = rec.fill;
    p.foreColor = static_cast<r::ColorRef>(rec.textColor);
    p.backColor = static_cast<r::ColorRef>(rec.backColor);
    p.backMode = rec.backMode;
    p.lineWidth = rec.outlineWidth;
    p.lineStyle = rec.outline == 1 ? rec.outlinePenStyle : 5;
    p.lineCap = rec.outlineCap;
    p.lineJoin = rec.outlineJoin;
    p.textOutlineAttribute = rec.outline;
    p.outline = rec.outline;
    p.pathText = 1;
    // The effect is rendered with the second font, made for the effect dpi and zoom, not with the
    // one selected in the DC.
    p.font = c.font2;
    p.frameDepth = ext.depth3d;
    p.frameStyle = ext.frameStyle;
    p.frameSize1 = ext.frameSize1;
    p.frameSize2 = ext.frameSize2;
    const r::DeviceBox b = r::deviceBox(ctx, rec.x, rec.y, rec.width, rec.height);
    p.referenceX = b.left, p.referenceY = b.top;
    p.objectKind = static_cast<i16>(ctx.attrs.objectKind);
    // An index outside the 16-bit range sticks at the limit instead of wrapping round to another
    // object's number.
    p.objectIndex = static_cast<i16>(std::clamp<i32>(ctx.attrs.objectIndex, INT16_MIN, INT16_MAX));
    p.subKey = c.subKey;
    return p;
}

}  // namespace

// ---- Measuring ----------------------------------------------------------------------------------

namespace {
// Measures one character at a time, so the result may differ from the extent of the whole string
// where the font kerns. The sum runs in 64 bits and is clamped at the end.
i32 sumCharWidths(Handle dc, EffectChars chars) {
    i64 sum = 0;
    for (const CharSpan& c : splitChars(chars)) sum += extentOf(dc, c.sjis, c.wide, static_cast<std::size_t>(c.count)).cx;
    return clamp32(sum);
}
}  // namespace

i32 m_intfunSumCharWidths(Handle dc, const char* t) { return sumCharWidths(dc, {t, nullptr}); }
i32 m_intfunSumCharWidthsW(Handle dc, const char16_t* t) { return sumCharWidths(dc, {nullptr, t}); }

namespace {
// Selects the font just for the measurement and puts the old one back, so the caller's selection
// survives. No font or no characters gives 0.
i32 heightInFont(Handle dc, Handle font, const char* a, const char16_t* w, int count) {
    if (!font || count <= 0) return 0;
    const Handle old = gdi::selectObject(dc, font);
    const i32 height = extentOf(dc, a, w, static_cast<std::size_t>(count)).cy;
    if (old) gdi::selectObject(dc, old);
    return height;
}
}  // namespace

i32 m_intfunCharHeightInFont(Handle dc, Handle font, const char* c, int count) {
    return heightInFont(dc, font, c, nullptr, count);
}
i32 m_intfunCharHeightInFontW(Handle dc, Handle font, const char16_t* c, int count) {
    return heightInFont(dc, font, nullptr, c, count);
}

// ---- Layouts ------------------------------------------------------------------------------------

SlantLayout slantLayout(int kind, i32 w, i32 h, i32 cy, i32 wW, std::span<const i32> widths) {
    // The caller must give the widths in text order; entry i belongs to character number i + 1. No
    // widths give an empty layout.
    SlantLayout out;
    const int n = static_cast<int>(widths.size());
    if (n == 0) return out;
    // An eighth of the text height is kept free on each side: cy = 40 gives a margin of 5 and
    // takes 10 off the width and the height.
    const i64 U = i64{w} - cy / 4, V = i64{h} - cy / 4, margin = cy / 8;
    const bool top = kind == 20 || kind == 22;
    // The first cell starts at the top for kinds 20 and 22, which run downwards, and at the bottom
    // for the others, which climb.
    const i64 s = top ? 0 : V - cy;
    // The run leaves room for a "W" at the right end, and the rise leaves room for one line of
    // text.
    const double run = static_cast<double>(U - wW), rise = static_cast<double>(V - cy);
    // The slope turns the characters in kinds 19 and 20; for other kinds it keeps its initial
    // value, and m_intfunDrawSlantText does not read it.
    if (kind == 19 || kind == 20) {
        // The rise is tested first, so a box too small in both directions gives 0, not 90. A run
        // and rise of 100 each give 45.
        if (!(rise > 0)) out.slope = 0;
        else if (!(run > 0)) out.slope = 90;
        else out.slope = truncated(std::atan(rise / run) * 180.0 / 3.14159);
    }
    i64 B = 0;
    for (i32 cw : widths) B += cw;
    out.chars.reserve(static_cast<std::size_t>(n));
    // Handled apart because the gap below divides by n - 1. With w = 200, a width of 40 and cy =
    // 40, x is 80 + 5 = 85; y stays at the starting end of the line.
    if (n == 1) {
        out.chars.push_back({1, clamp32((w - B) / 2 + margin), clamp32(s + margin), 0});
        return out;
    }
    // The width left over is shared equally between the characters; the gap turns negative when
    // they are too wide, and they then overlap. With U = 300, wW = 30 and three widths of 40 it is
    // (300 - 120 - 30) / 2 = 75, so x is 0, 115 and 230 before the margin.
    const double gap = static_cast<double>(U - B - wW) / (n - 1);
    i64 before = 0;
    for (int i = 0; i < n; ++i) {
        // Without a positive run there is no line to divide by, and the characters all land on the
        // starting point.
        const i64 x = run > 0 ? truncated(static_cast<double>(before) + i * gap) : 0;
        const i64 drop = run > 0 ? truncated(static_cast<double>(x) * rise / run) : 0;
        const i64 y = top ? s + drop : s - drop;
        out.chars.push_back({i + 1, clamp32(x + margin), clamp32(y + margin), 0});
        // Added after the placement, so that x counts just the widths of the characters to the
        // left.
        before += widths[static_cast<std::size_t>(i)];
    }
    return out;
}

// Degrees count from the upward vertical: 0 gives (0, radius) and 90 gives (radius, 0). y points
// up here, unlike in the device.
void m_subPolarPoint(double radius, double degrees, double& x, double& y) {
    const double t = g_dblfunGetRadian(degrees);
    x = radius * std::sin(t);
    if (degrees > 90) x = -x;
    y = radius * std::cos(t);
}

void m_subEllipseCross(double ax, double ay, double bx, double by, double rx, double ry, double& x, double& y) {
    const double ry2 = ry * ry, rx2 = rx * rx;
    // The search reaches 0.1 beyond the line's ends, where u can pass rx; the max keeps the square
    // root from getting a negative number.
    auto upper = [&](double u) { return rx2 > 0 ? std::sqrt(std::max(0.0, ry2 * (1 - u * u / rx2))) : std::fabs(ry); };
    if (!(rx2 > 0) || std::fabs(bx - ax) < 1e-9) {  // no ellipse to cross, or a vertical line
        // On a vertical line x is already known, and the slope further down would divide by almost
        // zero.
        x = rx2 > 0 ? ax : 0;
        y = upper(x);
        return;
    }
    // The miss |ry^2 (1 - u^2 / rx^2) - v(u)^2| along the line v(u) = ay + (u - ax) m is zero at a
    // crossing; between the two x values (and 0.1 beyond) the u of the smallest miss wins, the
    // larger u on a tie.
    const double m = (by - ay) / (bx - ax);
    const double lo = std::min(ax, bx) - 0.1, hi = std::max(ax, bx) + 0.1;
    auto miss = [&](double u) {
        const double v = ay + (u - ax) * m;
        return std::fabs(ry2 * (1 - u * u / rx2) - v * v);
    };
    // g(u) = -(A u^2 + B u + C): the difference above as a quadratic.
    const double c0 = ay - ax * m;  // v(u) = m u + c0
    const double A = ry2 / rx2 + m * m, B = 2 * m * c0, C = c0 * c0 - ry2;
    // The smallest absolute value of a quadratic on an interval lies at a root, at the vertex or
    // at an end, so these few candidates replace a stepwise search. The vertex is clamped into the
    // interval.
    std::vector<double> candidates{lo, hi, std::clamp(-B / (2 * A), lo, hi)};
    const double disc = B * B - 4 * A * C;
    // A negative discriminant means that the line misses the ellipse; the vertex and the ends are
    // then the remaining candidates.
    if (disc >= 0) {
        const double root = std::sqrt(disc);
        for (double u : {(-B - root) / (2 * A), (-B + root) / (2 * A)})
            if (u >= lo && u <= hi) candidates.push_back(u);
    }
    double best = lo, bestMiss = miss(lo);
    for (double u : candidates) {
        const double d = miss(u);
        if (d < bestMiss || (d == bestMiss && u > best)) best = u, bestMiss = d;
    }
    x = best;
    // y is taken from the ellipse, not from the line, and is therefore zero or more; callers
    // working below the centre change its sign themselves.
    y = upper(best);
}

// Finds the point of the ellipse for one step away from the start, and the angle of a character
// standing on it. x comes back without a sign, because arcLayout mirrors it to both sides.
void m_subArcPosition(int kind, double start, double step, int index, i32 rx, i32 ry, i32& x, i32& y,
                      double& angle, int side) {
    const double theta = index * step + start;
    // The lower half is folded onto the upper one: 120 degrees is computed as 60, and v is negated
    // afterwards.
    const double t = theta > 90 ? std::fabs(180 - theta) : theta;
    double px = 0, py = 0;
    m_subPolarPoint(rx, t, px, py);
    double u = 0, v = 0;
    // The line runs from a point on the x axis, in proportion to t, to the point on the circle of
    // radius rx. At t = 0 it is the vertical axis and gives (0, ry); at t = 45 with rx = 100 it
    // goes from (50, 0) to about (70.7, 70.7).
    m_subEllipseCross(rx * t / 90, 0, px, py, rx, ry, u, v);
    if (theta > 90) v = -v;
    x = std::abs(truncated(u));
    y = truncated(v);
    const double rx2 = static_cast<double>(rx) * rx, ry2 = static_cast<double>(ry) * ry;
    // At the outermost point the normal is horizontal, so the angle is set directly. For kind 24,
    // side 1 already gives 270, which is 90 plus its half turn; that is why this returns before
    // the 180 is added.
    if (x == rx && y == 0) {
        const bool right = x > 0;
        angle = (side == 0) == right ? 90 : 270;
        return;
    }
    // This is the angle between the vertical and the ellipse's normal at (u, v). On a circle, u =
    // v gives 45; below the centre v is negative, so the arc tangent gives -45 and the 180 makes
    // it 135.
    if (theta <= 90) angle = atanDegrees(std::fabs(u) * ry2, rx2 * v);
    else angle = atanDegrees(u * ry2, rx2 * v) + 180;
    if (kind == 24) angle += 180;
    // Only values above 360 are wrapped; exactly 360 stays, for instance at the lowest point in
    // kind 24.
    if (angle > 360) angle -= 360;
}

std::vector<PlacedEffectChar> arcLayout(int kind, int amount, i32 w, i32 h, i32 cx, i32 cy, int n) {
    std::vector<PlacedEffectChar> out;
    if (n <= 0) return out;
    // An amount of 100 spreads the text over 359 degrees, so the first and the last character do
    // not fall on the same spot.
    const double span = amount * 3.59;
    // n characters have n - 1 steps between them: amount 50 and n = 5 give 179.5 / 4 = 44.875
    // degrees. A single character has no step.
    const double d = n < 2 ? 0 : span / (n - 1);
    const i64 K = i64{w} - cx / 4;
    // The radii are shortened by the "XX" cell, so that positions, which are top-left corners,
    // leave room for the character.
    const i32 rx = clamp32((K - cx) / 2), ry = clamp32((i64{h} - cy) / 2), mx = cx / 6;
    const bool fromBottom = kind == 24 || kind == 26;
    const bool turned = kind == 23 || kind == 24;
    const int side = fromBottom ? 1 : 0;
    // From the bottom the angle counts down from 180, so the text spreads upwards on both sides.
    const double step = fromBottom ? -d : d;
    const bool odd = n % 2 == 1;
    // Moves the point from the ellipse's centre to the box, turning y from upwards to downwards;
    // kinds that keep their characters upright store angle 0.
    auto place = [&](int number, i32 x, i32 y, double a) {
        out.push_back({number, clamp32(i64{rx} + mx + x), clamp32(i64{ry} - y), turned ? a : 0.0});
    };
    out.reserve(static_cast<std::size_t>(n));
    double start = fromBottom ? 180 : 0;
    int firstIndex = 0;
    i32 x = 0, y = 0;
    double a = 0;
    // With an odd count the middle character sits exactly at the start angle: for n = 5 it is
    // number 3. The pairs then begin one step away.
    if (odd) {
        m_subArcPosition(kind, start, step, 0, rx, ry, x, y, a, side);
        place(n / 2 + 1, 0, y, a);
        firstIndex = 1;
    } else {
        // With an even count no character sits at the start angle; the two middle ones stand half
        // a step to either side.
        start = fromBottom ? 180 - d / 2 : d / 2;
    }
    // Works outwards from the middle, so the output is not in reading order: n = 5 gives 3, 2, 4,
    // 1, 5 and n = 4 gives 2, 3, 1, 4. Callers must find the character by its number.
    for (int k = 0; k < n / 2; ++k) {
        m_subArcPosition(kind, start, step, firstIndex + k, rx, ry, x, y, a, side);
        place(n / 2 - k, -x, y, a);
        // The right-hand partner mirrors the left one, in x and in the angle; an odd count moves
        // its number up by one to skip the middle character.
        place(n / 2 + k + 1 + (odd ? 1 : 0), x, y, 360 - a);
    }
    return out;
}

// ---- Drawing ------------------------------------------------------------------------------------

void m_subDrawEffectChar(EngineContext& ctx, const Text2Record& rec, const ExtAttrBlock& ext, Handle dc,
                         const EffectCharRequest& c) {
    // Draws one character by a single route: shadow before 3D before frame, and plain text if none
    // applies. A record with both a shadow and a 3D mode gets just the shadow when both passes are
    // on.
    const TextDrawEnv& env = ctx.textEnv;
    const bool bevel = ext.frameStyle != 0 && ext.frameSize1 != 0;
    const bool shadow = env.effectShadowPass != 0 && ext.shadowType != 0;
    const bool threeD = env.effect3dPass != 0 && ext.mode3d != 0;
    if (shadow || threeD || bevel) {
        const i32 ed = r::effect_scope::effectDpi(ctx), ez = r::effect_scope::effectZoom(ctx);
        const i64 den = i64{ez} * ed;
        // Brings the offset back from effect to device units, the inverse of CharDrawer::offsets:
        // 10 at 192 dpi becomes 5 at 96 with equal zooms. The integer division may lose a unit.
        const i32 dxDevice = den > 0 ? clamp32(i64{c.dx} * ctx.zoom * ctx.dpi / den) : c.dx;
        const i32 dyDevice = den > 0 ? clamp32(i64{c.dy} * ctx.zoom * ctx.dpi / den) : c.dy;
        r::EffectParams p = charRequest(ctx, rec, ext, dc, c, dxDevice, dyDevice);
        if (shadow) {
            p.effectType = ext.shadowType;
            p.offsetX = ext.shadowOffsetX;
            p.offsetY = ext.shadowOffsetY;
            p.size = ext.shadowSize;
            p.escapement = ext.shadowSlant;
            p.transparency = ext.shadowTransparency;
            p.softEdge = ext.shadowSoftEdge;
            p.effectColor1 = static_cast<r::ColorRef>(ext.shadowColor);
            r::m_intfunDrawEffect(ctx, p, ext);
        } else if (threeD) {
            p.effectType = ext.mode3d;
            p.offsetX = ext.offset3dX;
            p.offsetY = ext.offset3dY;
            p.softEdge = ext.softEdge3d;
            p.colorCount = ext.colorCount3d;
            // Mode 25 takes its first colour from the text itself instead of from the 3D settings.
            p.effectColor1 = ext.mode3d == 25 ? static_cast<r::ColorRef>(rec.textColor)
                                              : static_cast<r::ColorRef>(ext.color3d1);
            p.effectColor2 = static_cast<r::ColorRef>(ext.color3d2);
            r::m_intfunDraw3DEffect(ctx, p, ext);
        } else {
            // Gets the unshifted position with the offset beside it, in effect units, whereas p
            // already holds the shifted one.
            r::m_intfunDrawCharBitmap(ctx, p, c.font2, c.brush, c.pen, c.height, c.height2, rec, c.x, c.y, c.dx, c.dy,
                                      c.sjis, c.wide, c.count);
        }
        return;
    }
    // No effect pass is active here, so CharDrawer left the offset in device units and it can be
    // subtracted as it is.
    const i32 x = clamp32(i64{c.x} - c.dx), y = clamp32(i64{c.y} - c.dy);
    // Wide text wins if both pointers are set.
    if (c.wide) r::g_intfunTextOutW(ctx, dc, x, y, std::u16string_view(c.wide, static_cast<std::size_t>(c.count)));
    else if (c.sjis) r::g_intfunTextOut(ctx, dc, x, y, std::string_view(c.sjis, static_cast<std::size_t>(c.count)));
}

i32 m_intfunDrawSlantText(EngineContext& ctx, Handle dc, Handle pen, int pathFlag, const Text2Record& rec,
                          const ExtAttrBlock& ext, EffectChars chars) {
    const std::vector<CharSpan> list = splitChars(chars);
    const int n = static_cast<int>(list.size());
    // Empty text returns -1 here, while m_intfunDrawArcText returns 0 for it.
    if (n == 0) return -1;
    const int kind = ext.textTransform;
    CharDrawer d(ctx, dc, pen, pathFlag, rec, ext);
    const double textAngle = rec.rotation;
    // A first font at the record's own rotation is needed for measuring, because the slope is
    // known only after the layout.
    d.makeFonts(textAngle, false);
    const std::size_t length = chars.wide ? std::u16string_view(chars.wide).size() : std::string_view(chars.sjis).size();
    // The height of the whole text, not of one character, sets the margins and the rise, so the
    // characters share one line height.
    const i32 cy = d.measure({chars.sjis, chars.wide, static_cast<int>(std::min<std::size_t>(length, INT32_MAX))}).cy;
    const i32 wW = chars.wide ? d.measure({nullptr, u"W", 1}).cx : d.measure({"W", nullptr, 1}).cx;
    std::vector<i32> widths;
    widths.reserve(list.size());
    for (const CharSpan& c : list) widths.push_back(d.measure(c).cx);
    const SlantLayout layout = slantLayout(kind, d.w, d.h, cy, wW, widths);
    double angle = textAngle;
    if (kind == 19 || kind == 20) {
        // The 360 added before fmod keeps a downward slope from going negative: rotation 10 and
        // slope 30 in kind 20 give 340.
        angle = std::fmod((kind == 19 ? textAngle + layout.slope : textAngle - layout.slope) + 360.0, 360.0);
        // Must come after the widths are measured and before beginText, so that the characters are
        // drawn with the turned font.
        d.makeFonts(angle, false);
    }
    d.beginText();
    if (n == 1) {
        const PlacedEffectChar& p = layout.chars.front();
        // The single character turns about half of its own width and half of the line height.
        d.drawChar(list.front(), p.x, p.y, angle, 1, false, clamp32(i64{widths.front()} / 2), cy / 2);
    } else {
        for (const PlacedEffectChar& p : layout.chars) {
            // Numbers count from 1, the list from 0.
            const CharSpan& c = list[static_cast<std::size_t>(p.number - 1)];
            // The horizontal offset is a third of the line height for every character, wide or
            // narrow, so turning does not disturb the spacing between them.
            d.drawChar(c, p.x, p.y, angle, subKeyOf(p.number), false, cy / 3, d.measure(c).cy / 2);
        }
    }
    d.endText();
    return 0;
}

i32 m_intfunDrawArcText(EngineContext& ctx, Handle dc, Handle pen, int pathFlag, const Text2Record& rec,
                        const ExtAttrBlock& ext, EffectChars chars) {
    const std::vector<CharSpan> list = splitChars(chars);
    const int n = static_cast<int>(list.size());
    if (n == 0) return 0;
    const int kind = ext.textTransform;
    CharDrawer d(ctx, dc, pen, pathFlag, rec, ext);
    const double textAngle = rec.rotation;
    d.makeFonts(textAngle, true);
    // Two capital X stand for the cell size, so the ellipse depends on the font and not on the
    // text.
    const gdi::Size xx = chars.wide ? d.measure({nullptr, u"XX", 2}) : d.measure({"XX", nullptr, 2});
    const std::vector<PlacedEffectChar> layout = arcLayout(kind, transformAmount(ext), d.w, d.h, xx.cx, xx.cy, n);
    const bool turned = kind == 23 || kind == 24;
    d.beginText();
    int drawn = 0;
    for (const PlacedEffectChar& p : layout) {
        double angle = textAngle;
        if (turned) {
            angle = textAngle + p.angle;
            if (angle > 360) angle -= 360;
            // Each character has its own angle here and so its own fonts; makeFonts frees those of
            // the character before.
            d.makeFonts(angle, true);
        }
        // The key counts in drawing order, from the middle outwards, while the slanted text uses
        // the character's number.
        d.drawChar(list[static_cast<std::size_t>(p.number - 1)], p.x, p.y, angle, subKeyOf(++drawn), true);
    }
    // Must run before d goes out of scope, since filling the path needs the brush and pen still
    // selected.
    d.endText();
    return 0;
}

}  // namespace rpt::engine::text
