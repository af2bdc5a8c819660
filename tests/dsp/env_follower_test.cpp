/*
 * Checks that the envelope follower derives its one-pole attack and release coefficients from the
 * sample rate, that it steps each channel on the input magnitude, and that block processing gives
 * the same result as stepping frame by frame.
 */
#include "dsp/EnvFollower.h"

#include <gtest/gtest.h>

#include <cmath>

namespace Morvane {
namespace {

TEST(EnvFollower, CoefficientsFollowTheRate)
{
    EnvFollower e;
    // At 44100 Hz a 0.01 s attack gives exp(-1/441), about 0.9977; release uses 0.5 s instead.
    EXPECT_EQ(e.attackCoeff, std::exp(-1.0 / (44100.0 * 0.01)));
    EXPECT_EQ(e.releaseCoeff, std::exp(-1.0 / (44100.0 * 0.5)));
    e.SetSampleRate(96000.0);
    EXPECT_EQ(e.sampleRate, 96000.0);
    EXPECT_EQ(e.attackCoeff, std::exp(-1.0 / (96000.0 * 0.01)));
    EXPECT_EQ(e.releaseCoeff, std::exp(-1.0 / (96000.0 * 0.5)));
    e.SetSampleRate(0.0); // immediate, never a runaway coefficient
    EXPECT_EQ(e.attackCoeff, 0.0);
}

TEST(EnvFollower, AttackReleaseAndCeiling)
{
    EnvFollower e;
    const double a = e.attackCoeff, r = e.releaseCoeff;
    double want = 0.0;
    for (int i = 0; i < 50; ++i) {
        e.Step(0.5, 3.0);
        // This is the reference one-pole recurrence: each step moves the envelope a fraction 1 - a
        // of the way toward the input.
        want = (1.0 - a) * 0.5 + a * want;
        EXPECT_NEAR(e.envelopeLeft.load(), want, 1e-15);
    }
    EXPECT_NEAR(e.envelopeRight.load(), 1.0 - std::pow(a, 50), 1e-12); // inputs above 1 count as 1
    const double top = want;
    // A zero input lies below the envelope, so release applies and there is no input term: env = r
    // * top.
    e.Step(0.0, 0.0);
    EXPECT_NEAR(e.envelopeLeft.load(), r * top, 1e-15);
    e.Step(-0.25, 0.0); // rising again: attack, on the magnitude
    EXPECT_NEAR(e.envelopeLeft.load(), (1.0 - a) * 0.25 + a * r * top, 1e-15);
}

TEST(EnvFollower, BlockMatchesFrames)
{
    EnvFollower a, b;
    double l[64], r[64];
    for (int i = 0; i < 64; ++i) {
        l[i] = std::sin(0.1 * i);
        r[i] = 1.5 * std::cos(0.07 * i);
        a.Step(l[i], r[i]);
    }
    // Both envelopes must be bit-identical, so Process has to use exactly the arithmetic of
    // repeated Step calls.
    b.Process(l, r, 64);
    EXPECT_EQ(a.envelopeLeft.load(), b.envelopeLeft.load());
    EXPECT_EQ(a.envelopeRight.load(), b.envelopeRight.load());
}

} // namespace
} // namespace Morvane
