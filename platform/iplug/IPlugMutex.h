#pragma once

#include <mutex>

// One recursive mutex per plug-in instance: the processing call holds it for a
// whole block, and parameter hooks take it again from inside that hold.
class IPlugMutex {
public:
    void Enter() { mutex.lock(); }
    void Leave() { mutex.unlock(); }

    // std::lock_guard and friends work on it too.
    void lock() { mutex.lock(); }
    void unlock() { mutex.unlock(); }
    bool try_lock() { return mutex.try_lock(); }

private:
    std::recursive_mutex mutex;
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
