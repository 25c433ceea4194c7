#include "base/clock.h"

#include <chrono>
#include <cstdlib>
#include <memory>
#include <mutex>
#include <optional>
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

// The shared generator, drawn from under its lock by every thread.
class LockedGenerator {
public:
    explicit LockedGenerator(std::uint32_t seed) : engine_(seed) {}
    std::uint32_t operator()() {
        std::lock_guard<std::mutex> guard(lock_);
        return static_cast<std::uint32_t>(engine_());
    }

private:
    std::mutex lock_;
    std::mt19937 engine_;
};

struct State {
    ClockSource source;
    std::optional<std::uint32_t> fixedSeed;  // set while the clock is fixed
};

State makeSystemState() {
    auto generator = std::make_shared<LockedGenerator>(
        static_cast<std::uint32_t>(std::chrono::steady_clock::now().time_since_epoch().count()) ^
        std::random_device{}());
    return {{systemNow, [generator] { return (*generator)(); }}, std::nullopt};
}

State& state() {
    static State s = makeSystemState();
    return s;
}

}  // namespace

ClockSource& clockSource() { return state().source; }

std::uint32_t streamSeed() {
    State& s = state();
    return s.fixedSeed ? *s.fixedSeed : s.source.random();
}

void fixClock(std::time_t when, std::uint32_t seed) {
    auto generator = std::make_shared<LockedGenerator>(seed);
    state() = {{[when] { return when; }, [generator] { return (*generator)(); }}, seed};
}

void resetClock() { state() = makeSystemState(); }

}  // namespace rpt
