#include "base/clock.h"

#include <chrono>
#include <memory>
#include <random>

namespace rpt {
namespace {

ClockSource makeSystemSource() {
    auto engine = std::make_shared<std::mt19937>(
        static_cast<std::uint32_t>(std::chrono::steady_clock::now().time_since_epoch().count()));
    return {[] { return std::time(nullptr); }, [engine] { return static_cast<std::uint32_t>((*engine)()); }};
}

ClockSource& source() {
    static ClockSource s = makeSystemSource();
    return s;
}

}  // namespace

ClockSource& clockSource() { return source(); }

void fixClock(std::time_t when, std::uint32_t seed) {
    auto engine = std::make_shared<std::mt19937>(seed);
    source() = {[when] { return when; }, [engine] { return static_cast<std::uint32_t>((*engine)()); }};
}

void resetClock() { source() = makeSystemSource(); }

}  // namespace rpt
