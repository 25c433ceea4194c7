// Barcodes on the job's page: the canvas the barcode drawers paint on, the context they read
// from the job, and the exported call.
#include "report/barcodes.h"

#include <cstdint>
#include <cstring>

#include "barcode/barcode.h"
#include "device/device.h"
#include "pdf/pdffunc.h"
#include "report/calls.h"
#include "report/pictures.h"
#include "report/units.h"

namespace rpt::report {
namespace {

// Paints the drawers' bars and modules with the device's current (black) brush, no pen.
class JobCanvas : public barcode::BarcodeCanvas {
public:
    explicit JobCanvas(RuntimeJob& job) : job_(job) {}

    void fillRect(std::int32_t x, std::int32_t y, std::int32_t w, std::int32_t h) override {
        // A bar whose far edge lies beyond the int range is on no page.
        const std::int64_t right = std::int64_t{x} + w, bottom = std::int64_t{y} + h;
        if (right > INT32_MAX || bottom > INT32_MAX || right < INT32_MIN || bottom < INT32_MIN) return;
        device::g_intfunRectangle(job_.device, x, y, static_cast<std::int32_t>(right), static_cast<std::int32_t>(bottom));
    }

    void drawMonoPicture(std::string_view name, std::span<const std::uint8_t> rows, std::int32_t columns,
                         std::int32_t rowCount, std::int32_t x, std::int32_t y, std::int32_t w,
                         std::int32_t h) override {
        drawMonoBitmap(job_, std::string(name), rows, columns, rowCount, x, y, w, h);
    }

private:
    RuntimeJob& job_;
};

// Bars and modules are filled only: any outline, even a zero-width one, makes a bar a device
// pixel wider than its width on viewers and printers.
constexpr int kNullPen = 5;

struct SavedPen {
    int style = 0, width = 0, color = 0, join = 0, cap = 0;
};

}  // namespace

int drawBarcodeOnJob(RuntimeJob& job, std::int32_t x, std::int32_t y, std::int32_t height, const char* options,
                     std::int32_t charGap, std::int32_t type, std::int32_t checkDigit, std::int32_t rotation,
                     const char* sjisData, std::string* out, std::int32_t* widthTwips) {
    JobCanvas canvas(job);
    barcode::BarcodeContext ctx;
    ctx.zoom = job.zoom;
    ctx.dpi = job.resolutionX;
    ctx.outputMode = job.outputMode;
    ctx.labelOffsetX = job.labelOffsetX;
    ctx.labelOffsetY = job.labelOffsetY;
    ctx.offsetX = job.offsetX;
    ctx.offsetY = job.offsetY;
    ctx.originX = job.originX;
    ctx.originY = job.originY;
    ctx.canvas = &canvas;
    ctx.imageCount = job.imageCount;
    ctx.startPage = [&job] { return PageStart(job); };
    SavedPen saved;
    ctx.selectBarcodePen = [&job, &saved] {
        if (job.deviceKind == kDevicePdf) {
            // The writer gets the bar pen directly, whatever the device's cache says.
            auto* w = job.device.writer;
            pdf::PdfLib_set_LineCap(w, 2);
            pdf::PdfLib_set_LineJoin(w, 2);
            pdf::PdfLib_set_ForeColor(w, 0);
            pdf::PdfLib_set_LineWidth(w, 0);
            pdf::PdfLib_set_LineStyle(w, kNullPen);
            pdf::PdfLib_set_FillPattern(w, 1);
        }
        device::g_intfunGetPen(job.device, &saved.style, &saved.width, &saved.color, &saved.join, &saved.cap);
        device::g_intfunCreatePen(job.device, kNullPen, 0, 0, 2, 2);
        device::g_intfunPatternSet(job.device, 1, 0, 0);
    };
    ctx.restorePen = [&job, &saved] {
        device::g_intfunCreatePen(job.device, saved.style, saved.width, saved.color, saved.join, saved.cap);
    };
    const int result = barcode::zevDrawBarcode(&ctx, x, y, height, options, charGap, type, checkDigit, rotation,
                                               sjisData, out, widthTwips, 1);
    job.imageCount = ctx.imageCount;
    return result;
}

namespace {

int drawBarcodeCall(RuntimeJob& job, int x, int y, int height, const char* options, int charGap, int type,
                    int checkDigit, int rotation, const char* data, char* out) {
    if (!data) return kErrBadArgument;
    if (type >= 1 && type <= 10 && !out) return kErrBadArgument;
    // Position, height and gap beyond any page are refused before the drawers add them up.
    if (!onPageMm100(x) || !onPageMm100(y) || !onPageMm100(height) || !onPageMm100(charGap)) return kErrBadArgument;
    const std::string sjis = toShiftJis(job.charCode, data);
    std::string text;
    std::int32_t width = 0;
    const int r = drawBarcodeOnJob(job, x, y, height, options, charGap, type, checkDigit, rotation, sjis.c_str(),
                                   &text, &width);
    if (text.size() > barcode::kCallerTextLimit) text.resize(barcode::kCallerTextLimit);
    if (out) {
        const bool convert = job.charCode != kShiftJis && !job.rawText;
        // In UTF-8 jobs the text handed back fits 100 bytes with its terminator.
        const std::string back = convert ? fromShiftJis(job, text, 99) : text;
        std::memcpy(out, back.c_str(), back.size() + 1);
    }
    return r >= 0 ? kOk : r;
}

}  // namespace

}  // namespace rpt::report

using namespace rpt::report;

RPT_EXPORT int tbDrawBarcode(int handle, int x, int y, int height, const char* options, int charGap, int type,
                             int checkDigit, int rotation, const char* data, char* out) {
    return rpt::guarded<int>(kErrBadArgument, kErrMemory, [&]() -> int {
        const JobHold hold = holdJob(handle);
        // A handle that names no job is the barcode call's "null job".
        if (!hold) return rpt::barcode::kBarcodeNoJob;
        return drawBarcodeCall(*hold.job(), x, y, height, options, charGap, type, checkDigit, rotation, data, out);
    });
}
