#pragma once

#include <sys/types.h>
#include <unistd.h>

#include <atomic>
#include <mutex> // std::lock_guard and friends
#include <thread>

#if defined(__SANITIZE_THREAD__)
#include <sanitizer/tsan_interface.h>
// A thread that waited gets the mutex from the releasing one inside the
// kernel, where the sanitizer cannot see the hand-off: it is told instead.
#define SKARN_TSAN_MUTEX(call) __tsan_mutex_##call
#else
#define SKARN_TSAN_MUTEX(call) static_cast<void>(0)
#endif

// One recursive mutex per plug-in instance: the processing call holds it for a
// whole block, and parameter hooks take it again from inside that hold. It
// knows which thread holds it, so the framework can keep every call into the
// host outside it.
//
// Under the recursion count is a priority-inheriting kernel futex: while an
// editor or host thread of normal priority holds it, a real-time audio thread
// that waits for it lends the holder its priority, so other real-time work
// cannot keep the holder from finishing and the audio thread waits only as
// long as the hold itself. It is the protocol a PTHREAD_PRIO_INHERIT mutex
// uses, without the library's general path, which costs about twice what a
// plain mutex does per take and release: here each is one compare-and-swap
// of the futex word (0, or the holder's kernel thread id) while nobody waits,
// and the kernel is asked only to wait or to hand the mutex to a waiter. Where
// the kernel refuses priority inheritance it is a plain mutex (said once per
// process on stderr).
class IPlugMutex {
public:
    IPlugMutex();
    ~IPlugMutex() { SKARN_TSAN_MUTEX(destroy(this, 0)); }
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
        SKARN_TSAN_MUTEX(pre_lock(this, 0));
        const pid_t tid = ThisThreadTid();
        int free = 0;
        if (!Word().compare_exchange_strong(free, tid, std::memory_order_acquire, std::memory_order_relaxed))
            [[unlikely]]
            Wait();
        SKARN_TSAN_MUTEX(post_lock(this, 0, 0));
        Took(self, tid);
    }
    void unlock()
    {
        if (--mDepth != 0) return;
        mOwner.store(std::thread::id(), std::memory_order_relaxed);
        SKARN_TSAN_MUTEX(pre_unlock(this, 0));
        int held = mHolderTid;
        // Fails when the kernel marked the word for a waiter.
        if (!Word().compare_exchange_strong(held, 0, std::memory_order_release, std::memory_order_relaxed)) [[unlikely]]
            Wake();
        SKARN_TSAN_MUTEX(post_unlock(this, 0));
    }
    bool try_lock()
    {
        const std::thread::id self = std::this_thread::get_id();
        if (mOwner.load(std::memory_order_relaxed) == self) {
            ++mDepth;
            return true;
        }
        SKARN_TSAN_MUTEX(pre_lock(this, __tsan_mutex_try_lock));
        const pid_t tid = ThisThreadTid();
        int free = 0;
        const bool took =
            Word().compare_exchange_strong(free, tid, std::memory_order_acquire, std::memory_order_relaxed) ||
            TryPlain();
        SKARN_TSAN_MUTEX(post_lock(this, __tsan_mutex_try_lock | (took ? 0 : __tsan_mutex_try_lock_failed), 0));
        if (took) Took(self, tid);
        return took;
    }

    bool HeldByThisThread() const { return mOwner.load(std::memory_order_relaxed) == std::this_thread::get_id(); }

private:
    // The word of the plain fallback: no thread id, and the kernel's waiters
    // bit set, so every take and release misses the user-space path and goes
    // to the plain mutex.
    static constexpr int kPlainWord = -1;

    std::atomic_ref<int> Word() { return std::atomic_ref<int>(mWord); }
    // gettid() is a system call, so each thread asks once.
    static pid_t ThisThreadTid()
    {
        if (tTid == 0) [[unlikely]]
            tTid = gettid();
        return tTid;
    }
    void Took(std::thread::id self, pid_t tid)
    {
        mOwner.store(self, std::memory_order_relaxed);
        mHolderTid = tid;
        mDepth = 1;
    }
    // The paths that need the kernel or the plain fallback.
    void Wait();
    void Wake();
    bool TryPlain();

    // 0: not asked yet. In the module's static thread storage (initial-exec),
    // so a host thread's first process call allocates nothing; the module's
    // whole thread storage is a few bytes of the room the C library keeps
    // for modules that are loaded later.
    [[gnu::tls_model("initial-exec")]] static inline thread_local constinit pid_t tTid = 0;
    const bool mInherits;
    alignas(std::atomic_ref<int>::required_alignment) int mWord;
    std::mutex mPlain; // only where the kernel refuses priority inheritance
    // Only the holder sets itself here, so a thread that reads its own id
    // holds the mutex.
    std::atomic<std::thread::id> mOwner{};
    pid_t mHolderTid = 0; // changed only by the holder
    int mDepth = 0;       // changed only by the holder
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
