// What the plug-in tells a VST 2 host, through the adapter made directly on a
// small core: never under the plug-in mutex, never from the audio thread; what
// waited reaches the host from its next editor idle call.
#include "HostRecorder.h"

#include "platform/iplug/IPlugVST.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <thread>
#include <vector>

namespace SkarnTest {
namespace {

class SmallCore : public IPlugBase {
public:
    SmallCore() : IPlugBase(Config()) {}

private:
    static IPlugConfig Config()
    {
        IPlugConfig config;
        config.nParams = 4;
        config.nPresets = 2;
        config.channelIOStr = "1-1 2-2";
        config.uniqueID = 0x54657374;
        config.format = EPlugFormat::VST2;
        return config;
    }
};

class AdapterNotificationsTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        HostRecorder::Clear();
        auto made = std::make_unique<SmallCore>();
        core = made.get();
        effect = (new IPlugVST(std::move(made), &HostRecorder::Callback))->Effect();
    }
    void TearDown() override { effect->dispatcher(effect, effClose, 0, 0, nullptr, 0.0f); }

    void Idle() { effect->dispatcher(effect, effEditIdle, 0, 0, nullptr, 0.0f); }

    SmallCore* core = nullptr;
    AEffect* effect = nullptr;
};

TEST_F(AdapterNotificationsTest, AnEditReachesTheHostAsAGesture)
{
    core->BeginInformHostOfParamChange(2);
    core->SetParameterFromEditor(2, 0.25);
    core->SetParameterFromEditor(2, 0.5);
    core->EndInformHostOfParamChange(2);
    EXPECT_EQ(HostRecorder::Calls(),
              (std::vector<std::string>{"begin 2", "automate 2 0.250", "automate 2 0.500", "end 2"}));
    for (std::thread::id id : HostRecorder::Threads()) EXPECT_EQ(id, std::this_thread::get_id());
}

// Under the plug-in mutex the host is not called; the edit waits for the idle call.
TEST_F(AdapterNotificationsTest, AnEditUnderTheMutexWaitsForIdle)
{
    {
        IMutexLock lock(core->Mutex());
        core->SetParameterFromEditor(1, 0.75);
    }
    EXPECT_TRUE(HostRecorder::Calls().empty());
    Idle();
    EXPECT_EQ(HostRecorder::Calls(), (std::vector<std::string>{"begin 1", "automate 1 0.750", "end 1"}));
}

// From inside a process call nothing reaches the host.
TEST_F(AdapterNotificationsTest, TheAudioThreadNeverCallsTheHost)
{
    effect->dispatcher(effect, effSetSampleRate, 0, 0, nullptr, 48000.0f);
    effect->dispatcher(effect, effSetBlockSize, 0, 64, nullptr, 0.0f);
    effect->dispatcher(effect, effMainsChanged, 0, 1, nullptr, 0.0f);
    std::thread audio([&] {
        IPlugBase::ProcessScope scope(*core);
        core->SetParameterFromEditor(3, 1.0);
        core->NotifyHostProgramChanged();
    });
    audio.join();
    EXPECT_TRUE(HostRecorder::Calls().empty());
    Idle();
    EXPECT_EQ(HostRecorder::Calls(),
              (std::vector<std::string>{"begin 3", "automate 3 1.000", "end 3", "update display"}));
}

// The host's own calls (a program, a chunk) are not echoed back to it.
TEST_F(AdapterNotificationsTest, HostCallsAreNotEchoed)
{
    effect->setParameter(effect, 0, 0.5f);
    effect->dispatcher(effect, effSetProgram, 0, 1, nullptr, 0.0f);
    Idle();
    for (const std::string& call : HostRecorder::Calls())
        EXPECT_EQ(call.rfind("automate", 0), std::string::npos) << call;
}

} // namespace
} // namespace SkarnTest
