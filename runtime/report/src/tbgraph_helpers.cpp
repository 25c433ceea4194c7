// Drawing helpers of charts: fonts, pens and brushes, point marks, angles and the device calls.
#include <algorithm>
#include <climits>
#include <cmath>
#include <cstdlib>
#include <vector>

#include "device/device.h"
#include "device/fonts.h"
#include "pdf/pdffunc.h"
#include "pdf/tbfont.h"
#include "report/tbgraph.h"
#include "text/sj2uni.h"

namespace rpt::report {

// Puts chart shapes, text, fonts and pens onto a job's device and turns chart angles into offsets.
// Coordinates stay 64-bit until they are clamped here to half the int range, so a huge value
// saturates instead of wrapping and the difference of two clamped values still fits an int. On a
// PDF job with a writer, text and brushes go straight to the writer, and `known` flags are then
// cleared so that the device does not rely on stale state. For angles, grpQuadrant runs first and
// its result selects the formula in grpCos and grpSin.
int grpClamp(std::int64_t v) { return static_cast<int>(std::clamp<std::int64_t>(v, INT_MIN / 2, INT_MAX / 2)); }

void grpRectangle(RuntimeJob& job, std::int64_t l, std::int64_t t, std::int64_t r, std::int64_t b) {
    device::g_intfunRectangle(job.device, grpClamp(l), grpClamp(t), grpClamp(r), grpClamp(b));
}

void grpLine(RuntimeJob& job, std::int64_t x1, std::int64_t y1, std::int64_t x2, std::int64_t y2) {
    device::g_intfunDrawLine(job.device, grpClamp(x1), grpClamp(y1), grpClamp(x2), grpClamp(y2));
}

GraphTextSize grpMeasure(RuntimeJob& job, std::string_view text) {
    device::TextSize s;
    device::g_intfunGetTextExtentPoint32Dpi(job.device, job.resolutionX, text.data(), static_cast<int>(text.size()),
                                            &s);
    return {s.cx, s.cy};
}

void grpTextOut(RuntimeJob& job, std::int64_t x, std::int64_t y, std::string_view text) {
    if (text.empty()) return;
    auto& d = job.device;
    if (job.deviceKind != kDevicePdf || !d.writer) {
        device::g_intfunTextOut(d, job.resolutionX, grpClamp(x), grpClamp(y), 0, 0, text.data(),
                                static_cast<int>(text.size()));
        return;
    }
    // Each character at its own measured width in device units, in one solid, unoutlined string.
    std::vector<int> advances(text.size(), 0);
    for (std::size_t i = 0; i < text.size();) {
        // A lead byte takes the next byte with it; the pair's width is stored at the first byte
        // and the second keeps advance 0. A lead byte that ends the text counts as a single
        // character.
        const std::size_t n =
            (text::g_intfunIsDBCSLeadByte(static_cast<unsigned char>(text[i])) && i + 1 < text.size()) ? 2 : 1;
        advances[i] = static_cast<int>(grpMeasure(job, text.substr(i, n)).w);
        i += n;
    }
    pdf::PdfLib_DrawString(d.writer, grpClamp(x), grpClamp(y), 0, 0, text.data(), static_cast<int>(text.size()),
                           advances.data());
    d.known.fill = false;  // the string is drawn with a solid fill behind the device's cache
}

int grpCreateFont(RuntimeJob& job, int which, const GraphInfo& info, const GraphLayout& layout) {
    const std::string* face = nullptr;
    std::int64_t size = 0;
    switch (which) {
        case kGraphLegendFont:
            if (!layout.legendFontOn) return 0;
            face = &info.legendFace;
            size = info.legendSize;
            break;
        case kGraphScaleFont:
            if (!layout.scaleFontOn) return 0;
            face = &info.scaleFace;
            size = info.scaleSize;
            break;
        case kGraphNameFont:
            if (!layout.nameFontOn) return 0;
            face = &info.nameFace;
            size = info.nameSize;
            break;
        default: return 0;
    }
    // The zoomed size is cut to a whole number before the dpi is applied: size 9 at zoom 75 gives
    // 6, at 600 dpi s is 3600, and the two sizes passed on are 50 and 25.
    const std::int64_t s = (size * info.zoom / 100) * info.dpi;
    device::g_intfunCreateFont(job.device, grpClamp(s / 72), grpClamp(s / 144), 0, 0, 400, 0, 0, 0, 1, 0, 0, 0, 0,
                               face->c_str(), 100, grpClamp(size * 10));
    return 0;
}

int grpCreatePen(RuntimeJob& job, int style, int color) {
    device::g_intfunCreatePen(job.device, style, 0, color, 2, 2);
    return 0;
}

int GetBrush(RuntimeJob& job, int fill, int color) {
    device::g_intfunPatternSet(job.device, fill, color, 0);
    return 1;
}

int grpCreateBrs(RuntimeJob& job, int fill, int color) {
    auto& d = job.device;
    if (job.deviceKind != kDevicePdf || !d.writer) {
        GetBrush(job, fill, color);
        return 0;
    }
    // On the writer, fill 12 becomes fill 1 with colour 0, so the caller's colour is dropped; the
    // device branch above passes both on unchanged.
    if (fill == 12) {
        fill = 1;
        color = 0;
    }
    pdf::PdfLib_set_ForeColor(d.writer, color);
    pdf::PdfLib_set_FillPattern(d.writer, fill);
    // The writer's colour and fill changed behind the device's cache: the next pen, brush or text
    // colour must reach the writer again.
    d.known.pen = d.known.fill = d.known.textColor = false;
    return 0;
}

void grpBeginOutlinePass(RuntimeJob& job, int lineStyle, int color) {
    grpCreatePen(job, lineStyle, color);
    if (job.device.writer) pdf::PdfLib_set_FillPattern(job.device.writer, 0);
    job.device.known.fill = false;
}

int grpDrawPointZukei(RuntimeJob& job, std::int64_t x, std::int64_t y, std::int64_t size, int kind, int backColor,
                      int foreColor, int fill) {
    // Returns before the pen is touched. For other kinds the pen is saved and restored, but the
    // brush, background mode and background colour stay as set here, so a caller must set its own
    // again before drawing further shapes.
    if (kind == 0) return 0;
    auto& d = job.device;
    int style = 0, width = 0, color = 0, join = 0, cap = 0;
    device::g_intfunGetPen(d, &style, &width, &color, &join, &cap);
    device::g_intfunCreatePen(d, 0, 1, 0, 2, 2);
    GetBrush(job, 1, 0);
    device::g_intfunSetBkMode(d, 2);
    device::g_intfunSetBkColor(d, backColor);
    grpCreatePen(job, 0, foreColor);
    grpCreateBrs(job, fill, foreColor);
    const std::int64_t h = size / 2;
    auto polygon = [&](std::initializer_list<std::pair<std::int64_t, std::int64_t>> pts) {
        device::tagPPoint p[4];
        int n = 0;
        for (const auto& [px, py] : pts) p[n++] = {grpClamp(px), grpClamp(py)};
        device::g_intfunPolygon(d, p, n);
    };
    // y grows downward, so kind 3 points up, kind 4 points down and kind 5 is a diamond. A size of
    // 7 gives h = 3, a mark 6 across.
    switch (kind) {
        case 1: grpRectangle(job, x - h, y - h, x + h, y + h); break;
        case 2: device::g_intfunEllipse(d, grpClamp(x - h), grpClamp(y - h), grpClamp(x + h), grpClamp(y + h)); break;
        case 3: polygon({{x, y - h}, {x - h, y + h}, {x + h, y + h}}); break;
        case 4: polygon({{x - h, y - h}, {x, y + h}, {x + h, y - h}}); break;
        case 5: polygon({{x, y - h}, {x - h, y}, {x, y + h}, {x + h, y}}); break;
        default: break;
    }
    device::g_intfunCreatePen(d, style, width, color, join, cap);
    return 0;
}

// ---- Angles ------------------------------------------------------------------------------------------

namespace {
const double kPi = std::strtod("3.1415926535", nullptr);
double radians(std::int64_t degrees) { return static_cast<double>(degrees) * kPi / 180.0; }
std::int64_t truncated(double v) {
    // The negated range test also catches NaN, which fails both comparisons; converting NaN or an
    // out-of-range double to an integer is undefined.
    if (!(v > -9.0e18 && v < 9.0e18)) return 0;
    return static_cast<std::int64_t>(v);
}
}  // namespace

// Angles run clockwise from the top, while quadrants are numbered counter-clockwise from the upper
// right: 120 degrees is in quadrant 4. An angle outside 0 to 360 keeps the previous quadrant, so
// loops carry the result along.
int grpQuadrant(std::int64_t angle, int previous) {
    if (angle >= 0 && angle <= 90) return 1;
    if (angle >= 91 && angle <= 180) return 4;
    if (angle >= 181 && angle <= 270) return 3;
    if (angle >= 271 && angle <= 360) return 2;
    return previous;
}

// Horizontal offset, positive to the right. 90 - angle gives the usual mathematical angle, with
// 360 added outside quadrant 1 to keep it from going negative: 120 degrees becomes 330, and r =
// 1000 gives 866.
std::int64_t grpCos(std::int64_t angle, std::int64_t r, int quadrant) {
    const double rd = static_cast<double>(r);
    switch (quadrant) {
        case 1: return truncated(rd * std::cos(radians(90 - angle)));
        case 2:
        case 3:
        case 4: return truncated(rd * std::cos(radians(450 - angle)));
        default: return r;
    }
}

// Vertical offset, positive downward: quadrants 1 and 2 are negated, 3 and 4 made positive. For
// 120 degrees and r = 1000 the sine of 330 is -0.5, so the result is 500.
std::int64_t grpSin(std::int64_t angle, std::int64_t r, int quadrant) {
    const double rd = static_cast<double>(r);
    switch (quadrant) {
        case 1: return -truncated(rd * std::sin(radians(90 - angle)));
        case 2: return -truncated(rd * std::sin(radians(450 - angle)));
        case 3:
        case 4: return std::llabs(truncated(rd * std::sin(radians(450 - angle))));
        default: return 0;
    }
}

}  // namespace rpt::report
