#pragma once

#include <atomic>
#include <mutex>
#include <thread>

// One recursive mutex per plug-in instance: the processing call holds it for a
// whole block, and parameter hooks take it again from inside that hold. It
// knows which thread holds it, so the framework can keep every call into the
// host outside it.
//
// The recursion is counted here, over a plain system mutex: the audio thread
// takes it once per process call, and a plain mutex is the cheapest to take.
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
        mutex.lock();
        Took(self);
    }
    void unlock()
    {
        if (--depth != 0) return;
        owner.store(std::thread::id(), std::memory_order_relaxed);
        mutex.unlock();
    }
    bool try_lock()
    {
        const std::thread::id self = std::this_thread::get_id();
        if (owner.load(std::memory_order_relaxed) == self) {
            ++depth;
            return true;
        }
        if (!mutex.try_lock()) return false;
        Took(self);
        return true;
    }

    bool HeldByThisThread() const { return owner.load(std::memory_order_relaxed) == std::this_thread::get_id(); }

private:
    void Took(std::thread::id self)
    {
        owner.store(self, std::memory_order_relaxed);
        depth = 1;
    }

    std::mutex mutex;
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
