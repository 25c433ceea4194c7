// Feeds arbitrary chart lists and chart definitions to the chart code. Input: one selector byte
// (the chart type), then the data, fonts, axis, series and items lists separated by newlines; the
// whole remainder is also read as a form's chart definition. Charts are laid out and drawn on a
// job without a document, so every drawer runs without output.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>
#include <string_view>
#include <vector>

#include "report/tbgraph.h"

using namespace rpt::report;

namespace {

std::vector<std::string> lines(std::string_view text, std::size_t count) {
    std::vector<std::string> out;
    while (out.size() + 1 < count) {
        const std::size_t nl = text.find('\n');
        if (nl == std::string_view::npos) break;
        out.emplace_back(text.substr(0, nl));
        text.remove_prefix(nl + 1);
    }
    out.emplace_back(text);
    out.resize(count);
    return out;
}

void drawOnJob(RuntimeJob& job, int type, const std::vector<std::string>& l) {
    try {
        GraphInfo info = parseGraphInfo(job, type, 0, 0, 10000, 6000, l[0].c_str(), l[1].c_str(), l[2].c_str(),
                                        l[3].c_str(), l[4].c_str());
        for (const GraphSeries& s : info.series)
            if (s.values.empty()) std::abort();
        DrawGraph(job, info);
    } catch (const std::bad_alloc&) {
        // a chart beyond the value limit is refused this way
    }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    if (size == 0 || size > 65536) return 0;
    const int type = data[0] % 11;
    const std::string_view rest(reinterpret_cast<const char*>(data + 1), size - 1);
    // Lists are C strings: stop each at a zero byte as a caller's string would.
    std::vector<std::string> l = lines(rest, 5);
    for (std::string& s : l) s = s.substr(0, s.find('\0'));

    for (int n = 0; n <= countStr(l[0].c_str()) + 1; n += 1 + n / 8) {
        pickUpNum(l[0].c_str(), n, 2);
        char buf[kGraphFaceMax + 1];
        if (pickUpStr(l[0].c_str(), n, buf, kGraphFaceMax) > kGraphFaceMax) std::abort();
    }

    RuntimeJob job;
    job.header.colorFlag = data[0] >> 7;
    drawOnJob(job, type, l);

    const GraphCall call = buildGraphCall(rest.substr(0, rest.find('\0')));
    drawOnJob(job, call.type, {call.data, call.fonts, call.axis, call.series, call.items});
    return 0;
}
