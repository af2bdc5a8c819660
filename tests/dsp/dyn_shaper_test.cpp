/*
 * Tests DynShaper, a stereo waveshaper that adds a bump to sample magnitudes lying in a window
 * placed by the amount. Shape is the per-sample transfer. Process runs it over a block with the
 * amount glided by a smoother, scaled by a bypass fade and preceded by an optional input boost.
 * ReferenceBlock restates that order so Process can be compared bit for bit, and the other tests
 * pin the transfer values, its pass-through cases, SinPi and the setters.
 */
#include "dsp/DynShaper.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstring>
#include <limits>
#include <numbers>
#include <vector>

namespace Morvane {
namespace {

// Amount 0.5 puts the window at 0.375 ... 0.625; a magnitude of 0.4375 sits a
// quarter into it, where the three waveforms give three different bumps.
constexpr double kAmount = 0.5;
constexpr double kMagnitude = 0.4375;

struct ShapeCase {
    int waveform;
    int mode;
    bool invert;
    double shapedMagnitude;
};

// Modes 0 and 2 give the same values, as do modes 1 and 3; modes 1 and 3 double the bump, and
// invert subtracts it. For waveform 0 the bump at 0.4375 is 0.274711, which gives 0.712211 added,
// 0.162789 subtracted and 0.986922 doubled. Waveform 2's bump of 0.3885 is twice waveform 1's.
constexpr ShapeCase kShapeCases[] = {
    {0, 0, false, 0.712210984490974},
    {0, 0, true, 0.162789015509026},
    {0, 1, false, 0.986921968981947},
    {0, 1, true, -0.111921968981947},
    {0, 2, false, 0.712210984490974},
    {0, 2, true, 0.162789015509026},
    {0, 3, false, 0.986921968981947},
    {0, 3, true, -0.111921968981947},
    {1, 0, false, 0.63175},
    {1, 0, true, 0.24325},
    {1, 1, false, 0.826},
    {1, 1, true, 0.049},
    {1, 2, false, 0.63175},
    {1, 2, true, 0.24325},
    {1, 3, false, 0.826},
    {1, 3, true, 0.049},
    {2, 0, false, 0.826},
    {2, 0, true, 0.049},
    {2, 1, false, 1.2145},
    {2, 1, true, -0.3395},
    {2, 2, false, 0.826},
    {2, 2, true, 0.049},
    {2, 3, false, 1.2145},
    {2, 3, true, -0.3395},
};

// A block the way the block path must shape it: the amount stepped per frame
// and scaled by the fade, the boost first, then the per-sample transfer.
void ReferenceBlock(DynShaper& s, std::vector<double>& left, std::vector<double>& right)
{
    // A skipped block or a zero target leaves the samples, the smoother and the fade exactly as
    // they are.
    if (s.FadeSkipsBlock() || s.targetAmount == 0.0) return;
    for (std::size_t i = 0; i < left.size(); ++i) {
        // The smoother steps once per frame, and both channels share the resulting c.
        const double c = s.amount.Step(s.targetAmount) * s.fade;
        for (double* x : {&left[i], &right[i]}) {
            // The boost gain scales with c, and the boosted sample is clamped to ±1 before
            // shaping.
            if (s.BoostsInput()) *x = std::clamp(DynShaper::kBoostGain * c * *x, -1.0, 1.0);
            *x = s.Shape(*x, c);
        }
        // The fade advances once per frame, after both channels.
        s.FadeStep();
    }
}

bool SameBits(const std::vector<double>& a, const std::vector<double>& b)
{
    // memcmp rather than ==, so NaN samples match when their bits match and -0.0 does not match
    // 0.0.
    return a.size() == b.size() && std::memcmp(a.data(), b.data(), a.size() * sizeof(double)) == 0;
}

// Bit for bit the reference while the amount glides, once it has settled,
// through a fade out, and at a width that is not a power of two.
TEST(DynShaperTest, ProcessIsThePerSampleTransferAtTheSmoothedAmount)
{
    std::vector<double> input;
    for (int i = 0; i < 700; ++i) input.push_back(1.2 * std::sin(0.05 * i) * std::cos(0.0031 * i));
    // A NaN and a negative zero in the input check that Process treats them exactly as the
    // reference does.
    input[5] = std::numeric_limits<double>::quiet_NaN();
    input[6] = -0.0;
    // The loops cover both widths, waveform 3 beyond the setter's 0..2 range, every mode and each
    // polarity, with invert alternating between neighbouring settings.
    for (double width : {DynShaper::kWidth, 0.3})
        for (int waveform = 0; waveform <= 3; ++waveform)
            for (int mode = 0; mode <= 3; ++mode)
                for (int polarity = 0; polarity <= 2; ++polarity) {
                    DynShaper block;
                    block.width = width;
                    block.waveform = waveform;
                    block.mode = mode;
                    block.polarity = polarity;
                    block.invert = (waveform + mode) % 2 == 1;
                    block.SetAmount(0.8);
                    DynShaper reference = block;
                    for (int k = 0; k < 10; ++k) {
                        // Blocks 0 to 7 cover the glide and the settled amount; bypass at block 8
                        // starts the fade, so blocks 8 and 9 cover the fade out.
                        if (k == 8) {
                            block.SetBypass(true);
                            reference.SetBypass(true);
                        }
                        std::vector<double> left(input), right(input.rbegin(), input.rend());
                        std::vector<double> wantLeft(left), wantRight(right);
                        block.Process(left.data(), right.data(), static_cast<int>(left.size()));
                        ReferenceBlock(reference, wantLeft, wantRight);
                        ASSERT_TRUE(SameBits(left, wantLeft) && SameBits(right, wantRight))
                            << width << ' ' << waveform << mode << polarity << " block " << k;
                        // The smoother state and the fade must also match, so the next block
                        // starts from the same place.
                        ASSERT_EQ(block.amount.state, reference.amount.state);
                        ASSERT_EQ(block.fade, reference.fade);
                    }
                }
}

TEST(DynShaperTest, TransferForEveryWaveformModeInvertAndPolarity)
{
    for (const ShapeCase& c : kShapeCases) {
        for (int polarity = 0; polarity <= 2; ++polarity) {
            DynShaper s;
            s.waveform = c.waveform;
            s.mode = c.mode;
            s.invert = c.invert;
            s.polarity = polarity;
            SCOPED_TRACE(::testing::Message() << "waveform " << c.waveform << " mode " << c.mode << " invert "
                                              << c.invert << " polarity " << polarity);
            // Polarity 0 shapes both signs, 1 only positive samples and 2 only negative ones. The
            // unshaped sign passes unchanged, and a shaped negative sample gets the negated result
            // for its magnitude.
            const bool shapesPositive = polarity != 2;
            const bool shapesNegative = polarity != 1;
            EXPECT_NEAR(s.Shape(kMagnitude, kAmount), shapesPositive ? c.shapedMagnitude : kMagnitude, 1e-12);
            EXPECT_NEAR(s.Shape(-kMagnitude, kAmount), shapesNegative ? -c.shapedMagnitude : -kMagnitude, 1e-12);
        }
    }
}

TEST(DynShaperTest, FullAmountSineBumpsTheLowestQuarter)
{
    DynShaper s;
    // At full amount 0.125 lies in the window and gets a bump; 0.5 lies outside it and comes back
    // unchanged.
    EXPECT_NEAR(s.Shape(0.125, 1.0), 0.902, 1e-12);
    EXPECT_EQ(s.Shape(0.5, 1.0), 0.5);
}

TEST(DynShaperTest, ZeroAmountZeroWidthAndUnknownWaveformPassThrough)
{
    DynShaper s;
    EXPECT_EQ(s.Shape(0.3, 0.0), 0.3);
    s.width = 0.0;
    // Zero width leaves no window, and a waveform index outside the known ones adds no bump.
    EXPECT_EQ(s.Shape(0.125, 1.0), 0.125);
    s.width = DynShaper::kWidth;
    s.waveform = 7;
    EXPECT_EQ(s.Shape(0.125, 1.0), 0.125);
}

TEST(DynShaperTest, PolarityTwoLeavesZeroUnchanged)
{
    DynShaper s;
    s.polarity = DynShaper::kNegativeOnly;
    // Zero has no sign to shape, so negative-only polarity passes it unchanged while a negative
    // sample is still shaped.
    EXPECT_EQ(s.Shape(0.0, 1.0), 0.0);
    EXPECT_NE(s.Shape(-0.125, 1.0), -0.125);
}

TEST(SinPiTest, MatchesTheLibrarySineOverItsRange)
{
    double worst = 0.0;
    // Samples t over [-1, 1] in steps of 1e-5 and keeps the largest difference from std::sin(πt).
    for (int i = -100000; i <= 100000; ++i) {
        const double t = i / 100000.0;
        worst = std::max(worst, std::fabs(SinPi(t) - std::sin(t * std::numbers::pi)));
    }
    EXPECT_LT(worst, 4e-16);
    EXPECT_EQ(SinPi(0.0), 0.0);
    EXPECT_NEAR(SinPi(0.5), 1.0, 2.3e-16);
    EXPECT_NEAR(SinPi(-0.5), -1.0, 2.3e-16);
    // SinPi(1.0) is exactly 0, where std::sin of a double near π is not, since π has no exact
    // double.
    EXPECT_EQ(SinPi(1.0), 0.0);
    EXPECT_TRUE(std::isnan(SinPi(std::numeric_limits<double>::quiet_NaN())));
}

TEST(DynShaperTest, SettersRoundClampAndMapNanToZero)
{
    const double nan = std::numeric_limits<double>::quiet_NaN();
    DynShaper s;
    s.SetAmount(0.5);
    // An amount of 0.5 becomes a target of 0.25; values out of range are held to 0 ... 1, and NaN
    // becomes 0.
    EXPECT_EQ(s.targetAmount, 0.25);
    s.SetAmount(nan);
    EXPECT_EQ(s.targetAmount, 0.0);
    s.SetAmount(-3.0);
    EXPECT_EQ(s.targetAmount, 0.0);
    s.SetAmount(7.0);
    EXPECT_EQ(s.targetAmount, 1.0);

    s.SetWaveform(0.74);
    // The waveform value is scaled and rounded onto 0..2: 0.74 gives 1 and 1e300 is held at 2. The
    // mode rounds 0.5 up to 2, polarity holds -1 at 0 and maps 1 to 2, and 0.01 turns invert on
    // while NaN leaves it off.
    EXPECT_EQ(s.waveform, 1);
    s.SetWaveform(1e300);
    EXPECT_EQ(s.waveform, 2);
    s.SetMode(0.5);
    EXPECT_EQ(s.mode, 2);
    s.SetMode(nan);
    EXPECT_EQ(s.mode, 0);
    s.SetPolarity(-1.0);
    EXPECT_EQ(s.polarity, 0);
    s.SetPolarity(1.0);
    EXPECT_EQ(s.polarity, 2);
    s.SetInvert(0.01);
    EXPECT_TRUE(s.invert);
    s.SetInvert(nan);
    EXPECT_FALSE(s.invert);
}

} // namespace
} // namespace Morvane
