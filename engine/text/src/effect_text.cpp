// The entry of transformed texts (fetching the text, the pens, the print protocol and the passes of
// the slanted and arc kinds) and what the three drawers share: characters, fonts and turning.
#include "engine/text/effect_text.h"

#include <algorithm>
#include <climits>
#include <cmath>
#include <cstdlib>
#include <string>

#include "engine/page_reader.h"
#include "engine/render/backend.h"
#include "engine/render/draw_services.h"
#include "engine/render/text_drawers.h"
#include "engine/text/rtl_text.h"
#include "engine/text/text_fonts.h"
#include "engine/text_sources.h"
#include "platform/sjis.h"
#include "effect_text_detail.h"
#include "engine/render/effect_scope.h"

namespace rpt::engine::text {

namespace gdi = platform::gdi;
using model::Text2Record;

namespace {

constexpr u8 kShiftJisCharSet = 128;
constexpr int kGrowTwips = 600;  // the dirty rectangle of a slanted or arc text: the box grown by this

bool isHighSurrogate(char16_t u) { return u >= 0xD800 && u <= 0xDBFF; }
bool isLowSurrogate(char16_t u) { return u >= 0xDC00 && u <= 0xDFFF; }
// A lead byte right before the terminator counts as one unit. Otherwise a scan would step over the
// terminator and read past the text.
int sjisUnits(const char* t) {
    return platform::isSjisLeadByte(static_cast<unsigned char>(t[0])) && t[1] != 0 ? 2 : 1;
}
// An unpaired surrogate counts as a character of its own, so scans still advance by one.
int wideUnits(const char16_t* t) { return isHighSurrogate(t[0]) && isLowSurrogate(t[1]) ? 2 : 1; }

using effect_detail::truncated;

// A font number outside the table counts as not TrueType, which makes DrawEffectText work without
// pens and with pathFlag 0.
bool isTrueType(const EngineContext& ctx, i16 fontNumber) {
    return fontNumber >= 0 && static_cast<std::size_t>(fontNumber) < ctx.fonts.size() &&
           ctx.fonts[static_cast<std::size_t>(fontNumber)].trueType == 1;
}

// The text a transformed text draws, with the storage it lives in.
struct EffectTextSource {
    FetchedText fetched;
    FetchedTextW fetchedWide;
    std::string sjis;
    std::u16string wide;
    // Points either at the caller's text or into one of the members above, so the source must stay
    // in place until drawing ends.
    EffectChars chars;
};

// 0 with the text, -1 when it cannot be fetched. A field value is held whole, however long.
int fetchText(const EngineContext& ctx, const Text2Record& r, int kind, const model::FieldValueTables* values,
              i32 index, EffectTextSource& src) {
    const PageData* page = currentPageData(ctx);
    // No current page is not an error: chars stays empty and DrawEffectText returns 0 without
    // drawing.
    if (!page) return 0;
    if (kind == model::kKindText2) {
        if (r.utf16 == 1) {
            if (GetTextDataW(*page, index, src.fetchedWide) < 0) return -1;
            src.chars.wide = src.fetchedWide.c_str();
        } else {
            if (GetTextData2(*page, index, src.fetched) < 0) return -1;
            src.chars.sjis = src.fetched.data();
        }
        return 0;
    }
    // Without value tables the field's text is read from the page data; with them it comes from
    // the tables below.
    if (!values) {
        if (GetDataFieldText2(r.lineFeed, *page, index, src.fetched) < 0) return -1;
        src.chars.sjis = src.fetched.data();
        return 0;
    }
    model::DataFieldValue v = model::readDataFieldValue(*values, kind, index);
    // An empty Shift-JIS value also takes the wide path and ends as an empty wide string, not as a
    // null pointer.
    if (!v.isUtf16 && !v.sjis.empty()) {
        src.sjis = std::move(v.sjis);
        src.chars.sjis = src.sjis.c_str();
        return 0;
    }
    src.wide = std::move(v.utf16);
    std::u16string reordered;
    const int order = ReorderRtlTextW(src.wide, reordered);
    if (order < 0) return -1;
    // The reordered text replaces the original only on a positive result; 0 keeps the text as it
    // is. The pointer in chars is taken after this, since the move can change the string's buffer.
    if (order > 0) src.wide = std::move(reordered);
    src.chars.wide = src.wide.c_str();
    return 0;
}

// The passes of the slanted and arc kinds: shadow, 3-D, then the characters themselves.
void drawCharPasses(EngineContext& ctx, const Text2Record& r, Handle pen, int pathFlag, EffectChars chars) {
    const model::ExtAttrBlock& ext = r.ext;
    const int kind = ext.textTransform;
    TextDrawEnv& env = ctx.textEnv;
    // All passes run the same drawer with the same arguments. The drawer can tell them apart only
    // by the pass flags in ctx.textEnv.
    auto draw = [&] {
        if (kind <= kLastSlantKind) m_intfunDrawSlantText(ctx, ctx.targetDc, pen, pathFlag, r, ext, chars);
        else m_intfunDrawArcText(ctx, ctx.targetDc, pen, pathFlag, r, ext, chars);
    };
    if (ext.shadowOn != 0) {
        // The flag is up for this pass alone. Left set, it would still be up while the 3-D pass
        // and the characters are drawn.
        env.effectShadowPass = 1;
        draw();
        env.effectShadowPass = 0;
    }
    if (ext.effect3dOn != 0) {
        env.effect3dPass = 1;
        draw();
        env.effect3dPass = 0;
        if (ext.mode3d == 25) return;  // the soft edge is the text
    }
    if (ext.shadowOn != 0 && ext.shadowType >= 7 && ext.shadowType <= 10) return;  // an inner shadow is the text
    draw();
}

}  // namespace

// Limits the degree to 1 to 100, so a stored 0 acts as 1 and 250 as 100.
int transformAmount(const model::ExtAttrBlock& ext) { return std::clamp<int>(ext.transformDegree, 1, 100); }

// Draws the characters passed in, or fetches them when both pointers are null. Only a failed fetch
// gives -1; having no text or no outline pen gives 0 with nothing drawn. The pens created here are
// also deleted here, so each exit after their creation has to release them.
int DrawEffectText(EngineContext& ctx, const Text2Record& r, int kind, const model::FieldValueTables* values,
                   EffectChars chars, i32 index) {
    EffectTextSource src;
    src.chars = chars;
    if (!chars.sjis && !chars.wide && fetchText(ctx, r, kind, values, index, src) < 0) return -1;
    if (!src.chars.sjis && !src.chars.wide) return 0;

    Handle outlinePen = 0, blackPen = 0;
    int pathFlag = 0;
    if (isTrueType(ctx, r.fontNumber)) {
        const i32 dpi = render::effect_scope::effectDpi(ctx), zoom = render::effect_scope::effectZoom(ctx);
        outlinePen = CreateTextPen(ctx, r, false, dpi, zoom);
        blackPen = CreateTextPen(ctx, r, true, dpi, zoom);
        // TrueType text is not drawn without its outline pen, but a missing black pen alone does
        // not stop it.
        if (!outlinePen) {
            if (blackPen) render::DeleteGdiObject(ctx, blackPen);
            return 0;
        }
        pathFlag = 1;
    }
    render::SetDirectDrawFlag(ctx, model::kKindText2, r.fill, 0, reinterpret_cast<const u8*>(&r.ext));
    const int transform = r.ext.textTransform;
    // Kinds outside the slant and arc range go to the warp drawer, which also receives the black
    // pen. The others run through the passes, and their dirty rectangle is reported here.
    if (transform < kFirstSlantKind || transform > kLastArcKind) {
        m_intfunDrawWarpedText(ctx, outlinePen, blackPen, pathFlag, r, r.ext, src.chars);
    } else {
        // Direct drawing is off while the passes run. It is switched on again after the flush,
        // unless the page is banded.
        ctx.directDraw = 0;
        drawCharPasses(ctx, r, outlinePen, pathFlag, src.chars);
        // Moving the corner by -600 and widening by 1200 leaves 600 twips free on each side.
        const render::DeviceBox box = render::deviceBox(ctx, render::clampedSum(r.x, -kGrowTwips),
                                                        render::clampedSum(r.y, -kGrowTwips),
                                                        render::clampedSum(r.width, 2 * kGrowTwips),
                                                        render::clampedSum(r.height, 2 * kGrowTwips));
        // The call takes a width and height, so the edges are subtracted. Negating in 64 bits
        // keeps the smallest i32 from overflowing.
        render::UpdateDirtyRect(ctx, box.left, box.top, render::clampedSum(box.right, -std::int64_t{box.left}),
                                render::clampedSum(box.bottom, -std::int64_t{box.top}), 0);
    }
    render::FlushDirtyRect(ctx);
    // A banded page learns from the flag after the measuring pass that the text reads the page
    // back and must be drawn band by band; it resets the flag itself.
    if (!ctx.print.banded) ctx.directDraw = 1;
    if (outlinePen) render::DeleteGdiObject(ctx, outlinePen);
    if (blackPen) render::DeleteGdiObject(ctx, blackPen);
    return 0;
}

// ---- Characters ---------------------------------------------------------------------------------

namespace {
// The two overloads let countOf and nthOf serve both encodings with the same loop.
int unitsAt(const char* t) { return sjisUnits(t); }
int unitsAt(const char16_t* t) { return wideUnits(t); }
template <class C>
int countOf(const C* t) {
    int n = 0;
    // A null text counts as zero characters.
    if (t)
        for (int i = 0; t[i] != 0; i += unitsAt(t + i)) ++n;
    return n;
}
template <class C>
int nthOf(const C* t, int number, std::basic_string<C>& out) {
    // Numbers start at 1. The result is the character's length in units, so a two-byte Shift-JIS
    // character gives 2 with both bytes in out. A null text, a number below 1 or one past the end
    // gives 0 and an empty out.
    out.clear();
    if (!t || number < 1) return 0;
    int i = 0;
    for (int n = 1; t[i] != 0; ++n) {
        const int k = unitsAt(t + i);
        if (n == number) {
            out.assign(t + i, static_cast<std::size_t>(k));
            return k;
        }
        i += k;
    }
    return 0;
}
}  // namespace

namespace effect_detail {
// The spans point into the given text and copy nothing, so they are valid only while it lives.
// They are not terminated; each one's length is the unit count. When both pointers are set, the
// wide text wins.
std::vector<CharSpan> splitChars(EffectChars chars) {
    std::vector<CharSpan> out;
    if (chars.wide) {
        for (const char16_t* t = chars.wide; *t != 0;) {
            const int k = unitsAt(t);
            out.push_back({nullptr, t, k});
            t += k;
        }
    } else if (chars.sjis) {
        for (const char* t = chars.sjis; *t != 0;) {
            const int k = unitsAt(t);
            out.push_back({t, nullptr, k});
            t += k;
        }
    }
    return out;
}
}  // namespace effect_detail

int m_intfunCountChars(const char* t) { return countOf(t); }
int m_intfunCountCharsW(const char16_t* t) { return countOf(t); }
int m_intfunGetNthChar(const char* t, int number, std::string& out) { return nthOf(t, number, out); }
int m_intfunGetNthCharW(const char16_t* t, int number, std::u16string& out) { return nthOf(t, number, out); }

// ---- Fonts and turning --------------------------------------------------------------------------

double g_dblfunGetRadian(double degrees) {
    // Computed once and cut to five decimals, so 180 degrees gives 3.14159 and its sine is a tiny
    // positive number, not zero. Compare results with some tolerance.
    static const double pi = std::strtod("3.14159", nullptr);
    return degrees * pi / 180.0;
}

// Gives how far the point (a, b) moves when turned about the origin, not its new position. With y
// growing downwards a positive angle turns counter-clockwise: (100, 0) at 90 degrees moves by
// about -100 in both directions. At angle 0 both offsets are 0.
void m_subRotateOffset(double a, double b, double angle, i32& dx, i32& dy) {
    const double t = g_dblfunGetRadian(angle);
    dx = truncated(a * std::cos(t) + b * std::sin(t) - a);
    dy = -truncated(a * std::sin(t) - b * std::cos(t) + b);
}

// Builds the turned font for one character or text and returns a GDI font that the caller must
// delete. A scale of zero or less gives 0, with *height already set to 0.
Handle CreateEffectFont(EngineContext& ctx, const Text2Record& r, i32* height, i32, double angle, bool nudge,
                        i32 scale, i32 zoom) {
    if (height) *height = 0;
    if (scale <= 0) return 0;
    TextFontFields fields = textFontFieldsOf(r);
    fields.fontSize = static_cast<i16>(std::clamp<int>(fields.fontSize, 1, 10000));
    fields.widthRatio = static_cast<i16>(std::clamp<int>(fields.widthRatio, 25, 400));
    TextFontSpec spec = textFontSpec(ctx.fonts, fields, scale, zoom, true);
    gdi::LogFont& lf = spec.logFont;
    const double size = fields.fontSize;
    // The multiplication runs in floating point and is cut once at the end: size 20 at scale 50
    // and zoom 100 gives 20 * 200 / 50 = 80.
    const i32 g = truncated(size * 2 * 100 / scale * zoom / 100);
    // A negative height makes GDI match the character height, without the internal leading.
    lf.height = -g;
    bool shiftJisFace = false;
    if (fields.fontNumber >= 0 && static_cast<std::size_t>(fields.fontNumber) < ctx.fonts.size())
        shiftJisFace = ctx.fonts[static_cast<std::size_t>(fields.fontNumber)].charSet == kShiftJisCharSet;
    // Width 0 lets GDI use the face's own proportions. Shift-JIS faces and other ratios get an
    // explicit width, half the height times the ratio: 40 for a height of 80 at 100 percent.
    lf.width = !shiftJisFace && fields.widthRatio == 100
                   ? 0
                   : truncated(fields.widthRatio * (size * 100 / scale * zoom / 100) / 100);
    // GDI counts in tenths of a degree, so 45 becomes 450. The remainder is taken first to keep
    // large angles within i32.
    i32 escapement = truncated(std::fmod(angle, 3600.0) * 10);
    // With nudge, an exact 0, 90, 180 or 270 degrees is moved by a tenth of a degree, 900 becoming
    // 901. Negative angles keep their sign and do not match.
    if (nudge && (escapement == 0 || escapement == 900 || escapement == 1800 || escapement == 2700)) ++escapement;
    lf.escapement = escapement;
    lf.orientation = 0;
    lf.weight = r.bold == 1 ? 700 : 400;
    lf.italic = r.italic;
    lf.charSet = 1;
    if (height) *height = g;
    return gdi::createFontIndirect(lf);
}

}  // namespace rpt::engine::text

namespace rpt::engine::render {

// Passes no characters, so the text is always fetched from the page or the value tables.
int DrawEffectText(EngineContext& ctx, const model::Text2Record& record, int kind,
                   const model::FieldValueTables* values, i32 index) {
    return text::DrawEffectText(ctx, record, kind, values, {}, index);
}

}  // namespace rpt::engine::render
