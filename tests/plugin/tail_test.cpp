// The tail the plug-in reports holds the longest ring-out its chain can
// produce: after a loud burst, every resonant setting falls below -80 dB
// within it; a phaser that rings on without end makes it infinite.
#include "plugin/SkarnFx.h"

#include "parameters/ParameterTable.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <utility>
#include <vector>

namespace {

using namespace Morvane::Param;

// Frames per process call; both the burst and the silent tail are fed in whole blocks of this
// size.
constexpr int kBlock = 512;
constexpr double kSilence = 1e-4; // -80 dB

// One setting to measure: what labels a failure message, and values holds the parameter id and
// value pairs applied in order to a fresh instance.
struct RingCase {
    const char* what;
    std::vector<std::pair<int, double>> values;
};

// Frames from the end of a one-second burst of noise until the output stays
// below kSilence, measured over at most maxFrames of silent input.
int RingOutFrames(double rate, const RingCase& c, int maxFrames)
{
    // Each measurement gets a new instance, so nothing rung up by an earlier case carries over.
    SkarnFx fx(IPlugInstanceInfo{});
    EXPECT_TRUE(fx.SetStreamFormat(rate, kBlock));
    fx.SetActiveState(true);
    fx.SetProcessingState(true);
    // Parameters are set only after the instance is set up and processing, the same order for
    // every case.
    for (const auto& [id, v] : c.values) fx.SetParameterFromHost(id, v);

    std::vector<double> in[2] = {std::vector<double>(kBlock), std::vector<double>(kBlock)};
    std::vector<double> out[2] = {std::vector<double>(kBlock), std::vector<double>(kBlock)};
    const double* ins[2] = {in[0].data(), in[1].data()};
    double* outs[2] = {out[0].data(), out[1].data()};
    // A fixed seed gives every case and rate the same noise burst.
    std::uint32_t seed = 7;
    // One second of frames; the loop rounds up to whole blocks, so at 44100 Hz it runs 87 blocks,
    // 44544 frames.
    const int burst = static_cast<int>(rate);
    for (int done = 0; done < burst; done += kBlock) {
        for (auto& channel : in)
            for (double& s : channel) {
                // Linear congruential step; the signed 32-bit reading divided by 2^31 lies in [-1,
                // 1), then scaled to 0.9.
                seed = seed * 1664525u + 1013904223u;
                s = 0.9 * (static_cast<std::int32_t>(seed) / 2147483648.0);
            }
        IPlugBase::ProcessScope scope(fx);
        fx.ProcessReplacing(ins, 2, outs, 2, kBlock);
    }
    // From here the input is silent, so any output is the chain ringing out.
    for (auto& channel : in) std::fill(channel.begin(), channel.end(), 0.0);
    // One past the last frame, counted from the end of the burst, where either channel is at or
    // above kSilence. For example, a last loud sample at index 10 of the third silent block gives
    // 1024 + 10 + 1 = 1035; output already silent gives 0.
    int lastLoud = 0;
    for (int done = 0; done < maxFrames; done += kBlock) {
        IPlugBase::ProcessScope scope(fx);
        fx.ProcessReplacing(ins, 2, outs, 2, kBlock);
        for (int i = 0; i < kBlock; ++i)
            if (std::fabs(out[0][i]) >= kSilence || std::fabs(out[1][i]) >= kSilence) lastLoud = done + i + 1;
    }
    // Loud frames only within the window are seen, so a result equal to the window size means the
    // ring was still going when measuring stopped.
    return lastLoud;
}

TEST(Tail, EveryResonantSettingRingsOutWithinTheReportedTail)
{
    // Base settings that every filter and phaser case starts from: fully wet, at full volume, with
    // the effect chain not bypassed.
    const std::vector<std::pair<int, double>> open = {
        {kBypassFX, 0.0}, {kDryWet, 1.0}, {kVolume, 1.0}, {kLimiterMode, 0.0}, {kDistortionOnOff, 0.0}};
    // Appends the case's pairs after the base, so a pair that repeats a base id is applied last
    // and wins.
    auto with = [&](std::vector<std::pair<int, double>> more) {
        std::vector<std::pair<int, double>> all = open;
        all.insert(all.end(), more.begin(), more.end());
        return all;
    };
    std::vector<RingCase> cases;
    // Eleven filter types times two cutoffs give 22 resonant filter cases, all at full resonance
    // with modulation off.
    for (double type : {0.0, 0.1, 0.2, 0.3, 0.4, 0.5, 0.6, 0.7, 0.8, 0.9, 1.0})
        for (double cutoff : {0.0, 0.1})
            cases.push_back({"resonant filter", with({{kFilterOnOff, 1.0},
                                                      {kFilterResonance, 1.0},
                                                      {kFilterCutoff, cutoff},
                                                      {kFilterMode1, type},
                                                      {kFilterMode2, type},
                                                      {kModulationOnOff, 0.0}})});
    cases.push_back({"phaser at the highest finite feedback", with({{kFilterOnOff, 0.0},
                                                                    {kModulationOnOff, 1.0},
                                                                    {kPhaserDepth, 1.0},
                                                                    {kPhaserFeedback, SkarnFx::kSustainingFeedback},
                                                                    {kPhaserRate, 0.0}})});
    // The limiter case sets only its own parameters and does not start from the base settings.
    cases.push_back({"limiter release", {{kBypassFX, 0.0}, {kLimiterMode, 1.0}, {kLimiterLevel, 0.0}}});

    for (double rate : {44100.0, 96000.0}) {
        // A fresh instance with only the stream format set supplies the tail reported for its
        // default settings, which every case must ring out within.
        SkarnFx reference(IPlugInstanceInfo{});
        ASSERT_TRUE(reference.SetStreamFormat(rate, kBlock));
        const int tail = reference.TailSamples();
        ASSERT_GT(tail, 0);
        for (const RingCase& c : cases) {
            // The window runs half a second past the tail, so a ring that outlasts the tail shows
            // as a value above it; at 44100 Hz that is tail + 22050 frames.
            const int ring = RingOutFrames(rate, c, tail + static_cast<int>(rate / 2));
            EXPECT_LE(ring, tail) << c.what << " at " << rate << " Hz";
            // Setting SKARN_PRINT_RING_OUT prints each case's ring-out beside the tail.
            if (std::getenv("SKARN_PRINT_RING_OUT")) std::printf("%s %.0f: %d of %d\n", c.what, rate, ring, tail);
        }
    }
}

// Full phaser feedback with modulation on is the setting expected to report kInfiniteTail.
TEST(Tail, APhaserThatRingsOnMakesTheTailInfinite)
{
    SkarnFx fx(IPlugInstanceInfo{});
    ASSERT_TRUE(fx.SetStreamFormat(48000.0, kBlock));
    fx.SetParameterFromHost(kModulationOnOff, 1.0);
    fx.SetParameterFromHost(kPhaserFeedback, 1.0);
    EXPECT_EQ(fx.TailSamples(), IPlugBase::kInfiniteTail);
    // With modulation off, the tail must return to the finite kTailSeconds at the rate; at 48000
    // Hz it is kTailSeconds times 48000, truncated to int.
    fx.SetParameterFromHost(kModulationOnOff, 0.0);
    EXPECT_EQ(fx.TailSamples(), static_cast<int>(SkarnFx::kTailSeconds * 48000.0));
}

} // namespace
