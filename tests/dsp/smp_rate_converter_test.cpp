/*
 * Tests SmpRateConverter, which lowers the effective sample rate of a stereo block in place by
 * keeping some frames and repeating each one over the frames that follow. Ramp gives every frame a
 * distinct value (its index, negated on the right), so the held pattern can be read straight from
 * the output. factor is set either through SetFactor, which clamps and cubes its argument, or
 * written directly so that Process is tested on its own.
 */
#include "dsp/SmpRateConverter.h"

#include <gtest/gtest.h>

#include <limits>
#include <vector>

namespace Morvane {
namespace {

// A block whose every sample is distinct: left i, right -i.
StereoBuffer Ramp(int n)
{
    StereoBuffer b;
    b.EnsureSize(n);
    for (int i = 0; i < n; ++i) {
        b.left[i] = i;
        b.right[i] = -i;
    }
    return b;
}

std::vector<double> Left(const StereoBuffer& b, int n)
{
    return std::vector<double>(b.left, b.left + n);
}

TEST(SmpRateConverterTest, FactorOneLeavesTheBlock)
{
    SmpRateConverter c;
    c.SetFactor(1.0);
    StereoBuffer b = Ramp(64);
    c.Process(b, 64);
    EXPECT_EQ(Left(b, 64), Left(Ramp(64), 64));
}

// At factor 0, a 512-frame block holds only two values: frame 0 for the first half and frame 256
// for the second.
TEST(SmpRateConverterTest, FactorZeroHoldsTwoSamplesPerBlock)
{
    SmpRateConverter c;
    c.SetFactor(0.0);
    StereoBuffer b = Ramp(512);
    c.Process(b, 512);
    for (int j = 0; j < 512; ++j) {
        const double held = j < 256 ? 0.0 : 256.0;
        ASSERT_EQ(b.left[j], held) << j;
        ASSERT_EQ(b.right[j], -held) << j;
    }
}

// With 3 frames the last output is frame 1, not frame 2, so the kept frames are not always every
// second index.
TEST(SmpRateConverterTest, ThreeFramesAtHalfRate)
{
    SmpRateConverter c;
    c.factor = 0.5;
    StereoBuffer b = Ramp(3);
    c.Process(b, 3);
    EXPECT_EQ(Left(b, 3), (std::vector<double>{0, 0, 1}));
}

TEST(SmpRateConverterTest, HalfRateHoldsEachKeptSampleTwice)
{
    SmpRateConverter c;
    c.factor = 0.5;
    StereoBuffer b = Ramp(8);
    c.Process(b, 8);
    EXPECT_EQ(Left(b, 8), (std::vector<double>{0, 0, 2, 2, 4, 4, 6, 6}));
}

// Blocks longer than the hold buffer (2048 frames against the default 1024), zero or negative
// lengths, and bypass all leave the samples unchanged.
TEST(SmpRateConverterTest, BypassEmptyAndOversizedBlocksAreUntouched)
{
    SmpRateConverter c;
    c.factor = 0.5;
    StereoBuffer big = Ramp(2048);
    c.Process(big, 2048);
    EXPECT_EQ(Left(big, 2048), Left(Ramp(2048), 2048));
    c.Process(big, 0);
    c.Process(big, -4);
    EXPECT_EQ(Left(big, 2048), Left(Ramp(2048), 2048));

    c.SetBypass(true);
    StereoBuffer b = Ramp(8);
    c.Process(b, 8);
    EXPECT_EQ(Left(b, 8), Left(Ramp(8), 8));
}

// The hold buffer starts at 1024 frames and only grows: asking for 256 keeps 1024, while 4096
// enlarges it. After that a 4096-frame block is converted, and its second half holds frame 2048.
TEST(SmpRateConverterTest, SetBlockSizeGrowsTheHoldBuffer)
{
    SmpRateConverter c;
    EXPECT_EQ(c.HoldFrames(), 1024);
    c.SetBlockSize(256);
    EXPECT_EQ(c.HoldFrames(), 1024);
    c.SetBlockSize(4096);
    EXPECT_EQ(c.HoldFrames(), 4096);
    c.factor = 0.0;
    StereoBuffer b = Ramp(4096);
    c.Process(b, 4096);
    EXPECT_EQ(b.left[4095], 2048.0);
}

// SetFactor(0.5) stores 0.125 (0.5 cubed). NaN and negative values become 0, and values above 1
// become 1.
TEST(SmpRateConverterTest, FactorIsTheCubeOfTheClampedValue)
{
    SmpRateConverter c;
    c.SetFactor(0.5);
    EXPECT_EQ(c.factor, 0.125);
    c.SetFactor(std::numeric_limits<double>::quiet_NaN());
    EXPECT_EQ(c.factor, 0.0);
    c.SetFactor(3.0);
    EXPECT_EQ(c.factor, 1.0);
    c.SetFactor(-1.0);
    EXPECT_EQ(c.factor, 0.0);
}

} // namespace
} // namespace Morvane
