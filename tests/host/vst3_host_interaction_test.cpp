// What real hosts rely on beyond the validator, through the built module: a
// mono track, program selection, the tail, switching the host bypass, a
// tempo the host marks invalid, and one state load.
#include "Vst3Fixture.h"

#include "parameters/ParameterTable.h"
#include "plugin/program/FactoryPrograms.h"
#include "public.sdk/source/common/memorystream.h"

#include <algorithm>
#include <cmath>
#include <vector>

using namespace Steinberg;
using namespace Steinberg::Vst;
using namespace SkarnTest;
using namespace Morvane::Param;

namespace {

constexpr ParamID kBypassId = 63;
constexpr ParamID kProgramId = 64;
constexpr int kBlock = 256;
constexpr double kRate = 44100.0;

double ProgramValue(int n)
{
    return n / 99.0;
}

// n frames of a sine in every channel, continuing at frame `start`.
PlanarBuffer<float> SineBlock(int channels, int start, double amplitude, double frequency)
{
    PlanarBuffer<float> b(channels, kBlock);
    for (int c = 0; c < channels; ++c)
        for (int i = 0; i < kBlock; ++i)
            b[c][static_cast<std::size_t>(i)] =
                static_cast<float>(amplitude * std::sin(2.0 * M_PI * frequency * (start + i) / kRate));
    return b;
}

using HostInteraction = Vst3ModuleTest;

// A mono track panned fully right still sounds: the one output channel is the
// mean of the two the plug-in works on.
TEST_F(HostInteraction, MonoPannedRightIsNotSilent)
{
    auto plugin = RunningPlugin(kRate, kBlock, kSample32, 1);
    plugin->QueueParameter(kBypassFX, 1.0);
    plugin->QueueParameter(kPan, 1.0);
    PlanarBuffer<float> out(1, kBlock);
    float loudest = 0.0f;
    for (int b = 0; b < 8; ++b) {
        auto in = SineBlock(1, b * kBlock, 0.5, 220.0);
        ASSERT_EQ(plugin->Process(in.Data(), out.Data(), kBlock), kResultOk);
        if (b > 4)
            for (float x : out[0]) loudest = std::max(loudest, std::fabs(x));
    }
    EXPECT_GT(loudest, 0.1f);
}

// One rule on both paths: a program value recalls a program only when it
// names another one than the current program, so the same value again (set
// by the host or repeated by a queue) recalls nothing, before or after a
// state load.
TEST_F(HostInteraction, ProgramSelectionTable)
{
    const std::vector<Morvane::SkarnFxProgram> programs = Morvane::BuildFactoryPrograms();
    const double program5 = programs[5].ValueOf(kVolume);
    const double program8 = programs[8].ValueOf(kVolume);
    ASSERT_NE(program5, 0.1);
    auto plugin = RunningPlugin(kRate, kBlock);
    IEditController* controller = plugin->Controller();

    struct Step {
        const char* what;
        bool queued; // through a process call's queue, else the controller
        int program;
        bool recalls;
    };
    const Step steps[] = {
        {"explicit, controller", false, 5, true},
        {"the current program again, controller", false, 5, false},
        {"explicit, queue", true, 8, true},
        {"the same value queued again", true, 8, false},
        {"another program queued", true, 5, true},
        {"the current program queued", true, 5, false},
        {"another program, controller", false, 8, true},
        {"back, controller", false, 5, true},
    };
    for (const Step& step : steps) {
        controller->setParamNormalized(kVolume, 0.1);
        if (step.queued) {
            plugin->QueueParameter(kProgramId, ProgramValue(step.program));
            ASSERT_EQ(plugin->Flush(), kResultOk);
        } else {
            controller->setParamNormalized(kProgramId, ProgramValue(step.program));
        }
        const double expected = step.recalls ? (step.program == 5 ? program5 : program8) : 0.1;
        EXPECT_DOUBLE_EQ(controller->getParamNormalized(kVolume), expected) << step.what;
    }

    // After a state load the shown program (5) set again keeps the loaded
    // values, through either path.
    for (bool queued : {false, true}) {
        controller->setParamNormalized(kVolume, 0.1);
        ASSERT_TRUE(plugin->SetState(plugin->GetState()));
        EXPECT_DOUBLE_EQ(controller->getParamNormalized(kVolume), 0.1);
        if (queued) {
            plugin->QueueParameter(kProgramId, ProgramValue(5));
            ASSERT_EQ(plugin->Flush(), kResultOk);
        } else {
            controller->setParamNormalized(kProgramId, ProgramValue(5));
        }
        EXPECT_DOUBLE_EQ(controller->getParamNormalized(kVolume), 0.1) << (queued ? "queue" : "controller");
    }
}

// Hosts re-sync after restoring a session: every parameter is set to the
// value the controller reports, and queued to the processor likewise. The
// restored state survives both byte for byte.
TEST_F(HostInteraction, AReSyncAfterAStateLoadKeepsTheState)
{
    auto source = RunningPlugin(kRate, kBlock);
    source->Controller()->setParamNormalized(kProgramId, ProgramValue(5));
    source->Controller()->setParamNormalized(kVolume, 0.321);
    source->Controller()->setParamNormalized(kDryWet, 0.6);
    const std::vector<std::uint8_t> saved = source->GetState();

    for (bool queued : {false, true}) {
        SCOPED_TRACE(queued ? "queue" : "controller");
        auto plugin = RunningPlugin(kRate, kBlock);
        IEditController* controller = plugin->Controller();
        ASSERT_TRUE(plugin->SetState(saved));
        ASSERT_EQ(plugin->GetState(), saved);
        const int32 count = controller->getParameterCount();
        for (int32 i = 0; i < count; ++i) {
            ParameterInfo info{};
            ASSERT_EQ(controller->getParameterInfo(i, info), kResultOk);
            const ParamValue reported = controller->getParamNormalized(info.id);
            if (queued) {
                plugin->QueueParameter(info.id, reported);
            } else {
                ASSERT_EQ(controller->setParamNormalized(info.id, reported), kResultOk);
            }
        }
        if (queued) {
            ASSERT_EQ(plugin->Flush(), kResultOk);
        }
        EXPECT_EQ(plugin->GetState(), saved);
        EXPECT_DOUBLE_EQ(controller->getParamNormalized(kVolume), 0.321);
    }
}

// A resonant filter's ring-out after a loud burst fits inside the tail the
// processor reports.
TEST_F(HostInteraction, AResonantRingOutFitsInsideTheReportedTail)
{
    auto plugin = RunningPlugin(kRate, kBlock);
    const std::pair<ParamID, double> settings[] = {
        {kBypassFX, 0.0},        {kDryWet, 1.0},      {kLimiterMode, 0.0},     {kDistortionOnOff, 0.0},
        {kModulationOnOff, 0.0}, {kFilterOnOff, 1.0}, {kFilterResonance, 1.0}, {kFilterCutoff, 0.1},
        {kFilterMode1, 0.5},     {kFilterMode2, 0.5}};
    for (const auto& [id, v] : settings) plugin->Controller()->setParamNormalized(id, v);
    const uint32 tail = plugin->Processor()->getTailSamples();
    ASSERT_GT(tail, 0u);
    ASSERT_NE(tail, kInfiniteTail);

    PlanarBuffer<float> out(2, kBlock);
    for (int b = 0; b < static_cast<int>(kRate) / kBlock; ++b) {
        auto burst = SineBlock(2, b * kBlock, 0.9, 97.0 + (b % 7) * 311.0);
        plugin->Process(burst.Data(), out.Data(), kBlock);
    }
    int lastLoud = 0;
    const int frames = static_cast<int>(tail) + static_cast<int>(kRate / 2);
    for (int done = 0; done < frames; done += kBlock) {
        plugin->Process(nullptr, out.Data(), kBlock);
        for (int c = 0; c < 2; ++c)
            for (int i = 0; i < kBlock; ++i)
                if (std::fabs(out[c][static_cast<std::size_t>(i)]) >= 1e-4f) lastLoud = done + i + 1;
    }
    EXPECT_LE(lastLoud, static_cast<int>(tail));
}

// Switching the host bypass either way changes the output no faster than the
// signals themselves change: the plug-in crossfades.
TEST_F(HostInteraction, BypassTogglesLeaveNoStep)
{
    auto plugin = RunningPlugin(kRate, kBlock);
    plugin->QueueParameter(kBypassFX, 1.0);
    plugin->QueueParameter(kVolume, 0.1); // processed: a tenth of the input
    const double amplitude = 0.5;
    const double frequency = 100.0;
    const double inputStep = amplitude * 2.0 * M_PI * frequency / kRate;
    PlanarBuffer<float> out(2, kBlock);
    float previous = 0.0f;
    double largest = 0.0;
    for (int b = 0; b < 40; ++b) {
        if (b == 10 || b == 25) plugin->QueueParameter(kBypassId, b == 10 ? 1.0 : 0.0);
        auto in = SineBlock(2, b * kBlock, amplitude, frequency);
        ASSERT_EQ(plugin->Process(in.Data(), out.Data(), kBlock), kResultOk);
        for (float x : out[0]) {
            if (b >= 5) largest = std::max(largest, static_cast<double>(std::fabs(x - previous)));
            previous = x;
        }
    }
    EXPECT_LE(largest, 1.5 * inputStep);
}

// A tempo the host marks invalid leaves the tempo-synced rate as it was.
TEST_F(HostInteraction, AnInvalidTempoKeepsTheSyncedRate)
{
    auto plugin = RunningPlugin(kRate, kBlock);
    plugin->QueueParameter(kPhaserTempoSync, 0.5);
    plugin->SetTempo(120.0);
    PlanarBuffer<float> out(2, kBlock);
    for (int b = 0; b < 2; ++b) plugin->Process(nullptr, out.Data(), kBlock);
    const double synced = plugin->Controller()->getParamNormalized(kPhaserRate);
    ASSERT_GT(synced, 0.0);
    plugin->SetTempo(0.0); // a context without kTempoValid
    for (int b = 0; b < 2; ++b) plugin->Process(nullptr, out.Data(), kBlock);
    EXPECT_EQ(plugin->Controller()->getParamNormalized(kPhaserRate), synced);
}

// A host that restores the component's and then the controller's state
// restores once: one restart, and no edits.
TEST_F(HostInteraction, OneStateLoadIsOneRestart)
{
    auto plugin = RunningPlugin(kRate, kBlock);
    plugin->QueueParameter(kPhaserTempoSync, 0.5);
    ASSERT_EQ(plugin->Flush(), kResultOk);
    const std::vector<std::uint8_t> state = plugin->GetState();
    plugin->Handler().Clear();
    std::vector<std::uint8_t> copy = state;
    MemoryStream componentStream(copy.data(), static_cast<TSize>(copy.size()));
    ASSERT_EQ(plugin->Component()->setState(&componentStream), kResultOk);
    MemoryStream controllerStream(copy.data(), static_cast<TSize>(copy.size()));
    ASSERT_EQ(plugin->Controller()->setState(&controllerStream), kResultOk);
    EXPECT_EQ(plugin->Handler().Restarts(), std::vector<int32>{kParamValuesChanged});
    EXPECT_TRUE(plugin->Handler().Edits().empty());

    MemoryStream saved;
    ASSERT_EQ(plugin->Controller()->getState(&saved), kResultOk);
    EXPECT_EQ(saved.getSize(), 0) << "the controller keeps no second copy of the state";
}

} // namespace
