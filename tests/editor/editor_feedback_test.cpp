/*
 * Tests how a host parameter change reaches the editor's controls. For every parameter, a
 * parameterized test snapshots each control's text, tooltip, grey state, dirty mark, value, curve
 * trace mode and first column, sets the parameter from the host, and takes a second snapshot. The
 * set of changed controls must equal the controls bound to the parameter plus those named in the
 * AllParameters table or the fixed map. The output peaks must reset exactly when the table says
 * so. ClearMarks must run after the peaks are made and before the first snapshot, so that a
 * refresh shows up as a change. Further tests check text formats, the channel mode tooltip,
 * greying, the deferred peak reset, and parameter 55 in each plugin format.
 */
#include "ControlText.h"
#include "InstanceFixture.h"

#include "editor/curve/IMvDistortionCurveEditor.h"
#include "editor/menus/IMvFilterUnitMenu.h"
#include "parameters/ParameterTable.h"
#include "platform/igraphics/IKnobMultiControl.h"
#include "platform/igraphics/ITextControl.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <map>
#include <set>
#include <string>
#include <vector>

namespace Morvane::Testing {
namespace {

// What a parameter change may touch on one control.
struct ControlState {
    std::string text;
    std::string tooltip;
    bool grey = false;
    bool dirty = false;
    double value = 0.0;
    // The defaults stay in place for controls that are not curve editors.
    int traceMode = -1;
    double firstColumn = 0.0;

    // The defaulted equality compares every field, so a change in any one of them counts as a
    // touch.
    bool operator==(const ControlState&) const = default;
};

// Written into both curve displays before the change, so a refresh that sets the trace mode or
// rewrites column 0 shows as a difference.
constexpr int kTraceSentinel = 7;
constexpr double kColumnSentinel = 9.0;

// The controls, besides those bound to it, that a change of each parameter
// touches, and how: its feedback text, tooltip, grey state, dirty mark, the
// curve displays' trace mode (-1: not touched) and whether the peaks reset.
struct FeedbackCase {
    int id;
    double value;
    // Pointers to members of EditorControls, resolved against Controls() when the test runs.
    std::vector<ITextControl * EditorControls::*> texts;
    int traceMode;
    bool peaksReset;
    int alsoChanges = -1; // a parameter the change sets in turn
};

using C = EditorControls;

class EditorFeedback : public InstanceFixture, public ::testing::WithParamInterface<FeedbackCase> {
protected:
    // Text is read only from text controls, and trace mode and column only from curve editors.
    ControlState StateOf(const IControl& control) const
    {
        ControlState s;
        if (const auto* text = dynamic_cast<const ITextControl*>(&control)) s.text = TextOf(*text);
        s.tooltip = TooltipOf(control);
        s.grey = control.IsGrayed();
        s.dirty = control.IsDirty();
        s.value = control.Value();
        if (const auto* display = dynamic_cast<const IMvDistortionCurveEditor*>(&control)) {
            s.traceMode = display->TraceMode();
            s.firstColumn = display->Column(0);
        }
        return s;
    }

    std::vector<ControlState> Snapshot() const
    {
        std::vector<ControlState> states;
        for (int i = 0; i < graphics.NControls(); ++i) states.push_back(StateOf(*graphics.GetControl(i)));
        return states;
    }

    // Marks that show whether a change touched a control.
    void ClearMarks()
    {
        // TakeDirty clears each dirty mark, so a mark seen afterwards was set by the change.
        for (int i = 0; i < graphics.NControls(); ++i) graphics.GetControl(i)->TakeDirty();
        for (IMvDistortionCurveEditor* display : {Controls().CurveDrawArea, Controls().CurveSignalPreview}) {
            display->SetTraceMode(kTraceSentinel);
            display->SetColumn(0, kColumnSentinel);
        }
    }

    // Output peaks above 0, from a loud block.
    void MakePeaks()
    {
        SetRunning(true);
        // Four loud 440 Hz blocks at amplitude 0.9 leave the output peaks above zero.
        for (int i = 0; i < 4; ++i) ProcessSine(440.0, 0.9);
        SetRunning(false);
    }

    int IndexOf(const IControl* control) const
    {
        for (int i = 0; i < graphics.NControls(); ++i)
            if (graphics.GetControl(i) == control) return i;
        // A control that is not found gives -1. That value would enter the expected set and make
        // the comparison fail.
        return -1;
    }
};

TEST_P(EditorFeedback, AHostChangeTouchesExactlyTheNamedControls)
{
    const FeedbackCase& c = GetParam();
    // Tempo sync derives the phaser rate from this tempo, which is why kPhaserTempoSync also
    // changes kPhaserRate.
    fx->SetHostTempo(120.0); // a host's tempo, for tempo sync to set the rate from
    MakePeaks();
    ASSERT_GT(fx->PeakLeft(), 0.0);
    ClearMarks();
    const std::vector<ControlState> before = Snapshot();

    fx->SetParameterFromHost(c.id, c.value);

    std::set<int> expected;
    // Controls bound to the parameter itself, or to the one it sets in turn, are expected to
    // change.
    for (int i = 0; i < graphics.NControls(); ++i)
        if (const int bound = graphics.GetControl(i)->ParamIdx();
            bound >= 0 && (bound == c.id || bound == c.alsoChanges))
            expected.insert(i);
    for (auto member : c.texts) expected.insert(IndexOf(Controls().*member));
    // These controls show another parameter's state through a tooltip, a menu face or grey state,
    // so they change without being bound to it.
    const std::map<int, const IControl*> named = {
        {Param::kInputMode, Controls().InputModeSwitch},    {Param::kFilterMode1, Controls().Filter1TypeMenu},
        {Param::kFilterMode2, Controls().Filter2TypeMenu},  {Param::kPhaserTempoSync, Controls().PhaserRateKnob},
        {Param::kLimiterMode, Controls().LimiterLevelKnob},
    };
    if (auto it = named.find(c.id); it != named.end()) expected.insert(IndexOf(it->second));
    // Both curve displays are expected to change whenever the case names a trace mode.
    if (c.traceMode >= 0) {
        expected.insert(IndexOf(Controls().CurveDrawArea));
        expected.insert(IndexOf(Controls().CurveSignalPreview));
    }

    const std::vector<ControlState> after = Snapshot();
    std::set<int> touched;
    for (int i = 0; i < graphics.NControls(); ++i)
        if (!(before[static_cast<std::size_t>(i)] == after[static_cast<std::size_t>(i)])) touched.insert(i);
    EXPECT_EQ(touched, expected);

    for (auto member : c.texts) {
        SCOPED_TRACE(TextOf(*(Controls().*member)));
        // Each listed text control must be dirty even if its text came out the same, as for the
        // shaper mode text.
        EXPECT_TRUE(after[static_cast<std::size_t>(IndexOf(Controls().*member))].dirty);
    }
    if (c.traceMode >= 0) {
        EXPECT_EQ(Controls().CurveDrawArea->TraceMode(), c.traceMode);
        EXPECT_EQ(Controls().CurveSignalPreview->TraceMode(), c.traceMode);
    }
    // Peaks are exactly zero only when the case expects a reset.
    EXPECT_EQ(fx->PeakLeft() == 0.0 && fx->PeakRight() == 0.0, c.peaksReset);
}

std::vector<FeedbackCase> AllParameters()
{
    std::vector<FeedbackCase> cases;
    // Every parameter starts at 0.5, with no texts, no trace mode and no peak reset, so unlisted
    // parameters may touch only their bound controls.
    for (int id = 0; id < kParameterCount; ++id) cases.push_back({id, 0.5, {}, -1, false});
    // Cases are indexed by parameter id.
    auto at = [&](int id) -> FeedbackCase& { return cases[static_cast<std::size_t>(id)]; };
    at(Param::kFilterBalance).texts = {&C::BalanceText};
    at(Param::kFilterCutoff).texts = {&C::CutoffText};
    at(Param::kFilterTransition).texts = {&C::TransitionText};
    at(Param::kRingModulationWaveForm).texts = {&C::RingWaveformText};
    // Tempo sync sets the phaser rate from the host's tempo.
    at(Param::kPhaserTempoSync).alsoChanges = Param::kPhaserRate;
    at(Param::kSampleRate).texts = {&C::SampleRateText};
    at(Param::kQuantization).texts = {&C::BitDepthText};
    at(Param::kGate).texts = {&C::GateLevelText};
    at(Param::kDistortion).traceMode = 0;
    at(Param::kDistortionType).traceMode = 0;
    at(Param::kDistortionInterpMode).texts = {&C::InterpolationText};
    at(Param::kDistortionInterpMode).traceMode = 0;
    // The dynamic shaper parameters refresh the displays in trace mode 1, and the distortion
    // parameters in trace mode 0.
    for (int id : {Param::kDynShaper, Param::kDynShaperInvert, Param::kDynShaperPosNegBoth}) at(id).traceMode = 1;
    // The mode text is written again with the mode it already shows.
    at(Param::kDynShaperType).texts = {&C::ShaperWaveformText};
    at(Param::kDynShaperType).traceMode = 1;
    at(Param::kDynShaperMode).texts = {&C::ShaperModeText};
    at(Param::kDynShaperMode).traceMode = 1;
    at(Param::kBassAmount).texts = {&C::BassGainText};
    at(Param::kMidAmount).texts = {&C::MidGainText};
    at(Param::kHighAmount).texts = {&C::HighGainText};
    at(Param::kDumpExpand).texts = {&C::SweepFrequencyText};
    // The first program has these at 0.5: its texts show already.
    for (int id : {Param::kBassAmount, Param::kMidAmount, Param::kHighAmount, Param::kDumpExpand}) at(id).value = 0.75;
    at(Param::kLimiterMode).value = 0.0; // limiter off: its level knob greys
    at(Param::kLimiterMode).peaksReset = true;
    at(Param::kVolume).peaksReset = true;
    // Reserved parameter 55 refreshes both displays in trace mode 0.
    at(55).traceMode = 0;
    return cases;
}

INSTANTIATE_TEST_SUITE_P(EveryParameter, EditorFeedback, ::testing::ValuesIn(AllParameters()),
                         [](const auto& info) { return "Id" + std::to_string(info.param.id); });

// ---- the texts for particular values

struct TextCase {
    int id;
    double value;
    ITextControl* EditorControls::*text;
    const char* expected;
};

class FeedbackTexts : public InstanceFixture, public ::testing::WithParamInterface<TextCase> {};

TEST_P(FeedbackTexts, ShowTheValueInTheirFormat)
{
    const TextCase& c = GetParam();
    fx->SetParameterFromHost(c.id, c.value);
    EXPECT_EQ(TextOf(*(Controls().*c.text)), c.expected);
}

// Each case sets one parameter and reads one text. In the sample rate cases, 0.0 gives m = 2 and
// 44100 × 2 / 4096 = 21.5, shown as 21Hz. The balance shows 1 - v before v.
INSTANTIATE_TEST_SUITE_P(
    Table, FeedbackTexts,
    ::testing::Values(TextCase{Param::kFilterBalance, 0.25, &C::BalanceText, "75.0% / 25.0%"},
                      TextCase{Param::kFilterBalance, 0.0, &C::BalanceText, "100.0% / 0.0%"},
                      TextCase{Param::kFilterTransition, 0.0, &C::TransitionText, "Slow"},
                      TextCase{Param::kFilterTransition, 0.5, &C::TransitionText, "Medium"},
                      TextCase{Param::kFilterTransition, 1.0, &C::TransitionText, "Fast"},
                      TextCase{Param::kRingModulationWaveForm, 0.0, &C::RingWaveformText, "Sine"},
                      TextCase{Param::kRingModulationWaveForm, 0.25, &C::RingWaveformText, "Pulse"},
                      TextCase{Param::kRingModulationWaveForm, 0.5, &C::RingWaveformText, "Saw"},
                      TextCase{Param::kRingModulationWaveForm, 0.75, &C::RingWaveformText, "Sine2"},
                      TextCase{Param::kRingModulationWaveForm, 1.0, &C::RingWaveformText, "Sine3"},
                      // The reducer holds 4096 frames at 44100 Hz: m = max(2, trunc(4096 f)).
                      TextCase{Param::kSampleRate, 1.0, &C::SampleRateText, "44100Hz"},
                      TextCase{Param::kSampleRate, 0.0, &C::SampleRateText, "21Hz"},
                      TextCase{Param::kQuantization, 1.0, &C::BitDepthText, "64.0bit"},
                      TextCase{Param::kQuantization, 0.0, &C::BitDepthText, "1.0bit"},
                      TextCase{Param::kGate, 0.0, &C::GateLevelText, "-oodB"},
                      TextCase{Param::kGate, 0.5, &C::GateLevelText, "-24.1dB"},
                      TextCase{Param::kDistortionInterpMode, 0.0, &C::InterpolationText, "[no interpolation]"},
                      TextCase{Param::kDistortionInterpMode, 0.5, &C::InterpolationText, "[linear interpolation]"},
                      TextCase{Param::kDistortionInterpMode, 1.0, &C::InterpolationText, "[cosine interpolation]"},
                      TextCase{Param::kDynShaperType, 0.0, &C::ShaperWaveformText, "Sine"},
                      TextCase{Param::kDynShaperType, 0.5, &C::ShaperWaveformText, "Triangle"},
                      TextCase{Param::kDynShaperType, 1.0, &C::ShaperWaveformText, "Pulse"},
                      TextCase{Param::kDynShaperType, 1.0, &C::ShaperModeText, "Shaper"},
                      TextCase{Param::kDynShaperMode, 0.0, &C::ShaperModeText, "Shaper"},
                      TextCase{Param::kDynShaperMode, 1.0 / 3.0, &C::ShaperModeText, "Sat.Shaper"},
                      TextCase{Param::kDynShaperMode, 2.0 / 3.0, &C::ShaperModeText, "Boost Shaper"},
                      TextCase{Param::kDynShaperMode, 1.0, &C::ShaperModeText, "Boost+Sat.Shaper"},
                      TextCase{Param::kBassAmount, 0.5, &C::BassGainText, "0.0dB"},
                      TextCase{Param::kBassAmount, 1.0, &C::BassGainText, "24.0dB"},
                      TextCase{Param::kMidAmount, 0.0, &C::MidGainText, "-24.0dB"},
                      TextCase{Param::kHighAmount, 0.75, &C::HighGainText, "12.0dB"},
                      // At 44100 Hz the sweep's midpoint is a 20 Hz high-pass; just below it the
                      // low-pass stands at its 21000 Hz limit.
                      TextCase{Param::kDumpExpand, 0.5, &C::SweepFrequencyText, "20 Hz (HP)"},
                      TextCase{Param::kDumpExpand, 0.4999, &C::SweepFrequencyText, "21000 Hz (LP)"}));

TEST_F(EditorFeedback, CutoffAndSweepTextsShowWholeHertz)
{
    fx->SetParameterFromHost(Param::kFilterCutoff, 0.5);
    // The cutoff text shows one decimal place before "Hz".
    EXPECT_THAT(TextOf(*Controls().CutoffText), ::testing::MatchesRegex("[0-9]+\\.[0-9]Hz"));
    fx->SetParameterFromHost(Param::kDumpExpand, 0.75);
    // Above the midpoint the sweep text shows whole hertz marked as a high-pass, and below it as a
    // low-pass.
    EXPECT_THAT(TextOf(*Controls().SweepFrequencyText), ::testing::MatchesRegex("[0-9]+ Hz \\(HP\\)"));
    fx->SetParameterFromHost(Param::kDumpExpand, 0.25);
    EXPECT_THAT(TextOf(*Controls().SweepFrequencyText), ::testing::MatchesRegex("[0-9]+ Hz \\(LP\\)"));
}

TEST_F(EditorFeedback, TheChannelModeSwitchNamesTheModeInItsTooltip)
{
    // 0.5 selects the mono mix, 1.0 selects mono R/R, and 0.0 selects stereo.
    fx->SetParameterFromHost(Param::kInputMode, 0.5);
    EXPECT_EQ(TooltipOf(*Controls().InputModeSwitch), "Input Channel Mode: Mono Mix (L+R)");
    fx->SetParameterFromHost(Param::kInputMode, 1.0);
    EXPECT_EQ(TooltipOf(*Controls().InputModeSwitch), "Input Channel Mode: Mono R/R");
    fx->SetParameterFromHost(Param::kInputMode, 0.0);
    EXPECT_EQ(TooltipOf(*Controls().InputModeSwitch), "Input Channel Mode: Stereo");
}

TEST_F(EditorFeedback, TempoSyncGreysThePhaserRateAndLimiterOffGreysTheThreshold)
{
    // Any nonzero tempo sync value greys the rate knob.
    fx->SetParameterFromHost(Param::kPhaserTempoSync, 0.5);
    EXPECT_TRUE(Controls().PhaserRateKnob->IsGrayed());
    fx->SetParameterFromHost(Param::kPhaserTempoSync, 0.0);
    EXPECT_FALSE(Controls().PhaserRateKnob->IsGrayed());
    fx->SetParameterFromHost(Param::kLimiterMode, 0.0);
    EXPECT_TRUE(Controls().LimiterLevelKnob->IsGrayed());
    fx->SetParameterFromHost(Param::kLimiterMode, 0.25); // still mode 0
    EXPECT_TRUE(Controls().LimiterLevelKnob->IsGrayed());
    fx->SetParameterFromHost(Param::kLimiterMode, 0.5);
    EXPECT_FALSE(Controls().LimiterLevelKnob->IsGrayed());
}

// While the host processes, the audio thread clears the peaks at its next
// block; the reset request waits for it.
TEST_F(EditorFeedback, AVolumeChangeWhileProcessingResetsThePeaksAtTheNextBlock)
{
    SetRunning(true);
    ProcessSine(440.0, 0.9);
    // The volume change requests a reset, but the peaks stay until the audio thread runs another
    // block.
    fx->SetParameterFromHost(Param::kVolume, 0.4);
    EXPECT_GT(fx->PeakLeft(), 0.0);
    // The next block is silent, so it clears the peaks without raising them again.
    ProcessSine(440.0, 0.0);
    EXPECT_EQ(fx->PeakLeft(), 0.0);
    EXPECT_EQ(fx->PeakRight(), 0.0);
    SetRunning(false);
}

// Reserved parameter 55 refreshes the curve previews in the VST 3 module and
// shows nothing in the VST 2 module.
TEST(ReservedParameterFeedback, RefreshesThePreviewsOnlyInTheVst3Module)
{
    UseModuleImages();
    for (EPlugFormat format : {EPlugFormat::VST3, EPlugFormat::VST2}) {
        SCOPED_TRACE(format == EPlugFormat::VST3 ? "VST 3" : "VST 2");
        // Each format builds its own instance rather than using the fixture's.
        SkarnFx fx(IPlugInstanceInfo{format});
        const EditorControls& c = fx.Editor().Controls();
        for (IMvDistortionCurveEditor* display : {c.CurveDrawArea, c.CurveSignalPreview}) {
            display->SetTraceMode(kTraceSentinel);
            // Clears the dirty mark, so IsDirty afterwards shows whether parameter 55 refreshed
            // the display.
            display->TakeDirty();
        }
        fx.SetParameterFromHost(55, 0.5);
        const bool refreshed = format == EPlugFormat::VST3;
        for (const IMvDistortionCurveEditor* display : {c.CurveDrawArea, c.CurveSignalPreview}) {
            // VST 3 sets trace mode 0; VST 2 leaves the sentinel untouched.
            EXPECT_EQ(display->TraceMode(), refreshed ? 0 : kTraceSentinel);
            EXPECT_EQ(display->IsDirty(), refreshed);
        }
    }
}

} // namespace
} // namespace Morvane::Testing
