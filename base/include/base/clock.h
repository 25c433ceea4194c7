// The one source of time and randomness of the libraries. Tests fix both; the libraries never
// touch the host's rand() or seed it.
#pragma once

#include <cstdint>
#include <ctime>
#include <functional>

namespace rpt {

// Both functions may be called from any thread at once.
struct ClockSource {
    std::function<std::time_t()> now;        // seconds since the epoch
    std::function<std::uint32_t()> random;   // uniformly distributed 32-bit values
};

// The process-wide source; by default the system clock and a generator seeded from it.
ClockSource& clockSource();

// The seed of one document's own random stream. From the system source every call gives a fresh
// value of the shared generator; under a fixed clock every call gives the fixed seed, so that a
// document made under a fixed clock does not depend on the documents made before or beside it.
std::uint32_t streamSeed();

// Replaces the source with a fixed time and a deterministic sequence seeded by `seed`. This and
// resetClock are for tests and must not run while another thread uses the source.
void fixClock(std::time_t when, std::uint32_t seed = 1);

// Restores the system clock and random source.
void resetClock();

}  // namespace rpt
