#include "BothModulesFixture.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <limits>
#include <thread>
#include <vector>

namespace SkarnTest {
namespace {

constexpr int kBlock = 256;
constexpr float kRate = 48000.0f;

// Deterministic noise, the same for every run.
template <typename Sample>
std::vector<Sample> Noise(int n, std::uint32_t seed)
{
    std::vector<Sample> out(static_cast<std::size_t>(n));
    for (auto& v : out) {
        seed = seed * 1664525u + 1013904223u;
        v = static_cast<Sample>((static_cast<double>(seed >> 8) / 16777216.0 - 0.5) * 0.8);
    }
    return out;
}

// One automation step: before block `block`, parameter `id` takes `value`.
struct Automation {
    int block;
    int id;
    double value;
};

const std::vector<Automation>& Script()
{
    static const std::vector<Automation> script = {
        {0, 0, 0.8}, {0, 21, 0.7},  {0, 24, 0.3},  {0, 22, 0.45}, {3, 13, 0.2},   {6, 13, 0.9},
        {8, 4, 1.0}, {10, 33, 0.4}, {12, 43, 0.6}, {14, 13, 0.5}, {16, 24, 0.75}, {18, 40, 0.3},
    };
    return script;
}

class ProcessingTest : public BothModulesTest {
protected:
    // The same input, settings and automation through both modules.
    template <typename Sample>
    static void Compare(int blocks)
    {
        auto two = RunningPlugin(kRate, kBlock);
        Vst2Plugin& v2 = *two;
        auto three = vst3->CreatePlugin();
        ASSERT_NE(three, nullptr);
        const Steinberg::int32 size = sizeof(Sample) == 8 ? Steinberg::Vst::kSample64 : Steinberg::Vst::kSample32;
        ASSERT_TRUE(three->Prepare(kRate, kBlock, size));
        ASSERT_TRUE(three->SetActive(true));
        ASSERT_TRUE(three->SetProcessing(true));
        double worst = 0.0;
        for (int b = 0; b < blocks; ++b) {
            for (const Automation& step : Script()) {
                if (step.block != b) continue;
                v2.SetParameter(step.id, static_cast<float>(step.value));
                three->QueueParameter(static_cast<Steinberg::Vst::ParamID>(step.id),
                                      static_cast<double>(static_cast<float>(step.value)));
            }
            std::vector<Sample> left = Noise<Sample>(kBlock, 7u + static_cast<std::uint32_t>(b));
            std::vector<Sample> right = Noise<Sample>(kBlock, 1000u + static_cast<std::uint32_t>(b));
            std::vector<Sample> left3 = left, right3 = right, out3l(kBlock), out3r(kBlock);
            const Sample* in3[2] = {left3.data(), right3.data()};
            Sample* out3[2] = {out3l.data(), out3r.data()};
            if constexpr (sizeof(Sample) == 8)
                ASSERT_EQ(three->Process64(in3, out3, kBlock), Steinberg::kResultOk);
            else
                ASSERT_EQ(three->Process(in3, out3, kBlock), Steinberg::kResultOk);
            v2.Process(left, right);
            for (int i = 0; i < kBlock; ++i) {
                const auto k = static_cast<std::size_t>(i);
                ASSERT_TRUE(std::isfinite(left[k]) && std::isfinite(right[k]));
                worst = std::max({worst, std::abs(double(left[k]) - double(out3l[k])),
                                  std::abs(double(right[k]) - double(out3r[k]))});
            }
        }
        EXPECT_EQ(worst, 0.0) << "the VST 2 and VST 3 modules run the same core on the same values";
    }
};

TEST_F(ProcessingTest, SameOutputAsTheVst3ModuleIn32Bit)
{
    Compare<float>(24);
}
TEST_F(ProcessingTest, SameOutputAsTheVst3ModuleIn64Bit)
{
    Compare<double>(24);
}

TEST_F(ProcessingTest, AutomationBetweenBlocksTakesEffect)
{
    auto plugin = RunningPlugin(kRate, kBlock);
    plugin->SetParameter(37, 1.0f); // the chain bypassed: input stage, volume and clip remain
    plugin->SetParameter(0, 1.0f);
    double levels[2] = {};
    for (int step = 0; step < 2; ++step) {
        plugin->SetParameter(43, step == 0 ? 0.8f : 0.4f);
        std::vector<double> left, right;
        for (int b = 0; b < 20; ++b) {
            left.assign(kBlock, 0.25);
            right.assign(kBlock, -0.25);
            plugin->Process(left, right);
        }
        levels[step] = left.back();
    }
    EXPECT_GT(levels[0], 0.0);
    EXPECT_NEAR(levels[1] / levels[0], 0.5, 1e-3);
}

// Before any set-up the input passes; non-finite samples never come out.
TEST_F(ProcessingTest, UnpreparedPassesInputAndNonFiniteBecomesSilence)
{
    auto plugin = NewPlugin();
    std::vector<float> left = {0.5f, std::numeric_limits<float>::quiet_NaN(), -0.25f, 1.0f / 0.0f};
    std::vector<float> right = {0.1f, 0.2f, -1.0f / 0.0f, 0.4f};
    plugin->Process(left, right);
    EXPECT_EQ(left, (std::vector<float>{0.5f, 0.0f, -0.25f, 0.0f}));
    EXPECT_EQ(right, (std::vector<float>{0.1f, 0.2f, 0.0f, 0.4f}));

    plugin->Prepare(kRate, kBlock);
    std::vector<double> l(kBlock, std::numeric_limits<double>::quiet_NaN()), r(kBlock, 1e308);
    plugin->Process(l, r);
    for (double v : l) ASSERT_TRUE(std::isfinite(v));
    for (double v : r) ASSERT_TRUE(std::isfinite(v));
}

// A new instance plays its running program from the first block: its output
// equals, sample for sample, that of an instance given the new instance's own
// program chunk.
TEST_F(ProcessingTest, AFreshInstanceSoundsLikeItsOwnProgramChunkRestored)
{
    auto fresh = NewPlugin();
    auto restored = NewPlugin();
    ASSERT_EQ(restored->SetChunk(fresh->GetChunk(false), false), 1);
    fresh->Prepare(kRate, kBlock);
    restored->Prepare(kRate, kBlock);
    for (int b = 0; b < 8; ++b) {
        std::vector<float> left = Noise<float>(kBlock, 20u + static_cast<std::uint32_t>(b));
        std::vector<float> right = Noise<float>(kBlock, 2000u + static_cast<std::uint32_t>(b));
        std::vector<float> left2 = left, right2 = right;
        fresh->Process(left, right);
        restored->Process(left2, right2);
        ASSERT_EQ(left, left2) << "block " << b;
        ASSERT_EQ(right, right2) << "block " << b;
    }
}

// A host block longer than the prepared size is processed in slices, with
// the same result as blocks of the prepared size.
TEST_F(ProcessingTest, LongBlocksGoInSlices)
{
    constexpr int kLong = 20000;
    auto sliced = RunningPlugin(kRate, kLong);
    auto plain = RunningPlugin(kRate, 8192);
    std::vector<double> left = Noise<double>(kLong, 3u), right = Noise<double>(kLong, 4u);
    std::vector<double> l2 = left, r2 = right;
    sliced->Process(left, right);
    std::vector<double> outLeft, outRight;
    for (int offset = 0; offset < kLong; offset += 8192) {
        const int n = std::min(8192, kLong - offset);
        std::vector<double> a(l2.begin() + offset, l2.begin() + offset + n),
            b(r2.begin() + offset, r2.begin() + offset + n);
        plain->Process(a, b);
        outLeft.insert(outLeft.end(), a.begin(), a.end());
        outRight.insert(outRight.end(), b.begin(), b.end());
    }
    EXPECT_EQ(left, outLeft);
    EXPECT_EQ(right, outRight);
}

// The oldest process call adds to what the outputs hold.
TEST_F(ProcessingTest, AccumulatingProcessAdds)
{
    auto adding = RunningPlugin(kRate, kBlock);
    auto replacing = RunningPlugin(kRate, kBlock);
    std::vector<float> left = Noise<float>(kBlock, 9u), right = Noise<float>(kBlock, 10u);
    std::vector<float> outL(kBlock, 0.5f), outR(kBlock, -0.5f);
    float* in[2] = {left.data(), right.data()};
    float* out[2] = {outL.data(), outR.data()};
    adding->Effect()->process(adding->Effect(), in, out, kBlock);
    replacing->Process(left, right);
    for (int i = 0; i < kBlock; ++i) {
        const auto k = static_cast<std::size_t>(i);
        ASSERT_FLOAT_EQ(outL[k], 0.5f + left[k]);
        ASSERT_FLOAT_EQ(outR[k], -0.5f + right[k]);
    }
}

// With a mono arrangement the host hands one channel each way.
TEST_F(ProcessingTest, MonoArrangementUsesOneChannel)
{
    auto plugin = NewPlugin();
    VstSpeakerArrangement mono{};
    mono.type = kSpeakerArrMono;
    mono.numChannels = 1;
    VstSpeakerArrangement monoOut = mono;
    ASSERT_EQ(plugin->Dispatch(effSetSpeakerArrangement, 0, reinterpret_cast<VstIntPtr>(&mono), &monoOut), 1);
    plugin->Prepare(kRate, kBlock);
    std::vector<float> in = Noise<float>(kBlock, 5u);
    std::vector<float> out(kBlock, 9.0f);
    float* ins[1] = {in.data()};
    float* outs[1] = {out.data()};
    plugin->Effect()->processReplacing(plugin->Effect(), ins, outs, kBlock);
    for (float v : out) ASSERT_TRUE(std::isfinite(v) && v != 9.0f);
}

} // namespace
} // namespace SkarnTest

namespace SkarnTest {
namespace {

// The host's time information sets the tempo: with tempo sync on the phaser
// rate follows it. The host learns the derived rate from its next idle call
// (the display to update), never from inside a process call.
TEST_F(ProcessingTest, HostTempoReachesTheTempoSyncedRate)
{
    auto plugin = RunningPlugin(kRate, kBlock);
    plugin->SetParameter(19, 5.0f / 9.0f); // one LFO cycle per beat
    const struct {
        double bpm;
        float rate;
    } rows[] = {{90.0, 0.075f}, {150.0, 0.125f}, {60.0, 0.05f}};
    for (const auto& row : rows) {
        plugin->SetTempo(row.bpm);
        std::vector<float> left(kBlock, 0.0f), right(kBlock, 0.0f);
        plugin->ClearCalls();
        std::thread audio([&] { plugin->Process(left, right); });
        const std::thread::id audioId = audio.get_id();
        audio.join();
        EXPECT_NEAR(plugin->GetParameter(18), row.rate, 1e-6) << row.bpm;
        for (const auto& call : plugin->Calls()) {
            EXPECT_TRUE(call.opcode == audioMasterGetTime || call.thread != audioId)
                << "opcode " << call.opcode << " from the audio thread";
        }
        plugin->Dispatch(effEditIdle);
        EXPECT_FALSE(plugin->CallsOf(Vst2::kAudioMasterUpdateDisplay).empty()) << row.bpm;
    }
}

} // namespace
} // namespace SkarnTest

namespace SkarnTest {
namespace {

constexpr int kTempoSyncedProgram = 70;
constexpr Steinberg::Vst::ParamID kVst3ProgramParameter = 64;

// What a host tells of its tempo. No tempo: VST 2 time information that is
// missing or without a valid tempo; a VST 3 process context whose tempo is
// not valid.
struct TempoCase {
    const char* name;
    bool vst2Info;
    double bpm; // 0: not valid
};

// The tempo-synced program chosen between two blocks (through the VST 3
// program parameter, with the block's changes) renders the same in both
// modules whatever the host says of its tempo.
TEST_F(ProcessingTest, TempoSyncedProgramRendersAlikeInBothModules)
{
    const TempoCase cases[] = {
        {"no time information", false, 0.0},
        {"time information without a tempo", true, 0.0},
        {"90 bpm", true, 90.0},
        {"174 bpm", true, 174.0},
    };
    for (const TempoCase& c : cases) {
        SCOPED_TRACE(c.name);
        auto two = NewPlugin();
        two->SetTimeInfoAvailable(c.vst2Info);
        two->SetTempo(c.bpm, c.bpm > 0.0);
        two->Prepare(kRate, kBlock);
        auto three = vst3->CreatePlugin();
        ASSERT_NE(three, nullptr);
        three->SetTempo(c.bpm);
        ASSERT_TRUE(three->Prepare(kRate, kBlock));
        ASSERT_TRUE(three->SetActive(true));
        ASSERT_TRUE(three->SetProcessing(true));

        double worst = 0.0;
        for (int b = 0; b < 40; ++b) {
            if (b == 1) {
                two->Dispatch(effSetProgram, 0, kTempoSyncedProgram);
                three->QueueParameter(kVst3ProgramParameter, kTempoSyncedProgram / 99.0);
            }
            std::vector<float> left = Noise<float>(kBlock, 31u + static_cast<std::uint32_t>(b));
            std::vector<float> right = Noise<float>(kBlock, 3100u + static_cast<std::uint32_t>(b));
            std::vector<float> out3l(kBlock), out3r(kBlock);
            const float* in3[2] = {left.data(), right.data()};
            float* out3[2] = {out3l.data(), out3r.data()};
            ASSERT_EQ(three->Process(in3, out3, kBlock), Steinberg::kResultOk);
            two->Process(left, right);
            for (int i = 0; i < kBlock; ++i) {
                const auto k = static_cast<std::size_t>(i);
                worst = std::max({worst, std::abs(double(left[k]) - double(out3l[k])),
                                  std::abs(double(right[k]) - double(out3r[k]))});
            }
        }
        EXPECT_EQ(two->Dispatch(effGetProgram), kTempoSyncedProgram);
        EXPECT_EQ(worst, 0.0);
    }
}

// A host that sets the rate and block size and processes without ever
// switching mains on gets the output of a prepared instance.
TEST_F(ProcessingTest, HostThatNeverSwitchesMainsOnGetsProcessedOutput)
{
    constexpr int kProgram = 10;
    auto prepared = NewPlugin();
    prepared->Dispatch(effSetProgram, 0, kProgram);
    prepared->Prepare(kRate, kBlock);
    auto plain = NewPlugin();
    plain->Dispatch(effSetProgram, 0, kProgram);
    plain->Dispatch(effSetSampleRate, 0, 0, nullptr, kRate);
    plain->Dispatch(effSetBlockSize, 0, kBlock);
    int changed = 0;
    for (int b = 0; b < 40; ++b) {
        const std::vector<float> inL = Noise<float>(kBlock, 77u + static_cast<std::uint32_t>(b));
        const std::vector<float> inR = Noise<float>(kBlock, 7700u + static_cast<std::uint32_t>(b));
        std::vector<float> left = inL, right = inR, left2 = inL, right2 = inR;
        prepared->Process(left, right);
        plain->Process(left2, right2);
        ASSERT_EQ(left2, left) << b;
        ASSERT_EQ(right2, right) << b;
        for (int i = 0; i < kBlock; ++i)
            changed += left2[static_cast<std::size_t>(i)] != inL[static_cast<std::size_t>(i)];
    }
    EXPECT_GT(changed, 40 * kBlock / 2) << "the input came back unprocessed";
}

} // namespace
} // namespace SkarnTest
