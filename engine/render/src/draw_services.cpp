// Shared drawing services and the designer overlays on data fields.
#include "engine/render/draw_services.h"

#include <algorithm>
#include <cstdint>
#include <cstring>
#include <limits>

#include "base/bytes.h"
#include "engine/page_reader.h"
#include "engine/render/backend.h"
#include "engine/render/fill.h"
#include "model/line_width.h"
#include "model/records.h"

namespace rpt::engine::render {

namespace {

// Saturates instead of wrapping, so a coordinate that is too large stays at the far end of the
// range and keeps its sign.
i32 narrow(std::int64_t v) {
    return static_cast<i32>(std::clamp<std::int64_t>(v, std::numeric_limits<i32>::min(), std::numeric_limits<i32>::max()));
}

// Zoom applies to the twips alone; frame and scroll are added unzoomed, in twips, before the
// change to pixels. At 96 dpi, 1440 twips give 96 pixels at zoom 100 and 48 at zoom 50, with no
// displacement. Both divisions truncate toward zero.
i32 mapAxis(const EngineContext& ctx, i32 twips, i32 frame, i32 scroll) {
    const std::int64_t zoomed = std::int64_t{twips} * ctx.zoom / 100 + frame - scroll;
    return narrow(zoomed * ctx.dpi / 1440);
}

}  // namespace

// Gives null when there is no current page, so callers must test the result before reading fields.
const u8* currentRecord(EngineContext& ctx, int kind, i32 index) {
    const PageData* page = currentPageData(ctx);
    return page ? recordAt(*page, kind, index) : nullptr;
}

i32 pixelX(const EngineContext& ctx, i32 twips) { return mapAxis(ctx, twips, ctx.viewDisplacementX, ctx.viewOriginX); }
i32 pixelY(const EngineContext& ctx, i32 twips) { return mapAxis(ctx, twips, ctx.viewDisplacementY, ctx.viewOriginY); }

// The clip is held as x, y, width, height in twips.
int IsInClip(const EngineContext& ctx, i32 x, i32 y, i32 w, i32 h) {
    return extentMeets(plainExtent(x, y, w, h), cullWindow(ctx)) ? 1 : 0;
}

// A clip whose width is zero or less means no clipping: nothing is culled then, whatever its other
// values are.
bool culled(const EngineContext& ctx, i32 x, i32 y, i32 w, i32 h) { return ctx.clip[2] > 0 && !IsInClip(ctx, x, y, w, h); }

// One number carries two units. From kLineWidthMetricBase upward the excess is a metric width;
// below it the value is a pixel width, rescaled from lineWidthDpi to the device except on a
// printer. Width 2 with dpi 192, lineWidthDpi 96 and zoom 150 becomes 4, then 6. The result can
// truncate to 0, as width 1 does at zoom 50.
i32 GetLineWidth(const EngineContext& ctx, i32 lwidth) {
    if (lwidth >= model::kLineWidthMetricBase)
        return model::millimetreLineUnits(lwidth - model::kLineWidthMetricBase, ctx.dpi, ctx.zoom);
    std::int64_t px = lwidth;
    if (ctx.outputKind != kOutputPrinter && ctx.lineWidthDpi != 0) px = px * ctx.dpi / ctx.lineWidthDpi;
    return narrow(px * ctx.zoom / 100);
}

// Twips to hundredths of a millimetre: 1440 gives 2540. The next function returns tenths instead,
// 254 for the same inch, so the two are not interchangeable.
i32 tp2mm(i32 twips) { return narrow(std::int64_t{twips} * 1764 / 1000); }
i32 rftp2mm10(i32 twips) { return narrow(static_cast<std::int64_t>((static_cast<double>(twips) * 254 + 253) / 1440)); }
i32 px2mm(i32 pixels, i32 dpi) {
    if (pixels == 0 || dpi == 0) return 0;
    return narrow((std::int64_t{pixels} * 2540 + 1270) / dpi);
}
// Works through a truncated size per pixel: at 96 dpi that is 26458, and 2540 gives 2540000 /
// 26458 = 96. A dpi above 2540000 would make the size zero, hence the second test.
i32 mm2px(i32 mm, i32 dpi) {
    if (dpi <= 0) return 0;
    const std::int64_t per = 2540000 / dpi;  // 0.001 of a hundredth of a millimetre per pixel
    return per == 0 ? 0 : narrow(std::int64_t{mm} * 1000 / per);
}
i32 tp2px(i32 twips, i32 dpi) { return narrow(std::int64_t{twips} * dpi / 1440); }
// Divides by 1763 where tp2mm multiplies by 1764, both truncating, so a round trip may not return
// the exact start value.
i32 mmtotp(i32 mm) { return narrow(std::int64_t{mm} * 1000 / 1763); }
// Gives the lower of the two middle pixels for an even width: 4 gives 1, 5 gives 2, and 0 stays 0.
i32 centerpix(i32 width) { return (width % 2 == 0 ? width - 1 : width) / 2; }

// Copies field n, counted from zero, and returns the 1-based position of the delimiter that ends
// it. For "a,b,c" and n = 1 it yields "b" and 4. The last field and a missing one both return
// length + 1, so an empty out does not tell them apart from an empty last field.
int getWordByCode(int n, int length, const char* text, std::string& out, char delimiter) {
    out.clear();
    if (n < 0) return -1;
    if (!text || length < 0) return 1;
    int field = 0;
    bool trail = false;
    for (int pos = 1; pos <= length; ++pos) {
        const unsigned char c = static_cast<unsigned char>(text[pos - 1]);
        // The second byte of a Shift-JIS pair can equal an ASCII delimiter such as '|', and can
        // itself look like a lead byte. Tracking trail keeps pairs whole and stops both
        // misreadings.
        const bool lead = !trail && isSjisLeadByte(c);
        if (!lead && !trail && c == static_cast<unsigned char>(delimiter)) {
            if (++field > n) return pos;
        } else if (field == n) {
            out.push_back(static_cast<char>(c));
        }
        trail = lead;
    }
    return length + 1;
}

// Same contract as getWordByCode, but positions count 16-bit units and no lead byte tracking is
// needed.
int getWordByCodeW(int n, int length, const char16_t* text, std::u16string& out, char16_t delimiter) {
    out.clear();
    if (n < 0) return -1;
    if (!text || length < 0) return 1;
    int field = 0;
    for (int pos = 1; pos <= length; ++pos) {
        const char16_t c = text[pos - 1];
        if (c == delimiter) {
            if (++field > n) return pos;
        } else if (field == n) {
            out.push_back(c);
        }
    }
    return length + 1;
}

std::string GetBigText(const PageData& page, i32 index) { return chainPayload(page, model::kKindBig, index); }

// ---- Designer overlays ----------------------------------------------------------------------

int DrawFieldName(EngineContext& ctx, i32 x, i32 y, std::string_view text) {
    const std::size_t tab = text.find('\t');
    const std::string_view name = text.substr(0, tab);
    Surface& s = surface();
    LogFont lf{};
    const std::int64_t scale = ctx.dpi > 0 ? 144000 / ctx.dpi : 0;
    // At 96 dpi scale is 1500, so the height is 22000 / 1500 = 14 pixels, or 21 at zoom 150. An
    // unusable dpi leaves the height at 0, which lets the font mapper choose a default.
    lf.height = scale > 0 ? narrow(22000 / scale * ctx.zoom / 100) : 0;
    lf.weight = 400;
    lf.charSet = 128;
    std::memcpy(lf.faceName, kFaceGothic, sizeof kFaceGothic);
    const Handle font = s.createFontIndirect(lf);
    if (!font) return 0;
    const Handle dc = ctx.targetDc;
    Handle old1 = 0, old2 = 0;
    g_intfunSelectObjectSave(ctx, dc, font, &old1, &old2);
    const int mode = g_intfunSetBkMode(ctx, dc, kOpaque);
    const int text_ = g_intfunSetTextColor(ctx, dc, 0x000000);
    const int back = g_intfunSetBkColor(ctx, dc, 0xFFFFFF);
    g_intfunTextOut(ctx, dc, pixelX(ctx, x), pixelY(ctx, y), name);
    g_intfunSetBkMode(ctx, dc, mode);
    g_intfunSetTextColor(ctx, dc, static_cast<ColorRef>(text_));
    g_intfunSetBkColor(ctx, dc, static_cast<ColorRef>(back));
    g_intfunRestoreObjectDelete(ctx, dc, old1, old2);
    return 0;
}

// No tab means not a key field, and one to three tabs mean a key field. From four tabs on, the
// character after the fourth decides: '0' says no, while anything else, or nothing at all, says
// yes.
int isKeyFieldText(std::string_view text) {
    std::size_t tabs = 0, fourth = std::string_view::npos;
    for (std::size_t i = 0; i < text.size(); ++i)
        if (text[i] == '\t' && ++tabs == 4) fourth = i;
    if (tabs == 0) return 0;
    if (tabs <= 3) return 1;
    return fourth + 1 < text.size() && text[fourth + 1] == '0' ? 0 : 1;
}

int IsKeyField(const PageData& page, i32 index) { return isKeyFieldText(chainText(page, model::kKindData, index)); }

int DrawKeyFieldMark(EngineContext& ctx, int left, int top, int right, int bottom) {
    Surface& s = surface();
    const Handle dc = ctx.targetDc;
    const Handle brush = s.createSolidBrush(kNavy);
    const Handle pen = brush ? s.createPen(0, 0, kNavy) : 0;
    if (!brush || !pen) {
        if (brush) s.deleteObject(brush);
        return -1;
    }
    const Handle oldBrush = s.selectObject(dc, brush);
    const Handle oldPen = s.selectObject(dc, pen);
    // This mode ORs the pen colour with the inverted destination, so white ground takes the pen
    // colour and black ground turns white, leaving the content beneath visible.
    const int rop = s.setROP2(dc, kR2MergePenNot);
    s.rectangle(dc, left, top, right, bottom);
    s.setROP2(dc, rop);
    // The old tools go back before the deletes, because GDI does not delete an object that is
    // still selected into a DC.
    if (oldBrush) s.selectObject(dc, oldBrush);
    if (oldPen) s.selectObject(dc, oldPen);
    s.deleteObject(brush);
    s.deleteObject(pen);
    return 0;
}

// Returns -1 when the record is missing or is not a key field. The far edges are summed in 64 bits
// and saturated before conversion, so a huge width cannot wrap round to the left.
int MarkKeyField(EngineContext& ctx, const PageData& page, i32 index) {
    const u8* r = recordAt(page, model::kKindData, index);
    if (!r || !IsKeyField(page, index)) return -1;
    const i32 x = loadLE<i32>(r + offsetof(model::DataRecord, x)), y = loadLE<i32>(r + offsetof(model::DataRecord, y));
    const i32 w = loadLE<i32>(r + offsetof(model::DataRecord, width)), h = loadLE<i32>(r + offsetof(model::DataRecord, height));
    return DrawKeyFieldMark(ctx, pixelX(ctx, x), pixelY(ctx, y), pixelX(ctx, narrow(std::int64_t{x} + w)),
                            pixelY(ctx, narrow(std::int64_t{y} + h)));
}

int DrawFieldArea(EngineContext& ctx, i32 x, i32 y, i32 w, i32 h) {
    Surface& s = surface();
    const Handle dc = ctx.targetDc;
    // The text colour changes before the tools are made, so the failure path below has to put it
    // back too.
    const ColorRef text = s.setTextColor(dc, kNavy);
    // Fill style 6 is the rising 45-degree hatch, here in navy over white.
    const Handle brush = CreateFillBrush(ctx, dc, 6, kNavy, 0xFFFFFF);
    const Handle pen = s.createPen(0, 0, kNavy);
    if (!brush || !pen) {
        if (brush) s.deleteObject(brush);
        if (pen) s.deleteObject(pen);
        s.setTextColor(dc, text);
        return 0;
    }
    const Handle oldBrush = s.selectObject(dc, brush);
    const Handle oldPen = s.selectObject(dc, pen);
    const int mode = s.setBkMode(dc, kTransparent);
    const ColorRef back = s.setBkColor(dc, 0xFFFFFF);
    // A record's box may reach past the coordinate range: its far edge saturates.
    const i32 right = pixelX(ctx, narrow(std::int64_t{x} + w)), bottom = pixelY(ctx, narrow(std::int64_t{y} + h));
    // GDI leaves out the right and bottom edges of a rectangle, so one pixel is added to reach the
    // converted far edge.
    s.rectangle(dc, pixelX(ctx, x), pixelY(ctx, y), narrow(std::int64_t{right} + 1), narrow(std::int64_t{bottom} + 1));
    s.setBkMode(dc, mode);
    s.setTextColor(dc, text);
    s.setBkColor(dc, back);
    if (oldBrush) s.selectObject(dc, oldBrush);
    if (oldPen) s.selectObject(dc, oldPen);
    s.deleteObject(brush);
    s.deleteObject(pen);
    return 0;
}

}  // namespace rpt::engine::render
