#include "ControlText.h"
#include "EditorWindowFixture.h"
#include "ProcessCall.h"
#include "editor/curve/IMvDistortionCurveEditor.h"
#include "editor/menus/IMvSkarnPresetMenu.h"
#include "parameters/ParameterTable.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <vector>

namespace Morvane::Testing {
namespace {

using namespace Steinberg;
using namespace Steinberg::Vst;

// Four whole periods of a 441 Hz sine per block, so that in a steady state
// every block renders the same samples.
constexpr int kFrames = 400;
constexpr double kFrequency = 441.0;

// The editor in a window, used with real pointer input while the host
// renders audio through the plug-in's process call between events.
class SectionsInAWindow : public EditorWindowFixture {
protected:
    void SetUp() override
    {
        EditorWindowFixture::SetUp();
        if (HasFatalFailure()) return;
        vst->setActive(true);
        vst->setProcessing(true);
        // The first program in every unit, with a driven distortion, so the
        // curve shapes what is heard.
        fx->RecallPreset(0);
        vst->setParamNormalized(Param::kBypassFX, 0.0);
        vst->setParamNormalized(Param::kDryWet, 1.0);
        vst->setParamNormalized(Param::kDistortionOnOff, 1.0);
        vst->setParamNormalized(Param::kDistortion, 0.8);
        Attach();
    }
    void TearDown() override
    {
        vst->setProcessing(false);
        vst->setActive(false);
        EditorWindowFixture::TearDown();
    }

    // The host renders blocks until the output has settled; returns the last.
    std::vector<double> Render(int blocks = 40)
    {
        std::vector<double> outLeft(kFrames);
        for (int b = 0; b < blocks; ++b) {
            std::vector<double> left(kFrames), right(kFrames), outRight(kFrames);
            for (int i = 0; i < kFrames; ++i)
                left[i] = right[i] = 0.7 * std::sin(2.0 * M_PI * kFrequency * i / 44100.0);
            const double* ins[2] = {left.data(), right.data()};
            double* outs[2] = {outLeft.data(), outRight.data()};
            SkarnTest::ProcessCall<double>(ins, outs, kFrames).Run(vst);
            SkarnTest::TurnOnce(loop);
        }
        return outLeft;
    }

    static double LargestDifference(const std::vector<double>& a, const std::vector<double>& b)
    {
        double largest = 0.0;
        for (std::size_t i = 0; i < a.size() && i < b.size(); ++i) largest = std::max(largest, std::fabs(a[i] - b[i]));
        return largest;
    }
};

TEST_F(SectionsInAWindow, ACurveDrawnByADragChangesTheRenderedSound)
{
    const std::vector<double> before = Render();
    EXPECT_LT(LargestDifference(before, Render(4)), 0.01) << "the output is steady";

    // Down the draw area from its top left to its bottom right: the curve
    // falls where it rose.
    const IRect& inner = Controls().CurveDrawArea->InnerRect();
    host->MoveTo(inner.L, inner.T);
    host->Sync();
    SkarnTest::TurnOnce(loop);
    host->Press(1);
    for (int step = 1; step <= 32; ++step) {
        host->MoveTo(inner.L + (inner.W() - 1) * step / 32, inner.T + (inner.H() - 1) * step / 32);
        SkarnTest::TurnOnce(loop);
    }
    host->Release(1);
    // The whole drag has reached the editor once the area has let go and the
    // curve it draws falls where it rose.
    ASSERT_TRUE(loop.RunUntil([&] {
        const DistortionCurve* drawn = fx->Distortion().preview.distortion.currentCurve;
        return Graphics().CapturedControl() == nullptr && drawn && drawn->points.data[0] > 0.5 &&
               drawn->points.data[511] < -0.5;
    })) << "the drag never reached the editor";

    const std::vector<double> after = Render();
    EXPECT_GT(LargestDifference(before, after), 0.1);
    const DistortionCurve* audio = fx->Distortion().audio.distortion.currentCurve;
    ASSERT_NE(audio, nullptr);
    EXPECT_GT(audio->points.data[0], 0.5) << "the audio chain plays the drawn curve";
    EXPECT_LT(audio->points.data[511], -0.5);
}

TEST_F(SectionsInAWindow, ADistortionTypeChosenFromItsMenuChangesTheRenderedSound)
{
    const std::vector<double> before = Render();
    const auto& menu = *Controls().DistortionTypeMenuControl;
    host->Click(CentreX(menu), CentreY(menu));
    ASSERT_TRUE(loop.RunUntil([&] { return Graphics().ModalActive(); }));
    IRect item;
    ASSERT_TRUE(Graphics().PopupItemRect(0, 5, item));
    host->MoveTo((item.L + item.R) / 2, (item.T + item.B) / 2);
    host->Sync();
    SkarnTest::TurnOnce(loop);
    host->Click((item.L + item.R) / 2, (item.T + item.B) / 2);
    ASSERT_TRUE(loop.RunUntil([&] { return !Graphics().ModalActive(); }));

    EXPECT_TRUE(loop.RunUntil([&] { return fx->CurrentDistortionType() == 5; }));
    EXPECT_DOUBLE_EQ(fx->GetParam(Param::kDistortionType)->GetNormalized(), 5.0 / 41.0);
    const std::vector<double> after = Render();
    EXPECT_GT(LargestDifference(before, after), 0.05);
}

} // namespace
} // namespace Morvane::Testing
