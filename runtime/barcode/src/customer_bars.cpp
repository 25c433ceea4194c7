// Bars of the customer barcode: four bar types drawn from the symbol's top edge.
#include <barcode/customer.h>

#include "int_math.h"

#include <array>

namespace rpt::barcode {
namespace {

// Bar-character alphabet and the bars of each character (start and stop have two).
constexpr std::string_view kBarChars = "0123456789-!#$%&+*@<>";
constexpr std::array<std::string_view, 21> kBarPatterns = {
    "144", "114", "132", "312", "123", "141", "321", "213", "231", "411",  // 0 to 9
    "414",                                                                 // -
    "324", "342", "234", "432", "243", "423", "441", "111",                // CC1 to CC8
    "13", "31",                                                            // start, stop
};

}  // namespace

bool customerBars(std::string_view barString, std::vector<CustomerBar>& bars) {
    for (char c : barString) {
        auto index = kBarChars.find(c);
        if (c == '\0' || index == std::string_view::npos) return false;
        for (char b : kBarPatterns[index]) bars.push_back(static_cast<CustomerBar>(b - '0'));
    }
    return true;
}

int drawCustomerBarcode(BarcodeCanvas* canvas, BarcodeDrawParams& params, std::string_view data, std::string* out) {
    const std::int64_t longBar = params.barWidth[0], timing = params.barWidth[1];
    const std::int64_t barWidth = params.barWidth[2], space = params.barWidth[3];
    const std::int64_t semiLong = (longBar - timing) / 2 + timing;
    params.height = params.barWidth[0];

    std::string barString, address;
    int status = csBarcode(barString, address, data);
    if (status != 0) return status;
    if (out) *out = address;

    const std::int64_t barCount = 3 * (static_cast<std::int64_t>(barString.size()) - 2) + 4;
    const std::int64_t total = barCount * barWidth + (barCount - 1) * space;
    const std::int32_t result = clampToInt32(std::max<std::int64_t>(total, 0));
    if (params.drawFlag == 0 || !canvas) return result;

    std::vector<CustomerBar> bars;
    bool complete = customerBars(barString, bars);

    const bool alongX = params.rotation == 0 || params.rotation == 2;
    const bool backwards = params.rotation == 2 || params.rotation == 3;
    std::int64_t p = (alongX ? params.x : params.y) + (backwards ? total : 0);
    for (std::size_t i = 0; i < bars.size(); ++i) {
        // Extent across the bars, measured from the top edge of the upright symbol.
        std::int64_t from = 0, to = longBar;
        switch (bars[i]) {
        case kLongBar: break;
        case kAscender: to = semiLong; break;
        case kDescender: from = longBar - semiLong; break;
        case kTimingBar: from = longBar - semiLong; to = semiLong; break;
        }
        // Where the top edge lies and which way the offsets run in each rotation.
        std::int64_t a, b;
        switch (params.rotation) {
        case 0: a = params.y + from; b = params.y + to; break;
        case 2: a = params.y + longBar - to; b = params.y + longBar - from; break;
        case 1: a = params.x + longBar - to; b = params.x + longBar - from; break;
        default: a = params.x + from; b = params.x + to; break;
        }
        std::int64_t far = backwards ? p - barWidth : p + barWidth;
        std::int32_t alongLow = clampToInt32(std::min(p, far));
        std::int32_t alongLength = clampToInt32(std::max(p, far) - std::min(p, far));
        std::int32_t acrossLow = clampToInt32(std::min(a, b));
        std::int32_t acrossLength = clampToInt32(std::max(a, b) - std::min(a, b));
        if (alongX)
            canvas->fillRect(alongLow, acrossLow, alongLength, acrossLength);
        else
            canvas->fillRect(acrossLow, alongLow, acrossLength, alongLength);
        p = backwards ? far - space : far + space;
    }
    return complete ? result : -1;
}

}  // namespace rpt::barcode
