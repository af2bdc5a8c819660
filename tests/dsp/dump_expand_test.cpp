/*
 * Tests DumpExpand, a one-knob sweep that drives a Chebyshev low-pass and high-pass over stereo
 * blocks. The tests set the position with SetAmount and the rate and block size with Reset. They
 * read the target cutoffs from lowPassParams and highPassParams, from the filters' own params, and
 * from the gliding current params. Settle runs one transition of noise through Process so the
 * glide from the start cutoffs ends before a response is measured.
 */
#include "dsp/DumpExpand.h"
#include "support/StereoNoise.h"

#include <gtest/gtest.h>

#include <cmath>
#include <complex>
#include <vector>

namespace {

using Morvane::DumpExpand;
using Morvane::StereoBuffer;
using SkarnTest::StereoNoise;

constexpr int kFrequency = 2; // cutoff entry of both Chebyshev designs

// Runs exactly DumpExpand::kTransition frames, enough for the glide to reach the target params;
// the filtered noise itself is not checked.
void Settle(DumpExpand& sweep)
{
    StereoNoise s(DumpExpand::kTransition, 1);
    StereoBuffer view = s.View();
    sweep.Process(view, DumpExpand::kTransition);
}

// Returns a sweep reset to the given rate with 1024-frame blocks, the same block size a default
// sweep has.
DumpExpand AtRate(double rate)
{
    DumpExpand sweep;
    sweep.Reset(rate, 1024);
    return sweep;
}

TEST(DumpExpand, StartsAtTheCentreGlidingFrom2000Hz)
{
    DumpExpand sweep;
    EXPECT_EQ(sweep.amount, 0.5);
    EXPECT_EQ(sweep.lowPassParams[1], 2.0);
    EXPECT_EQ(sweep.highPassParams[1], 2.0);
    EXPECT_EQ(sweep.lowPassParams[3], 0.01);
    EXPECT_EQ(sweep.blockFrames, 1024);
    // A fresh sweep's filters start at 2000 Hz with 512 frames of glide left, while the targets
    // are the centre's 21000 Hz and 20 Hz, reached after Settle.
    EXPECT_EQ(sweep.lowPass.getCurrentParams()[kFrequency], 2000.0);
    EXPECT_EQ(sweep.highPass.getCurrentParams()[kFrequency], 2000.0);
    EXPECT_EQ(sweep.lowPass.getRemainingTransition(), 512);
    Settle(sweep);
    EXPECT_EQ(sweep.lowPass.getCurrentParams()[kFrequency], 21000.0);
    EXPECT_EQ(sweep.highPass.getCurrentParams()[kFrequency], 20.0);
}

struct SweepCase {
    double rate;
    double amount;
    double lowPassHz;
    double highPassHz;
    // The cutoff ActiveCutoff reports: the low-pass one below 0.5 and the high-pass one from 0.5
    // up.
    double active;
};

class DumpExpandCutoffs : public testing::TestWithParam<SweepCase> {};

TEST_P(DumpExpandCutoffs, PositionSetsBothCutoffs)
{
    const SweepCase& c = GetParam();
    DumpExpand sweep = AtRate(c.rate);
    sweep.SetAmount(c.amount);
    EXPECT_NEAR(sweep.lowPassParams[kFrequency], c.lowPassHz, 0.05);
    EXPECT_NEAR(sweep.highPassParams[kFrequency], c.highPassHz, 0.05);
    EXPECT_EQ(sweep.lowPass.getParams()[kFrequency], sweep.lowPassParams[kFrequency]);
    EXPECT_EQ(sweep.highPass.getParams()[kFrequency], sweep.highPassParams[kFrequency]);
    EXPECT_NEAR(sweep.ActiveCutoff(), c.active, 0.05);
}

INSTANTIATE_TEST_SUITE_P(
    Table, DumpExpandCutoffs,
    testing::Values(
        // Up to 44100 Hz the cutoffs are held within 20 ... 21000 Hz.
        SweepCase{44100.0, 0.0, 20.0, 20.0, 20.0}, SweepCase{44100.0, 0.25, 469.47, 20.0, 469.47},
        SweepCase{44100.0, 0.4999, 21000.0, 20.0, 21000.0}, SweepCase{44100.0, 0.5, 21000.0, 20.0, 20.0},
        SweepCase{44100.0, 0.75, 21000.0, 469.47, 469.47}, SweepCase{44100.0, 1.0, 21000.0, 21000.0, 21000.0},
        SweepCase{44100.0, 1.7, 21000.0, 21000.0, 21000.0}, SweepCase{44100.0, -1.0, 20.0, 20.0, 20.0},
        SweepCase{22050.0, 0.5, 21000.0, 20.0, 20.0},
        // Above it no limit applies.
        SweepCase{48000.0, 0.0, 10.0, 10.0, 10.0}, SweepCase{48000.0, 0.25, 469.47, 10.0, 469.47},
        SweepCase{48000.0, 0.4999, 22006.09, 10.0, 22006.09}, SweepCase{48000.0, 0.5, 22040.0, 10.0, 10.0},
        SweepCase{48000.0, 0.75, 22040.0, 469.47, 469.47}, SweepCase{48000.0, 1.0, 22040.0, 22040.0, 22040.0}));

// Positions above 1 and below 0 are held at the ends, and NaN lands on 0 rather than reaching the
// cutoffs.
TEST(DumpExpand, OutOfRangeAndNanPositionsAreClamped)
{
    DumpExpand sweep;
    sweep.SetAmount(1.7);
    EXPECT_EQ(sweep.amount, 1.0);
    sweep.SetAmount(-1.0);
    EXPECT_EQ(sweep.amount, 0.0);
    sweep.SetAmount(NAN);
    EXPECT_EQ(sweep.amount, 0.0);
}

// The limits of the cutoffs depend on the rate: a rate change places the
// position anew, as setting it at that rate does; back at 44100 Hz the limits
// hold again.
TEST(DumpExpand, RateChangePlacesThePositionAtTheNewRate)
{
    DumpExpand sweep;
    sweep.SetAmount(0.5);
    // Reset writes the new rate into entry 0 of both parameter sets and places the 0.5 position
    // again under the 48000 Hz limits, giving 22040 Hz and 10 Hz.
    sweep.Reset(48000.0, 512);
    EXPECT_EQ(sweep.lowPassParams[0], 48000.0);
    EXPECT_EQ(sweep.highPass.getParams()[0], 48000.0);
    EXPECT_NEAR(sweep.lowPassParams[kFrequency], 22040.0, 1e-9);
    EXPECT_NEAR(sweep.highPassParams[kFrequency], 10.0, 1e-12);
    sweep.Reset(44100.0, 512);
    EXPECT_EQ(sweep.lowPassParams[kFrequency], 21000.0);
    EXPECT_EQ(sweep.highPassParams[kFrequency], 20.0);
}

class DumpExpandFlat : public testing::TestWithParam<double> {};

// At the centre both filters stand aside: within the Chebyshev ripple of
// 0.01 dB each across the audible band.
TEST_P(DumpExpandFlat, CentreIsFlatAcrossTheAudibleBand)
{
    const double rate = GetParam();
    DumpExpand sweep = AtRate(rate);
    sweep.SetAmount(0.5);
    Settle(sweep);
    // Steps by a factor of 1.1 from 25 Hz up to 20 kHz; response takes the frequency as a fraction
    // of the rate.
    for (double hz = 25.0; hz <= 20000.0; hz *= 1.1) {
        const double f = hz / rate;
        const double db = 20.0 * std::log10(std::abs(sweep.lowPass.response(f) * sweep.highPass.response(f)));
        ASSERT_LE(db, 1e-9) << hz;
        // The floor of -0.021 dB allows the 0.01 dB ripple of each filter plus a little rounding;
        // the ceiling allows no gain at all.
        ASSERT_GE(db, -0.021) << hz;
    }
}

INSTANTIATE_TEST_SUITE_P(Rates, DumpExpandFlat, testing::Values(44100.0, 48000.0));

TEST(DumpExpand, EndsOfTheSweepCutTheSignal)
{
    DumpExpand sweep;
    sweep.SetAmount(0.25);
    Settle(sweep);
    // At 0.25 the low-pass sits near 469 Hz, so at 15 kHz its magnitude must be below 0.02, about
    // -34 dB; at 0.75 the high-pass sits there and the same bound applies at 15 Hz.
    EXPECT_LT(std::abs(sweep.lowPass.response(15000.0 / 44100.0)), 0.02);
    sweep.SetAmount(0.75);
    Settle(sweep);
    EXPECT_LT(std::abs(sweep.highPass.response(15.0 / 44100.0)), 0.02);
}

TEST(DumpExpand, BlockLongerThanTheBuffersPassesUntouched)
{
    DumpExpand sweep;
    // 1500 frames exceed the default 1024-frame block, so the first Process leaves the samples as
    // they are; after EnsureBlockSize(1500) the same call filters them.
    StereoNoise s(1500, 4);
    // Built with the same arguments as s; the comparisons rely on it holding the samples s had
    // before processing.
    const StereoNoise original(1500, 4);
    StereoBuffer view = s.View();
    sweep.Process(view, 1500);
    EXPECT_EQ(s.left, original.left);
    sweep.EnsureBlockSize(1500);
    sweep.Process(view, 1500);
    EXPECT_NE(s.left, original.left);
}

class DumpExpandRate : public testing::TestWithParam<double> {};

TEST_P(DumpExpandRate, NoiseStaysFiniteAtEveryPosition)
{
    // Each position gets a fresh sweep and six 1024-frame blocks of differing noise. Any sample
    // that is not finite, or whose magnitude reaches 100, fails the test at 22050 or 32000 Hz.
    for (double amount : {0.0, 0.1, 0.4999, 0.5, 0.9, 1.0}) {
        DumpExpand sweep = AtRate(GetParam());
        sweep.SetAmount(amount);
        for (int block = 0; block < 6; ++block) {
            StereoNoise s(1024, 20 + block);
            StereoBuffer view = s.View();
            sweep.Process(view, 1024);
            for (int i = 0; i < 1024; ++i) {
                ASSERT_TRUE(std::isfinite(s.left[i]) && std::fabs(s.left[i]) < 100.0) << amount;
                ASSERT_TRUE(std::isfinite(s.right[i]) && std::fabs(s.right[i]) < 100.0) << amount;
            }
        }
    }
}

INSTANTIATE_TEST_SUITE_P(Rates, DumpExpandRate, testing::Values(22050.0, 32000.0));

} // namespace
