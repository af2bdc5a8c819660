#include "InProcessPlugin.h"
#include "ProcessCall.h"
#include "editor/EditorShell.h"
#include "parameters/ParameterTable.h"
#include "platform/igraphics/ITextControl.h"
#include "plugin/SkarnFx.h"

#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

namespace {

using namespace SkarnTest;

constexpr int kBlock = 256;
constexpr int kBlocks = 8;

std::string SweepText(InProcessPlugin& plugin)
{
    char text[ITextControl::kTextSize];
    plugin.Instance().Editor().Controls().SweepFrequencyText->GetText(text, sizeof text);
    return text;
}

// kBlocks blocks of a low sine, where a high-pass near 10 or 20 Hz acts.
std::vector<float> Render(InProcessPlugin& plugin, double rate)
{
    std::vector<float> in[2], out[2], all;
    for (int c = 0; c < 2; ++c) {
        in[c].resize(kBlock);
        out[c].resize(kBlock);
    }
    for (int b = 0; b < kBlocks; ++b) {
        for (int i = 0; i < kBlock; ++i) {
            const double t = (b * kBlock + i) / rate;
            in[0][i] = static_cast<float>(0.5 * std::sin(2.0 * M_PI * 15.0 * t));
            in[1][i] = static_cast<float>(0.5 * std::sin(2.0 * M_PI * 25.0 * t));
        }
        const float* ins[2] = {in[0].data(), in[1].data()};
        float* outs[2] = {out[0].data(), out[1].data()};
        ProcessCall<float> call(ins, outs, kBlock);
        EXPECT_EQ(call.WithContext(rate, 120.0).Run(&plugin.Processor()), Steinberg::kResultOk);
        for (int c = 0; c < 2; ++c) all.insert(all.end(), out[c].begin(), out[c].end());
    }
    return all;
}

// A fresh instance set up at a rate shows and runs the sweep's setting at that
// rate, as one whose sweep the host sets after the set-up.
class SweepAtHostRate : public ::testing::TestWithParam<double> {};

TEST_P(SweepAtHostRate, FreshInstanceMatchesOneSetAfterSetup)
{
    const double rate = GetParam();
    InProcessPlugin fresh(rate, kBlock);
    InProcessPlugin set(rate, kBlock);
    const double value = set.Controller().getParamNormalized(Morvane::Param::kDumpExpand);
    ASSERT_EQ(set.Controller().setParamNormalized(Morvane::Param::kDumpExpand, value), Steinberg::kResultOk);

    EXPECT_EQ(SweepText(fresh), SweepText(set));
    const std::vector<float> a = Render(fresh, rate);
    const std::vector<float> b = Render(set, rate);
    ASSERT_EQ(a.size(), b.size());
    std::size_t differing = 0;
    for (std::size_t i = 0; i < a.size(); ++i) differing += a[i] != b[i];
    EXPECT_EQ(differing, 0u);
}

INSTANTIATE_TEST_SUITE_P(Rates, SweepAtHostRate, ::testing::Values(22050.0, 44100.0, 48000.0, 96000.0));

// Above the rate that holds the cutoffs in range, the sweep's midpoint is the
// high-pass at the bottom of its range.
TEST(SweepAtHostRate, MidpointAt48kHzIsTheLowestHighPass)
{
    InProcessPlugin plugin(48000.0, kBlock);
    EXPECT_EQ(SweepText(plugin), "10 Hz (HP)");
}

} // namespace
