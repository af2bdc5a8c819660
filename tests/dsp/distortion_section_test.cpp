/*
 * Checks DistortionSection, which holds one DistortionDataProvider and two DistortionChains,
 * preview and audio, each with its own Distortion. Curve actions given to the section and settings
 * applied through ForEachChain reach both chains, so after any action the two curves stay equal.
 * Rendering the previews changes only the preview chain. Once the block size is set, processing,
 * previews and curve actions must allocate no heap memory.
 */
#include "dsp/DistortionSection.h"

#include "AllocationCounter.h"
#include "dsp/Random.h"

#include <gtest/gtest.h>

#include <atomic>
#include <cstdlib>
#include <new>
#include <vector>

namespace Morvane {
namespace {

std::vector<double> Points(const Distortion& d)
{
    const DistortionCurve& c = *d.currentCurve;
    return std::vector<double>(c.points.data, c.points.data + c.length);
}

class DistortionSectionTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        section.Init();
        // 29/41 selects type 29 on both chains.
        section.ForEachChain([](DistortionChain& c) { c.SetDistortionType(29.0 / 41.0); });
    }

    DistortionSection section;
};

TEST_F(DistortionSectionTest, ChainsShareTheOneBank)
{
    // Both chains' units point at the section's own provider.
    EXPECT_EQ(section.preview.distortion.provider, &section.provider);
    EXPECT_EQ(section.audio.distortion.provider, &section.provider);
    EXPECT_EQ(section.audio.distortion.typeMap.size(), 42u);
}

TEST_F(DistortionSectionTest, AddNoiseLeavesBothChainsWithTheSameCurve)
{
    // The seed makes the noise repeatable; the two chains must still end up equal although the
    // noise is random.
    Srand(1600);
    const std::vector<double> before = Points(section.audio.distortion);
    section.ApplyCurveAction(Distortion::kAddNoise);
    EXPECT_NE(Points(section.preview.distortion), before);
    EXPECT_EQ(Points(section.audio.distortion), Points(section.preview.distortion));
    section.ApplyCurveAction(Distortion::kAddNoise);
    EXPECT_EQ(Points(section.audio.distortion), Points(section.preview.distortion));
}

TEST_F(DistortionSectionTest, EveryCurveActionKeepsTheChainsEqual)
{
    // Runs every action from -1 to 9, unknown ones included.
    for (int k = -1; k <= 9; ++k) {
        section.ApplyCurveAction(k);
        EXPECT_EQ(Points(section.audio.distortion), Points(section.preview.distortion)) << k;
    }
    section.ApplyCurveAction(Distortion::kResetIdentity);
    const DistortionCurve identity;
    EXPECT_EQ(Points(section.audio.distortion),
              std::vector<double>(identity.points.data, identity.points.data + identity.length));
}

TEST_F(DistortionSectionTest, CopyPreviewCurveToAudio)
{
    // Only the preview curve is edited, so the check shows the copy runs from preview to audio.
    section.preview.distortion.currentCurve->points.data[3] = 0.25;
    section.CopyPreviewCurveToAudio();
    EXPECT_EQ(section.audio.distortion.currentCurve->points.data[3], 0.25);
}

TEST_F(DistortionSectionTest, RenderingPreviewsLeavesTheAudioChainUntouched)
{
    section.ForEachChain([](DistortionChain& c) {
        c.SetDrive(1.0);
        c.SetShaperAmount(0.7);
        c.SetGateLevel(0.3);
    });
    const DistortionChain& audio = section.audio;
    // Records the audio chain's smoother states, shaper fade, curve and block frames before the
    // previews render.
    const double drive = audio.distortion.driveSmoother.state, shaper = audio.shaper.amount.state,
                 gate = audio.gateLevel.state, fade = audio.shaper.fade;
    const std::vector<double> curve = Points(audio.distortion);
    const int frames = audio.distortion.BlockFrames();

    double points[128], signal[120], shaperPoints[128], shaperSignal[120];
    // Each preview fills 128 curve points and 120 signal samples.
    section.RenderCurvePreview(points, signal);
    section.RenderShaperPreview(shaperPoints, shaperSignal);

    EXPECT_EQ(audio.distortion.driveSmoother.state, drive);
    EXPECT_EQ(audio.shaper.amount.state, shaper);
    EXPECT_EQ(audio.gateLevel.state, gate);
    EXPECT_EQ(audio.shaper.fade, fade);
    EXPECT_EQ(Points(audio.distortion), curve);
    EXPECT_EQ(audio.distortion.BlockFrames(), frames);
    // The preview chain's drive smoother did move, so the previews ran on that chain.
    EXPECT_NE(section.preview.distortion.driveSmoother.state, 0.0);
}

TEST_F(DistortionSectionTest, ProcessingPreviewsAndCurveActionsAllocateNothing)
{
    // Setting the block size first lets the chains size their buffers before the count is taken.
    section.SetBlockSize(512);
    section.ForEachChain([](DistortionChain& c) {
        c.SetDrive(0.9);
        c.SetShaperAmount(0.7);
        c.SetGateLevel(0.3);
        c.SetQuantization(0.5);
        c.SetSampleRateReduction(0.5);
        c.SetLoudness(1.0);
    });
    StereoBuffer block;
    block.EnsureSize(512);
    double points[128], signal[120], shaperPoints[128], shaperSignal[120];

    // Every call from here to the check must run without a heap allocation.
    const long before = SkarnTest::AllocationCount();
    section.audio.Process(block, 512);
    section.RenderCurvePreview(points, signal);
    section.RenderShaperPreview(shaperPoints, shaperSignal);
    for (int k = 0; k <= 8; ++k) section.ApplyCurveAction(k);
    section.ForEachChain([](DistortionChain& c) { c.SetDistortionType(0.3); });
    EXPECT_EQ(SkarnTest::AllocationCount(), before);

    std::vector<double> grown(64, 1.0); // the counter is live
    EXPECT_GT(SkarnTest::AllocationCount(), before);
    EXPECT_EQ(grown[63], 1.0);
}

TEST_F(DistortionSectionTest, SampleRateAndBlockSizeReachBothChains)
{
    // Both values must reach each chain's distortion, shaper and rate converter.
    section.SetSampleRate(96000.0);
    section.SetBlockSize(4096);
    for (const DistortionChain* c : {&section.preview, &section.audio}) {
        EXPECT_EQ(c->distortion.sampleRate, 96000.0);
        EXPECT_EQ(c->shaper.sampleRate, 96000.0);
        EXPECT_EQ(c->rateConverter.sampleRate, 96000.0);
        EXPECT_EQ(c->PreparedFrames(), 4096);
    }
}

} // namespace
} // namespace Morvane
