/*
 * Checks that a scaled sleep of 1.0, about ten real milliseconds at scale 0.01, ends within half a
 * second.
 */
#include <gtest/gtest.h>

#include "platform/core/Clock.h"

using kalvero::platform::Clock;

TEST(Clock, ScaledWaitsFinishQuickly) {
    EXPECT_DOUBLE_EQ(Clock::timeScale(), 0.01);  // set for every test by the build
    const auto start = std::chrono::steady_clock::now();
    Clock::sleep(1.0);
    const auto real = std::chrono::steady_clock::now() - start;
    EXPECT_LT(real, std::chrono::milliseconds(500));
}
