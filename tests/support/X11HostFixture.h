#pragma once

#include "WaitUntil.h"
#include "X11TestHost.h"
#include "XvfbServer.h"

#include <gtest/gtest.h>

#include <chrono>
#include <memory>
#include <utility>

namespace SkarnTest {

// An Xvfb of the test's own and the X11 test host's windows on it, there for
// each test of a fixture built on Base. A fixture that sets up more calls
// this SetUp first and stops when it failed (HasFatalFailure); one that wants
// a host that behaves otherwise makes it in MakeHost.
template <typename Base = ::testing::Test>
class WithX11Host : public Base {
protected:
    void SetUp() override
    {
        Base::SetUp();
        if (this->HasFatalFailure()) return;
        xvfb = std::make_unique<XvfbServer>();
        ASSERT_TRUE(xvfb->Running()) << "Xvfb did not start";
        host = MakeHost();
        ASSERT_TRUE(host->Connected()) << "no connection to the display " << xvfb->Display();
    }
    virtual std::unique_ptr<X11TestHost> MakeHost() { return std::make_unique<X11TestHost>(); }
    void TearDown() override
    {
        host.reset();
        xvfb.reset();
        Base::TearDown();
    }

    std::unique_ptr<XvfbServer> xvfb;
    std::unique_ptr<X11TestHost> host;
};

using X11HostTest = WithX11Host<>;

// One turn of the loop: the descriptors that are ready and the timers that
// are due, waiting at most a few milliseconds for either.
inline void TurnOnce(PollRunLoop& loop)
{
    bool turned = false;
    loop.RunUntil([&] { return std::exchange(turned, true); });
}

// Makes progress with step until presents() (a window's count of frames
// shown) is above zero and then stays the same for a stretch that is both a
// while and many steps long, so a frame timer has come due in it however
// slowly the machine runs: the window is up to date. False only when the
// window never came to rest before the deadline.
template <typename Presents, typename Step>
bool UntilNothingNewIsDrawn(Presents&& presents, Step&& step)
{
    using Clock = std::chrono::steady_clock;
    constexpr int kQuietSteps = 15;
    constexpr auto kQuietTime = std::chrono::milliseconds(150);
    int last = -1;
    int quietSteps = 0;
    Clock::time_point quietSince = Clock::now();
    return WaitUntil(
        [&] {
            const int now = presents();
            if (now == 0 || now != last) {
                last = now;
                quietSteps = 0;
                quietSince = Clock::now();
                return false;
            }
            return ++quietSteps >= kQuietSteps && Clock::now() - quietSince >= kQuietTime;
        },
        step);
}

// The same, the test host's loop running the window.
template <typename Presents>
bool RunUntilNothingNewIsDrawn(PollRunLoop& loop, Presents&& presents)
{
    return UntilNothingNewIsDrawn(std::forward<Presents>(presents), [&] { TurnOnce(loop); });
}

} // namespace SkarnTest
