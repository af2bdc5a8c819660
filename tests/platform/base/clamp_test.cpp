/*
 * Checks the numeric guards: NaN becomes 0, ranges clamp, SafeToInt truncates toward zero and
 * saturates at the int limits, and SteppedValue rounds value × count with halves up (0.125 × 4 =
 * 0.5 gives 1).
 */
#include "platform/base/Clamp.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>

using namespace Morvane;

TEST(Clamp, NanAndRangeSafe)
{
    const double nan = std::numeric_limits<double>::quiet_NaN();
    EXPECT_EQ(ClampUnit(nan), 0.0);
    EXPECT_EQ(ClampUnit(2.0), 1.0);
    EXPECT_EQ(Clamp(-5.0, -1.0, 1.0), -1.0);
    EXPECT_EQ(SafeToInt(nan), 0);
    EXPECT_EQ(SafeToInt(1e300), std::numeric_limits<int>::max());
    EXPECT_EQ(SafeToInt(-1e300), std::numeric_limits<int>::min());
    EXPECT_EQ(SafeToInt(-2.7), -2);
    EXPECT_EQ(SteppedValue(0.5, 4), 2);
    EXPECT_EQ(SteppedValue(0.124, 4), 0);
    EXPECT_EQ(SteppedValue(0.125, 4), 1);
    EXPECT_EQ(SteppedValue(nan, 4), 0);
    EXPECT_EQ(FiniteOr(INFINITY, 1.0), 1.0);
}
