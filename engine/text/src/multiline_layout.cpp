// The layout drivers and line drawers, written once over the unit of the text: Shift-JIS bytes,
// UTF-16 output characters (second generation) or single UTF-16 units (first generation).
#include <algorithm>
#include <array>
#include <climits>
#include <new>
#include <string>
#include <vector>

#include "engine/page_reader.h"
#include "engine/render/backend.h"
#include "engine/text/multiline.h"
#include "engine/text/text_pens.h"

namespace rpt::engine::text {
namespace {

namespace r = render;
using model::ExtAttrBlock;

// Breaks a text into lines that fit a record's box and draws them on the target DC with alignment,
// columns, indents, effects, underline and strike-out. An entry point picks the unit type, layout
// gets the line table from the line breaker and walks it, and drawLine places and draws one line
// and hands back the rectangle the rules are drawn from. Lengths used for fitting are in LU and
// positions in milli-pixels, with Scales converting between them. The font selected on a
// printer-like target DC is shared state: measuring needs the measuring font, drawing the target
// font.
inline constexpr int kMaxLineUnits = 257;  // a line draws at most this many units
// In twips; stands in for a right or bottom page limit below 1.
inline constexpr i64 kClipMax = 32767;

// ---- The units of the four engines --------------------------------------------------------------

struct SjisBase {
    using Unit = char;
    using Measurer = CharMeasurer;
    static constexpr bool kWideText = false;
    static bool lead(char c) { return isSjisLeadByte(static_cast<unsigned char>(c)); }
    // A lead byte right before the terminator counts as one unit, as it does in the line breaker,
    // so stepping by this count cannot jump over the NUL.
    static int units(const char* t, int pos) { return lead(t[pos]) && t[pos + 1] != 0 ? 2 : 1; }
    // Width is judged by the byte count alone, so a single-byte katakana is treated as half-width.
    static bool wide(const char*, int k) { return k == 2; }
    static std::string reverse(const char* t, int n) { return textNReverse(t, n); }
    static const char* kanji() { return "\x8A\xBF"; }  // 漢
    static int textOut(EngineContext& ctx, Handle dc, int x, int y, const char* c, int k) {
        return r::g_intfunTextOut(ctx, dc, x, y, std::string_view(c, static_cast<std::size_t>(k)));
    }
    static int polyTextOut(EngineContext& ctx, Handle dc, std::span<const r::PlacedText<char>> texts) {
        return r::g_intfunPolyTextOut(ctx, dc, texts);
    }
};
struct Sjis2 : SjisBase {
    // Compiles in the second generation's branches of drawLine and layout: the effect passes, the
    // caller's outline pen and the dirty-rectangle updates. With false, drawLine makes its own
    // outline pen instead.
    static constexpr bool kSecond = true;
    static i64 pixels(EngineContext& ctx, CharMeasurer& m, const char* t, int n, bool h, const TextLayoutStyle& s) {
        return GetTextPixels2(ctx, m, t, n, h, s);
    }
    static int lineTable(EngineContext& ctx, CharMeasurer& tm, CharMeasurer& rm, const TextDrawEnv& env, i64 w,
                         i64 h, i64 p, i64 i, const TextLayoutStyle& s, bool ww, bool ks, const char* t,
                         LineTable& table) {
        return GetLineBytes2(ctx, tm, rm, env, w, h, p, i, s, ww, ks, t, table);
    }
};
struct Sjis1 : SjisBase {
    static constexpr bool kSecond = false;
    static i64 pixels(EngineContext&, CharMeasurer& m, const char* t, int n, bool h, const TextLayoutStyle& s) {
        return GetTextPixels(m, t, n, h, s);
    }
    static int lineTable(EngineContext&, CharMeasurer& tm, CharMeasurer& rm, const TextDrawEnv& env, i64 w, i64 h,
                         i64 p, i64 i, const TextLayoutStyle& s, bool ww, bool ks, const char* t, LineTable& table) {
        return GetLineBytes(tm, rm, env, w, h, p, i, s, ww, ks, t, table);
    }
};

struct WideBase {
    using Unit = char16_t;
    using Measurer = WideCharMeasurer;
    static constexpr bool kWideText = true;
    // Judged by the first unit alone; the unit count is ignored.
    static bool wide(const char16_t* c, int) { return IsWideCharW(c[0]); }
    static std::u16string reverse(const char16_t* t, int n) { return textNReverseW(t, n); }
    static const char16_t* kanji() { return u"\u6F22"; }  // 漢
    static int textOut(EngineContext& ctx, Handle dc, int x, int y, const char16_t* c, int k) {
        return r::g_intfunTextOutW(ctx, dc, x, y, std::u16string_view(c, static_cast<std::size_t>(k)));
    }
    static int polyTextOut(EngineContext& ctx, Handle dc, std::span<const r::PlacedText<char16_t>> texts) {
        return r::g_intfunPolyTextOutW(ctx, dc, texts);
    }
};
struct Wide2 : WideBase {
    static constexpr bool kSecond = true;
    static int units(const char16_t* t, int pos) { return getOutChars(t, pos); }
    static i64 pixels(EngineContext&, WideCharMeasurer& m, const char16_t* t, int n, bool h,
                      const TextLayoutStyle& s) {
        return GetTextPixels2W(m, t, n, h, s);
    }
    static int lineTable(EngineContext&, WideCharMeasurer& tm, WideCharMeasurer& rm, const TextDrawEnv& env, i64 w,
                         i64 h, i64 p, i64 i, const TextLayoutStyle& s, bool ww, bool ks, const char16_t* t,
                         LineTable& table) {
        return GetLineBytes2W(tm, rm, env, w, h, p, i, s, ww, ks, t, table);
    }
};
struct Wide1 : WideBase {
    static constexpr bool kSecond = false;
    // Every UTF-16 unit counts as a character here, so a surrogate pair is placed as two
    // characters with the pitch between them.
    static int units(const char16_t*, int) { return 1; }
    static i64 pixels(EngineContext&, WideCharMeasurer& m, const char16_t* t, int n, bool h,
                      const TextLayoutStyle& s) {
        return GetTextPixelsW(m, t, n, h, s);
    }
    static int lineTable(EngineContext&, WideCharMeasurer& tm, WideCharMeasurer& rm, const TextDrawEnv& env, i64 w,
                         i64 h, i64 p, i64 i, const TextLayoutStyle& s, bool ww, bool ks, const char16_t* t,
                         LineTable& table) {
        return GetLineBytesW(tm, rm, env, w, h, p, i, s, ww, ks, t, table);
    }
};

// ---- Shared arithmetic --------------------------------------------------------------------------

i32 clamp32(i64 v) { return static_cast<i32>(std::clamp<i64>(v, INT32_MIN, INT32_MAX)); }

// Must stay the same test as in GetLineBytes. Otherwise lines would be broken by the widths of one
// device and placed by those of the other.
bool printerLike(i32 outputKind) { return outputKind == 2 || outputKind == 9; }

// Has to match measureScale in the line breaker, because drawLine combines totals scaled there
// with extents scaled here. A font size of 720 (72 points) gives 2, so a measured extent of 30
// stands for 60.
i32 measuringScale(const TextAttributes& a) { return a.fontSize > 1000 ? 4 : a.fontSize > 500 ? 2 : 1; }

TextLayoutStyle styleOf(const TextAttributes& a) { return {a.fontSize, a.textAngle, a.fontAngle}; }

// The resolutions and the page mapping of one layout, all as 64-bit values.
struct Scales {
    // An inch is 23,040,000 LU: at 600 dpi and zoom 100, fromLayout turns that into 600,000
    // milli-pixels, or 600 pixels. The divisions are integer and run from left to right, so
    // reordering the factors changes the rounding.
    i64 dpi = 0, dm = 0, kd = 0, km = 0, zoom = 0;
    i64 scrollX = 0, scrollY = 0, frameX = 0, frameY = 0;

    // The scales and the measuring resolution are divisors in the conversions, so layout stops
    // before using them when one is zero or negative.
    bool usable() const { return dpi > 0 && dm > 0 && kd > 0 && km > 0; }
    // A length scaled by `factor` on the measuring grid: v x factor / Km / dm x 23040 (LU).
    i64 layoutUnits(i64 v, i64 factor) const { return v * factor / km / dm * 23040; }
    // The same on the target: v x factor / Kd x Z / 100 (milli-pixels).
    i64 milliPixels(i64 v, i64 factor) const { return v * factor / kd * zoom / 100; }
    // LU along a line to milli-pixels of the target.
    i64 fromLayout(i64 lu) const { return lu / 100 * dpi / 23040 * zoom; }
    // Zoom is applied before the scroll and frame offsets, so those two are in twips that are
    // already zoomed. With both at 0, 1440 twips at zoom 50 and 600 dpi give 300 pixels.
    i64 px(i64 twips) const { return ((twips * zoom / 100) - scrollX + frameX) * dpi / 1440; }
    i64 py(i64 twips) const { return ((twips * zoom / 100) - scrollY + frameY) * dpi / 1440; }
};

// A margin of 0.1 mm in twips.
i64 marginTwips(i64 tenthsMm) { return tenthsMm * 1440 / 254; }

Scales scalesOf(const TextDrawEnv& env) {
    Scales s;
    s.dpi = env.targetDpi;
    s.dm = env.measureDpi;
    s.kd = env.targetScale;
    s.km = env.measureScale;
    s.zoom = env.zoom;
    s.scrollX = env.scrollX;
    s.scrollY = env.scrollY;
    s.frameX = env.frameX;
    s.frameY = env.frameY;
    return s;
}

// Saturates instead of wrapping, so an edge far outside 32 bits stays on its own side of the page.
Rect clamped(i64 left, i64 top, i64 right, i64 bottom) {
    return {clamp32(left), clamp32(top), clamp32(right), clamp32(bottom)};
}

// ---- The line drawer ----------------------------------------------------------------------------

template <class K>
struct PlacedChar {
    // Counts into drawLine's trimmed and possibly reversed copy, not into the caller's text.
    int at = 0;  // unit index in the drawn line
    int units = 0;
    i32 x = 0, y = 0;
    CharExtent extent;  // on the measuring DC, scaled back for large sizes
};

// Fills the fields that the shadow, 3D and frame requests have in common; the caller adds the
// effect type and its own settings. The character pointer leads into drawLine's copy of the line
// and no NUL follows the character, so charCount is what bounds it.
template <class K>
r::EffectParams effectRequest(const TextDrawEnv& env, const TextAttributes& a,
                              const ExtAttrBlock& ext, const typename K::Unit* c, int units, i32 x, i32 y,
                              bool pathText, int count) {
    r::EffectParams p{};
    p.targetDc = env.targetDc;
    p.shape = r::kEffectText;
    p.x1 = x;
    p.y1 = y;
    if constexpr (K::kWideText) p.wideText = c;
    else p.text = c;
    p.charCount = units;
    p.fontHeight = a.fontSize * 2;  // tenths of a point to twips
    p.widthRatio = a.widthRatio;
    p.fillCode = a.fill;
    p.foreColor = a.textColor;
    p.backColor = a.backColor;
    p.backMode = a.backMode;
    p.pathText = pathText ? 1 : 0;
    p.font = env.targetFont;
    p.lineWidth = a.outlineWidth;
    p.lineStyle = a.outline == 1 ? a.outlinePenStyle : 5;
    p.lineCap = a.outlineCap;
    p.lineJoin = a.outlineJoin;
    p.textOutlineAttribute = a.outline;
    p.outline = a.outline;
    p.frameDepth = ext.depth3d;
    p.frameStyle = ext.frameStyle;
    p.frameSize1 = ext.frameSize1;
    p.frameSize2 = ext.frameSize2;
    // The key has 16 bits, so characters past unit 32767 of the text share the key 32767.
    p.subKey = static_cast<i16>(std::clamp(count, 0, 32767));
    return p;
}

// Draws one line in two passes: the first measures and places the characters, the second draws
// them. Positions and sizes in the request have different units: x and y are milli-pixels, while
// width, height and pitch are LU. Returns -1 when an outline pen is needed and there is none; an
// empty line returns 0 with placed left false, and drawn must then not be read.
template <class K>
int drawLine(EngineContext& ctx, TextDrawEnv& env, const TextAttributes& a, const ExtAttrBlock* ext,
             const LayoutSetup<typename K::Measurer>& setup, const LineRequest& line, const typename K::Unit* text,
             Rect& drawn, bool& placed) {
    using Unit = typename K::Unit;
    placed = false;
    const Scales s = scalesOf(env);
    const TextLayoutStyle style = styleOf(a);
    const bool vertical = isVerticalWriting(style);
    const bool alongHeight = measuresAlongHeight(style);
    const i32 scale = measuringScale(a);

    int length = 0;
    // A line longer than the limit is cut here, while layout still moves on by its full length, so
    // the units cut off are not drawn on the next line.
    const int most = std::min(line.length, kMaxLineUnits);
    while (length < most && text[length]) ++length;
    int alignment = line.alignment;
    // With word wrap, a line that does not end its paragraph is justified whatever alignment was
    // asked for; the last line of a paragraph keeps the requested one.
    if (a.wordWrap && !line.endOfParagraph) alignment = 3;
    int start = 0;
    // Spaces at the break would count as text and keep a justified line from reaching the edge.
    // Leading spaces are kept on a paragraph's first line, where they act as its indent. The trim
    // can go unit by unit, since 0x20 is no Shift-JIS trail byte.
    if (a.wordWrap) {
        while (length > 0 && text[length - 1] == Unit(' ')) --length;
        if (!line.firstLine) {
            int k = 0;
            while (k < length && text[k] == Unit(' ')) ++k;
            if (k < length) start = k;
        }
    }
    std::basic_string<Unit> chars(text + start, text + length);
    // These two angles run against the direction in which the loop below places characters, so the
    // line is reversed first. The cut to 257 units keeps a Shift-JIS line under the limit of 512,
    // above which the reversal returns nothing.
    if (a.textAngle == 2 || a.textAngle == 3) chars = K::reverse(chars.c_str(), static_cast<int>(chars.size()));
    const bool reversed = a.textAngle == 2 || a.textAngle == 3;
    const Unit* t = chars.c_str();
    const int units = static_cast<int>(chars.size());
    int count = 0;
    // Characters are counted rather than units, because the pitch goes between characters: a line
    // of three double-byte characters has two gaps, not five.
    for (int i = 0; i < units; i += K::units(t, i)) ++count;
    if (count == 0) return 0;

    // Printers and page bitmaps measure on the target DC with the measuring font; the line before
    // left the target font selected for its drawing.
    const bool printer = printerLike(env.outputKind);
    if (printer) r::g_intfunSelectObject(ctx, env.targetDc, env.measureFont);
    auto& m = *(printer ? setup.target : setup.reference);
    auto measure = [&](const Unit* c, int k) {
        CharExtent e = m.measure(c, k);
        e.cx = clamp32(i64{e.cx} * scale);
        e.cy = clamp32(i64{e.cy} * scale);
        return e;
    };
    // The full-width cell that sets the rotation margin of vertical lines. The character is two
    // units long in Shift-JIS and one in UTF-16.
    const CharExtent kanji = measure(K::kanji(), K::kWideText ? 1 : 2);
    const i64 total = K::pixels(ctx, m, t, units, alongHeight, style);

    // The space along the writing direction in LU, the same unit as total, so the two can be
    // subtracted directly.
    const i64 room = vertical ? line.height : line.width;
    i64 pitch = line.pitch, spread = 0;
    // Justifying shares the leftover among the gaps: room 10000, total 7000 and 4 characters give
    // a pitch of 1000. A line that a line-end rule made longer than the room gets a negative pitch
    // and is squeezed in. A single character has no gap to divide by.
    if (alignment == 3) {
        spread = room - total;
        pitch = count < 2 ? 0 : spread / (count - 1);
    } else {
        spread = line.pitch * (count - 1);
    }
    // With room 10000, total 6000 and two gaps of 500, alignment 1 starts at 3000 and alignment 2
    // at 1500. A justified line starts at 0, as its spread already fills the room.
    i64 offset = 0;
    if (alignment == 1) offset = room - total - spread;
    else if (alignment == 2) offset = (room - total - spread) / 2;
    const i64 alongOffset = s.fromLayout(offset);
    const i64 ox = vertical ? 0 : alongOffset, oy = vertical ? alongOffset : 0;

    // Outlined characters are drawn as paths with the outline pen.
    bool outlineMode = false;
    Handle pen = 0, ownPen = 0;
    if constexpr (K::kSecond) {
        // Here a fill code other than 1 is enough for path drawing, whatever the font; the first
        // generation below also needs a TrueType font and a set text pattern.
        outlineMode = (setup.trueType && a.outline == 1) || a.fill != 1;
        if (outlineMode) {
            // Leaves before anything is placed. layout then draws no underline or strike-out for
            // this line and goes on with the next.
            if (!setup.outlinePen) return -1;
            pen = setup.outlinePen;
        }
    } else {
        outlineMode = env.textPattern != 0 && a.fill != 1 && setup.trueType;
        if (outlineMode) {
            const r::ColorRef color = env.colorFlag ? a.textColor : 0;
            // The first generation makes this pen anew for each line and owns it, unlike the
            // borrowed setup pen. That is why ownPen is kept apart from pen and is the only one
            // deleted at the end.
            ownPen = r::surface().createPen(a.outline == 1 ? 0 : 5, 0, color);
            if (!ownPen) return -1;
            pen = ownPen;
        }
    }
    Handle oldPen1 = 0, oldPen2 = 0;
    if (pen) r::g_intfunSelectObjectSave(ctx, env.targetDc, pen, &oldPen1, &oldPen2);

    Margin margin;
    // The margins come as extents times 1000, which is LU, so they take the same conversion as
    // distances along the line.
    auto toMilli = [&](const Margin& mg) { return Margin{s.fromLayout(mg.x), s.fromLayout(mg.y)}; };
    if (a.fontAngle != 0) margin = toMilli(GetMarginByFontAngle(a.fontAngle, true, kanji.cx, kanji.cy));

    std::vector<PlacedChar<K>> placedChars;
    placedChars.reserve(static_cast<std::size_t>(count));
    i64 along = 0;  // LU before the character
    int j = 0;
    for (int i = 0; i < units; ++j) {
        // The cut at the line limit can fall inside a character, so the count is held to the units
        // that remain.
        const int k = std::min(K::units(t, i), units - i);
        const CharExtent e = measure(t + i, k);
        // Horizontal lines take a margin from each character's own cell, since half-width and
        // full-width cells turn about different centres. Vertical lines keep the one computed from
        // the full-width cell for the whole line.
        if (!vertical && a.fontAngle != 0)
            margin = toMilli(GetMarginByFontAngle(a.fontAngle, K::wide(t + i, k), e.cx, e.cy));
        // The whole distance from the line's start is converted anew for each character. Adding up
        // converted steps would let the rounding errors grow along the line.
        const i64 d = s.fromLayout(along + pitch * j);
        const i64 dx = vertical ? 0 : d, dy = vertical ? d : 0;
        // The position without the rotation margin. The reported rectangle is built from it, so
        // underline and strike-out stay straight while turned glyphs are shifted.
        const i64 bareX = (line.x + ox + dx) / 1000, bareY = (line.y + oy + dy) / 1000;
        PlacedChar<K> c;
        c.at = i;
        c.units = k;
        c.x = clamp32((line.x + ox + dx + margin.x) / 1000);
        c.y = clamp32((line.y + oy + dy + margin.y) / 1000);
        c.extent = e;
        // The first character fixes the left and top, and each later one moves the right and
        // bottom, so the rectangle ends at the last character's own extent.
        if (placedChars.empty()) {
            drawn.left = clamp32(bareX);
            drawn.top = clamp32(bareY);
        }
        // Converts a measured extent to target pixels: 2304 at 600 dpi and zoom 100 gives 600 x
        // 2304 x 100 / 2304000 = 60.
        drawn.right = clamp32(bareX + s.dpi * e.cx * s.zoom / 2304000);
        drawn.bottom = clamp32(bareY + s.dpi * e.cy * s.zoom / 2304000);
        placedChars.push_back(c);
        along += i64{alongHeight ? e.cy : e.cx} * 1000;
        i += k;
    }
    placed = true;

    // All measuring is done by now. Drawing inside the first loop would need the font switched
    // back and forth for each character.
    if (printer) r::g_intfunSelectObject(ctx, env.targetDc, env.targetFont);

    const bool fast = ctx.fastPrint != 0;
    const i32 outlinePx = clamp32(i64{mmtopx(a.outlineWidth, clamp32(s.dpi))} * s.zoom / 100);
    const Handle dc = env.targetDc;
    // Plain characters gather into one call; anything drawn otherwise sends the gathered ones first.
    std::vector<r::PlacedText<Unit>> plain;
    plain.reserve(placedChars.size());
    // Sending the gathered characters before an effect or a path keeps the drawing order, so that
    // later characters overlap earlier ones as in the text. The entries are views into chars and
    // must be sent while it is alive.
    const auto sendPlain = [&] {
        if (plain.empty()) return;
        K::polyTextOut(ctx, dc, plain);
        plain.clear();
    };
    for (const PlacedChar<K>& c : placedChars) {
        const Unit* ch = t + c.at;
        // Where the character stands in the whole text: the effect renderers key their images by it.
        const int unitIndex = line.offset + start + (reversed ? units - c.at - c.units : c.at);
        if constexpr (K::kSecond) {
            // Fast printing skips the effects, and the characters are then drawn as plain or
            // outlined text.
            if (ext && !fast) {
                // The same three conditions as the branches below, which each leave the loop turn
                // with continue. A new effect branch has to be added here too, or its characters
                // would be drawn ahead of the plain ones gathered before them.
                if ((setup.pass == EffectPass::Shadow && ext->shadowType != 0) ||
                    (setup.pass == EffectPass::ThreeD && ext->mode3d != 0) ||
                    (ext->frameStyle != 0 && ext->frameSize1 != 0))
                    sendPlain();
                // A pass whose effect is switched off falls through, so its characters are drawn
                // as framed, outlined or plain text.
                if (setup.pass == EffectPass::Shadow && ext->shadowType != 0) {
                    r::EffectParams p = effectRequest<K>(env, a, *ext, ch, c.units, c.x, c.y, outlineMode,
                                                         unitIndex);
                    p.effectType = ext->shadowType;
                    p.offsetX = ext->shadowOffsetX;
                    p.offsetY = ext->shadowOffsetY;
                    p.size = ext->shadowSize;
                    p.escapement = ext->shadowSlant;
                    p.transparency = ext->shadowTransparency;
                    p.softEdge = ext->shadowSoftEdge;
                    p.effectColor1 = static_cast<r::ColorRef>(ext->shadowColor);
                    r::m_intfunDrawEffect(ctx, p, *ext);
                    continue;
                }
                if (setup.pass == EffectPass::ThreeD && ext->mode3d != 0) {
                    r::EffectParams p = effectRequest<K>(env, a, *ext, ch, c.units, c.x, c.y, outlineMode,
                                                         unitIndex);
                    p.effectType = ext->mode3d;
                    p.offsetX = ext->offset3dX;
                    p.offsetY = ext->offset3dY;
                    p.softEdge = ext->softEdge3d;
                    p.colorCount = ext->colorCount3d;
                    p.effectColor1 = ext->mode3d == 25 ? a.textColor : static_cast<r::ColorRef>(ext->color3d1);
                    p.effectColor2 = static_cast<r::ColorRef>(ext->color3d2);
                    r::m_intfunDraw3DEffect(ctx, p, *ext);
                    continue;
                }
                // Reached in whichever pass is running, once neither the shadow nor the 3D branch
                // has taken the character.
                if (ext->frameStyle != 0 && ext->frameSize1 != 0) {
                    r::EffectParams p = effectRequest<K>(env, a, *ext, ch, c.units, c.x, c.y, outlineMode,
                                                         unitIndex);
                    p.effectType = r::kEffectFilledText;
                    r::m_intfunDrawFilledText(ctx, p, *ext);
                    continue;
                }
            }
        }
        if (outlineMode) {
            sendPlain();
            r::g_intfunBeginPath(ctx, dc);
            // In GDI, text put into a path with an opaque background brings its character cell
            // into the path, so the mode must be transparent while the path is recorded. Opaque is
            // set only around the stroke and fill, where it affects the gaps of styled pens and
            // hatched brushes.
            r::g_intfunSetBkMode(ctx, dc, r::kTransparent);
            K::textOut(ctx, dc, c.x, c.y, ch, c.units);
            r::g_intfunEndPath(ctx, dc);
            if (a.backMode == 2) r::g_intfunSetBkMode(ctx, dc, r::kOpaque);
            r::g_intfunStrokeAndFillPath(ctx, dc);
            if (a.backMode == 2) r::g_intfunSetBkMode(ctx, dc, r::kTransparent);
        } else {
            plain.push_back({c.x, c.y, std::basic_string_view<Unit>(ch, static_cast<std::size_t>(c.units))});
        }
        if constexpr (K::kSecond) {
            // Widen the back buffer's dirty part by the character, unless it went straight to the printer.
            if (!(ctx.outputKind == 2 && ctx.directDraw == 1)) {
                i64 w = s.dpi * c.extent.cx * s.zoom / 2304000, h = s.dpi * c.extent.cy * s.zoom / 2304000;
                // The back buffer's own measurement replaces the computed size, so the dirty part
                // follows the font that is measured there.
                if (setup.backBuffer) {
                    const CharExtent b = setup.backBuffer->measure(ch, c.units);
                    w = b.cx;
                    h = b.cy;
                }
                // Enlarges the size by a fifth, so 50 pixels become 60, and hands over the outline
                // width, since glyphs and strokes can reach past the measured cell.
                r::UpdateDirtyRect(ctx, c.x, c.y, clamp32(w * 6 / 5), clamp32(h * 6 / 5), outlinePx);
            }
        }
    }

    // The last run of plain characters has nothing after it to trigger the sending.
    sendPlain();
    // The pen has to leave the DC before it is deleted, because GDI does not delete an object that
    // is still selected.
    if (pen) r::g_intfunRestoreObject(ctx, env.targetDc, oldPen1, oldPen2);
    if (ownPen) r::DeleteGdiObject(ctx, ownPen);
    return 0;
}

// ---- The driver ---------------------------------------------------------------------------------

template <class K>
int layout(EngineContext& ctx, TextDrawEnv& env, const TextAttributes& a, const ExtAttrBlock* ext,
           const typename K::Unit* text, int alignment, const LayoutSetup<typename K::Measurer>& setup) {
    using Unit = typename K::Unit;
    if (!text || !setup.target || !setup.reference) return 0;
    const Scales s = scalesOf(env);
    const Handle dc = env.targetDc;
    const bool printer = printerLike(env.outputKind);

    if constexpr (!K::kWideText) {
        // Such a face gets the whole text in one call at the box origin, without line breaking,
        // alignment, columns or rules.
        if (setup.specialFace) {
            if (printer) r::g_intfunSelectObject(ctx, dc, env.targetFont);
            r::g_intfunTextOut(ctx, dc, clamp32(s.px(a.x)), clamp32(s.py(a.y)), text);
            return 0;
        }
    }
    if (!s.usable()) return 0;  // no resolution to lay out at
    if (printer) r::g_intfunSelectObject(ctx, dc, env.measureFont);
    if constexpr (K::kSecond) r::m_intfunTextEffectNone(ctx, &a, ext);

    // Clip limits of the page frame, twips.
    const bool noLimits = env.clipLeft == 0 && env.clipTop == 0 && env.clipRight == 0 && env.clipBottom == 0;
    const i64 limitLeft = env.clipLeft, limitTop = env.clipTop;
    const i64 limitRight = env.clipRight < 1 ? kClipMax : env.clipRight;
    const i64 limitBottom = env.clipBottom < 1 ? kClipMax : env.clipBottom;

    const TextLayoutStyle style = styleOf(a);
    const bool vertical = isVerticalWriting(style);
    const i64 fontSize = a.fontSize, ratio = a.widthRatio;
    const i64 columns = a.columns;

    // The fine offsets are margins: the text lays out in the box less a margin on each side and
    // starts a margin in, so aligned text ends inside them (0.1 mm to twips).
    const i64 innerWidth = std::max<i64>(i64{a.width} - 2 * marginTwips(a.fineX), 0);
    const i64 innerHeight = std::max<i64>(i64{a.height} - 2 * marginTwips(a.fineY), 0);

    // Lengths for the line breaker (LU).
    i64 w = s.layoutUnits(innerWidth, 100000), h = s.layoutUnits(innerHeight, 100000);
    i64 gap = 0;
    // Columns divide the direction the lines run in: width for horizontal text, height for
    // vertical. A width of 23000 with a gap of 1000 and three columns gives (23000 - 2000) / 3 =
    // 7000.
    if (columns >= 2) {
        gap = s.layoutUnits(a.columnGap, 2000000);
        (vertical ? h : w) = ((vertical ? h : w) - gap * (columns - 1)) / columns;
    }
    // Saved before the allowance below is added, so that alignment and the column step use the
    // real size and only the breaker sees the longer limit.
    const i64 columnWidth = w, columnHeight = h;
    // These modes draw a single line. Its limit grows by half a character, so a last character
    // that sticks out by less than that still stays on the line.
    if (a.lineFeed >= 2 && a.lineFeed <= 4 && env.outputKind != 1) {
        i64 half = s.layoutUnits(fontSize, 200000) / 2;
        if (!vertical && ratio != 100) half = half * ratio / 100;
        (vertical ? h : w) += half;
    }
    // The code 128 means no extra space: 130 opens the gaps by 2 and 126 closes them by 2. The
    // factor is ten times that of the font size, which is in tenths.
    const i64 pitch = s.layoutUnits(i64{a.charPitch} - 128, 2000000);
    const i64 indent = s.layoutUnits(a.indent, 2000000);

    LineTable table{};
    auto& target = *setup.target;
    auto& reference = *setup.reference;
    const int lines = K::lineTable(ctx, target, reference, env, w, h, pitch, indent, style, a.wordWrap != 0,
                                   a.kinsoku != 0, text, table);

    // Drawing measures (milli-pixels unless named LU).
    const i64 lineCode = vertical ? a.charPitch : a.linePitch;
    const i64 charCode = vertical ? a.linePitch : a.charPitch;
    i64 half = fontSize / 2;
    if (ratio != 100) half = half * ratio / 100;
    const i64 F = s.milliPixels(fontSize, 200000);
    const i64 hw = ratio * (fontSize * 200000 / s.kd / 2 * s.zoom / 100) / 100;
    // Font size 105 with line code 130 gives 105 + 20 = 125 tenths of a point from line to line. B
    // is built the same way from half a character's width, so a full-width step is 2 * B.
    const i64 A = s.milliPixels(fontSize + (lineCode - 128) * 10, 200000);
    const i64 B = s.milliPixels(half + (charCode - 128) * 10, 200000);
    // The same two steps in LU, needed for the column-full test, which compares them with the
    // column size in LU.
    const i64 aLU = s.layoutUnits(fontSize + (lineCode - 128) * 10, 200000);
    const i64 bLU = s.layoutUnits(half + (charCode - 128) * 10, 200000);
    const i64 fLU = s.layoutUnits(fontSize, 200000);
    const i64 hfLU = fLU / 2;
    const i64 indentPx = s.milliPixels(a.indent, 2000000);
    // The offset is in 0.1 mm and is multiplied by 10 for mmtopx. The pixels are then zoomed and
    // brought to milli-pixels, like the origin they are added to.
    const i64 fineX = i64{mmtopx(a.fineX * 10, clamp32(s.dpi))} * s.zoom / 100 * 1000;
    const i64 fineY = i64{mmtopx(a.fineY * 10, clamp32(s.dpi))} * s.zoom / 100 * 1000;
    i64 x0 = s.px(a.x) * 1000 + fineX, y0 = s.py(a.y) * 1000 + fineY;
    const i64 bw = innerWidth * s.zoom / 100 * s.dpi / 1440 * 1000;
    const i64 bh = innerHeight * s.zoom / 100 * s.dpi / 1440 * 1000;

    // The box's clip region.
    i64 cl, ct, cr, cb;
    // The region is wider than the box, so characters that hang over the end of a line or are
    // turned out of their cell are not cut. Across the lines, the extra room lies above or
    // left-to-right according to the direction in which the lines advance.
    if (!vertical) {
        cl = x0 - 2 * B;
        cr = x0 + bw + 2 * B;
        if (a.lineFeed == 1) {
            ct = y0;
            cb = y0 + bh + A;
        } else {
            ct = y0 - A;
            cb = a.lineFeed == 4 ? y0 + bh + A / 2 : y0 + bh;
        }
    } else {
        ct = y0 - 2 * A;
        cb = y0 + bh + 2 * A;
        if (a.lineFeed == 1) {
            cl = x0 - B;
            cr = x0 + bw;
        } else {
            cl = a.lineFeed == 4 ? x0 - B / 2 : x0;
            cr = x0 + bw + B;
        }
    }
    cl /= 1000, ct /= 1000, cr /= 1000, cb /= 1000;
    // The page limits can only shrink the region, since the inner one of each pair of edges is
    // taken.
    if (!noLimits) {
        cl = std::max(cl, s.px(limitLeft));
        ct = std::max(ct, s.py(limitTop));
        cr = std::min(cr, s.px(limitRight));
        cb = std::min(cb, s.py(limitBottom));
    }
    const bool textClip = env.textClip == 1;
    if (textClip) {
        const Rect box = clamped(cl, ct, cr, cb);
        r::g_intfunSelectClipRect(ctx, dc, &box);
    }

    // The first line's place.
    if (a.lineFeed != 1 && vertical) x0 = x0 + bw - 2 * hw;
    if (a.lineFeed == 1 && !vertical) y0 = y0 + bh - F;
    i64 lx = x0, ly = y0;

    // Underline and strike-out pens.
    const r::ColorRef lineColor = env.colorFlag ? a.textColor : 0;
    // Returns 0 both when no line is wanted and when the pen cannot be made; only the second case
    // sets failed.
    auto makeLinePen = [&](u8 code, bool& failed) -> Handle {
        i32 width = 0, penStyle = 0;
        if (code == 0 || GetUnderLineInfo(code, &width, &penStyle) != 0) return 0;
        // Rounds up, so a 1-pixel line at zoom 50 gives (50 + 99) / 100 = 1 and does not shrink to
        // 0.
        const i64 px = (i64{mmtopx(width, clamp32(s.dpi))} * s.zoom + 99) / 100;
        const Handle pen = r::surface().createPen(penStyle, clamp32(px), lineColor);
        if (!pen) failed = true;
        return pen;
    };
    bool penFailed = false;
    const Handle underPen = makeLinePen(a.underline, penFailed);
    const Handle strikePen = makeLinePen(a.strikeOut, penFailed);
    Handle savedPen1 = 0, savedPen2 = 0;
    bool saved = false;
    // Only the first selection saves the previous objects. Saving again would record one of these
    // pens as the original, and the final restore would put it back just before it is deleted.
    auto selectPen = [&](Handle pen) {
        if (!saved) {
            r::g_intfunSelectObjectSave(ctx, dc, pen, &savedPen1, &savedPen2);
            saved = true;
        } else {
            r::g_intfunSelectObject(ctx, dc, pen);
        }
    };

    // If either pen could not be made, no text is drawn, but the clean-up below still runs for the
    // other pen and the clip region.
    if (!penFailed) {
        if (underPen) selectPen(underPen);
        // A line distance of 50 puts the underline right at the rectangle's bottom edge; 60 moves
        // it 1 mm away from the text, and values below 50 move it into the text.
        const i64 under = i64{mmtopx((a.lineDistance - 50) * 10, clamp32(s.dpi))} * s.zoom / 100;
        const i64 g = i64{mmtopx(50, clamp32(s.dpi))} * s.zoom / 100;
        const i64 cw = columnWidth / 100 * s.dpi / 23040 * s.zoom;
        const i64 ch = columnHeight / 100 * s.dpi / 23040 * s.zoom;
        const i64 cg = gap / 100 * s.dpi / 23040 * s.zoom;
        i64 column = 0, k = 0;
        bool firstLine = true;
        // Lines that advance backwards also fill the columns backwards, so three columns are used
        // in the order 2, 1, 0.
        if (columns >= 2 && a.lineFeed == 1) {
            column = columns - 1;
            if (!vertical) lx = x0 + column * cw + column * cg;
            else ly = y0 + column * ch + column * cg;
        }
        auto line = [&](i32 x1, i32 y1, i32 x2, i32 y2) {
            r::g_intfunMoveToEx(ctx, dc, x1, y1);
            r::g_intfunLineTo(ctx, dc, x2, y2);
        };
        std::size_t pos = 0;
        for (int i = 0; i < lines; ++i) {
            const int length = table[static_cast<std::size_t>(i)];
            // Taken from the unit just after the line, which is still inside the text or is its
            // terminator. It keeps the last line of a paragraph from being justified.
            const Unit after = text[pos + static_cast<std::size_t>(length)];
            const bool endOfParagraph = after == Unit('\r') || after == 0;
            if (columns >= 2) {
                // The line about to be drawn needs only its font height, not the pitch after it.
                // With a step of 1200, a font height of 1000 and a column of 3300, the third line
                // would need 2 x 1200 + 1000 = 3400 and goes to the next column.
                const bool full = !vertical ? columnHeight < aLU * k + fLU : columnWidth < bLU * 2 * k + hfLU * 3;
                if (full) {
                    k = 0;
                    column += a.lineFeed == 0 ? 1 : -1;
                    if (!vertical) {
                        lx = x0 + column * cw + column * cg;
                        ly = y0;
                    } else {
                        ly = y0 + column * ch + column * cg;
                        lx = x0;
                    }
                }
            }
            i64 indentLU = 0, indentMilli = 0;
            // A positive indent moves the first line of a paragraph, and a negative one moves all
            // the lines after it, which gives a hanging indent. The LU value shortens the line and
            // the milli-pixel value shifts its start.
            if (indent > 0 && firstLine) indentLU = indent, indentMilli = indentPx;
            else if (indent < 0 && !firstLine) indentLU = -indent, indentMilli = -indentPx;
            LineRequest req;
            req.x = lx;
            req.y = ly;
            req.width = columnWidth;
            req.height = columnHeight;
            // At angles 2 and 3 the line is reversed, so its beginning lies at the far end.
            // Shortening the line is enough there, and the start position stays.
            switch (a.textAngle) {
                case 0: req.x = lx + indentMilli, req.width -= indentLU; break;
                case 1: req.y = ly + indentMilli, req.height -= indentLU; break;
                case 2: req.width -= indentLU; break;
                case 3: req.height -= indentLU; break;
                default: break;
            }
            // Moves the single line across the box: with a box height of 100000 and a step of
            // 20000, mode 3 adds 40000 to centre it and mode 4 adds 80000 to put it at the far
            // edge. Vertical text starts at the right, so it is moved left.
            if (a.lineFeed == 3) {
                if (!vertical) req.y += (bh - A) / 2;
                else req.x -= (bw - B) / 2 - B;
            } else if (a.lineFeed == 4) {
                if (!vertical) req.y += bh - A;
                else req.x -= bw - 2 * B;
            }
            req.pitch = pitch;
            req.firstLine = firstLine;
            req.endOfParagraph = endOfParagraph;
            req.length = length;
            req.offset = static_cast<int>(std::min<std::size_t>(pos, INT32_MAX));
            req.alignment = alignment;
            Rect rect;
            bool placed = false;
            const int drawnResult = drawLine<K>(ctx, env, a, ext, setup, req, text + pos, rect, placed);
            // Without a placed character the rectangle holds no position, so a blank line gets no
            // rules.
            if (drawnResult == 0 && placed) {
                if (underPen) {
                    // The line before has left the strike-out pen selected. With no strike-out
                    // pen, the underline pen is still selected from before the loop.
                    if (strikePen) r::g_intfunSelectObject(ctx, dc, underPen);
                    const bool twice = (a.underline & 0xFF) == 6;
                    if (!vertical) {
                        const i64 y = i64{rect.bottom} + under;
                        line(rect.left, clamp32(y), rect.right, clamp32(y));
                        if (twice) line(rect.left, clamp32(y + 2 * g), rect.right, clamp32(y + 2 * g));
                    } else {
                        const i64 x = i64{rect.left} - under;
                        line(clamp32(x), rect.top, clamp32(x), rect.bottom);
                        if (twice) line(clamp32(x - 2 * g), rect.top, clamp32(x - 2 * g), rect.bottom);
                    }
                }
                if (strikePen) {
                    // Goes through selectPen because, without an underline, this is the first pen
                    // selected and the DC's own objects have yet to be saved.
                    selectPen(strikePen);
                    const bool twice = (a.strikeOut & 0xFF) == 6;
                    if (!vertical) {
                        const i64 y = (i64{rect.top} + rect.bottom) / 2;
                        // A double strike-out puts one line half a millimetre to either side of
                        // the middle and leaves the middle itself empty.
                        if (twice) {
                            line(rect.left, clamp32(y - g), rect.right, clamp32(y - g));
                            line(rect.left, clamp32(y + g), rect.right, clamp32(y + g));
                        } else {
                            line(rect.left, clamp32(y), rect.right, clamp32(y));
                        }
                    } else {
                        const i64 x = (i64{rect.left} + rect.right) / 2;
                        if (twice) {
                            line(clamp32(x - g), rect.top, clamp32(x - g), rect.bottom);
                            line(clamp32(x + g), rect.top, clamp32(x + g), rect.bottom);
                        } else {
                            line(clamp32(x), rect.top, clamp32(x), rect.bottom);
                        }
                    }
                }
            }
            pos += static_cast<std::size_t>(length);
            // The single-line modes stop here, and whatever the breaker put on later lines is not
            // drawn.
            if (a.lineFeed >= 2 && a.lineFeed <= 4) break;
            // The table lengths leave out the line end, so it is skipped here: two units for CR
            // LF, one for a CR alone. The next line then counts as the first of a paragraph, for
            // the indent and for its leading spaces.
            if (text[pos] == Unit('\r')) {
                pos += text[pos + 1] == Unit('\n') ? 2 : 1;
                firstLine = true;
            } else {
                firstLine = false;
            }
            // Each position is computed from the first line's place and the line number in the
            // column. k therefore has to be raised after this step and set back to 0 at a column
            // change.
            if (a.lineFeed == 0) {
                if (!vertical) ly = y0 + A * (k + 1);
                else lx = x0 - 2 * B * (k + 1);
            } else {
                if (!vertical) ly = y0 - A * (k + 1);
                else lx = x0 + 2 * B * (k + 1);
            }
            ++k;
        }
    }

    // The DC gets its former objects back before the two pens are deleted.
    if (saved) r::g_intfunRestoreObject(ctx, dc, savedPen1, savedPen2);
    if (underPen) r::DeleteGdiObject(ctx, underPen);
    if (strikePen) r::DeleteGdiObject(ctx, strikePen);
    if (textClip) {
        // Puts back the page's limits, or no clipping at all if there are none, rather than the
        // region that was selected before the call.
        if (noLimits) {
            r::g_intfunSelectClipRect(ctx, dc, nullptr);
        } else {
            const Rect limits = clamped(s.px(limitLeft), s.py(limitTop), s.px(limitRight), s.py(limitBottom));
            r::g_intfunSelectClipRect(ctx, dc, &limits);
        }
    }
    // drawLine leaves the target font selected, so the measuring font is put back for whatever
    // measures on this DC next.
    if (printer) r::g_intfunSelectObject(ctx, dc, env.measureFont);
    if constexpr (K::kSecond) r::m_intfunPassContext(ctx);
    return 0;
}

// Turns a standard exception, such as a failed allocation of the character list, into -2, so the
// entry points that draw a whole text report it as a result code.
template <class K>
int guarded(EngineContext& ctx, TextDrawEnv& env, const TextAttributes& a, const ExtAttrBlock* ext,
            const typename K::Unit* text, int alignment, const LayoutSetup<typename K::Measurer>& setup) {
    try {
        return layout<K>(ctx, env, a, ext, text, alignment, setup);
    } catch (const std::exception&) {
        return -2;
    }
}

// An empty line gives 0 and leaves drawn as the caller set it, so the result alone does not tell
// whether anything was placed.
template <class K>
int lineGuarded(EngineContext& ctx, TextDrawEnv& env, const TextAttributes& a, const ExtAttrBlock* ext,
                const LayoutSetup<typename K::Measurer>& setup, const LineRequest& line,
                const typename K::Unit* text, Rect& drawn) {
    if (!text || !setup.target || !setup.reference) return 0;
    bool placed = false;
    return drawLine<K>(ctx, env, a, ext, setup, line, text, drawn, placed);
}

}  // namespace

// The alignment is passed separately and replaces the one in the record, whereas the
// first-generation entry points take it from attrs.place.
int DrawMultiLine2(EngineContext& ctx, TextDrawEnv& env, const model::Text2Record& record, const ExtAttrBlock& ext,
                   const char* text, int alignment, const SjisSetup& setup) {
    return guarded<Sjis2>(ctx, env, textAttributesOf(record), &ext, text, alignment, setup);
}
int DrawMultiLine(EngineContext& ctx, TextDrawEnv& env, const TextAttributes& attrs, const char* text,
                  const SjisSetup& setup) {
    return guarded<Sjis1>(ctx, env, attrs, nullptr, text, attrs.place, setup);
}
int DrawMultiLine2W(EngineContext& ctx, TextDrawEnv& env, const model::Text2Record& record, const ExtAttrBlock& ext,
                    const char16_t* text, int alignment, const WideSetup& setup) {
    return guarded<Wide2>(ctx, env, textAttributesOf(record), &ext, text, alignment, setup);
}
int DrawMultiLineW(EngineContext& ctx, TextDrawEnv& env, const TextAttributes& attrs, const char16_t* text,
                   const WideSetup& setup) {
    return guarded<Wide1>(ctx, env, attrs, nullptr, text, attrs.place, setup);
}

// Draws a line that the caller has already broken off. lineText points at the line itself, and
// line.offset gives its place in the whole text, from which the effect keys are counted.
int DrawSingleLineText2(EngineContext& ctx, TextDrawEnv& env, const TextAttributes& attrs, const ExtAttrBlock& ext,
                        const SjisSetup& setup, const LineRequest& line, const char* lineText, Rect& drawn) {
    return lineGuarded<Sjis2>(ctx, env, attrs, &ext, setup, line, lineText, drawn);
}
int DrawSingleLineText(EngineContext& ctx, TextDrawEnv& env, const TextAttributes& attrs, const SjisSetup& setup,
                       const LineRequest& line, const char* lineText, Rect& drawn) {
    return lineGuarded<Sjis1>(ctx, env, attrs, nullptr, setup, line, lineText, drawn);
}
int DrawSingleLineText2W(EngineContext& ctx, TextDrawEnv& env, const TextAttributes& attrs, const ExtAttrBlock& ext,
                         const WideSetup& setup, const LineRequest& line, const char16_t* lineText, Rect& drawn) {
    return lineGuarded<Wide2>(ctx, env, attrs, &ext, setup, line, lineText, drawn);
}
int DrawSingleLineTextW(EngineContext& ctx, TextDrawEnv& env, const TextAttributes& attrs, const WideSetup& setup,
                        const LineRequest& line, const char16_t* lineText, Rect& drawn) {
    return lineGuarded<Wide1>(ctx, env, attrs, nullptr, setup, line, lineText, drawn);
}

}  // namespace rpt::engine::text
