#include "InstanceFixture.h"

#include "editor/IMvTabButton.h"
#include "editor/about/IMvVuEyeDrawer.h"
#include "editor/scope/IMvWaveDrawer.h"
#include "editor/scope/ScopeControls.h"

#include <algorithm>
#include <atomic>
#include <thread>

using namespace Morvane;
using namespace Morvane::Testing;

namespace {

constexpr std::uint32_t kOutputTrace = 0xFFFAFA;
constexpr std::uint32_t kOutputFill = 0x7F7F7F;

class ScopePlayingTest : public InstanceFixture {
protected:
    ScopePlayingTest()
    {
        fx->RecallPreset(0);
        fx->ShowScopeTab();
        fx->SetShowInput(0.0);
        fx->SetShowOutput(1.0);
        fx->SetDrawMode(0);
    }

    const IMvWaveDrawer& Display() const { return *Controls().ScopeWaveDrawer; }
    void Draw()
    {
        Controls().ScopeWaveDrawer->MarkDirty(false);
        graphics.Redraw();
    }
    // Enough blocks to fill the whole ring at the current zoom, and a few more.
    void FillRing(double frequency)
    {
        const std::uint32_t step = ScopeRing::DecimationStep(fx->Configuration().ScopeZoom(), kRate);
        const int blocks = static_cast<int>(ScopeRing::kPoints * step / kBlock) + 4;
        for (int b = 0; b < blocks; ++b) ProcessSine(frequency, 0.8);
    }
    // Rows of the output trace in column x of the upper lane.
    std::vector<int> TraceRows(int x, std::uint32_t rgb = kOutputTrace)
    {
        std::vector<int> rows;
        const IRect& r = Display().DrawRect();
        for (int y = r.T; y < r.T + r.H() / 2; ++y)
            if ((graphics.PixelAt(x, y) & 0xFFFFFFu) == rgb) rows.push_back(y);
        return rows;
    }
    // Periods the upper lane shows: the trace's rises through the lane centre.
    int CountedPeriods()
    {
        const IRect& r = Display().DrawRect();
        const double centre = r.T + Display().LaneHalfHeight();
        int rises = 0;
        int side = 0; // -1 below the centre, +1 above
        for (int x = r.L + 1; x < r.L + ScopeRing::kPoints; ++x) {
            const std::vector<int> rows = TraceRows(x);
            if (rows.empty()) continue;
            const double mid = (rows.front() + rows.back()) / 2.0;
            if (mid > centre + 8 && side != -1) side = -1;
            if (mid < centre - 8 && side != 1) {
                if (side == -1) ++rises;
                side = 1;
            }
        }
        return rises;
    }
    int ColumnsWithTrace(int from, int to)
    {
        int n = 0;
        for (int x = from; x < to; ++x) n += TraceRows(x).empty() ? 0 : 1;
        return n;
    }
};

TEST_F(ScopePlayingTest, TheTracesHoldAsManyPeriodsAsTheZoomSpans)
{
    const double frequency = 20.0;
    for (double zoom : {100.0, 200.0, 50.0, 500.0}) {
        fx->Configuration().SetScopeZoom(zoom);
        FillRing(frequency);
        Draw();
        const double span = (ScopeRing::kPoints - 1) * ScopeRing::DecimationStep(zoom, kRate) / kRate;
        const double expected = span * frequency;
        EXPECT_NEAR(CountedPeriods(), expected, 1.0) << "zoom " << zoom << " %";
    }
}

TEST_F(ScopePlayingTest, FreezingHoldsThePictureWhileAudioGoesOn)
{
    FillRing(20.0);
    const IRect& d = Display().DrawRect();
    driver.Click(Controls().ScopeFreezeButton->Rect().L + 5, Controls().ScopeFreezeButton->Rect().T + 5);
    Draw();
    std::vector<std::uint32_t> frozen;
    for (int x = d.L; x < d.R; ++x)
        for (int y = d.T; y < d.B; ++y) frozen.push_back(graphics.PixelAt(x, y));
    FillRing(55.0);
    Draw();
    std::size_t k = 0;
    for (int x = d.L; x < d.R; ++x)
        for (int y = d.T; y < d.B; ++y, ++k) ASSERT_EQ(graphics.PixelAt(x, y), frozen[k]) << x << "," << y;

    // Unfreezing leaves a gap of 20 points before the new data.
    driver.Click(Controls().ScopeFreezeButton->Rect().L + 5, Controls().ScopeFreezeButton->Rect().T + 5);
    Draw();
    const int newest = d.L + ScopeRing::kPoints - 1;
    EXPECT_EQ(ColumnsWithTrace(newest - 19, newest + 1), 0) << "the 20 newest points are gaps";
    EXPECT_GT(ColumnsWithTrace(d.L + 1, newest - 20), 400);
    ProcessSine(20.0, 0.8); // 512 frames: 6 or 7 new points after the gap
    Draw();
    EXPECT_GE(ColumnsWithTrace(newest - 6, newest + 1), 6);
    EXPECT_EQ(ColumnsWithTrace(newest - 26, newest - 7), 0);
}

TEST_F(ScopePlayingTest, ShowingTheTabStartsFromGaps)
{
    FillRing(20.0);
    fx->ShowPluginTab();
    fx->ShowScopeTab();
    Draw();
    const IRect& d = Display().DrawRect();
    EXPECT_EQ(ColumnsWithTrace(d.L + 1, d.L + ScopeRing::kPoints), 0);
    for (int b = 0; b < 10; ++b) ProcessSine(20.0, 0.8); // about 60 points
    Draw();
    const int newest = d.L + ScopeRing::kPoints - 1;
    EXPECT_GE(ColumnsWithTrace(newest - 50, newest + 1), 50);
    EXPECT_EQ(ColumnsWithTrace(d.L + 1, newest - 70), 0);
}

TEST_F(ScopePlayingTest, EachDrawModeDrawsAsItSays)
{
    FillRing(20.0);
    const IRect& d = Display().DrawRect();
    const int centre = d.T + 50;
    // Find a column near a positive peak (trace high above the centre).
    Draw();
    int peak = -1;
    for (int x = d.L + 100; x < d.L + 300 && peak < 0; ++x) {
        const std::vector<int> rows = TraceRows(x);
        if (!rows.empty() && rows.front() < centre - 30 && rows.back() < centre - 30) peak = x;
    }
    ASSERT_GE(peak, 0);
    // Mode 0: only the connecting line, nothing between it and the centre.
    EXPECT_TRUE(TraceRows(peak, kOutputFill).empty());
    // Mode 1: fill lines from the centre up to the trace.
    fx->SetDrawMode(1);
    Draw();
    const std::vector<int> fill = TraceRows(peak, kOutputFill);
    ASSERT_FALSE(fill.empty());
    EXPECT_GE(fill.back(), centre - 1);
    // Mode 2: a bar as far below the centre as above it.
    fx->SetDrawMode(2);
    Draw();
    std::vector<int> bar;
    for (int y = d.T; y < d.T + 100; ++y)
        if ((graphics.PixelAt(peak, y) & 0xFFFFFFu) == kOutputTrace) bar.push_back(y);
    ASSERT_FALSE(bar.empty());
    EXPECT_NEAR(centre - bar.front(), bar.back() - centre, 1) << "ends truncated to whole pixels";
}

// The display reads the ring while the audio thread writes it; freezing,
// zooming and switching tabs meanwhile (clean under the thread sanitizer).
TEST_F(ScopePlayingTest, TheScopeDrawsWhileAudioRuns)
{
    std::atomic<bool> stop{false};
    std::thread audio([&] {
        while (!stop.load()) ProcessSine(20.0, 0.8);
    });
    const IRect& freeze = Controls().ScopeFreezeButton->Rect();
    for (int i = 0; i < 60; ++i) {
        if (i % 10 == 0) driver.Click(freeze.L + 5, freeze.T + 5);
        if (i % 15 == 0) driver.Wheel(200, 150, i % 30 == 0 ? 3.0 : -3.0);
        if (i == 31) fx->ShowAboutTab();
        if (i == 35) fx->ShowScopeTab();
        Draw();
    }
    stop = true;
    audio.join();
    EXPECT_FALSE(Controls().ScopeFreezeButton->Frozen()) << "six clicks";
    for (int b = 0; b < 5; ++b) ProcessSine(20.0, 0.8);
    Draw();
    EXPECT_GT(ColumnsWithTrace(Display().DrawRect().L + 1, Display().DrawRect().L + ScopeRing::kPoints), 0);
}

// The red of the left eye where the logo lets it through.
int LeftEyeRed(IGraphics& g)
{
    g.Redraw();
    return static_cast<int>((g.PixelAt(205, 212) >> 16) & 255u);
}

TEST_F(ScopePlayingTest, TheLevelEyesFollowTheInputOnTheAboutTab)
{
    fx->ShowAboutTab();
    for (int b = 0; b < 40; ++b) ProcessSine(440.0, 0.05);
    const int quiet = LeftEyeRed(graphics);
    for (int b = 0; b < 40; ++b) ProcessSine(440.0, 0.9);
    const int loud = LeftEyeRed(graphics);
    EXPECT_GT(loud, quiet + 60);
    for (int b = 0; b < 400; ++b) ProcessSine(440.0, 0.0);
    EXPECT_LT(LeftEyeRed(graphics), loud - 60) << "the eyes fade with the level";

    // On another tab the follower stands still: the eyes keep their colour.
    for (int b = 0; b < 40; ++b) ProcessSine(440.0, 0.9);
    const int before = LeftEyeRed(graphics);
    fx->ShowPluginTab();
    for (int b = 0; b < 400; ++b) ProcessSine(440.0, 0.0);
    fx->ShowAboutTab();
    EXPECT_EQ(LeftEyeRed(graphics), before);
}

} // namespace
