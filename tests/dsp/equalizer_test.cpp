/*
 * Tests the three-shelf equalizer: its construction parameters, the mapping from a 0..1 amount to
 * shelf gain in dB, gain glides, sample-rate propagation, and the cases where a block passes
 * untouched (oversized, faded out). The helpers measure a filter's magnitude response in dB and
 * feed noise until every glide is over. The tests read the params arrays, shelves and fade
 * directly, so they depend on the unit's public fields.
 */
#include "dsp/Equalizer.h"
#include "support/StereoNoise.h"

#include <gtest/gtest.h>

#include <cmath>
#include <complex>
#include <vector>

namespace {

using Morvane::Equalizer;
using Morvane::StereoBuffer;
using SkarnTest::StereoNoise;

double Db(double gain)
{
    return 20.0 * std::log10(gain);
}

// response takes a frequency normalized to the rate, so 22050 Hz at 44100 gives 0.5, the Nyquist
// point.
double DbAt(const Dsp::Filter& f, double hz, double rate)
{
    return Db(std::abs(f.response(hz / rate)));
}

// Runs enough samples through the unit for every glide to end.
void Settle(Equalizer& eq)
{
    StereoNoise s(Equalizer::kTransition, 1);
    StereoBuffer view = s.View();
    eq.Process(view, Equalizer::kTransition);
}

TEST(Equalizer, BuildsThreeSecondOrderShelvesAtTheirFrequencies)
{
    Equalizer eq;
    // Index 0 of each params array is the sample rate, index 1 the order (2) and index 2 the
    // frequency. The band shelf carries one extra value (1500) at index 3, so its gain sits at
    // index 4.
    EXPECT_EQ(eq.lowParams[0], 44100.0);
    EXPECT_EQ(eq.lowParams[1], 2.0);
    EXPECT_EQ(eq.lowParams[2], 400.0);
    EXPECT_EQ(eq.bandParams[1], 2.0);
    EXPECT_EQ(eq.bandParams[2], 2000.0);
    EXPECT_EQ(eq.bandParams[3], 1500.0);
    EXPECT_EQ(eq.highParams[2], 4000.0);
    EXPECT_EQ(eq.blockFrames, 1024);
    // Set at once: no glide is running.
    EXPECT_EQ(eq.lowShelf.getRemainingTransition(), 0);
    EXPECT_EQ(eq.bandShelf.getRemainingTransition(), 0);
    EXPECT_EQ(eq.highShelf.getRemainingTransition(), 0);
}

TEST(Equalizer, ShelvesCutBySixDbUntilTheFirstGainArrives)
{
    Equalizer eq;
    // Before any Set*Amount call every shelf gain is -6 dB. The band shelf is only checked to 0.1
    // dB at its 2000 Hz centre.
    EXPECT_EQ(eq.lowParams[3], -6.0);
    EXPECT_EQ(eq.bandParams[4], -6.0);
    EXPECT_EQ(eq.highParams[3], -6.0);
    EXPECT_NEAR(DbAt(eq.lowShelf, 0.0, 44100.0), -6.0, 1e-9);
    EXPECT_NEAR(DbAt(eq.highShelf, 22050.0, 44100.0), -6.0, 1e-9);
    EXPECT_NEAR(DbAt(eq.bandShelf, 2000.0, 44100.0), -6.0, 0.1);
}

struct GainCase {
    double value;
    double db;
};

class EqualizerGain : public testing::TestWithParam<GainCase> {};

TEST_P(EqualizerGain, MapsTheValueAndShapesTheShelves)
{
    // The table fits db = 48 * value - 24: 0 gives -24, 0.5 gives 0, 0.75 gives 12 and 1 gives 24.
    const GainCase& c = GetParam();
    Equalizer eq;
    eq.SetBassAmount(c.value);
    eq.SetMidAmount(c.value);
    eq.SetHighAmount(c.value);
    EXPECT_EQ(eq.bassAmount, c.value);
    EXPECT_EQ(eq.midAmount, c.value);
    EXPECT_EQ(eq.highAmount, c.value);
    EXPECT_DOUBLE_EQ(eq.lowParams[3], c.db);
    EXPECT_DOUBLE_EQ(eq.bandParams[4], c.db);
    EXPECT_DOUBLE_EQ(eq.highParams[3], c.db);
    // Settling lets the shelves reach their new gains, so the response checks below see the target
    // shape.
    Settle(eq);
    const double nyquist = 22050.0;
    EXPECT_NEAR(DbAt(eq.lowShelf, 0.0, 44100.0), c.db, 1e-9);
    // The low shelf acts at DC and leaves Nyquist flat, the high shelf does the reverse, and the
    // band shelf leaves both ends flat.
    EXPECT_NEAR(DbAt(eq.lowShelf, nyquist, 44100.0), 0.0, 1e-9);
    EXPECT_NEAR(DbAt(eq.highShelf, 0.0, 44100.0), 0.0, 1e-9);
    EXPECT_NEAR(DbAt(eq.highShelf, nyquist, 44100.0), c.db, 1e-9);
    EXPECT_NEAR(DbAt(eq.bandShelf, 0.0, 44100.0), 0.0, 1e-9);
    EXPECT_NEAR(DbAt(eq.bandShelf, nyquist, 44100.0), 0.0, 1e-9);
    EXPECT_NEAR(DbAt(eq.bandShelf, 2000.0, 44100.0), c.db, 0.3);
}

INSTANTIATE_TEST_SUITE_P(Table, EqualizerGain,
                         testing::Values(GainCase{0.0, -24.0}, GainCase{0.5, 0.0}, GainCase{1.0, 24.0},
                                         GainCase{0.75, 12.0}));

TEST(Equalizer, GainChangesGlideOver512Samples)
{
    Equalizer eq;
    // Settling at 0 dB first means the next change glides from a known start.
    eq.SetMidAmount(0.5);
    Settle(eq);
    eq.SetMidAmount(1.0);
    StereoNoise s(256, 2);
    StereoBuffer view = s.View();
    eq.Process(view, 256);
    // Halfway through the glide, 256 frames, the band gain is midway: 0 + 24 * 256 / 512 = 12 dB.
    // This shows the parameter is interpolated linearly.
    EXPECT_EQ(eq.bandShelf.getRemainingTransition(), 256);
    EXPECT_NEAR(eq.bandShelf.getCurrentParams()[4], 12.0, 1e-9);
    eq.Process(view, 256);
    EXPECT_EQ(eq.bandShelf.getRemainingTransition(), 0);
    EXPECT_EQ(eq.bandShelf.getCurrentParams()[4], 24.0);
}

TEST(Equalizer, FlatSettingsPassTheSignal)
{
    Equalizer eq;
    eq.SetBassAmount(0.5);
    eq.SetMidAmount(0.5);
    eq.SetHighAmount(0.5);
    Settle(eq);
    // Clearing drops the noise history left by Settle, so flat shelves with empty state must
    // reproduce the input to within 1e-9.
    eq.ClearMemory();
    StereoNoise s(1000, 3);
    // It uses the same seed as s, so original stays as the unprocessed copy.
    const StereoNoise original(1000, 3);
    StereoBuffer view = s.View();
    eq.Process(view, 1000);
    for (int i = 0; i < 1000; ++i) {
        ASSERT_NEAR(s.left[i], original.left[i], 1e-9) << i;
        ASSERT_NEAR(s.right[i], original.right[i], 1e-9) << i;
    }
}

TEST(Equalizer, SampleRateReachesEveryShelf)
{
    Equalizer eq;
    // Reset takes the sample rate and the block size, and blockFrames follows the second argument.
    eq.Reset(96000.0, 2048);
    EXPECT_EQ(eq.sampleRate, 96000.0);
    for (const Dsp::Params* p : {&eq.lowParams, &eq.bandParams, &eq.highParams}) EXPECT_EQ((*p)[0], 96000.0);
    EXPECT_EQ(eq.lowShelf.getParams()[0], 96000.0);
    EXPECT_EQ(eq.bandShelf.getParams()[0], 96000.0);
    EXPECT_EQ(eq.highShelf.getParams()[0], 96000.0);
    EXPECT_EQ(eq.blockFrames, 2048);
    // Frequencies in Hz stay where they were.
    EXPECT_EQ(eq.lowParams[2], 400.0);
}

TEST(Equalizer, BlockLongerThanTheWorkBufferPassesUntouched)
{
    Equalizer eq;
    StereoNoise s(1025, 4);
    const StereoNoise original(1025, 4);
    StereoBuffer view = s.View();
    // 1025 frames exceed blockFrames (1024), so Process leaves the buffer as it is. After
    // EnsureBlockSize(1025) the same call filters it.
    eq.Process(view, 1025);
    EXPECT_EQ(s.left, original.left);
    EXPECT_EQ(s.right, original.right);
    eq.EnsureBlockSize(1025);
    eq.Process(view, 1025);
    EXPECT_NE(s.left, original.left);
}

TEST(Equalizer, FadedOutUnitPassesUntouched)
{
    Equalizer eq;
    eq.SetBypass(true);
    // Forcing fade to 0 puts the unit at the end of its bypass fade, where the block must come out
    // unchanged.
    eq.fade = 0.0;
    StereoNoise s(64, 5);
    const StereoNoise original(64, 5);
    StereoBuffer view = s.View();
    eq.Process(view, 64);
    EXPECT_EQ(s.left, original.left);
}

class EqualizerRate : public testing::TestWithParam<double> {};

TEST_P(EqualizerRate, NoiseStaysFiniteAtEveryGain)
{
    // Each gain case gets a fresh unit, with mid set opposite to bass and high. This covers the
    // gain extremes at low rates, where the 4000 Hz shelf sits closer to Nyquist.
    for (double v : {0.0, 0.5, 1.0}) {
        Equalizer eq;
        eq.Reset(GetParam(), 1024);
        eq.SetBassAmount(v);
        eq.SetMidAmount(1.0 - v);
        eq.SetHighAmount(v);
        for (int block = 0; block < 8; ++block) {
            StereoNoise s(1024, 10 + block);
            StereoBuffer view = s.View();
            eq.Process(view, 1024);
            for (int i = 0; i < 1024; ++i) {
                ASSERT_TRUE(std::isfinite(s.left[i]) && std::fabs(s.left[i]) < 100.0) << v;
                ASSERT_TRUE(std::isfinite(s.right[i]) && std::fabs(s.right[i]) < 100.0) << v;
            }
        }
    }
}

// Both rates are below the default 44100 Hz; at 22050 Hz Nyquist is 11025 Hz.
INSTANTIATE_TEST_SUITE_P(Rates, EqualizerRate, testing::Values(22050.0, 32000.0));

} // namespace
