#include "AllocationCounter.h"
#include "Vst3Fixture.h"

#include "plugin/program/FactoryPrograms.h"

#include <array>
#include <atomic>
#include <cstdlib>
#include <new>
#include <vector>

using namespace Steinberg;
using namespace Steinberg::Vst;
using namespace SkarnTest;

namespace {

constexpr ParamID kProgramId = 64;
constexpr int kFrames = 256;

// Parameter changes with room fixed in advance, so the host side of a
// process call allocates nothing either.
class FixedQueue : public IParamValueQueue {
public:
    ParamID PLUGIN_API getParameterId() override { return id; }
    int32 PLUGIN_API getPointCount() override { return count; }
    tresult PLUGIN_API getPoint(int32 index, int32& offset, ParamValue& value) override
    {
        if (index < 0 || index >= count) return kInvalidArgument;
        offset = offsets[static_cast<std::size_t>(index)];
        value = values[static_cast<std::size_t>(index)];
        return kResultOk;
    }
    tresult PLUGIN_API addPoint(int32 offset, ParamValue value, int32& index) override
    {
        if (count >= kPoints) return kResultFalse;
        offsets[static_cast<std::size_t>(count)] = offset;
        values[static_cast<std::size_t>(count)] = value;
        index = count++;
        return kResultOk;
    }
    tresult PLUGIN_API queryInterface(const TUID, void** obj) override
    {
        *obj = nullptr;
        return kNoInterface;
    }
    uint32 PLUGIN_API addRef() override { return 1; }
    uint32 PLUGIN_API release() override { return 1; }

    static constexpr int kPoints = 8;
    ParamID id = 0;
    int32 count = 0;
    std::array<int32, kPoints> offsets{};
    std::array<double, kPoints> values{};
};

class FixedChanges : public IParameterChanges {
public:
    int32 PLUGIN_API getParameterCount() override { return count; }
    IParamValueQueue* PLUGIN_API getParameterData(int32 index) override
    {
        return index >= 0 && index < count ? &queues[static_cast<std::size_t>(index)] : nullptr;
    }
    IParamValueQueue* PLUGIN_API addParameterData(const ParamID& id, int32& index) override
    {
        for (int32 i = 0; i < count; ++i) {
            if (queues[static_cast<std::size_t>(i)].id == id) {
                index = i;
                return &queues[static_cast<std::size_t>(i)];
            }
        }
        if (count >= kQueues) return nullptr;
        FixedQueue& queue = queues[static_cast<std::size_t>(count)];
        queue.id = id;
        queue.count = 0;
        index = count++;
        return &queue;
    }
    tresult PLUGIN_API queryInterface(const TUID, void** obj) override
    {
        *obj = nullptr;
        return kNoInterface;
    }
    uint32 PLUGIN_API addRef() override { return 1; }
    uint32 PLUGIN_API release() override { return 1; }

    void Clear() { count = 0; }

    static constexpr int kQueues = 128;
    int32 count = 0;
    std::array<FixedQueue, kQueues> queues{};
};

// One block of stereo audio with a program change in it.
struct Block {
    std::vector<float> samples[4];
    float* in[2];
    float* out[2];
    AudioBusBuffers inBus{};
    AudioBusBuffers outBus{};
    ProcessContext context{};
    FixedChanges inputChanges;
    FixedChanges outputChanges;
    ProcessData data{};

    Block()
    {
        for (std::size_t c = 0; c < 4; ++c) samples[c].assign(kFrames, 0.0f);
        for (int i = 0; i < kFrames; ++i) samples[0][static_cast<std::size_t>(i)] = 0.5f * static_cast<float>(i % 50) / 50.0f;
        in[0] = samples[0].data();
        in[1] = samples[1].data();
        out[0] = samples[2].data();
        out[1] = samples[3].data();
        inBus.numChannels = 2;
        inBus.channelBuffers32 = in;
        outBus.numChannels = 2;
        outBus.channelBuffers32 = out;
        context.sampleRate = 44100.0;
        context.tempo = 120.0;
        context.state = ProcessContext::kTempoValid;
        data.processMode = kRealtime;
        data.symbolicSampleSize = kSample32;
        data.numSamples = kFrames;
        data.numInputs = 1;
        data.numOutputs = 1;
        data.inputs = &inBus;
        data.outputs = &outBus;
        data.processContext = &context;
        data.inputParameterChanges = &inputChanges;
        data.outputParameterChanges = &outputChanges;
    }

    void ChangeProgram(int n)
    {
        inputChanges.Clear();
        outputChanges.Clear();
        int32 index = 0;
        inputChanges.addParameterData(kProgramId, index)->addPoint(17, n / 99.0, index);
    }
};

using PresetRecallAllocationTest = Vst3ModuleTest;

TEST_F(PresetRecallAllocationTest, ProgramChangeInAProcessCallAllocatesNothing)
{
    const std::vector<Morvane::SkarnFxProgram> programs = Morvane::BuildFactoryPrograms();
    auto plugin = RunningPlugin(44100.0, 512);
    ASSERT_NE(plugin, nullptr);
    Block block;
    block.ChangeProgram(0);
    ASSERT_EQ(plugin->Processor()->process(block.data), kResultOk);

    // The counter sees the module's own allocations.
    SkarnTest::StartCountingAllocations();
    const std::vector<std::uint8_t> state = plugin->GetState();
    ASSERT_GT(SkarnTest::StopCountingAllocations(), 0);

    for (int n : {1, 27, 63, 70, 99, 0}) {
        SCOPED_TRACE(n);
        block.ChangeProgram(n);
        SkarnTest::StartCountingAllocations();
        const tresult result = plugin->Processor()->process(block.data);
        EXPECT_EQ(SkarnTest::StopCountingAllocations(), 0);
        EXPECT_EQ(result, kResultOk);
        EXPECT_EQ(plugin->Controller()->getParamNormalized(43), programs[static_cast<std::size_t>(n)].ValueOf(43));
        // Every parameter went out to the host with the block.
        EXPECT_GE(block.outputChanges.count, 63);
    }
}

} // namespace
