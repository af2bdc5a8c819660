#pragma once

#include <atomic>
#include <mutex>
#include <thread>

// One recursive mutex per plug-in instance: the processing call holds it for a
// whole block, and parameter hooks take it again from inside that hold. It
// knows which thread holds it, so the framework can keep every call into the
// host outside it.
class IPlugMutex {
public:
    void Enter() { lock(); }
    void Leave() { unlock(); }

    // std::lock_guard and friends work on it too.
    void lock()
    {
        mutex.lock();
        Took();
    }
    void unlock()
    {
        if (--depth == 0) owner.store(std::thread::id(), std::memory_order_relaxed);
        mutex.unlock();
    }
    bool try_lock()
    {
        if (!mutex.try_lock()) return false;
        Took();
        return true;
    }

    bool HeldByThisThread() const { return owner.load(std::memory_order_relaxed) == std::this_thread::get_id(); }

private:
    void Took()
    {
        if (depth++ == 0) owner.store(std::this_thread::get_id(), std::memory_order_relaxed);
    }

    std::recursive_mutex mutex;
    std::atomic<std::thread::id> owner{};
    int depth = 0; // changed only by the holder
};

class IMutexLock {
public:
    explicit IMutexLock(IPlugMutex& m) : mutex(m) { mutex.Enter(); }
    ~IMutexLock() { mutex.Leave(); }
    IMutexLock(const IMutexLock&) = delete;
    IMutexLock& operator=(const IMutexLock&) = delete;

private:
    IPlugMutex& mutex;
};
