#include "platform/iplug/IPlugMutex.h"

#include <linux/futex.h>
#include <pthread.h>
#include <sys/syscall.h>

#include <cerrno>
#include <cstdio>
#include <string>
#include <system_error>

namespace {

// 0, or -1 with errno set.
long Futex(int* word, int operation)
{
    return syscall(SYS_futex, word, operation, 0, nullptr, nullptr, 0);
}

// 0 where the kernel takes and releases a priority-inheriting futex, else the
// error with which it refused.
int InheritanceRefusal()
{
    int word = 0;
    if (Futex(&word, FUTEX_TRYLOCK_PI_PRIVATE) != 0 || Futex(&word, FUTEX_UNLOCK_PI_PRIVATE) != 0) return errno;
    return 0;
}

// Every instance of a process meets the same kernel, so it is asked once and
// one line says it for all of them.
bool KernelInherits()
{
    static const bool inherits = [] {
        const int refused = InheritanceRefusal();
        if (refused != 0) {
            const std::string why = std::generic_category().message(refused);
            std::fprintf(stderr,
                         "Skarn::FX: the system refused a priority-inheriting instance mutex (%s); using a plain "
                         "one, so the audio thread may wait behind a pre-empted editor or host thread\n",
                         why.c_str());
        }
        return refused == 0;
    }();
    return inherits;
}

} // namespace

IPlugMutex::IPlugMutex() : mInherits(KernelInherits()), mWord(mInherits ? 0 : kPlainWord)
{
    // A child forked by the host starts with the forking thread's cached id,
    // which is not its own.
    static const bool forgetTidInChild = pthread_atfork(nullptr, nullptr, [] { tTid = 0; }) == 0;
    static_cast<void>(forgetTidInChild);
    SKARN_TSAN_MUTEX(create(this, 0));
}

// The kernel makes the word this thread's id once the holder lets go, and
// meanwhile lends the holder this thread's priority if that is higher.
void IPlugMutex::Wait()
{
    if (!mInherits) {
        mPlain.lock();
        return;
    }
    while (Futex(&mWord, FUTEX_LOCK_PI_PRIVATE) != 0) {
        // EAGAIN: the holder is exiting; try again. Anything else is a fault
        // (not expected here), thrown as std::system_error, as std::mutex
        // does, for the host entry point to turn into an error result.
        if (errno == EINTR || errno == EAGAIN) continue;
        const int error = errno;
        SKARN_TSAN_MUTEX(post_lock(this, __tsan_mutex_try_lock_failed, 0));
        throw std::system_error(error, std::generic_category(), "instance mutex");
    }
}

// The kernel hands the mutex to the waiter of highest priority.
void IPlugMutex::Wake()
{
    if (!mInherits) {
        mPlain.unlock();
        return;
    }
    // Fails only for a thread that does not hold it, which the depth count
    // rules out.
    Futex(&mWord, FUTEX_UNLOCK_PI_PRIVATE);
}

bool IPlugMutex::TryPlain()
{
    return !mInherits && mPlain.try_lock();
}
