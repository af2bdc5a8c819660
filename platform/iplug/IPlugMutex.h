#pragma once

#include <atomic>
#include <mutex>
#include <thread>

// One recursive mutex per plug-in instance: the processing call holds it for a
// whole block, and parameter hooks take it again from inside that hold. It
// knows which thread holds it, so the framework can keep every call into the
// host outside it.
//
// The audio thread takes it once per process call, so taking and releasing it
// without contention is a few inline instructions: one compare-and-swap in,
// one exchange out. A thread that finds it taken sleeps in the kernel until
// the holder lets go, as with any system mutex.
class IPlugMutex {
public:
    void Enter() { lock(); }
    void Leave() { unlock(); }

    // std::lock_guard and friends work on it too.
    void lock() { lock(std::this_thread::get_id()); }
    // For a caller that knows its thread's id already.
    void lock(std::thread::id self)
    {
        if (owner.load(std::memory_order_relaxed) == self) {
            ++depth;
            return;
        }
        int expected = kFree;
        if (!state.compare_exchange_strong(expected, kTaken, std::memory_order_acquire, std::memory_order_relaxed))
            WaitAndTake();
        Took(self);
    }
    void unlock()
    {
        if (--depth != 0) return;
        owner.store(std::thread::id(), std::memory_order_relaxed);
        if (state.exchange(kFree, std::memory_order_release) == kContended) WakeOne();
    }
    bool try_lock()
    {
        const std::thread::id self = std::this_thread::get_id();
        if (owner.load(std::memory_order_relaxed) == self) {
            ++depth;
            return true;
        }
        int expected = kFree;
        if (!state.compare_exchange_strong(expected, kTaken, std::memory_order_acquire, std::memory_order_relaxed))
            return false;
        Took(self);
        return true;
    }

    bool HeldByThisThread() const { return owner.load(std::memory_order_relaxed) == std::this_thread::get_id(); }

private:
    // kContended: taken, and a thread may be asleep waiting for it.
    static constexpr int kFree = 0;
    static constexpr int kTaken = 1;
    static constexpr int kContended = 2;

    void Took(std::thread::id self)
    {
        owner.store(self, std::memory_order_relaxed);
        depth = 1;
    }
    void WaitAndTake();
    void WakeOne();

    std::atomic<int> state{kFree};
    // Only the holder sets itself here, so a thread that reads its own id
    // holds the mutex.
    std::atomic<std::thread::id> owner{};
    int depth = 0; // changed only by the holder
};

class IMutexLock {
public:
    explicit IMutexLock(IPlugMutex& m) : mutex(m) { mutex.Enter(); }
    // For a caller that knows its thread's id already.
    IMutexLock(IPlugMutex& m, std::thread::id self) : mutex(m) { mutex.lock(self); }
    ~IMutexLock() { mutex.Leave(); }
    IMutexLock(const IMutexLock&) = delete;
    IMutexLock& operator=(const IMutexLock&) = delete;

private:
    IPlugMutex& mutex;
};
