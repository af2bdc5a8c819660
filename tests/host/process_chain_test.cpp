/*
 * Drives running instances of the module with constant, sine and non-finite blocks and checks what
 * its processing chain puts out: bypass, clip level, pan, sample size, host bypass, set-up limits,
 * zero-length blocks, parameter queues and tempo sync. Parameters are queued on the instance and
 * take effect in its next process call. Settle repeats one input until the smoothers reach their
 * targets and returns the last block. The Id enum names the ids these tests use; bare numbers are
 * parameters it leaves unnamed.
 */
#include "Vst3Fixture.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <limits>
#include <vector>

namespace SkarnTest {
namespace {

using namespace Steinberg;
using namespace Steinberg::Vst;

// The largest magnitude any output sample may reach. With the chain bypassed, inputs beyond it
// come out at exactly this value.
constexpr double kClip = 3.1622777;
constexpr int kBlock = 256;
// Long enough for every smoother of the chain (0.9777 per frame) to settle.
constexpr int kSettleBlocks = 12;

enum Id : ParamID {
    kInputVolume = 0,
    kFilterOnOff = 4,
    kModulationOnOff = 12,
    kPhaserRate = 18,
    kPhaserTempoSync = 19,
    kDistortion = 23,
    kBypassFX = 37,
    kPan = 38,
    kDryWet = 40,
    kLimiterMode = 42,
    kVolume = 43,
    kHostBypass = 63,
};

// Fills the left and right channels with one value each, n frames long.
template <typename T>
PlanarBuffer<T> Constant(T left, T right, int n = kBlock)
{
    PlanarBuffer<T> b(2, n);
    std::fill(b[0].begin(), b[0].end(), left);
    std::fill(b[1].begin(), b[1].end(), right);
    return b;
}

// phase shifts the sample index, so block b with phase b * n continues the waveform of block b - 1
// without a jump.
template <typename T>
PlanarBuffer<T> Sine(int n, int phase = 0)
{
    PlanarBuffer<T> b(2, n);
    for (int i = 0; i < n; ++i) {
        b[0][static_cast<std::size_t>(i)] = static_cast<T>(0.5 * std::sin(0.03 * (i + phase)));
        b[1][static_cast<std::size_t>(i)] = static_cast<T>(0.4 * std::cos(0.05 * (i + phase)));
    }
    return b;
}

class ProcessChainTest : public Vst3ModuleTest {
protected:
    // Processes the same input block repeatedly; the output of the last.
    static PlanarBuffer<float> Settle(Vst3Plugin& plugin, PlanarBuffer<float> in, int blocks = kSettleBlocks)
    {
        PlanarBuffer<float> out(2, kBlock);
        // EXPECT rather than ASSERT, so a failing block is reported and the remaining blocks still
        // run; out is reused, and only the last block is returned.
        for (int b = 0; b < blocks; ++b) EXPECT_EQ(plugin.Process(in.Data(), out.Data(), kBlock), kResultOk);
        return out;
    }
};

// With the chain bypassed only the input stage (unity gain here), the volume
// and the clip act.
TEST_F(ProcessChainTest, BypassAllLeavesInputStageTimesVolumeClipped)
{
    auto plugin = RunningPlugin();
    plugin->QueueParameter(kInputVolume, 1.0);
    plugin->QueueParameter(kBypassFX, 1.0);
    plugin->QueueParameter(kVolume, 0.8);
    plugin->QueueParameter(kDistortion, 1.0); // would change the sound if it ran
    auto out = Settle(*plugin, Constant(0.5f, -0.25f));
    // 0.5 * 0.8 = 0.4 and -0.25 * 0.8 = -0.2, with the input stage at unity.
    EXPECT_NEAR(out[0].back(), 0.4f, 1e-6);
    EXPECT_NEAR(out[1].back(), -0.2f, 1e-6);

    plugin->QueueParameter(kVolume, 1.0);
    // At full volume, 5 and -7 lie beyond the clip and come out at plus and minus kClip.
    out = Settle(*plugin, Constant(5.0f, -7.0f));
    EXPECT_FLOAT_EQ(out[0].back(), static_cast<float>(kClip));
    EXPECT_FLOAT_EQ(out[1].back(), static_cast<float>(-kClip));
}

TEST_F(ProcessChainTest, LoudInputLeavesAtTheClipLevel)
{
    auto plugin = RunningPlugin();
    plugin->QueueParameter(kInputVolume, 1.0);
    plugin->QueueParameter(kVolume, 1.0);
    auto out = Settle(*plugin, Constant(5.0f, 5.0f));
    for (int c = 0; c < 2; ++c) {
        // With the chain running, every frame of the last block must stay within the clip, not
        // only the last frame.
        for (float x : out[c]) EXPECT_LE(std::fabs(x), static_cast<float>(kClip));
    }
    plugin->QueueParameter(kBypassFX, 1.0);
    out = Settle(*plugin, Constant(5.0f, 5.0f));
    EXPECT_FLOAT_EQ(out[0].back(), static_cast<float>(kClip));
}

// pan is the normalized kPan value; silentChannel is 0 for left and 1 for right.
struct PanCase {
    double pan;
    int silentChannel;
};

class PanTest : public ProcessChainTest, public ::testing::WithParamInterface<PanCase> {};

TEST_P(PanTest, SettledPanSilencesOneChannel)
{
    auto plugin = RunningPlugin();
    plugin->QueueParameter(kPan, GetParam().pan);
    plugin->QueueParameter(kDryWet, 0.5);
    // 24 blocks, twice kSettleBlocks, give 6144 frames to settle.
    auto out = Settle(*plugin, Constant(0.5f, 0.5f), 24);
    const int silent = GetParam().silentChannel;
    // Every frame of the silent channel must lie within 1e-9 of zero, while the other channel's
    // last frame must stay above 0.01.
    for (float x : out[silent]) EXPECT_NEAR(x, 0.0f, 1e-9);
    EXPECT_GT(std::fabs(out[1 - silent].back()), 0.01f);
}

// Pan 0 silences the right channel, and pan 1 the left.
INSTANTIATE_TEST_SUITE_P(Edges, PanTest, ::testing::Values(PanCase{0.0, 1}, PanCase{1.0, 0}));

// Processing always runs on doubles, so 32- and 64-bit hosts hear the same.
TEST_F(ProcessChainTest, SampleSizesAgreeWithinFloatPrecision)
{
    auto p32 = RunningPlugin(48000.0, kBlock, kSample32);
    auto p64 = RunningPlugin(48000.0, kBlock, kSample64);
    // Ids 7, 13 and 16 have no name in Id; both instances get the same eight values.
    const std::pair<ParamID, double> settings[] = {{kInputVolume, 0.9},     {kFilterOnOff, 1.0}, {7, 0.6},
                                                   {kModulationOnOff, 1.0}, {13, 0.4},           {16, 0.5},
                                                   {kDistortion, 0.6},      {kLimiterMode, 1.0}};
    for (auto [id, v] : settings) {
        p32->QueueParameter(id, v);
        p64->QueueParameter(id, v);
    }
    for (int b = 0; b < 8; ++b) {
        auto in32 = Sine<float>(kBlock, b * kBlock);
        PlanarBuffer<double> in64(2, kBlock);
        // The 64-bit input is copied from the float input, so both instances see identical sample
        // values.
        for (int c = 0; c < 2; ++c) std::copy(in32[c].begin(), in32[c].end(), in64[c].begin());
        PlanarBuffer<float> out32(2, kBlock);
        PlanarBuffer<double> out64(2, kBlock);
        ASSERT_EQ(p32->Process(in32.Data(), out32.Data(), kBlock), kResultOk);
        ASSERT_EQ(p64->Process64(in64.Data(), out64.Data(), kBlock), kResultOk);
        for (int c = 0; c < 2; ++c) {
            for (int i = 0; i < kBlock; ++i) {
                const auto k = static_cast<std::size_t>(i);
                // A relative tolerance: 1e-6 below magnitude 1, and 1e-6 * |out| above it, e.g.
                // 2e-6 at an output of 2.
                ASSERT_NEAR(out32[c][k], out64[c][k], 1e-6 * std::max(1.0, std::fabs(out64[c][k])));
            }
        }
    }
}

// The host's bypass copies the input once its crossfade (10 ms) has run,
// also across a new set-up.
TEST_F(ProcessChainTest, HostBypassCopiesTheInputAndSurvivesSetUp)
{
    auto plugin = RunningPlugin();
    plugin->QueueParameter(kDistortion, 1.0);
    plugin->QueueParameter(kHostBypass, 1.0);
    auto in = Sine<float>(kBlock);
    PlanarBuffer<float> out(2, kBlock);
    // Three blocks of 256 frames let the crossfade run before the output is compared.
    for (int b = 0; b < 3; ++b) ASSERT_EQ(plugin->Process(in.Data(), out.Data(), kBlock), kResultOk);
    // All samples are compared exactly: the bypassed output is the input itself, even with
    // distortion at 1.0.
    EXPECT_EQ(out.samples, in.samples);

    ASSERT_TRUE(plugin->SetProcessing(false));
    ASSERT_TRUE(plugin->SetActive(false));
    // A new rate and a 128-frame maximum; the bypass value must survive deactivation and the new
    // set-up.
    ASSERT_TRUE(plugin->Prepare(48000.0, 128));
    ASSERT_TRUE(plugin->SetActive(true));
    ASSERT_TRUE(plugin->SetProcessing(true));
    EXPECT_EQ(plugin->Controller()->getParamNormalized(kHostBypass), 1.0);
    // This 256-frame block is longer than the new 128-frame maximum and must still come out as an
    // exact copy.
    ASSERT_EQ(plugin->Process(in.Data(), out.Data(), kBlock), kResultOk);
    EXPECT_EQ(out.samples, in.samples);
}

TEST_F(ProcessChainTest, SetUpRefusesBrokenStreamsAndCapsTheBlock)
{
    auto plugin = NewPlugin();
    const double inf = std::numeric_limits<double>::infinity();
    // Each of these is refused with kInvalidArgument: an infinite rate, a negative rate, a
    // negative block size, and a maximum of 1 << 21 = 2097152 frames.
    for (ProcessSetup bad :
         {ProcessSetup{kRealtime, kSample32, 512, inf}, ProcessSetup{kRealtime, kSample32, 512, -44100.0},
          ProcessSetup{kRealtime, kSample32, -5, 44100.0}, ProcessSetup{kRealtime, kSample32, 1 << 21, 44100.0}}) {
        EXPECT_EQ(plugin->Processor()->setupProcessing(bad), kInvalidArgument);
    }
    // A huge but plausible maximum is taken; its blocks go in slices.
    ASSERT_TRUE(plugin->Prepare(44100.0, 1 << 20));
    ASSERT_TRUE(plugin->SetActive(true));
    // All 20000 frames, processed in one call, must stay within the clip.
    constexpr int kLong = 20000;
    auto in = Sine<float>(kLong);
    PlanarBuffer<float> out(2, kLong, 9.0f);
    ASSERT_EQ(plugin->Process(in.Data(), out.Data(), kLong), kResultOk);
    for (int c = 0; c < 2; ++c) {
        for (float x : out[c]) ASSERT_LE(std::fabs(x), static_cast<float>(kClip));
    }
}

TEST_F(ProcessChainTest, ZeroLengthBlocksCarryParameterChanges)
{
    auto plugin = RunningPlugin();
    plugin->QueueParameter(kVolume, 0.25);
    // One frame serves as both input and output, since the call asks for zero frames.
    PlanarBuffer<float> none(2, 1);
    EXPECT_EQ(plugin->Process(none.Data(), none.Data(), 0), kResultOk);
    // The queued volume reaches the controller even though no audio was processed.
    EXPECT_EQ(plugin->Controller()->getParamNormalized(kVolume), 0.25);
    plugin->QueueParameter(kBypassFX, 1.0);
    plugin->QueueParameter(kInputVolume, 1.0);
    EXPECT_EQ(plugin->Flush(), kResultOk);
    auto out = Settle(*plugin, Constant(1.0f, 1.0f));
    // Input 1.0 through the bypassed chain at volume 0.25 gives 0.25.
    EXPECT_NEAR(out[0].back(), 0.25f, 1e-6);
}

TEST_F(ProcessChainTest, LastPointOfAQueueWins)
{
    auto plugin = RunningPlugin();
    plugin->QueueParameter(kBypassFX, 1.0);
    plugin->QueueParameter(kInputVolume, 1.0);
    // Three points for one parameter in one block, at 0, 10 and 200; the one at 200 comes last.
    plugin->QueueParameter(kVolume, 0.2, 0);
    plugin->QueueParameter(kVolume, 0.9, 10);
    plugin->QueueParameter(kVolume, 0.7, 200);
    auto out = Settle(*plugin, Constant(1.0f, 1.0f));
    // Both the controller and the settled output end at the last point's 0.7.
    EXPECT_EQ(plugin->Controller()->getParamNormalized(kVolume), 0.7);
    EXPECT_NEAR(out[1].back(), 0.7f, 1e-6);
}

// NaN and infinity from the host count as silence.
TEST_F(ProcessChainTest, NonFiniteInputBecomesSilence)
{
    auto plugin = RunningPlugin();
    plugin->QueueParameter(kBypassFX, 1.0);
    plugin->QueueParameter(kInputVolume, 1.0);
    plugin->QueueParameter(kVolume, 1.0);
    // Every frame is NaN on the left and positive infinity on the right.
    auto in = Constant(std::numeric_limits<float>::quiet_NaN(), std::numeric_limits<float>::infinity());
    auto out = Settle(*plugin, in, 2);
    for (int c = 0; c < 2; ++c) {
        for (float x : out[c]) EXPECT_EQ(x, 0.0f);
    }
    plugin->QueueParameter(kBypassFX, 0.0);
    // With the chain running and distortion at full, the output need not be silent, but every
    // sample must be finite.
    plugin->QueueParameter(kDistortion, 1.0);
    out = Settle(*plugin, in, 4);
    for (int c = 0; c < 2; ++c) {
        for (float x : out[c]) EXPECT_TRUE(std::isfinite(x));
    }
    plugin->QueueParameter(kHostBypass, 1.0);
    out = Settle(*plugin, in, 3);
    for (int c = 0; c < 2; ++c) {
        for (float x : out[c]) EXPECT_EQ(x, 0.0f) << "the host's bypass copies only finite samples";
    }
}

// sync is the normalized kPhaserTempoSync value, bpm is the host tempo, and expectedRate is the
// normalized kPhaserRate after one block.
struct TempoCase {
    double sync;
    double bpm;
    double expectedRate; // < 0: parameter 18 keeps its value
};

class TempoSyncTest : public ProcessChainTest, public ::testing::WithParamInterface<TempoCase> {};

// The rate reaches the host through the block's output parameter changes,
// never through a call into the host while processing.
TEST_P(TempoSyncTest, SyncSetsThePhaserRateFromTheHostTempo)
{
    const TempoCase& c = GetParam();
    auto plugin = RunningPlugin();
    // The rate is set and flushed first, so 0.33 is the value an unsynced case must keep.
    plugin->QueueParameter(kPhaserRate, 0.33);
    EXPECT_EQ(plugin->Flush(), kResultOk);
    plugin->SetTempo(c.bpm);
    plugin->QueueParameter(kPhaserTempoSync, c.sync);
    PlanarBuffer<float> out(2, 64);
    // Cleared so that only calls made during the block below are counted.
    plugin->Handler().Clear();
    // No input buffers are passed; the block checks parameter handling only.
    ASSERT_EQ(plugin->Process(nullptr, out.Data(), 64), kResultOk);
    EXPECT_EQ(plugin->Handler().CallsDuringProcess(), 0);
    const double rate = plugin->Controller()->getParamNormalized(kPhaserRate);
    FixedQueue* sent = plugin->OutputChanges().Find(kPhaserRate);
    if (c.expectedRate < 0.0) {
        EXPECT_EQ(rate, 0.33);
        EXPECT_EQ(sent, nullptr);
        return;
    }
    EXPECT_NEAR(rate, c.expectedRate, 1e-12);
    ASSERT_NE(sent, nullptr);
    ASSERT_GT(sent->count, 0);
    // The last point sent to the host must carry the same rate the controller shows.
    EXPECT_NEAR(sent->values[static_cast<std::size_t>(sent->count - 1)], c.expectedRate, 1e-12);
}

// Sync 0 and 0.05 leave the rate alone. 1/9 at 120 bpm gives 120 / 16 / 60 / 20 = 0.00625, 3/9 at
// 140 gives 140 * 0.25 / 60 / 20 ≈ 0.02917, and 7/9 at 100 gives 100 * 4 / 60 / 20 ≈ 0.3333. Both
// 0.5 and 0.6 give 0.1, and 1.0 at 120 and 0.9 at 200 both give 1.0.
INSTANTIATE_TEST_SUITE_P(Table, TempoSyncTest,
                         ::testing::Values(TempoCase{0.0, 120.0, -1.0}, TempoCase{0.05, 90.0, -1.0},
                                           TempoCase{0.5, 120.0, 0.1}, TempoCase{0.6, 120.0, 0.1},
                                           TempoCase{1.0 / 9.0, 120.0, 120.0 / 16.0 / 60.0 / 20.0},
                                           TempoCase{3.0 / 9.0, 140.0, 140.0 * 0.25 / 60.0 / 20.0},
                                           TempoCase{7.0 / 9.0, 100.0, 100.0 * 4.0 / 60.0 / 20.0},
                                           TempoCase{1.0, 120.0, 1.0}, TempoCase{0.9, 200.0, 1.0}));

// A tempo change while sync is on updates the rate within the block that
// first sees it.
TEST_F(ProcessChainTest, TempoWatchFollowsTempoChanges)
{
    auto plugin = RunningPlugin();
    plugin->QueueParameter(kPhaserTempoSync, 3.0 / 9.0);
    PlanarBuffer<float> out(2, 64);
    ASSERT_EQ(plugin->Process(nullptr, out.Data(), 64), kResultOk);
    // No SetTempo call comes first, and the expectation works out from 120 bpm: 120 * 0.25 / 60 /
    // 20 = 0.025.
    EXPECT_NEAR(plugin->Controller()->getParamNormalized(kPhaserRate), 120.0 * 0.25 / 60.0 / 20.0, 1e-12);
    plugin->SetTempo(140.0);
    ASSERT_EQ(plugin->Process(nullptr, out.Data(), 64), kResultOk);
    // At 140 bpm the same division gives about 0.02917, already in the block that first saw the
    // new tempo.
    EXPECT_NEAR(plugin->Controller()->getParamNormalized(kPhaserRate), 140.0 * 0.25 / 60.0 / 20.0, 1e-12);
    ASSERT_NE(plugin->OutputChanges().Find(kPhaserRate), nullptr);
    EXPECT_EQ(plugin->Handler().CallsDuringProcess(), 0);
}

} // namespace
} // namespace SkarnTest
