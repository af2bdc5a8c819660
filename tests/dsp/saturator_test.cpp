/*
 * Checks the Saturator's defaults, how LoadCurve picks a curve table and smoother tuning for each
 * mode, and what Process does to a stereo block at different drives. Each test fills a Block with
 * a fixed sine/cosine signal, views it as a StereoBuffer and runs Process on it in place. The
 * result is compared with values worked out here from the same smoother recurrences, curve lookup
 * and dry/wet blend. Bank() gives every test the same DistortionDataProvider tables. Tests that
 * check formulas set smoother fields by hand before Process, so they rely on Process reading those
 * fields as they are.
 */
#include "dsp/Saturator.h"

#include "dsp/DistortionDataProvider.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <vector>

namespace Morvane {
namespace {

// Holds two channels of test signal. The View points into these vectors, and the tests read l and
// r afterwards to see what Process wrote.
struct Block {
    std::vector<double> l, r;
    explicit Block(int n) : l(static_cast<std::size_t>(n)), r(static_cast<std::size_t>(n))
    {
        // The left channel is a slow sine with peak 0.9 and the right a cosine scaled by -0.7, so
        // both stay within ±1 and change on every sample. Two Blocks of the same length hold equal
        // samples, which is how each test keeps an unprocessed copy to compare against.
        for (int i = 0; i < n; ++i) {
            l[i] = 0.9 * std::sin(0.013 * i);
            r[i] = -0.7 * std::cos(0.029 * i);
        }
    }
    // The view stays usable only while this Block lives and its vectors are not resized.
    StereoBuffer View() { return StereoBuffer::View(l.data(), r.data(), static_cast<int>(l.size())); }
};

// A function-local static, built on the first call and then shared by every test, so the tables
// are loaded once.
const DistortionDataProvider& Bank()
{
    static const DistortionDataProvider bank;
    return bank;
}

TEST(Saturator, ConstructionValues)
{
    // Pins the state before any LoadCurve: zero drive, gain target 5, a slow drive smoother (0.99
    // / 0.01), slices of 1024 frames and a curve whose first point is -1.
    Saturator s(1);
    EXPECT_EQ(s.mode, 1);
    EXPECT_EQ(s.drive, 0.0);
    EXPECT_EQ(s.gainTarget, 5.0);
    EXPECT_EQ(s.driveSmoother.a, 0.99);
    EXPECT_EQ(s.driveSmoother.b, 0.01);
    EXPECT_EQ(s.gainSmoother.state, 0.0);
    EXPECT_EQ(s.sliceFrames, 1024);
    EXPECT_EQ(s.curve.points.data[0], -1.0); // identity until loaded
}

TEST(Saturator, LoadCurveTakesTheModesTableAndTuning)
{
    // Modes 0 and 1 copy 512 points from tables 80 and 82 and switch to linear interpolation. They
    // also overwrite the blend pair, so the 0.25 set beforehand becomes 0.5 with slope 2, and they
    // retune both smoothers to 0.9777. Mode 5 gets no table from the bank but still gets linear
    // interpolation.
    for (auto [mode, table] : {std::pair{0, 80}, std::pair{1, 82}}) {
        Saturator s(mode);
        s.blendThreshold = 0.25;
        s.LoadCurve(Bank());
        EXPECT_TRUE(std::equal(s.curve.points.data, s.curve.points.data + 512, Bank().tables[table].data));
        EXPECT_EQ(s.curve.interpolation, DistortionCurve::kLinear);
        EXPECT_EQ(s.blendThreshold, 0.5);
        EXPECT_EQ(s.blendSlope, 2.0);
        EXPECT_EQ(s.driveSmoother.a, 0.9777);
        EXPECT_EQ(s.driveSmoother.b, 1.0 - 0.9777);
        EXPECT_EQ(s.gainSmoother.a, 0.9777);
    }
    Saturator other(5);
    other.LoadCurve(Bank());
    EXPECT_EQ(other.curve.points.data[0], -1.0);
    EXPECT_EQ(other.curve.interpolation, DistortionCurve::kLinear);
}

// With drive 0, Process must leave the samples bit-identical. Neither smoother may move either,
// even though the drive smoother starts at 0.3.
TEST(Saturator, DriveZeroPassesBitExactAndKeepsState)
{
    Saturator s(0);
    s.LoadCurve(Bank());
    s.driveSmoother.state = 0.3;
    Block b(512);
    const Block original(512);
    StereoBuffer v = b.View();
    s.Process(v, 512);
    EXPECT_EQ(b.l, original.l);
    EXPECT_EQ(b.r, original.r);
    EXPECT_EQ(s.driveSmoother.state, 0.3);
    EXPECT_EQ(s.gainSmoother.state, 0.0);
}

// Rebuilds the first 8 frames by hand. On each frame the drive and gain smoothers step once toward
// 1 and 5, the curve output is scaled by gain × drive and clamped to ±1, and the wet weight is
// drive × 2. Frame 0: d = 0.0223, g = 0.1115, w = 0.0446.
TEST(Saturator, FirstFramesFollowTheSmoothersAndBlend)
{
    Saturator s(0);
    s.LoadCurve(Bank());
    s.drive = 1.0;
    Block b(8);
    const Block x(8);
    StereoBuffer v = b.View();
    s.Process(v, 8);
    double d = 0.0, g = 0.0;
    for (int i = 0; i < 8; ++i) {
        d = 0.9777 * d + (1.0 - 0.9777) * 1.0;
        g = 0.9777 * g + (1.0 - 0.9777) * 5.0;
        const double shaped = std::clamp(g * d * s.curve.Lookup(x.l[i], s.curve.points.data), -1.0, 1.0);
        // The slope 2 comes from LoadCurve. Over these 8 frames d stays far below the 0.5
        // threshold, so the weight is never capped at 1 here.
        const double w = d * 2.0;
        EXPECT_NEAR(b.l[i], (1.0 - w) * x.l[i] + w * shaped, 1e-15) << i;
    }
}

// Inputs up to 2.7 (3 × 0.9) at full drive must come out within ±1 once the smoothers have
// settled. The first 1024-frame block is skipped because its early frames still mix in dry signal
// while the weight is small.
TEST(Saturator, FullDriveStaysWithinUnitRange)
{
    for (int mode : {0, 1}) {
        Saturator s(mode);
        s.LoadCurve(Bank());
        s.drive = 1.0;
        for (int rep = 0; rep < 4; ++rep) {
            // A fresh Block on each repeat restarts the same signal, while the Saturator carries
            // its smoother state from call to call.
            Block b(1024);
            for (double& x : b.l) x *= 3.0;
            StereoBuffer v = b.View();
            s.Process(v, 1024);
            if (rep == 0) continue; // let the smoothers arrive
            for (int i = 0; i < 1024; ++i) {
                ASSERT_LE(std::fabs(b.l[i]), 1.0);
                ASSERT_LE(std::fabs(b.r[i]), 1.0);
            }
        }
    }
}

// Full shaping starts at the threshold: 0.25 for the filter unit's
// saturator (its blend pair written after loading), 0.5 for the others.
TEST(Saturator, BlendThresholds)
{
    struct Row {
        int mode;
        double threshold, slope, drive;
        bool shapedOnly;
    };
    // Each mode is tried at its threshold, where the output is fully shaped (weight 1), and just
    // below it, where the weight is drive × slope. That gives 0.2 × 4 = 0.8 for mode 1 and 0.4 × 2
    // = 0.8 for mode 0.
    const Row rows[] = {
        {1, 0.25, 4.0, 0.25, true}, {1, 0.25, 4.0, 0.2, false}, {0, 0.5, 2.0, 0.5, true}, {0, 0.5, 2.0, 0.4, false}};
    for (const Row& r : rows) {
        Saturator s(r.mode);
        s.LoadCurve(Bank());
        s.blendThreshold = r.threshold;
        s.blendSlope = r.slope;
        s.drive = r.drive;
        // With coefficient 1 and the state preset, the drive stays at r.drive for all 16 frames.
        // The gain state starts at its target of 5, so the expected value needs no recurrence.
        s.driveSmoother.SetCoefficient(1.0); // hold the drive where it is
        s.driveSmoother.state = r.drive;
        s.gainSmoother.state = 5.0;
        Block b(16);
        const Block x(16);
        StereoBuffer v = b.View();
        s.Process(v, 16);
        for (int i = 0; i < 16; ++i) {
            const double shaped = std::clamp(5.0 * r.drive * s.curve.Lookup(x.l[i], s.curve.points.data), -1.0, 1.0);
            const double w = r.shapedOnly ? 1.0 : r.drive * r.slope;
            EXPECT_NEAR(b.l[i], (1.0 - w) * x.l[i] + w * shaped, 1e-15) << r.mode << " " << r.drive;
        }
    }
}

// 3000 frames processed in slices of 1024 (1024, 1024, 952) must match one 3000-frame slice bit
// for bit. So slicing may not change how the smoothers step or how the blend is applied.
TEST(Saturator, BlockLongerThanWorkIsShapedInSlices)
{
    Saturator a(0), b(0);
    a.LoadCurve(Bank());
    b.LoadCurve(Bank());
    a.drive = b.drive = 0.7;
    Block whole(3000), parts(3000);
    StereoBuffer vw = whole.View();
    a.Process(vw, 3000); // slices of 1024
    b.sliceFrames = 3000;
    StereoBuffer vp = parts.View();
    b.Process(vp, 3000);
    EXPECT_EQ(whole.l, parts.l);
    EXPECT_EQ(whole.r, parts.r);
}

} // namespace
} // namespace Morvane
