// The editor in a VST 2 host: opened on the host's X11 window, run by the
// host's idle calls, closed and opened again. The adapter is made directly on
// the X11 tests' editor core, whose editor holds a switch and a knob.
#include "HostRecorder.h"
#include "TestEditorPlug.h"
#include "X11HostFixture.h"

#include "platform/igraphics/x11/X11Window.h"
#include "platform/iplug/IPlugVST.h"

#include <gtest/gtest.h>

#include <chrono>
#include <cstdint>
#include <functional>
#include <memory>
#include <thread>

namespace SkarnTest {
namespace {

class AdapterEditorTest : public X11HostTest {
protected:
    void SetUp() override
    {
        X11HostTest::SetUp();
        if (HasFatalFailure()) return;
        HostRecorder::Clear();
        auto made = std::make_unique<TestEditorCore>();
        core = made.get();
        adapter = new IPlugVST(std::move(made), &HostRecorder::Callback);
        effect = adapter->Effect();
    }
    void TearDown() override
    {
        if (effect) Dispatch(effClose);
        X11HostTest::TearDown();
    }

    VstIntPtr Dispatch(int opcode, VstIntPtr value = 0, void* ptr = nullptr)
    {
        return effect->dispatcher(effect, opcode, 0, value, ptr, 0.0f);
    }
    VstIntPtr Open(std::uint32_t window)
    {
        return Dispatch(effEditOpen, 0, reinterpret_cast<void*>(static_cast<std::uintptr_t>(window)));
    }
    // Idle calls every few milliseconds, as a host's UI thread makes them.
    bool IdleUntil(const std::function<bool()>& done)
    {
        return WaitUntil(done, [&] {
            Dispatch(effEditIdle);
            std::this_thread::sleep_for(std::chrono::milliseconds(5));
        });
    }

    EditorTestImages images;
    TestEditorCore* core = nullptr;
    IPlugVST* adapter = nullptr;
    AEffect* effect = nullptr;
};

TEST_F(AdapterEditorTest, RectangleOfTheEditor)
{
    EXPECT_TRUE(effect->flags & effFlagsHasEditor);
    ERect* rect = nullptr;
    ASSERT_EQ(Dispatch(effEditGetRect, 0, &rect), 1);
    ASSERT_NE(rect, nullptr);
    EXPECT_EQ(rect->top, 0);
    EXPECT_EQ(rect->left, 0);
    EXPECT_EQ(rect->right, 580);
    EXPECT_EQ(rect->bottom, 750);
    ASSERT_TRUE(Open(host->Container()));
    ERect* again = nullptr;
    Dispatch(effEditGetRect, 0, &again);
    EXPECT_EQ(again, rect) << "the rectangle lives as long as the instance";
}

// A click on the switch becomes an edit the host hears about as a gesture,
// from the idle call's thread; the picture follows with the next tick (which
// may run in the very idle call that takes the click, so the presents are
// counted from before it).
TEST_F(AdapterEditorTest, IdleCallsRunTheEditorAndItsEdits)
{
    ASSERT_EQ(Open(host->Container()), 1);
    EXPECT_EQ(core->opened, 1);
    Morvane::X11Window* window = adapter->EditorWindow().Window();
    ASSERT_NE(window, nullptr);
    ASSERT_TRUE(IdleUntil([&] { return window->PresentCount() > 0; }));
    const int presents = window->PresentCount();
    const IRect& r = TestEditorCore::kSwitchRect;
    host->Click((r.L + r.R) / 2, (r.T + r.B) / 2);
    ASSERT_TRUE(IdleUntil([&] { return effect->getParameter(effect, TestEditorCore::kSwitchParam) == 1.0f; }));
    ASSERT_TRUE(IdleUntil([&] { return HostRecorder::Calls().size() >= 3; }));
    EXPECT_EQ(HostRecorder::Calls(), (std::vector<std::string>{"begin 0", "automate 0 1.000", "end 0"}));
    for (std::thread::id id : HostRecorder::Threads()) EXPECT_EQ(id, std::this_thread::get_id());
    EXPECT_TRUE(IdleUntil([&] { return window->PresentCount() > presents; }));
}

TEST_F(AdapterEditorTest, ClosedAndOpenedAgain)
{
    EXPECT_EQ(Open(0), 0);
    ASSERT_EQ(Open(host->Container()), 1);
    EXPECT_EQ(Open(host->Container()), 0) << "already open";
    Dispatch(effEditIdle);
    Dispatch(effEditClose);
    EXPECT_EQ(core->closed, 1);
    EXPECT_EQ(adapter->EditorWindow().Window(), nullptr);
    Dispatch(effEditIdle); // harmless while closed
    ASSERT_EQ(Open(host->Container()), 1);
    EXPECT_EQ(core->opened, 2);
    Dispatch(effEditIdle);
    // The instance goes with its editor open.
    Dispatch(effClose);
    effect = nullptr;
}

} // namespace
} // namespace SkarnTest
