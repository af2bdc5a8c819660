/*
 * Checks that once the plug-in has been set up, its realtime process path never allocates heap
 * memory. The fixture builds a SkarnFx core, wraps it in the VST3 adapter and takes that adapter
 * through the host lifecycle of initialize, setupProcessing, setActive and setProcessing. It keeps
 * a raw pointer to the core so the test can drive editor-side actions between blocks. Each Process
 * call fills generated audio, runs one host process call with queued parameter changes and then
 * empties the queue. Allocation counting starts only after a warm-up block, so preparation may
 * allocate but the 200 automated blocks after it may not.
 */
#include "plugin/SkarnFx.h"

#include "AllocationCounter.h"
#include "FixedParameterChanges.h"
#include "ProcessCall.h"

#include "parameters/ParameterTable.h"
#include "platform/iplug/IPlugVST3.h"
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

struct Releaser {
    // The adapter is released through its reference count rather than deleted, as VST3 objects
    // are.
    void operator()(IPlugVST3* plug) const { plug->release(); }
};

constexpr int kMaxBlock = 256;

class NoAllocation : public ::testing::Test {
protected:
    void SetUp() override
    {
        auto core = std::make_unique<SkarnFx>(IPlugInstanceInfo{});
        // The core is owned by the adapter from the next line on, so this pointer stays valid only
        // as long as vst does.
        fx = core.get();
        vst.reset(new IPlugVST3(std::move(core)));
        // These calls follow the VST3 order a host uses; each one must succeed before processing
        // is allowed.
        ASSERT_EQ(vst->initialize(nullptr), kResultOk);
        ProcessSetup setup{kRealtime, kSample32, kMaxBlock, 48000.0};
        ASSERT_EQ(vst->setupProcessing(setup), kResultOk);
        ASSERT_EQ(vst->setActive(true), kResultOk);
        ASSERT_EQ(vst->setProcessing(true), kResultOk);
    }
    void TearDown() override
    {
        // TearDown runs the same steps in reverse order.
        vst->setProcessing(false);
        vst->setActive(false);
        vst->terminate();
    }

    // One process call of n frames (more than the prepared block is sliced).
    void Process(int n, double tempo)
    {
        for (int i = 0; i < n; ++i) {
            // The running frame count keeps the sine and cosine continuous across calls, so each
            // block carries non-silent, changing input.
            left[i] = static_cast<float>(0.8 * std::sin(0.01 * (frame + i)));
            right[i] = static_cast<float>(0.6 * std::cos(0.013 * (frame + i)));
        }
        frame += n;
        const float* ins[2] = {left, right};
        float* outs[2] = {outLeft, outRight};
        // Output changes are emptied before the call and input changes after it, so each batch of
        // Add calls reaches exactly one process call.
        outputChanges.Clear();
        SkarnTest::ProcessCall<float> call(ins, outs, n);
        call.WithContext(48000.0, tempo).WithChanges(&inputChanges, &outputChanges);
        ASSERT_EQ(call.Run(vst.get()), kResultOk);
        inputChanges.Clear();
    }

    std::unique_ptr<IPlugVST3, Releaser> vst;
    SkarnFx* fx = nullptr; // the core inside vst
    SkarnTest::FixedChanges inputChanges;
    SkarnTest::FixedChanges outputChanges;
    // Four prepared blocks of room hold the longest call the test makes, 3 * 256 + 7 = 775 frames.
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
    // This warm-up call runs before counting starts, so first-use setup in the process path is not
    // counted.
    Process(kMaxBlock, 120.0);
    SkarnTest::StartCountingAllocations();
    for (int block = 0; block < 200; ++block) {
        for (ParamID id = 0; id < static_cast<ParamID>(Morvane::kParameterCount); ++id) {
            inputChanges.Add(id, std::fmod(0.37 * (block + 1) * (id + 3), 1.0));
        }
        inputChanges.Add(Morvane::Param::kPhaserTempoSync, 0.5);
        inputChanges.Add(63, block % 7 == 0 ? 1.0 : 0.0);                // host bypass now and then
        if (block % 11 == 0) inputChanges.Add(64, (block % 100) / 99.0); // program change
        fx->Configuration().SetVisibleTab(block % 3);
        if (block % 10 == 0) fx->RunCurveAction(block % 8);
        if (block % 13 == 0) fx->NoteCurveDrawn();
        if (block % 17 == 0) fx->RequestPeakReset();
        // Every fifth block is 775 frames, longer than the 256 prepared in SetUp; the others are 1
        // to 256 frames. The tempo rises by one each block, so tempo sync always sees a new tempo.
        Process(block % 5 == 0 ? 3 * kMaxBlock + 7 : 1 + block % kMaxBlock, 100.0 + block);
    }
    EXPECT_EQ(SkarnTest::StopCountingAllocations(), 0);
}

} // namespace
