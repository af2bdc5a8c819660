#include "AllocationCounter.h"
#include "ControlText.h"
#include "InstanceFixture.h"

#include "editor/IMvTabButton.h"
#include "editor/curve/IMvDistortionCurveEditor.h"
#include "parameters/ParameterTable.h"

#include <gtest/gtest.h>

#include <atomic>
#include <cmath>
#include <thread>

namespace Morvane::Testing {
namespace {

constexpr int kWarmUpBlocks = 50;
constexpr int kBlocks = 3000;
constexpr int kFrames = 128;
constexpr int kEditorRounds = 10;

// A host that automates every parameter from its audio thread, one value per
// block, and processes the block there through the framework's process path,
// as a format wrapper does; now and then it changes the program and the tempo.
class AutomatingHost {
public:
    explicit AutomatingHost(SkarnFx& plugin) : fx(plugin) {}

    void Run(int blocks)
    {
        for (const int end = next + blocks; next < end; ++next) {
            const int block = next;
            for (int id = 0; id < kParameterCount; ++id)
                fx.SetParameterFromHost(id, std::fmod(0.37 * (block + 1) * (id + 3), 1.0));
            const int program = block % 100;
            if (block % 97 == 0 && program != fx.GetCurrentPresetIndex()) fx.RecallPreset(program);
            Process(block);
        }
    }

    long allocations = 0;

private:
    void Process(int block)
    {
        for (int i = 0; i < kFrames; ++i) {
            left[i] = 0.8 * std::sin(0.01 * (block * kFrames + i));
            right[i] = 0.6 * std::cos(0.013 * (block * kFrames + i));
        }
        const double* ins[2] = {left, right};
        double* outs[2] = {outLeft, outRight};
        IPlugBase::ProcessScope scope(fx);
        fx.SetHostTempo(90.0 + block % 60);
        fx.ProcessReplacing(ins, 2, outs, 2, kFrames);
    }

    SkarnFx& fx;
    int next = 0;
    double left[kFrames] = {};
    double right[kFrames] = {};
    double outLeft[kFrames] = {};
    double outRight[kFrames] = {};
};

class EditorThreads : public InstanceFixture {};

// The audio thread writes texts, tooltips, grey states, previews and dirty
// marks while the editor thread draws them and takes mouse input; neither
// waits on the other beyond the plug-in mutex, and the audio thread allocates
// nothing.
TEST_F(EditorThreads, HostAutomationWhileTheEditorDrawsAndTakesInput)
{
    SetRunning(true);
    AutomatingHost host(*fx);
    host.Run(kWarmUpBlocks); // buffers and states settle
    std::atomic<bool> done{false};
    std::atomic<int> rounds{0};
    long audioAllocations = -1;
    // The audio thread runs its blocks and goes on until the editor thread
    // has been through every kind of round a few times, however the two are
    // scheduled.
    std::thread audio([&] {
        const long before = SkarnTest::ThreadAllocationCount();
        host.Run(kBlocks);
        while (rounds.load() < kEditorRounds) host.Run(1);
        audioAllocations = SkarnTest::ThreadAllocationCount() - before;
        done.store(true);
    });

    const IControl& drawArea = *Controls().CurveDrawArea;
    int round = 0;
    while (!done.load()) {
        driver.Tick();
        switch (round++ % 5) {
        case 0: // a curve drawn across the draw area
            driver.Drag(drawArea.Rect().L + 8, CentreY(drawArea) + 30, drawArea.Rect().R - 8, CentreY(drawArea) - 30,
                        6);
            break;
        case 1: // the input volume knob turned
            driver.Drag(85, 573, 85, 540, 4);
            break;
        case 2: // hovering over the controls shows tooltips and hover marks
            for (int y = 90; y < 640; y += 55) driver.MoveTo(40 + (round * 37) % 500, y);
            break;
        case 3: // the scope and About tabs draw what the audio thread feeds them
            for (const IControl* tab :
                 {Controls().ScopeTabButton, Controls().AboutTabButton, Controls().PluginTabButton}) {
                driver.Click(CentreX(*tab), CentreY(*tab));
                driver.Tick();
            }
            break;
        default: graphics.Redraw(); break;
        }
        rounds.store(round);
    }
    audio.join();
    SetRunning(false);
    driver.Tick();

    EXPECT_EQ(audioAllocations, 0);
    EXPECT_GT(graphics.RedrawCount(), 1);
}

} // namespace
} // namespace Morvane::Testing
