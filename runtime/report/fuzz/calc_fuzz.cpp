// Feeds arbitrary expressions through the rewriting of names and cells and the evaluator.
// Input: the picture, a zero byte, then the expression. Names resolve to a value derived from
// their own bytes, so values with signs, commas, letters and long runs all occur.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <optional>
#include <string>
#include <string_view>

#include "report/calcfield.h"

using namespace rpt::report;

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string_view input(reinterpret_cast<const char*>(data), size);
    const std::size_t split = input.find('\0');
    const std::string_view picture = split == std::string_view::npos ? std::string_view("0.00") : input.substr(0, split);
    const std::string_view expression = split == std::string_view::npos ? input : input.substr(split + 1);

    CalcOperands operands;
    operands.field = [](std::string_view name) -> std::optional<std::string> {
        if (name.empty()) return std::nullopt;
        const auto first = static_cast<unsigned char>(name[0]);
        if (first % 7 == 0) return std::nullopt;
        if (first % 7 == 1) return std::string(name.size() * 40, '9');  // may pass the value limit
        return "-" + std::string(name) + "," + std::to_string(first);
    };
    operands.cell = [](std::string_view grid, int column, int row) -> std::optional<std::string> {
        if (column < 1 || row < 1) return std::nullopt;
        return std::to_string(static_cast<long long>(column) * row) + "." + std::string(grid.substr(0, 3));
    };
    std::string arithmetic, result;
    if (substituteOperands(expression, operands, arithmetic)) {
        if (arithmetic.size() > kCalcExpressionMax) std::abort();
        if (calc(arithmetic, result, picture) == 0 && result.size() > kCalcResultMax) std::abort();
    }
    // The evaluator alone, on the raw text.
    calc(expression, result, picture);
    return 0;
}
