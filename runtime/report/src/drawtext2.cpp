// Second-generation text layout and drawers: lines outside the box left out, strict fitting,
// single-line modes across the box, per-character placement for the PDF fonts, outline text and
// the per-page overrides of data fields.
#include <algorithm>
#include <cstring>

#include "device/device.h"
#include "device/fonts.h"
#include "pdf/pdffunc.h"
#include "report/draw.h"
#include "report/drawtext2w.h"
#include "report/fieldvalues.h"
#include "report/gaiji.h"
#include "report/units.h"
#include "text/sj2uni.h"
#include "text/uni2sj.h"
#include "textlayout.h"

#include "pdf/tbfont.h"

namespace rpt::report {

using namespace rpt::model;
using layout::i64;

namespace {

std::function<void(const PlacedChar&)>& observer() {
    static std::function<void(const PlacedChar&)> watching;
    return watching;
}


}  // namespace

void setPlacedCharObserver(std::function<void(const PlacedChar&)> watch) { observer() = std::move(watch); }

int emitChar(RuntimeJob& job, int x, int y, int width, int height, const char* bytes, int count) {
    if (observer()) observer()(PlacedChar{x, y, width, height, std::string(bytes, static_cast<std::size_t>(count))});
    return device::g_intfunTextOut(job.device, job.draw.resolutionX, x, y, width, height, bytes, count);
}

namespace {

// A user-defined character, sized as "あ" in the current font: its glyph from the gaiji file as a
// picture in the text colour (white transparent), an eighth of the cell lower; or, when the file
// does not list it or cannot be read, the code through the device's text call, which records it as
// not shown.
void drawGaijiChar(RuntimeJob& job, int x, int y, i64 lift, const char* bytes) {
    std::int32_t gw = 0, gh = 0;
    GetFontSize(job, "\x82\xa0", 2, &gw, &gh, 1);
    const int w = gw / 160, h = gh / 160;
    const auto code = static_cast<std::uint16_t>((static_cast<unsigned char>(bytes[0]) << 8) |
                                                 static_cast<unsigned char>(bytes[1]));
    std::vector<std::uint8_t> bmp;
    if (gaijiGlyphImage(job, code, job.device.textColor, bmp) == GaijiResult::kFound) {
        const int top = y + h / 8;
        if (observer()) observer()(PlacedChar{x, top, w, h, std::string(bytes, 2)});
        if (drawGaijiPicture(job, bmp, x, top, w, h)) return;
    }
    emitChar(job, x, static_cast<int>(y - lift), w, h, bytes, 2);
}

}  // namespace

PdfFontMetrics currentPdfFontMetrics(RuntimeJob& job) {
    PdfFontMetrics m;
    pdf::CTbPdfLib* w = job.device.writer;
    if (w && job.device.docOpen) {
        pdf::PdfLib_get_PdfFontParam(w, &m.ascent, &m.descent, &m.internalLeading, &m.fontAscent);
        m.embedded = pdf::PdfLib_GetFontEmbedFlag(w) == 1 ? 1 : 0;
    }
    return m;
}

namespace {

// Placement correction of one character in text units (x right, y down), before it is negated
// and converted: turning about a point inside the glyph box, and the vertical-writing position
// of "@" faces.
void correction(bool doubleByte, const TextCall& call, bool embedded, int verticalClass, int angle, i64 w, i64 h,
                i64* dx, i64* dy) {
    *dx = *dy = 0;
    if (call.atFace && doubleByte) {
        g_subRotateFont(static_cast<double>(4 * h / 9), 0, angle, dx, dy);
        if (!embedded) {
            *dy += w / 3;
        } else if (verticalClass == 2) {
            // Punctuation sits in the upper right quarter of a vertical cell.
            *dx -= w / 2;
            *dy += h / 2;
        }
        return;
    }
    if (!doubleByte && angle == 0) return;  // a plain half-width character needs nothing
    g_subRotateFont(static_cast<double>(4 * w / 9), static_cast<double>(-h / 3), angle, dx, dy);
    if (doubleByte && angle == 90) {
        *dx = *dx - h / 10 + (w - h) / 5;
        *dy = *dy + w - h - 6 * h / 100;
    }
}

// The one-line drawer of the second generation.
layout::LineBox drawLine2(RuntimeJob& job, const DrawState& p, const TextRecord& r, int trueType,
                          const layout::LineRequest& line, const TextCall& call) {
    const i64 dpi = p.resolutionX, zoom = p.zoom, unit = p.unitX;
    const bool across = isHorizontal(r.direction);
    const int feed = r.lineFeed;
    if (feed <= 1) {
        const i64 x = line.x - i64{mm2px(r.fineX * 10, static_cast<std::int32_t>(dpi))} * zoom / 100 * 1000;
        const i64 y = line.y - i64{mm2px(r.fineY * 10, static_cast<std::int32_t>(dpi))} * zoom / 100 * 1000;
        const i64 L = i64{transformX(job, r.x)} * 1000, R = i64{transformX(job, i64{r.x} + r.width)} * 1000;
        const i64 T = i64{transformY(job, r.y)} * 1000, B = i64{transformY(job, i64{r.y} + r.height)} * 1000;
        const i64 e = zoom * ((i64{r.fontSize} * 200000) / unit) / 100;
        bool outside = false;
        if (feed == 0) outside = across ? (y > B - e / 2 || x > R) : (x + e / 4 < L || y > B);
        else outside = across ? (y + e / 2 < T || x < L) : (x > R - (e / 2) * 80 / 100 || y + e < T);
        if (outside) return {};
    }

    const PdfFontMetrics m = currentPdfFontMetrics(job);
    const i64 size = r.fontSize;
    const i64 pp = m.ascent != 0 ? (i64{m.internalLeading} + m.ascent) * size / m.ascent : 0;
    const i64 qq = i64{m.ascent} + m.descent != 0 ? size * m.ascent / (i64{m.ascent} + m.descent) : 0;
    const i64 lift = (pp - qq) * m.fontAscent / 5000;

    layout::PlacedLine placed = layout::placeLine(job, p, r, line, r.wordWrap != 0, call.alignment);
    if (placed.cells.empty()) return {};
    if (layout::pathText(p, r, trueType)) layout::createPathPen(job, p, r);

    for (const layout::PlacedCell& cell : placed.cells) {
        char* bytes = placed.bytes.data() + cell.offset;
        const bool doubleByte = cell.length == 2;
        int verticalClass = 0;
        if (doubleByte && call.atFace && m.embedded) {
            verticalClass = checkVerticalChar(bytes);
            if (verticalClass == 3) {
                bytes[0] = '\x84';  // the vertical line character
                bytes[1] = '\xa0';
                verticalClass = 0;
            }
        }
        const i64 w = cell.width, h = cell.height;
        i64 dx = 0, dy = 0;
        correction(doubleByte, call, m.embedded != 0, verticalClass, r.rotation, w, h, &dx, &dy);
        const int x = static_cast<int>((cell.x + layout::scaledToPx(-dx * 1000, dpi, zoom)) / 1000);
        const int y = static_cast<int>((cell.y + layout::scaledToPx(-dy * 1000, dpi, zoom)) / 1000);
        const int wpx = static_cast<int>(w / 160), hpx = static_cast<int>(h / 160);
        if (doubleByte && IsSjisGaiji(bytes)) {
            drawGaijiChar(job, x, y, lift, bytes);
            continue;
        }
        emitChar(job, x, y, wpx, hpx, bytes, cell.length);
    }
    return layout::lineBoxOf(placed, p);
}

const layout::Generation kSecond{true, &drawLine2};

// Per-page override of a data field's attribute; false when none is set.
bool fieldOverride(const RuntimeJob& job, std::int32_t index, int item, i32& value) {
    return g_intfunGetFieldLongValue(job, kKindData2, item, index, 0, 0, &value) == 0;
}

bool fontKept(const RuntimeJob& job, const Text2Record& r) {
    const TextFontMemo& m = job.fontMemo;
    const auto& d = job.device;
    return m.fontNumber == r.fontNumber && m.size == r.fontSize && m.widthRatio == r.widthRatio &&
           m.angle == r.rotation && m.bold == r.bold && m.italic == r.italic && m.outline == r.outline &&
           d.foreColor == r.outlineColor && d.lineCap == r.outlineCap && d.lineJoin == r.outlineJoin &&
           d.penWidth == r.outlineWidth && d.penStyle == r.outlinePenStyle;
}

// Selects the record's font and hands the writer the text outline of `outline`.
void selectFont2(RuntimeJob& job, const Text2Record& font, const Text2Record& outline) {
    const DrawState& p = job.draw;
    SetFont2(job, font, p.unitX, p.zoom, nullptr);
    auto& d = job.device;
    if (d.deviceKind == device::kDevicePdf && d.writer && d.docOpen) {
        pdf::PdfLib_set_TextOutlineColor(d.writer, outline.outlineColor);
        pdf::PdfLib_set_OutLine(d.writer, outline.outline);
        pdf::PdfLib_set_LineCap(d.writer, outline.outlineCap);
        pdf::PdfLib_set_LineJoin(d.writer, outline.outlineJoin);
        pdf::PdfLib_set_LineWidth(d.writer, outline.outline ? mm2px(outline.outlineWidth, 144) : 0);
        pdf::PdfLib_set_LineStyle(d.writer, outline.outlinePenStyle);
    }
}

// After a new font: the memo takes the font's values and the device's pen cache the outline's,
// so that the next pen request with other values reaches the writer.
void rememberFont2(RuntimeJob& job, const Text2Record& font, const Text2Record& outline) {
    TextFontMemo& m = job.fontMemo;
    m.fontNumber = font.fontNumber;
    m.size = font.fontSize;
    m.widthRatio = font.widthRatio;
    m.angle = font.rotation;
    m.bold = font.bold;
    m.italic = font.italic;
    m.outline = outline.outline;
    auto& d = job.device;
    d.foreColor = outline.outlineColor;
    d.lineCap = outline.outlineCap;
    d.lineJoin = outline.outlineJoin;
    d.penWidth = outline.outlineWidth;
    d.penStyle = outline.outlinePenStyle;
}

// UTF-16 text of a record chain (little-endian units), CR and LF dropped when asked.
std::u16string chainTextW(const RuntimeJob& job, int kind, std::int32_t index, bool dropBreaks) {
    const std::string bytes = chainBytes(job, kind, index);
    std::u16string out;
    for (std::size_t i = 0; i + 1 < bytes.size(); i += 2) {
        const char16_t u = static_cast<char16_t>(static_cast<unsigned char>(bytes[i]) |
                                                 (static_cast<unsigned char>(bytes[i + 1]) << 8));
        if (u == 0) break;
        if (dropBreaks && (u == u'\r' || u == u'\n')) continue;
        out.push_back(u);
    }
    return out;
}

std::u16string withoutBreaks(const std::u16string& s) {
    std::u16string out;
    for (char16_t u : s)
        if (u != u'\r' && u != u'\n') out.push_back(u);
    return out;
}

}  // namespace

int DrawMultiLine2(RuntimeJob& job, const DrawState& params, const Text2Record& record, int trueType,
                   const char* text, const TextCall& call) {
    std::string cut(text);
    terminateText(cut);
    return layout::layoutText(job, params, reinterpret_cast<const TextRecord&>(record), trueType, cut.c_str(), call,
                              kSecond);
}

namespace {

// Lays out a second-generation text: UTF-16 or Shift-JIS as the record or value says.
void drawText2(RuntimeJob& job, const Text2Record& r, int kind, std::int32_t index, const FieldDataRecord* value,
               int alignment) {
    const DrawState& p = job.draw;
    const int trueType = fontIsTrueType(job, r.fontNumber) ? 1 : 0;
    const TextCall call = textCallFor(job, r.fontNumber, alignment);
    const bool dropBreaks = r.lineFeed > 1;
    if (value) {
        if (value->utf16) {
            const std::u16string units = dropBreaks ? withoutBreaks(*value->utf16) : *value->utf16;
            DrawMultiLine2W(job, job.draw, r, trueType, units.c_str(), alignment);
            return;
        }
        if (value->chunk[0] == 0) return;  // a UTF-16 value without its units
        std::string text = fieldValueText(job.slot().fields.data2, index, dropBreaks);
        const std::size_t tab = text.find('\t');
        if (tab != std::string::npos) text.erase(0, tab + 1);
        DrawMultiLine2(job, p, r, trueType, text.c_str(), call);
        return;
    }
    if (r.utf16 == 1) {
        const std::u16string units = chainTextW(job, kind, index, dropBreaks);
        DrawMultiLine2W(job, job.draw, r, trueType, units.c_str(), alignment);
        return;
    }
    const std::string text = chainText(job, kind, index, dropBreaks);
    DrawMultiLine2(job, p, r, trueType, text.c_str(), call);
}

}  // namespace

int DrawStaticText2(RuntimeJob& job, std::int32_t index) {
    const auto& r = *reinterpret_cast<const Text2Record*>(layout::recordBytes(job, kKindText2, index));
    setTextObjectColours(job, job.draw, reinterpret_cast<const TextRecord&>(r), r.textColor);
    if (fontKept(job, r)) {
        drawText2(job, r, kKindText2, index, nullptr, r.align);
        return 0;
    }
    selectFont2(job, r, r);
    drawText2(job, r, kKindText2, index, nullptr, r.align);
    rememberFont2(job, r, r);
    return 0;
}

int DrawData2(RuntimeJob& job, std::int32_t index) {
    const auto& values = job.slot().fields.data2;
    if (index < 0 || static_cast<std::size_t>(index) >= values.size()) return 0;
    const FieldDataRecord& value = values[static_cast<std::size_t>(index)];
    if (value.length <= 0) return 0;
    const auto& stored = *reinterpret_cast<const Text2Record*>(layout::recordBytes(job, kKindData2, index));
    Text2Record copy = stored;
    i32 v = 0;
    if (fieldOverride(job, index, 1, v)) copy.fontSize = static_cast<i16>(v);
    if (fieldOverride(job, index, 2, v)) copy.bold = static_cast<u8>(v);
    if (fieldOverride(job, index, 3, v)) copy.italic = static_cast<u8>(v);
    if (fieldOverride(job, index, 4, v)) copy.align = static_cast<i16>(v);
    if (fieldOverride(job, index, 5, v)) copy.underline = static_cast<u8>(v);
    if (fieldOverride(job, index, 6, v)) copy.strikeOut = static_cast<u8>(v);
    if (fieldOverride(job, index, 9, v)) copy.lineDistance = static_cast<i16>(v);
    i32 textColour = stored.textColor;
    if (fieldOverride(job, index, 7, v)) textColour = v;

    setTextObjectColours(job, job.draw, reinterpret_cast<const TextRecord&>(copy), textColour);
    if (fontKept(job, copy)) {
        drawText2(job, copy, kKindData2, index, &value, copy.align);
        return 0;
    }
    selectFont2(job, copy, stored);
    drawText2(job, copy, kKindData2, index, &value, copy.align);
    rememberFont2(job, copy, stored);
    return 0;
}

}  // namespace rpt::report
