/*
 * Checks the random generator's sequence from a seed and that its state is per thread, and that
 * SmoothedValue weights its input by 1 - a.
 */
#include "dsp/Random.h"
#include "dsp/SmoothedValue.h"

#include <gtest/gtest.h>

#include <cmath>
#include <thread>

using namespace Morvane;

TEST(Random, FollowsTheRecurrenceFromItsSeed)
{
    Srand(1);
    EXPECT_EQ(Rand(), 41);
    EXPECT_EQ(Rand(), 18467);
    Srand(1600);
    EXPECT_EQ(Rand(), 5263);
    EXPECT_EQ(Rand(), 1969);
    EXPECT_EQ(Rand(), 30216);
}

TEST(Random, EachThreadHasItsOwnState)
{
    Srand(1600);
    int other = -1;
    std::thread t([&] {
        Srand(1);
        other = Rand();
    });
    t.join();
    // The thread's seed of 1 does not disturb the main thread's seed of 1600, which still yields
    // 5263 first.
    EXPECT_EQ(other, 41);
    EXPECT_EQ(Rand(), 5263);
}

TEST(SmoothedValue, DerivesBFromA)
{
    SmoothedValue s(0.9777);
    EXPECT_EQ(s.b, 1.0 - 0.9777);
    EXPECT_EQ(s.Step(1.0), 1.0 - 0.9777);
    for (int i = 0; i < 5000; ++i) s.Step(0.25);
    // Under a constant 0.25 input the error shrinks by a factor of 0.9777 each step.
    EXPECT_NEAR(s.state, 0.25, 1e-15);
}
