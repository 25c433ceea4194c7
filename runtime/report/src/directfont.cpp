// The font of the direct text calls: chosen by tbSetFont, chosen again at every page start.
#include "device/fonts.h"
#include "report/calls.h"
#include "text/sj2uni.h"

namespace rpt::report {

int applyFont(RuntimeJob& job, const char* face, int size, int italic, int bold, int widthPercent, int angle) {
    if (italic < 0 || italic > 1 || bold < 0 || bold > 1 || widthPercent < 1 || widthPercent > 1000 || angle < 0 ||
        angle >= 360 || size < 1 || size > 2000)
        return kErrBadArgument;
    const int unit = job.unitX > 0 ? job.unitX : 1000;
    const int height = job.zoom * (size * 200 / unit) / 100;
    const int width = widthPercent * (job.zoom * (size * 100 / unit) / 100) / 100;
    // The face field holds 35 bytes: a longer face is cut there, never inside a double-byte character.
    std::string cut(face ? face : "");
    if (cut.size() > 35) {
        std::size_t end = 0;
        for (std::size_t i = 0; i < cut.size();) {
            const std::size_t n = text::g_intfunIsDBCSLeadByte(static_cast<unsigned char>(cut[i])) ? 2 : 1;
            if (i + n > 35) break;
            i += n;
            end = i;
        }
        cut.resize(end);
    }
    device::g_intfunCreateFont(job.device, height, width, angle * 10, 0, bold ? 700 : 400, italic, 0, 0, 1, 0, 0, 0,
                               0, cut.c_str(), widthPercent, size);
    job.direct.fontFace = cut;
    job.direct.fontSize = size;
    job.direct.widthPercent = widthPercent;
    job.direct.angle = angle;
    job.direct.italic = italic;
    job.direct.bold = bold;
    return kOk;
}

}  // namespace rpt::report

using namespace rpt::report;

RPT_EXPORT int tbSetFont(int handle, const char* face, int size, int italic, int bold, int widthPercent, int angle) {
    return withJob(handle, [&](RuntimeJob& job) {
        if (int r = PageStart(job); r != kOk) return r;
        // The face is converted once here; the page start passes the remembered Shift-JIS face as it is.
        const std::string sjis = toShiftJis(job, face);
        return applyFont(job, sjis.c_str(), size, italic, bold, widthPercent, angle);
    });
}
