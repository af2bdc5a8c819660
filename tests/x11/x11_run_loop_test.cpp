#include "X11TestHost.h"

#include "platform/iplug/IPlugVST3RunLoop.h"

#include <gtest/gtest.h>

#include <fcntl.h>
#include <memory>
#include <thread>
#include <unistd.h>

using namespace SkarnTest;

namespace {

// A pipe whose read end the loop watches; Signal makes it readable.
struct Pipe {
    Pipe() { EXPECT_EQ(pipe2(fds, O_CLOEXEC | O_NONBLOCK), 0); }
    ~Pipe()
    {
        if (fds[0] >= 0) close(fds[0]);
        close(fds[1]);
    }
    void Signal() { EXPECT_EQ(write(fds[1], "x", 1), 1); }
    int ReadEnd() const { return fds[0]; }
    int fds[2] = {-1, -1};
};

// The plug-in's adapter on the strict host loop, without a window: every case
// makes its registration changes from inside the handlers' own calls.
class RunLoopTest : public ::testing::Test {
protected:
    void TearDown() override
    {
        adapter.reset();
        EXPECT_EQ(host.EventHandlerCount(), 0);
        EXPECT_EQ(host.TimerCount(), 0);
        EXPECT_TRUE(host.Violations().empty());
    }
    PollRunLoop host;
    std::unique_ptr<IPlugVST3RunLoop> adapter = std::make_unique<IPlugVST3RunLoop>(&host);
    int ticks = 0;
};

TEST_F(RunLoopTest, AHandlerThatEndsItsOwnWatchIsRemovedAtTheNextTick)
{
    Pipe answer;
    int calls = 0;
    ASSERT_TRUE(adapter->StartTimer(10, [&] { ++ticks; }));
    const int fd = answer.ReadEnd();
    answer.fds[0] = -1; // the loop closes it
    ASSERT_TRUE(adapter->WatchFd(fd, [&] {
        ++calls;
        adapter->UnwatchAndCloseFd(fd); // as a dialog's answer does
    }));
    answer.Signal();
    ASSERT_TRUE(host.RunUntil([&] { return calls == 1; }, 60000));
    const int ticksThen = ticks;
    ASSERT_TRUE(host.RunUntil([&] { return host.EventHandlerCount() == 0; }, 60000));
    EXPECT_GT(ticks, ticksThen) << "it went at a tick";
    EXPECT_EQ(calls, 1);
    host.CallEveryHandlerLate();
    EXPECT_EQ(calls, 1) << "a late call reaches nothing";
}

TEST_F(RunLoopTest, AWatchStartedInsideADescriptorCallIsRegisteredAtTheNextTick)
{
    Pipe click, answer;
    int answers = 0;
    ASSERT_TRUE(adapter->StartTimer(10, [&] { ++ticks; }));
    ASSERT_TRUE(adapter->WatchFd(click.ReadEnd(), [&] {
        char c;
        while (read(click.ReadEnd(), &c, 1) == 1) {
        }
        adapter->WatchFd(answer.ReadEnd(), [&] {
            ++answers;
            adapter->UnwatchFd(answer.ReadEnd());
        });
    }));
    click.Signal();
    ASSERT_TRUE(host.RunUntil([&] { return host.EventHandlerCount() == 2; }, 60000));
    answer.Signal();
    ASSERT_TRUE(host.RunUntil([&] { return answers == 1 && host.EventHandlerCount() == 1; }, 60000));
}

TEST_F(RunLoopTest, ATimerStoppedInsideItsOwnCallNeverRunsAgain)
{
    ASSERT_TRUE(adapter->StartTimer(10, [&] {
        if (++ticks == 3) adapter->StopTimer();
    }));
    ASSERT_TRUE(host.RunUntil([&] { return ticks == 3; }, 60000));
    host.CallEveryHandlerLate();
    EXPECT_EQ(ticks, 3);
    // It goes at the next safe point: here the adapter going.
}

TEST_F(RunLoopTest, ATimerRestartedInsideItsOwnCallRunsOn)
{
    int second = 0;
    ASSERT_TRUE(adapter->StartTimer(10, [&] {
        ++ticks;
        adapter->StartTimer(10, [&] { ++second; });
    }));
    Pipe nudge; // a descriptor call is the safe point for timer changes
    ASSERT_TRUE(adapter->WatchFd(nudge.ReadEnd(), [&] {
        char c;
        while (read(nudge.ReadEnd(), &c, 1) == 1) {
        }
    }));
    ASSERT_TRUE(host.RunUntil([&] { return ticks == 1; }, 60000));
    nudge.Signal();
    ASSERT_TRUE(host.RunUntil([&] { return second >= 2; }, 60000));
    EXPECT_EQ(ticks, 1);
    EXPECT_EQ(host.TimerCount(), 1);
}

TEST_F(RunLoopTest, WhatTheLastViewLeftInsideItsOwnCallReachesTheHostFromAnyThreadAfterTheCall)
{
    Pipe click;
    int calls = 0;
    // The host lets go of the instance on a thread of its own.
    auto settleElsewhere = [] {
        std::thread([] { IPlugVST3RunLoop::SettleDeferredChanges(IPlugVST3RunLoop::Settle::LastViewGone); }).join();
    };
    ASSERT_TRUE(adapter->WatchFd(click.ReadEnd(), [&] {
        ++calls;
        adapter.reset();   // the last view goes inside the plug-in's own call
        settleElsewhere(); // while the call runs, nothing may change
    }));
    click.Signal();
    ASSERT_TRUE(host.RunUntil([&] { return calls == 1; }, 60000));
    EXPECT_EQ(host.EventHandlerCount(), 1) << "the handler went inside its own call";
    settleElsewhere();
    EXPECT_EQ(host.EventHandlerCount(), 0) << "the handler waits for a thread that never comes back";
}

} // namespace
