/*
 * Tests the input stage. Each frame is routed by the channel mode, scaled by a smoothed gain,
 * given a smoothed DC offset and finally passed through the saturator. Configure sets the smoother
 * coefficients. Several tests pin the gain smoother at 1 with coefficient 1 so that one stage can
 * be checked alone.
 */
#include "dsp/InputProcessor.h"

#include <gtest/gtest.h>

#include <cmath>
#include <vector>

namespace Morvane {
namespace {

// The plug-in's set-up values.
void Configure(InputProcessor& p)
{
    p.offsetSmoother.SetCoefficient(0.999);
    p.gainSmoother.SetCoefficient(0.9777);
}

TEST(InputProcessor, ConstructionValues)
{
    InputProcessor p;
    EXPECT_EQ(p.gainTarget, 1.0);
    EXPECT_EQ(p.offsetAmount, 0.5);
    // Before Configure both smoothers use 0.99 with b = 1 - a. The gain starts at 0, so output
    // fades in from silence.
    EXPECT_EQ(p.offsetSmoother.a, 0.99);
    EXPECT_EQ(p.offsetSmoother.b, 0.01);
    EXPECT_EQ(p.gainSmoother.a, 0.99);
    EXPECT_EQ(p.gainSmoother.state, 0.0);
    EXPECT_EQ(p.channelMode, 0);
    EXPECT_EQ(p.saturator.mode, 0);
    EXPECT_STREQ(InputProcessor::ChannelModeName(2), "Mono Mix (L+R)");
    EXPECT_STREQ(InputProcessor::ChannelModeName(5), "");
}

TEST(InputProcessor, ChannelModes)
{
    struct Row {
        int mode;
        double l, r;       // input
        double outL, outR; // before the gain
    };
    // Mode 0 passes the channels through, 1 swaps them, 2 puts (L+R)/2 on both, 3 copies left and
    // 4 copies right. The out-of-range modes 5 and -1 pass through.
    const Row rows[] = {
        {0, 0.25, -0.5, 0.25, -0.5}, {1, 0.25, -0.5, -0.5, 0.25},  {2, 1.0, -1.0, 0.0, 0.0},
        {2, 0.25, 0.75, 0.5, 0.5},   {3, 0.25, -0.5, 0.25, 0.25},  {4, 0.25, -0.5, -0.5, -0.5},
        {5, 0.25, -0.5, 0.25, -0.5}, {-1, 0.25, -0.5, 0.25, -0.5},
    };
    for (const Row& r : rows) {
        InputProcessor p;
        Configure(p);
        p.channelMode = r.mode;
        p.gainSmoother.state = 1.0;
        // With coefficient 1 the smoother holds its state of 1, so the output equals the routed
        // input.
        p.gainSmoother.SetCoefficient(1.0); // unity gain throughout
        std::vector<double> l(3, r.l), rr(3, r.r);
        StereoBuffer v = StereoBuffer::View(l.data(), rr.data(), 3);
        p.Process(v, 3);
        for (int i = 0; i < 3; ++i) {
            EXPECT_EQ(l[i], r.outL) << r.mode;
            EXPECT_EQ(rr[i], r.outR) << r.mode;
        }
    }
}

TEST(InputProcessor, FirstOutputsFadeTheVolumeIn)
{
    InputProcessor p;
    Configure(p);
    std::vector<double> l(200, 1.0), r(200, 1.0);
    StereoBuffer v = StereoBuffer::View(l.data(), r.data(), 200);
    p.Process(v, 200);
    // First frame: 0 * 0.9777 + 0.0223 * 1 = 0.0223. Second: 0.0223 * 0.9777 + 0.0223, about
    // 0.0441.
    EXPECT_NEAR(l[0], 0.0223, 1e-12);
    EXPECT_NEAR(l[1], 0.0223 * 0.9777 + 0.0223, 1e-12);
    EXPECT_NEAR(l[1], 0.0441, 1e-4);
    EXPECT_EQ(l[1], r[1]);
    // l[i] = 1 - 0.9777^(i+1), which crosses 0.9 at about i + 1 = 102.1.
    EXPECT_GT(l[102], 0.9); // 90 % after about 100 frames
    EXPECT_LT(l[101], 0.9);
}

TEST(InputProcessor, ModeOneExchangesBeforeTheGain)
{
    InputProcessor p;
    Configure(p);
    p.channelMode = 1;
    std::vector<double> l(2, 1.0), r(2, 0.0);
    StereoBuffer v = StereoBuffer::View(l.data(), r.data(), 2);
    p.Process(v, 2);
    // Left takes right's 0, and right gets left's 1 scaled by the first gain step, 0.0223.
    EXPECT_EQ(l[0], 0.0);
    EXPECT_NEAR(r[0], 0.0223, 1e-12);
}

TEST(InputProcessor, Offset)
{
    InputProcessor p;
    Configure(p);
    // A gain target of 0, from a smoother starting at 0, keeps the signal silent, so the output is
    // the offset alone.
    p.gainTarget = 0.0;
    // At exactly 0.5 nothing is added, whatever the smoother holds.
    p.offsetSmoother.state = 0.4;
    std::vector<double> l(4000, 0.0), r(4000, 0.0);
    StereoBuffer v = StereoBuffer::View(l.data(), r.data(), 4000);
    p.Process(v, 4000);
    EXPECT_EQ(l[3999], 0.0);
    EXPECT_EQ(p.offsetSmoother.state, 0.4);

    // The offset target is 2 * amount - 1: 1 gives 1, 0 gives -1 and 0.75 gives 0.5.
    for (auto [amount, target] : {std::pair{1.0, 1.0}, std::pair{0.0, -1.0}, std::pair{0.75, 0.5}}) {
        InputProcessor q;
        Configure(q);
        q.gainTarget = 0.0;
        q.offsetAmount = amount;
        std::fill(l.begin(), l.end(), 0.0);
        std::fill(r.begin(), r.end(), 0.0);
        q.Process(v, 4000);
        // The offset smoother moves 0.001 of the way each frame. Frame 0 is 0.001 * target, and
        // frame 999 is target * (1 - 0.999^1000), about 0.632 * target.
        EXPECT_NEAR(l[0], (1.0 - 0.999) * target, 1e-15);
        EXPECT_NEAR(l[999], target * (1.0 - std::pow(0.999, 1000)), 1e-9); // time constant ~1000 frames
        EXPECT_EQ(l[3999], r[3999]);
        // After 4000 frames 0.999^4000 is about 0.018, inside the 2% tolerance.
        EXPECT_NEAR(l[3999], target, 0.02 * std::fabs(target));
    }
}

TEST(InputProcessor, SaturationRunsLast)
{
    InputProcessor p;
    Configure(p);
    p.gainSmoother.state = 1.0;
    p.gainSmoother.SetCoefficient(1.0);
    p.saturator.drive = 1.0;
    p.saturator.driveSmoother.state = 1.0;
    // Presetting the saturator's smoothers skips their ramp up from the construction state.
    p.saturator.gainSmoother.state = 5.0;
    std::vector<double> l(1, 0.5), r(1, -0.5);
    StereoBuffer v = StereoBuffer::View(l.data(), r.data(), 1);
    p.Process(v, 1); // identity curve: clamp(5 * 0.5)
    EXPECT_EQ(l[0], 1.0);
    EXPECT_EQ(r[0], -1.0);
}

} // namespace
} // namespace Morvane
