/*
 * Checks that SampleBuffer and StereoBuffer only grow, clear their contents when they do, ignore
 * non-positive sizes and leave a view's arrays to their owner. It also checks that the
 * AudioProcessingUnit bypass fade moves 0.002 per frame, reaches 0 or 1 in 499 frames, restarts
 * from its first step when switched mid-fade, and skips blocks once faded out.
 */
#include "dsp/AudioProcessingUnit.h"
#include "dsp/SampleBuffer.h"
#include "dsp/StereoBuffer.h"

#include <gtest/gtest.h>

#include <vector>

using namespace Morvane;

TEST(SampleBuffer, GrowsOnlyAndZeroFills)
{
    SampleBuffer b;
    EXPECT_EQ(b.data, nullptr);
    b.EnsureSize(256);
    ASSERT_EQ(b.size, 256);
    b.data[10] = 3.0;
    b.EnsureSize(100);
    EXPECT_EQ(b.size, 256);
    EXPECT_EQ(b.data[10], 3.0);
    // Growing past the current size zero-fills the whole buffer, including index 10 written
    // earlier.
    b.EnsureSize(300);
    EXPECT_EQ(b.size, 300);
    EXPECT_EQ(b.capacity, 300);
    for (int i = 0; i < 300; ++i) ASSERT_EQ(b.data[i], 0.0);
}

TEST(SampleBuffer, FreeThenGrowAgain)
{
    SampleBuffer b;
    b.Free();
    EXPECT_EQ(b.data, nullptr);
    b.EnsureSize(8);
    b.Free();
    EXPECT_EQ(b.data, nullptr);
    EXPECT_EQ(b.size, 0);
    // Free drops the data and the size but keeps the capacity.
    EXPECT_EQ(b.capacity, 8);
    // A size within the kept capacity still gets new data, since the old data was freed.
    b.EnsureSize(4);
    EXPECT_NE(b.data, nullptr);
    EXPECT_EQ(b.size, 4);
}

TEST(StereoBuffer, GrowsBothChannelsAndIgnoresNonPositiveSizes)
{
    StereoBuffer b;
    b.EnsureSize(0);
    b.EnsureSize(-5);
    EXPECT_EQ(b.left, nullptr);
    EXPECT_EQ(b.right, nullptr);
    EXPECT_EQ(b.size, 0);
    b.EnsureSize(256);
    b.left[0] = 1.0;
    b.right[255] = 2.0;
    // A smaller request keeps the contents.
    b.EnsureSize(100);
    EXPECT_EQ(b.left[0], 1.0);
    b.EnsureSize(300);
    for (int i = 0; i < 300; ++i) {
        ASSERT_EQ(b.left[i], 0.0);
        ASSERT_EQ(b.right[i], 0.0);
    }
}

TEST(StereoBuffer, ViewNeverFreesTheArrays)
{
    std::vector<double> l(16, 1.0), r(16, 2.0);
    {
        StereoBuffer view = StereoBuffer::View(l.data(), r.data(), 16);
        EXPECT_TRUE(view.IsView());
        EXPECT_EQ(view.size, 16);
        view.left[3] = 5.0;
    } // ASan reports a bad free if the view deleted the vectors' arrays
    EXPECT_EQ(l[3], 5.0);
}

namespace {
struct FadingUnit : AudioProcessingUnit {
    // Output 1.0 mixed with an input of 0.0 exposes the fade weight per frame.
    std::vector<double> Run(int frames)
    {
        std::vector<double> out;
        if (FadeSkipsBlock()) return out;
        for (int i = 0; i < frames; ++i) {
            out.push_back(FadeMix(0.0, 1.0));
            FadeStep();
        }
        return out;
    }
};
} // namespace

TEST(AudioProcessingUnit, StartsWithTheBaseValues)
{
    FadingUnit u;
    EXPECT_EQ(u.sampleRate, 44100.0);
    EXPECT_FALSE(u.bypass);
    EXPECT_EQ(u.fade, 1.0);
    EXPECT_EQ(u.fadeStep, 0.002);
    u.SetBypass(false);
    EXPECT_EQ(u.fade, 1.0);
    EXPECT_FALSE(u.FadeRunning());
    u.SetSampleRate(48000.0);
    EXPECT_EQ(u.sampleRate, 48000.0);
}

TEST(AudioProcessingUnit, FadeOutTakes499FramesThenSkips)
{
    FadingUnit u;
    u.SetBypass(true);
    u.SetBypass(true); // a second switch starts no second fade
    const auto w = u.Run(600);
    ASSERT_EQ(w.size(), 600u);
    // The first frame is already one step in, at 1 - 0.002; frame 498 is 0.998 - 498 x 0.002 =
    // 0.002, and frame 499 reaches 0.
    EXPECT_EQ(w[0], 0.998);
    EXPECT_NEAR(w[498], 0.002, 1e-12);
    EXPECT_EQ(w[499], 0.0);
    EXPECT_EQ(u.fade, 0.0);
    // With bypass on and the fade at 0, the whole block is skipped.
    EXPECT_TRUE(u.Run(10).empty());
}

TEST(AudioProcessingUnit, FadeInMirrorsAndMidFadeSwitchRestarts)
{
    FadingUnit u;
    u.SetBypass(true);
    u.Run(600);
    u.SetBypass(false);
    auto w = u.Run(499);
    EXPECT_EQ(w[0], 0.002);
    EXPECT_EQ(u.fade, 1.0);

    u.SetBypass(true);
    // 249 steps from 0.998 leave 0.998 - 0.498 = 0.5.
    u.Run(249);
    EXPECT_NEAR(u.fade, 0.5, 1e-12);
    u.SetBypass(false);
    // Switching back mid-fade restarts the fade-in at its first step instead of reversing from
    // 0.5.
    EXPECT_EQ(u.fade, 0.002);
}
