#pragma once

#include "platform/igraphics/IEventLoop.h"

#include "pluginterfaces/gui/iplugview.h"

#include <map>

// The VST 3 host's run loop (Linux::IRunLoop, from its IPlugFrame) as the
// window layer's event loop. Each watched descriptor and the timer get a
// handler object of their own that the host holds.
//
// Hosts walk their handler lists while they call the handlers, and not every
// host survives a change to a list from inside such a walk. So nothing is
// registered or unregistered with the host from inside a call of one of our
// handlers of the same kind (descriptor or timer): unwatching disarms the
// handler at once (a late call reaches nothing) and the host hears of it at
// the next safe point, as does a watch started inside a descriptor call. Safe
// points: the start of a call of the other kind, and the plug-in being
// entered from outside every such call (an adapter made or destroyed, a view
// attached or removed: RunDeferredChanges).
//
// A change waits for the thread that queued it. When the last adapter goes
// (the last view removed) that thread may never enter the plug-in again
// before the host unloads the module, so then what waits is settled from
// whichever thread this happens on, and once more when the module is left
// (SettleDeferredChanges).
class IPlugVST3RunLoop : public IEventLoop {
public:
    // Holds a reference to the host's loop for its lifetime.
    explicit IPlugVST3RunLoop(Steinberg::Linux::IRunLoop* hostLoop);
    // Unwatches whatever is still watched.
    ~IPlugVST3RunLoop() override;
    IPlugVST3RunLoop(const IPlugVST3RunLoop&) = delete;
    IPlugVST3RunLoop& operator=(const IPlugVST3RunLoop&) = delete;

    bool WatchFd(int fd, Handler onReady) override;
    void UnwatchFd(int fd) override;
    void UnwatchAndCloseFd(int fd) override;
    bool StartTimer(int intervalMs, Handler onTimer) override;
    void StopTimer() override;

    // Tells the hosts (of every adapter, living or not) the registrations
    // that waited and may be made now on this thread.
    static void RunDeferredChanges();

    // The last view gone (no adapter lives) or the module left (ModuleExit:
    // no instance or view may live): every change that waits, whichever
    // thread queued it, reaches the host now. After the last view a change
    // still waits while a call of its kind runs on any thread, so the host
    // hears it later (at the latest when the module is left); when the
    // module is left nothing waits any more. A registration that waited is
    // dropped (its handler never reached the host); a removal is told to the
    // host. While an adapter lives, LastViewGone is RunDeferredChanges. The
    // module's entry calls it when its factory goes (LastViewGone) and from
    // ExitDll (ModuleLeft).
    enum class Settle { LastViewGone, ModuleLeft };
    static void SettleDeferredChanges(Settle when);

    class FdHandler;
    class TimerHandler;

private:
    void Unwatch(int fd, bool closeFd);

    Steinberg::Linux::IRunLoop* mHostLoop;
    std::map<int, FdHandler*> mWatches;
    TimerHandler* mTimer = nullptr;
};
