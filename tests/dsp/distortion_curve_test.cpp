/*
 * Checks DistortionCurve: a 512-point table over inputs -1 to 1, read by Lookup in one of several
 * interpolation modes, plus its block shapers Shape and ShapeSamples. A new curve holds the
 * identity line, so Identity(i), the input of point i, is also its stored value, and the lookup
 * tests compare against it. Shape is expected to compose the curve itself before shaping, so point
 * edits made between blocks take effect. ShapeSamples is called after an explicit Compose. The
 * block paths are held bit for bit to per-sample Lookup with memcmp, so a shortcut that changes
 * even the sign of a zero fails.
 */
#include "dsp/DistortionCurve.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <limits>
#include <vector>

using namespace Morvane;

namespace {
// Input of point i, and on a new curve its stored value: i * 2/511 - 1, so 0 gives -1, 255 gives
// -1/511 and 511 gives 1.
double Identity(int i)
{
    return i * (2.0 / 511) - 1.0;
}
} // namespace

TEST(DistortionCurve, NewCurveIsTheCosineIdentity)
{
    DistortionCurve c;
    EXPECT_EQ(c.length, 512);
    EXPECT_EQ(c.maxIndex, 511.0);
    EXPECT_EQ(c.interpolation, DistortionCurve::kCosine);
    EXPECT_TRUE(c.name.empty());
    EXPECT_EQ(c.points.data[0], -1.0);
    EXPECT_EQ(c.points.data[511], 1.0);
}

struct LookupCase {
    int interpolation;
    double x;
    double expected;
    double tolerance;
};

TEST(DistortionCurve, LookupTable)
{
    const double nan = std::numeric_limits<double>::quiet_NaN();
    // Modes 1 and 5 read the identity exactly. Mode 0 takes the point at or below the input, so
    // 0.0, at index (0 + 1) / 2 * 511 = 255.5, reads point 255, and 0.9999 reads point 510. Mode 2
    // is exact at the centre and on grid points and may stray up to 0.00041 between them.
    const LookupCase cases[] = {
        {1, 0.0, 0.0, 1e-15}, {1, 0.3, 0.3, 1e-15},       {1, -0.77, -0.77, 1e-15},
        {5, 0.3, 0.3, 1e-15}, {0, 0.0, Identity(255), 0}, {0, 0.9999, Identity(510), 0},
        {2, 0.0, 0.0, 1e-15}, {2, 0.3, 0.3, 0.00041},     {2, Identity(300), Identity(300), 1e-15},
    };
    for (const auto& c : cases) {
        DistortionCurve curve;
        curve.interpolation = c.interpolation;
        EXPECT_NEAR(curve.Lookup(c.x, curve.points.data), c.expected, c.tolerance)
            << "mode " << c.interpolation << " x " << c.x;
    }
    // Moving the end points off the identity shows that inputs at or beyond either end, infinities
    // included, read the stored end point, and that NaN reads the lower end in every mode.
    for (int mode : {0, 1, 2}) {
        DistortionCurve curve;
        curve.interpolation = mode;
        curve.points.data[0] = -0.5;
        curve.points.data[511] = 0.75;
        const double* t = curve.points.data;
        EXPECT_EQ(curve.Lookup(1.0, t), 0.75) << mode;
        EXPECT_EQ(curve.Lookup(3.5, t), 0.75) << mode;
        EXPECT_EQ(curve.Lookup(-1.0, t), -0.5) << mode;
        EXPECT_EQ(curve.Lookup(-2.0, t), -0.5) << mode;
        EXPECT_EQ(curve.Lookup(nan, t), -0.5) << mode;
        EXPECT_EQ(curve.Lookup(INFINITY, t), 0.75) << mode;
        EXPECT_EQ(curve.Lookup(-INFINITY, t), -0.5) << mode;
    }
}

TEST(DistortionCurve, CosineIdentityStaysClose)
{
    DistortionCurve c;
    double worst = 0.0;
    // 20001 inputs 0.0001 apart cover the whole range, both ends included.
    for (int k = -10000; k <= 10000; ++k) {
        const double x = k / 10000.0;
        worst = std::max(worst, std::fabs(c.Lookup(x, c.points.data) - x));
    }
    EXPECT_LT(worst, 0.000415);
}

TEST(DistortionCurve, ShapeComposesFirstAndRespectsN)
{
    DistortionCurve c;
    c.interpolation = DistortionCurve::kNone;
    // A constant curve read without interpolation makes every shaped sample exactly 0.25, whatever
    // its input.
    for (int i = 0; i < 512; ++i) c.points.data[i] = 0.25;
    StereoBuffer block;
    block.EnsureSize(4);
    for (int i = 0; i < 4; ++i) block.left[i] = block.right[i] = 0.5;
    // A count of zero must leave the block untouched even though the curve has changed.
    c.Shape(block, 0);
    EXPECT_EQ(block.left[0], 0.5);
    c.Shape(block, 4);
    for (int i = 0; i < 4; ++i) {
        EXPECT_EQ(block.left[i], 0.25);
        EXPECT_EQ(block.right[i], 0.25);
    }
}

// The top of the range reads the last point through its repeat: an edit of
// the last point between blocks reaches it.
TEST(DistortionCurve, TopOfTheRangeFollowsAnEditOfTheLastPoint)
{
    for (int mode : {DistortionCurve::kLinear, DistortionCurve::kCosine}) {
        DistortionCurve c;
        c.interpolation = mode;
        double left[2] = {1.0, 1.5};
        double right[2] = {1.0, 2.0};
        StereoBuffer block = StereoBuffer::View(left, right, 2);
        // On the identity curve 1.0 stays 1.0, and 1.5 is held at the top point.
        c.Shape(block, 2);
        EXPECT_EQ(left[0], 1.0);
        c.points.data[c.length - 1] = 0.75;
        for (double& x : left) x = 1.0;
        for (double& x : right) x = 1.5;
        c.Shape(block, 2);
        for (double y : {left[0], left[1], right[0], right[1]}) EXPECT_EQ(y, 0.75) << mode;
    }
}

// The block path shares the weights of held frames and of frames whose two
// samples agree; every sample still comes out as its own lookup.
TEST(DistortionCurve, CosineShapeOfHeldAndMonoFramesIsTheLookup)
{
    DistortionCurve c;
    // Irregular points, so values and weights differ from one neighbouring pair to the next.
    for (int i = 0; i < c.length; ++i) c.points.data[i] = std::sin(0.013 * i * i) * 0.8;
    std::vector<double> left, right;
    for (int i = 0; i < 300; ++i) {
        // i / 3 holds each left value for three frames, and the right channel matches the left on
        // three of every seven frames. The amplitude of 1.1 sends some inputs past both ends.
        const double x = std::sin(0.37 * (i / 3)) * 1.1;
        left.push_back(x);
        right.push_back(i % 7 < 3 ? x : -0.5 * x);
    }
    const std::vector<double> inLeft = left, inRight = right;
    StereoBuffer block = StereoBuffer::View(left.data(), right.data(), static_cast<int>(left.size()));
    c.Shape(block, block.size);
    for (std::size_t i = 0; i < left.size(); ++i) {
        const double l = c.Lookup(inLeft[i], c.points.data);
        const double r = c.Lookup(inRight[i], c.points.data);
        ASSERT_EQ(std::memcmp(&left[i], &l, sizeof l), 0) << i;
        ASSERT_EQ(std::memcmp(&right[i], &r, sizeof r), 0) << i;
    }
}

// One channel two samples at a time, an odd last one included: every sample
// is its own lookup in every interpolation.
TEST(DistortionCurve, ShapeSamplesIsTheLookupOfEverySample)
{
    for (int mode : {DistortionCurve::kNone, DistortionCurve::kLinear, DistortionCurve::kCosine}) {
        DistortionCurve c;
        c.interpolation = mode;
        for (int i = 0; i < c.length; ++i) c.points.data[i] = std::cos(0.021 * i * i) * 0.7;
        // ShapeSamples is fed a curve already composed here; Shape composes by itself.
        c.Compose();
        // Counts of zero, one, one pair, an odd seven and an odd 301 cover the empty call and a
        // lone last sample.
        for (int n : {0, 1, 2, 7, 301}) {
            std::vector<double> x;
            for (int i = 0; i < n; ++i) x.push_back(1.3 * std::sin(0.9 * i + n));
            const std::vector<double> in = x;
            // The callback returns the shaped pair as it is, so x ends up holding the bare
            // lookups.
            c.ShapeSamples(x.data(), n, [](Pair shaped, Pair) { return shaped; });
            for (int i = 0; i < n; ++i) {
                const double want = c.Lookup(in[i], c.points.data);
                ASSERT_EQ(std::memcmp(&x[i], &want, sizeof want), 0) << mode << ' ' << n << ' ' << i;
            }
        }
    }
}
