#include "designer/core/common/units.h"

#include <cmath>

#include "designer/core/common/numbers.h"

namespace rpt::designer {

double TwipsToInch(std::int32_t twips) {
    const std::int64_t hundredths = static_cast<std::int64_t>(twips) * 100 / 1440;  // truncates toward zero
    return static_cast<double>(hundredths) / 100.0;
}

// |x| × 25.4 / 1440 and x × 254 / 1440 stay well inside 32 bits for every 32-bit x.
std::int32_t TwipsToMm(std::int32_t twips) { return roundHalfEvenOr(static_cast<double>(twips) * 25.4 / 1440.0, 0); }

std::int32_t TwipsToTenthMm(std::int32_t twips) {
    const std::int64_t product = static_cast<std::int64_t>(twips) * 254;
    return roundHalfEvenOr(static_cast<double>(product) / 1440.0, 0);
}

double HundredthMmToTwips(std::int32_t hundredthMm) {
    return std::floor((static_cast<double>(hundredthMm) / 25.4 * 1440.0 + 50.0) / 100.0);
}

}  // namespace rpt::designer
