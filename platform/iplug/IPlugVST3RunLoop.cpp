#include "platform/iplug/IPlugVST3RunLoop.h"

#include <atomic>

using namespace Steinberg;

namespace {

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

    void Run()
    {
        // The handler may unwatch itself (and so disarm this) while it runs.
        addRef();
        if (IEventLoop::Handler handler = mHandler) handler();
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
    void PLUGIN_API onFDIsSet(Linux::FileDescriptor) override { Run(); }
};

class IPlugVST3RunLoop::TimerHandler : public RefCounted<Linux::ITimerHandler> {
public:
    explicit TimerHandler(IEventLoop::Handler handler) : RefCounted(std::move(handler)) {}
    void PLUGIN_API onTimer() override { Run(); }
};

IPlugVST3RunLoop::IPlugVST3RunLoop(Linux::IRunLoop* hostLoop) : mHostLoop(hostLoop)
{
    if (mHostLoop) mHostLoop->addRef();
}

IPlugVST3RunLoop::~IPlugVST3RunLoop()
{
    StopTimer();
    while (!mWatches.empty()) UnwatchFd(mWatches.begin()->first);
    if (mHostLoop) mHostLoop->release();
}

bool IPlugVST3RunLoop::WatchFd(int fd, Handler onReady)
{
    if (!mHostLoop || fd < 0 || !onReady) return false;
    UnwatchFd(fd);
    auto* handler = new FdHandler(std::move(onReady));
    if (mHostLoop->registerEventHandler(handler, fd) != kResultOk) {
        handler->Disarm();
        handler->release();
        return false;
    }
    mWatches[fd] = handler;
    return true;
}

void IPlugVST3RunLoop::UnwatchFd(int fd)
{
    const auto it = mWatches.find(fd);
    if (it == mWatches.end()) return;
    FdHandler* handler = it->second;
    mWatches.erase(it);
    handler->Disarm();
    mHostLoop->unregisterEventHandler(handler);
    handler->release();
}

bool IPlugVST3RunLoop::StartTimer(int intervalMs, Handler onTimer)
{
    if (!mHostLoop || intervalMs <= 0 || !onTimer) return false;
    StopTimer();
    auto* handler = new TimerHandler(std::move(onTimer));
    if (mHostLoop->registerTimer(handler, static_cast<Linux::TimerInterval>(intervalMs)) != kResultOk) {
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
    mHostLoop->unregisterTimer(handler);
    handler->release();
}
