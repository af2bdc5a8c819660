#pragma once

#include "WaitUntil.h"
#include "X11TestHost.h"
#include "XvfbServer.h"

#include <gtest/gtest.h>

#include <chrono>
#include <cstdint>
#include <cstdlib>
#include <memory>
#include <utility>
#include <vector>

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

// The pixels of a window's picture (0xRRGGBB rows, as X11TestHost::Picture
// gives it) with a colour channel more than tolerance away from expected(x, y)
// (0x..RRGGBB; the top byte is ignored); -1 when the picture is not width by
// height, as when the window is gone.
template <typename Expected>
int PixelsDiffering(const std::vector<std::uint32_t>& picture, int width, int height, Expected&& expected,
                    int tolerance = 0)
{
    if (picture.size() != static_cast<std::size_t>(width) * static_cast<std::size_t>(height)) return -1;
    int differ = 0;
    for (int y = 0; y < height; ++y)
        for (int x = 0; x < width; ++x) {
            const std::uint32_t a = picture[static_cast<std::size_t>(y * width + x)], b = expected(x, y);
            for (int shift : {0, 8, 16})
                if (std::abs(static_cast<int>((a >> shift) & 255u) - static_cast<int>((b >> shift) & 255u)) >
                    tolerance) {
                    ++differ;
                    break;
                }
        }
    return differ;
}

// Runs the loop until shows(picture) holds for what the window shows (the
// server's picture of it, width by height); false only when it never does.
// This is how a test waits for a picture it knows: however late the frame
// that brings it, the wait sees it, where a quiet spell can end before it.
template <typename Shows>
bool RunUntilWindowShows(PollRunLoop& loop, X11TestHost& host, xcb_window_t window, int width, int height,
                         Shows&& shows)
{
    return loop.RunUntil([&] {
        host.Sync();
        return shows(host.Picture(window, width, height));
    });
}

// Makes progress with step until presents() (a window's count of frames
// shown) is above zero and then stays the same for a stretch that is both a
// while and many steps long, so a frame timer has come due in it however
// slowly the machine runs. It cannot tell a frame that is merely late from
// none to come, so it serves only where the test knows no picture, count or
// text to wait for: RunUntilWindowShows waits for a known one. False only
// when the window never came to rest before the deadline.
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
