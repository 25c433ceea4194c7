// Direct text of the C interface: a text laid out in a box with the font chosen by tbSetFont,
// through the same layout as the form's text objects.
#include <algorithm>
#include <cstring>

#include "device/device.h"
#include "pdf/pdffunc.h"
#include "report/calls.h"
#include "report/drawtext.h"
#include "report/drawtext2w.h"
#include "report/units.h"
#include "text/utf.h"
#include "text/uni2sj.h"

namespace rpt::report {
namespace {

using namespace rpt::model;

struct TextBoxArgs {
    int x1, y1, x2, y2, spacing1, spacing2, align, direction, lines, kinsoku, wordWrap;
};

bool argumentsValid(const TextBoxArgs& a) {
    // Negative codes are refused as well: no layout mode has one.
    // A box corner beyond any page is refused: the box's size would not fit the layout's ints.
    return a.align >= 0 && a.align <= 3 && a.direction >= 0 && a.direction <= 3 && a.lines >= 0 && a.lines <= 2 &&
           a.kinsoku >= 0 && a.kinsoku <= 1 && a.wordWrap >= 0 && a.wordWrap <= 1 && onPageMm100(a.x1) &&
           onPageMm100(a.y1) && onPageMm100(a.x2) && onPageMm100(a.y2) && onPageMm100(a.spacing1) &&
           onPageMm100(a.spacing2);
}

// The record that describes a direct text to the layout. Before any tbSetFont the remembered
// values are unset and the record takes those of the device's default font (10 points, 100%).
Text2Record directTextRecord(const RuntimeJob& job, const TextBoxArgs& a, int length) {
    Text2Record r{};
    const DirectDrawing& f = job.direct;
    r.backMode = 1;
    r.fill = 1;
    r.align = static_cast<i16>(a.align);
    r.widthRatio = static_cast<i16>(f.widthPercent >= 1 ? f.widthPercent : 100);
    r.rotation = static_cast<i16>(f.angle >= 0 ? f.angle : 0);
    r.direction = static_cast<i16>(a.direction);
    r.fontSize = static_cast<i16>(f.fontSize >= 1 ? f.fontSize : 100);
    r.textLength = static_cast<i16>(std::min(length, kMaxChainText));
    r.linePitch = static_cast<u8>(a.spacing2 + 128);
    r.charPitch = static_cast<u8>(a.spacing1 + 128);
    r.bold = static_cast<u8>(f.bold == 1 ? 1 : 0);
    r.italic = static_cast<u8>(f.italic == 1 ? 1 : 0);
    r.kinsoku = static_cast<u8>(a.kinsoku);
    r.wordWrap = static_cast<u8>(a.wordWrap);
    r.lineFeed = static_cast<u8>(a.lines);
    const i32 left = mmtotp(a.x1), top = mmtotp(a.y1);
    r.x = left;
    r.y = top;
    r.width = mmtotp(a.x2) - left;
    r.height = mmtotp(a.y2) - top;
    return r;
}

TextCall directCall(const RuntimeJob& job, int align) {
    TextCall call;
    call.atFace = !job.direct.fontFace.empty() && job.direct.fontFace[0] == '@';
    call.alignment = align;
    return call;
}

// Runs the layout with the writer's fill pattern at 1 and a transparent background, then puts
// both back.
template <typename Layout>
void withPlainTextFill(RuntimeJob& job, Layout&& layout) {
    auto& d = job.device;
    const bool pdf = job.deviceKind == kDevicePdf && d.writer;
    const int savedFill = pdf ? pdf::PdfLib_get_FillPattern(d.writer) : 0;
    const int savedMode = device::g_intfunGetBkMode(d);
    if (pdf) pdf::PdfLib_set_FillPattern(d.writer, 1);
    device::g_intfunSetBkMode(d, 1);
    layout();
    if (pdf) pdf::PdfLib_set_FillPattern(d.writer, savedFill);
    device::g_intfunSetBkMode(d, savedMode);
}

int drawTextW(RuntimeJob& job, const TextBoxArgs& a, const char16_t* units) {
    if (!argumentsValid(a) || !units) return kErrBadArgument;
    if (int r = PageStart(job); r != kOk) return r;
    const std::u16string text(units);
    const Text2Record record = directTextRecord(job, a, static_cast<int>(std::min<std::size_t>(text.size(), 32767)));
    withPlainTextFill(job, [&] { DrawMultiLine2W(job, job.draw, record, 1, text.c_str(), a.align); });
    return kOk;
}

int drawText(RuntimeJob& job, const TextBoxArgs& a, const char* text) {
    if (!text) return kErrBadArgument;
    if (job.charCode == kUtf8) {
        const std::u16string units = text::utf8ToUtf16(text);
        return drawTextW(job, a, units.c_str());
    }
    if (!argumentsValid(a)) return kErrBadArgument;
    if (int r = PageStart(job); r != kOk) return r;
    const std::string sjis = toShiftJis(job, text);
    const Text2Record record = directTextRecord(job, a, static_cast<int>(std::min<std::size_t>(sjis.size(), 32767)));
    withPlainTextFill(job, [&] { DrawMultiLine2(job, job.draw, record, 1, sjis.c_str(), directCall(job, a.align)); });
    return kOk;
}

}  // namespace

int tbDrawTextW(int handle, int x1, int y1, int x2, int y2, int spacing1, int spacing2, int align, int direction,
                int lines, int kinsoku, int wordWrap, const char16_t* text) {
    return withJob(handle, [&](RuntimeJob& job) {
        return drawTextW(job, {x1, y1, x2, y2, spacing1, spacing2, align, direction, lines, kinsoku, wordWrap}, text);
    });
}

}  // namespace rpt::report

using namespace rpt::report;

RPT_EXPORT int tbDrawText(int handle, int x1, int y1, int x2, int y2, int spacing1, int spacing2, int align,
                          int direction, int lines, int kinsoku, int wordWrap, const char* text) {
    return withJob(handle, [&](RuntimeJob& job) {
        return drawText(job, {x1, y1, x2, y2, spacing1, spacing2, align, direction, lines, kinsoku, wordWrap}, text);
    });
}
