#pragma once

#include <pthread.h>

#include <atomic>
#include <mutex> // std::lock_guard and friends
#include <thread>

// One recursive mutex per plug-in instance: the processing call holds it for a
// whole block, and parameter hooks take it again from inside that hold. It
// knows which thread holds it, so the framework can keep every call into the
// host outside it.
//
// The recursion is counted here, over a plain (non-recursive) system mutex
// that inherits priority: while an editor or host thread of normal priority
// holds it, a real-time audio thread that waits for it lends the holder its
// priority, so other real-time work cannot keep the holder from finishing and
// the audio thread waits only as long as the hold itself. Taken and released
// while nobody waits, it stays in user space (a compare-and-swap each); the
// kernel is asked only when a thread has to wait or wake a waiter. Where the
// system refuses priority inheritance it is a plain mutex (said once per
// process on stderr).
class IPlugMutex {
public:
    IPlugMutex();
    ~IPlugMutex();
    IPlugMutex(const IPlugMutex&) = delete;
    IPlugMutex& operator=(const IPlugMutex&) = delete;

    void Enter() { lock(); }
    void Leave() { unlock(); }

    // std::lock_guard and friends work on it too.
    void lock() { lock(std::this_thread::get_id()); }
    // For a caller that knows its thread's id already.
    void lock(std::thread::id self)
    {
        if (mOwner.load(std::memory_order_relaxed) == self) {
            ++mDepth;
            return;
        }
        const int error = pthread_mutex_lock(&mMutex);
        if (error != 0) [[unlikely]]
            Refused(error);
        Took(self);
    }
    void unlock()
    {
        if (--mDepth != 0) return;
        mOwner.store(std::thread::id(), std::memory_order_relaxed);
        // Fails only for a thread that does not hold it, which the depth
        // count rules out.
        pthread_mutex_unlock(&mMutex);
    }
    bool try_lock()
    {
        const std::thread::id self = std::this_thread::get_id();
        if (mOwner.load(std::memory_order_relaxed) == self) {
            ++mDepth;
            return true;
        }
        // Busy, or any other refusal: not taken.
        if (pthread_mutex_trylock(&mMutex) != 0) return false;
        Took(self);
        return true;
    }

    bool HeldByThisThread() const { return mOwner.load(std::memory_order_relaxed) == std::this_thread::get_id(); }

private:
    void Took(std::thread::id self)
    {
        mOwner.store(self, std::memory_order_relaxed);
        mDepth = 1;
    }
    // A take the system refused (not expected for this kind of mutex):
    // thrown as std::system_error, as std::mutex does, for the host entry
    // point to turn into an error result.
    [[noreturn]] static void Refused(int error);

    pthread_mutex_t mMutex;
    // Only the holder sets itself here, so a thread that reads its own id
    // holds the mutex.
    std::atomic<std::thread::id> mOwner{};
    int mDepth = 0; // changed only by the holder
};

class IMutexLock {
public:
    explicit IMutexLock(IPlugMutex& m) : mMutex(m) { mMutex.Enter(); }
    // For a caller that knows its thread's id already.
    IMutexLock(IPlugMutex& m, std::thread::id self) : mMutex(m) { mMutex.lock(self); }
    ~IMutexLock() { mMutex.Leave(); }
    IMutexLock(const IMutexLock&) = delete;
    IMutexLock& operator=(const IMutexLock&) = delete;

private:
    IPlugMutex& mMutex;
};
