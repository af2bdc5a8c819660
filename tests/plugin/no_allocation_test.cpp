#include "plugin/SkarnFx.h"

#include "AllocationCounter.h"

#include "platform/iplug/IPlugVST3.h"
#include "plugin/ParameterTable.h"
#include "pluginterfaces/vst/ivstparameterchanges.h"
#include "pluginterfaces/vst/ivstprocesscontext.h"

#include <gtest/gtest.h>

#include <atomic>
#include <cmath>
#include <cstdlib>
#include <memory>
#include <new>

namespace {

using namespace Steinberg;
using namespace Steinberg::Vst;

// Fixed-capacity parameter queues, so the host side allocates nothing either.
class FixedQueue : public IParamValueQueue {
public:
    ParamID PLUGIN_API getParameterId() override { return id; }
    int32 PLUGIN_API getPointCount() override { return count; }
    tresult PLUGIN_API getPoint(int32 index, int32& offset, ParamValue& v) override
    {
        if (index < 0 || index >= count) return kResultFalse;
        offset = offsets[index];
        v = values[index];
        return kResultOk;
    }
    tresult PLUGIN_API addPoint(int32 offset, ParamValue v, int32& index) override
    {
        if (count == kCapacity) return kResultFalse;
        offsets[count] = offset;
        values[count] = v;
        index = count++;
        return kResultOk;
    }
    tresult PLUGIN_API queryInterface(const TUID, void**) override { return kNoInterface; }
    uint32 PLUGIN_API addRef() override { return 1; }
    uint32 PLUGIN_API release() override { return 1; }

    static constexpr int32 kCapacity = 4;
    ParamID id = 0;
    int32 count = 0;
    int32 offsets[kCapacity] = {};
    ParamValue values[kCapacity] = {};
};

class FixedChanges : public IParameterChanges {
public:
    int32 PLUGIN_API getParameterCount() override { return count; }
    IParamValueQueue* PLUGIN_API getParameterData(int32 index) override
    {
        return index >= 0 && index < count ? &queues[index] : nullptr;
    }
    IParamValueQueue* PLUGIN_API addParameterData(const ParamID& id, int32& index) override
    {
        for (int32 i = 0; i < count; ++i) {
            if (queues[i].id == id) {
                index = i;
                return &queues[i];
            }
        }
        if (count == kCapacity) return nullptr;
        queues[count].id = id;
        queues[count].count = 0;
        index = count;
        return &queues[count++];
    }
    tresult PLUGIN_API queryInterface(const TUID, void**) override { return kNoInterface; }
    uint32 PLUGIN_API addRef() override { return 1; }
    uint32 PLUGIN_API release() override { return 1; }

    void Add(ParamID id, double v)
    {
        int32 index = 0;
        int32 point = 0;
        if (IParamValueQueue* q = addParameterData(id, index)) q->addPoint(0, v, point);
    }

    static constexpr int32 kCapacity = 80;
    FixedQueue queues[kCapacity];
    int32 count = 0;
};

struct Releaser {
    void operator()(IPlugVST3* plug) const { plug->release(); }
};

constexpr int kMaxBlock = 256;

class NoAllocation : public ::testing::Test {
protected:
    void SetUp() override
    {
        auto core = std::make_unique<SkarnFx>(IPlugInstanceInfo{});
        fx = core.get();
        vst.reset(new IPlugVST3(std::move(core)));
        ASSERT_EQ(vst->initialize(nullptr), kResultOk);
        ProcessSetup setup{kRealtime, kSample32, kMaxBlock, 48000.0};
        ASSERT_EQ(vst->setupProcessing(setup), kResultOk);
        ASSERT_EQ(vst->setActive(true), kResultOk);
        ASSERT_EQ(vst->setProcessing(true), kResultOk);
    }
    void TearDown() override
    {
        vst->setProcessing(false);
        vst->setActive(false);
        vst->terminate();
    }

    // One process call of n frames (more than the prepared block is sliced).
    void Process(int n, double tempo)
    {
        for (int i = 0; i < n; ++i) {
            left[i] = static_cast<float>(0.8 * std::sin(0.01 * (frame + i)));
            right[i] = static_cast<float>(0.6 * std::cos(0.013 * (frame + i)));
        }
        frame += n;
        float* ins[2] = {left, right};
        float* outs[2] = {outLeft, outRight};
        AudioBusBuffers in{};
        in.numChannels = 2;
        in.channelBuffers32 = ins;
        AudioBusBuffers out{};
        out.numChannels = 2;
        out.channelBuffers32 = outs;
        ProcessContext context{};
        context.sampleRate = 48000.0;
        context.state = ProcessContext::kTempoValid;
        context.tempo = tempo;
        outputChanges.count = 0;
        ProcessData data{};
        data.processMode = kRealtime;
        data.symbolicSampleSize = kSample32;
        data.numSamples = n;
        data.numInputs = 1;
        data.numOutputs = 1;
        data.inputs = &in;
        data.outputs = &out;
        data.inputParameterChanges = &inputChanges;
        data.outputParameterChanges = &outputChanges;
        data.processContext = &context;
        ASSERT_EQ(vst->process(data), kResultOk);
        inputChanges.count = 0;
    }

    std::unique_ptr<IPlugVST3, Releaser> vst;
    SkarnFx* fx = nullptr;  // the core inside vst
    FixedChanges inputChanges;
    FixedChanges outputChanges;
    float left[4 * kMaxBlock] = {};
    float right[4 * kMaxBlock] = {};
    float outLeft[4 * kMaxBlock] = {};
    float outRight[4 * kMaxBlock] = {};
    int frame = 0;
};

TEST(AllocationCounter, SeesAllocations)
{
    SkarnTest::StartCountingAllocations();
    auto p = std::make_unique<double[]>(8);
    EXPECT_EQ(SkarnTest::StopCountingAllocations(), 1);
}

// Automation of every parameter and program changes, tempo changes with tempo sync on, the
// scope and level feeds, curve actions, and blocks longer than prepared.
TEST_F(NoAllocation, ProcessCallsAllocateNothingAfterSetUp)
{
    Process(kMaxBlock, 120.0);
    SkarnTest::StartCountingAllocations();
    for (int block = 0; block < 200; ++block) {
        for (ParamID id = 0; id < static_cast<ParamID>(Morvane::kParameterCount); ++id) {
            inputChanges.Add(id, std::fmod(0.37 * (block + 1) * (id + 3), 1.0));
        }
        inputChanges.Add(Morvane::Param::kPhaserTempoSync, 0.5);
        inputChanges.Add(63, block % 7 == 0 ? 1.0 : 0.0);  // host bypass now and then
        if (block % 11 == 0) inputChanges.Add(64, (block % 100) / 99.0);  // program change
        fx->Configuration().SetVisibleTab(block % 3);
        if (block % 10 == 0) fx->RunCurveAction(block % 8);
        if (block % 13 == 0) fx->NoteCurveDrawn();
        if (block % 17 == 0) fx->RequestPeakReset();
        Process(block % 5 == 0 ? 3 * kMaxBlock + 7 : 1 + block % kMaxBlock, 100.0 + block);
    }
    EXPECT_EQ(SkarnTest::StopCountingAllocations(), 0);
}

} // namespace
