/*
 * Checks DistortionChain one stage at a time: quantizer levels from the squared amount, the gate
 * threshold and its smoothed knee, and the shaper at full amount and in a boost mode. It also
 * covers the unit-off fade, the order of stages, refusal of blocks that are empty, too long or
 * longer than the buffer, growth of the block size, the two previews, and setters fed NaN or
 * out-of-range values. One data provider is built per suite and shared by every fixture's chain.
 */
#include "dsp/DistortionChain.h"

#include "dsp/DistortionDataProvider.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <limits>
#include <numbers>
#include <vector>

namespace Morvane {
namespace {

constexpr double kNan = std::numeric_limits<double>::quiet_NaN();

// Builds an owning buffer of n frames with each channel held at one value.
StereoBuffer Constant(int n, double l, double r)
{
    StereoBuffer b;
    b.EnsureSize(n);
    std::fill_n(b.left, n, l);
    std::fill_n(b.right, n, r);
    return b;
}

std::vector<double> Left(const StereoBuffer& b)
{
    return std::vector<double>(b.left, b.left + b.size);
}

// The chain with every stage switched to pass-through except the one a test
// sets: drive 0, shaper amount 0, gate 0, quantizer and reducer at full.
class DistortionChainTest : public ::testing::Test {
protected:
    // SetUpTestSuite runs before any fixture is constructed, so the chain's initializer reads a
    // live bank.
    static void SetUpTestSuite() { bank = new DistortionDataProvider(); }
    static void TearDownTestSuite()
    {
        delete bank;
        bank = nullptr;
    }
    void SetUp() override { chain.distortion.Init(); }

    // One frame through the chain; returns the left output.
    double One(double l, double r = 0.0)
    {
        StereoBuffer b = Constant(1, l, r);
        chain.Process(b, 1);
        return b.left[0];
    }

    static DistortionDataProvider* bank;
    DistortionChain chain{bank};
};

DistortionDataProvider* DistortionChainTest::bank = nullptr;

TEST_F(DistortionChainTest, QuantizerAtZeroHasTwoLevels)
{
    // Two levels put outputs on multiples of 0.5: 0.7 gives 0.5, 0.49 gives 0, and the extremes
    // stay where they are.
    chain.SetQuantization(0.0);
    EXPECT_EQ(chain.quantizerBits, 1.0);
    EXPECT_EQ(chain.quantizerLevels, 2.0);
    const struct {
        double in, out;
    } cases[] = {{0.7, 0.5}, {-0.7, -0.5}, {0.49, 0.0}, {-0.49, 0.0}, {1.0, 1.0}, {-1.0, -1.0}, {0.5, 0.5}};
    for (const auto& c : cases) EXPECT_EQ(One(c.in), c.out) << c.in;
}

TEST_F(DistortionChainTest, QuantizerAtFullIsSkippedAndNearFullIsTransparent)
{
    chain.SetQuantization(1.0);
    EXPECT_EQ(chain.quantizerBits, 64.0);
    // That is 2^64.
    EXPECT_EQ(chain.quantizerLevels, 18446744073709551616.0);
    EXPECT_EQ(One(0.123456789), 0.123456789);

    // Levels close to 2^64: no integer type could hold the scaled sample, and
    // the steps are far below what a double resolves near full scale.
    for (double v : {0.9999, 0.9999999}) {
        chain.SetQuantization(v);
        EXPECT_GT(chain.quantizerLevels, 1.8e19);
        for (double x : {1.0, -1.0, 0.999999999, 0.3, -0.123456789}) EXPECT_DOUBLE_EQ(One(x), x) << v << " " << x;
        // A value far below full scale keeps its precision too.
        EXPECT_NEAR(One(1e-7), 1e-7, 1e-19);
    }
}

TEST_F(DistortionChainTest, QuantizerBitsFollowTheSquaredAmount)
{
    // The amount is squared: 0.5 gives 0.25, then bits 63 x 0.25 + 1 = 16.75 and levels 2^16.75.
    chain.SetQuantization(0.5);
    EXPECT_EQ(chain.quantizerAmount, 0.25);
    EXPECT_EQ(chain.quantizerBits, 63.0 * 0.25 + 1.0);
    EXPECT_EQ(chain.quantizerLevels, std::pow(2.0, 16.75));
    // NaN falls to the lowest setting, and 3.0 is held at 64 bits.
    chain.SetQuantization(kNan);
    EXPECT_EQ(chain.quantizerLevels, 2.0);
    chain.SetQuantization(3.0);
    EXPECT_EQ(chain.quantizerBits, 64.0);
}

TEST_F(DistortionChainTest, GateCutsBelowTheThresholdFromTheFirstFrame)
{
    chain.SetGateLevel(0.0);
    EXPECT_EQ(One(0.001), 0.001);
    EXPECT_EQ(chain.gateLevel.state, 0.0);

    chain.SetGateLevel(0.5);
    // 0.5 maps to 0.0625 and, further down, 0.1 maps to 0.0001, both the fourth power of the
    // level.
    EXPECT_EQ(chain.gateThreshold, 0.0625);
    // A pair at ±0.05 lies below the threshold and is silenced on the very first frame, before the
    // smoothed level has risen.
    EXPECT_EQ(One(0.05, -0.05), 0.0);
    // First frame: c = T (1 - 0.9944), far below the knee width.
    const double c = 0.0625 * (1.0 - 0.9944);
    EXPECT_DOUBLE_EQ(chain.gateLevel.state, c);
    EXPECT_DOUBLE_EQ(chain.kneeWidth, c);
    EXPECT_DOUBLE_EQ(chain.kneeEnd, 2.0 * c);
}

TEST_F(DistortionChainTest, SettledGateKneeValues)
{
    chain.SetGateLevel(0.5);
    StereoBuffer settle = Constant(1024, 0.0, 0.0);
    // 8192 silent frames let the smoothed level reach the threshold and the knee widen to 0.01.
    for (int k = 0; k < 8; ++k) chain.Process(settle, 1024);
    EXPECT_NEAR(chain.gateLevel.state, 0.0625, 1e-12);
    EXPECT_EQ(chain.kneeWidth, 0.01);
    // Just above the threshold, inside the knee, a sample is raised: 0.07 gives 0.124375, with its
    // sign kept.
    EXPECT_NEAR(One(0.07), 0.124375, 1e-9);
    EXPECT_NEAR(One(-0.07), -0.124375, 1e-9);
    // 0.08 lies past the knee and passes unchanged, while 0.0624, just below the threshold, is
    // cut.
    EXPECT_EQ(One(0.08), 0.08);
    EXPECT_NEAR(One(0.0625), 0.0625, 1e-12);
    EXPECT_EQ(One(0.0624), 0.0);
}

TEST_F(DistortionChainTest, GateStaysBoundedWhenTheThresholdDropsBelowTheSmoothedLevel)
{
    // Settles at a threshold of 1.0 so that the smoothed level starts far above the new threshold.
    chain.SetGateLevel(1.0);
    StereoBuffer settle = Constant(1024, 0.0, 0.0);
    for (int k = 0; k < 8; ++k) chain.Process(settle, 1024);
    chain.SetGateLevel(0.1); // threshold 0.0001
    double peak = 0.0;
    for (int i = 0; i < 3000; ++i) {
        StereoBuffer b = Constant(1, 0.5, -0.5);
        chain.Process(b, 1);
        // Either transparent above the knee or below twice its end.
        if (b.left[0] != 0.5) {
            ASSERT_LE(std::fabs(b.left[0]), 2.0 * chain.kneeEnd) << i;
        }
        // Both channels are handled alike, so the right output mirrors the left.
        ASSERT_EQ(b.right[0], -b.left[0]) << i;
        peak = std::max(peak, std::fabs(b.left[0]));
    }
    EXPECT_LT(peak, 2.1);
    EXPECT_EQ(One(0.5), 0.5); // settled again: transparent above the knee
}

TEST_F(DistortionChainTest, ShaperFullAmountModeZero)
{
    chain.SetShaperAmount(1.0);
    StereoBuffer settle = Constant(1024, 0.0, 0.0);
    // Lets the smoothed amount reach its target before measuring.
    for (int k = 0; k < 8; ++k) chain.Process(settle, 1024);
    // At full amount, 0.125 is raised to 0.902 while 0.5 passes unchanged.
    EXPECT_NEAR(One(0.125), 0.902, 1e-9);
    EXPECT_NEAR(One(0.5), 0.5, 1e-12);
}

TEST_F(DistortionChainTest, ShaperAtZeroAmountKeepsBlockAndSmoothedAmount)
{
    chain.SetShaperAmount(0.5);
    One(0.3);
    const double kept = chain.shaper.amount.state;
    chain.SetShaperAmount(0.0);
    // At zero amount the block passes and the smoothed amount stays frozen rather than gliding to
    // 0.
    EXPECT_EQ(One(0.3), 0.3);
    EXPECT_EQ(chain.shaper.amount.state, kept);
}

TEST_F(DistortionChainTest, BoostModesFadeTheSignalOutThenDropOut)
{
    chain.SetShaperAmount(1.0);
    chain.SetShaperMode(2.0 / 3.0);
    StereoBuffer settle = Constant(1024, 0.0, 0.0);
    for (int k = 0; k < 8; ++k) chain.Process(settle, 1024);
    // Boosted by 5 and clipped to full scale, above the window.
    EXPECT_NEAR(One(0.5), 1.0, 1e-12);

    // While the fade runs the boost shrinks with it; these samples stay
    // below the window, so they come out at 5 x fade x input.
    chain.SetUnitOn(0.0);
    StereoBuffer b = Constant(600, 0.01, 0.01);
    chain.Process(b, 600);
    // Frame 249 has fade 0.5, so 5 x 0.5 x 0.01 = 0.025; frame 498 has fade 0.002, giving 0.0001.
    EXPECT_NEAR(b.left[249], 0.05 * 0.5, 1e-9);
    EXPECT_NEAR(b.left[498], 0.05 * 0.002, 1e-9);
    EXPECT_EQ(b.left[499], 0.0);
    EXPECT_EQ(chain.shaper.fade, 0.0);
    const double kept = chain.shaper.amount.state;
    StereoBuffer next = Constant(64, 0.01, 0.01);
    // Once faded out, the shaper drops out: input passes and its smoothed amount stays put.
    chain.Process(next, 64);
    EXPECT_EQ(next.left[63], 0.01);
    EXPECT_EQ(chain.shaper.amount.state, kept);
}

TEST_F(DistortionChainTest, UnitOffSwitchesEverythingButTheGate)
{
    chain.SetQuantization(0.0);
    chain.SetSampleRateReduction(0.0);
    chain.SetDrive(1.0);
    chain.SetGateLevel(0.5);
    chain.SetUnitOn(0.0);
    EXPECT_TRUE(chain.distortion.off);
    EXPECT_TRUE(chain.quantizerOff);
    EXPECT_TRUE(chain.shaper.bypass);
    EXPECT_TRUE(chain.rateConverter.bypass);
    StereoBuffer b = Constant(4, 0.3, 0.01);
    b.left[1] = 0.7;
    chain.Process(b, 4);
    // The left channel keeps 0.3 and 0.7, which the two-level quantizer would have made 0.5.
    EXPECT_EQ(Left(b), (std::vector<double>{0.3, 0.7, 0.3, 0.3}));
    EXPECT_EQ(b.right[0], 0.0); // gated
    // NaN counts as off, and 0.2 counts as on.
    chain.SetUnitOn(kNan);
    EXPECT_TRUE(chain.distortion.off);
    chain.SetUnitOn(0.2);
    EXPECT_FALSE(chain.quantizerOff);
}

TEST_F(DistortionChainTest, StagesRunInChainOrder)
{
    // Reducer before quantizer before gate: a block 0.7, 0.2 at half rate
    // holds 0.7, the quantizer makes it 0.5, the gate keeps it.
    chain.SetSampleRateReduction(std::cbrt(0.5));
    chain.SetQuantization(0.0);
    chain.SetGateLevel(0.5);
    StereoBuffer b = Constant(4, 0.7, 0.7);
    b.left[1] = 0.2;
    chain.Process(b, 4);
    // Without the hold, 0.2 would quantize to 0.
    EXPECT_EQ(b.left[1], 0.5);
}

TEST_F(DistortionChainTest, OversizedOrEmptyBlockLeavesBlockAndStateUntouched)
{
    chain.SetGateLevel(0.5);
    chain.SetDrive(1.0);
    chain.SetShaperAmount(1.0);
    chain.SetQuantization(0.3);
    chain.SetSampleRateReduction(0.3);
    StereoBuffer warm = Constant(16, 0.4, 0.4);
    chain.Process(warm, 16);
    const double gate = chain.gateLevel.state, drive = chain.distortion.driveSmoother.state,
                 shape = chain.shaper.amount.state;

    // 1025 frames is one past the prepared 1024; 0 and -1 frames are refused too, leaving samples
    // and smoother states as they were.
    StereoBuffer big = Constant(1025, 0.4, -0.4);
    chain.Process(big, 1025);
    chain.Process(big, 0);
    chain.Process(big, -1);
    EXPECT_EQ(Left(big), std::vector<double>(1025, 0.4));
    EXPECT_EQ(chain.gateLevel.state, gate);
    EXPECT_EQ(chain.distortion.driveSmoother.state, drive);
    EXPECT_EQ(chain.shaper.amount.state, shape);

    // A frame count beyond the block handed in is refused as well.
    StereoBuffer small = Constant(8, 0.4, 0.4);
    chain.Process(small, 16);
    chain.Quantize(small, 16);
    EXPECT_EQ(Left(small), std::vector<double>(8, 0.4));
    EXPECT_EQ(chain.gateLevel.state, gate);

    // Once the size has grown to 2048, the same block is processed.
    chain.SetBlockSize(2048);
    EXPECT_EQ(chain.PreparedFrames(), 2048);
    chain.Process(big, 1025);
    EXPECT_NE(big.left[1024], 0.4);
}

TEST_F(DistortionChainTest, SetBlockSizeOnlyGrows)
{
    EXPECT_EQ(chain.PreparedFrames(), 1024);
    // A smaller request is ignored, and growth reaches the distortion stage and the rate
    // converter.
    chain.SetBlockSize(100);
    EXPECT_EQ(chain.PreparedFrames(), 1024);
    chain.SetBlockSize(4096);
    EXPECT_EQ(chain.distortion.BlockFrames(), 4096);
    EXPECT_EQ(chain.rateConverter.HoldFrames(), 4096);
}

TEST_F(DistortionChainTest, CurvePreviewEndPointsAndPlainSineAtZeroDrive)
{
    chain.SetDistortionType(29.0 / 41.0);
    double curve[128], signal[120];
    chain.RenderCurvePreview(curve, signal);
    // The 128 preview points span the 512-point curve from its first point to its last.
    const double* p = chain.distortion.currentCurve->points.data;
    EXPECT_NEAR(curve[0], p[0], 1e-12);
    EXPECT_NEAR(curve[127], p[511], 1e-9);
    // At zero drive the signal is one exact period of a sine over 120 samples.
    for (int j = 0; j < 120; ++j) ASSERT_EQ(signal[j], std::sin(2.0 * std::numbers::pi * j / 120)) << j;
}

TEST_F(DistortionChainTest, CurvePreviewSignalFollowsDriveAndAdvancesItsSmoothing)
{
    chain.SetDrive(1.0);
    double curve[128], signal[120];
    chain.RenderCurvePreview(curve, signal);
    EXPECT_GT(signal[10], 0.5); // sin(pi/6) pushed into the clip
    // Each of the 120 preview samples steps the drive smoother once, so from 0 it reaches 1 -
    // 0.9777^120.
    EXPECT_NEAR(chain.distortion.driveSmoother.state, 1.0 - std::pow(0.9777, 120), 1e-12);
}

TEST_F(DistortionChainTest, ShaperPreviewUsesTheTargetAmount)
{
    chain.SetShaperAmount(1.0);
    double points[128], signal[120];
    chain.RenderShaperPreview(points, signal);
    // Preview points sit at x = -1 + 2j/128, so j = 127 is 0.984375 and j = 72 is 0.125;
    // signal[30] is a quarter period, where the sine is 1.
    EXPECT_EQ(points[0], chain.shaper.Shape(-1.0, 1.0));
    EXPECT_EQ(points[127], chain.shaper.Shape(0.984375, 1.0));
    EXPECT_EQ(signal[30], chain.shaper.Shape(1.0, 1.0));
    EXPECT_NEAR(points[72], 0.902, 1e-12); // x = 0.125
    // The preview uses the target amount and leaves the smoothed state at 0.
    EXPECT_EQ(chain.shaper.amount.state, 0.0);
}

TEST_F(DistortionChainTest, SettersAreSafeForNanAndOutOfRangeValues)
{
    // Each value goes to every setter; the stored ranges are then checked, and 256 processed
    // frames must come out finite.
    for (double v : {kNan, -5.0, 7.0, std::numeric_limits<double>::infinity()}) {
        chain.SetSampleRateReduction(v);
        chain.SetQuantization(v);
        chain.SetGateLevel(v);
        chain.SetDrive(v);
        chain.SetDistortionType(v);
        chain.SetLoudness(v);
        chain.SetInterpolation(v);
        chain.SetShaperAmount(v);
        chain.SetShaperInvert(v);
        chain.SetShaperWaveform(v);
        chain.SetShaperMode(v);
        chain.SetShaperPolarity(v);
        EXPECT_GE(chain.rateConverter.factor, 0.0);
        EXPECT_LE(chain.rateConverter.factor, 1.0);
        EXPECT_LE(chain.gateThreshold, 1.0);
        EXPECT_LE(chain.quantizerBits, 64.0);
        EXPECT_GE(chain.distortion.typeId, 0);
        EXPECT_LE(chain.distortion.typeId, 41);
        StereoBuffer b = Constant(256, 0.3, -0.6);
        chain.Process(b, 256);
        for (int i = 0; i < 256; ++i) {
            ASSERT_TRUE(std::isfinite(b.left[i])) << v;
            ASSERT_TRUE(std::isfinite(b.right[i])) << v;
        }
    }
}

} // namespace
} // namespace Morvane
