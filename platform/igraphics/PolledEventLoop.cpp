/*
 * Implements the poll-driven loop: each watch is a descriptor paired with its handler, and each
 * Dispatch builds a pollfd array from them, polls with a zero timeout and then runs the handlers
 * of the ready descriptors before the single timer.
 */
#include "platform/igraphics/PolledEventLoop.h"

#include <algorithm>
#include <cerrno>
#include <poll.h>
#include <unistd.h>

bool PolledEventLoop::WatchFd(int fd, Handler onReady)
{
    if (fd < 0 || !onReady) return false;
    // Removing any earlier watch first keeps one watch per descriptor, so watching an fd again
    // replaces its handler.
    UnwatchFd(fd);
    mWatches.push_back(Watch{fd, std::move(onReady)});
    return true;
}

void PolledEventLoop::UnwatchFd(int fd)
{
    std::erase_if(mWatches, [fd](const Watch& w) { return w.fd == fd; });
}

void PolledEventLoop::UnwatchAndCloseFd(int fd)
{
    UnwatchFd(fd);
    if (fd >= 0) close(fd);
}

bool PolledEventLoop::StartTimer(int intervalMs, Handler onTimer)
{
    if (intervalMs <= 0 || !onTimer) return false;
    mTimer = std::move(onTimer);
    mInterval = std::chrono::milliseconds(intervalMs);
    mLastTimer = Clock::now();
    return true;
}

void PolledEventLoop::StopTimer()
{
    mTimer = nullptr;
}

void PolledEventLoop::Dispatch(Clock::time_point now)
{
    if (!mWatches.empty()) {
        std::vector<pollfd> fds;
        for (const Watch& w : mWatches) fds.push_back(pollfd{w.fd, POLLIN, 0});
        int ready;
        do ready = poll(fds.data(), fds.size(), 0);
        while (ready < 0 && errno == EINTR);
        for (const pollfd& p : fds) {
            // ready counts the ready descriptors; zero or an error other than EINTR (which
            // retries) skips every handler.
            if (ready <= 0) break;
            if (!p.revents) continue;
            // A handler may unwatch others: look each one up again.
            auto it = std::find_if(mWatches.begin(), mWatches.end(), [&](const Watch& w) { return w.fd == p.fd; });
            if (it == mWatches.end()) continue;
            // The handler is copied before it runs because it may unwatch its own descriptor and
            // so erase the element it lives in.
            Handler handler = it->handler;
            handler();
        }
    }
    if (mTimer && now - mLastTimer >= mInterval) {
        mLastTimer = now;
        Handler timer = mTimer;
        timer();
    }
}
