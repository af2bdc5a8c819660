// The VST 2 and VST 3 modules run one core: a program rendered through each
// with the same input and the same host time comes out byte for byte the
// same, from the first sample on. The tempo-synced program is the one that
// shows it: whatever either module assumed of the tempo before a host gave
// one would move its LFO for good.
#include "BothModulesFixture.h"
#include "StereoNoise.h"

#include <bit>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

namespace SkarnTest {
namespace {

constexpr int kTempoSyncedProgram = 70;
constexpr Steinberg::Vst::ParamID kVst3ProgramParameter = 64;
constexpr Steinberg::Vst::ParamID kPhaserRate = 18;
constexpr Steinberg::Vst::ParamID kPhaserTempoSync = 19;
constexpr float kRate = 48000.0f;
constexpr int kBlock = 256;
constexpr int kSeconds = 12;
constexpr int kBlocks = kSeconds * static_cast<int>(kRate) / kBlock;

// What the host tells of its time in a process call.
enum class HostTime {
    kNone,    // VST 2: audioMasterGetTime answers nothing; VST 3: no process context
    kNoTempo, // time information whose tempo is not flagged valid
    kTempo,   // a valid tempo
};

struct TimeCase {
    const char* name;
    HostTime time;
    double bpm;
    // From this block on the host tells this instead (timeEndsAt -1: never).
    int timeEndsAt;
    HostTime timeAfter;
    // The program is chosen before this block (0: before the first call).
    int programAt;
};

class ModulesAgreeTest : public BothModulesTest {
protected:
    static void TellVst2(Vst2Plugin& plugin, HostTime time, double bpm)
    {
        plugin.SetTimeInfoAvailable(time != HostTime::kNone);
        plugin.SetTempo(bpm, time == HostTime::kTempo);
    }
    static void TellVst3(Vst3Plugin& plugin, HostTime time, double bpm)
    {
        plugin.SetSendContext(time != HostTime::kNone);
        plugin.SetTempo(time == HostTime::kTempo ? bpm : 0.0);
    }

    // A fresh instance of the VST 3 module, set up and running.
    static std::unique_ptr<Vst3Plugin> RunningVst3()
    {
        auto plugin = vst3->CreatePlugin();
        EXPECT_NE(plugin, nullptr);
        if (!plugin) return plugin;
        EXPECT_TRUE(plugin->Prepare(kRate, kBlock));
        EXPECT_TRUE(plugin->SetActive(true));
        EXPECT_TRUE(plugin->SetProcessing(true));
        return plugin;
    }
    // The tempo-synced program, as a host picks it from the program list.
    static void ChooseTheProgram(Vst3Plugin& plugin)
    {
        plugin.Controller()->setParamNormalized(kVst3ProgramParameter, kTempoSyncedProgram / 99.0);
    }
    static std::unique_ptr<Vst3Plugin> Vst3OnTheProgram()
    {
        auto plugin = RunningVst3();
        if (plugin) ChooseTheProgram(*plugin);
        return plugin;
    }

    // One block of the VST 3 module on the block's input.
    static std::vector<float> Vst3Block(Vst3Plugin& plugin, const std::vector<float>& left,
                                        const std::vector<float>& right)
    {
        std::vector<float> out(2 * kBlock);
        const float* in[2] = {left.data(), right.data()};
        float* to[2] = {out.data(), out.data() + kBlock};
        EXPECT_EQ(plugin.Process(in, to, kBlock), Steinberg::kResultOk);
        return out;
    }
};

// Block b of the input: noise, the same for both modules.
struct BlockInput {
    std::vector<float> left, right;
};
BlockInput InputBlock(int b)
{
    const StereoNoise noise(kBlock, 500u + static_cast<unsigned>(b), 0.5);
    BlockInput block;
    for (int i = 0; i < kBlock; ++i) {
        block.left.push_back(static_cast<float>(noise.left[static_cast<std::size_t>(i)]));
        block.right.push_back(static_cast<float>(noise.right[static_cast<std::size_t>(i)]));
    }
    return block;
}

bool SameBits(float a, float b)
{
    return std::bit_cast<std::uint32_t>(a) == std::bit_cast<std::uint32_t>(b);
}

// Each module starts from "no tempo" until its host gives one, and a host
// that stops telling its tempo (no time information at all, or a tempo not
// flagged valid) means the same to both: a program chosen then derives
// nothing from the tempo the host gave before.
TEST_F(ModulesAgreeTest, TempoSyncedProgramRendersByteIdenticallyInBothModules)
{
    using enum HostTime;
    const TimeCase cases[] = {
        {"no host time", kNone, 0.0, -1, kNone, 0},
        {"host time without a tempo", kNoTempo, 0.0, -1, kNone, 0},
        {"90 bpm from the first call", kTempo, 90.0, -1, kNone, 0},
        {"90 bpm, then no host time", kTempo, 90.0, kBlocks / 4, kNone, kBlocks / 2},
        {"90 bpm, then host time without a tempo", kTempo, 90.0, kBlocks / 4, kNoTempo, kBlocks / 2},
    };
    for (const TimeCase& c : cases) {
        SCOPED_TRACE(c.name);
        auto two = NewPlugin();
        TellVst2(*two, c.time, c.bpm);
        two->Prepare(kRate, kBlock);
        auto three = RunningVst3();
        ASSERT_NE(three, nullptr);
        TellVst3(*three, c.time, c.bpm);

        int differing = 0;
        for (int b = 0; b < kBlocks; ++b) {
            if (b == c.timeEndsAt) {
                TellVst2(*two, c.timeAfter, c.bpm);
                TellVst3(*three, c.timeAfter, c.bpm);
            }
            if (b == c.programAt) {
                two->Dispatch(effSetProgram, 0, kTempoSyncedProgram);
                ChooseTheProgram(*three);
            }
            BlockInput in = InputBlock(b);
            const std::vector<float> out3 = Vst3Block(*three, in.left, in.right);
            two->Process(in.left, in.right);
            for (int i = 0; i < kBlock; ++i) {
                const auto k = static_cast<std::size_t>(i);
                if (!SameBits(in.left[k], out3[k]) || !SameBits(in.right[k], out3[k + kBlock])) ++differing;
            }
        }
        EXPECT_EQ(two->Dispatch(effGetProgram), kTempoSyncedProgram);
        EXPECT_EQ(differing, 0) << "frames that differ of " << kBlocks * kBlock;
    }
}

// A tempo given with the first process call is the tempo of the first block:
// the program sounds from its first sample as it does with the rate that
// tempo gives set by hand, nothing of an assumed tempo before it.
TEST_F(ModulesAgreeTest, TempoOfTheFirstCallRulesTheFirstBlock)
{
    constexpr double kBpm = 90.0;
    // One LFO cycle per sixteenth (the program's sync step) at a 20 Hz
    // full-scale rate, computed as the core computes it.
    const double rate = kBpm * (1.0 / 16.0) / 60.0 / 20.0;

    auto synced = Vst3OnTheProgram();
    ASSERT_NE(synced, nullptr);
    synced->SetTempo(kBpm);
    auto byHand = Vst3OnTheProgram();
    ASSERT_NE(byHand, nullptr);
    byHand->SetSendContext(false);
    byHand->Controller()->setParamNormalized(kPhaserTempoSync, 0.0);
    byHand->Controller()->setParamNormalized(kPhaserRate, rate);

    int differing = 0;
    constexpr int kCheckedBlocks = 200;
    for (int b = 0; b < kCheckedBlocks; ++b) {
        const BlockInput in = InputBlock(b);
        const std::vector<float> a = Vst3Block(*synced, in.left, in.right);
        const std::vector<float> h = Vst3Block(*byHand, in.left, in.right);
        for (std::size_t k = 0; k < a.size(); ++k) differing += SameBits(a[k], h[k]) ? 0 : 1;
    }
    EXPECT_EQ(differing, 0) << "samples that differ of " << 2 * kCheckedBlocks * kBlock;
}

} // namespace
} // namespace SkarnTest
