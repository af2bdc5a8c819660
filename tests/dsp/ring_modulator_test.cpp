/*
 * Checks the RingModulator, which multiplies each stereo sample by a modulator taken from up to
 * three PolyBLEP oscillators tuned to one, two and four times the set frequency, and mixes the
 * result with the dry signal by a smoothed amount and a bypass fade. The frequency and sample rate
 * setters retune the oscillators, and the waveform setting picks their shapes and how they
 * combine. NextModulator, with a copied smoother and fade, serves as a frame-by-frame reference
 * that block processing must match bit for bit.
 */
#include "dsp/RingModulator.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <vector>

namespace {

using Morvane::RingModulator;
using Morvane::StereoBuffer;

constexpr double kTwoPi = 6.283185307179586;

// A block of n frames, left and right filled with the given constants.
struct Block {
    explicit Block(int n, double l = 1.0, double r = 1.0) : left(n, l), right(n, r) {}
    StereoBuffer View() { return StereoBuffer::View(left.data(), right.data(), static_cast<int>(left.size())); }
    std::vector<double> left;
    std::vector<double> right;
};

void RunBlock(RingModulator& unit, Block& block)
{
    StereoBuffer view = block.View();
    unit.Process(view, static_cast<int>(block.left.size()));
}

// Amount settled at a, so the mix weight is exactly a from the first frame.
void SettleAmount(RingModulator& unit, double a)
{
    unit.SetAmount(a);
    // Writing the smoother's state directly skips the glide, so the first frame already mixes at
    // weight a.
    unit.amount.state = a;
}

TEST(RingModulator, Defaults)
{
    RingModulator unit;
    EXPECT_EQ(unit.frequencyValue, 0.1);
    EXPECT_EQ(unit.amountTarget, 0.0);
    EXPECT_EQ(unit.waveform, RingModulator::kSine);
    EXPECT_EQ(unit.amount.a, 0.9777);
    EXPECT_EQ(unit.amount.b, 1.0 - 0.9777);
    for (const PolyBLEP* osc : {&unit.osc1, &unit.osc2, &unit.osc3}) {
        EXPECT_EQ(osc->increment, 440.0 / 44100.0);
        EXPECT_EQ(osc->waveform, PolyBLEP::kSine);
    }
}

TEST(RingModulator, FrequencySetsTheThreeOscillatorsToOneTwoAndFourTimesF)
{
    RingModulator unit;
    unit.SetFrequency(0.25);
    // A setting of 0.25 maps to 1000 Hz; with 0.5 at 2000 Hz and 1.0 at 4000 Hz elsewhere in the
    // file, the three points lie on value times 4000 Hz.
    EXPECT_EQ(unit.osc1.increment, 1000.0 / 44100.0);
    EXPECT_EQ(unit.osc2.increment, 2000.0 / 44100.0);
    EXPECT_EQ(unit.osc3.increment, 4000.0 / 44100.0);
}

TEST(RingModulator, SampleRateChangeKeepsEachOscillatorsFrequencyInHz)
{
    RingModulator unit;
    unit.SetSampleRate(48000.0);
    for (const PolyBLEP* osc : {&unit.osc1, &unit.osc2, &unit.osc3}) {
        EXPECT_NEAR(osc->increment, 440.0 / 48000.0, 1e-16);
        EXPECT_EQ(osc->sampleRate, 48000.0);
    }
    unit.SetFrequency(0.25);
    unit.SetSampleRate(96000.0);
    EXPECT_EQ(unit.sampleRate, 96000.0);
    EXPECT_NEAR(unit.osc1.increment, 1000.0 / 96000.0, 1e-16);
    EXPECT_NEAR(unit.osc2.increment, 2000.0 / 96000.0, 1e-16);
    EXPECT_NEAR(unit.osc3.increment, 4000.0 / 96000.0, 1e-16);
}

TEST(RingModulator, UnusableSampleRatesAreIgnored)
{
    RingModulator unit;
    unit.SetFrequency(0.25);
    for (double rate : {0.0, -44100.0, double(NAN), double(INFINITY)}) {
        unit.SetSampleRate(rate);
        EXPECT_EQ(unit.sampleRate, 44100.0);
        EXPECT_EQ(unit.osc1.increment, 1000.0 / 44100.0);
    }
}

struct WaveformCase {
    double value;
    int waveform;
    int osc1, osc2, osc3;
};

class RingModulatorWaveform : public testing::TestWithParam<WaveformCase> {};

TEST_P(RingModulatorWaveform, SelectsTheOscillatorShapes)
{
    const WaveformCase& c = GetParam();
    RingModulator unit;
    unit.SetWaveform(0.5); // saw first, so a later sine choice has to reset it
    unit.SetWaveform(c.value);
    EXPECT_EQ(unit.waveform, c.waveform);
    EXPECT_EQ(unit.osc1.waveform, c.osc1);
    EXPECT_EQ(unit.osc2.waveform, c.osc2);
    EXPECT_EQ(unit.osc3.waveform, c.osc3);
}

INSTANTIATE_TEST_SUITE_P(Table, RingModulatorWaveform,
                         testing::Values(WaveformCase{0.0, 0, 0, 0, 0}, WaveformCase{0.25, 1, 3, 0, 0},
                                         WaveformCase{0.5, 2, 5, 0, 0}, WaveformCase{0.75, 3, 0, 0, 0},
                                         WaveformCase{1.0, 4, 0, 0, 0}, WaveformCase{0.12, 0, 0, 0, 0},
                                         WaveformCase{0.13, 1, 3, 0, 0}, WaveformCase{-3.0, 0, 0, 0, 0},
                                         WaveformCase{7.0, 4, 0, 0, 0}, WaveformCase{NAN, 0, 0, 0, 0}));

TEST(RingModulator, ZeroAmountOrZeroFrequencyLeavesBlockAndStateAlone)
{
    // Either a zero amount or a zero frequency, with bypass set, must pass the block through and
    // advance neither the oscillator phase nor the amount smoother.
    for (const auto& [amount, frequency] : {std::pair{0.0, 0.25}, std::pair{1.0, 0.0}}) {
        RingModulator unit;
        unit.SetAmount(amount);
        unit.SetFrequency(frequency);
        unit.SetBypass(true);
        Block block(64, 0.3, -0.7);
        RunBlock(unit, block);
        for (int i = 0; i < 64; ++i) {
            ASSERT_EQ(block.left[i], 0.3);
            ASSERT_EQ(block.right[i], -0.7);
        }
        EXPECT_EQ(unit.osc1.phase, 0.0);
        EXPECT_EQ(unit.amount.state, 0.0);
        // The fade still reads the 0.998 that SetBypass(true) gave, so a skipped block does not
        // step it.
        EXPECT_EQ(unit.fade, 0.998);
    }
}

TEST(RingModulator, FullAmountIsPureRingModulation)
{
    RingModulator unit;
    unit.SetFrequency(0.25); // 1000 Hz
    SettleAmount(unit, 1.0);
    Block block(100, 0.8, -0.5);
    RunBlock(unit, block);
    for (int i = 0; i < 100; ++i) {
        const double e = std::sin(kTwoPi * i * 1000.0 / 44100.0);
        ASSERT_NEAR(block.left[i], 0.8 * e, 1e-9) << i;
        ASSERT_NEAR(block.right[i], -0.5 * e, 1e-9) << i;
    }
}

TEST(RingModulator, HalfAmountMixesDryAndModulated)
{
    RingModulator unit;
    unit.SetFrequency(0.25);
    SettleAmount(unit, 0.5);
    Block block(50, 0.8, 0.8);
    RunBlock(unit, block);
    for (int i = 0; i < 50; ++i) {
        const double e = std::sin(kTwoPi * i * 1000.0 / 44100.0);
        ASSERT_NEAR(block.left[i], 0.5 * 0.8 + 0.5 * 0.8 * e, 1e-9) << i;
        ASSERT_NEAR(block.right[i], block.left[i], 1e-15) << i;
    }
}

TEST(RingModulator, AmountGlidesFromZero)
{
    RingModulator unit;
    unit.SetFrequency(0.25);
    unit.SetAmount(1.0);
    Block block(3, 1.0, 1.0);
    RunBlock(unit, block);
    double smoothed = 0.0;
    for (int i = 0; i < 3; ++i) {
        // Each frame the weight becomes (1 - 0.9777) times the target plus 0.9777 times its last
        // value: 0.0223, then 0.0223 * 1.9777 = 0.04410271 for the second frame.
        smoothed = (1.0 - 0.9777) * 1.0 + 0.9777 * smoothed;
        const double e = std::sin(kTwoPi * i * 1000.0 / 44100.0);
        EXPECT_NEAR(block.left[i], smoothed * e + (1.0 - smoothed), 1e-12) << i;
    }
}

TEST(RingModulator, Sine2SoundsTwiceTheFrequency)
{
    RingModulator unit;
    unit.SetFrequency(0.25);
    unit.SetWaveform(0.75);
    SettleAmount(unit, 1.0);
    Block block(200);
    RunBlock(unit, block);
    const double inc = 1000.0 / 44100.0;
    for (int i = 0; i < 200; ++i) {
        // Oscillator 1 advances before it is read and again after, so frame i reads phase (2i + 1)
        // times the increment: 1 * inc, 3 * inc, 5 * inc.
        ASSERT_NEAR(block.left[i], std::sin(kTwoPi * (2 * i + 1) * inc), 1e-9) << i;
    }
    // Oscillator 2 kept its phase running, one step per frame.
    EXPECT_NEAR(unit.osc2.phase, std::fmod(200 * 2.0 * inc, 1.0), 1e-9);
}

TEST(RingModulator, Sine3SumsTheThreeOscillators)
{
    RingModulator unit;
    unit.SetFrequency(0.25);
    unit.SetWaveform(1.0);
    SettleAmount(unit, 1.0);
    Block block(200);
    RunBlock(unit, block);
    for (int i = 0; i < 200; ++i) {
        const double w = kTwoPi * i * 1000.0 / 44100.0;
        // Oscillators 3, 2 and 1 run at 4, 2 and 1 times 1000 Hz and are summed as 0.3 * (osc3 +
        // osc2 - osc1).
        const double expected = 0.3 * (std::sin(4.0 * w) + std::sin(2.0 * w) - std::sin(w));
        ASSERT_NEAR(block.left[i], expected, 1e-9) << i;
    }
}

TEST(RingModulator, PulseFallsBackToASineAtAQuarterOfTheRate)
{
    RingModulator unit;
    unit.SetSampleRate(8000.0);
    // 2000 / 8000 gives an increment of exactly 0.25, the point from which PolyBLEP swaps every
    // waveform for a sine.
    unit.SetFrequency(0.5); // 2000 Hz, a quarter of 8000
    unit.SetWaveform(0.25);
    SettleAmount(unit, 1.0);
    Block block(16);
    RunBlock(unit, block);
    for (int i = 0; i < 16; ++i) ASSERT_NEAR(block.left[i], std::sin(kTwoPi * i * 0.25), 1e-12) << i;
}

TEST(RingModulator, PulseKeepsItsShapeAtTheMaximumFrequencyAt44100)
{
    RingModulator unit;
    // 4000 / 44100 is about 0.0907 per frame, below the 0.25 sine fallback, so the pulse keeps its
    // shape; 441 frames hold 40 cycles.
    unit.SetFrequency(1.0); // 4000 Hz
    unit.SetWaveform(0.25);
    SettleAmount(unit, 1.0);
    Block block(441);
    RunBlock(unit, block);
    // Plateaus between the rounded edges are exactly +1 and -1.
    int plus = 0, minus = 0;
    for (double v : block.left) {
        plus += v == 1.0;
        minus += v == -1.0;
    }
    EXPECT_GT(plus, 100);
    EXPECT_GT(minus, 100);
}

TEST(RingModulator, SwitchingOffFadesOutOver250Frames)
{
    RingModulator unit;
    unit.SetFrequency(0.25);
    SettleAmount(unit, 1.0);
    unit.SetBypass(true);
    // The fade drops 0.004 per frame after each use: 0.998 - 249 * 0.004 = 0.002 after 249 frames,
    // still above zero, and the next frame clamps it to 0, 250 frames in all.
    Block first(249, 1.0, 1.0);
    RunBlock(unit, first);
    EXPECT_GT(unit.fade, 0.0);
    // The first frame is mixed at 0.998, then two steps per frame.
    EXPECT_NEAR(first.left[1], 1.0 - 0.994 + 0.994 * std::sin(kTwoPi * 1000.0 / 44100.0), 1e-12);
    Block last(1, 1.0, 1.0);
    RunBlock(unit, last);
    EXPECT_EQ(unit.fade, 0.0);

    // Faded out: the next block passes untouched and nothing moves.
    const double phase = unit.osc1.phase;
    Block after(64, 0.4, 0.6);
    RunBlock(unit, after);
    for (int i = 0; i < 64; ++i) {
        ASSERT_EQ(after.left[i], 0.4);
        ASSERT_EQ(after.right[i], 0.6);
    }
    EXPECT_EQ(unit.osc1.phase, phase);
}

TEST(RingModulator, SwitchingOnFadesInOver250Frames)
{
    RingModulator unit;
    unit.SetFrequency(0.25);
    SettleAmount(unit, 1.0);
    unit.SetBypass(true);
    unit.SetBypass(false);
    EXPECT_EQ(unit.fade, 0.002);
    Block block(250);
    StereoBuffer view = block.View();
    // From 0.002, 249 frames of +0.004 reach 0.998, and the 250th frame's step clamps at 1.0.
    unit.Process(view, 249);
    EXPECT_LT(unit.fade, 1.0);
    unit.Process(view, 1);
    EXPECT_EQ(unit.fade, 1.0);
}

// The modulator of a waveform setting, one frame at a time, from the
// oscillators' own operations.
double NextModulator(int waveform, PolyBLEP& o1, PolyBLEP& o2, PolyBLEP& o3)
{
    // Mirrors kSine2: oscillator 1 advances, oscillator 2 advances only to keep its phase running,
    // then oscillator 1 is read and advanced again, two steps per frame.
    if (waveform == RingModulator::kSine2) {
        o1.AdvancePhase();
        o2.AdvancePhase();
        const double e = o1.CurrentValue();
        o1.AdvancePhase();
        return e;
    }
    // kSine3 reads each oscillator before advancing it and combines them in the order c + (b - a),
    // which matters for bit-exact sums.
    if (waveform == RingModulator::kSine3) {
        const double a = o1.CurrentValue();
        o1.AdvancePhase();
        const double b = o2.CurrentValue();
        o2.AdvancePhase();
        const double c = o3.CurrentValue();
        o3.AdvancePhase();
        return (c + (b - a)) * 0.3;
    }
    const double e = o1.CurrentValue();
    o1.AdvancePhase();
    return e;
}

// Blocks of several lengths while the amount glides, a fade runs and, later,
// both have settled: every waveform setting gives the frame-by-frame samples
// and phases bit for bit.
TEST(RingModulator, BlocksGiveTheFrameByFrameMix)
{
    for (int w = 0; w <= 4; ++w) {
        for (double frequency : {0.2, 0.7}) {
            RingModulator unit;
            unit.SetSampleRate(48000.0);
            unit.SetFrequency(frequency);
            unit.SetWaveform(w / 4.0);
            unit.SetAmount(0.6);
            unit.SetBypass(true);
            unit.SetBypass(false);
            // Copies of the oscillators, smoother and fade taken after the setters, advanced by
            // hand as the reference.
            PolyBLEP o1 = unit.osc1, o2 = unit.osc2, o3 = unit.osc3;
            Morvane::SmoothedValue amount = unit.amount;
            double fade = unit.fade;
            int frame = 0;
            // 2835 frames in all; the 250-frame fade-in ends within the first four blocks (1 + 7 +
            // 64 + 200 = 272 frames), so the later blocks run at full fade.
            for (int n : {1, 7, 64, 200, 256, 256, 256, 256, 256, 256, 256, 256, 256, 256, 3}) {
                Block block(n);
                for (int i = 0; i < n; ++i) {
                    block.left[i] = std::sin(0.01 * (frame + i));
                    block.right[i] = std::cos(0.013 * (frame + i));
                }
                RunBlock(unit, block);
                for (int i = 0; i < n; ++i, ++frame) {
                    const double e = NextModulator(unit.waveform, o1, o2, o3);
                    const double g = amount.Step(0.6) * fade;
                    const double l = std::sin(0.01 * frame), r = std::cos(0.013 * frame);
                    // Compared with ASSERT_EQ, so the block path must use the same operation
                    // order: input times weight times modulator plus (1 - weight) times input.
                    ASSERT_EQ(block.left[i], l * g * e + (1.0 - g) * l) << w << ' ' << frame;
                    ASSERT_EQ(block.right[i], r * g * e + (1.0 - g) * r) << w << ' ' << frame;
                    // Two clamped steps of 0.002 per frame, applied only while the fade is
                    // strictly between 0 and 1; this reference only models fading in.
                    for (int step = 0; step < 2; ++step)
                        if (fade != 0.0 && fade != 1.0) fade = std::min(1.0, std::max(0.0, fade + 0.002));
                }
                ASSERT_EQ(unit.osc1.phase, o1.phase);
                ASSERT_EQ(unit.osc2.phase, o2.phase);
                ASSERT_EQ(unit.osc3.phase, o3.phase);
            }
            EXPECT_EQ(unit.fade, 1.0);
            EXPECT_TRUE(unit.amount.Settled(0.6)) << w;
        }
    }
}

} // namespace
