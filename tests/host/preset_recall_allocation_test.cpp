/*
 * Checks that recalling a factory program through a program change inside a process call allocates
 * nothing on the module's side. A reusable Block holds stereo buffers, the input and output change
 * lists, and the ProcessCall that ties them to one ProcessData. ChangeProgram rewrites the input
 * list before each call. The test warms the instance up with one call, shows that the counter sees
 * the module's allocations, and then counts each recall on its own.
 */
#include "AllocationCounter.h"
#include "FixedParameterChanges.h"
#include "ProcessCall.h"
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

// One block of stereo audio with a program change in it.
struct Block {
    // Left in, right in, left out, right out.
    std::vector<float> samples[4];
    const float* in[2];
    float* out[2];
    FixedChanges inputChanges;
    FixedChanges outputChanges;
    // in and out are declared before call, so they exist when call is built; their entries are
    // filled in the constructor body.
    ProcessCall<float> call{in, out, kFrames};
    // Declared after call, so it binds to a member that is already built.
    ProcessData& data = call.data;

    Block()
    {
        for (std::size_t c = 0; c < 4; ++c) samples[c].assign(kFrames, 0.0f);
        for (int i = 0; i < kFrames; ++i)
            samples[0][static_cast<std::size_t>(i)] = 0.5f * static_cast<float>(i % 50) / 50.0f;
        in[0] = samples[0].data();
        in[1] = samples[1].data();
        out[0] = samples[2].data();
        out[1] = samples[3].data();
        call.WithContext(44100.0, 120.0).WithChanges(&inputChanges, &outputChanges);
    }

    void ChangeProgram(int n)
    {
        inputChanges.Clear();
        outputChanges.Clear();
        int32 index = 0;
        // One point at frame 17 of the block; index receives the queue's position.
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
    // The first process call is made before counting starts, so one-time work of the first block
    // is left out.
    ASSERT_EQ(plugin->Processor()->process(block.data), kResultOk);

    // The counter sees the module's own allocations.
    SkarnTest::StartCountingAllocations();
    const std::vector<std::uint8_t> state = plugin->GetState();
    // GetState must allocate, which shows the counter is live and sees the module. Without this,
    // the zero counts below would prove nothing.
    ASSERT_GT(SkarnTest::StopCountingAllocations(), 0);

    for (int n : {1, 27, 63, 70, 99, 0}) {
        SCOPED_TRACE(n);
        block.ChangeProgram(n);
        SkarnTest::StartCountingAllocations();
        const tresult result = plugin->Processor()->process(block.data);
        EXPECT_EQ(SkarnTest::StopCountingAllocations(), 0);
        EXPECT_EQ(result, kResultOk);
        // Parameter 43 reaching the program's value shows that the recall took effect within this
        // very block.
        EXPECT_EQ(plugin->Controller()->getParamNormalized(43), programs[static_cast<std::size_t>(n)].ValueOf(43));
        // Every parameter went out to the host with the block.
        EXPECT_GE(block.outputChanges.count, 63);
    }
}

} // namespace
