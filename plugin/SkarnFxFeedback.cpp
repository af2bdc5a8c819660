#include "plugin/SkarnFx.h"

#include "editor/EditorControls.h"
#include "editor/controls/CaptionNumber.h"
#include "editor/curve/IMvDistortionCurveEditor.h"
#include "editor/menus/IMvFilterUnitMenu.h"
#include "editor/sections/ParamIds.h"
#include "platform/base/Clamp.h"
#include "platform/igraphics/IGraphics.h"
#include "platform/igraphics/IKnobMultiControl.h"
#include "platform/igraphics/ITextControl.h"
#include "plugin/ParameterTable.h"

#include <algorithm>
#include <cmath>
#include <cstdio>

namespace {

// The editor names the parameter ids on its own; they must be the table's.
constexpr int kEditorIds[][2] = {
    {Morvane::EditorParam::kInputVolume, Morvane::Param::kInputVolume},
    {Morvane::EditorParam::kInputDCOffset, Morvane::Param::kInputDCOffset},
    {Morvane::EditorParam::kInputSaturation, Morvane::Param::kInputSaturation},
    {Morvane::EditorParam::kInputMode, Morvane::Param::kInputMode},
    {Morvane::EditorParam::kFilterOnOff, Morvane::Param::kFilterOnOff},
    {Morvane::EditorParam::kFilterInputDrive, Morvane::Param::kFilterInputDrive},
    {Morvane::EditorParam::kFilterBalance, Morvane::Param::kFilterType},
    {Morvane::EditorParam::kFilterCutoff, Morvane::Param::kFilterCutoff},
    {Morvane::EditorParam::kFilterResonance, Morvane::Param::kFilterResonance},
    {Morvane::EditorParam::kFilterMode1, Morvane::Param::kFilterMode1},
    {Morvane::EditorParam::kFilterMode2, Morvane::Param::kFilterMode2},
    {Morvane::EditorParam::kFilterTransition, Morvane::Param::kFilterTransition},
    {Morvane::EditorParam::kModulationOnOff, Morvane::Param::kModulationOnOff},
    {Morvane::EditorParam::kRingModulationAmount, Morvane::Param::kRingModulationAmount},
    {Morvane::EditorParam::kRingModulationFrequency, Morvane::Param::kRingModulationFrequency},
    {Morvane::EditorParam::kRingModulationWaveForm, Morvane::Param::kRingModulationWaveForm},
    {Morvane::EditorParam::kPhaserDepth, Morvane::Param::kPhaserDepth},
    {Morvane::EditorParam::kPhaserFeedback, Morvane::Param::kPhaserFeedback},
    {Morvane::EditorParam::kPhaserRate, Morvane::Param::kPhaserRate},
    {Morvane::EditorParam::kPhaserTempoSync, Morvane::Param::kPhaserTempoSync},
    {Morvane::EditorParam::kSampleRate, Morvane::Param::kSampleRate},
    {Morvane::EditorParam::kQuantization, Morvane::Param::kQuantization},
    {Morvane::EditorParam::kGate, Morvane::Param::kGate},
    {Morvane::EditorParam::kDistortion, Morvane::Param::kDistortion},
    {Morvane::EditorParam::kDistortionType, Morvane::Param::kDistortionType},
    {Morvane::EditorParam::kDistortionLoudness, Morvane::Param::kDistortionLoudness},
    {Morvane::EditorParam::kDistortionInterpMode, Morvane::Param::kDistortionInterpMode},
    {Morvane::EditorParam::kDistortionOnOff, Morvane::Param::kDistortionOnOff},
    {Morvane::EditorParam::kDynShaper, Morvane::Param::kDynShaper},
    {Morvane::EditorParam::kDynShaperInvert, Morvane::Param::kDynShaperInvert},
    {Morvane::EditorParam::kDynShaperType, Morvane::Param::kDynShaperType},
    {Morvane::EditorParam::kDynShaperMode, Morvane::Param::kDynShaperMode},
    {Morvane::EditorParam::kDynShaperPosNegBoth, Morvane::Param::kDynShaperPosNegBoth},
    {Morvane::EditorParam::kBassAmount, Morvane::Param::kBassAmount},
    {Morvane::EditorParam::kMidAmount, Morvane::Param::kMidAmount},
    {Morvane::EditorParam::kHighAmount, Morvane::Param::kHighAmount},
    {Morvane::EditorParam::kDumpExpand, Morvane::Param::kDumpExpand},
    {Morvane::EditorParam::kBypassFX, Morvane::Param::kBypassFX},
    {Morvane::EditorParam::kPan, Morvane::Param::kPan},
    {Morvane::EditorParam::kSaturation, Morvane::Param::kSaturation},
    {Morvane::EditorParam::kDryWet, Morvane::Param::kDryWet},
    {Morvane::EditorParam::kLimiterLevel, Morvane::Param::kLimiterLevel},
    {Morvane::EditorParam::kLimiterMode, Morvane::Param::kLimiterMode},
    {Morvane::EditorParam::kVolume, Morvane::Param::kVolume},
    {Morvane::EditorParam::kOversampling, Morvane::Param::kOversampling},
};

constexpr bool EditorIdsMatchTheTable()
{
    for (const auto& ids : kEditorIds)
        if (ids[0] != ids[1]) return false;
    return sizeof kEditorIds / sizeof kEditorIds[0] == Morvane::kProgramParameterCount;
}
static_assert(EditorIdsMatchTheTable());

// Feedback texts are formatted into a buffer of this size (255 characters).
constexpr std::size_t kTextSize = 256;
// The reserved parameter that refreshes the curve previews in the VST 3
// module; the VST 2 module leaves it without feedback.
constexpr int kPreviewRefreshParam = 55;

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
    static constexpr const char* kNames[] = {"[no interpolation]", "[linear interpolation]",
                                             "[cosine interpolation]"};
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
// editor's timer redraws what was marked.
void SkarnFx::UpdateEditorForParameter(int id)
{
    using namespace Morvane::Param;
    IGraphics* graphics = EditorGraphics();
    if (!graphics) return;
    Morvane::EditorControls& c = editorShell.Controls();
    const Morvane::DistortionChain& chain = distortion.preview;

    switch (id) {
    case kInputMode:
        if (c.InputModeSwitch) {
            char tip[kTextSize];
            std::snprintf(tip, sizeof tip, "Input Channel Mode: %s", ChannelModeName(inputStage.channelMode));
            c.InputModeSwitch->SetTooltipText(tip);
        }
        break;
    case kFilterType: {
        const double b = programValues.Value(kFilterType);
        char text[kTextSize];
        std::snprintf(text, sizeof text, "%s%% / %s%%", Number((1.0 - b) * 100.0, 3, 1).text,
                      Number(b * 100.0, 3, 1).text);
        SetFeedbackText(c.BalanceText, text);
        break;
    }
    case kFilterCutoff:
        SetFeedbackText(c.CutoffText, Number(DesignParameter(filterUnit.filter1, Dsp::kParamFrequency), 0, 1).text,
                        "Hz");
        break;
    case kFilterMode1:
        if (c.Filter1TypeMenu) c.Filter1TypeMenu->MarkDirty(true);
        break;
    case kFilterMode2:
        if (c.Filter2TypeMenu) c.Filter2TypeMenu->MarkDirty(true);
        break;
    case kFilterTransition: {
        const int speed = filterUnit.transitionSpeed;
        SetFeedbackText(c.TransitionText, Morvane::FilterUnit::TransitionSpeedName(speed == 0 ? 0 : speed == 1 ? 1 : 2));
        break;
    }
    case kRingModulationWaveForm:
        SetFeedbackText(c.RingWaveformText, RingWaveformName(ringModulator.waveform));
        break;
    case kPhaserTempoSync:
        if (c.PhaserRateKnob) c.PhaserRateKnob->SetGrayed(programValues.Value(kPhaserTempoSync) > 0.0);
        break;
    case kSampleRate:
        ShowReducedSampleRate(c.SampleRateText);
        break;
    case kQuantization:
        SetFeedbackText(c.BitDepthText, Number(chain.quantizerBits, 2, 1).text, "bit");
        break;
    case kGate:
        if (programValues.Value(kGate) > 0.0)
            SetFeedbackText(c.GateLevelText, Number(20.0 * std::log10(chain.gateThreshold), 3, 1).text, "dB");
        else
            SetFeedbackText(c.GateLevelText, "-oodB");
        break;
    case kDistortion:
        ShowCurvePreviews();
        break;
    case kDistortionType:
        if (c.InterpolationText) RefreshCurveDisplay();
        break;
    case kDistortionInterpMode:
        if (!c.InterpolationText) break;
        SetFeedbackText(c.InterpolationText, InterpolationName(chain.distortion.currentCurve
                                                                   ? chain.distortion.currentCurve->interpolation
                                                                   : -1));
        ShowCurvePreviews();
        break;
    case kDynShaperType:
        SetFeedbackText(c.ShaperWaveformText, ShaperWaveformName(chain.shaper.waveform));
        [[fallthrough]];
    case kDynShaperMode:
        SetFeedbackText(c.ShaperModeText, ShaperModeName(chain.shaper.mode));
        [[fallthrough]];
    case kDynShaper:
    case kDynShaperInvert:
    case kDynShaperPosNegBoth:
        ShowShaperPreviews();
        break;
    case kBassAmount:
        SetFeedbackText(c.BassGainText, Number(DesignParameter(&equalizer.lowShelf, Dsp::kParamGain), 3, 1).text, "dB");
        break;
    case kMidAmount:
        SetFeedbackText(c.MidGainText, Number(DesignParameter(&equalizer.bandShelf, Dsp::kParamGain), 3, 1).text, "dB");
        break;
    case kHighAmount:
        SetFeedbackText(c.HighGainText, Number(DesignParameter(&equalizer.highShelf, Dsp::kParamGain), 3, 1).text,
                        "dB");
        break;
    case kDumpExpand: {
        char text[kTextSize];
        std::snprintf(text, sizeof text, "%d Hz (%s)", Morvane::SafeToInt(sweep.ActiveCutoff()),
                      sweep.HighPassActive() ? "HP" : "LP");
        SetFeedbackText(c.SweepFrequencyText, text);
        break;
    }
    case kLimiterMode:
        if (c.LimiterLevelKnob) c.LimiterLevelKnob->SetGrayed(!outputLimiter.IsOn());
        [[fallthrough]];
    case kVolume:
        ResetPeaksFromEditor();
        break;
    case kPreviewRefreshParam:
        if (GetFormat() == EPlugFormat::VST3) ShowCurvePreviews();
        break;
    default:
        break;
    }
    if (const IParam* param = GetParam(id)) graphics->ApplyParameterToControls(id, param->Value(), false);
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
