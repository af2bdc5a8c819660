// The plug-in never calls its host while it holds its own mutex, so a host
// that takes its engine lock in every call from the plug-in (and holds it
// around each process call) cannot deadlock against it.
#include "plugin/SkarnFx.h"

#include "LockingComponentHandler.h"
#include "ProcessCall.h"
#include "WaitUntil.h"
#include "parameters/ParameterTable.h"
#include "platform/iplug/IPlugVST3.h"
#include "pluginterfaces/vst/ivstprocesscontext.h"
#include "public.sdk/source/common/memorystream.h"

#include <gtest/gtest.h>

#include <chrono>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <functional>
#include <future>
#include <memory>
#include <thread>
#include <vector>

namespace {

using namespace Steinberg;
using namespace Steinberg::Vst;
using Morvane::Param::kPhaserRate;
using Morvane::Param::kPhaserTempoSync;
using SkarnTest::LockingComponentHandler;

constexpr int kBlock = 256;

struct Releaser {
    void operator()(IPlugVST3* plug) const { plug->release(); }
};

class HostLockTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        auto core = std::make_unique<SkarnFx>(IPlugInstanceInfo{});
        fx = core.get();
        vst.reset(new IPlugVST3(std::move(core)));
        ASSERT_EQ(vst->initialize(nullptr), kResultOk);
        handler.pluginMutexHeld = [this] { return fx->Mutex().HeldByThisThread(); };
        ASSERT_EQ(vst->setComponentHandler(&handler), kResultOk);
        ProcessSetup setup{kRealtime, kSample32, kBlock, 48000.0};
        ASSERT_EQ(vst->setupProcessing(setup), kResultOk);
        vst->setParamNormalized(kPhaserTempoSync, 0.5); // tempo sync on: the rate follows the tempo
    }
    void TearDown() override
    {
        vst->setProcessing(false);
        vst->setActive(false);
        vst->setComponentHandler(nullptr);
        vst->terminate();
    }

    // One block as the host's engine runs it: under its own lock.
    void Process(double tempo)
    {
        std::lock_guard<std::mutex> engine(handler.EngineLock());
        const float* ins[2] = {in[0].data(), in[1].data()};
        float* outs[2] = {out[0].data(), out[1].data()};
        SkarnTest::ProcessCall<float>(ins, outs, kBlock).WithContext(48000.0, tempo).Run(vst.get());
    }

    std::vector<std::uint8_t> State()
    {
        MemoryStream stream;
        static_cast<IComponent*>(vst.get())->getState(&stream);
        const auto* bytes = reinterpret_cast<const std::uint8_t*>(stream.getData());
        return std::vector<std::uint8_t>(bytes, bytes + stream.getSize());
    }

    void LoadState(std::vector<std::uint8_t> bytes)
    {
        MemoryStream stream(bytes.data(), static_cast<TSize>(bytes.size()));
        static_cast<IComponent*>(vst.get())->setState(&stream);
    }

    int PerformedEditsOf(ParamID id)
    {
        int n = 0;
        for (const auto& edit : handler.Edits()) n += edit.kind == 'p' && edit.id == id;
        return n;
    }

    LockingComponentHandler handler;
    std::unique_ptr<IPlugVST3, Releaser> vst;
    SkarnFx* fx = nullptr;
    std::vector<float> in[2] = {std::vector<float>(kBlock, 0.25f), std::vector<float>(kBlock, -0.25f)};
    std::vector<float> out[2] = {std::vector<float>(kBlock), std::vector<float>(kBlock)};
};

// A thread that is still running long after it was asked to stop is stuck:
// the test cannot recover it, so it ends the process with a message.
void JoinOrDie(std::future<void>& done, std::thread& thread, const char* what)
{
    if (done.wait_for(SkarnTest::kWaitDeadline) != std::future_status::ready) {
        std::fprintf(stderr, "deadlock: the %s thread does not return\n", what);
        std::_Exit(1);
    }
    thread.join();
}

TEST_F(HostLockTest, EditsActivationAndStateLoadsRunAgainstTheProcessingLoop)
{
    vst->setActive(true);
    vst->setProcessing(true);
    const std::vector<std::uint8_t> saved = State();
    std::atomic<bool> stop{false};

    std::promise<void> audioDone, editorDone, hostDone;
    std::future<void> audioFinished = audioDone.get_future();
    std::future<void> editorFinished = editorDone.get_future();
    std::future<void> hostFinished = hostDone.get_future();
    // Each thread goes on until every one has done its share of rounds.
    constexpr int kRounds = 200;
    std::atomic<int> blocks{0}, edits{0}, hostRounds{0};
    std::thread audio([&] {
        for (int block = 0; !stop.load(); ++block, ++blocks) Process(100.0 + block % 40);
        audioDone.set_value();
    });
    std::thread editor([&] {
        for (int i = 0; !stop.load(); ++i, ++edits) {
            fx->BeginInformHostOfParamChange(3);
            fx->SetParameterFromEditor(3, (i % 10) / 10.0);
            fx->SetParameterFromEditor(3, (i % 10) / 20.0);
            fx->EndInformHostOfParamChange(3);
            fx->SetParameterFromEditor(kPhaserTempoSync, (1 + i % 9) / 9.0);
            fx->NotifyHostProgramChanged();
            vst->OnIdle();
        }
        editorDone.set_value();
    });
    std::thread host([&] {
        for (int i = 0; !stop.load(); ++i, ++hostRounds) {
            vst->setActive(false);
            vst->setActive(true); // the tempo sync takes the host's tempo here
            LoadState(saved);
            vst->setParamNormalized(kPhaserTempoSync, (1 + i % 9) / 9.0);
        }
        hostDone.set_value();
    });

    EXPECT_TRUE(SkarnTest::WaitUntil([&] {
        return blocks.load() >= kRounds && edits.load() >= kRounds && hostRounds.load() >= kRounds;
    })) << blocks.load()
        << " blocks, " << edits.load() << " edits, " << hostRounds.load() << " host rounds";
    stop = true;
    JoinOrDie(audioFinished, audio, "audio");
    JoinOrDie(editorFinished, editor, "editor");
    JoinOrDie(hostFinished, host, "host");

    EXPECT_GT(handler.calls.load(), 0);
    EXPECT_EQ(handler.callsUnderPluginMutex.load(), 0);
}

// The rate the tempo sync derives on activation, on a state load or when the
// host sets the sync step is no user edit: the host hears of it through the
// next block's outputs or by reading the state again, never by performEdit.
TEST_F(HostLockTest, ADerivedRateIsNoUserEdit)
{
    const std::vector<std::uint8_t> saved = State();
    struct Step {
        const char* what;
        std::function<void()> run;
        int restarts;
    };
    const Step steps[] = {
        {"activation", [&] { vst->setActive(true); }, 0},
        {"state load", [&] { LoadState(saved); }, 1},
        {"sync step from the host", [&] { vst->setParamNormalized(kPhaserTempoSync, 0.75); }, 0},
    };
    for (const Step& step : steps) {
        handler.Clear();
        step.run();
        EXPECT_EQ(PerformedEditsOf(kPhaserRate), 0) << step.what;
        EXPECT_EQ(handler.restarts.load(), step.restarts) << step.what;
        EXPECT_EQ(handler.callsUnderPluginMutex.load(), 0) << step.what;
    }

    // An edit from the editor is one, told once the mutex is released.
    handler.Clear();
    fx->SetParameterFromEditor(3, 0.3);
    EXPECT_EQ(PerformedEditsOf(3), 1);
    EXPECT_EQ(handler.callsUnderPluginMutex.load(), 0);
}

} // namespace
