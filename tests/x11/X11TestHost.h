#pragma once

#include "pluginterfaces/gui/iplugview.h"
#include "pluginterfaces/vst/ivsteditcontroller.h"

#include <cstdint>
#include <functional>
#include <string>
#include <vector>
#include <xcb/xcb.h>

namespace SkarnTest {

// A host's Linux::IRunLoop: a poll loop over the registered descriptors and
// timers, run by the test. Handlers that were unregistered are kept (with a
// reference, as a host may) so a test can call them late.
class PollRunLoop : public Steinberg::Linux::IRunLoop {
public:
    PollRunLoop() = default;
    virtual ~PollRunLoop();

    Steinberg::tresult PLUGIN_API registerEventHandler(Steinberg::Linux::IEventHandler* handler,
                                                       Steinberg::Linux::FileDescriptor fd) override;
    Steinberg::tresult PLUGIN_API unregisterEventHandler(Steinberg::Linux::IEventHandler* handler) override;
    Steinberg::tresult PLUGIN_API registerTimer(Steinberg::Linux::ITimerHandler* handler,
                                                Steinberg::Linux::TimerInterval milliseconds) override;
    Steinberg::tresult PLUGIN_API unregisterTimer(Steinberg::Linux::ITimerHandler* handler) override;

    Steinberg::tresult PLUGIN_API queryInterface(const Steinberg::TUID iid, void** obj) override;
    Steinberg::uint32 PLUGIN_API addRef() override { return 1; }
    Steinberg::uint32 PLUGIN_API release() override { return 1; }

    // Runs the loop for about ms milliseconds.
    void RunFor(int ms);
    // Runs it until done() holds; false when timeoutMs passed first.
    bool RunUntil(const std::function<bool()>& done, int timeoutMs = 10000);
    int EventHandlerCount() const { return static_cast<int>(mHandlers.size()); }
    int TimerCount() const { return static_cast<int>(mTimers.size()); }
    // Calls every handler ever registered, unregistered ones too, as a host
    // with stale entries would.
    void CallEveryHandlerLate();

private:
    struct Watch {
        Steinberg::Linux::IEventHandler* handler;
        int fd;
    };
    struct Timer {
        Steinberg::Linux::ITimerHandler* handler;
        int intervalMs;
        std::int64_t dueMs;
    };
    void RunOnce(int maxWaitMs);

    std::vector<Watch> mHandlers;
    std::vector<Timer> mTimers;
    std::vector<Steinberg::Linux::IEventHandler*> mOldHandlers;
    std::vector<Steinberg::Linux::ITimerHandler*> mOldTimers;
};

// The host's frame around a view: offers the run loop and records resizes.
class TestPlugFrame : public Steinberg::IPlugFrame {
public:
    explicit TestPlugFrame(PollRunLoop* loop) : mLoop(loop) {}
    virtual ~TestPlugFrame() = default;
    Steinberg::tresult PLUGIN_API resizeView(Steinberg::IPlugView*, Steinberg::ViewRect*) override
    {
        ++resizes;
        return Steinberg::kResultOk;
    }
    Steinberg::tresult PLUGIN_API queryInterface(const Steinberg::TUID iid, void** obj) override;
    Steinberg::uint32 PLUGIN_API addRef() override { return 1; }
    Steinberg::uint32 PLUGIN_API release() override { return 1; }
    int resizes = 0;

private:
    PollRunLoop* mLoop; // nullptr: a frame without a run loop
};

// Records what the plug-in tells the host about parameters.
class RecordingComponentHandler : public Steinberg::Vst::IComponentHandler {
public:
    virtual ~RecordingComponentHandler() = default;
    Steinberg::tresult PLUGIN_API beginEdit(Steinberg::Vst::ParamID id) override;
    Steinberg::tresult PLUGIN_API performEdit(Steinberg::Vst::ParamID id, Steinberg::Vst::ParamValue value) override;
    Steinberg::tresult PLUGIN_API endEdit(Steinberg::Vst::ParamID id) override;
    Steinberg::tresult PLUGIN_API restartComponent(Steinberg::int32) override { return Steinberg::kResultOk; }
    Steinberg::tresult PLUGIN_API queryInterface(const Steinberg::TUID iid, void** obj) override;
    Steinberg::uint32 PLUGIN_API addRef() override { return 1; }
    Steinberg::uint32 PLUGIN_API release() override { return 1; }

    // "begin 3", "perform 3", "end 3" in order.
    std::vector<std::string> calls;
    // Runs inside performEdit, as a host that reacts at once.
    std::function<void()> onPerform;
    std::vector<double> values; // of the performs
};

// The host's windows on an X connection of its own: a top-level window with a
// container that views are attached to; synthetic input through XTEST and
// pictures of windows.
class X11TestHost {
public:
    X11TestHost();
    ~X11TestHost();
    X11TestHost(const X11TestHost&) = delete;
    X11TestHost& operator=(const X11TestHost&) = delete;

    bool Connected() const { return mConnection != nullptr; }
    xcb_connection_t* Connection() const { return mConnection; }
    xcb_window_t Container() const { return mContainer; }
    // A second container beside the first, for a second editor.
    xcb_window_t MakeContainer(int x, int y);
    // The first child of the container (the plug-in's window), 0 when none.
    xcb_window_t ChildOf(xcb_window_t container) const;
    // The window the input focus is on; SetFocus moves it, as the user would.
    xcb_window_t Focus() const;
    void SetFocus(xcb_window_t window);
    xcb_window_t TopLevel() const { return mTop; }
    void DestroyWindow(xcb_window_t window);
    // A round trip, so the server has handled everything sent.
    void Sync() const;

    // Input through XTEST; positions are in the container's coordinates.
    void MoveTo(int x, int y, xcb_window_t container = 0);
    void Press(int button);
    void Release(int button);
    void Click(int x, int y, int button = 1);
    void Key(std::uint32_t keysym, bool press);
    void Tap(std::uint32_t keysym);
    // Lowercase letters, digits and blanks.
    void Type(const char* text);

    // The window's pixels as 0xRRGGBB, row by row; empty when it cannot be read.
    std::vector<std::uint32_t> Picture(xcb_window_t window, int width, int height) const;

private:
    xcb_keycode_t KeycodeOf(std::uint32_t keysym) const;

    xcb_connection_t* mConnection = nullptr;
    xcb_window_t mRoot = 0;
    xcb_window_t mTop = 0;
    xcb_window_t mContainer = 0;
};

} // namespace SkarnTest
