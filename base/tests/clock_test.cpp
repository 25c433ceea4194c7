/*
 * Fixes the clock twice with the same time and seed, expects equal random draws, then restores the
 * system source.
 */
#include "base/clock.h"

#include <gtest/gtest.h>

TEST(Clock, FixedSourceRepeatsItsSequence) {
    rpt::fixClock(1000, 7);
    EXPECT_EQ(rpt::clockSource().now(), 1000);
    auto a = rpt::clockSource().random();
    auto b = rpt::clockSource().random();
    rpt::fixClock(1000, 7);
    EXPECT_EQ(rpt::clockSource().random(), a);
    EXPECT_EQ(rpt::clockSource().random(), b);
    rpt::resetClock();
    EXPECT_GT(rpt::clockSource().now(), 1000);
}
