#include "dsp/PolyBLEP.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstring>

namespace {

constexpr double kTwoPi = 6.283185307179586;

PolyBLEP Oscillator(int waveform, double increment, double phase)
{
    PolyBLEP osc;
    osc.waveform = waveform;
    osc.increment = increment;
    osc.phase = phase;
    return osc;
}

TEST(PolyBLEP, StartsAsA440HzSineAtPhaseZero)
{
    PolyBLEP osc;
    EXPECT_EQ(osc.waveform, PolyBLEP::kSine);
    EXPECT_EQ(osc.sampleRate, 44100.0);
    EXPECT_EQ(osc.increment, 440.0 / 44100.0);
    EXPECT_EQ(osc.amplitude, 1.0);
    EXPECT_EQ(osc.phase, 0.0);
    EXPECT_EQ(osc.CurrentValue(), 0.0);
}

struct ValueCase {
    int waveform;
    double increment;
    double phase;
    double expected;
};

class PolyBLEPValue : public testing::TestWithParam<ValueCase> {};

TEST_P(PolyBLEPValue, MatchesTheBandLimitedShape)
{
    const ValueCase& c = GetParam();
    EXPECT_NEAR(Oscillator(c.waveform, c.increment, c.phase).CurrentValue(), c.expected, 1e-12);
}

INSTANTIATE_TEST_SUITE_P(
    Table, PolyBLEPValue,
    testing::Values(
        // Square: the rising edge at 0 is rounded over one increment each side,
        // the falling edge at 0.5 likewise; the plateaus stay exact.
        ValueCase{PolyBLEP::kSquare, 0.01, 0.005, 0.75}, ValueCase{PolyBLEP::kSquare, 0.01, 0.0, 0.0},
        ValueCase{PolyBLEP::kSquare, 0.01, 0.25, 1.0}, ValueCase{PolyBLEP::kSquare, 0.01, 0.75, -1.0},
        ValueCase{PolyBLEP::kSquare, 0.01, 0.495, 0.75}, ValueCase{PolyBLEP::kSquare, 0.01, 0.505, -0.75},
        ValueCase{PolyBLEP::kSquare, 0.01, 0.995, -0.75},
        // Sawtooth: 2u - 1 with u = frac(t + 0.5), its jump at t = 0.5 rounded.
        ValueCase{PolyBLEP::kSawtooth, 0.01, 0.0, 0.0}, ValueCase{PolyBLEP::kSawtooth, 0.01, 0.25, 0.5},
        ValueCase{PolyBLEP::kSawtooth, 0.01, 0.495, 0.99 - 0.25},
        ValueCase{PolyBLEP::kSawtooth, 0.01, 0.505, -0.99 + 0.25}, ValueCase{PolyBLEP::kSawtooth, 0.01, 0.5, 0.0},
        // Sine.
        ValueCase{PolyBLEP::kSine, 0.01, 0.25, 1.0}, ValueCase{PolyBLEP::kSine, 0.01, 0.125, std::sin(kTwoPi * 0.125)},
        // From a quarter of the sample rate on, every waveform is a sine.
        ValueCase{PolyBLEP::kSquare, 0.25, 0.125, std::sin(kTwoPi * 0.125)},
        ValueCase{PolyBLEP::kSawtooth, 0.25, 0.6, std::sin(kTwoPi * 0.6)},
        ValueCase{14, 0.25, 0.125, std::sin(kTwoPi * 0.125)},
        // Just below a quarter, the square keeps its shape.
        ValueCase{PolyBLEP::kSquare, 0.2499, 0.25, 1.0},
        // Ids without a waveform are silent.
        ValueCase{14, 0.01, 0.25, 0.0}, ValueCase{1000, 0.01, 0.25, 0.0}, ValueCase{-1, 0.01, 0.25, 0.0},
        ValueCase{1, 0.01, 0.25, 0.0}, ValueCase{13, 0.01, 0.25, 0.0}));

TEST(PolyBLEP, AmplitudeScalesEveryWaveform)
{
    for (int waveform : {PolyBLEP::kSine, PolyBLEP::kSquare, PolyBLEP::kSawtooth}) {
        PolyBLEP osc = Oscillator(waveform, 0.01, 0.2);
        const double unit = osc.CurrentValue();
        osc.amplitude = 0.5;
        EXPECT_DOUBLE_EQ(osc.CurrentValue(), 0.5 * unit) << waveform;
    }
}

TEST(PolyBLEP, AdvancePhaseWrapsIntoZeroToOne)
{
    PolyBLEP osc = Oscillator(PolyBLEP::kSine, 0.3, 0.0);
    const double expected[] = {0.3, 0.6, 0.9, 0.2, 0.5};
    for (double e : expected) {
        osc.AdvancePhase();
        EXPECT_NEAR(osc.phase, e, 1e-12);
    }
    // An increment of a whole cycle or more keeps the phase within [0, 1).
    osc.increment = 2.0;
    osc.AdvancePhase();
    EXPECT_NEAR(osc.phase, 0.5, 1e-12);
    EXPECT_EQ(osc.CurrentValue(), std::sin(kTwoPi * osc.phase));
}

// The phase step is frac(phase + increment) = y - trunc(y) to the bit, also
// at the edges of its fast cases, below zero, past 2 and for NaN.
TEST(PolyBLEP, AdvancePhaseIsTheFractionOfTheSumBitForBit)
{
    const double below1 = std::nextafter(1.0, 0.0);
    const double phases[] = {0.0, -0.0, 0.3,  below1, 1.0,         1.5, std::nextafter(2.0, 0.0),
                             2.0, 7.25, -0.2, -1.5,   std::nan("")};
    const double increments[] = {0.0, -0.0, 1e-300, 0.01, 0.5, below1, 1.0, 3.75, -0.01, -2.5};
    for (double phase : phases) {
        for (double increment : increments) {
            PolyBLEP osc = Oscillator(PolyBLEP::kSine, increment, phase);
            osc.AdvancePhase();
            const double y = phase + increment;
            const double want = y - std::trunc(y);
            EXPECT_EQ(std::memcmp(&osc.phase, &want, sizeof want), 0) << phase << ' ' << increment;
        }
    }
}

} // namespace
