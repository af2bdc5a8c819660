/*
 * Checks the plugin's saved state, a chunk of parameter values plus a bypass flag, read and
 * patched through layout helpers such as ParamAt, DoubleAt and kBypassAt. The tests cover five
 * things. A state restores into another instance byte for byte. Streams shorter than the chunk are
 * refused with nothing changed. Non-finite stored values are cleaned up. The host's bypass
 * survives save, restore and a new processing set-up. A fresh instance sounds exactly like one
 * given its own state.
 */
#include "StateLayout.h"
#include "Vst3Fixture.h"

#include <cmath>
#include <cstring>
#include <limits>

using namespace Steinberg;
using namespace Steinberg::Vst;
using namespace SkarnTest;

namespace {

constexpr ParamID kBypassId = 63;

// Reads four bytes at pos as a little-endian 32-bit integer, whatever the machine's byte order:
// bytes 01 00 00 00 build v as 1.
std::int32_t Int32At(const std::vector<std::uint8_t>& bytes, std::size_t pos)
{
    std::uint32_t v = 0;
    for (int i = 3; i >= 0; --i) v = (v << 8) | bytes[pos + static_cast<std::size_t>(i)];
    return static_cast<std::int32_t>(v);
}

using StateTest = Vst3ModuleTest;

TEST_F(StateTest, StateIsTheChunkAndTheBypassFlag)
{
    auto plugin = NewPlugin();
    const auto state = plugin->GetState();
    ASSERT_EQ(state.size(), kVst3StateBytes);
    EXPECT_EQ(state[0], 0x3F);
    EXPECT_EQ(state[1], 0x02);
    EXPECT_EQ(state[2], 0x00);
    EXPECT_EQ(state[3], 0x00);
    EXPECT_EQ(Int32At(state, kBypassAt), 0);
    // The defaults are stored in the chunk, such as the limiter level's 0.705 and the output
    // volume's 1.0.
    EXPECT_DOUBLE_EQ(DoubleAt(state, ParamAt(41)), 0.705);
    EXPECT_DOUBLE_EQ(DoubleAt(state, ParamAt(43)), 1.0);

    // A bypass set through the controller appears in the state's flag at once, with no processing
    // in between.
    plugin->Controller()->setParamNormalized(kBypassId, 1.0);
    EXPECT_EQ(Int32At(plugin->GetState(), kBypassAt), 1);
}

TEST_F(StateTest, StateRestoresIntoASecondInstanceByteForByte)
{
    auto source = NewPlugin();
    const std::pair<ParamID, double> values[] = {{0, 0.25},  {3, 0.6},  {24, 0.5},       {42, 0.37},
                                                 {50, 0.42}, {62, 1.0}, {kBypassId, 1.0}};
    for (const auto& [id, v] : values) source->Controller()->setParamNormalized(id, v);
    const auto state = source->GetState();
    ASSERT_EQ(state.size(), kVst3StateBytes);

    auto target = NewPlugin();
    // The edits must make the source differ from a default state, or restoring it would prove
    // nothing.
    ASSERT_NE(target->GetState(), state);
    ASSERT_TRUE(target->SetState(state));
    EXPECT_EQ(target->GetState(), state);
    for (const auto& [id, v] : values) EXPECT_DOUBLE_EQ(target->Controller()->getParamNormalized(id), v) << id;
    // The restore makes no handler calls that are counted as made during processing.
    EXPECT_EQ(target->Handler().CallsDuringProcess(), 0);
}

// A stream that ends inside the chunk is refused before anything changes.
TEST_F(StateTest, ShortStreamsChangeNothing)
{
    auto source = NewPlugin();
    source->Controller()->setParamNormalized(0, 0.25);
    const auto state = source->GetState();
    // Lengths run from an empty stream to one byte short of the chunk.
    for (std::size_t length : {std::size_t{0}, std::size_t{3}, std::size_t{100}, kChunkBytes - 1}) {
        auto target = NewPlugin();
        const auto before = target->GetState();
        const std::vector<std::uint8_t> shortState(state.begin(), state.begin() + static_cast<std::ptrdiff_t>(length));
        EXPECT_FALSE(target->SetState(shortState)) << length;
        EXPECT_EQ(target->GetState(), before) << length;
    }
}

TEST_F(StateTest, NonFiniteValuesInAStateBecomeZero)
{
    auto plugin = NewPlugin();
    auto state = plugin->GetState();
    // NaN reads back as 0 and +infinity as 1, the same as the clamping of host-set values.
    PutDoubleAt(state, ParamAt(0), std::numeric_limits<double>::quiet_NaN());
    PutDoubleAt(state, ParamAt(1), std::numeric_limits<double>::infinity());
    ASSERT_TRUE(plugin->SetState(state));
    EXPECT_EQ(plugin->Controller()->getParamNormalized(0), 0.0);
    EXPECT_EQ(plugin->Controller()->getParamNormalized(1), 1.0);
}

// The host's bypass survives a save and restore and a new processing set-up.
TEST_F(StateTest, BypassPersists)
{
    auto plugin = RunningPlugin();
    plugin->QueueParameter(kBypassId, 1.0);
    ASSERT_EQ(plugin->Flush(), kResultOk);
    // Stopping and preparing again at another rate and block size must not reset the bypass.
    plugin->SetProcessing(false);
    plugin->SetActive(false);
    EXPECT_TRUE(plugin->Prepare(48000.0, 256));
    EXPECT_EQ(plugin->Controller()->getParamNormalized(kBypassId), 1.0);
    const auto state = plugin->GetState();

    auto restored = NewPlugin();
    ASSERT_TRUE(restored->SetState(state));
    EXPECT_EQ(restored->Controller()->getParamNormalized(kBypassId), 1.0);
    EXPECT_TRUE(restored->Prepare(44100.0, 512));
    EXPECT_EQ(restored->Controller()->getParamNormalized(kBypassId), 1.0);
}

// A new instance plays its running program from the first block: what it
// sounds like equals, sample for sample, an instance that was given the new
// instance's own state.
TEST_F(StateTest, AFreshInstanceSoundsLikeItsOwnStateRestored)
{
    auto fresh = NewPlugin();
    auto restored = NewPlugin();
    // The restored instance holds the fresh instance's own default state, so any difference in
    // output shows that a restore does not reproduce the start-up program.
    ASSERT_TRUE(restored->SetState(fresh->GetState()));
    for (auto* plugin : {fresh.get(), restored.get()}) {
        ASSERT_TRUE(plugin->Prepare(44100.0, 512));
        ASSERT_TRUE(plugin->SetActive(true));
        ASSERT_TRUE(plugin->SetProcessing(true));
    }
    // A linear congruential generator with a fixed seed feeds both instances the same noise: the
    // top 24 bits divided by 2^24, minus 0.5, lie in [-0.5, 0.5).
    std::uint32_t seed = 12345u;
    double loudest = 0.0;
    for (int block = 0; block < 8; ++block) {
        PlanarBuffer<float> in(2, 512);
        for (auto& channel : in.samples) {
            for (float& v : channel) {
                seed = seed * 1664525u + 1013904223u;
                v = static_cast<float>((seed >> 8) / 16777216.0 - 0.5);
            }
        }
        PlanarBuffer<float> outFresh(2, 512), outRestored(2, 512);
        ASSERT_EQ(fresh->Process(in.Data(), outFresh.Data(), 512), kResultOk);
        ASSERT_EQ(restored->Process(in.Data(), outRestored.Data(), 512), kResultOk);
        for (int c = 0; c < 2; ++c) {
            for (int i = 0; i < 512; ++i) {
                const auto k = static_cast<std::size_t>(i);
                // Outputs are compared exactly, sample for sample, not within a tolerance.
                ASSERT_EQ(outFresh[c][k], outRestored[c][k])
                    << "block " << block << ", channel " << c << ", frame " << i;
                loudest = std::max(loudest, double(std::abs(outFresh[c][k])));
            }
        }
    }
    // Guards against both instances putting out silence, which would match trivially.
    EXPECT_GT(loudest, 0.01);
}

} // namespace
