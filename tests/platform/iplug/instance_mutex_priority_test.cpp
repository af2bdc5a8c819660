// The instance mutex inherits priority: a real-time audio thread that waits
// for it while a thread of lower priority holds it lends the holder its
// priority, so a third thread of middle priority that keeps the same core busy
// cannot stretch the wait. Three real-time threads share one core, so which
// of them runs is decided by priority alone, whatever else the machine does.
#include "platform/iplug/IPlugBase.h"
#include "support/WaitUntil.h"

#include <gtest/gtest.h>

#include <pthread.h>
#include <sched.h>

#include <atomic>
#include <chrono>
#include <cstring>
#include <thread>

namespace {

// Puts the calling thread on one core at a SCHED_FIFO priority: 0, or the
// error with which the system refused. The priority comes first, so the
// thread never waits as a normal one on a core where a real-time one spins.
int RunRealTimeOn(int cpu, int priority)
{
    sched_param param{};
    param.sched_priority = priority;
    if (const int error = pthread_setschedparam(pthread_self(), SCHED_FIFO, &param); error != 0) return error;
    cpu_set_t cpus;
    CPU_ZERO(&cpus);
    CPU_SET(cpu, &cpus);
    return pthread_setaffinity_np(pthread_self(), sizeof(cpus), &cpus);
}

// The last core this process may run on.
int SomeAllowedCore()
{
    cpu_set_t cpus;
    CPU_ZERO(&cpus);
    if (sched_getaffinity(0, sizeof(cpus), &cpus) != 0) return 0;
    for (int cpu = CPU_SETSIZE - 1; cpu > 0; --cpu) {
        if (CPU_ISSET(cpu, &cpus)) return cpu;
    }
    return 0;
}

// Whether a thread may run at a real-time priority here: 0, or why not.
int RealTimeRefusal(int cpu, int priority)
{
    int error = 0;
    std::thread probe([&] { error = RunRealTimeOn(cpu, priority); });
    probe.join();
    return error;
}

IPlugConfig BareConfig()
{
    IPlugConfig config;
    config.channelIOStr = "2-2";
    config.effectName = "Bare";
    return config;
}

// Events in the order they happened; -1 until one does.
class EventOrder {
public:
    class Event {
    public:
        bool Happened() const { return mAt.load() >= 0; }
        int At() const { return mAt.load(); }

    private:
        friend class EventOrder;
        std::atomic<int> mAt{-1};
    };
    void Mark(Event& event) { event.mAt.store(mNext.fetch_add(1)); }

private:
    std::atomic<int> mNext{0};
};

// An editor thread (lowest of the three priorities) holds the instance mutex;
// a thread of middle priority spins on the same core; the audio thread
// (highest) starts a process call, which waits for the mutex. The holder must
// finish at the audio thread's priority, so the audio thread gets the mutex
// while the spinner still spins. With a plain mutex the holder would not run
// again until the spinner gave up.
TEST(InstanceMutex, AudioThreadWaitingForTheMutexIsNotKeptWaitingByAThreadOfMiddlePriority)
{
    const int cpu = SomeAllowedCore();
    const int holderPriority = sched_get_priority_min(SCHED_FIFO);
    const int spinnerPriority = holderPriority + 1;
    const int audioPriority = holderPriority + 2;
    if (const int error = RealTimeRefusal(cpu, audioPriority); error != 0) {
        GTEST_SKIP() << "this system does not let a thread run at a real-time priority (SCHED_FIFO on core " << cpu
                     << "): " << std::strerror(error);
    }

    IPlugBase plug(BareConfig());
    EventOrder order;
    EventOrder::Event held, spinning, audioWaits, holderDone, audioGot, spinEnded;
    std::atomic<int> refusals{0};
    std::atomic<bool> audioReady{false};
    std::atomic<bool> spinnerSawAudioGetIt{false};

    // Each thread ends by itself: the holder and the audio thread wait with
    // a deadline, and the spinner stops when the audio thread has the mutex
    // or when the deadline passes.
    std::jthread holder([&] {
        if (RunRealTimeOn(cpu, holderPriority) != 0) {
            ++refusals;
            return;
        }
        IMutexLock lock(plug.Mutex());
        order.Mark(held);
        SkarnTest::WaitUntil([&] { return audioWaits.Happened(); });
        // Work that needs the core after the audio thread began to wait.
        volatile unsigned sum = 0;
        for (unsigned i = 0; i < 200000; ++i) sum = sum + i;
        order.Mark(holderDone);
    });
    ASSERT_TRUE(SkarnTest::WaitUntil([&] { return held.Happened() || refusals.load() != 0; }));
    std::jthread audio([&] {
        if (RunRealTimeOn(cpu, audioPriority) != 0) {
            ++refusals;
            return;
        }
        audioReady = true;
        if (!SkarnTest::WaitUntil([&] { return spinning.Happened(); })) return;
        order.Mark(audioWaits);
        IPlugBase::ProcessScope block(plug);
        order.Mark(audioGot);
    });
    // A thread starts at normal priority: the spinner starts only once the
    // others are real-time, or they could not get onto its core.
    ASSERT_TRUE(SkarnTest::WaitUntil([&] { return audioReady.load() || refusals.load() != 0; }));
    std::jthread spinner([&] {
        if (RunRealTimeOn(cpu, spinnerPriority) != 0) {
            ++refusals;
            return;
        }
        order.Mark(spinning);
        const auto end = std::chrono::steady_clock::now() + SkarnTest::kWaitDeadline;
        while (!audioGot.Happened() && std::chrono::steady_clock::now() < end) {
        }
        spinnerSawAudioGetIt = audioGot.Happened();
        order.Mark(spinEnded);
    });
    holder.join();
    audio.join();
    spinner.join();

    ASSERT_EQ(refusals.load(), 0) << "a thread could not be made real-time after the probe could";
    ASSERT_TRUE(held.Happened() && spinning.Happened() && audioWaits.Happened() && holderDone.Happened() &&
                audioGot.Happened() && spinEnded.Happened());
    EXPECT_LT(held.At(), spinning.At());
    EXPECT_LT(spinning.At(), audioWaits.At());
    EXPECT_LT(audioWaits.At(), holderDone.At());
    EXPECT_LT(holderDone.At(), audioGot.At()) << "the audio thread got the mutex while the holder still worked";
    EXPECT_LT(audioGot.At(), spinEnded.At()) << "the audio thread waited until the spinner gave up";
    EXPECT_TRUE(spinnerSawAudioGetIt.load())
        << "the spinner ran out its deadline before the audio thread got the mutex";
}

} // namespace
