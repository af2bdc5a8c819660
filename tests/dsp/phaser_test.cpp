#include "dsp/Phaser.h"
#include "support/StereoNoise.h"

#include <gtest/gtest.h>

#include <cmath>
#include <vector>

namespace {

using Morvane::Phaser;
using Morvane::StereoBuffer;
using SkarnTest::StereoNoise;

constexpr double kTwoPi = 6.283185307179586;

// The coefficient of the middle of the sweep (LFO sine at 0) at construction.
double MidCoefficient()
{
    const double lo = 440.0 / 22050.0;
    const double hi = 1600.0 / 22050.0;
    const double d = 0.5 * (hi - lo) + lo;
    return (1.0 - d) / (1.0 + d);
}

std::vector<double> Impulse(int n)
{
    std::vector<double> x(n, 0.0);
    x[0] = 1.0;
    return x;
}

TEST(Phaser, Defaults)
{
    Phaser p;
    EXPECT_EQ(p.sweepMin, 440.0 / 22050.0);
    EXPECT_EQ(p.sweepMax, 1600.0 / 22050.0);
    EXPECT_EQ(p.feedback, 0.5);
    EXPECT_EQ(p.lfoIncrement, 0.1 / 44100.0 * kTwoPi * 20.0);
    EXPECT_EQ(p.depthTarget, 0.0);
    EXPECT_EQ(p.depth.state, 0.0);
    EXPECT_EQ(p.fade, 1.0);
}

TEST(Phaser, ParameterSetters)
{
    Phaser p;
    p.SetFeedback(1.0);
    EXPECT_EQ(p.feedback, 0.999);
    p.SetSampleRate(48000.0);
    p.SetRate(0.5);
    EXPECT_EQ(p.lfoIncrement, 0.5 / 48000.0 * kTwoPi * 20.0);
    // The sweep limits keep their construction values across rate changes.
    EXPECT_EQ(p.sweepMin, 440.0 / 22050.0);
    p.SetSampleRate(0.0);
    p.SetRate(0.7);
    EXPECT_EQ(p.lfoIncrement, 0.5 / 48000.0 * kTwoPi * 20.0);
}

// With the LFO frozen in the middle of the sweep and no feedback, each stage is
// H(z) = (-a + z^-1) / (1 - a z^-1) = -a + (1 - a^2) z^-1 + a (1 - a^2) z^-2 + ...
// and six of them in series answer an impulse with
// a^6, -6 a^5 (1 - a^2), 15 a^4 (1 - a^2)^2 - 6 a^6 (1 - a^2).
TEST(Phaser, ImpulseThroughTheFrozenSixStageChain)
{
    Phaser p;
    p.SetRate(0.0);
    p.SetFeedback(0.0);
    p.SetDepth(1.0);
    const double a = MidCoefficient();
    const double b = 1.0 - a * a;
    const double allPass[3] = {std::pow(a, 6), -6.0 * std::pow(a, 5) * b,
                               15.0 * std::pow(a, 4) * b * b - 6.0 * std::pow(a, 6) * b};
    const std::vector<double> x = Impulse(3);
    double depth = 0.0;
    for (int i = 0; i < 3; ++i) {
        depth = (1.0 - 0.9777) * 1.0 + 0.9777 * depth;
        const double in[2] = {x[i], -x[i]};
        double out[2];
        EXPECT_EQ(p.ProcessFrame(out, in), out);
        EXPECT_NEAR(out[0], x[i] + depth * allPass[i], 1e-15) << i;
        EXPECT_NEAR(out[1], -x[i] - depth * allPass[i], 1e-15) << i;
        EXPECT_EQ(p.coefficient, a);
    }
}

// The second frame of an impulse with the default LFO and feedback: the
// coefficient has moved with the LFO and the chain's last output comes back
// through the feedback path.
TEST(Phaser, ImpulseSecondFrameWithLfoAndFeedback)
{
    Phaser p;
    p.SetDepth(1.0);
    const double lo = p.sweepMin, hi = p.sweepMax;
    const double a0 = MidCoefficient();
    const double d1 = (std::sin(p.lfoIncrement) + 1.0) * 0.5 * (hi - lo) + lo;
    const double a1 = (1.0 - d1) / (1.0 + d1);

    double out[2];
    const double first[2] = {1.0, 1.0};
    p.ProcessFrame(out, first);
    const double y0 = std::pow(a0, 6);
    EXPECT_NEAR(out[0], 1.0 + (1.0 - 0.9777) * y0, 1e-15);

    // Stage k kept z = (-a0)^(k-1) (1 - a0^2) from the first frame; now its
    // input starts as feedback * y0 and runs through coefficient a1.
    double x = 0.5 * y0;
    for (int k = 0; k < 6; ++k) {
        const double z = std::pow(-a0, k) * (1.0 - a0 * a0);
        x = z - a1 * x;
    }
    const double depth1 = 0.9777 * (1.0 - 0.9777) + (1.0 - 0.9777);
    const double zero[2] = {0.0, 0.0};
    p.ProcessFrame(out, zero);
    EXPECT_NEAR(out[0], depth1 * x, 1e-15);
    EXPECT_NEAR(out[1], depth1 * x, 1e-15);
}

TEST(Phaser, CoefficientSweepsBetweenTheConstructionLimits)
{
    Phaser p;
    p.SetDepth(1.0);
    p.SetRate(1.0); // 20 Hz: one LFO cycle in 2205 frames
    const double aLow = (1.0 - 440.0 / 22050.0) / (1.0 + 440.0 / 22050.0);
    const double aHigh = (1.0 - 1600.0 / 22050.0) / (1.0 + 1600.0 / 22050.0);
    double lo = 1.0, hi = -1.0;
    for (int i = 0; i < 2205; ++i) {
        const double in[2] = {0.0, 0.0};
        double out[2];
        p.ProcessFrame(out, in);
        lo = std::min(lo, p.coefficient);
        hi = std::max(hi, p.coefficient);
        ASSERT_LT(p.lfoPhase, kTwoPi);
    }
    // Frame-sampled extremes of the sine lie within a step of the limits.
    EXPECT_NEAR(lo, aHigh, 1e-7);
    EXPECT_NEAR(hi, aLow, 1e-7);
    EXPECT_GE(lo, aHigh);
    EXPECT_LE(hi, aLow);
}

TEST(Phaser, DepthZeroLeavesBlockBitIdenticalAndStateFrozen)
{
    Phaser p;
    p.SetDepth(0.7);
    StereoNoise warm(100);
    StereoBuffer warmView = warm.View();
    p.Process(warmView, 100);

    p.SetDepth(0.0);
    const double phase = p.lfoPhase;
    const double depth = p.depth.state;
    const double memory = p.memory[3][0];
    StereoNoise block(256);
    const StereoNoise original(256);
    StereoBuffer view = block.View();
    p.Process(view, 256);
    EXPECT_EQ(block.left, original.left);
    EXPECT_EQ(block.right, original.right);
    EXPECT_EQ(p.lfoPhase, phase);
    EXPECT_EQ(p.depth.state, depth);
    EXPECT_EQ(p.memory[3][0], memory);
}

TEST(Phaser, FadedOutIsSkippedWhileAFadeRunsMixes)
{
    Phaser p;
    p.SetDepth(1.0);
    p.SetBypass(true);
    StereoNoise block(499);
    StereoBuffer view = block.View();
    p.Process(view, 499);
    EXPECT_EQ(p.fade, 0.0);
    EXPECT_TRUE(p.SkipsBlock());

    const double phase = p.lfoPhase;
    StereoNoise next(64);
    const StereoNoise original(64);
    StereoBuffer nextView = next.View();
    p.Process(nextView, 64);
    EXPECT_EQ(next.left, original.left);
    EXPECT_EQ(p.lfoPhase, phase);
}

TEST(Phaser, ProcessMatchesFrameByFrame)
{
    Phaser a, b;
    for (Phaser* p : {&a, &b}) {
        p->SetDepth(0.8);
        p->SetFeedback(0.9);
        p->SetRate(0.3);
    }
    StereoNoise block(300);
    const StereoNoise original(300);
    StereoBuffer view = block.View();
    a.Process(view, 300);
    for (int i = 0; i < 300; ++i) {
        const double in[2] = {original.left[i], original.right[i]};
        double out[2];
        b.ProcessFrame(out, in);
        ASSERT_EQ(block.left[i], out[0]);
        ASSERT_EQ(block.right[i], out[1]);
    }
}

// Blocks of every length around the sweep's look-ahead, one after another,
// with the LFO wrapping and a fade running: the same samples and state as
// the frame-by-frame path.
TEST(Phaser, BlocksOfAnyLengthMatchFrameByFrame)
{
    Phaser a, b;
    for (Phaser* p : {&a, &b}) {
        p->SetDepth(0.6);
        p->SetFeedback(0.7);
        p->SetRate(1.0);
        p->lfoPhase = kTwoPi - 0.01;
        p->SetBypass(true);
        p->SetBypass(false);
    }
    const int lengths[] = {1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 13, 64, 127, 256, 1};
    int total = 0;
    for (int n : lengths) total += n;
    StereoNoise block(total);
    const StereoNoise original(total);
    int start = 0;
    for (int n : lengths) {
        StereoBuffer view = StereoBuffer::View(block.left.data() + start, block.right.data() + start, n);
        a.Process(view, n);
        for (int i = start; i < start + n; ++i) {
            const double in[2] = {original.left[i], original.right[i]};
            double out[2];
            b.ProcessFrame(out, in);
            ASSERT_EQ(block.left[i], out[0]) << n << ' ' << i;
            ASSERT_EQ(block.right[i], out[1]) << n << ' ' << i;
        }
        ASSERT_EQ(a.lfoPhase, b.lfoPhase) << n;
        ASSERT_EQ(a.fade, b.fade) << n;
        start += n;
    }
    EXPECT_EQ(a.coefficient, b.coefficient);
    for (int k = 0; k < Phaser::kStages; ++k) {
        EXPECT_EQ(a.memory[k][0], b.memory[k][0]);
        EXPECT_EQ(a.memory[k][1], b.memory[k][1]);
    }
}

// The ring modulator and the phaser in one pass give what they give one
// after the other, for every waveform setting, with either unit skipping,
// fading or gliding.
TEST(Phaser, ProcessAfterTheRingModulatorIsBothInTurn)
{
    struct Case {
        double waveform, amount, depth;
        bool ringFades, phaserFades;
    };
    const Case cases[] = {
        {0.0, 0.5, 0.6, false, false},  {0.25, 0.7, 0.6, true, false}, {0.5, 0.5, 0.6, false, true},
        {0.75, 0.3, 0.9, false, false}, {1.0, 0.5, 0.6, true, true},   {0.5, 0.0, 0.6, false, false},
        {0.5, 0.5, 0.0, false, false},
    };
    for (const Case& c : cases) {
        Morvane::RingModulator ringA, ringB;
        Phaser a, b;
        for (Morvane::RingModulator* ring : {&ringA, &ringB}) {
            ring->SetSampleRate(48000.0);
            ring->SetFrequency(0.2);
            ring->SetWaveform(c.waveform);
            ring->SetAmount(c.amount);
            if (c.ringFades) {
                ring->SetBypass(true);
                ring->SetBypass(false);
            }
        }
        for (Phaser* p : {&a, &b}) {
            p->SetSampleRate(48000.0);
            p->SetDepth(c.depth);
            p->SetFeedback(0.5);
            p->SetRate(0.2);
            if (c.phaserFades) p->SetBypass(true);
        }
        StereoNoise together(2000);
        StereoNoise inTurn(2000);
        int start = 0;
        for (int n : {1, 5, 256, 700, 1038}) {
            StereoBuffer x = StereoBuffer::View(together.left.data() + start, together.right.data() + start, n);
            StereoBuffer y = StereoBuffer::View(inTurn.left.data() + start, inTurn.right.data() + start, n);
            a.ProcessAfter(ringA, x, n);
            ringB.Process(y, n);
            b.Process(y, n);
            start += n;
        }
        EXPECT_EQ(together.left, inTurn.left) << c.waveform << ' ' << c.amount << ' ' << c.depth;
        EXPECT_EQ(together.right, inTurn.right) << c.waveform;
        EXPECT_EQ(ringA.osc1.phase, ringB.osc1.phase);
        EXPECT_EQ(ringA.osc3.phase, ringB.osc3.phase);
        EXPECT_EQ(ringA.amount.state, ringB.amount.state);
        EXPECT_EQ(ringA.fade, ringB.fade);
        EXPECT_EQ(a.lfoPhase, b.lfoPhase);
        EXPECT_EQ(a.fade, b.fade);
        EXPECT_EQ(a.feedbackMemory[0], b.feedbackMemory[0]);
        EXPECT_EQ(a.feedbackMemory[1], b.feedbackMemory[1]);
    }
}

TEST(Phaser, SilenceAfterSignalDecays)
{
    Phaser p;
    p.SetDepth(1.0);
    StereoNoise noise(1000);
    StereoBuffer view = noise.View();
    p.Process(view, 1000);
    std::vector<double> l(44100, 0.0), r(44100, 0.0);
    StereoBuffer silence = StereoBuffer::View(l.data(), r.data(), 44100);
    p.Process(silence, 44100);
    for (int i = 0; i < 44100; ++i) ASSERT_TRUE(std::isfinite(l[i]));
    EXPECT_LT(std::fabs(l.back()), 1e-3);
    EXPECT_LT(std::fabs(r.back()), 1e-3);
}

} // namespace
