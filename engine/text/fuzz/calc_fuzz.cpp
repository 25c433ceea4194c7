// Evaluates arbitrary expression texts. Input: the edit format, a zero byte, then the expression
// (no zero byte: the whole input is the expression under "0.00"). A refused expression must leave
// the result as it was; an accepted one gives a number of fewer than 256 characters, or nothing
// when a bare fraction such as ".6" is cut to a format without places.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>
#include <string_view>

#include "engine/text/calc_fields.h"

using namespace rpt::engine::text;

namespace {

bool isNumberText(std::string_view s) {
    if (s.empty()) return false;
    for (std::size_t i = 0; i < s.size(); ++i) {
        const char c = s[i];
        if (!((c >= '0' && c <= '9') || c == '.' || (c == '-' && i == 0))) return false;
    }
    return true;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string_view input(reinterpret_cast<const char*>(data), size);
    const std::size_t split = input.find('\0');
    const std::string_view format = split == std::string_view::npos ? std::string_view("0.00") : input.substr(0, split);
    const std::string_view expression = split == std::string_view::npos ? input : input.substr(split + 1);
    std::string result = "untouched";
    const int r = calc(expression, result, format);
    if (r != 0 && result != "untouched") std::abort();
    if (r == 0 && (result.size() > kCalcResultMax || !(result.empty() || isNumberText(result)))) std::abort();
    if (r != 0 && r != kCalcFailed && r != kCalcFault) std::abort();
    return 0;
}
