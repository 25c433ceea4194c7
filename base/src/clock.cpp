#include "base/clock.h"

#include <chrono>
#include <cstdlib>
#include <memory>
#include <random>

namespace rpt {
namespace {

// SOURCE_DATE_EPOCH, the common convention for reproducible output, fixes the time of documents
// made by programs that cannot reach the clock source themselves.
std::time_t systemNow() {
    if (const char* epoch = std::getenv("SOURCE_DATE_EPOCH")) {
        char* end = nullptr;
        const long long v = std::strtoll(epoch, &end, 10);
        if (end != epoch && *end == '\0' && v >= 0) return static_cast<std::time_t>(v);
    }
    return std::time(nullptr);
}

ClockSource makeSystemSource() {
    auto engine = std::make_shared<std::mt19937>(
        static_cast<std::uint32_t>(std::chrono::steady_clock::now().time_since_epoch().count()));
    return {systemNow, [engine] { return static_cast<std::uint32_t>((*engine)()); }};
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
