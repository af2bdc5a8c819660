#include "plugin/SkarnFx.h"

#include "editor/EditorControls.h"
#include "editor/controls/CaptionNumber.h"
#include "editor/controls/IMvHostInfoText.h"
#include "editor/curve/IMvDistortionCurveEditor.h"
#include "editor/menus/IMvFilterUnitMenu.h"
#include "parameters/ParameterTable.h"
#include "platform/base/Clamp.h"
#include "platform/igraphics/IGraphics.h"
#include "platform/igraphics/IKnobMultiControl.h"
#include "platform/igraphics/ITextControl.h"

#include <algorithm>
#include <cmath>
#include <cstdio>

namespace {

// Feedback texts are formatted into a buffer of this size (255 characters).
constexpr std::size_t kTextSize = 256;

// A fixed-point number in the C locale, as the captions show them.
struct Number {
    Number(double v, int width, int decimals) { Morvane::FormatCaptionNumber(text, sizeof text, v, width, decimals); }
    char text[64];
};

// Replaces the text only when it differs. The new text is in place before the
// dirty mark, so the redraw that takes the mark draws it.
void SetFeedbackText(ITextControl* control, const char* text)
{
    if (!control || control->TextEquals(text)) return;
    control->SetText(text);
    control->MarkDirty(false);
}

void SetFeedbackText(ITextControl* control, const char* first, const char* second)
{
    char text[kTextSize];
    std::snprintf(text, sizeof text, "%s%s", first, second);
    SetFeedbackText(control, text);
}

const char* ChannelModeName(int mode)
{
    static constexpr const char* kNames[] = {"Stereo", "Inverse Stereo", "Mono Mix (L+R)", "Mono L/L", "Mono R/R"};
    return mode >= 0 && mode < 5 ? kNames[mode] : kNames[0];
}

const char* RingWaveformName(int waveform)
{
    static constexpr const char* kNames[] = {"Sine", "Pulse", "Saw", "Sine2", "Sine3"};
    return waveform >= 0 && waveform < 5 ? kNames[waveform] : kNames[0];
}

const char* InterpolationName(int interpolation)
{
    static constexpr const char* kNames[] = {"[no interpolation]", "[linear interpolation]", "[cosine interpolation]"};
    return interpolation >= 0 && interpolation < 3 ? kNames[interpolation] : "[unknown interpolation]";
}

const char* ShaperWaveformName(int waveform)
{
    static constexpr const char* kNames[] = {"Sine", "Triangle", "Pulse"};
    return waveform >= 0 && waveform < 3 ? kNames[waveform] : kNames[0];
}

const char* ShaperModeName(int mode)
{
    static constexpr const char* kNames[] = {"Shaper", "Sat.Shaper", "Boost Shaper", "Boost+Sat.Shaper"};
    return mode >= 0 && mode < 4 ? kNames[mode] : kNames[0];
}

// The value of a filter design's parameter of that kind: the last one of the
// kind, 0 when it has none.
double DesignParameter(const Dsp::Filter* filter, Dsp::ParamId kind)
{
    if (!filter) return 0.0;
    double value = 0.0;
    const Dsp::Params params = filter->getParams();
    for (int i = 0; i < filter->getNumParams(); ++i)
        if (filter->getParamInfo(i).getId() == kind) value = params[i];
    return value;
}

} // namespace

// Every parameter change ends here, on whatever thread applied it, under the
// plug-in mutex: texts, tooltips, grey states, trace modes and previews are
// written into the controls' fixed storage, nothing is allocated, and the
// editor's timer redraws what was marked. Ids without a row have no feedback
// beyond their controls' values.
void SkarnFx::UpdateEditorForParameter(int id)
{
    using namespace Morvane::Param;
    using Morvane::EditorControls;
    struct Feedback {
        int id;
        void (*show)(SkarnFx& fx, EditorControls& c);
    };
    static constexpr Feedback kFeedback[] = {
        {kInputMode,
         [](SkarnFx& fx, EditorControls& c) {
             if (!c.InputModeSwitch) return;
             char tip[kTextSize];
             std::snprintf(tip, sizeof tip, "Input Channel Mode: %s", ChannelModeName(fx.inputStage.channelMode));
             c.InputModeSwitch->SetTooltipText(tip);
         }},
        {kFilterBalance,
         [](SkarnFx& fx, EditorControls& c) {
             const double b = fx.programValues.Value(kFilterBalance);
             char text[kTextSize];
             std::snprintf(text, sizeof text, "%s%% / %s%%", Number((1.0 - b) * 100.0, 3, 1).text,
                           Number(b * 100.0, 3, 1).text);
             SetFeedbackText(c.BalanceText, text);
         }},
        {kFilterCutoff,
         [](SkarnFx& fx, EditorControls& c) {
             SetFeedbackText(c.CutoffText,
                             Number(DesignParameter(fx.filterUnit.filter1, Dsp::kParamFrequency), 0, 1).text, "Hz");
         }},
        {kFilterMode1,
         [](SkarnFx&, EditorControls& c) {
             if (c.Filter1TypeMenu) c.Filter1TypeMenu->MarkDirty(true);
         }},
        {kFilterMode2,
         [](SkarnFx&, EditorControls& c) {
             if (c.Filter2TypeMenu) c.Filter2TypeMenu->MarkDirty(true);
         }},
        {kFilterTransition,
         [](SkarnFx& fx, EditorControls& c) {
             const int speed = fx.filterUnit.transitionSpeed;
             SetFeedbackText(c.TransitionText, Morvane::FilterUnit::TransitionSpeedName(speed == 0   ? 0
                                                                                        : speed == 1 ? 1
                                                                                                     : 2));
         }},
        {kRingModulationWaveForm,
         [](SkarnFx& fx, EditorControls& c) {
             SetFeedbackText(c.RingWaveformText, RingWaveformName(fx.ringModulator.waveform));
         }},
        {kPhaserTempoSync,
         [](SkarnFx& fx, EditorControls& c) {
             if (c.PhaserRateKnob) c.PhaserRateKnob->SetGrayed(fx.programValues.Value(kPhaserTempoSync) > 0.0);
         }},
        {kSampleRate, [](SkarnFx& fx, EditorControls& c) { fx.ShowReducedSampleRate(c.SampleRateText); }},
        {kQuantization,
         [](SkarnFx& fx, EditorControls& c) {
             SetFeedbackText(c.BitDepthText, Number(fx.distortion.preview.quantizerBits, 2, 1).text, "bit");
         }},
        {kGate,
         [](SkarnFx& fx, EditorControls& c) {
             if (fx.programValues.Value(kGate) > 0.0)
                 SetFeedbackText(c.GateLevelText,
                                 Number(20.0 * std::log10(fx.distortion.preview.gateThreshold), 3, 1).text, "dB");
             else
                 SetFeedbackText(c.GateLevelText, "-oodB");
         }},
        {kDistortion, [](SkarnFx& fx, EditorControls&) { fx.ShowCurvePreviews(); }},
        {kDistortionType,
         [](SkarnFx& fx, EditorControls& c) {
             if (c.InterpolationText) fx.RefreshCurveDisplay();
         }},
        {kDistortionInterpMode,
         [](SkarnFx& fx, EditorControls& c) {
             if (!c.InterpolationText) return;
             const Morvane::DistortionCurve* curve = fx.distortion.preview.distortion.currentCurve;
             SetFeedbackText(c.InterpolationText, InterpolationName(curve ? curve->interpolation : -1));
             fx.ShowCurvePreviews();
         }},
        {kDynShaper, [](SkarnFx& fx, EditorControls&) { fx.ShowShaperPreviews(); }},
        {kDynShaperInvert, [](SkarnFx& fx, EditorControls&) { fx.ShowShaperPreviews(); }},
        {kDynShaperType,
         [](SkarnFx& fx, EditorControls& c) {
             SetFeedbackText(c.ShaperWaveformText, ShaperWaveformName(fx.distortion.preview.shaper.waveform));
             SetFeedbackText(c.ShaperModeText, ShaperModeName(fx.distortion.preview.shaper.mode));
             fx.ShowShaperPreviews();
         }},
        {kDynShaperMode,
         [](SkarnFx& fx, EditorControls& c) {
             SetFeedbackText(c.ShaperModeText, ShaperModeName(fx.distortion.preview.shaper.mode));
             fx.ShowShaperPreviews();
         }},
        {kDynShaperPosNegBoth, [](SkarnFx& fx, EditorControls&) { fx.ShowShaperPreviews(); }},
        {kBassAmount,
         [](SkarnFx& fx, EditorControls& c) {
             SetFeedbackText(c.BassGainText,
                             Number(DesignParameter(&fx.equalizer.lowShelf, Dsp::kParamGain), 3, 1).text, "dB");
         }},
        {kMidAmount,
         [](SkarnFx& fx, EditorControls& c) {
             SetFeedbackText(c.MidGainText,
                             Number(DesignParameter(&fx.equalizer.bandShelf, Dsp::kParamGain), 3, 1).text, "dB");
         }},
        {kHighAmount,
         [](SkarnFx& fx, EditorControls& c) {
             SetFeedbackText(c.HighGainText,
                             Number(DesignParameter(&fx.equalizer.highShelf, Dsp::kParamGain), 3, 1).text, "dB");
         }},
        {kDumpExpand,
         [](SkarnFx& fx, EditorControls& c) {
             char text[kTextSize];
             std::snprintf(text, sizeof text, "%d Hz (%s)", Morvane::SafeToInt(fx.sweep.ActiveCutoff()),
                           fx.sweep.HighPassActive() ? "HP" : "LP");
             SetFeedbackText(c.SweepFrequencyText, text);
         }},
        {kLimiterMode,
         [](SkarnFx& fx, EditorControls& c) {
             if (c.LimiterLevelKnob) c.LimiterLevelKnob->SetGrayed(!fx.outputLimiter.IsOn());
             fx.ResetPeaksFromEditor();
         }},
        {kVolume, [](SkarnFx& fx, EditorControls&) { fx.ResetPeaksFromEditor(); }},
        // The VST 2 module leaves it without feedback.
        {kPreviewRefresh,
         [](SkarnFx& fx, EditorControls&) {
             if (fx.GetFormat() == EPlugFormat::VST3) fx.ShowCurvePreviews();
         }},
    };

    IGraphics* graphics = EditorGraphics();
    if (!graphics) return;
    for (const Feedback& feedback : kFeedback) {
        if (feedback.id != id) continue;
        feedback.show(*this, editorShell.Controls());
        break;
    }
    if (const IParam* param = GetParam(id)) graphics->ApplyParameterToControls(id, param->Value(), false);
}

// The texts that show a rate in Hz, and the info line, after the host
// changed the sample rate; the caller holds the mutex.
void SkarnFx::ShowStreamRate()
{
    using namespace Morvane::Param;
    if (!EditorGraphics()) return;
    for (int id : {kSampleRate, kFilterCutoff, kDumpExpand}) UpdateEditorForParameter(id);
    if (IMvHostInfoText* info = editorShell.Controls().HostInfoTextControl) info->SetInfo(GetSampleRate(), HostTempo());
}

// "%dHz" of the rate the reducer keeps: m of its n hold frames at the rate r.
void SkarnFx::ShowReducedSampleRate(ITextControl* text)
{
    const Morvane::SmpRateConverter& reducer = distortion.preview.rateConverter;
    const int n = reducer.HoldFrames();
    const double kept = std::max(2.0, std::trunc(n * reducer.factor));
    const double rate = n > 0 ? kept / n * reducer.sampleRate : reducer.sampleRate;
    char number[32];
    std::snprintf(number, sizeof number, "%d", Morvane::SafeToInt(rate));
    SetFeedbackText(text, number, "Hz");
}

// The curve's previews again, both curve displays showing the curve in front.
void SkarnFx::ShowCurvePreviews()
{
    RenderCurvePreviews();
    ShowTraceInFront(0);
}

// The dynamic shaper's previews again, in front on both curve displays.
void SkarnFx::ShowShaperPreviews()
{
    RenderShaperPreviews();
    ShowTraceInFront(1);
}

void SkarnFx::ShowTraceInFront(int traceMode)
{
    Morvane::EditorControls& c = editorShell.Controls();
    for (Morvane::IMvDistortionCurveEditor* display : {c.CurveDrawArea, c.CurveSignalPreview}) {
        if (!display) continue;
        display->SetTraceMode(traceMode);
        display->MarkDirty(true);
    }
}

// While the host processes, the audio thread clears the peaks at its next
// block; otherwise they are cleared at once.
void SkarnFx::ResetPeaksFromEditor()
{
    if (IsProcessing()) {
        RequestPeakReset();
        return;
    }
    ClearPeaks();
}
