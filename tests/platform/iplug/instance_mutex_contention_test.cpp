// The instance mutex under contention: threads that find it taken wait in the
// kernel and get it from the holder there, which the user-space take and
// release never see. Whatever way it changes hands, one thread at a time
// holds it, and what the holder wrote is what the next one reads.
#include "platform/iplug/IPlugMutex.h"
#include "support/WaitUntil.h"

#include <gtest/gtest.h>

#include <unistd.h>

#include <atomic>
#include <chrono>
#include <fstream>
#include <string>
#include <thread>
#include <vector>

namespace {

// Whether the thread with this kernel id is asleep ('S' in its stat line);
// false when the system does not say.
bool Sleeps(pid_t tid)
{
    std::ifstream stat("/proc/self/task/" + std::to_string(tid) + "/stat");
    std::string line;
    if (!std::getline(stat, line)) return false;
    const std::size_t afterName = line.rfind(')');
    return afterName != std::string::npos && line.compare(afterName, 3, ") S") == 0;
}

TEST(InstanceMutexContention, ThreadsTakingTryingAndNestingNeverHoldItTogether)
{
    IPlugMutex mutex;
    constexpr int kThreads = 6;
    constexpr int kRounds = 4000;
    // Written only under the mutex, and not atomic: an overlap loses counts.
    long counter = 0;
    int holders = 0;
    std::atomic<int> overlaps{0};
    std::atomic<long> rounds{0};
    const auto end = std::chrono::steady_clock::now() + SkarnTest::kWaitDeadline;

    auto work = [&](int thread) {
        for (int i = 0; i < kRounds && std::chrono::steady_clock::now() < end; ++i) {
            // Every way in: a plain take, and a try that falls back to one.
            if ((i + thread) % 2 == 0 || !mutex.try_lock()) mutex.lock();
            if (++holders != 1) ++overlaps;
            const long seen = counter;
            {
                // The holder nests, with either call.
                std::unique_lock<IPlugMutex> inner(mutex, std::defer_lock);
                if (i % 3 == 0)
                    inner.lock();
                else
                    EXPECT_TRUE(inner.try_lock());
                if (i % 64 == 0) std::this_thread::yield(); // let others pile up behind the holder
                counter = seen + 1;
            }
            EXPECT_TRUE(mutex.HeldByThisThread());
            --holders;
            mutex.unlock();
            EXPECT_FALSE(mutex.HeldByThisThread());
            ++rounds;
        }
    };
    {
        std::vector<std::jthread> threads;
        for (int t = 0; t < kThreads; ++t) threads.emplace_back(work, t);
    }

    EXPECT_EQ(overlaps.load(), 0);
    EXPECT_EQ(counter, rounds.load());
    EXPECT_EQ(rounds.load(), long{kThreads} * kRounds) << "the deadline passed before every round was done";
}

// A thread that found the mutex held sleeps in the kernel; the holder's last
// release hands it over there, and the new holder then owns it like any
// other: others' tries fail until it lets go.
TEST(InstanceMutexContention, AThreadAsleepForTheMutexGetsItFromTheHolder)
{
    IPlugMutex mutex;
    int shared = 0; // written by each holder in turn
    std::atomic<pid_t> waiterTid{0};
    std::atomic<bool> waiterHolds{false};
    std::atomic<bool> waiterMayGo{false};
    int waiterSaw = -1;

    mutex.lock();
    mutex.lock();
    shared = 1;
    std::jthread waiter([&] {
        waiterTid = gettid();
        IMutexLock lock(mutex);
        waiterSaw = shared;
        shared = 2;
        waiterHolds = true;
        SkarnTest::WaitUntil([&] { return waiterMayGo.load(); });
    });
    // Asleep in the kernel: the only place its take can sleep. Where the
    // system does not tell, the release below may come before it waits,
    // which the test then covers too.
    SkarnTest::WaitUntil([&] { return waiterTid.load() != 0 && Sleeps(waiterTid.load()); },
                         std::chrono::milliseconds(2000));
    mutex.unlock();
    EXPECT_TRUE(mutex.HeldByThisThread()); // still nested once
    mutex.unlock();
    ASSERT_TRUE(SkarnTest::WaitUntil([&] { return waiterHolds.load(); }));
    EXPECT_FALSE(mutex.HeldByThisThread());
    EXPECT_FALSE(mutex.try_lock());
    waiterMayGo = true;
    waiter.join();

    EXPECT_EQ(waiterSaw, 1);
    ASSERT_TRUE(mutex.try_lock());
    EXPECT_EQ(shared, 2);
    mutex.unlock();
}

} // namespace
