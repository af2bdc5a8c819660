#pragma once

#include "platform/igraphics/IEventLoop.h"

#include <chrono>
#include <vector>

// A run loop for hosts that offer none and call the editor from time to time
// instead (a VST 2 host's effEditIdle): each Dispatch polls the watched
// descriptors without waiting, runs the handlers of the ready ones and runs
// the timer when its interval has passed since it last ran (once, however
// late: a slow host gets fewer ticks, not a burst).
class PolledEventLoop : public IEventLoop {
public:
    using Clock = std::chrono::steady_clock;

    bool WatchFd(int fd, Handler onReady) override;
    void UnwatchFd(int fd) override;
    void UnwatchAndCloseFd(int fd) override;
    bool StartTimer(int intervalMs, Handler onTimer) override;
    void StopTimer() override;

    void Dispatch() { Dispatch(Clock::now()); }
    void Dispatch(Clock::time_point now);

    int WatchedCount() const { return static_cast<int>(mWatches.size()); }
    bool TimerRunning() const { return static_cast<bool>(mTimer); }

private:
    struct Watch {
        int fd;
        Handler handler;
    };
    std::vector<Watch> mWatches;
    Handler mTimer;
    Clock::duration mInterval{};
    Clock::time_point mLastTimer{};
};
