#pragma once

#include <functional>

// The user-interface thread's run loop as the window layer sees it: the host's
// own (a VST 3 host's Linux::IRunLoop, adapted by the plug-in framework) or a
// PolledEventLoop that the window drives from the host's idle calls (VST 2).
// Every handler runs on the user-interface thread, never inside the call that
// registers it.
class IEventLoop {
public:
    using Handler = std::function<void()>;

    // onReady runs whenever fd is readable or hung up, until UnwatchFd(fd).
    // One handler per descriptor; false when the loop cannot watch it.
    virtual bool WatchFd(int fd, Handler onReady) = 0;
    // After this the handler never runs again, even when the loop already
    // found the descriptor ready. The loop may go on watching the descriptor
    // (calling nothing) until a safe point of its own, so a descriptor that
    // is about to be closed goes through UnwatchAndCloseFd instead.
    virtual void UnwatchFd(int fd) = 0;
    // UnwatchFd, and the loop closes fd once it no longer watches it.
    virtual void UnwatchAndCloseFd(int fd) = 0;
    // onTimer runs every intervalMs milliseconds until StopTimer; one timer per
    // loop, a second start replaces the first.
    virtual bool StartTimer(int intervalMs, Handler onTimer) = 0;
    virtual void StopTimer() = 0;

    virtual ~IEventLoop() = default;
};
