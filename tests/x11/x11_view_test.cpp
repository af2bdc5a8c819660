/*
 * Checks the VST 3 view's life on an X11 host through the fixture's shared loop and test host. The
 * view reports one fixed size and a single platform type, draws offscreen and presents into a
 * child window of the host's container, and registers one event handler and one timer on the host
 * loop while attached. The tests track the loop's handler and timer counts, present and redraw
 * counts, and plug->opened and plug->closed across attach and release. Alongside the normal cycle
 * they cover a missing display, run loop or parent, a destroyed parent, a server that goes away,
 * late handler calls, a view closed inside its own call, two instances at once and repeated
 * opening.
 */
#include "EditorViewFixture.h"

#include <cstdlib>
#include <string>
#include <vector>

using namespace SkarnTest;
using namespace Steinberg;

namespace {

TEST_F(EditorViewTest, TheViewOffersOnlyAnX11EmbedWindowOfAFixedSize)
{
    IPlugView* view = plug->createView(Vst::ViewType::kEditor);
    ASSERT_NE(view, nullptr);
    EXPECT_EQ(plug->createView("other"), nullptr);
    // The plug-in hands out only one view at a time; after the release below, a new one is created
    // again.
    EXPECT_EQ(plug->createView(Vst::ViewType::kEditor), nullptr); // one view at a time
    EXPECT_EQ(view->isPlatformTypeSupported(kPlatformTypeX11EmbedWindowID), kResultTrue);
    for (FIDString other : {kPlatformTypeHWND, kPlatformTypeNSView, kPlatformTypeHIView})
        EXPECT_EQ(view->isPlatformTypeSupported(other), kResultFalse) << other;
    ViewRect size;
    ASSERT_EQ(view->getSize(&size), kResultOk);
    EXPECT_EQ(size.getWidth(), 580);
    EXPECT_EQ(size.getHeight(), 750);
    EXPECT_EQ(view->canResize(), kResultFalse);
    ViewRect wanted(10, 20, 900, 900);
    // The constraint keeps the requested origin and forces the fixed size: 10 + 580 = 590 and 20 +
    // 750 = 770.
    EXPECT_EQ(view->checkSizeConstraint(&wanted), kResultTrue);
    EXPECT_EQ((std::vector<int32>{wanted.left, wanted.top, wanted.right, wanted.bottom}),
              (std::vector<int32>{10, 20, 590, 770}));
    EXPECT_EQ(view->getSize(nullptr), kInvalidArgument);
    ViewRect any(0, 0, 800, 800);
    // A size request is accepted without an error even though the view cannot resize.
    EXPECT_EQ(view->onSize(&any), kResultOk);
    view->release();
    view = plug->createView(Vst::ViewType::kEditor);
    EXPECT_NE(view, nullptr);
    if (view) view->release();
}

TEST_F(EditorViewTest, AnAttachedViewShowsExactlyTheOffscreenRender)
{
    IPlugVST3View* view = Attach();
    ASSERT_NE(view, nullptr);
    EXPECT_EQ(plug->opened, 1);
    // The connection and the timer run on the host's loop.
    EXPECT_EQ(loop.EventHandlerCount(), 1);
    EXPECT_EQ(loop.TimerCount(), 1);
    RunUntilUp(view, plug->Graphics());
    const xcb_window_t window = host->ChildOf(host->Container());
    ASSERT_NE(window, 0u);
    EXPECT_EQ(window, WindowOf(view)->WindowId());
    EXPECT_TRUE(WindowOf(view)->UsesSharedMemory());

    // Nothing changes: ticks draw and present nothing again.
    Settle(view);
    const int presents = WindowOf(view)->PresentCount();
    const int redraws = plug->Graphics().RedrawCount();
    for (int tick = 0; tick < 10; ++tick) {
        TurnOnce(loop);
        WindowOf(view)->Tick();
    }
    EXPECT_EQ(WindowOf(view)->PresentCount(), presents);
    EXPECT_EQ(plug->Graphics().RedrawCount(), redraws);

    // A value set by the host shows at the next tick.
    plug->setParamNormalized(TestEditorPlug::kSwitchParam, 1.0);
    // The host's change only shows once a tick has run, so this waits on the present count rather
    // than checking right away.
    EXPECT_TRUE(loop.RunUntil([&] { return WindowOf(view)->PresentCount() > presents; }));
    EXPECT_TRUE(RunUntilShowsRender(window, plug->Graphics()));

    Release(view);
    EXPECT_EQ(plug->closed, 1);
    EXPECT_EQ(loop.EventHandlerCount(), 0);
    EXPECT_EQ(loop.TimerCount(), 0);
    EXPECT_EQ(host->ChildOf(host->Container()), 0u);
    EXPECT_FALSE(plug->Graphics().HasSurface()); // a closed editor keeps no pixels
}

TEST_F(EditorViewTest, WithoutSharedMemoryRowsGoOverTheConnection)
{
    // The variable is only set around Attach, since it is read when the view attaches; unsetting
    // it keeps it from reaching the other tests.
    setenv("SKARN_X11_NO_SHM", "1", 1);
    IPlugVST3View* view = Attach();
    unsetenv("SKARN_X11_NO_SHM");
    ASSERT_NE(view, nullptr);
    RunUntilUp(view, plug->Graphics());
    EXPECT_FALSE(WindowOf(view)->UsesSharedMemory());
}

TEST_F(EditorViewTest, AWindowCoveredAndUncoveredIsPutBackFromTheLastFrame)
{
    IPlugVST3View* view = Attach();
    ASSERT_NE(view, nullptr);
    RunUntilUp(view, plug->Graphics());
    Settle(view); // frames are counted from here
    const int redraws = plug->Graphics().RedrawCount();
    const int presents = WindowOf(view)->PresentCount();
    const xcb_window_t cover = host->MakeContainer(100, 100);
    host->Sync();
    TurnOnce(loop);
    host->DestroyWindow(cover);
    ASSERT_TRUE(loop.RunUntil([&] { return WindowOf(view)->PresentCount() > presents; })) << "nothing put back";
    EXPECT_TRUE(RunUntilShowsRender(WindowOf(view)->WindowId(), plug->Graphics()));
    // The uncovered area is presented again from the frame already drawn: the present count rises
    // but the redraw count does not.
    EXPECT_EQ(plug->Graphics().RedrawCount(), redraws);
}

TEST_F(EditorViewTest, AttachingFailsCleanlyWithoutADisplayARunLoopOrAParent)
{
    const std::string display = std::getenv("DISPLAY");
    unsetenv("DISPLAY");
    EXPECT_EQ(Attach(), nullptr);
    setenv("DISPLAY", display.c_str(), 1);
    // The failed attach above still holds the single view, so this one is refused too until it is
    // released.
    EXPECT_EQ(Attach(), nullptr) << "one view at a time";
    Release(views.back());

    TestPlugFrame noLoop(nullptr);
    IPlugView* view = plug->createView(Vst::ViewType::kEditor);
    ASSERT_NE(view, nullptr);
    view->setFrame(&noLoop);
    const auto container = static_cast<std::uintptr_t>(host->Container());
    EXPECT_EQ(view->attached(reinterpret_cast<void*>(container), kPlatformTypeX11EmbedWindowID), kResultFalse);
    // With a valid frame again, each remaining attach fails for its own reason: an unsupported
    // platform type or a window that does not exist.
    view->setFrame(&frame);
    EXPECT_EQ(view->attached(reinterpret_cast<void*>(container), kPlatformTypeHWND), kInvalidArgument);
    EXPECT_EQ(view->attached(reinterpret_cast<void*>(std::uintptr_t{0x7fffff}), kPlatformTypeX11EmbedWindowID),
              kResultFalse); // no such window
    EXPECT_EQ(view->removed(), kResultOk);
    view->release();

    // None of the failed attaches opened the editor or left anything on the loop.
    EXPECT_EQ(plug->opened, 0);
    EXPECT_EQ(plug->closed, 0);
    EXPECT_EQ(loop.EventHandlerCount(), 0);
    EXPECT_EQ(loop.TimerCount(), 0);
}

TEST_F(EditorViewTest, TheHostDestroyingTheParentFirstIsSurvived)
{
    // The parent is destroyed with and without the loop seeing it first, so release must work
    // whether or not the view has learned of the destruction.
    for (bool runLoopBetween : {true, false}) {
        const xcb_window_t container = host->MakeContainer(20, 20);
        IPlugVST3View* view = Attach(plug, container);
        ASSERT_NE(view, nullptr);
        RunUntilUp(view, plug->Graphics());
        host->DestroyWindow(container);
        if (runLoopBetween) {
            EXPECT_TRUE(loop.RunUntil([&] { return WindowOf(view)->ParentDestroyed(); }));
        }
        Release(view);
        EXPECT_EQ(loop.EventHandlerCount(), 0);
        // The instance goes on: a new container shows the editor again.
        const xcb_window_t next = host->MakeContainer(20, 20);
        IPlugVST3View* again = Attach(plug, next);
        ASSERT_NE(again, nullptr);
        RunUntilUp(again, plug->Graphics());
        Release(again);
        host->DestroyWindow(next);
    }
}

TEST_F(EditorViewTest, ADisplayThatGoesAwayIsSurvived)
{
    IPlugVST3View* view = Attach();
    ASSERT_NE(view, nullptr);
    RunUntilShown(view);
    Morvane::X11Window* window = WindowOf(view);
    // Destroying the fixture's server breaks the view's connection while the view is still
    // attached.
    xvfb.reset(); // the server ends
    ASSERT_TRUE(loop.RunUntil([&] { return window->ConnectionBroken(); }));
    EXPECT_EQ(loop.TimerCount(), 0); // nothing runs for a window that cannot show
    // Found inside the connection's own call: its handler goes at the next
    // safe point, on a descriptor that never becomes ready meanwhile.
    EXPECT_LE(loop.EventHandlerCount(), 1);
    Release(view);
    EXPECT_EQ(loop.EventHandlerCount(), 0);
    EXPECT_EQ(plug->closed, 1);
    EXPECT_FALSE(plug->Graphics().HasSurface());
}

TEST_F(EditorViewTest, HandlersTheHostCallsLateReachNothing)
{
    IPlugVST3View* view = Attach();
    ASSERT_NE(view, nullptr);
    RunUntilUp(view, plug->Graphics());
    Release(view);
    // After release, handlers the loop calls late must not close the editor a second time, so
    // plug->closed stays at 1.
    loop.CallEveryHandlerLate();
    EXPECT_EQ(plug->closed, 1);
}

TEST_F(EditorViewTest, AHostThatClosesTheViewWhileThePlugInCallsItIsSurvived)
{
    IPlugVST3View* view = Attach();
    ASSERT_NE(view, nullptr);
    RunUntilUp(view, plug->Graphics());
    // Releases the view from inside the host's own edit callback, while the click is still being
    // handled.
    handler.onPerform = [&] { Release(view); };
    const IRect& r = TestEditorPlug::kSwitchRect;
    host->Click((r.L + r.R) / 2, (r.T + r.B) / 2);
    ASSERT_TRUE(loop.RunUntil([&] { return plug->closed == 1; }));
    // Ten extra turns give anything queued during the close a chance to run and be checked as a
    // violation.
    for (int turn = 0; turn < 10; ++turn) TurnOnce(loop); // whatever was left in flight
    EXPECT_TRUE(loop.Violations().empty());
    EXPECT_EQ(loop.TimerCount(), 0);
    EXPECT_EQ(handler.calls, (std::vector<std::string>{"begin 0", "perform 0", "end 0"}));
    // The handler whose call the host closed the view in goes at the next
    // safe point: the next view.
    IPlugVST3View* again = Attach();
    ASSERT_NE(again, nullptr);
    // The leftover handler is gone by the time the next view is attached, so the counts show only
    // the new view's handler and timer.
    EXPECT_EQ(loop.EventHandlerCount(), 1);
    EXPECT_EQ(loop.TimerCount(), 1);
    Release(again);
    EXPECT_EQ(loop.EventHandlerCount(), 0);
    EXPECT_EQ(loop.TimerCount(), 0);
}

TEST_F(EditorViewTest, TwoInstancesShowTheirEditorsAtOnce)
{
    TestEditorPlug* second = NewPlug();
    // The second instance starts with a different switch value, so its editor draws something
    // other than the first one's.
    second->setParamNormalized(TestEditorPlug::kSwitchParam, 1.0);
    IPlugVST3View* a = Attach(plug);
    IPlugVST3View* b = Attach(second, host->MakeContainer(640, 20));
    ASSERT_NE(a, nullptr);
    ASSERT_NE(b, nullptr);
    EXPECT_EQ(loop.EventHandlerCount(), 2);
    EXPECT_EQ(loop.TimerCount(), 2);
    RunUntilUp(a, plug->Graphics());
    RunUntilUp(b, second->Graphics());
    Release(a);
    // Releasing one view removes only its own timer.
    EXPECT_EQ(loop.TimerCount(), 1);
    Release(b);
}

TEST_F(EditorViewTest, OpeningAndClosingTwentyTimesLeavesNothingBehind)
{
    for (int i = 0; i < 20; ++i) {
        IPlugVST3View* view = Attach();
        ASSERT_NE(view, nullptr) << i;
        RunUntilShown(view);
        Release(view);
        // Each round must leave the loop empty before the next one attaches, so a leak shows in
        // the round that caused it.
        ASSERT_EQ(loop.EventHandlerCount(), 0);
        ASSERT_EQ(loop.TimerCount(), 0);
    }
    EXPECT_EQ(plug->opened, 20);
    EXPECT_EQ(plug->closed, 20);
    EXPECT_FALSE(plug->Graphics().HasSurface());
}

} // namespace
