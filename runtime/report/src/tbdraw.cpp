// tbDrawForm and the direct shape calls.
#include <cstdlib>

#include "device/device.h"
#include "pdf/pdffunc.h"
#include "report/calls.h"
#include "report/draw.h"
#include "report/drawers.h"
#include "report/units.h"

namespace rpt::report {
namespace {

using device::tagPPoint;

// A point after zoom, offsets and resolution have been applied, as place returns it.
struct DevicePoint {
    int x, y;
};

// The position rule of the direct calls: 0.01 mm on the form to device units.
DevicePoint place(const RuntimeJob& job, int x, int y) {
    return {transformX(job, mmtotp(x)), transformY(job, mmtotp(y))};
}

// Sets the writer's pen and fill for a direct shape from the remembered settings.
void prepareShape(RuntimeJob& job) {
    // Other devices draw with the pen and pattern that setLong gave them when the setting was
    // made. The PDF writer is set directly before each shape, so that drawing done in between
    // cannot leave its own pen behind.
    if (job.deviceKind != kDevicePdf) return;
    auto* w = job.device.writer;
    if (job.direct.outline == 1) {
        pdf::PdfLib_set_LineCap(w, 0);
        pdf::PdfLib_set_LineWidth(w, mmtopx(job.direct.lineWidth, job.resolutionX));
        pdf::PdfLib_set_LineStyle(w, job.direct.penStyle);
    } else {
        // Style 5 is the pen that draws nothing, the same as kNullPen in tbbarcode.cpp, so the
        // shape is filled only.
        pdf::PdfLib_set_LineStyle(w, 5);
    }
    pdf::PdfLib_set_FillPattern(w, job.direct.fillPattern);
    pdf::PdfLib_set_BackMode(w, job.direct.backMode);
    pdf::PdfLib_set_ForeColor(w, job.direct.foreColor);
    pdf::PdfLib_set_BackColor(w, job.direct.backColor);
}

// After a direct shape without outline the device pen is put back to a plain one.
void finishShape(RuntimeJob& job) {
    // Once prepareShape has run, the shape functions keep errors in a result variable instead of
    // returning early, so that this step is always reached.
    if (job.direct.outline == 0) device::g_intfunCreatePen(job.device, 0, 0, 0, 0, 0);
}

// Draws the loaded form in one of three modes. Text failures are noted on the device during
// drawing and looked at only at the end, so an error about a character or font does not mean that
// the page stayed empty.
int drawForm(RuntimeJob& job, int mode) {
    // Cleared before anything else, so that the failure a caller reads afterwards belongs to this
    // call and not to an earlier one.
    job.device.textFailure = 0;
    job.device.failingChar = 0;
    job.device.failingFont.clear();
    if (mode < 1 || mode > 3) return kErrBadArgument;
    job.drawMode = mode;
    if (int r = PageStart(job); r != kOk) return r;
    // Calculated fields must have their values before the objects are drawn.
    computeCalculatedFields(job);
    zevDrawAllObj(job);
    // A character failure takes precedence when a font failure was noted as well.
    if (job.device.textFailure == -1) return kErrCharacter;
    if (!job.device.failingFont.empty()) return kErrFont;
    return kOk;
}

int drawBox(RuntimeJob& job, int x1, int y1, int x2, int y2, int radius, int bits) {
    if (int r = PageStart(job); r != kOk) return r;
    prepareShape(job);
    const DevicePoint lt = place(job, x1, y1), rb = place(job, x2, y2);
    int result = kOk;
    // Without a radius or a chosen corner the box is a plain rectangle. Its far corner is passed
    // one unit further out, while the rounded box gets the corner unchanged.
    if (bits == 0 || radius == 0) {
        if (!device::g_intfunRectangle(job.device, lt.x, lt.y, rb.x + 1, rb.y + 1)) result = -54;
    } else {
        // The radius is cut to the shorter side: 2500 on a box 3000 wide and 2000 high becomes
        // 2000.
        const int r = std::min({radius, y2 - y1, x2 - x1});
        // Zoom is a percentage, so 100 pixels at zoom 50 give 50; the product is formed in 64 bits
        // to avoid overflow.
        const int c = static_cast<int>(int64_t{mmtopx(r, job.resolutionX)} * job.zoom / 100);
        result = drawRoundedBox(job, lt.x, lt.y, rb.x, rb.y, c, bits);
    }
    finishShape(job);
    return result;
}

int drawEllipse(RuntimeJob& job, int x1, int y1, int x2, int y2) {
    if (int r = PageStart(job); r != kOk) return r;
    prepareShape(job);
    const DevicePoint lt = place(job, x1, y1), rb = place(job, x2, y2);
    const int result = device::g_intfunEllipse(job.device, lt.x, lt.y, rb.x, rb.y) ? kOk : -59;
    finishShape(job);
    return result;
}

// Draws an arc (kind 1), a pie (2) or a chord (3) of the ellipse inside the box; the two further
// points mark its start and end and go through the same transform as the corners.
int drawArc(RuntimeJob& job, int x1, int y1, int x2, int y2, int xs, int ys, int xe, int ye, int kind) {
    if (int r = PageStart(job); r != kOk) return r;
    prepareShape(job);
    const DevicePoint lt = place(job, x1, y1), rb = place(job, x2, y2);
    const DevicePoint s = place(job, xs, ys), e = place(job, xe, ye);
    int result = kOk;
    switch (kind) {
        case 1: result = device::g_intfunArc(job.device, lt.x, lt.y, rb.x, rb.y, s.x, s.y, e.x, e.y) ? kOk : -60; break;
        case 2: result = device::g_intfunPie(job.device, lt.x, lt.y, rb.x, rb.y, s.x, s.y, e.x, e.y) ? kOk : -60; break;
        case 3: result = device::g_intfunChord(job.device, lt.x, lt.y, rb.x, rb.y, s.x, s.y, e.x, e.y) ? kOk : -60; break;
        // An unknown kind is found only here, so the page has been started by then and the pen
        // still has to be put back.
        default: result = kErrBadArgument; break;
    }
    finishShape(job);
    return result;
}

// The next number of a point list: the characters up to the next comma, at most 10 of them.
// Longer numbers are refused rather than cut.
bool nextNumber(const std::string& text, std::size_t& pos, long& value) {
    const std::size_t end = std::min(text.find(',', pos), text.size());
    const std::string digits = text.substr(pos, end - pos);
    // Moves past the comma, or stays at the end of the text. An empty entry reads as 0, since
    // strtol finds no digits.
    pos = end < text.size() ? end + 1 : end;
    // A minus sign counts as one of the ten characters, so -1234567890, with eleven, is refused.
    if (digits.size() > 10) return false;
    char* stop = nullptr;
    value = std::strtol(digits.c_str(), &stop, 10);
    return value >= INT32_MIN && value <= INT32_MAX;
}

int drawPolygon(RuntimeJob& job, int closed, int straight, const char* pointText) {
    if (int r = PageStart(job); r != kOk) return r;
    const std::string text = toShiftJis(job, pointText);
    prepareShape(job);
    int result = kOk;
    const std::size_t commas = static_cast<std::size_t>(std::count(text.begin(), text.end(), ','));
    // Numbers are taken in pairs: 6 commas mean 7 numbers, so 3 points are read and the last
    // number is ignored.
    const std::size_t n = (commas + 1) / 2;
    std::vector<Pt> pts;
    // At least three points are required, even for an open line.
    if (straight > 1 || closed > 1 || straight < 0 || closed < 0 || n < 3) {
        result = kErrBadArgument;
    } else {
        std::size_t pos = 0;
        for (std::size_t k = 0; k < n && result == kOk; ++k) {
            long x = 0, y = 0;
            // After a bad number the point is still added, but the loop ends and the result keeps
            // the list from being drawn.
            if (!nextNumber(text, pos, x) || !nextNumber(text, pos, y)) result = kErrBadArgument;
            const DevicePoint p = place(job, static_cast<int>(x), static_cast<int>(y));
            pts.push_back({p.x, p.y});
        }
    }
    auto toDevice = [](const std::vector<Pt>& list) {
        std::vector<tagPPoint> out(list.size());
        for (std::size_t i = 0; i < list.size(); ++i) out[i] = {static_cast<int>(list[i].x), static_cast<int>(list[i].y)};
        return out;
    };
    if (result == kOk) {
        if (straight == 1) {
            const auto dev = toDevice(pts);
            if (closed == 1) result = device::g_intfunPolygon(job.device, dev.data(), static_cast<int>(dev.size())) ? kOk : -61;
            else result = device::g_intfunPolyline(job.device, dev.data(), static_cast<int>(dev.size())) ? kOk : -62;
        } else if (closed == 0) {
            // The given points become Bezier points first. The open curve is then stroked on its
            // own, with no fill.
            const auto dev = toDevice(openCurvePoints(pts, false));
            result = device::g_intfunPolyBezier(job.device, dev.data(), static_cast<int>(dev.size())) ? kOk : -63;
            if (result == kOk) device::g_intfunStroke(job.device);
        } else {
            const auto dev = toDevice(closedCurvePoints(pts, false));
            // The closed curve is recorded as a path so that its outline and its inside can be
            // painted together.
            device::g_intfunBeginPath(job.device);
            device::g_intfunPolyBezier(job.device, dev.data(), static_cast<int>(dev.size()));
            device::g_intfunEndPath(job.device);
            device::g_intfunStrokeAndFillPath(job.device);
        }
    }
    finishShape(job);
    return result;
}

}  // namespace

// Lets other code that already has the job draw the form without a handle.
int drawFormForSections(RuntimeJob& job, int mode) { return drawForm(job, mode); }

}  // namespace rpt::report

using namespace rpt::report;

RPT_EXPORT int tbDrawForm(int handle, int mode) {
    return withJob(handle, [&](RuntimeJob& job) { return drawForm(job, mode); });
}

RPT_EXPORT int tbDrawLine(int handle, int x1, int y1, int x2, int y2) {
    return withJob(handle, [&](RuntimeJob& job) {
        // A line uses the device's current pen as it is, without prepareShape or finishShape, so
        // the outline setting has no effect on it.
        if (int r = PageStart(job); r != kOk) return r;
        const auto a = place(job, x1, y1), b = place(job, x2, y2);
        rpt::device::g_intfunDrawLine(job.device, a.x, a.y, b.x, b.y);
        return static_cast<int>(kOk);
    });
}

RPT_EXPORT int tbDrawBox(int handle, int x1, int y1, int x2, int y2, int radius, int bits) {
    return withJob(handle, [&](RuntimeJob& job) { return drawBox(job, x1, y1, x2, y2, radius, bits); });
}

RPT_EXPORT int tbDrawEllipse(int handle, int x1, int y1, int x2, int y2) {
    return withJob(handle, [&](RuntimeJob& job) { return drawEllipse(job, x1, y1, x2, y2); });
}

RPT_EXPORT int tbDrawArc(int handle, int x1, int y1, int x2, int y2, int xs, int ys, int xe, int ye, int kind) {
    return withJob(handle, [&](RuntimeJob& job) { return drawArc(job, x1, y1, x2, y2, xs, ys, xe, ye, kind); });
}

// The points are one text of alternating x and y in 0.01 mm, such as 0,0,1000,0,1000,500 for a
// triangle.
RPT_EXPORT int tbDrawPolygon(int handle, int closed, int straight, const char* points) {
    return withJob(handle, [&](RuntimeJob& job) { return drawPolygon(job, closed, straight, points); });
}
