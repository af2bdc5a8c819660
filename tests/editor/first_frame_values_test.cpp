#include "ControlText.h"
#include "SkarnFxVst3.h"
#include "TestImages.h"

#include "editor/controls/IMvHostInfoText.h"
#include "parameters/ParameterTable.h"
#include "platform/igraphics/IBitmapControl.h"
#include "platform/igraphics/IGraphics.h"
#include "platform/igraphics/ITextControl.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <map>
#include <memory>
#include <string>
#include <vector>

namespace Morvane::Testing {
namespace {

using ::testing::AnyOfArray;
using ::testing::Not;

// The texts the plug-in writes from the running values.
constexpr std::pair<const char*, ITextControl * EditorControls::*> kFeedbackTexts[] = {
    {"balance", &EditorControls::BalanceText},
    {"cutoff", &EditorControls::CutoffText},
    {"transition", &EditorControls::TransitionText},
    {"ring waveform", &EditorControls::RingWaveformText},
    {"reduced rate", &EditorControls::SampleRateText},
    {"bit depth", &EditorControls::BitDepthText},
    {"gate level", &EditorControls::GateLevelText},
    {"interpolation", &EditorControls::InterpolationText},
    {"shaper waveform", &EditorControls::ShaperWaveformText},
    {"shaper mode", &EditorControls::ShaperModeText},
    {"bass gain", &EditorControls::BassGainText},
    {"mid gain", &EditorControls::MidGainText},
    {"high gain", &EditorControls::HighGainText},
    {"sweep", &EditorControls::SweepFrequencyText},
};

// What the section builders put into those texts before any value.
const std::vector<std::string> kPlaceholders = {"cutoff",    "transition",    "filter balance text",
                                                "ring form", "interpolation", "shaper mode",
                                                "shape",     "freq.",         "64 bit",
                                                "44100 Hz",  "-oo dB",        "0.0 dB"};

struct Releaser {
    void operator()(IPlugVST3* plug) const { plug->release(); }
};

// An instance as a host makes one: the adapter is created, initialized and
// set up for processing at the host's rate, before anything draws.
class Instance {
public:
    explicit Instance(double rate) : vst((UseModuleImages(), SkarnTest::NewSkarnFxVst3())), fx(SkarnTest::CoreOf(*vst))
    {
        vst->initialize(nullptr);
        SetRate(rate);
    }
    ~Instance() { vst->terminate(); }

    void SetRate(double rate)
    {
        Steinberg::Vst::ProcessSetup setup{Steinberg::Vst::kRealtime, Steinberg::Vst::kSample64, 512, rate};
        vst->setupProcessing(setup);
    }

    const EditorControls& Controls() const { return fx.Editor().Controls(); }

    // Every feedback text, the channel mode's tooltip and the info line.
    std::map<std::string, std::string> Texts() const
    {
        std::map<std::string, std::string> texts;
        for (const auto& [name, member] : kFeedbackTexts) texts[name] = TextOf(*(Controls().*member));
        texts["channel mode tooltip"] = TooltipOf(*Controls().InputModeSwitch);
        texts["info line"] = TextOf(*Controls().HostInfoTextControl);
        return texts;
    }

    std::unique_ptr<IPlugVST3, Releaser> vst;
    SkarnFx& fx;
};

std::string InfoLine(const char* rate)
{
    return std::string("SAMPLE RATE: ") + rate + " Hz    TEMPO:   0.000 BPM";
}

class FreshEditor : public ::testing::TestWithParam<double> {};

// What the first frame shows is what the feedback writes for the running
// values: every parameter moved away by the host and back leaves every text
// as it was.
TEST_P(FreshEditor, ShowsTheRunningProgramInEveryFeedbackText)
{
    Instance fresh(GetParam());
    const std::map<std::string, std::string> first = fresh.Texts();
    for (const auto& [name, text] : first) {
        SCOPED_TRACE(name);
        EXPECT_FALSE(text.empty());
        EXPECT_THAT(text, Not(AnyOfArray(kPlaceholders)));
    }

    for (int id = 0; id < kParameterCount; ++id) {
        // The sweep takes its cutoff's limits from the rate when it moves, so
        // moving it at another rate than the first changes what it runs at.
        if (id == Param::kDumpExpand) continue;
        const double value = fresh.fx.GetParam(id)->GetNormalized();
        fresh.fx.SetParameterFromHost(id, value < 0.5 ? 1.0 : 0.0);
        fresh.fx.SetParameterFromHost(id, value);
    }
    EXPECT_EQ(fresh.Texts(), first);
}

TEST_P(FreshEditor, ShowsTheHostRateInTheRateTexts)
{
    Instance fresh(GetParam());
    const std::map<std::string, std::string> texts = fresh.Texts();
    if (GetParam() == 48000.0) {
        EXPECT_EQ(texts.at("reduced rate"), "48000Hz");
        EXPECT_EQ(texts.at("info line"), InfoLine("48000.00"));
    } else {
        EXPECT_EQ(texts.at("reduced rate"), "44100Hz");
        EXPECT_EQ(texts.at("info line"), InfoLine("44100.00"));
    }
}

INSTANTIATE_TEST_SUITE_P(HostRates, FreshEditor, ::testing::Values(44100.0, 48000.0),
                         [](const auto& info) { return std::to_string(static_cast<int>(info.param)) + "Hz"; });

// A rate change while the editor shows rewrites and marks the texts that show
// a rate: they then read as in an instance started at the new rate.
TEST(EditorAtARateChange, RewritesAndMarksTheRateTexts)
{
    Instance instance(44100.0);
    IGraphics& graphics = *instance.fx.EditorGraphics();
    for (int i = 0; i < graphics.NControls(); ++i) graphics.GetControl(i)->TakeDirty();

    instance.SetRate(96000.0);

    const EditorControls& c = instance.Controls();
    EXPECT_EQ(TextOf(*c.SampleRateText), "96000Hz");
    EXPECT_EQ(TextOf(*c.HostInfoTextControl), InfoLine("96000.00"));
    EXPECT_TRUE(c.SampleRateText->IsDirty());
    EXPECT_TRUE(c.HostInfoTextControl->IsDirty());
    EXPECT_EQ(instance.Texts(), Instance(96000.0).Texts());
}

} // namespace
} // namespace Morvane::Testing
