#pragma once

#include "platform/igraphics/IEventLoop.h"

#include "pluginterfaces/gui/iplugview.h"

#include <map>

// The VST 3 host's run loop (Linux::IRunLoop, from its IPlugFrame) as the
// window layer's event loop. Each watched descriptor and the timer get a
// handler object of their own that the host holds; unwatching unregisters it
// and disarms it, so a host that calls a handler late (after unregistering,
// or while it is being removed) reaches nothing.
class IPlugVST3RunLoop : public IEventLoop {
public:
    // Holds a reference to the host's loop for its lifetime.
    explicit IPlugVST3RunLoop(Steinberg::Linux::IRunLoop* hostLoop);
    // Unregisters whatever is still registered.
    ~IPlugVST3RunLoop() override;
    IPlugVST3RunLoop(const IPlugVST3RunLoop&) = delete;
    IPlugVST3RunLoop& operator=(const IPlugVST3RunLoop&) = delete;

    bool WatchFd(int fd, Handler onReady) override;
    void UnwatchFd(int fd) override;
    bool StartTimer(int intervalMs, Handler onTimer) override;
    void StopTimer() override;

    class FdHandler;
    class TimerHandler;

private:
    Steinberg::Linux::IRunLoop* mHostLoop;
    std::map<int, FdHandler*> mWatches;
    TimerHandler* mTimer = nullptr;
};
