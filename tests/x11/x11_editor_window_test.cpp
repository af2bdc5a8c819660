#include "EditorViewFixture.h"

#include "platform/iplug/IPlugEditorWindow.h"

#include <xkbcommon/xkbcommon-keysyms.h>

#include <chrono>
#include <cstdint>
#include <thread>

using namespace SkarnTest;

namespace {

// The window as a host without a run loop drives it (a VST 2 host: open, then
// idle calls from time to time, then close).
class IdleDrivenWindowTest : public EditorViewTest {
protected:
    // Idle calls every few milliseconds until done() holds.
    bool IdleUntil(IPlugEditorWindow& window, const std::function<bool()>& done)
    {
        return WaitUntil(done, [&] {
            window.Idle();
            std::this_thread::sleep_for(std::chrono::milliseconds(5));
        });
    }
};

TEST_F(IdleDrivenWindowTest, IdleCallsRunTheEditorWithoutAHostLoop)
{
    IPlugEditorWindow window(plug->Plug());
    EXPECT_EQ(window.Width(), 580);
    EXPECT_EQ(window.Height(), 750);
    ASSERT_TRUE(window.Open(host->Container()));
    EXPECT_FALSE(window.Open(host->Container())); // already open
    EXPECT_EQ(plug->opened, 1);
    EXPECT_EQ(loop.EventHandlerCount(), 0); // nothing of the host's loop is used
    Morvane::X11Window* x = window.Window();
    ASSERT_NE(x, nullptr);
    EXPECT_EQ(PixelsDifferingFromRender(x->WindowId(), plug->Graphics()), 0);

    const IRect& r = TestEditorPlug::kSwitchRect;
    IGraphics& g = plug->Graphics();
    const std::uint32_t switchOff = g.PixelAt((r.L + r.R) / 2, (r.T + r.B) / 2);
    const int presents = x->PresentCount();
    host->Click((r.L + r.R) / 2, (r.T + r.B) / 2);
    ASSERT_TRUE(IdleUntil(window, [&] { return Param(TestEditorPlug::kSwitchParam) == 1.0; }));
    // The redraw comes with a tick once 1/25 s has passed: a later idle call,
    // or the very one that took the click when the timer was already due.
    ASSERT_TRUE(IdleUntil(window, [&] {
        return g.PixelAt((r.L + r.R) / 2, (r.T + r.B) / 2) != switchOff && x->PresentCount() > presents;
    }));
    EXPECT_EQ(PixelsDifferingFromRender(x->WindowId(), g), 0);

    window.Close();
    EXPECT_EQ(plug->closed, 1);
    EXPECT_EQ(window.Window(), nullptr);
    window.Idle(); // harmless while closed
    ASSERT_TRUE(window.Open(host->Container()));
    window.Close();
    EXPECT_EQ(plug->opened, 2);
}

TEST_F(IdleDrivenWindowTest, AHostThatClosesTheEditorFromInsideAnIdleCallIsSurvived)
{
    IPlugEditorWindow window(plug->Plug());
    ASSERT_TRUE(window.Open(host->Container()));
    handler.onPerform = [&] { window.Close(); };
    const IRect& r = TestEditorPlug::kSwitchRect;
    host->Click((r.L + r.R) / 2, (r.T + r.B) / 2);
    EXPECT_TRUE(IdleUntil(window, [&] { return plug->closed != 0; }));
    EXPECT_EQ(plug->closed, 1);
    EXPECT_FALSE(window.IsOpen());
    window.Idle();
    ASSERT_TRUE(window.Open(host->Container())); // and it opens again
}

TEST_F(IdleDrivenWindowTest, AnXErrorOnTheEditorsConnectionIsSurvived)
{
    IPlugEditorWindow window(plug->Plug());
    ASSERT_TRUE(window.Open(host->Container()));
    Morvane::X11Window* x = window.Window();
    // The focus sits on a window that the host destroys while a text entry is
    // open: handing the focus back to it is an X error on our connection.
    const xcb_window_t elsewhere = host->MakeContainer(640, 20);
    host->SetFocus(elsewhere);
    const IRect& r = TestEditorPlug::kNameRect;
    host->Click((r.L + r.R) / 2, (r.T + r.B) / 2);
    ASSERT_TRUE(IdleUntil(window, [&] { return host->Focus() == x->WindowId(); }));
    host->DestroyWindow(elsewhere);
    host->Tap(XKB_KEY_Return);
    ASSERT_TRUE(IdleUntil(window, [&] { return x->XErrorCount() > 0; }));
    EXPECT_EQ(plug->names, (std::vector<std::string>{"name"}));
    // And the editor goes on.
    const IRect& s = TestEditorPlug::kSwitchRect;
    host->Click((s.L + s.R) / 2, (s.T + s.B) / 2);
    ASSERT_TRUE(IdleUntil(window, [&] { return Param(TestEditorPlug::kSwitchParam) == 1.0; }));
    EXPECT_FALSE(x->ConnectionBroken());
}

TEST_F(IdleDrivenWindowTest, APlugInWithoutAGraphicsContextOpensNothing)
{
    TestEditorPlug* other = NewPlug();
    IPlugEditorWindow window(other->Plug());
    ASSERT_TRUE(window.Open(host->Container()));
    window.Close();
    other->Plug().SetGraphicsContext(nullptr);
    EXPECT_FALSE(window.Open(host->Container()));
    EXPECT_EQ(window.Width(), 0);
    EXPECT_EQ(other->opened, 1);
}

} // namespace
