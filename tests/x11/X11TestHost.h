#pragma once

#include "WaitUntil.h"

#include "pluginterfaces/gui/iplugview.h"
#include "pluginterfaces/vst/ivsteditcontroller.h"

#include <cstdint>
#include <functional>
#include <map>
#include <string>
#include <sys/types.h>
#include <vector>
#include <xcb/xcb.h>

namespace SkarnTest {

// A host's Linux::IRunLoop: a poll loop over the registered descriptors and
// timers, run by the test. Handlers that were unregistered are kept (with a
// reference, as a host may) so a test can call them late.
//
// It is as strict as the least forgiving host: it walks its map of handlers
// while it calls them, so a handler registered or unregistered from inside a
// call of a handler of the same kind fails the test (the walk itself goes on
// safely). It counts its references, and fails the test when it is destroyed
// while the plug-in still holds one. Told that a module was unloaded, it
// fails the test for every handler of that module still registered: a host
// would call into code that is gone.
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
    Steinberg::uint32 PLUGIN_API addRef() override { return static_cast<Steinberg::uint32>(++mRefs); }
    Steinberg::uint32 PLUGIN_API release() override { return static_cast<Steinberg::uint32>(--mRefs); }

    // The host's own work on every round (its X connection, say): run is
    // called on each round, and whenever fd is readable. Not a plug-in handler.
    void AddHostSource(int fd, std::function<void()> run);
    void RemoveHostSource(int fd);

    // What the plug-in did against the rules, one line each.
    const std::vector<std::string>& Violations() const { return mViolations; }

    // Runs the loop for about ms milliseconds.
    void RunFor(int ms);
    // Runs it until done() holds; false when timeoutMs passed first.
    bool RunUntil(const std::function<bool()>& done, int timeoutMs = kWaitDeadlineMs);
    int EventHandlerCount() const;
    int TimerCount() const;
    // Calls every handler ever registered, unregistered ones too, as a host
    // with stale entries would.
    void CallEveryHandlerLate();

    // From now on the loop keeps nothing of a handler that is unregistered:
    // it releases its reference at once (after the walk, inside one), and
    // the references it kept of earlier ones now; no late calls. A host that
    // unloads modules has to be this one.
    void LetGoOnUnregister();
    // The module whose code spans [begin, end) is unloaded. Each handler of
    // it that is still registered is a violation; it is dropped, never to be
    // called or released (its code is gone), as is any reference still kept.
    void ModuleUnloaded(std::uintptr_t begin, std::uintptr_t end);

private:
    struct Watch {
        int fd;
        bool gone = false; // unregistered during the walk
    };
    struct Timer {
        int intervalMs;
        std::int64_t dueMs;
        bool gone = false;
    };
    enum class Walk { None, EventHandlers, Timers };
    void RunOnce(int maxWaitMs);
    void Violation(const std::string& what);
    template <typename Handler>
    void Forget(std::vector<Handler*>& kept, Handler* handler);

    std::map<Steinberg::Linux::IEventHandler*, Watch> mHandlers;
    std::map<Steinberg::Linux::ITimerHandler*, Timer> mTimers;
    Walk mWalk = Walk::None;
    const void* mCalling = nullptr;
    std::vector<std::string> mViolations;
    int mRefs = 1;
    std::vector<std::pair<int, std::function<void()>>> mHostSources;
    std::vector<Steinberg::Linux::IEventHandler*> mOldHandlers;
    std::vector<Steinberg::Linux::ITimerHandler*> mOldTimers;
    bool mLetGo = false;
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

// Records what the plug-in tells the host about parameters. (Its own inline
// namespace keeps it apart from the module host's recorder of the same name,
// Vst3TestHost.h, in a program that links both hosts.)
inline namespace ViewHost {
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
} // namespace ViewHost

// The host's windows on an X connection of its own: a top-level window with a
// container that views are attached to; synthetic input through XTEST and
// pictures of windows.
//
// In the XEmbed mode it embeds as a toolkit's embedder does: the X focus
// stays on a focus window of its own inside the top-level, which passes the
// keys on to the embedded window while that has the embedder's focus
// (REQUEST_FOCUS gives it, FOCUS_IN tells it); the top-level gaining or
// losing the X focus is sent as WINDOW_ACTIVATE / WINDOW_DEACTIVATE (losing
// it to the embedded window included, as simple embedders do). Like an
// embedder that asserts on it, it looks the _XEMBED atom up without making
// it, when the embedded window appears, and counts a fault when it is not
// there. Its X events are handled on the run loop it serves (ServeOn).
class X11TestHost {
public:
    enum class Mode { Plain, XEmbed };
    // focusOnPress: like a click-to-focus window manager, the host's
    // top-level takes the focus on every press, before the press arrives.
    explicit X11TestHost(Mode mode = Mode::Plain, bool focusOnPress = false);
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

    // Handles the host's X events on every round of loop (the XEmbed mode
    // needs it); StopServing before loop goes.
    void ServeOn(PollRunLoop& loop);
    void StopServing();
    // Handles what arrived so far.
    void Pump();
    // The user moves to another application: its window takes the focus.
    void FocusOtherApplication();
    // The user comes back: the host's top-level takes the focus.
    void FocusHost();
    // XEmbed: the user moves the keys to another widget of the host.
    void FocusHostWidget();
    bool Embedded() const { return mClient != 0; }
    bool EmbeddedHasFocus() const { return mClientFocus; }
    // The XEmbed messages sent to the embedded window, by number, in order.
    const std::vector<std::uint32_t>& XembedSent() const { return mXembedSent; }
    // What went wrong on the host's side (the missing atom), one line each.
    const std::vector<std::string>& Faults() const { return mFaults; }

    // The window's pixels as 0xRRGGBB, row by row; empty when it cannot be read.
    std::vector<std::uint32_t> Picture(xcb_window_t window, int width, int height) const;

private:
    xcb_keycode_t KeycodeOf(std::uint32_t keysym) const;
    void HandleEvent(const xcb_generic_event_t* event);
    void Embed(xcb_window_t client, xcb_window_t container);
    void SendXembed(std::uint32_t message, std::uint32_t detail = 0, std::uint32_t data1 = 0, std::uint32_t data2 = 0);
    void UpdateActive();
    bool WaitViewable(xcb_connection_t* c, xcb_window_t window) const;

    Mode mMode;
    bool mFocusOnPress;
    xcb_connection_t* mConnection = nullptr;
    xcb_window_t mRoot = 0;
    xcb_window_t mTop = 0;
    xcb_window_t mContainer = 0;
    xcb_window_t mFocusProxy = 0;
    xcb_window_t mClient = 0;
    xcb_window_t mClientContainer = 0;
    xcb_atom_t mXembed = 0;
    bool mActive = false;
    bool mClientFocus = false;
    std::vector<std::uint32_t> mXembedSent;
    std::vector<std::string> mFaults;
    PollRunLoop* mServed = nullptr;
    xcb_connection_t* mOther = nullptr; // the other application
    xcb_window_t mOtherWindow = 0;
};

} // namespace SkarnTest
