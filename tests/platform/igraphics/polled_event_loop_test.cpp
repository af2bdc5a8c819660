/*
 * Tests PolledEventLoop, whose Dispatch runs handlers for watched file descriptors that are
 * readable, along with one repeating timer. Pipe supplies a nonblocking pipe whose read end is
 * watched: Write makes it readable and Drain empties it, so a handler that drains runs once per
 * write. The timer test passes explicit times to Dispatch, so its outcome does not depend on the
 * real clock.
 */
#include "platform/igraphics/PolledEventLoop.h"

#include <gtest/gtest.h>

#include <fcntl.h>
#include <unistd.h>

namespace {

using namespace std::chrono_literals;

class Pipe {
public:
    // O_NONBLOCK lets Drain's loop stop once the pipe is empty instead of blocking.
    Pipe() { EXPECT_EQ(pipe2(fds, O_CLOEXEC | O_NONBLOCK), 0); }
    ~Pipe()
    {
        close(fds[0]);
        close(fds[1]);
    }
    int ReadEnd() const { return fds[0]; }
    void Write() { EXPECT_EQ(write(fds[1], "x", 1), 1); }
    void Drain()
    {
        char c;
        while (read(fds[0], &c, 1) == 1) {
        }
    }

private:
    int fds[2] = {-1, -1};
};

TEST(PolledEventLoopTest, AHandlerRunsOnlyWhileItsDescriptorIsReady)
{
    PolledEventLoop loop;
    Pipe a, b;
    int ranA = 0, ranB = 0;
    ASSERT_TRUE(loop.WatchFd(a.ReadEnd(), [&] {
        ++ranA;
        a.Drain();
    }));
    ASSERT_TRUE(loop.WatchFd(b.ReadEnd(), [&] {
        ++ranB;
        b.Drain();
    }));
    // A negative descriptor is refused.
    EXPECT_FALSE(loop.WatchFd(-1, [] {}));
    loop.Dispatch();
    EXPECT_EQ(ranA + ranB, 0);
    a.Write();
    loop.Dispatch();
    // a's handler drains its pipe, so the second Dispatch finds it idle and a runs only once.
    loop.Dispatch();
    EXPECT_EQ(ranA, 1);
    EXPECT_EQ(ranB, 0);
    b.Write();
    // b is ready but no longer watched when Dispatch runs, so its handler does not run.
    loop.UnwatchFd(b.ReadEnd());
    loop.Dispatch();
    EXPECT_EQ(ranB, 0);
    EXPECT_EQ(loop.WatchedCount(), 1);
}

TEST(PolledEventLoopTest, AHandlerThatUnwatchesAnotherReadyOneKeepsItFromRunning)
{
    PolledEventLoop loop;
    Pipe a, b;
    int ranB = 0;
    loop.WatchFd(a.ReadEnd(), [&] { loop.UnwatchFd(b.ReadEnd()); });
    loop.WatchFd(b.ReadEnd(), [&] { ++ranB; });
    a.Write();
    b.Write();
    // Both pipes are ready in the same Dispatch and b's handler never runs, so a watch removed
    // during the pass takes effect within that pass.
    loop.Dispatch();
    EXPECT_EQ(ranB, 0);
}

TEST(PolledEventLoopTest, TheTimerRunsOnceItsIntervalHasPassedAndNeverCatchesUp)
{
    PolledEventLoop loop;
    int ticks = 0;
    ASSERT_TRUE(loop.StartTimer(40, [&] { ++ticks; }));
    const auto start = PolledEventLoop::Clock::now();
    loop.Dispatch(start + 10ms);
    EXPECT_EQ(ticks, 0);
    loop.Dispatch(start + 45ms);
    EXPECT_EQ(ticks, 1);
    loop.Dispatch(start + 60ms);
    EXPECT_EQ(ticks, 1);
    // After a pause of many intervals, the timer fires once; Dispatch one millisecond later adds
    // no missed ticks.
    loop.Dispatch(start + 1000ms); // a long pause gives one tick, not a burst
    loop.Dispatch(start + 1001ms);
    EXPECT_EQ(ticks, 2);
    loop.StopTimer();
    loop.Dispatch(start + 5000ms);
    EXPECT_EQ(ticks, 2);
    // A zero interval is refused.
    EXPECT_FALSE(loop.StartTimer(0, [] {}));
}

} // namespace
