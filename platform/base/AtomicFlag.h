#pragma once

#include <atomic>

namespace Morvane {

// Takes a flag another thread raises: true once for each raise. It reads
// before it writes, so a thread that looks every block writes the shared
// flag only when it was raised.
inline bool TakeFlag(std::atomic<bool>& flag, std::memory_order order = std::memory_order_acq_rel)
{
    return flag.load(std::memory_order_relaxed) && flag.exchange(false, order);
}

} // namespace Morvane
