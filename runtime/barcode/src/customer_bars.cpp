// Bars of the customer barcode: four bar types drawn from the symbol's top edge.
#include <barcode/customer.h>

#include "int_math.h"

#include <array>
#include <cstdlib>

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

// A length in 0.01 mm on the device, rounded to the nearest unit (half away from zero).
std::int64_t roundedToDevice(std::int64_t mm100, const BarcodeDrawParams& params) {
    const std::int64_t scaled = roundedMulDiv(std::abs(mm100), std::int64_t{params.zoom} * params.dpi, 254000);
    return mm100 < 0 ? -scaled : scaled;
}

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
    // Sizes in 0.01 mm: long bar, timing bar, bar width, space; the semi-long bar between them.
    const std::int64_t longMm = params.barWidth[0], timingMm = params.barWidth[1];
    const std::int64_t pitchMm = std::int64_t{params.barWidth[2]} + params.barWidth[3];
    const std::int64_t semiLongMm = (longMm - timingMm) / 2 + timingMm;
    const std::int64_t longBar = roundedToDevice(longMm, params);
    const std::int64_t semiLong = roundedToDevice(semiLongMm, params);
    const std::int64_t timing = roundedToDevice(timingMm, params);
    const std::int64_t timingTop = roundedToDevice((longMm - timingMm) / 2, params);
    const std::int64_t barWidth = std::max<std::int64_t>(roundedToDevice(params.barWidth[2], params), 0);
    params.height = clampToInt32(longBar);
    // Bar i starts at the nearest unit to i pitches.
    const auto barStart = [&](std::int64_t i) { return std::max<std::int64_t>(roundedToDevice(i * pitchMm, params), 0); };

    std::string barString, address;
    int status = csBarcode(barString, address, data);
    if (status != 0) return status;
    if (out) *out = address;

    const std::int64_t barCount = 3 * (static_cast<std::int64_t>(barString.size()) - 2) + 4;
    const std::int64_t total = barCount > 0 ? barStart(barCount - 1) + barWidth : 0;
    const std::int32_t result = clampToInt32(std::max<std::int64_t>(total, 0));
    if (params.drawFlag == 0 || !canvas) return result;

    std::vector<CustomerBar> bars;
    bool complete = customerBars(barString, bars);

    const bool alongX = params.rotation == 0 || params.rotation == 2;
    const bool backwards = params.rotation == 2 || params.rotation == 3;
    const std::int64_t origin = alongX ? params.x : params.y;
    for (std::size_t i = 0; i < bars.size(); ++i) {
        // Extent across the bars, measured from the top edge of the upright symbol.
        std::int64_t from = 0, to = longBar;
        switch (bars[i]) {
        case kLongBar: break;
        case kAscender: to = semiLong; break;
        case kDescender: from = longBar - semiLong; break;
        case kTimingBar: from = timingTop; to = timingTop + timing; break;
        }
        // Where the top edge lies and which way the offsets run in each rotation.
        std::int64_t a, b;
        switch (params.rotation) {
        case 0: a = params.y + from; b = params.y + to; break;
        case 2: a = params.y + longBar - to; b = params.y + longBar - from; break;
        case 1: a = params.x + longBar - to; b = params.x + longBar - from; break;
        default: a = params.x + from; b = params.x + to; break;
        }
        const std::int64_t start = barStart(static_cast<std::int64_t>(i));
        const std::int64_t low = backwards ? origin + total - start - barWidth : origin + start;
        std::int32_t alongLow = clampToInt32(low);
        std::int32_t alongLength = clampToInt32(barWidth);
        std::int32_t acrossLow = clampToInt32(std::min(a, b));
        std::int32_t acrossLength = clampToInt32(std::max(a, b) - std::min(a, b));
        if (alongX)
            canvas->fillRect(alongLow, acrossLow, alongLength, acrossLength);
        else
            canvas->fillRect(acrossLow, alongLow, acrossLength, alongLength);
    }
    return complete ? result : -1;
}

}  // namespace rpt::barcode
