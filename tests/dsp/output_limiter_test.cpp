/*
 * Tests the output limiter, whose smoothed level places a soft knee. Transfer is linear below the
 * knee, quadratic inside it and 1000:1 above it, and is mirrored for negative samples. UpdateFrame
 * advances the level smoother and recomputes the knee, ProcessFrame also applies Transfer to both
 * channels, and Process calls ProcessFrame once per frame. Several tests check that sign and
 * magnitude hold while the level glides after a change.
 */
#include "dsp/OutputLimiter.h"

#include <gtest/gtest.h>

#include <cmath>
#include <random>

namespace {

using Morvane::OutputLimiter;

OutputLimiter Settled(double level)
{
    OutputLimiter lim;
    lim.SetLevel(level);
    // With coefficient 0.9944, 20000 updates leave a negligible 0.9944^20000 of the old level, so
    // the smoothed level equals the target.
    for (int i = 0; i < 20000; ++i) lim.UpdateFrame();
    return lim;
}

TEST(OutputLimiter, Defaults)
{
    OutputLimiter lim;
    // levelInputCoeff is 1 - levelCoeff, so the level moves 0.56% of the way toward its target per
    // frame.
    EXPECT_EQ(lim.level, 0.705);
    EXPECT_EQ(lim.smoothedLevel, 0.705);
    EXPECT_EQ(lim.levelCoeff, 0.9944);
    EXPECT_EQ(lim.levelInputCoeff, 1.0 - 0.9944);
    EXPECT_EQ(lim.mode, 1);
}

TEST(OutputLimiter, UpdatePlacesTheKneeAroundTheSmoothedLevel)
{
    OutputLimiter lim = Settled(0.705);
    EXPECT_NEAR(lim.smoothedLevel, 0.705, 1e-12);
    EXPECT_EQ(lim.ratio, 1000.0);
    // The knee is 0.02 wide and centred on the level, 0.705 ± 0.01. At level 0.01 the width
    // shrinks to the level itself.
    EXPECT_EQ(lim.kneeWidth, 0.02);
    EXPECT_NEAR(lim.kneeStart, 0.695, 1e-12);
    EXPECT_NEAR(lim.kneeEnd, 0.715, 1e-12);
    // Small levels narrow the knee to the level itself.
    OutputLimiter low = Settled(0.01);
    EXPECT_NEAR(low.kneeWidth, 0.01, 1e-12);
}

struct TransferCase {
    double in;
    double out;
};

class OutputLimiterTransfer : public testing::TestWithParam<TransferCase> {};

TEST_P(OutputLimiterTransfer, SettledCurveAtLevel0705)
{
    const OutputLimiter lim = Settled(0.705);
    EXPECT_NEAR(lim.Transfer(GetParam().in), GetParam().out, 1e-12);
}

INSTANTIATE_TEST_SUITE_P(Table, OutputLimiterTransfer,
                         testing::Values(TransferCase{0.0, 0.0}, TransferCase{0.5, 0.5}, TransferCase{-0.5, -0.5},
                                         TransferCase{0.705, 0.7025025}, TransferCase{-0.705, -0.7025025},
                                         TransferCase{1.0, 0.705295}, TransferCase{-1.0, -0.705295},
                                         TransferCase{3.0, 0.705 + 2.295 / 1000.0}));

TEST(OutputLimiter, SettledCurveIsContinuousAtBothKneeEnds)
{
    for (double level : {0.705, 0.2, 0.9, 0.015}) {
        const OutputLimiter lim = Settled(level);
        for (double edge : {lim.kneeStart, lim.kneeEnd}) {
            // nextafter toward 0 gives the largest double just below each edge, so any jump in the
            // curve there would show.
            const double below = lim.Transfer(std::nextafter(edge, 0.0));
            const double at = lim.Transfer(edge);
            EXPECT_NEAR(below, at, 1e-12) << level << " at " << edge;
        }
    }
}

TEST(OutputLimiter, AtLevelZeroTheKneeVanishesWithoutDivision)
{
    OutputLimiter lim;
    lim.SetLevel(0.0);
    // Forcing the smoothed level to 0 makes the knee zero-width. Transfer must then skip the knee
    // division and scale every sample by 1/1000.
    lim.smoothedLevel = 0.0;
    lim.UpdateFrame();
    EXPECT_EQ(lim.kneeWidth, 0.0);
    EXPECT_EQ(lim.Transfer(0.5), 0.5 / 1000.0);
    EXPECT_EQ(lim.Transfer(-0.5), -0.5 / 1000.0);
    EXPECT_EQ(lim.Transfer(0.0), 0.0);

    // While the smoother decays towards 0, samples above the knee come out
    // near a thousandth of themselves.
    OutputLimiter decaying;
    decaying.SetLevel(0.0);
    // 5000 updates leave about 0.705 * 0.9944^5000, a few times 1e-13, which is still above 0.
    for (int i = 0; i < 5000; ++i) decaying.UpdateFrame();
    EXPECT_GT(decaying.smoothedLevel, 0.0);
    EXPECT_NEAR(decaying.Transfer(0.8), 0.8 / 1000.0, 1e-6);
}

TEST(OutputLimiter, ModeFollowsTheRoundedParameter)
{
    OutputLimiter lim;
    // The mode fits rounding v: below 0.5 is off, 0.5 and above is on, and NaN counts as off.
    const std::pair<double, int> cases[] = {{0.0, 0}, {0.4999, 0}, {0.5, 1}, {1.0, 1}, {NAN, 0}};
    for (const auto& [v, mode] : cases) {
        lim.SetMode(v);
        EXPECT_EQ(lim.mode, mode) << v;
        EXPECT_EQ(lim.IsOn(), mode != 0);
    }
}

// After a level step the smoothed level glides for hundreds of frames; every
// sample must keep its sign and never grow, also during the glide.
void ExpectSoundOutput(double in, double out, int frame)
{
    if (in > 0.0) {
        ASSERT_GE(out, 0.0) << "frame " << frame << " in " << in;
    }
    if (in < 0.0) {
        ASSERT_LE(out, 0.0) << "frame " << frame << " in " << in;
    }
    ASSERT_LE(std::fabs(out), std::fabs(in)) << "frame " << frame << " in " << in;
}

TEST(OutputLimiter, LevelStepsDownKeepTheKneeSampleInside)
{
    OutputLimiter lim = Settled(0.705);
    lim.SetLevel(0.2);
    double l = 0.70, r = -0.70;
    lim.ProcessFrame(l, r);
    ExpectSoundOutput(0.70, l, 0);
    // One update moves the level from 0.705 to about 0.7022, so the knee spans about 0.692 to
    // 0.712. Input 0.70 lies inside it and must follow the quadratic.
    EXPECT_NEAR(l, 0.70 - 0.999 * std::pow(0.70 - lim.kneeStart, 2) / (2.0 * lim.kneeWidth), 1e-12);
    // Both channels use the same curve, mirrored for the negative sample.
    EXPECT_EQ(r, -l);
}

TEST(OutputLimiter, LevelStepsUpKeepTheKneeSampleInside)
{
    OutputLimiter lim = Settled(0.2);
    lim.SetLevel(0.9);
    lim.UpdateFrame();
    // This is the centre of the knee after one step up from 0.2; sign and magnitude must hold
    // there too.
    const double knee = 0.5 * (lim.kneeStart + lim.kneeEnd);
    ExpectSoundOutput(knee, lim.Transfer(knee), 0);
    ExpectSoundOutput(-knee, lim.Transfer(-knee), 0);
}

TEST(OutputLimiter, SignKeptAndMagnitudeNeverGrowsUnderLevelSteps)
{
    std::mt19937 gen(12345);
    std::uniform_real_distribution<double> unit(0.0, 1.0);
    std::uniform_real_distribution<double> sample(-1.5, 1.5);
    OutputLimiter lim;
    for (int frame = 0; frame < 200000; ++frame) {
        // The level changes at random about every 500 frames, 5% of the time to 0, which covers
        // glides in both directions and the zero-level case.
        if (unit(gen) < 0.002) lim.SetLevel(unit(gen) < 0.05 ? 0.0 : unit(gen));
        // Half the samples near the knee, where a glide mismatch would show.
        double l = unit(gen) < 0.5 ? sample(gen) : lim.smoothedLevel + 0.02 * (unit(gen) - 0.5);
        double r = sample(gen);
        const double inL = l, inR = r;
        lim.ProcessFrame(l, r);
        ASSERT_NO_FATAL_FAILURE(ExpectSoundOutput(inL, l, frame));
        ASSERT_NO_FATAL_FAILURE(ExpectSoundOutput(inR, r, frame));
    }
}

TEST(OutputLimiter, ProcessRunsEveryFrame)
{
    OutputLimiter lim;
    lim.SetLevel(0.3);
    double l[3] = {0.9, 0.1, -0.9};
    double r[3] = {-0.9, 0.2, 0.9};
    lim.Process(l, r, 3);
    // ref steps the same level one frame at a time, in order, so Process must match it exactly,
    // with smoother state carried from frame to frame.
    OutputLimiter ref;
    ref.SetLevel(0.3);
    for (int i : {0, 1, 2}) {
        double el[3] = {0.9, 0.1, -0.9}, er[3] = {-0.9, 0.2, 0.9};
        ref.ProcessFrame(el[i], er[i]);
        EXPECT_EQ(l[i], el[i]);
        EXPECT_EQ(r[i], er[i]);
    }
}

} // namespace
