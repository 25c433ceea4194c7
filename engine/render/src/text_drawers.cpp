// The drawers of static texts and data fields of both generations: cull, set the text and
// background colours, make the two fonts of the text only when its font key changes (every time on
// a printer or page bitmap), and hand the record to the text entry points; data fields add their
// values in report printing and the designer's overlays.
#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <string_view>

#include "base/bytes.h"
#include "engine/field_text.h"
#include "engine/field_data.h"
#include "engine/page_reader.h"
#include "engine/render/backend.h"
#include "engine/render/draw_services.h"
#include "engine/render/fill.h"
#include "engine/render/page_walk.h"
#include "engine/render/shade.h"
#include "engine/render/shapes.h"
#include "engine/render/text_drawers.h"
#include "engine/text/text_entry.h"
#include "engine/text/text_fonts.h"
#include "model/records.h"

namespace rpt::engine::render {

using namespace rpt::model;

namespace {

// The background of both generations when colour is off, and the text colour remembered after a
// white pattern fill.
constexpr ColorRef kWhite = 0xFFFFFF;

// On these outputs the cached colours and fonts are not relied on: they are set anew for each
// text.
bool paged(const EngineContext& ctx) {
    return ctx.outputKind == kOutputPrinter || ctx.outputKind == kOutputPageBitmap;
}
// While printing to these outputs, the first-generation drawers leave at once; the
// second-generation ones run only the layout, without setting colours, fonts or brushes.
bool textsOnly(const EngineContext& ctx) {
    return ctx.outputKind == kOutputNoShapes5 || ctx.outputKind == kOutputNoShapes7;
}
bool inColour(const EngineContext& ctx) { return ctx.header.colorFlag == 1; }

// A font number outside the table counts as not TrueType, so a bad number in a record cannot index
// past the end.
bool trueTypeFace(const EngineContext& ctx, i16 fontNumber) {
    return fontNumber >= 0 && static_cast<std::size_t>(fontNumber) < ctx.fonts.size() &&
           ctx.fonts[static_cast<std::size_t>(fontNumber)].trueType == 1;
}

// The measuring font's magnification: large sizes are measured at half and a quarter scale so
// that the font stays within what a device can make.
i32 measuringMagnification(i16 fontSize) { return fontSize <= 500 ? 2304000 : fontSize <= 1000 ? 1152000 : 576000; }

// Copies the bytes into a properly aligned object, so fields can be read normally wherever the
// record lies in its buffer.
template <class Record>
Record copyOf(const u8* r) {
    Record out;
    std::memcpy(&out, r, sizeof out);
    return out;
}

// Makes the measuring and target fonts of a text unless the cached key matches (never cached on a
// printer or page bitmap); true when they were made anew.
bool prepareFonts(EngineContext& ctx, const text::TextFontFields& f, bool second) {
    TextDrawEnv& t = ctx.textEnv;
    const bool everyTime = paged(ctx);
    // The key is made of the six text fields only. Scale, zoom and dpi are not compared, so a
    // change in them alone does not remake the fonts here.
    if (!everyTime && f.fontNumber == t.fontNumber && f.fontSize == t.fontSize && f.widthRatio == t.fontWidth &&
        f.rotation == t.fontAngle && f.bold == t.fontBold && f.italic == t.fontItalic)
        return false;
    const Handle main = ctx.targetDc;
    Surface& s = surface();
    // The old fonts leave the DCs before they are deleted.
    if (everyTime) {
        g_intfunRestoreObject(ctx, main, t.savedFonts[0], t.savedFonts[1]);
    } else {
        // The fonts saved in the environment go back into the two DCs, because GDI does not delete
        // a font that is still selected.
        if (main && t.savedFonts[0]) s.selectObject(main, t.savedFonts[0]);
        if (ctx.referenceDc && t.savedFonts[1]) s.selectObject(ctx.referenceDc, t.savedFonts[1]);
    }
    if (t.measureFont) DeleteGdiObject(ctx, t.measureFont);
    // Both handles may be the same font, which must be deleted only once.
    if (t.targetFont && t.targetFont != t.measureFont) DeleteGdiObject(ctx, t.targetFont);
    t.measureFont = t.targetFont = 0;
    // A font size of 500 at a measuring dpi of 600 gives 2304000 / 600 = 3840, and a size of 600
    // gives 1920. A dpi that is not positive gives 0 instead of a division by zero.
    const i32 percent = t.measureDpi > 0 ? measuringMagnification(f.fontSize) / t.measureDpi : 0;
    int vertical = 0;
    platform::gdi::Handle measure = 0, target = 0;
    if (second) {
        text::SetFont2(ctx, &measure, f, t.measureScale, percent, &vertical, 0);
        text::SetFont2(ctx, &target, f, t.targetScale, t.zoom, &vertical, 0);
    } else {
        text::SetFont(ctx, &measure, f, t.measureScale, percent, &vertical);
        text::SetFont(ctx, &target, f, t.targetScale, t.zoom, &vertical);
    }
    t.measureFont = measure;
    t.targetFont = target;
    // The new fonts are selected here only off the page outputs; there, selectMeasuringFontOnPage
    // does it for the target DC after this function returns.
    if (!everyTime) {
        if (ctx.referenceDc && measure) s.selectObject(ctx.referenceDc, measure);
        if (main && target) s.selectObject(main, target);
    }
    // The key is stored for page outputs too, although they do not consult it.
    t.fontNumber = f.fontNumber, t.fontSize = f.fontSize, t.fontWidth = f.widthRatio;
    t.fontAngle = f.rotation, t.fontBold = f.bold, t.fontItalic = f.italic;
    return true;
}

// The page counterpart of the selection in prepareFonts, and so called straight after it; on other
// outputs it does nothing.
void selectMeasuringFontOnPage(EngineContext& ctx) {
    if (paged(ctx) && ctx.textEnv.measureFont) g_intfunSelectObjectAll(ctx, ctx.targetDc, ctx.textEnv.measureFont);
}

// ---- First generation ---------------------------------------------------------------------------

// The colours, pattern brush and fonts of a first-generation text; whether its characters are
// filled with the pattern.
struct FirstText {
    ColorRef colour = 0, back = kWhite;
    i32 fill = 0;
    bool pattern = false;
};

// Brings the DC to the state the text needs, skipping calls whose values ctx.attrs says are
// already set. That holds only if rememberFirst runs after the drawing and records what was set.
FirstText setUpFirst(EngineContext& ctx, int kind, const TextRecord& r) {
    FirstText ft;
    ft.colour = inColour(ctx) ? static_cast<ColorRef>(r.textColor) : 0;
    ft.back = inColour(ctx) ? static_cast<ColorRef>(r.backColor) : kWhite;
    ft.fill = r.fill;
    SetDirectDrawFlag(ctx, kind, ft.fill, 0, nullptr);
    // Characters are filled with a pattern only for a TrueType face, a nonzero textPattern and a
    // fill that is not solid; otherwise background colour and brush stay untouched.
    ft.pattern = trueTypeFace(ctx, r.fontNumber) && ctx.textEnv.textPattern != 0 && ft.fill != kFillSolid;
    const Handle main = ctx.targetDc;
    DrawAttrCache& a = ctx.attrs;
    const bool everyTime = paged(ctx);
    g_intfunSetBkMode(ctx, main, kTransparent);
    const i32 colour = static_cast<i32>(ft.colour);
    // Both cached colours are compared because a white fill remembers a white text colour beside
    // the real brush colour. After such a text in black, the next black one still sets its colour.
    if (everyTime || colour != a.brushColor || colour != a.textColor) g_intfunSetTextColor(ctx, main, ft.colour);
    if (ft.pattern && (everyTime || static_cast<i32>(ft.back) != a.bkColor || colour != a.textColor ||
                       ft.fill != a.brushStyle)) {
        g_intfunSetBkColor(ctx, main, ft.back);
        const Handle brush = CreateFillBrush(ctx, main, ft.fill, ft.colour, ft.back);
        // With no brush returned, the DC keeps the one it has.
        if (brush) g_intfunSelectObjectDelete(ctx, main, brush);
    }
    prepareFonts(ctx, text::textFontFieldsOf(r), false);
    selectMeasuringFontOnPage(ctx);
    return ft;
}

// Runs after the drawing, since setUpFirst compares against the values of the previous text. The
// brush fields are written only for a pattern, as otherwise the brush was not changed.
void rememberFirst(EngineContext& ctx, const FirstText& ft) {
    DrawAttrCache& a = ctx.attrs;
    a.textColor = static_cast<i32>(ft.colour);
    if (ft.pattern) {
        a.brushStyle = ft.fill;
        a.brushColor = static_cast<i32>(ft.colour);
        // The remembered text colour becomes white here, which makes setUpFirst set the colour
        // again for a following text that is not white.
        if (ft.fill == kFillWhite) a.textColor = static_cast<i32>(kWhite);
        a.bkColor = static_cast<i32>(ft.back);
    }
    a.bkMode = kTransparent;
}

// ---- Second generation --------------------------------------------------------------------------

// What a second-generation text sets up before its layout.
struct SecondText {
    ColorRef colour = 0, back = kWhite;
    i32 fill = 0;
    bool trueTypeBack = false;  // a TrueType face over a background other than the plain colour
    bool trueType = false;
};

// Sets colours and fonts like setUpFirst but makes no brush: drawSecond does that, since the brush
// also needs the effect block and the box in device pixels.
SecondText setUpSecond(EngineContext& ctx, int kind, const Text2Record& r) {
    SecondText st;
    st.fill = r.fill;
    st.colour = inColour(ctx) ? static_cast<ColorRef>(r.textColor) : 0;
    st.back = inColour(ctx) ? static_cast<ColorRef>(r.backColor) : kWhite;
    SetDirectDrawFlag(ctx, kind, st.fill, 0, reinterpret_cast<const u8*>(&r.ext));
    st.trueType = trueTypeFace(ctx, r.fontNumber);
    st.trueTypeBack = st.trueType && st.fill != kFillSolid;
    const Handle main = ctx.targetDc;
    DrawAttrCache& a = ctx.attrs;
    const bool everyTime = paged(ctx);
    g_intfunSetBkMode(ctx, main, kTransparent);
    const i32 colour = static_cast<i32>(st.colour);
    if (everyTime || colour != a.textColor || colour != a.brushColor) g_intfunSetTextColor(ctx, main, st.colour);
    // The background colour matters only behind a TrueType face with a fill that is not solid, so
    // other texts leave both the DC and its cached value alone.
    if (st.trueTypeBack && (everyTime || static_cast<i32>(st.back) != a.bkColor || colour != a.textColor ||
                            colour != a.brushColor || st.fill != a.brushStyle))
        g_intfunSetBkColor(ctx, main, st.back);
    prepareFonts(ctx, text::textFontFieldsOf(r), true);
    selectMeasuringFontOnPage(ctx);
    return st;
}

// The effect font of the renderers, made after the bevel's stroke width was measured; 0 when the
// text has no effect that needs it.
Handle makeEffectFont(EngineContext& ctx, const Text2Record& copy) {
    const ExtAttrBlock& fx = copy.ext;
    // A bevel needs both a style and a first size; either one at zero means none.
    const bool bevel = fx.frameStyle != 0 && fx.frameSize1 != 0;
    // Fast printing draws no effects, so it needs no effect font either.
    if (ctx.fastPrint != 0 || !(bevel || fx.shadowOn != 0 || fx.effect3dOn != 0)) return 0;
    const text::TextFontFields f = text::textFontFieldsOf(copy);
    const i32 scale = GetEffectScale(ctx), dpi = GetEffectDpi(ctx), zoom = GetEffectZoom(ctx);
    int vertical = 0;
    if (bevel) {
        platform::gdi::Handle measuring = 0;
        // This font serves only to measure the stroke width and is deleted at once. It differs
        // from the final font in the last argument, 1 instead of 0.
        text::SetFont2(ctx, &measuring, f, scale, zoom, &vertical, 1);
        m_subMeasureStrokeWidth(ctx, fx.frameStyle, fx.frameSize1, copy.fontSize, measuring, dpi, zoom);
        if (measuring) DeleteGdiObject(ctx, measuring);
    }
    platform::gdi::Handle font = 0;
    // The caller owns this font; drawSecond keeps it in textEnv during the drawing and then
    // deletes it.
    text::SetFont2(ctx, &font, f, scale, zoom, &vertical, 0);
    return font;
}

// The layout (or the transformed text) of a second-generation text or data field with its
// background brush and effect font; `values` only for data fields in report printing.
void drawSecond(EngineContext& ctx, int kind, i32 index, const Text2Record& rec, const SecondText& st,
                const FieldValueTables* values) {
    // Changes for mono printing go into a copy, so the caller's record keeps its own frame
    // settings.
    Text2Record copy = rec;
    // IsMonoEffectPrint is 1 only for a text without a bevel, so this adds a bevel of style 1 and
    // size 1 and never replaces one. It must come before makeEffectFont, which then measures the
    // stroke width for it.
    if (IsMonoEffectPrint(ctx, copy.ext)) {
        copy.ext.frameStyle = 1;
        copy.ext.frameSize1 = 1;
    }
    ctx.textEnv.effectFont = makeEffectFont(ctx, copy);
    // Names the current object in the cache before the drawing calls; the effect records of shapes
    // take their kind and index from the same two fields.
    ctx.attrs.objectKind = kind;
    ctx.attrs.objectIndex = index;
    // Fast printing ignores a text transform and uses the plain layout.
    const bool layout = copy.ext.textTransform == 0 || ctx.fastPrint != 0;
    if (layout) {
        const Handle main = ctx.targetDc;
        // The far corner is added in 64 bits and clamped below, so x 2147483000 with width 1000
        // ends at 2147483647 instead of turning negative.
        const std::int64_t x2 = std::int64_t{rec.x} + rec.width, y2 = std::int64_t{rec.y} + rec.height;
        const Handle brush = m_intfunCreateFillBrush(
            ctx, GetDrawDC(ctx), reinterpret_cast<const u8*>(&copy.ext), st.fill, st.colour, st.back,
            pixelX(ctx, rec.x), pixelY(ctx, rec.y), pixelX(ctx, static_cast<i32>(std::clamp<std::int64_t>(x2, INT32_MIN, INT32_MAX))),
            pixelY(ctx, static_cast<i32>(std::clamp<std::int64_t>(y2, INT32_MIN, INT32_MAX))), 1, ctx.dpi, ctx.zoom);
        if (brush) g_intfunSelectObjectDelete(ctx, main, brush);
        if (kind == kKindText2) text::DrawMultiLineText2(ctx, ctx.textEnv, index, copy, st.trueType);
        else text::DrawMultiLineData2(ctx, ctx.textEnv, index, copy, values, nullptr, st.trueType, rec.align);
        // Only the layout branch flushes here; the transformed text returns from its own drawer
        // without it.
        FlushDirtyRect(ctx);
    } else {
        // The transformed text gets the original record, without the bevel added for mono
        // printing.
        DrawEffectText(ctx, rec, kind, values, index);
    }
    DrawAttrCache& a = ctx.attrs;
    a.textColor = static_cast<i32>(st.colour);
    if (st.trueTypeBack) {
        // The transformed branch made no fill brush, so the remembered style must stay that of the
        // brush made earlier.
        if (layout) a.brushStyle = st.fill;
        a.brushColor = static_cast<i32>(st.colour);
        a.bkColor = static_cast<i32>(st.back);
    }
    // Sets the mode on the DC again so that the cached value below agrees with it.
    g_intfunSetBkMode(ctx, ctx.targetDc, kTransparent);
    a.bkMode = kTransparent;
    if (ctx.textEnv.effectFont) DeleteGdiObject(ctx, ctx.textEnv.effectFont);
    // Cleared so that the deleted handle is not used or deleted again for the next text.
    ctx.textEnv.effectFont = 0;
}

// The page's value table of a data-field kind, null when the page has none.
const FieldValueTables* valuesOf(const EngineContext& ctx, int kind) {
    // Returns the whole set of tables, not the one for this kind; the kind only decides whether
    // there is anything in it. A missing and an empty table both give null.
    const FieldValueTables* t = currentFieldValues(ctx);
    const auto* table = t ? t->dataTable(kind) : nullptr;
    return table && !table->empty() ? t : nullptr;
}
bool hasValue(const FieldValueTables& t, int kind, i32 index) {
    // An index outside the table and a value of length 0 both count as no value, so the callers
    // skip the text.
    const auto* table = t.dataTable(kind);
    return table && index >= 0 && static_cast<std::size_t>(index) < table->size() &&
           (*table)[static_cast<std::size_t>(index)].length >= 1;
}

// The text may fill its array without a terminating zero, so the length is bounded by the array
// size.
std::string_view firstTextBytes(const TextRecord& r) { return {r.text, strnlen(r.text, sizeof r.text)}; }

}  // namespace

// Culling and the output check come before anything touches the DC or the cache, so a skipped text
// leaves both unchanged. Every path returns 0, drawn or not.
int DrawStaticText(EngineContext& ctx, i32 index) {
    const u8* raw = currentRecord(ctx, kKindText, index);
    if (!raw) return 0;
    const TextRecord r = copyOf<TextRecord>(raw);
    if (culled(ctx, r.x, r.y, r.width, r.height)) return 0;
    if (ctx.printing == 1 && textsOnly(ctx)) return 0;
    const FirstText ft = setUpFirst(ctx, kKindText, r);
    text::DrawMultiLineText(ctx, ctx.textEnv, index, trueTypeFace(ctx, r.fontNumber));
    FlushDirtyRect(ctx);
    rememberFirst(ctx, ft);
    return 0;
}

// While printing, a page without values ends the call before the overlays. A field whose own value
// is empty skips only its text, so its name and key mark can still appear.
int DrawData(EngineContext& ctx, i32 index) {
    const u8* raw = currentRecord(ctx, kKindData, index);
    if (!raw) return 0;
    const TextRecord r = copyOf<TextRecord>(raw);
    if (culled(ctx, r.x, r.y, r.width, r.height)) return 0;
    if (ctx.printing == 1 && textsOnly(ctx)) return 0;
    const FieldValueTables* values = nullptr;
    bool draw = true;
    if (ctx.printing == 1) {
        // The field area is drawn before the values are looked up, so it shows even when the page
        // has none.
        if (ctx.dataDisplay == 1) DrawFieldArea(ctx, r.x, r.y, r.width, r.height);
        values = valuesOf(ctx, kKindData);
        if (!values) return 0;
        draw = hasValue(*values, kKindData, index);
    }
    if (draw) {
        const FirstText ft = setUpFirst(ctx, kKindData, r);
        text::DrawMultiLineData(ctx, ctx.textEnv, index, values, nullptr, trueTypeFace(ctx, r.fontNumber));
        FlushDirtyRect(ctx);
        rememberFirst(ctx, ft);
    }
    if (ctx.fieldNameDisplay == 1) DrawFieldName(ctx, r.x, r.y, firstTextBytes(r));
    if (ctx.keyFieldDisplay == 1) {
        if (const PageData* page = currentPageData(ctx)) MarkKeyField(ctx, *page, index);
    }
    return 0;
}

// Setup and drawing are split between setUpSecond and drawSecond, which DrawData2 shares. A box
// without positive width and height is dropped here, before directDraw is set.
int DrawStaticText2(EngineContext& ctx, i32 index) {
    const u8* raw = currentRecord(ctx, kKindText2, index);
    if (!raw) return 0;
    const Text2Record r = copyOf<Text2Record>(raw);
    if (r.width <= 0 || r.height <= 0) return 0;
    ctx.directDraw = 1;
    // The clip test applies only with a positive clip[2]. It passes the effect block from the raw
    // record, so a shadow or 3-D edge inside the window keeps the text.
    if (ctx.clip[2] > 0 && !IsInClip2(ctx, r.x, r.y, r.width, r.height, r.outlineWidth, 0, raw + offsetof(Text2Record, ext)))
        return 0;
    if (ctx.printing == 1 && textsOnly(ctx)) {
        text::DrawMultiLineText2(ctx, ctx.textEnv, index, r, trueTypeFace(ctx, r.fontNumber));
        return 0;
    }
    const SecondText st = setUpSecond(ctx, kKindText2, r);
    drawSecond(ctx, kKindText2, index, r, st, nullptr);
    return 0;
}

// Check fields branch off first, whether printing or not. Other fields follow the order of
// DrawData: area, values, text, then the overlays.
int DrawData2(EngineContext& ctx, i32 index) {
    const u8* raw = currentRecord(ctx, kKindData2, index);
    if (!raw) return 0;
    const Text2Record r = copyOf<Text2Record>(raw);
    ctx.directDraw = 1;
    if (ctx.clip[2] > 0 && !IsInClip2(ctx, r.x, r.y, r.width, r.height, r.outlineWidth, 0, raw + offsetof(Text2Record, ext)))
        return 0;
    // From kFirstCheckCode upward, wordWrap marks a check field, which has its own drawer and gets
    // none of the overlays below.
    if (r.wordWrap >= kFirstCheckCode) {
        DrawCheckField2(ctx, index);
        return 0;
    }
    const FieldValueTables* values = nullptr;
    bool draw = true;
    if (ctx.printing == 1) {
        values = valuesOf(ctx, kKindData2);
        if (textsOnly(ctx)) {
            // This output needs the layout only; fields without a table are skipped, and the
            // TrueType flag is passed as false without looking at the font.
            if (values) text::DrawMultiLineData2(ctx, ctx.textEnv, index, r, values, nullptr, false, r.align);
            return 0;
        }
        if (ctx.dataDisplay == 1) DrawFieldArea(ctx, r.x, r.y, r.width, r.height);
        if (!values) return 0;
        draw = hasValue(*values, kKindData2, index);
    }
    if (draw) {
        const SecondText st = setUpSecond(ctx, kKindData2, r);
        drawSecond(ctx, kKindData2, index, r, st, values);
    }
    if (ctx.fieldNameDisplay == 1) DrawFieldName(ctx, r.x, r.y, std::string_view(r.text, strnlen(r.text, sizeof r.text)));
    if (ctx.keyFieldDisplay == 1) {
        if (const PageData* page = currentPageData(ctx)) MarkKeyField2(ctx, *page, index);
    }
    return 0;
}

// Gives 1 only for a printer on platform 1 without colour, and only if the text has a 3-D mode
// from 21 to 24 or a shadow of type 1 to 6. A text that already has a bevel gives 0, which lets
// drawSecond add one without losing the record's own.
int IsMonoEffectPrint(const EngineContext& ctx, const ExtAttrBlock& ext) {
    if (ctx.outputKind != kOutputPrinter || ctx.platformId != 1 || ctx.header.colorFlag != 0) return 0;
    if (ext.frameStyle != 0 && ext.frameSize1 != 0) return 0;
    const bool threeD = ext.effect3dOn != 0 && ext.mode3d >= 21 && ext.mode3d <= 24;
    const bool shadow = ext.shadowOn != 0 && ext.shadowType >= 1 && ext.shadowType <= 6;
    return threeD || shadow ? 1 : 0;
}

// Judges the field by its text on the given page, not by a flag in the record.
int IsKeyField2(const PageData& page, i32 index) { return isKeyFieldText(chainText(page, kKindData2, index)); }

// Returns -1 when the record is missing or the field is no key field, otherwise the result of
// drawing the mark. DrawData2 ignores it, so a missing mark does not stop the page.
int MarkKeyField2(EngineContext& ctx, const PageData& page, i32 index) {
    const u8* raw = recordAt(page, kKindData2, index);
    if (!raw || !IsKeyField2(page, index)) return -1;
    const Text2Record r = copyOf<Text2Record>(raw);
    // The far corner is clamped in 64 bits before it is narrowed for the pixel conversion, as in
    // drawSecond.
    const std::int64_t x2 = std::clamp<std::int64_t>(std::int64_t{r.x} + r.width, INT32_MIN, INT32_MAX);
    const std::int64_t y2 = std::clamp<std::int64_t>(std::int64_t{r.y} + r.height, INT32_MIN, INT32_MAX);
    return DrawKeyFieldMark(ctx, pixelX(ctx, r.x), pixelY(ctx, r.y), pixelX(ctx, static_cast<i32>(x2)),
                            pixelY(ctx, static_cast<i32>(y2)));
}

}  // namespace rpt::engine::render
