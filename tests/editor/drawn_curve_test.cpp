/*
 * Tests the conversion between 128 drawn columns and a 512-point curve, checked in both
 * directions. CurveFromColumns spreads each column over four curve points, negating it and
 * interpolating cubically between columns. ColumnsFromCurve reads back every fourth curve point,
 * negated. The cases cover exact flat output, the cubic's quarter-point offsets on a ramp, a near
 * but inexact identity, and clamping of NaN and huge values into [-1, 1].
 */
#include "editor/curve/DrawnCurve.h"

#include <gtest/gtest.h>

#include <cmath>
#include <vector>

using namespace Morvane;

namespace {

constexpr int kColumns = 128;
// Four curve points per column, so curve point 4i lines up with column i.
constexpr int kCurve = 512;

std::vector<double> Curve(const std::vector<double>& columns)
{
    // Prefilled with 99.0, which is outside [-1, 1], so any point the conversion leaves unwritten
    // fails the checks.
    std::vector<double> curve(kCurve, 99.0);
    CurveFromColumns(columns.data(), static_cast<int>(columns.size()), curve.data(), kCurve);
    return curve;
}

TEST(DrawnCurveTest, FlatColumnsGiveTheirNegatedValueExactly)
{
    for (double y : {0.0, 0.25, -0.8, 1.0}) {
        const std::vector<double> curve = Curve(std::vector<double>(kColumns, y));
        // ASSERT stops at the first mismatch and reports its index j.
        for (int j = 0; j < kCurve; ++j) ASSERT_DOUBLE_EQ(curve[static_cast<std::size_t>(j)], -y) << j;
    }
}

TEST(DrawnCurveTest, TheCubicIsNotExactOnAStraightLine)
{
    // Columns rising by s: the quarter points land at 0.34375 s and 0.65625 s.
    const double s = 0.01;
    std::vector<double> columns(kColumns);
    for (int i = 0; i < kColumns; ++i) columns[static_cast<std::size_t>(i)] = -0.6 + s * i;
    const std::vector<double> curve = Curve(columns);
    // Column 40 lies far from both ends, so the repeated end columns play no part in the points
    // checked.
    const int i1 = 40;
    const double y1 = columns[i1];
    EXPECT_DOUBLE_EQ(curve[4 * i1], -y1);
    // With s = 0.01 this point must be y1 + 0.0034375; a linear blend would give y1 + 0.0025. The
    // tolerance allows rounding only.
    EXPECT_NEAR(curve[4 * i1 + 1], -(y1 + 0.34375 * s), 1e-15);
    EXPECT_NEAR(curve[4 * i1 + 2], -(y1 + 0.5 * s), 1e-15);
    EXPECT_NEAR(curve[4 * i1 + 3], -(y1 + 0.65625 * s), 1e-15);
}

TEST(DrawnCurveTest, IdentityColumnsComeBackNearlyButNotExactlyAsTheIdentity)
{
    std::vector<double> columns(kColumns);
    // Columns run from 1 down to 1 - 254/128 = -0.984375, so column i negated is -1 + 2i/128, the
    // identity at curve point 4i.
    for (int i = 0; i < kColumns; ++i) columns[static_cast<std::size_t>(i)] = 1.0 - 2.0 * i / kColumns;
    const std::vector<double> curve = Curve(columns);
    bool exact = true;
    for (int j = 0; j < kCurve; ++j) {
        const double identity = -1.0 + 2.0 * j / kCurve;
        EXPECT_NEAR(curve[static_cast<std::size_t>(j)], identity, 0.02) << j; // the ends repeat the last column
        exact = exact && curve[static_cast<std::size_t>(j)] == identity;
    }
    // At least one point must differ, so the interpolated curve is not the straight line itself.
    EXPECT_FALSE(exact);
}

TEST(DrawnCurveTest, ValuesBeyondTheDisplayAreClampedNanSafe)
{
    std::vector<double> columns(kColumns, -3.0); // above the inner top edge
    columns[60] = std::nan("");
    // NaN must not reach the curve, and 1e300 negates to -1e300, which must clamp to -1 at point
    // 360.
    columns[90] = 1e300;
    const std::vector<double> curve = Curve(columns);
    for (int j = 0; j < kCurve; ++j) {
        ASSERT_TRUE(std::isfinite(curve[static_cast<std::size_t>(j)])) << j;
        ASSERT_LE(std::fabs(curve[static_cast<std::size_t>(j)]), 1.0) << j;
    }
    // The -3.0 columns negate to 3, beyond the display, and clamp to 1.0.
    EXPECT_DOUBLE_EQ(curve[0], 1.0);
    EXPECT_DOUBLE_EQ(curve[4 * 90], -1.0);
}

TEST(DrawnCurveTest, ColumnsTakeEveryFourthCurvePointNegated)
{
    std::vector<double> curve(kCurve);
    // A sine gives distinct values at each point, so a read from the wrong index would show.
    for (int j = 0; j < kCurve; ++j) curve[static_cast<std::size_t>(j)] = std::sin(j * 0.01);
    std::vector<double> columns(kColumns, 99.0);
    ColumnsFromCurve(curve.data(), kCurve, columns.data(), kColumns);
    for (int i = 0; i < kColumns; ++i) EXPECT_DOUBLE_EQ(columns[static_cast<std::size_t>(i)], -curve[4 * i]) << i;
}

} // namespace
