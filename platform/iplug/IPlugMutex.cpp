#include "platform/iplug/IPlugMutex.h"

#include <linux/futex.h>
#include <sys/syscall.h>
#include <unistd.h>

static_assert(sizeof(std::atomic<int>) == sizeof(int) && std::atomic<int>::is_always_lock_free,
              "the kernel waits on the mutex state as a plain int");

namespace {

int* FutexWord(std::atomic<int>& state)
{
    return reinterpret_cast<int*>(&state);
}

} // namespace

// Marks the mutex contended before sleeping, so the holder's release wakes a
// sleeper; a thread that wakes takes it contended, since others may sleep too.
void IPlugMutex::WaitAndTake()
{
    while (state.exchange(kContended, std::memory_order_acquire) != kFree)
        syscall(SYS_futex, FutexWord(state), FUTEX_WAIT_PRIVATE, kContended, nullptr, nullptr, 0);
}

void IPlugMutex::WakeOne()
{
    syscall(SYS_futex, FutexWord(state), FUTEX_WAKE_PRIVATE, 1, nullptr, nullptr, 0);
}
