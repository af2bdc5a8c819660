#include "platform/iplug/IPlugVST3RunLoop.h"

#include <atomic>
#include <fcntl.h>
#include <mutex>
#include <sys/eventfd.h>
#include <thread>
#include <unistd.h>
#include <vector>

using namespace Steinberg;

namespace {

// Calls of our handlers of each kind running on this thread (they nest when
// a handler reaches the host, which runs its loop again).
thread_local int tFdCalls = 0;
thread_local int tTimerCalls = 0;
// The same on every thread together.
std::atomic<int> gFdCalls{0};
std::atomic<int> gTimerCalls{0};

// A registration or removal the host hears of later. It holds a reference to
// the host's loop and one to the handler.
struct Deferred {
    std::thread::id thread;
    Linux::IRunLoop* loop = nullptr;
    Linux::IEventHandler* fdHandler = nullptr;
    Linux::ITimerHandler* timerHandler = nullptr;
    bool add = false;
    int fd = -1;
    Linux::TimerInterval interval = 0;
    bool closeFd = false;

    bool Timer() const { return timerHandler != nullptr; }
    bool Allowed() const { return thread == std::this_thread::get_id() && (Timer() ? tTimerCalls : tFdCalls) == 0; }
};

std::mutex gDeferredMutex;
std::vector<Deferred> gDeferred;
int gAdapters = 0; // living adapters; guarded by gDeferredMutex

void Defer(Deferred d)
{
    d.thread = std::this_thread::get_id();
    d.loop->addRef();
    std::lock_guard<std::mutex> lock(gDeferredMutex);
    gDeferred.push_back(d);
}

// Removes a registration still waiting for handler; true when there was one
// (the handler then never reached the host).
template <typename Handler>
bool CancelDeferredAdd(Handler* handler)
{
    Deferred found;
    {
        std::lock_guard<std::mutex> lock(gDeferredMutex);
        for (auto it = gDeferred.begin(); it != gDeferred.end(); ++it) {
            if (it->add && (static_cast<FUnknown*>(it->fdHandler) == handler ||
                            static_cast<FUnknown*>(it->timerHandler) == handler)) {
                found = *it;
                gDeferred.erase(it);
                break;
            }
        }
    }
    if (!found.loop) return false;
    if (found.fdHandler) found.fdHandler->release();
    if (found.timerHandler) found.timerHandler->release();
    found.loop->release();
    return true;
}

void Apply(const Deferred& d)
{
    if (d.fdHandler) {
        if (d.add) {
            // A descriptor the host would not take is simply never called.
            d.loop->registerEventHandler(d.fdHandler, d.fd);
        } else {
            d.loop->unregisterEventHandler(d.fdHandler);
            if (d.closeFd) close(d.fd);
        }
        d.fdHandler->release();
    } else {
        if (d.add)
            d.loop->registerTimer(d.timerHandler, d.interval);
        else
            d.loop->unregisterTimer(d.timerHandler);
        d.timerHandler->release();
    }
    d.loop->release();
}

// A registration that never reached the host: only our references go.
void Drop(const Deferred& d)
{
    if (d.fdHandler) d.fdHandler->release();
    if (d.timerHandler) d.timerHandler->release();
    d.loop->release();
}

// Reference counting and interface queries for a one-interface object.
template <typename Interface>
class RefCounted : public Interface {
public:
    tresult PLUGIN_API queryInterface(const TUID iid, void** obj) override
    {
        if (!obj) return kInvalidArgument;
        if (FUnknownPrivate::iidEqual(iid, FUnknown::iid) || FUnknownPrivate::iidEqual(iid, Interface::iid)) {
            addRef();
            *obj = static_cast<Interface*>(this);
            return kResultOk;
        }
        *obj = nullptr;
        return kNoInterface;
    }
    uint32 PLUGIN_API addRef() override { return ++mRefs; }
    uint32 PLUGIN_API release() override
    {
        const uint32 left = --mRefs;
        if (left == 0) delete this;
        return left;
    }

    void Disarm() { mHandler = nullptr; }

protected:
    explicit RefCounted(IEventLoop::Handler handler) : mHandler(std::move(handler)) {}
    virtual ~RefCounted() = default;

    void Run(int& calls, std::atomic<int>& everywhere)
    {
        // The handler may unwatch itself (and so disarm this) while it runs.
        addRef();
        ++calls;
        ++everywhere;
        IPlugVST3RunLoop::RunDeferredChanges(); // those of the other kind
        if (IEventLoop::Handler handler = mHandler) handler();
        --everywhere;
        --calls;
        release();
    }

private:
    std::atomic<uint32> mRefs{1};
    IEventLoop::Handler mHandler;
};

} // namespace

class IPlugVST3RunLoop::FdHandler : public RefCounted<Linux::IEventHandler> {
public:
    explicit FdHandler(IEventLoop::Handler handler) : RefCounted(std::move(handler)) {}
    void PLUGIN_API onFDIsSet(Linux::FileDescriptor) override { Run(tFdCalls, gFdCalls); }
};

class IPlugVST3RunLoop::TimerHandler : public RefCounted<Linux::ITimerHandler> {
public:
    explicit TimerHandler(IEventLoop::Handler handler) : RefCounted(std::move(handler)) {}
    void PLUGIN_API onTimer() override { Run(tTimerCalls, gTimerCalls); }
};

void IPlugVST3RunLoop::RunDeferredChanges()
{
    std::vector<Deferred> due;
    {
        std::lock_guard<std::mutex> lock(gDeferredMutex);
        for (auto it = gDeferred.begin(); it != gDeferred.end();) {
            if (it->Allowed()) {
                due.push_back(*it);
                it = gDeferred.erase(it);
            } else {
                ++it;
            }
        }
    }
    for (const Deferred& d : due) Apply(d);
}

void IPlugVST3RunLoop::SettleDeferredChanges(Settle when)
{
    const bool leaving = when == Settle::ModuleLeft;
    std::vector<Deferred> due;
    // Runs in destructors and module entries: a failed allocation leaves
    // the rest waiting rather than escaping.
    try {
        std::lock_guard<std::mutex> lock(gDeferredMutex);
        // While an adapter lives its thread enters the plug-in again.
        const bool anyThread = leaving || gAdapters == 0;
        for (auto it = gDeferred.begin(); it != gDeferred.end();) {
            // The rule holds while it can: no change while a call of its kind
            // runs on this thread or, for another thread's change, anywhere.
            const bool quiet = (it->Timer() ? gTimerCalls.load() : gFdCalls.load()) == 0;
            if (it->Allowed() || (anyThread && (quiet || leaving))) {
                due.push_back(*it);
                it = gDeferred.erase(it);
            } else {
                ++it;
            }
        }
    } catch (...) {
    }
    for (const Deferred& d : due) {
        if (d.add && leaving)
            Drop(d);
        else
            Apply(d);
    }
}

IPlugVST3RunLoop::IPlugVST3RunLoop(Linux::IRunLoop* hostLoop) : mHostLoop(hostLoop)
{
    if (mHostLoop) mHostLoop->addRef();
    {
        std::lock_guard<std::mutex> lock(gDeferredMutex);
        ++gAdapters;
    }
    RunDeferredChanges();
}

IPlugVST3RunLoop::~IPlugVST3RunLoop()
{
    StopTimer();
    while (!mWatches.empty()) UnwatchFd(mWatches.begin()->first);
    {
        std::lock_guard<std::mutex> lock(gDeferredMutex);
        --gAdapters;
    }
    SettleDeferredChanges(Settle::LastViewGone);
    if (mHostLoop) mHostLoop->release();
}

bool IPlugVST3RunLoop::WatchFd(int fd, Handler onReady)
{
    if (!mHostLoop || fd < 0 || !onReady) return false;
    UnwatchFd(fd);
    auto* handler = new FdHandler(std::move(onReady));
    if (tFdCalls > 0) {
        Deferred d;
        d.loop = mHostLoop;
        d.fdHandler = handler;
        d.add = true;
        d.fd = fd;
        handler->addRef();
        Defer(d);
    } else if (mHostLoop->registerEventHandler(handler, fd) != kResultOk) {
        handler->Disarm();
        handler->release();
        return false;
    }
    mWatches[fd] = handler;
    return true;
}

void IPlugVST3RunLoop::UnwatchFd(int fd)
{
    Unwatch(fd, false);
}

void IPlugVST3RunLoop::UnwatchAndCloseFd(int fd)
{
    Unwatch(fd, true);
}

void IPlugVST3RunLoop::Unwatch(int fd, bool closeFd)
{
    const auto it = mWatches.find(fd);
    if (it == mWatches.end()) {
        if (closeFd && fd >= 0) close(fd);
        return;
    }
    FdHandler* handler = it->second;
    mWatches.erase(it);
    handler->Disarm();
    if (CancelDeferredAdd(handler)) {
        handler->release();
        if (closeFd) close(fd);
        return;
    }
    if (tFdCalls == 0) {
        mHostLoop->unregisterEventHandler(handler);
        handler->release();
        if (closeFd) close(fd);
        return;
    }
    if (closeFd) {
        // Until the host lets go of it, the number stays in use by a
        // descriptor that never becomes ready, so the host neither spins on a
        // hung-up pipe nor watches whatever reuses the number.
        const int quiet = eventfd(0, EFD_CLOEXEC);
        if (quiet >= 0) {
            dup3(quiet, fd, O_CLOEXEC);
            close(quiet);
        }
    }
    Deferred d;
    d.loop = mHostLoop;
    d.fdHandler = handler; // takes over our reference
    d.fd = fd;
    d.closeFd = closeFd;
    Defer(d);
}

bool IPlugVST3RunLoop::StartTimer(int intervalMs, Handler onTimer)
{
    if (!mHostLoop || intervalMs <= 0 || !onTimer) return false;
    StopTimer();
    auto* handler = new TimerHandler(std::move(onTimer));
    const auto interval = static_cast<Linux::TimerInterval>(intervalMs);
    if (tTimerCalls > 0) {
        Deferred d;
        d.loop = mHostLoop;
        d.timerHandler = handler;
        d.add = true;
        d.interval = interval;
        handler->addRef();
        Defer(d);
    } else if (mHostLoop->registerTimer(handler, interval) != kResultOk) {
        handler->Disarm();
        handler->release();
        return false;
    }
    mTimer = handler;
    return true;
}

void IPlugVST3RunLoop::StopTimer()
{
    if (!mTimer) return;
    TimerHandler* handler = mTimer;
    mTimer = nullptr;
    handler->Disarm();
    if (CancelDeferredAdd(handler)) {
        handler->release();
        return;
    }
    if (tTimerCalls == 0) {
        mHostLoop->unregisterTimer(handler);
        handler->release();
        return;
    }
    Deferred d;
    d.loop = mHostLoop;
    d.timerHandler = handler; // takes over our reference
    Defer(d);
}
