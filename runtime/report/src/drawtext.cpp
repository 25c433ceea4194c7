// Text layout in a text object's box: the multi-line walk that both record generations share,
// the placement of a line's characters, the fonts of text records, and the first-generation
// static text and data field.
#include <algorithm>
#include <cmath>
#include <cstring>

#include "device/device.h"
#include "device/fonts.h"
#include "pdf/pdffunc.h"
#include "report/draw.h"
#include "report/units.h"
#include "text/sj2uni.h"
#include "textlayout.h"

namespace rpt::report {

using namespace rpt::model;
using layout::i64;

namespace layout {
namespace {

constexpr char kCR = '\r', kLF = '\n';

// The cast matters where char is signed: a byte of 0x80 or above would otherwise arrive as a
// negative number.
bool lead(char c) { return text::g_intfunIsDBCSLeadByte(static_cast<unsigned char>(c)) != 0; }

// A pen worked out once per text object and created only when a line of its kind is drawn; width
// is in device pixels with the zoom already applied.
struct PenSpec {
    int style = 0, width = 0, colour = 0;
};

// A pen for an underline or strike-out kind; false for kind 0 or an unknown kind.
bool linePen(int kind, const DrawState& p, int colour, PenSpec& out) {
    // Only the low byte tells whether there is a line, but the full value goes on to
    // GetUnderLineInfo.
    if ((kind & 0xFF) == 0) return false;
    int width = 0, style = 0;
    if (GetUnderLineInfo(kind, &width, &style) != 0) return false;
    out.style = style;
    // Adding 99 before dividing by 100 rounds up, so a thin line never shrinks to nothing: 1 pixel
    // at zoom 50 gives 149 / 100 = 1, and at zoom 150 it gives 249 / 100 = 2.
    out.width = static_cast<int>((i64{mmtopx(width, p.resolutionX)} * p.zoom + 99) / 100);
    out.colour = colour;
    return true;
}

}  // namespace

// Records of one kind lie back to back in a byte array, so the stride is the kind's structure size
// and not sizeof(TextRecord). The index is not checked here; chainCapacity does that.
const u8* recordBytes(const RuntimeJob& job, int kind, std::int32_t index) {
    return job.slot().page.records[kind].data() + static_cast<std::size_t>(index) * GetStructureSize(kind);
}

// Counts the records from index to the end of the array, which is the most a text running on into
// following records can use. An index outside the array gives 0.
std::size_t chainCapacity(const RuntimeJob& job, int kind, std::int32_t index) {
    const std::size_t size = static_cast<std::size_t>(GetStructureSize(kind));
    const std::size_t records = job.slot().page.records[kind].size() / size;
    return index < 0 || static_cast<std::size_t>(index) >= records ? 0 : records - static_cast<std::size_t>(index);
}

bool pathText(const DrawState& params, const TextRecord& record, int trueType) {
    return params.headerValue600 == 1 && trueType == 1 && record.fill != 1;
}

void createPathPen(RuntimeJob& job, const DrawState& params, const TextRecord& record) {
    device::g_intfunCreatePen(job.device, record.outline == 1 ? 0 : 5, 0, params.colorMode ? record.textColor : 0, 2,
                              2);
}

// Places the characters of one line without drawing. Positions are in thousandths of a device
// pixel; lengths such as advance, spacing and box size are in thousandths of 1/23040 inch, so one
// inch is 23,040,000.
PlacedLine placeLine(RuntimeJob& job, const DrawState& p, const TextRecord& r, const LineRequest& line, bool wordWrap,
                     int alignment) {
    PlacedLine out;
    const i64 dpi = p.resolutionX, zoom = p.zoom;
    const bool across = isHorizontal(r.direction);
    int bytes = std::min(line.bytes, kMaxLineBytes);
    // Never cut a pair in two.
    if (bytes < line.bytes && CheckLeadByte(line.text, bytes - 1)) --bytes;
    // A wrapped line that does not end its paragraph is justified whatever alignment was asked
    // for; the paragraph's last line keeps the requested one.
    if (wordWrap && !line.lastLine) alignment = 3;
    // Tells which side of a character the line advances along: its height when horizontal writing
    // is turned or vertical writing is not, otherwise its width.
    out.heightFlag = across ? isTurnedAngle(r.rotation) : !isTurnedAngle(r.rotation);

    std::string s(line.text, static_cast<std::size_t>(std::max(bytes, 0)));
    // Blanks at the end go before measuring, since they would count as characters and keep a
    // justified line from reaching the edge of the box.
    if (wordWrap) {
        while (!s.empty() && s.back() == ' ') s.pop_back();  // 0x20 is never a trail byte
        // Only continuation lines lose leading blanks; those at the start of a paragraph are the
        // writer's own indentation.
        if (!line.paragraphStart) {
            std::size_t blanks = 0;
            while (blanks < s.size() && s[blanks] == ' ') ++blanks;
            if (blanks > 0) {
                const char* rest = line.text;
                while (*rest == ' ') ++rest;
                if (*rest != 0) s.erase(0, blanks);  // kept only when blanks run to the end of the text
            }
        }
    }
    if (r.direction == 2 || r.direction == 3) s = textNReverse(s.c_str(), static_cast<int>(s.size()));
    // Cell offsets index this trimmed and possibly reversed copy, not the caller's text, so
    // drawing must take its bytes from here.
    out.bytes = s;
    const int length = static_cast<int>(s.size());
    // A blank line yields no cells, which lineBoxOf turns into an unset box, so no underline or
    // strike-out is drawn for it.
    if (length == 0) return out;

    const int ank = checkAnkCount(s.c_str(), length);
    // Characters, not bytes: 6 bytes with 2 single-byte characters give 2 + 4 / 2 = 4.
    const i64 count = ank + (length - ank) / 2;
    const i64 advance = GetTextPixels(job, s.c_str(), length, out.heightFlag, 1);
    const i64 boxLength = across ? line.width : line.height;
    i64 spacing = line.spacing, spare = 0;
    if (alignment == 3) {
        // Justifying replaces the record's spacing by an equal share of the free length: box 1000,
        // advance 700 and 4 characters give 300 / 3 = 100 per gap. A single character has no gap,
        // and the test also avoids dividing by zero. A line longer than the box gets negative gaps
        // and is squeezed.
        spacing = count > 1 ? (boxLength - advance) / (count - 1) : 0;
        spare = boxLength - advance;
    } else {
        spare = boxLength - advance - (count - 1) * spacing;
    }
    i64 alignOffset = 0;
    // Alignment 1 pushes the line to the far end by the whole spare length and alignment 2 by half
    // of it; other values start at the near end.
    if (alignment == 1) alignOffset = scaledToPx(spare, dpi, zoom);
    if (alignment == 2) alignOffset = scaledToPx(spare / 2, dpi, zoom);

    i64 along = 0;
    int i = 0;
    for (std::size_t at = 0; at < s.size(); ++i) {
        PlacedCell cell;
        cell.offset = at;
        // A lead byte at the very end has no partner and is taken as a single byte, so the cell
        // never reaches past the string.
        cell.length = lead(s[at]) && at + 1 < s.size() ? 2 : 1;
        GetFontSize(job, s.c_str() + at, cell.length, &cell.width, &cell.height, 1);
        // Each position comes from the running total and is converted once, so rounding does not
        // add up along the line.
        const i64 offset = along + i64{i} * spacing;
        // Converts to thousandths of a pixel: an offset of 23,040,000 at 96 dpi and zoom 100 gives
        // 230400 * 96 / 23040 * 100 = 96000, that is 96 pixels or one inch.
        const i64 px = static_cast<i64>(std::trunc(static_cast<double>(offset) / 100 * static_cast<double>(dpi) /
                                                   23040 * static_cast<double>(zoom)));
        cell.x = line.x + (across ? alignOffset + px : 0);
        cell.y = line.y + (across ? 0 : alignOffset + px);
        // Character sizes come in 1/23040 inch; the factor 1000 brings them to the unit of spacing
        // and box length.
        along += i64{out.heightFlag ? cell.height : cell.width} * 1000;
        at += static_cast<std::size_t>(cell.length);
        out.cells.push_back(cell);
    }
    return out;
}

// Spans from the first cell's corner to the far corner of the last one, in whole pixels. Positions
// are divided by 1000, while sizes are still in 1/23040 inch and need dpi and zoom: 23040 at 96
// dpi and zoom 100 gives 23040 * 9600 / 2304000 = 96.
LineBox lineBoxOf(const PlacedLine& placed, const DrawState& p) {
    LineBox box;
    if (placed.cells.empty()) return box;
    const PlacedCell& first = placed.cells.front();
    const PlacedCell& last = placed.cells.back();
    const i64 scale = i64{p.zoom} * p.resolutionX;
    box.set = true;
    box.left = static_cast<int>(first.x / 1000);
    box.top = static_cast<int>(first.y / 1000);
    box.right = static_cast<int>(last.x / 1000 + i64{last.width} * scale / 2304000);
    box.bottom = static_cast<int>(last.y / 1000 + i64{last.height} * scale / 2304000);
    return box;
}

// Breaks the text into lines, then walks them: pick the column, apply the indent, let the
// generation's drawLine place and draw the line, and rule underline and strike-out around the box
// it returns. The text must end in a zero byte. The result is 0 in every case.
int layoutText(RuntimeJob& job, const DrawState& p, const TextRecord& r, int trueType, const char* text,
               const TextCall& call, const Generation& gen) {
    const i64 unit = p.unitX, dpi = p.resolutionX, zoom = p.zoom;
    // Both are divisors below; leaving here, before the pen is saved, means there is nothing to
    // restore.
    if (unit <= 0 || dpi <= 0) return 0;
    auto& d = job.device;
    int savedStyle, savedWidth, savedColour, savedJoin, savedCap;
    device::g_intfunGetPen(d, &savedStyle, &savedWidth, &savedColour, &savedJoin, &savedCap);

    const bool across = isHorizontal(r.direction);
    const int feed = r.lineFeed;
    // Decides whether only the first line is drawn. The generations read the line feed
    // differently: any value above 1 in the second, exactly 2 in the first.
    const bool single = gen.second ? feed > 1 : feed == 2;
    const i64 size = r.fontSize, ratio = r.widthRatio;
    // The pitch is stored with a bias of 128, so 128 means no extra distance. The character pitch
    // has the same bias, since 256000000 is 128 * 2000000.
    const i64 pitch = i64{r.linePitch} - 128;

    // The text lays out in the box less its margins on both sides; the start point adds the
    // margin below.
    const i64 marginXpx = i64{mm2px(r.fineX * 10, static_cast<std::int32_t>(dpi))} * zoom / 100;
    const i64 marginYpx = i64{mm2px(r.fineY * 10, static_cast<std::int32_t>(dpi))} * zoom / 100;
    const i64 left = transformX(job, r.x), right = transformX(job, i64{r.x} + r.width);
    const i64 top = transformY(job, r.y), bottom = transformY(job, i64{r.y} + r.height);
    i64 W = layout::innerLayoutLength(left, right, marginXpx, dpi, zoom);
    i64 H = layout::innerLayoutLength(top, bottom, marginYpx, dpi, zoom);
    // The inner quotient is the font size in thousandths of a pixel at zoom 100; dividing by dpi
    // and multiplying by 23040 turns it into the layout unit, which does not depend on zoom. The
    // integer divisions truncate, so reordering them changes results.
    const i64 E = ((size * 200000) / unit) / dpi * 23040;
    const i64 halfE = ((size * 200000) / unit) / dpi * 11520;
    const i64 spacing = ((i64{r.charPitch} * 2000000 - 256000000) / unit) / dpi * 23040;
    const i64 indent = ((i64{r.indent} * 2000000) / unit) / dpi * 23040;
    const i64 indentPx = zoom * ((i64{r.indent} * 2000000) / unit) / 100;
    // Half the font size, narrowed by the width ratio: size 24 at ratio 50 gives 12 * 50 / 100 =
    // 6. Vertical writing steps its lines by twice this amount plus pitch.
    i64 s = size / 2;
    if (ratio != 100) s = s * ratio / 100;
    // Despite the suffix, the step values ending in Px here are thousandths of a pixel with zoom
    // applied, like x0 and y0; lineStep and halfStep are the same distances in layout units, for
    // comparing with W and H.
    const i64 lineStepPx = zoom * (((size + 10 * pitch) * 200000) / unit) / 100;
    const i64 halfStepPx = zoom * (((s + 10 * pitch) * 200000) / unit) / 100;
    const i64 columnStepPx = 2 * zoom * (((s + 10 * pitch) * 200000) / unit) / 100;
    const i64 lineStep = (((size + 10 * pitch) * 200000) / unit) / dpi * 23040;
    const i64 halfStep = ((((s + 10 * pitch) * 200000) / unit) / dpi) * 23040;

    // Only 2 to 5 columns are honoured; any other value lays out as one.
    const int columns = r.columns >= 2 && r.columns <= 5 ? r.columns : 1;
    const i64 G = ((i64{r.columnGap} * 2000000) / unit) / dpi * 23040;
    // The gaps come off before sharing: length 1000, gap 50 and 3 columns give (1000 - 100) / 3 =
    // 300. Columns split the width in horizontal writing and the height in vertical writing.
    if (columns > 1) (across ? W : H) = ((across ? W : H) + G * (1 - columns)) / columns;

    i64 horizontal = W, vertical = H;
    // A single line may run over by half a character before it is cut. The allowance goes only to
    // the line breaking; W and H stay as they are for alignment.
    if (single) {
        if (across) horizontal += ratio != 100 ? halfE * ratio / 100 : halfE;
        else vertical += halfE;
    }

    // Receives the byte count of each line, without the CR or LF that ends it.
    std::vector<int> table(kMaxLines, 0);
    const BreakRules rules{gen.second, !gen.second};
    const int lines = GetLineBytes(job, p, horizontal, vertical, spacing, indent, r.direction, r.rotation,
                                   r.wordWrap != 0, r.kinsoku != 0, 1, text, table.data(), rules);

    // Origins.
    i64 x0 = (marginXpx + left) * 1000;
    i64 y0 = (marginYpx + top) * 1000;
    const i64 boxHpx = layout::innerMilli(top, bottom, marginYpx);
    const i64 boxWpx = layout::innerMilli(left, right, marginXpx);
    // When lines stack upwards, the first one starts one character height above the bottom edge.
    const bool fromBottom = gen.second ? feed == 1 : (feed != 0 && feed != 2);
    if (fromBottom && across) y0 += boxHpx - zoom * ((size * 200000) / unit) / 100;
    // Vertical writing that runs from right to left starts at the right edge less one character
    // width, narrowed by the width ratio.
    const bool fromRight = gen.second ? feed != 1 : (feed == 0 || feed == 2);
    if (fromRight && !across) {
        const i64 sized = ratio != 100 ? size * ratio / 100 : size;
        x0 += boxWpx - 2 * zoom * ((sized * 100000) / unit) / 100;
    }

    // Underline and strike-out pens; the strike-out pen is made last and so is current.
    const int penColour = p.colorMode ? r.textColor : 0;
    PenSpec under, strike;
    const bool hasUnder = linePen(r.underline, p, penColour, under);
    const bool hasStrike = linePen(r.strikeOut, p, penColour, strike);
    // The distance has a bias of 50: a stored 50 gives 500 - 500 = 0, and a smaller value moves
    // the line towards the text.
    const int dist = static_cast<int>(i64{mm2px(r.lineDistance * 10 - 500, static_cast<std::int32_t>(dpi))} * zoom / 100);
    const int gap = static_cast<int>(i64{mmtopx(50, static_cast<std::int32_t>(dpi))} * zoom / 100);
    int currentPen = 0;  // 1 underline, 2 strike-out
    // Creates a pen only when the other one is current, so a text with just one kind of line makes
    // its pen once.
    auto usePen = [&](int which) {
        if (currentPen == which) return;
        const PenSpec& pen = which == 1 ? under : strike;
        device::g_intfunCreatePen(d, pen.style, pen.width, pen.colour, 2, 2);
        // The second generation also has to tell an open PDF document the line colour.
        if (gen.second && d.writer && d.docOpen) pdf::PdfLib_set_LineColor(d.writer, pen.colour);
        currentPen = which;
    };
    if (hasUnder) usePen(1);
    if (hasStrike) usePen(2);

    // Column start.
    const i64 Wpx = scaledToPx(W, dpi, zoom), Hpx = scaledToPx(H, dpi, zoom), Gpx = scaledToPx(G, dpi, zoom);
    // With line feed 1 the columns fill from the last to the first, matching the step of -1 on
    // overflow below.
    int column = columns > 1 && feed == 1 ? columns - 1 : 0;
    // Reads the current column number, so it has to be called again after each change of column.
    auto columnStart = [&](i64& cx, i64& cy) {
        cx = across ? x0 + (Wpx + Gpx) * column : x0;
        cy = across ? y0 : y0 + (Hpx + Gpx) * column;
    };
    i64 colX, colY;
    columnStart(colX, colY);
    i64 x = colX, y = colY;

    std::size_t pos = 0;
    bool paragraphStart = true;
    i64 j = 0;
    for (int k = 0; k < lines; ++k) {
        const int n = table[static_cast<std::size_t>(k)];
        const char after = text[pos + static_cast<std::size_t>(n)];
        // A line followed by a break or the end of the text closes its paragraph, which keeps
        // placeLine from justifying it.
        const bool lastLine = after == kCR || after == kLF || after == 0;
        if (columns > 1) {
            const bool overflow = across ? H < j * lineStep + E : 2 * W < 4 * j * halfStep + 3 * E;
            if (overflow) {
                j = 0;
                column += feed == 0 ? 1 : -1;
                columnStart(colX, colY);
                x = colX;
                y = colY;
            }
        }
        LineRequest line;
        line.x = x;
        line.y = y;
        line.width = W;
        line.height = H;
        line.spacing = spacing;
        line.paragraphStart = paragraphStart;
        line.lastLine = lastLine;
        line.text = text + pos;
        line.bytes = n;
        // A positive indent applies to the first line of each paragraph, a negative one hangs and
        // applies to all the others.
        const bool indented = (paragraphStart && r.indent > 0) || (!paragraphStart && r.indent < 0);
        if (indented) {
            const i64 shift = indentPx < 0 ? -indentPx : indentPx;
            const i64 shorten = indent < 0 ? -indent : indent;
            // Directions 2 and 3 are written reversed, so their text begins at the far end and
            // shortening the line is enough; 0 and 1 also move the start. The shift is in
            // thousandths of a pixel, the shortening in layout units.
            switch (r.direction) {
                case 0: line.x += shift; line.width -= shorten; break;
                case 1: line.y += shift; line.height -= shorten; break;
                case 2: line.width -= shorten; break;
                case 3: line.height -= shorten; break;
                default: break;
            }
        }
        // These two feeds draw a single line: 3 centres it across the box and 4 puts it at the far
        // side, the left one in vertical writing.
        if (gen.second && (feed == 3 || feed == 4)) {
            if (across) line.y += feed == 3 ? (boxHpx - lineStepPx) / 2 : boxHpx - lineStepPx;
            else line.x += feed == 3 ? halfStepPx - (boxWpx - halfStepPx) / 2 : 2 * halfStepPx - boxWpx;
        }
        const LineBox box = gen.drawLine(job, p, r, trueType, line, call);
        // The rules follow the drawn line's box, so they can only come after drawLine. Vertical
        // writing has its underline on the left side.
        if (box.set && hasUnder) {
            usePen(1);
            if (across) {
                device::g_intfunDrawLine(d, box.left, box.bottom + dist, box.right, box.bottom + dist);
                if ((r.underline & 0xFF) == 6)
                    device::g_intfunDrawLine(d, box.left, box.bottom + dist + 2 * gap, box.right,
                                             box.bottom + dist + 2 * gap);
            } else {
                device::g_intfunDrawLine(d, box.left - dist, box.top, box.left - dist, box.bottom);
                if ((r.underline & 0xFF) == 6)
                    device::g_intfunDrawLine(d, box.left - dist - 2 * gap, box.top, box.left - dist - 2 * gap,
                                             box.bottom);
            }
        }
        if (box.set && hasStrike) {
            usePen(2);
            // Kind 6 is a double line: two strokes at equal distance on either side of the middle
            // instead of one through it.
            const bool twin = (r.strikeOut & 0xFF) == 6;
            if (across) {
                const int mid = (box.top + box.bottom) / 2;
                for (int off : twin ? std::vector<int>{-gap, gap} : std::vector<int>{0})
                    device::g_intfunDrawLine(d, box.left, mid + off, box.right, mid + off);
            } else {
                const int mid = (box.left + box.right) / 2;
                for (int off : twin ? std::vector<int>{-gap, gap} : std::vector<int>{0})
                    device::g_intfunDrawLine(d, mid + off, box.top, mid + off, box.bottom);
            }
        }
        if (single) break;

        pos += static_cast<std::size_t>(n);
        // The line table leaves break bytes out, so they are stepped over here; otherwise the next
        // line would begin with them. The test for a following byte keeps pos from passing the
        // terminating zero.
        if (text[pos] == kCR) {
            pos += text[pos + 1] ? 2 : 1;
            paragraphStart = true;
        } else if (text[pos] == kLF) {
            pos += 1;
            paragraphStart = true;
        } else {
            paragraphStart = false;
        }
        // Counts lines within the current column, not in the whole text, since the next position
        // is measured from the column's start.
        ++j;
        // Line feed 0 goes down, or leftwards in vertical writing; any other value goes the
        // opposite way.
        if (feed == 0) {
            if (across) y = colY + j * lineStepPx;
            else x = colX - j * columnStepPx;
        } else {
            if (across) y = colY - j * lineStepPx;
            else x = colX + j * columnStepPx;
        }
    }
    // Puts back the caller's pen, which the underline, strike-out and outline pens have replaced.
    device::g_intfunCreatePen(d, savedStyle, savedWidth, savedColour, savedJoin, savedCap);
    return 0;
}

}  // namespace layout

// ---- Fonts of text records -----------------------------------------------------------------------

std::string fontFace(const RuntimeJob& job, int fontNumber) {
    if (fontNumber < 0 || static_cast<std::size_t>(fontNumber) >= job.fontTable.size()) return {};
    const FontEntry& e = job.fontTable[static_cast<std::size_t>(fontNumber)];
    // The stored length is limited to the field's size, and the name is then cut at its first zero
    // byte, so neither a wrong length nor padding gets into the face name.
    const int length = std::clamp<int>(e.nameLength, 0, static_cast<int>(sizeof e.faceName));
    std::string face(e.faceName, static_cast<std::size_t>(length));
    const std::size_t nul = face.find('\0');
    if (nul != std::string::npos) face.resize(nul);
    return face;
}

bool fontIsTrueType(const RuntimeJob& job, int fontNumber) {
    if (fontNumber < 0 || static_cast<std::size_t>(fontNumber) >= job.fontTable.size()) return false;
    return job.fontTable[static_cast<std::size_t>(fontNumber)].trueType != 0;
}

namespace {

constexpr char kVerticalMincho[] = "@\x82\x6c\x82\x72\x20\x96\xbe\x92\xa9";
constexpr char kVerticalGothic[] = "@\x82\x6c\x82\x72\x20\x83\x53\x83\x56\x83\x62\x83\x4e";

TextCall callFor(const RuntimeJob& job, int fontNumber, int alignment) {
    const std::string face = fontFace(job, fontNumber);
    TextCall call;
    // On Windows a leading '@' asks for the variant of a font meant for vertical writing.
    // verticalFace is narrower and holds only for the two exact names above.
    call.atFace = !face.empty() && face[0] == '@';
    call.verticalFace = face == kVerticalMincho || face == kVerticalGothic;
    call.alignment = alignment;
    return call;
}

}  // namespace

// Creates the record's font at the given zoom and leaves the outcome in job.fontResult, not in the
// return value, which is 0 in every case. vertical may be null.
int SetFont(RuntimeJob& job, const TextRecord& r, int unit, int zoom, int* vertical) {
    const std::string face = fontFace(job, r.fontNumber);
    if (vertical) *vertical = face == kVerticalMincho || face == kVerticalGothic ? 1 : 0;
    // A font number outside the table keeps these zeros and an empty face name, and the font is
    // still requested.
    u8 charSet = 0, pitchAndFamily = 0;
    if (r.fontNumber >= 0 && static_cast<std::size_t>(r.fontNumber) < job.fontTable.size()) {
        const FontEntry& e = job.fontTable[static_cast<std::size_t>(r.fontNumber)];
        charSet = e.charSet;
        pitchAndFamily = static_cast<u8>(e.pitchAndFamily | (e.trueType != 0 ? 4 : 0));
    }
    // A unit of 0 gives size 0 instead of a division by zero. With size 24 and unit 100, x is 48,
    // so zoom 50 gives a height of 24.
    const double x = unit != 0 ? 2.0 * r.fontSize * 100 / unit : 0.0;
    const int height = static_cast<int>(std::trunc(zoom * x / 100));
    // The nominal width is half the height, scaled by the width ratio: height 24 at ratio 80 gives
    // 12 * 80 / 100 = 9.6, cut to 9.
    const int width = static_cast<int>(std::trunc(r.widthRatio * (zoom * (x / 2) / 100) / 100));
    // The angle is passed in tenths of a degree and the weight as 700 or 400, as in the Windows
    // font call.
    job.fontResult = device::g_intfunCreateFont(job.device, height, width, r.rotation * 10, 0, r.bold == 1 ? 700 : 400,
                                                r.italic == 1 ? 1 : 0, 0, 0, charSet, 0, 0, 0, pitchAndFamily,
                                                face.c_str(), r.widthRatio, r.fontSize);
    return 0;
}

// ---- Text of records and values ------------------------------------------------------------------------

std::string chainBytes(const RuntimeJob& job, int kind, std::int32_t index) {
    const std::size_t records = layout::chainCapacity(job, kind, index);
    if (records == 0) return {};
    const std::size_t size = static_cast<std::size_t>(GetStructureSize(kind));
    const u8* first = layout::recordBytes(job, kind, index);
    const auto& head = *reinterpret_cast<const TextRecord*>(first);
    std::size_t length = head.textLength > 0 ? static_cast<std::size_t>(head.textLength) : 0;
    // The length in the head record is capped by what the remaining records can hold, so a length
    // that is too large never reads past the array. A negative one counts as 0.
    length = std::min(length, records * kTextBytesPerRecord);
    std::string out;
    out.reserve(length);
    for (std::size_t i = 0; i < length; ++i)
        out.push_back(reinterpret_cast<const TextRecord*>(first + (i / kTextBytesPerRecord) * size)
                          ->text[i % kTextBytesPerRecord]);
    return out;
}

// CR and LF can be removed byte by byte because neither value occurs as the second byte of a
// Shift-JIS pair.
std::string chainText(const RuntimeJob& job, int kind, std::int32_t index, bool dropBreaks) {
    std::string out = chainBytes(job, kind, index);
    if (dropBreaks) std::erase_if(out, [](char c) { return c == '\r' || c == '\n'; });
    terminateText(out);
    return out;
}

// Returns the part between the first and second TAB: "a\tb\tc" gives "b", and "a\t" gives an empty
// string with found set. Without a TAB the whole text comes back and found is false.
std::string secondTabItem(const std::string& text, bool* found) {
    const std::size_t tab = text.find('\t');
    if (found) *found = tab != std::string::npos;
    if (tab == std::string::npos) return text;
    const std::size_t end = text.find('\t', tab + 1);
    return text.substr(tab + 1, end == std::string::npos ? std::string::npos : end - tab - 1);
}

// Joins a value spread over consecutive records of 32 bytes, starting at index; the first record
// holds the total length. Byte 40 is chunk[8] of the next record. The length is capped at the
// records left in the list.
std::string fieldValueText(const std::vector<FieldDataRecord>& values, std::int32_t index, bool dropBreaks) {
    if (index < 0 || static_cast<std::size_t>(index) >= values.size()) return {};
    const std::size_t available = (values.size() - static_cast<std::size_t>(index)) * 32;
    const std::size_t length = std::min<std::size_t>(values[static_cast<std::size_t>(index)].length > 0
                                                         ? static_cast<std::size_t>(values[static_cast<std::size_t>(index)].length)
                                                         : 0,
                                                     available);
    std::string out;
    out.reserve(length);
    for (std::size_t i = 0; i < length; ++i) {
        const char c = values[static_cast<std::size_t>(index) + i / 32].chunk[i % 32];
        if (dropBreaks && (c == '\r' || c == '\n')) continue;
        out.push_back(c);
    }
    terminateText(out);
    return out;
}

// ---- First generation ------------------------------------------------------------------------------

namespace {

// Draws one line character by character, either directly or as an outlined and filled path. The
// returned box comes from the unturned positions, so underlines ignore the rotation shift.
layout::LineBox drawLine1(RuntimeJob& job, const DrawState& p, const TextRecord& r, int trueType,
                          const layout::LineRequest& line, const TextCall& call) {
    const layout::PlacedLine placed = layout::placeLine(job, p, r, line, r.wordWrap != 0, call.alignment);
    if (placed.cells.empty()) return {};
    const i64 dpi = p.resolutionX, zoom = p.zoom;
    const bool across = isHorizontal(r.direction);
    const bool path = layout::pathText(p, r, trueType);
    if (path) layout::createPathPen(job, p, r);

    // Turning about the character's centre; horizontal writing takes each character's own extent.
    i64 shiftX = 0, shiftY = 0;
    std::int32_t refW = 0, refH = 0;
    if (r.rotation != 0) {
        GetFontSize(job, "\x8a\xbf", 2, &refW, &refH, 1);
        GetMarginByFontAngle(r.rotation, 0, refW, refH, &shiftX, &shiftY);
    }
    auto& d = job.device;
    for (const layout::PlacedCell& cell : placed.cells) {
        i64 sx = 0, sy = 0;
        if (r.rotation != 0) {
            if (across) GetMarginByFontAngle(r.rotation, 0, cell.width, cell.height, &sx, &sy);
            else sx = shiftX, sy = shiftY;
            // The shift has to be converted before it is added, as cell positions are already in
            // thousandths of a pixel.
            sx = layout::scaledToPx(sx, dpi, zoom);
            sy = layout::scaledToPx(sy, dpi, zoom);
        }
        // Dividing after the sum keeps the fractions: 10600 + 700 gives pixel 11, while dividing
        // each first would give 10.
        const int x = static_cast<int>((cell.x + sx) / 1000), y = static_cast<int>((cell.y + sy) / 1000);
        const char* bytes = placed.bytes.c_str() + cell.offset;
        if (path) {
            // The background mode is switched only around this character's path and then returns
            // to 1, the mode setTextColours has set.
            if (r.backMode == 2) device::g_intfunSetBkMode(d, 2);
            // Between begin and end the character is collected as a path; stroking and filling it
            // then uses the pen made before the loop.
            device::g_intfunBeginPath(d);
            emitChar(job, x, y, 0, 0, bytes, cell.length);
            device::g_intfunEndPath(d);
            device::g_intfunStrokeAndFillPath(d);
            if (r.backMode == 2) device::g_intfunSetBkMode(d, 1);
        } else {
            emitChar(job, x, y, 0, 0, bytes, cell.length);
        }
    }
    return layout::lineBoxOf(placed, p);
}

const layout::Generation kFirst{false, &drawLine1};

// Colours and fill of a text object as both generations set them.
void setTextColours(RuntimeJob& job, const DrawState& p, const TextRecord& r, i32 textColour) {
    auto& d = job.device;
    // Without colour mode the text is black on white, whatever the record says.
    const i32 fore = p.colorMode ? textColour : 0;
    const i32 back = p.colorMode ? r.backColor : 0xFFFFFF;
    device::g_intfunSetBkMode(d, 1);
    device::g_intfunSetTextColor(d, fore);
    device::g_intfunSetBkColor(d, back);
    device::g_intfunPatternSet(d, r.fill, fore, back);
}

// Compares the record's properties that SetFont builds the font from. A property newly used there
// must be added here and in remember, or texts differing only in it would share a font.
bool memoMatches(const TextFontMemo& m, const TextRecord& r) {
    return m.fontNumber == r.fontNumber && m.size == r.fontSize && m.widthRatio == r.widthRatio &&
           m.angle == r.rotation && m.bold == r.bold && m.italic == r.italic;
}

void remember(TextFontMemo& m, const TextRecord& r) {
    m.fontNumber = r.fontNumber;
    m.size = r.fontSize;
    m.widthRatio = r.widthRatio;
    m.angle = r.rotation;
    m.bold = r.bold;
    m.italic = r.italic;
}

// Draws a first-generation text object of `kind` with its text.
void drawText1(RuntimeJob& job, int kind, std::int32_t index, const std::string& text) {
    const auto& r = *reinterpret_cast<const TextRecord*>(layout::recordBytes(job, kind, index));
    const DrawState& p = job.draw;
    setTextColours(job, p, r, r.textColor);
    const bool create = !memoMatches(job.fontMemo, r);
    // Texts in a row with the same font settings skip creating the font; the memo is updated once
    // the text is drawn.
    if (create) SetFont(job, r, p.unitX, p.zoom, nullptr);
    DrawMultiLine(job, p, r, fontIsTrueType(job, r.fontNumber) ? 1 : 0, text.c_str(),
                  callFor(job, r.fontNumber, r.align));
    if (create) remember(job.fontMemo, r);
}

}  // namespace

// Takes the text colour apart from the record, so a caller can use one that differs from
// r.textColor.
void setTextObjectColours(RuntimeJob& job, const DrawState& p, const TextRecord& r, i32 textColour) {
    setTextColours(job, p, r, textColour);
}

TextCall textCallFor(const RuntimeJob& job, int fontNumber, int alignment) { return callFor(job, fontNumber, alignment); }

int DrawMultiLine(RuntimeJob& job, const DrawState& params, const TextRecord& record, int trueType, const char* text,
                  const TextCall& call) {
    return layout::layoutText(job, params, record, trueType, text, call, kFirst);
}

int DrawStaticText(RuntimeJob& job, std::int32_t index) {
    const auto& r = *reinterpret_cast<const TextRecord*>(layout::recordBytes(job, kKindText, index));
    // Line feed 2 draws just one line in layoutText, so breaks are removed first; otherwise
    // everything after the first break would be lost.
    drawText1(job, kKindText, index, chainText(job, kKindText, index, r.lineFeed == 2));
    return 0;
}

int DrawData(RuntimeJob& job, std::int32_t index) {
    const auto& values = job.slot().fields.data1;
    if (index < 0 || static_cast<std::size_t>(index) >= values.size()) return 0;
    // An empty value leaves before colours or font are touched, so the font memo stays as it was.
    if (values[static_cast<std::size_t>(index)].length <= 0) return 0;
    const auto& r = *reinterpret_cast<const TextRecord*>(layout::recordBytes(job, kKindData, index));
    // Everything up to and including the first TAB of a value is left out.
    std::string value = fieldValueText(values, index, r.lineFeed == 2);
    // Later TABs stay in the text: "a\tb\tc" becomes "b\tc", whereas secondTabItem would give just
    // "b".
    const std::size_t tab = value.find('\t');
    if (tab != std::string::npos) value.erase(0, tab + 1);
    drawText1(job, kKindData, index, value);
    return 0;
}

}  // namespace rpt::report
