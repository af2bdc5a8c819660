/*
 * Stresses a running instance at seven sample rates with 1000 blocks of 32 frames. Each block has
 * loud noise and all 45 plugin parameters at fresh random values, with now and then a new tempo or
 * a NaN sample. Every output sample must be finite and within the clip level. Afterwards a fixed
 * setting and a plain sine must still produce sound, which shows the random run left the chain
 * working.
 */
#include "Vst3Fixture.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <limits>
#include <random>

namespace SkarnTest {
namespace {

using namespace Steinberg;
using namespace Steinberg::Vst;

constexpr int kBlocks = 1000;
constexpr int kFrames = 32;
constexpr int kPluginParameters = 45;
const float kClip = static_cast<float>(3.1622777);

class ProcessRobustnessTest : public Vst3ModuleTest, public ::testing::WithParamInterface<double> {};

// Noise (with the odd non-finite sample), every parameter at a random value
// every block, and a wandering tempo: nothing non-finite or above the clip
// level ever leaves.
TEST_P(ProcessRobustnessTest, RandomParametersNeverBreakTheOutput)
{
    const double rate = GetParam();
    auto plugin = RunningPlugin(rate, kFrames);
    // A fixed seed, so every run draws the same sequence of values.
    std::mt19937 random(1234);
    // Noise reaches up to magnitude 4, above kClip, so the clip is exercised.
    std::uniform_real_distribution<float> noise(-4.0f, 4.0f);
    std::uniform_real_distribution<double> unit(0.0, 1.0);
    PlanarBuffer<float> in(2, kFrames);
    PlanarBuffer<float> out(2, kFrames);
    for (int block = 0; block < kBlocks; ++block) {
        for (ParamID id = 0; id < kPluginParameters; ++id) plugin->QueueParameter(id, unit(random));
        // Every 50th block sets a tempo: 0 with chance 0.2, otherwise between 20 and 320 bpm.
        if (block % 50 == 0) plugin->SetTempo(unit(random) < 0.2 ? 0.0 : 20.0 + 300.0 * unit(random));
        for (int c = 0; c < 2; ++c) {
            for (float& x : in[c]) x = noise(random);
        }
        // Blocks 0, 97, 194 and so on put a NaN at frame 3, with the channel alternating by block
        // parity: block 0 left, block 97 right.
        if (block % 97 == 0) in[block % 2][3] = std::numeric_limits<float>::quiet_NaN();
        ASSERT_EQ(plugin->Process(in.Data(), out.Data(), kFrames), kResultOk);
        for (int c = 0; c < 2; ++c) {
            for (float x : out[c]) {
                ASSERT_TRUE(std::isfinite(x)) << "block " << block;
                ASSERT_LE(std::fabs(x), kClip) << "block " << block;
            }
        }
    }
    // No unit was left with a broken state: a plain setting sounds again.
    for (ParamID id = 0; id < kPluginParameters; ++id) plugin->QueueParameter(id, 0.5);
    // In process_chain_test's numbering these are filter on, modulation on, dry/wet and volume; 27
    // has no name there.
    for (ParamID id : {4u, 12u, 27u, 40u, 43u}) plugin->QueueParameter(id, 1.0);
    // Turns the effect bypass off again after the random values.
    plugin->QueueParameter(37, 0.0);
    plugin->QueueParameter(22, 0.0);
    float loudest = 0.0f;
    for (int block = 0; block < 200; ++block) {
        for (int i = 0; i < kFrames; ++i) {
            in[0][static_cast<std::size_t>(i)] = static_cast<float>(0.5 * std::sin(0.05 * (block * kFrames + i)));
            in[1][static_cast<std::size_t>(i)] = in[0][static_cast<std::size_t>(i)];
        }
        ASSERT_EQ(plugin->Process(in.Data(), out.Data(), kFrames), kResultOk);
        // Only the last 50 blocks, frames 4800 to 6399, are measured, so the settling time is left
        // out.
        if (block >= 150) {
            for (float x : out[0]) loudest = std::max(loudest, std::fabs(x));
        }
    }
    EXPECT_GT(loudest, 0.01f);
}

INSTANTIATE_TEST_SUITE_P(Rates, ProcessRobustnessTest,
                         ::testing::Values(22050.0, 32000.0, 44100.0, 48000.0, 96000.0, 192000.0, 384000.0));

} // namespace
} // namespace SkarnTest
