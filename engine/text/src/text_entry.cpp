// The text entry points of the object drawers: fetch, choose the engine, run the effect passes.
#include "engine/text/text_entry.h"

#include <cstring>
#include <string>

#include "engine/page_reader.h"
#include "engine/render/backend.h"
#include "engine/text/device_measurer.h"
#include "engine/text/multiline.h"
#include "engine/text/rtl_text.h"
#include "engine/text/text_fonts.h"
#include "engine/text/utf16_text.h"
#include "engine/text_sources.h"

namespace rpt::engine::text {

using model::ExtAttrBlock;
using model::Text2Record;

namespace {

// Report printing of texts only: the text is fetched and nothing is laid out.
bool fetchOnly(const EngineContext& ctx) {
    // Callers ask this only after the fetch, so a text over the limit still returns kTextTooLong
    // in a run that draws nothing.
    return ctx.printing == 1 && (ctx.outputKind == render::kOutputNoShapes5 || ctx.outputKind == render::kOutputNoShapes7);
}

// The measurers of one layout: printers and page bitmaps measure on the target, the screen on the
// reference DC with the measuring font.
template <class Measurer>
struct Measurers {
    // setup() hands out the addresses of these two members, so the object has to stay in place and
    // outlive the setup made from it.
    Measurer target, reference;
    explicit Measurers(const TextDrawEnv& env) : target(env.targetDc), reference(env.measureDc) {}
    template <class Setup>
    Setup setup(bool trueType) {
        Setup s;
        s.target = &target;
        s.reference = &reference;
        s.trueType = trueType;
        return s;
    }
};
using SjisMeasurers = Measurers<DeviceCharMeasurer>;
using WideMeasurers = Measurers<DeviceWideCharMeasurer>;

// A font number outside the table counts as an ordinary face, so a damaged record is laid out
// without the special treatment.
bool specialFaceOf(const EngineContext& ctx, i16 fontNumber) {
    if (fontNumber < 0 || static_cast<std::size_t>(fontNumber) >= ctx.fonts.size()) return false;
    const FontEntry& f = ctx.fonts[static_cast<std::size_t>(fontNumber)];
    // The face field may be filled to its last byte without a terminator, so the search for one is
    // bounded by the field size.
    const std::size_t n = strnlen(f.faceName, sizeof f.faceName);
    return std::string_view(f.faceName, n) == kSpecialFace;
}

// The record at `index` as its kind's struct, null outside the array.
template <class Record>
const Record* recordOf(EngineContext& ctx, int kind, i32 index, Record& out) {
    // Copies the raw record bytes into `out`, which avoids reading a struct through a pointer of
    // unknown alignment. The result points at the caller's `out`, not into the page, and `out` is
    // left untouched when null comes back.
    const PageData* page = currentPageData(ctx);
    const u8* r = page ? recordAt(*page, kind, index) : nullptr;
    if (!r) return nullptr;
    std::memcpy(&out, r, sizeof out);
    return &out;
}

// A second-generation layout with the shadow and 3-D passes before the plain one; `lay` lays the
// text out once with the pass it is given.
template <class Lay>
int withPasses(EngineContext& ctx, TextDrawEnv& env, const ExtAttrBlock& ext, Lay&& lay) {
    // The effect passes run with textClip at 0, so the caller's value is kept here. It is put back
    // before the plain pass, and again at the end because `lay` works on the same env and may have
    // changed it.
    const i32 textClip = env.textClip;
    int result = 0;
    bool plain = true;
    // Shadow first, 3-D next, plain text last, so that later passes paint over earlier ones. On a
    // page bitmap the dirty rectangle is flushed after a pass that has another one following it.
    if (ext.shadowOn != 0) {
        env.textClip = 0;
        result = lay(EffectPass::Shadow);
        if (ctx.outputKind == render::kOutputPageBitmap) render::FlushDirtyRect(ctx);
        if (ext.shadowType >= 7 && ext.shadowType <= 10) plain = false;  // an inner shadow is the text
    }
    if (ext.effect3dOn != 0) {
        env.textClip = 0;
        result = lay(EffectPass::ThreeD);
        if (ext.mode3d == 25) plain = false;  // the soft edge is the text
        else if (ctx.outputKind == render::kOutputPageBitmap) render::FlushDirtyRect(ctx);
    }
    env.textClip = textClip;
    // The result of an effect pass is overwritten here in either case: the caller sees the plain
    // pass's result, or 0 when an inner shadow or the soft edge stood in for it.
    if (plain) result = lay(EffectPass::Plain);
    else result = 0;
    env.textClip = textClip;
    return result;
}

// The Shift-JIS or UTF-16 text of a second-generation layout, laid out with its passes.
int layOut2(EngineContext& ctx, TextDrawEnv& env, const Text2Record& copy, const char* sjis, const char16_t* wide,
            bool trueType, int alignment) {
    // One pen serves every pass and is deleted after the last of them. With colorFlag at 0 it is
    // black whatever the record's colours say.
    const render::Handle pen = CreateTextPen(ctx, copy, env.colorFlag == 0, env.targetDpi, env.zoom);
    int result = 0;
    if (wide) {
        WideMeasurers m(env);
        WideSetup setup = m.setup<WideSetup>(trueType);
        setup.outlinePen = pen;
        // The lambda holds the setup by reference and changes only its pass, so the passes share
        // the same measurers and whatever these have cached.
        result = withPasses(ctx, env, copy.ext, [&](EffectPass pass) {
            setup.pass = pass;
            return DrawMultiLine2W(ctx, env, copy, copy.ext, wide, alignment, setup);
        });
    } else {
        SjisMeasurers m(env);
        SjisSetup setup = m.setup<SjisSetup>(trueType);
        // Only the Shift-JIS setup is told about the special face; the UTF-16 branch above leaves
        // that field alone.
        setup.specialFace = specialFaceOf(ctx, copy.fontNumber);
        setup.outlinePen = pen;
        result = withPasses(ctx, env, copy.ext, [&](EffectPass pass) {
            setup.pass = pass;
            return DrawMultiLine2(ctx, env, copy, copy.ext, sjis, alignment, setup);
        });
    }
    if (pen) render::DeleteGdiObject(ctx, pen);
    return result;
}

// The value a program set for a data field, Shift-JIS or UTF-16; false when it has none.
struct FieldText {
    FetchedText sjis;
    std::u16string wide;
    bool isWide = false;
};
// Returns 1 when a value was taken, 0 when the field has none, and kTextTooLong otherwise. The
// length limit counts UTF-16 units for a wide value and bytes for a Shift-JIS one.
int valueOf(const model::FieldValueTables& values, int kind, i32 index, FieldText& out) {
    const model::DataFieldValue v = model::readDataFieldValue(values, kind, index);
    if (!v.present) return 0;
    if (v.isUtf16) {
        if (v.utf16.size() > model::kMaxValueLength) return kTextTooLong;
        out.wide = v.utf16;
        out.isWide = true;
        return 1;
    }
    if (v.sjis.size() > model::kMaxValueLength) return kTextTooLong;
    // A buffer that cannot be reserved or filled is reported in the same way as a text that is too
    // long.
    return out.sjis.reserve(v.sjis.size()) && out.sjis.assign(v.sjis, false) ? 1 : kTextTooLong;
}

// A data field's text: the given one, its value, else its display text.
int dataText(const PageData& page, int kind, i32 index, int lineFeed, const model::FieldValueTables* values,
             const char* text, FieldText& out) {
    // A given text wins even when it is empty: only a null pointer lets the stored value or the
    // display text through.
    if (text) {
        const std::size_t n = std::strlen(text);
        if (n > model::kMaxValueLength) return kTextTooLong;
        return out.sjis.reserve(n) && out.sjis.assign(std::string_view(text, n), false) ? 1 : kTextTooLong;
    }
    if (values) {
        const int got = valueOf(*values, kind, index, out);
        // Both an error and a value that is present but empty end the search here, so the display
        // text never replaces a value the program set to nothing.
        if (got != 0) return got;
    }
    const int got = kind == model::kKindData ? GetDataFieldText(lineFeed, page, index, out.sjis)
                                             : GetDataFieldText2(lineFeed, page, index, out.sjis);
    return got < 0 ? kTextTooLong : 1;
}

}  // namespace

// A missing page or record gives 0, the same as a text that was only fetched. The layout
// attributes come from the stored record, unlike the second-generation functions, which take them
// from the caller's copy.
int DrawMultiLineText(EngineContext& ctx, TextDrawEnv& env, i32 index, bool trueType) {
    const PageData* page = currentPageData(ctx);
    model::TextRecord rec{};
    if (!page || !recordOf(ctx, model::kKindText, index, rec)) return 0;
    FetchedText text;
    if (GetTextData(*page, index, text) < 0) return kTextTooLong;
    if (fetchOnly(ctx)) return 0;
    SjisMeasurers m(env);
    SjisSetup setup = m.setup<SjisSetup>(trueType);
    setup.specialFace = specialFaceOf(ctx, rec.fontNumber);
    return DrawMultiLine(ctx, env, textAttributesOf(rec), text.data(), setup);
}

int DrawMultiLineData(EngineContext& ctx, TextDrawEnv& env, i32 index, const model::FieldValueTables* values,
                      const char* text, bool trueType) {
    const PageData* page = currentPageData(ctx);
    model::DataRecord rec{};
    if (!page || !recordOf(ctx, model::kKindData, index, rec)) return 0;
    // Holds whichever encoding dataText chose. It has to live until the layout returns, since the
    // engines get plain pointers into it.
    FieldText t;
    const int got = dataText(*page, model::kKindData, index, rec.lineFeed, values, text, t);
    if (got < 0) return got;
    if (fetchOnly(ctx)) return 0;
    const TextAttributes attrs = textAttributesOf(rec);
    if (t.isWide) {
        WideMeasurers m(env);
        return DrawMultiLineW(ctx, env, attrs, t.wide.c_str(), m.setup<WideSetup>(trueType));
    }
    SjisMeasurers m(env);
    SjisSetup setup = m.setup<SjisSetup>(trueType);
    setup.specialFace = specialFaceOf(ctx, rec.fontNumber);
    return DrawMultiLine(ctx, env, attrs, t.sjis.data(), setup);
}

int DrawMultiLineText2(EngineContext& ctx, TextDrawEnv& env, i32 index, const Text2Record& copy, bool trueType) {
    const PageData* page = currentPageData(ctx);
    // The stored record is only checked for existence and used to find the text. Font, colours and
    // effects come from `copy`, so changes the caller made to it take effect.
    if (!page || !recordAt(*page, model::kKindText2, index)) return 0;
    if (copy.utf16 == 1) {
        FetchedTextW wide;
        if (GetTextDataW(*page, index, wide) < 0) return kTextTooLong;
        if (fetchOnly(ctx)) return 0;
        return layOut2(ctx, env, copy, nullptr, wide.c_str(), trueType, copy.align);
    }
    FetchedText text;
    if (GetTextData2(*page, index, text) < 0) return kTextTooLong;
    if (fetchOnly(ctx)) return 0;
    return layOut2(ctx, env, copy, text.data(), nullptr, trueType, copy.align);
}

int DrawMultiLineData2(EngineContext& ctx, TextDrawEnv& env, i32 index, const Text2Record& copy,
                       const model::FieldValueTables* values, const char* text, bool trueType, int alignment) {
    const PageData* page = currentPageData(ctx);
    if (!page || !recordAt(*page, model::kKindData2, index)) return 0;
    FieldText t;
    // The line feed setting is read from `copy`, while the alignment is a parameter of its own and
    // copy.align is not consulted.
    const int got = dataText(*page, model::kKindData2, index, copy.lineFeed, values, text, t);
    if (got < 0) return got;
    if (fetchOnly(ctx)) return 0;
    if (t.isWide) {
        // A UTF-16 value is drawn in display order.
        std::u16string reordered;
        // A negative order is an error, 0 keeps the text as it is, and a positive one means
        // `reordered` holds the text to draw.
        const int order = ReorderRtlTextW(t.wide, reordered);
        if (order < 0) return kTextTooLong;
        if (order > 0) t.wide = std::move(reordered);
        return layOut2(ctx, env, copy, nullptr, t.wide.c_str(), trueType, alignment);
    }
    return layOut2(ctx, env, copy, t.sjis.data(), nullptr, trueType, alignment);
}

}  // namespace rpt::engine::text
