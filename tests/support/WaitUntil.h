#pragma once

#include <chrono>
#include <thread>
#include <utility>

namespace SkarnTest {

// How long a test waits for something it needs before it calls the run hung.
// Only a run that is truly stuck gets this far: a sanitizer build on a machine
// whose every core is busy still gets there in a small fraction of it.
inline constexpr std::chrono::seconds kWaitDeadline{60};
inline constexpr int kWaitDeadlineMs = static_cast<int>(std::chrono::milliseconds(kWaitDeadline).count());

// Calls step until done() holds; true as soon as it does, false only when the
// deadline passed first. The step is what makes progress: a run loop turned
// once, an idle call, or a short rest while another thread works.
template <typename Done, typename Step>
bool WaitUntil(Done&& done, Step&& step, std::chrono::milliseconds deadline = kWaitDeadline)
{
    const auto end = std::chrono::steady_clock::now() + deadline;
    while (!done()) {
        if (std::chrono::steady_clock::now() >= end) return false;
        step();
    }
    return true;
}

// Waits for another thread (or process) to bring done() about.
template <typename Done>
bool WaitUntil(Done&& done, std::chrono::milliseconds deadline = kWaitDeadline)
{
    return WaitUntil(
        std::forward<Done>(done), [] { std::this_thread::sleep_for(std::chrono::milliseconds(1)); }, deadline);
}

} // namespace SkarnTest
