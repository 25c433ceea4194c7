// Lays out random bytes as Shift-JIS text in a text record of random box, font size, direction,
// line mode, columns, spacing and indent, through both layout generations, on a job without a
// document (characters are measured with the built-in metrics and drawn nowhere).
#include <cstdint>
#include <cstring>
#include <string>

#include "device/fonts.h"
#include "report/drawtext.h"

using namespace rpt::report;

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    constexpr std::size_t kHead = 40;
    if (size < kHead) return 0;
    RuntimeJob job;
    rpt::device::m_subInitFontInfo(job.device);
    job.device.size = 100;
    job.device.pitch = 100;
    refreshDrawState(job);
    // Line-start and line-end lists from the input: "。" and "（" plus two random bytes each.
    std::memcpy(job.draw.headList, "\x81\x42", 2);
    job.draw.headList[2] = static_cast<char>(data[38]);
    job.draw.headListLength = 3;
    std::memcpy(job.draw.tailList, "\x81\x69", 2);
    job.draw.tailList[2] = static_cast<char>(data[39]);
    job.draw.tailListLength = 3;

    rpt::model::Text2Record r{};
    auto i32at = [&](std::size_t at) {
        std::int32_t v;
        std::memcpy(&v, data + at, 4);
        return v;
    };
    auto i16at = [&](std::size_t at) {
        std::int16_t v;
        std::memcpy(&v, data + at, 2);
        return v;
    };
    r.x = i32at(0) % 20000;
    r.y = i32at(4) % 20000;
    r.width = i32at(8);
    r.height = i32at(12);
    r.fontSize = i16at(16);
    r.widthRatio = i16at(18);
    r.rotation = i16at(20);
    r.direction = static_cast<std::int16_t>(data[22] % 5);
    r.align = static_cast<std::int16_t>(data[23] % 5);
    r.linePitch = data[24];
    r.charPitch = data[25];
    r.underline = data[26];
    r.strikeOut = data[27];
    r.kinsoku = data[28] & 1;
    r.wordWrap = data[29] & 1;
    r.lineFeed = data[30] % 6;
    r.columns = data[31] % 7;
    r.columnGap = data[32];
    r.indent = i16at(33);
    r.lineDistance = i16at(35);
    r.fineX = static_cast<std::int8_t>(data[37]);
    const std::string text(reinterpret_cast<const char*>(data + kHead), size - kHead);
    std::string cut = text;
    terminateText(cut);
    TextCall call;
    call.alignment = r.align;
    DrawMultiLine2(job, job.draw, r, 1, cut.c_str(), call);
    DrawMultiLine(job, job.draw, reinterpret_cast<const rpt::model::TextRecord&>(r), 1, cut.c_str(), call);
    return 0;
}
