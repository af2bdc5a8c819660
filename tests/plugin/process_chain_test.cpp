/*
 * Drives a SkarnFx instance through ProcessBlock and checks the side effects of processing: the
 * scope ring feed, the level follower, the peak meters, deferred curve edits and stream format
 * changes. The ScopeRing tests call the ring directly to pin down its decimation step, the sample
 * counter and point averaging. Block holds two input and two output channels and hands their
 * pointers to ProcessBlock. Most tests start from PreparedInstance, because SetStreamFormat must
 * run before processing is anything more than the pass-through the last test checks.
 */
#include "plugin/SkarnFx.h"

#include "editor/scope/ScopeRing.h"
#include "parameters/ParameterTable.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <memory>
#include <vector>

namespace {

using namespace Morvane;

struct Releaser {
    void operator()(SkarnFx* fx) const { delete fx; }
};
using Instance = std::unique_ptr<SkarnFx, Releaser>;

Instance PreparedInstance(double rate = 44100.0, int block = 512)
{
    Instance fx(new SkarnFx(IPlugInstanceInfo{}));
    // SetStreamFormat reports whether the format was taken; a rejected format would leave the
    // instance unprepared.
    EXPECT_TRUE(fx->SetStreamFormat(rate, block));
    return fx;
}

// Two channels of n frames, in and out.
struct Block {
    explicit Block(int n, double left = 0.0, double right = 0.0)
        : in{std::vector<double>(n, left), std::vector<double>(n, right)}, out{std::vector<double>(n),
                                                                               std::vector<double>(n)}
    {
    }
    void Run(SkarnFx& fx)
    {
        double* i[2] = {in[0].data(), in[1].data()};
        double* o[2] = {out[0].data(), out[1].data()};
        // The frame count comes from the output vectors, so in and out must be the same length.
        fx.ProcessBlock(i, o, static_cast<int>(out[0].size()));
    }
    std::vector<double> in[2];
    std::vector<double> out[2];
};

// ---- Scope ring -------------------------------------------------------------

struct StepCase {
    double zoom;
    double rate;
    std::uint32_t step;
};

TEST(ScopeRing, DecimationStepForAnyZoomAndRate)
{
    const double nan = std::numeric_limits<double>::quiet_NaN();
    const double inf = std::numeric_limits<double>::infinity();
    // The expected steps match rate / (520 * zoom / 100) rounded down, e.g. 44100 / 520 = 84.8
    // gives 84 at 100 %. Zoom is held to 10..500 %, and NaN or infinite zoom counts as 100 %. The
    // step is never below 1, and at most 4294967295 / 520.
    const StepCase cases[] = {
        {100.0, 44100.0, 84}, {500.0, 44100.0, 16},  {10.0, 44100.0, 848}, {0.0, 44100.0, 848},
        {-5.0, 44100.0, 848}, {9000.0, 44100.0, 16}, {nan, 44100.0, 84},   {inf, 44100.0, 84},
        {-inf, 48000.0, 92},  {100.0, 0.0, 1},       {100.0, 100.0, 1},    {10.0, 1e300, 4294967295u / 520u},
    };
    for (const StepCase& c : cases) {
        EXPECT_EQ(ScopeRing::DecimationStep(c.zoom, c.rate), c.step) << c.zoom << " % at " << c.rate;
    }
}

struct FeedCase {
    std::uint32_t step;
    std::uint32_t counter;
    int frames;
    bool frozen;
    int written;
};

TEST(ScopeRing, FeedWritesOnePointPerStepOfTheCounter)
{
    // The counter is the frame number before the block. A point is written for each counted frame
    // that is a multiple of the step: counter 0 with step 84 over 512 frames hits 0, 84, …, 504,
    // which is 7 points, while counter 1 gets 6. Step 0 acts as step 1, and a frozen ring writes
    // nothing.
    const FeedCase cases[] = {
        {84, 0, 512, false, 7},  {84, 1, 512, false, 6},  {84, 84 * 3 - 1, 1, false, 0}, {84, 84 * 3, 1, false, 1},
        {16, 0, 512, false, 32}, {848, 0, 512, false, 1}, {848, 1, 512, false, 0},       {84, 0, 512, true, 0},
        {1, 0, 600, false, 600}, {0, 0, 10, false, 10},
    };
    const std::vector<double> samples(600, 0.25);
    for (const FeedCase& c : cases) {
        ScopeRing ring;
        ring.Reset(ScopeRing::kPoints);
        ring.SetSampleCounter(c.counter);
        ring.Feed(samples.data(), samples.data(), samples.data(), samples.data(), c.frames, c.step, c.frozen);
        SCOPED_TRACE(testing::Message() << "step " << c.step << " counter " << c.counter);
        // The counter advances by the frame count even when nothing is written or the ring is
        // frozen.
        EXPECT_EQ(ring.SampleCounter(), c.counter + static_cast<std::uint32_t>(c.frames));
        EXPECT_EQ(ring.WriteIndex(), c.written % ScopeRing::kPoints);
    }
}

// Each point is the mean of its frame and the next one in the block; the
// write index wraps at the point count.
TEST(ScopeRing, PointsAverageNeighboursAndTheIndexWraps)
{
    ScopeRing ring;
    ring.Reset(ScopeRing::kPoints);
    const double dryL[3] = {1.0, 3.0, 8.0}, dryR[3] = {-1.0, -3.0, 2.0}, outL[3] = {0.5, 0.5, 4.0}, outR[3] = {0, 2, 6};
    // With step 2, points come from frames 0 and 2; point 0 averages frames 0 and 1, so inputLeft
    // is (1 + 3) / 2 = 2 and outputRight is (0 + 2) / 2 = 1.
    ring.Feed(dryL, dryR, outL, outR, 3, 2, false);
    EXPECT_EQ(ring.Point(0).inputLeft, 2.0);
    EXPECT_EQ(ring.Point(0).inputRight, -2.0);
    EXPECT_EQ(ring.Point(0).outputLeft, 0.5);
    EXPECT_EQ(ring.Point(0).outputRight, 1.0);
    EXPECT_FALSE(ring.Point(0).gap);
    EXPECT_EQ(ring.Point(1).inputLeft, 8.0); // the block's last frame stands alone
    EXPECT_EQ(ring.Point(1).outputRight, 6.0);
    // 520 gap points bring the index round a full lap from 2 back to 2, overwriting point 1 with a
    // gap.
    for (int i = 0; i < 520; ++i) ring.WriteGap();
    EXPECT_EQ(ring.WriteIndex(), 2);
    EXPECT_TRUE(ring.Point(1).gap);
}

TEST(ScopeFeed, InstanceHasTheRingAndFeedsItOnlyOnTheScopeTab)
{
    Instance fx = PreparedInstance();
    EXPECT_EQ(fx->Scope().PointCount(), 520);
    Block block(512, 0.5, 0.5);
    block.Run(*fx);
    // On tab 0 the ring is not fed, so even the counter stays at 0.
    EXPECT_EQ(fx->Scope().SampleCounter(), 0u); // plug-in tab

    fx->Configuration().SetVisibleTab(1.0);
    fx->Configuration().SetScopeZoom(0.0); // as a program file may carry
    block.Run(*fx);
    EXPECT_EQ(fx->Scope().SampleCounter(), 512u);
    // Zoom 0 is treated as 10 %, so there are 848 frames per point and 512 frames from counter 0
    // write only point 0.
    EXPECT_EQ(fx->Scope().WriteIndex(), 1); // 848 frames per point at 10 %

    // Only tab 1 feeds the ring; out-of-range, negative and infinite tab values leave it
    // untouched.
    for (double tab : {1e12, -3.0, std::numeric_limits<double>::infinity(), 3.0}) {
        fx->Configuration().SetVisibleTab(tab);
        block.Run(*fx);
        EXPECT_EQ(fx->Scope().SampleCounter(), 512u) << tab;
    }
    fx->Configuration().SetVisibleTab(1.0);
    fx->SetScopeFrozen(true);
    block.Run(*fx);
    // While frozen the counter still advances but no point is written.
    EXPECT_EQ(fx->Scope().SampleCounter(), 1024u);
    EXPECT_EQ(fx->Scope().WriteIndex(), 1);
}

// 512 frames at 44100 Hz and 100 % write 7 or 6 points (one every 84 counted
// frames); unfreezing leaves 20 gap points before new data.
TEST(ScopeFeed, UnfreezingLeavesTwentyGapPoints)
{
    Instance fx = PreparedInstance();
    fx->Configuration().SetVisibleTab(1.0);
    Block block(512, 0.5, 0.5);
    block.Run(*fx);
    ASSERT_EQ(fx->Scope().WriteIndex(), 7);
    fx->SetScopeFrozen(true);
    block.Run(*fx);
    EXPECT_EQ(fx->Scope().WriteIndex(), 7);

    fx->SetScopeFrozen(false);
    // Unfreezing writes 20 gap points at once, moving the index from 7 to 27.
    EXPECT_EQ(fx->Scope().WriteIndex(), 27);
    EXPECT_FALSE(fx->Scope().Point(6).gap);
    for (int i = 7; i < 27; ++i) EXPECT_TRUE(fx->Scope().Point(i).gap) << i;
    block.Run(*fx);
    // The counter went on running while frozen, so the next block covers frames 1024 to 1535,
    // whose multiples of 84 run from 1092 to 1512, six points, taking the index to 33.
    EXPECT_EQ(fx->Scope().WriteIndex(), 33);
    EXPECT_FALSE(fx->Scope().Point(27).gap);
    EXPECT_EQ(fx->Scope().Point(27).inputLeft, 0.5);
}

TEST(ScopeFeed, AboutTabFeedsTheLevelFollower)
{
    Instance fx = PreparedInstance();
    fx->SetParameterFromEditor(Param::kBypassFX, 1.0);
    fx->Configuration().SetVisibleTab(2.0);
    Block block(512, 0.5, 0.5);
    block.Run(*fx);
    // With the effect bypassed the input still reaches the follower, so both envelopes rise above
    // 0.
    EXPECT_GT(fx->LevelFollower().envelopeLeft.load(), 0.0);
    EXPECT_GT(fx->LevelFollower().envelopeRight.load(), 0.0);
}

// ---- Peaks --------------------------------------------------------------------

TEST(Peaks, ClipLevelIsThePeakAndAResetZeroesIt)
{
    Instance fx = PreparedInstance();
    fx->SetParameterFromEditor(Param::kBypassFX, 1.0);
    fx->SetParameterFromEditor(Param::kVolume, 1.0);
    Block loud(512, 5.0, -5.0);
    for (int i = 0; i < 4; ++i) loud.Run(*fx);
    // The output is clipped at 3.1622777, and the peak meters report magnitudes, so the right peak
    // is positive too.
    EXPECT_EQ(loud.out[0].back(), 3.1622777);
    EXPECT_EQ(loud.out[1].back(), -3.1622777);
    EXPECT_EQ(fx->PeakLeft(), 3.1622777);
    EXPECT_EQ(fx->PeakRight(), 3.1622777);
    fx->RequestPeakReset();
    // The reset takes effect during the next block, which is why a block runs before the peaks are
    // read.
    loud.Run(*fx);
    EXPECT_EQ(fx->PeakLeft(), 0.0);
    EXPECT_EQ(fx->PeakRight(), 0.0);
}

// ---- Deferred curve edits -------------------------------------------------------

bool CurvesAreIdentity(const SkarnFx& fx)
{
    for (const DistortionChain* chain : {&fx.Distortion().preview, &fx.Distortion().audio}) {
        const DistortionCurve* curve = chain->distortion.currentCurve;
        // Spacing for a straight line from -1 to 1 across the curve's points: point i should equal
        // i * s - 1.
        const double s = 2.0 / (curve->length - 1);
        for (int i = 0; i < curve->length; ++i) {
            if (std::fabs(curve->points.data[i] - (i * s - 1.0)) > 1e-12) return false;
        }
    }
    return true;
}

TEST(CurveEdits, DeferredOnlyWhileActiveAndProcessing)
{
    Instance fx = PreparedInstance();
    // Distortion type 5 gives a curve that is not the identity, so the actions below show a
    // visible change.
    fx->SetParameterFromEditor(Param::kDistortionType, 5.0 / 41.0);
    ASSERT_FALSE(CurvesAreIdentity(*fx));

    // Active but not processing: the edit is applied at once.
    fx->SetActiveState(true);
    EXPECT_FALSE(fx->IsProcessing());
    fx->RunCurveAction(Distortion::kResetIdentity);
    EXPECT_TRUE(CurvesAreIdentity(*fx));
    fx->RunCurveAction(Distortion::kRestore);
    ASSERT_FALSE(CurvesAreIdentity(*fx));

    // Processing: it waits for the start of the next block, on both chains.
    fx->SetProcessingState(true);
    EXPECT_TRUE(fx->IsProcessing());
    // While processing, the edit is held until the next ProcessBlock, which applies it to both
    // chains.
    fx->RunCurveAction(Distortion::kResetIdentity);
    EXPECT_FALSE(CurvesAreIdentity(*fx));
    Block block(64);
    block.Run(*fx);
    EXPECT_TRUE(CurvesAreIdentity(*fx));

    // A host that stops processing does not leave an edit waiting.
    fx->RunCurveAction(Distortion::kRestore);
    EXPECT_TRUE(CurvesAreIdentity(*fx));
    fx->SetProcessingState(false);
    EXPECT_FALSE(CurvesAreIdentity(*fx));
    fx->SetActiveState(false);
}

// ---- Stream format ------------------------------------------------------------------

TEST(StreamFormat, BuffersOnlyGrowAndTheBlockIsCapped)
{
    Instance fx = PreparedInstance(44100.0, 512);
    // Work buffers start at the block size, and the oversampler sized with them reports 4096
    // frames for a 512-frame block.
    EXPECT_EQ(fx->WorkFrames(), 512);
    EXPECT_EQ(fx->OversamplerUnit(2).OversampledBlockSize(), 4096);
    ASSERT_TRUE(fx->SetStreamFormat(88200.0, 256));
    // A smaller block leaves the buffers at 512, while the new rate reaches the ring modulator and
    // the phaser.
    EXPECT_EQ(fx->WorkFrames(), 512);
    EXPECT_EQ(fx->RingModulatorUnit().sampleRate, 88200.0);
    EXPECT_EQ(fx->PhaserUnit().sampleRate, 88200.0);
    ASSERT_TRUE(fx->SetStreamFormat(48000.0, 1 << 20));
    // Blocks up to 1 << 20 are accepted, but the block size and buffers are capped at 8192.
    EXPECT_EQ(fx->GetBlockSize(), 8192);
    EXPECT_EQ(fx->WorkFrames(), 8192);
    // A block above 1 << 20 is rejected and the earlier size and rate remain.
    EXPECT_FALSE(fx->SetStreamFormat(48000.0, (1 << 20) + 1));
    EXPECT_EQ(fx->GetBlockSize(), 8192);
    EXPECT_EQ(fx->GetSampleRate(), 48000.0);
}

// A rate change reaches the phaser's stored rate only: its sweep limits and
// the LFO increment keep what they were computed with (44100 Hz), until
// parameter 18 changes again. The limiter is not reset.
TEST(StreamFormat, PhaserSweepAndLfoKeepTheirRateAcrossAReset)
{
    Instance fx = PreparedInstance(44100.0, 512);
    fx->SetParameterFromEditor(Param::kPhaserRate, 0.5);
    fx->SetParameterFromEditor(Param::kLimiterLevel, 0.3);
    // A full copy of the phaser keeps the values to compare against after the format change.
    const Phaser before = fx->PhaserUnit();
    const double smoothedLevel = fx->Limiter().smoothedLevel;
    ASSERT_TRUE(fx->SetStreamFormat(88200.0, 512));
    EXPECT_EQ(fx->PhaserUnit().sampleRate, 88200.0);
    EXPECT_EQ(fx->PhaserUnit().sweepMin, before.sweepMin);
    EXPECT_EQ(fx->PhaserUnit().sweepMax, before.sweepMax);
    EXPECT_EQ(fx->PhaserUnit().lfoIncrement, before.lfoIncrement);
    EXPECT_DOUBLE_EQ(before.lfoIncrement, 0.5 / 44100.0 * 2.0 * M_PI * 20.0);
    EXPECT_EQ(fx->Limiter().smoothedLevel, smoothedLevel);
    fx->SetParameterFromEditor(Param::kPhaserRate, 0.5);
    // Setting the rate again recomputes the increment with the new 88200 Hz.
    EXPECT_DOUBLE_EQ(fx->PhaserUnit().lfoIncrement, 0.5 / 88200.0 * 2.0 * M_PI * 20.0);
}

// Before any set-up the input passes through, without non-finite samples.
TEST(ProcessBlock, UnpreparedInstancePassesTheInputThrough)
{
    Instance fx(new SkarnFx(IPlugInstanceInfo{}));
    Block block(3, 0.25, -0.5);
    block.in[0][1] = std::numeric_limits<double>::quiet_NaN();
    block.in[1][2] = -std::numeric_limits<double>::infinity();
    block.Run(*fx);
    // Each non-finite sample becomes 0.0, while the finite samples pass unchanged.
    EXPECT_EQ(block.out[0], (std::vector<double>{0.25, 0.0, 0.25}));
    EXPECT_EQ(block.out[1], (std::vector<double>{-0.5, -0.5, 0.0}));
}

} // namespace
