// Drawing one line of UTF-16 text: visibility in the box, trimming, reversal, alignment and
// distribution, the placement of every output character with the corrections of vertical and
// turned writing, and the characters themselves through the PDF writer (gaiji as pictures).
#include <algorithm>
#include <cmath>
#include <vector>

#include "device/device.h"
#include "device/fonts.h"
#include "pdf/pdffunc.h"
#include "pdf/tbfont.h"
#include "report/drawtext2w.h"
#include "report/gaiji.h"
#include "text/uni2sj.h"

namespace rpt::report {

using model::Text2Record;
using units16::i64;

namespace {

// One hook for the whole process, created on first use and empty until set. Callers test it before
// calling, since calling an empty std::function throws.
std::function<void(const DrawnUnit16&)>& observer() {
    static std::function<void(const DrawnUnit16&)> watching;
    return watching;
}

// Offset (u, v) turned by the angle, as the font turning of the device layer computes it.
void rotate(i64 u, i64 v, int angle, i64& dx, i64& dy) {
    // Returns the displacement of the turned point, not its position, so angle 0 gives exactly (0,
    // 0). The short value of pi and the truncation show at quarter turns: u = 400, v = 0 at 90
    // degrees gives dx = -399 and dy = -399, not 400.
    const double t = 3.14159 * angle / 180;
    dx = static_cast<i64>(std::trunc(u * std::cos(t) + v * std::sin(t) - u));
    dy = -static_cast<i64>(std::trunc(v + u * std::sin(t) - v * std::cos(t)));
}

struct FontParams {
    bool pdf = false;
    int embedded = 0;
    int ascent = 0, descent = 0, leading = 0, fontAscent = 0;
};

// Needs a PDF device with a writer and an open document. Otherwise every metric stays 0 and pdf
// stays false, which makes the line drawer compute positions without drawing.
FontParams pdfFontParams(RuntimeJob& job) {
    FontParams f;
    auto& d = job.device;
    if (d.deviceKind != device::kDevicePdf || !d.writer || !d.docOpen) return f;
    f.pdf = true;
    pdf::PdfLib_get_PdfFontParam(d.writer, &f.ascent, &f.descent, &f.leading, &f.fontAscent);
    f.embedded = pdf::PdfLib_GetFontEmbedFlag(d.writer) == 1 ? 1 : 0;
    return f;
}

bool isVerticalDirection(int direction) { return direction == 1 || direction == 3; }

}  // namespace

void setDrawnUnitObserver16(std::function<void(const DrawnUnit16&)> watch) { observer() = std::move(watch); }

// Gives the shift that the caller subtracts from a character's position, so positive values move
// it toward smaller coordinates. Here v means the vertical face is active, e means the font is
// embedded, and w and h are the cell. Each product is divided at once in integers, so reordering
// the factors changes results.
CharCorrection16 correctionFor16(bool full, bool v, bool e, int cls, int a, bool verticalText, i64 w, i64 h, i64 q) {
    i64 dx = 0, dy = 0;
    if (full) {
        if (v && e && cls == 1) {
            // Only the four quarter turns are corrected in this branch; other angles keep (0, 0).
            // A square cell of 100 at angle 0 gets dx = 10.
            if (a == 0) dx = h / 10 - (w - h) / 10;
            else if (a == 90) dx = -(w * 90 / 100), dy = -(h / 5);
            else if (a == 180) dx = -w, dy = h * 70 / 100;
            else if (a == 270) dx = -(h / 5) - (w - h) * 70 / 100 + w / 8, dy = h * 80 / 100 + (w - h) * 140 / 100;
        } else if (v && e && cls == 2) {
            // Angles past 180 are mirrored, so 270 shifts sideways like 90. With w = 80 both give
            // (30 + 10) * -80 / 80 = -40.
            const i64 a1 = a > 180 ? 360 - a : a;
            dx = ((a1 / 3 + 10) * -w) / 80;
            i64 c;
            // The order of these tests matters: 210 to 270 must be taken before the wider test up
            // to 285. Angle 240 gives c = 230, where the later branch would give 135.
            if (a <= 105) c = 115 - a;
            else if (a >= 210 && a <= 270) c = a - 10;
            else if (a <= 285) c = a - 105;
            else c = 570 - a;
            c = c / 3 + 5;
            // Angle 0 has its own divisor. There c = 115 / 3 + 5 = 43, so dy is 43 ninetieths of
            // the height; at 90 it is 13 parts of 150.
            dy = h * c / (a == 0 ? 90 : 150);
        } else if (v && e) {  // classes 0 and 3
            if (a == 0) dx = -(w * 90 / 100), dy = -(h * 17 / 100);
            else if (a == 90) dx = -((w - h) * 40 / 100) - h, dy = (w - h) * 150 / 100 + h * 60 / 100;
            else if (a == 180) dx = -(w / 5), dy = h * 97 / 100;
            else if (a == 270) dx = h - w + w / 8, dy = (w - h) / 5;
        } else if (v) {
            // Without an embedded font the general turning handles any angle, and the quarter
            // turns adjust it. At 270 both values are assigned afresh, so the turned offset is
            // dropped.
            rotate(4 * h / 9, 0, a, dx, dy);
            dy += w / 3;
            if (a == 0) dx += w / 20;
            else if (a == 90) dx = dx - h / 10 - (w - h) / 5, dy = dy - w * 3 / 100 - h / 20;
            else if (a == 180) dx -= (w - h) * 70 / 100, dy -= (w - h) * 30 / 100;
            else if (a == 270) dx = (h - 2 * w) * 40 / 100, dy = (2 * w - h) * 60 / 100 + h * 30 / 100;
        } else {
            rotate(4 * w / 9, -(h / 3), a, dx, dy);
            if (a == 90) dx = dx - h / 10 + (w - h) / 5, dy = w + dy - h - h * 6 / 100;
            else if (a == 270) dx = dx + h / 10 - (w - h) * 35 / 100, dy = h / 10 + dy + (w - h) * 70 / 100;
        }
        return {dx, dy};
    }
    if (v && e && !verticalText) {
        if (a == 90) dx = -(w * 150 / 100), dy = h / 20;
        else if (a == 180) dx = (h - 2 * w) * 60 / 100 - h / 2, dy = h * 15 / 20;
        else if (a == 270) dx = w * 30 / 100, dy = h * 67 / 100;
    } else if (v && e) {
        rotate(h / 2, -(q / 3), a, dx, dy);
        if (a == 90) dx -= (2 * w - h) / 5, dy = h * 35 / 100 + dy + (2 * w - h) * 95 / 100;
        else if (a == 270) dy += 2 * w - h, dx -= (2 * w - h) * 70 / 100;
    } else if (v && !verticalText) {
        rotate(-(4 * w / 9), 4 * h / 9, a, dx, dy);
        // Past 180 the sideways shift grows toward 270 and shrinks again: at 270 the extra is 90 *
        // w / 360, a quarter of the width, and near 180 or 360 it fades out.
        if (a <= 180) dx -= w;
        else dx = dx - w - (90 - std::abs(270 - a)) * w / 360;
        if (a == 0) dy += h * 87 / 100;
        else if (a == 90) dx += w / 20, dy += h * 70 / 100;
        else if (a == 180) dx = 0, dy += h * 77 / 100;
        else if (a == 270) dx += w / 5, dy += h * 90 / 100;
    } else if (v) {
        rotate(-(4 * w / 9), 4 * h / 9, a, dx, dy);
        if (a == 0) dx -= w, dy += h * 85 / 100;
        else if (a == 90) dx = (h - 2 * w) * 30 / 100, dy = (2 * w - h) * 70 / 100 + w * 160 / 100;
        else if (a == 180) dx -= w * 180 / 100, dy += h * 80 / 100;
        else if (a == 270) dx = (h - 2 * w) * 90 / 100 - h * 87 / 100, dy = (2 * w - h) * 70 / 100 + h * 40 / 100;
    } else if (!verticalText) {
        // Upright half-width text in a horizontal line needs no correction, so only turned text is
        // moved.
        if (a != 0) rotate(w / 2, -(h / 3), a, dx, dy);
    } else {
        rotate(w, -(q / 2), a, dx, dy);
        if (a == 90) dx = h / 5 + dx + (2 * w - h) * 24 / 100, dy = h * 30 / 100 + dy + (2 * w - h) * 120 / 100;
        else if (a == 270) dx -= (2 * w - h) / 2, dy = dy - h / 20 + (2 * w - h) / 20;
    }
    return {dx, dy};
}

namespace {

// Draws one unit as text; a unit the writer refuses is recorded as the job's undrawable character.
void drawUnitText(RuntimeJob& job, int x, int y, char16_t unit) {
    // The observer is told before the writer runs, so it also sees units that the writer then
    // refuses.
    if (observer()) observer()(DrawnUnit16{x, y, unit, false, 0, 0});
    char16_t buffer[2] = {unit, 0};
    std::uint16_t failing = 0;
    if (pdf::PdfLib_DrawTextW(job.device.writer, x, y, buffer, 1, &failing) == -1) {
        job.device.textFailure = -1;
        // The writer may leave the failing code at 0; the unit itself is then recorded, so a
        // failure always names a character.
        job.device.failingChar = failing != 0 ? failing : unit;
    }
}

// A private-use unit: its glyph from the gaiji file as a picture of the character's cell, or the
// unit as text, slightly raised, when the file does not list it.
void drawGaijiUnit(RuntimeJob& job, int x, int y, char16_t unit, i64 w, i64 h, i64 lift, int units) {
    const char16_t a[2] = {u'\u3042', 0};
    device::TextSize sizeA;
    device::g_intfunGetTextExtentPoint32W(job.device, a, std::min(units, 1), &sizeA);
    unsigned int code = 0;
    std::vector<std::uint8_t> bmp;
    GaijiResult found = GaijiResult::kNotListed;
    // Only a unit that converts to a two-byte code can be looked up in the gaiji file. All others
    // keep kNotListed and are drawn as text.
    if (text::m_intfunUNI2SJ(unit, &code) == 2) {
        const std::int32_t colour = job.gaijiColor >= 0 ? job.gaijiColor : job.device.textColor;
        found = gaijiGlyphImage(job, static_cast<std::uint16_t>(code), colour, bmp);
    }
    if (found == GaijiResult::kFound) {
        // The picture is lowered by an eighth of its height. For h = 16000 the height is 100, so y
        // = 200 gives 212.5, truncated to 212.
        const int top = static_cast<int>(std::trunc(y + (h / 160) * 0.125));
        const int pw = static_cast<int>(w / 160), ph = static_cast<int>(h / 160);
        if (observer()) observer()(DrawnUnit16{x, top, unit, true, pw, ph});
        if (drawGaijiPicture(job, bmp, x, top, pw, ph)) return;
        // A picture that could not be placed falls back to text. The observer then receives the
        // same unit twice, first as a picture and then as text.
        found = GaijiResult::kNotListed;
    }
    if (found == GaijiResult::kMalformed) {
        // A damaged gaiji file draws nothing for the character and reports it as undrawable.
        job.device.textFailure = -1;
        job.device.failingChar = unit;
        return;
    }
    drawUnitText(job, x, static_cast<int>(y - sizeA.cy / 10 - lift), unit);
}

}  // namespace

int DrawSingleLineText2W(RuntimeJob& job, i64 x, i64 y, i64 width, i64 height, i64 spacing, const Text2Record& r,
                         bool wordWrap, bool beginsParagraph, bool endsParagraph, int trueTypeFlag, DrawState& s,
                         LineRect16* rect, int units, const char16_t* line, int align) {
    using namespace units16;
    const bool horizontalDir = r.direction == 0 || r.direction == 2;
    const bool verticalDir = isVerticalDirection(r.direction);

    // 1. Visibility against the box.
    const i64 xl = x - marginToDevice(s, r.fineX) * 1000, yt = y - marginToDevice(s, r.fineY) * 1000;
    const i64 bx0 = posXToMilli(s, r.x), bx1 = bx0 + extentToMilli(s, r.width);
    const i64 by0 = posYToMilli(s, r.y), by1 = by0 + extentToMilli(s, r.height);
    const i64 f = sizeToMilli(s, r.fontSize);
    bool hidden = false;
    // A line may overhang the box edge by a set share of its font size. With the bottom at 100000
    // and f = 10000, a horizontal line disappears once yt passes 95000. A lineFeed other than 0 or
    // 1 is never hidden.
    if (r.lineFeed == 0 && horizontalDir) hidden = yt > by1 - f / 2 || bx1 < xl;
    else if (r.lineFeed == 0 && verticalDir) hidden = bx0 > xl + f / 4 || by1 < yt;
    else if (r.lineFeed == 1 && horizontalDir) hidden = by0 > yt + f / 2 || bx0 > xl;
    else if (r.lineFeed == 1 && verticalDir) hidden = xl > bx1 - (f / 2 * 80) / 100 || by0 > yt + f;
    // Returning 1 tells the caller that the line was outside the box. Nothing has been drawn and
    // rect is untouched.
    if (hidden) return 1;

    // 2. Font metrics of the writer and the raise of gaiji drawn as text.
    const FontParams fp = pdfFontParams(job);
    const i64 A = fp.ascent, D = fp.descent, L = fp.leading;
    const i64 lift = (div(r.fontSize * (A + L), A) - div(r.fontSize * A, A + D)) * fp.fontAscent / 5000;
    units = std::clamp(units, 0, kMaxLineUnits16);

    // 3. Lines inside a word-wrapped paragraph are distributed.
    if (wordWrap && !endsParagraph) align = 3;

    // 4. Trimming.
    int first = 0, count = units;
    if (wordWrap) {
        while (count > 0 && line[first + count - 1] == u' ') --count;
        // Leading spaces are kept on the first line of a paragraph, where they act as its indent.
        // Only the plain space is trimmed; a full-width space stays.
        if (!beginsParagraph)
            while (count > 0 && line[first] == u' ') ++first, --count;
    }

    // 5. Order.
    std::u16string drawn = (r.direction == 2 || r.direction == 3) ? textNReverseW(line + first, count)
                                                                    : std::u16string(line + first, static_cast<std::size_t>(count));
    count = static_cast<int>(drawn.size());
    const char16_t* t = drawn.c_str();

    // 6, 7. Measure, spacing and the alignment offset along the line.
    const int n = GetCharNum(t, count);
    const bool byHeight = measuresByHeight16(r);
    // The measuring direction must match the one used for the advances in the loop below, or
    // alignment and character positions would disagree.
    const i64 length = GetTextPixels2W(job, t, count, byHeight);
    const i64 available = verticalDir ? height : width;
    i64 offset = 0;
    if (align == 3) {
        // The spare room is shared among the n - 1 gaps and replaces the passed spacing: 1000
        // available, length 700 and four characters give 100. Text that is too long gets a
        // negative spacing and is squeezed, and a single character stays at the start.
        spacing = n > 1 ? (available - length) / (n - 1) : 0;
    } else {
        const i64 total = (n - 1) * spacing;
        // Alignment 1 moves the line to the far end and 2 centres it. When the text is longer than
        // the room the offset turns negative and the line starts before the box.
        if (align == 1) offset = layoutToMilli(s, available - length - total);
        else if (align == 2) offset = layoutToMilli(s, (available - length - total) / 2);
    }
    if (verticalDir) y += offset;
    else x += offset;

    // 8. Text pen of TrueType text drawn as outlines.
    const int colour = s.colorMode ? r.textColor : 0;
    // Style 0 strokes the glyph outlines and style 5 leaves them unstroked, the same no-outline
    // style the shape drawers use.
    if (s.headerValue600 == 1 && trueTypeFlag == 1 && r.fill != 1)
        device::g_intfunCreatePen(job.device, r.outline == 1 ? 0 : 5, 0, colour, 2, 2);

    // 9 to 11. Place and draw the output characters.
    const bool verticalFace = job.device.verticalFace == 1;
    i64 before = 0;  // sum of the advances of the characters before, extent units
    // Counts output characters while i counts UTF-16 units; spacing goes by the former, so a
    // character of several units gets one gap.
    int index = 0;
    i64 lastX = 0, lastY = 0, lastW = 0, lastH = 0;
    for (int i = 0; i < count; ++index) {
        const int unitsHere = getOutChars(t, i);
        char16_t unit = t[i];
        const bool full = isFullWidth16(unit) == 1;
        i64 w = 0, h = 0;
        GetFontSize2W(job, t + i, 1, &w, &h);
        i64 dx = 0, dy = 0;
        if (fp.pdf) {
            // The vertical class matters only for a full-width character in an embedded vertical
            // face; otherwise 0 is passed and the correction ignores it.
            int cls = full && verticalFace && fp.embedded ? checkVerticalCharW(unit) : 0;
            if (cls == 3) {
                unit = u'\u2502';  // the horizontal bar stands upright in vertical writing
                cls = 0;
            }
            const i64 qh = div((A - L) * h, A + D);
            const CharCorrection16 c =
                correctionFor16(full, verticalFace, fp.embedded == 1, cls, r.rotation, verticalDir, w, h, qh);
            dx = c.dx;
            dy = c.dy;
        }
        const i64 p = index * spacing + 1000 * before;
        // Computed from the running sum each time, so truncation errors do not add up along the
        // line. For p = 2304000 at resolution 600 and zoom 100 this gives 60000 thousandths, or 60
        // device units.
        const i64 along = static_cast<i64>(std::trunc(p / 100.0 * s.resolutionX / 23040 * s.zoom));
        const i64 xline = verticalDir ? x : along + x;
        const i64 yline = verticalDir ? along + y : y;
        auto k = [&](i64 v) { return (v * 1000 / 100 * s.resolutionX / 23040) * s.zoom; };
        const int px = static_cast<int>((xline - k(dx)) / 1000);
        const int py = static_cast<int>((yline - k(dy)) / 1000);
        // The rectangle takes the uncorrected line position, so it does not shift with glyph
        // corrections. Its right and bottom edges come from the last character in the same way.
        if (index == 0 && rect) {
            rect->left = static_cast<std::int32_t>(xline / 1000);
            rect->top = static_cast<std::int32_t>(yline / 1000);
        }
        lastX = xline, lastY = yline, lastW = w, lastH = h;

        if (fp.pdf) {
            if (IsUnicodeGaiji(unit)) drawGaijiUnit(job, px, py, unit, w, h, lift, unitsHere);
            else drawUnitText(job, px, py, unit);
        }
        // The advance uses the size measured before the bar was swapped in, so the replacement
        // does not alter the spacing.
        before += byHeight ? h : w;
        i += unitsHere;
    }
    // A line trimmed to nothing leaves rect unset, which lets the caller tell an empty line from a
    // drawn one even though both return 0.
    if (rect && index > 0) {
        rect->right = static_cast<std::int32_t>(lastX / 1000 + lastW * s.zoom * s.resolutionX / 2304000);
        rect->bottom = static_cast<std::int32_t>(lastY / 1000 + lastH * s.zoom * s.resolutionX / 2304000);
        rect->set = true;
    }
    return 0;
}

}  // namespace rpt::report
