// The one source of time and randomness of the libraries. Tests fix both; the libraries never
// touch the host's rand() or seed it.
#pragma once

#include <cstdint>
#include <ctime>
#include <functional>

namespace rpt {

struct ClockSource {
    std::function<std::time_t()> now;        // seconds since the epoch
    std::function<std::uint32_t()> random;   // uniformly distributed 32-bit values
};

// The process-wide source; by default the system clock and a generator seeded from it.
ClockSource& clockSource();

// Replaces the source with a fixed time and a deterministic sequence seeded by `seed`.
void fixClock(std::time_t when, std::uint32_t seed = 1);

// Restores the system clock and random source.
void resetClock();

}  // namespace rpt
