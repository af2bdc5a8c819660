#include "plugin/SkarnFx.h"

#include "editor/about/IMvVuEyeDrawer.h"
#include "editor/scope/IMvWaveDrawer.h"
#include "dsp/Pair.h"
#include "platform/base/Clamp.h"
#include "plugin/ParameterTable.h"

#include <algorithm>
#include <cmath>

namespace {

// A redraw mark from the audio thread: an atomic store, nothing else.
void MarkEditorDirty(IControl* control)
{
    if (control) control->MarkDirty(false);
}

// +10 dB: nothing louder leaves the plug-in, and nothing non-finite.
constexpr double kClipLevel = 3.1622777;

double FiniteSample(double x)
{
    return std::isfinite(x) ? x : 0.0;
}

// Both samples of a frame clamped to the clip level; NaN becomes silence.
Morvane::Pair ClipPair(Morvane::Pair x)
{
    using namespace Morvane;
    return Select(x != x, Both(0.0), ClampPair(x, -kClipLevel, kClipLevel));
}

void CopyFrames(const Morvane::StereoBuffer& from, Morvane::StereoBuffer& to, int n)
{
    std::copy_n(from.left, n, to.left);
    std::copy_n(from.right, n, to.right);
}

} // namespace

void SkarnFx::ProcessBlock(double** inputs, double** outputs, int n)
{
    if (n <= 0 || !outputs || !outputs[0] || !outputs[1]) return;
    // Only a host that skipped the set-up gets here without buffers: the
    // input passes through.
    if (n > dryBuffer.size || n > workBuffer.size) {
        for (int c = 0; c < 2; ++c) {
            const double* in = inputs ? inputs[c] : nullptr;
            for (int i = 0; i < n; ++i) outputs[c][i] = in ? FiniteSample(in[i]) : 0.0;
        }
        return;
    }
    TakeInput(inputs, outputs, n);
    RunPendingCurveAction();

    Morvane::StereoBuffer out = Morvane::StereoBuffer::View(outputs[0], outputs[1], n);
    inputStage.Process(out, n);
    if (programValues.Value(Morvane::Param::kBypassFX) == 0.0) RunEffectChain(out, n);
    VolumeClipAndPeaks(out, n);
    FeedEditor(out, n);
    ApplyPendingDrawnCurve();
    WatchTempo();
}

// The dry copy and the outputs start from the input; a non-finite input
// sample counts as silence.
void SkarnFx::TakeInput(double** inputs, double** outputs, int n)
{
    double* dry[2] = {dryBuffer.left, dryBuffer.right};
    for (int c = 0; c < 2; ++c) {
        const double* in = inputs ? inputs[c] : nullptr;
        if (in) {
            for (int i = 0; i < n; ++i) dry[c][i] = FiniteSample(in[i]);
        } else {
            std::fill_n(dry[c], n, 0.0);
        }
        std::copy_n(dry[c], n, outputs[c]);
    }
}

// The units run on the work buffer, so the outputs keep the input stage's
// signal until the chain hands its result over.
void SkarnFx::RunEffectChain(Morvane::StereoBuffer& out, int n)
{
    CopyFrames(out, workBuffer, n);
    filterUnit.Process(workBuffer, n);
    ringModulator.Process(workBuffer, n);
    phaser.Process(workBuffer, n);
    distortion.audio.Process(workBuffer, n);
    ProcessEqualizerStage(workBuffer, n);
    CopyFrames(workBuffer, out, n);
    outputSaturator.Process(out, n);
    PanAndMix(out, n);
    if (programValues.Value(Morvane::Param::kLimiterMode) > 0.0 && outputLimiter.IsOn())
        outputLimiter.Process(out.left, out.right, n);
}

// Both units skip a block they are not prepared for, or while faded out.
void SkarnFx::ProcessEqualizerStage(Morvane::StereoBuffer& block, int n)
{
    equalizer.Process(block, n);
    sweep.Process(block, n);
}

// Pan attenuates one side of both the output and the dry signal, so the
// dry/wet mix keeps the stereo picture. The other side is multiplied by 1,
// which leaves it exactly as it is.
void SkarnFx::PanAndMix(Morvane::StereoBuffer& out, int n)
{
    using namespace Morvane;
    const double pan = programValues.Value(Param::kPan);
    const double mix = programValues.Value(Param::kDryWet);
    SmoothedValue panStep = panSmoother;
    SmoothedValue mixStep = dryWetSmoother;
    for (int i = 0; i < n; ++i) {
        const double p = panStep.Step(pan);
        const Pair g = p < 0.5 ? Pair{1.0, 2.0 * p} : Pair{1.0 - (p - 0.5) * 2.0, 1.0};
        const Pair dry = LoadPair(dryBuffer.left, dryBuffer.right, i) * g;
        const Pair wet = LoadPair(out.left, out.right, i) * g;
        StorePair(dry, dryBuffer.left, dryBuffer.right, i);
        const double w = mixStep.Step(mix);
        StorePair(Both(1.0 - w) * dry + Both(w) * wet, out.left, out.right, i);
    }
    panSmoother.state = panStep.state;
    dryWetSmoother.state = mixStep.state;
}

void SkarnFx::VolumeClipAndPeaks(Morvane::StereoBuffer& out, int n)
{
    using namespace Morvane;
    const double volume = programValues.Value(Param::kVolume);
    Pair peak{peakLeft.load(std::memory_order_relaxed), peakRight.load(std::memory_order_relaxed)};
    SmoothedValue gain = volumeSmoother;
    for (int i = 0; i < n; ++i) {
        const double g = gain.Step(volume);
        const Pair y = ClipPair(LoadPair(out.left, out.right, i) * Both(g));
        StorePair(y, out.left, out.right, i);
        peak = MaxPair(AbsPair(y), peak);
    }
    volumeSmoother.state = gain.state;
    if (peakResetRequested.exchange(false, std::memory_order_relaxed)) peak = Both(0.0);
    peakLeft.store(peak[0], std::memory_order_relaxed);
    peakRight.store(peak[1], std::memory_order_relaxed);
}

// The scope ring while the scope tab shows, the level follower while the
// About tab shows; the display or the eyes are redrawn at the next tick.
void SkarnFx::FeedEditor(const Morvane::StereoBuffer& out, int n)
{
    switch (configuration.VisibleTabIndex()) {
    case Morvane::ConfigurationSection::kScopeTab: {
        const std::uint32_t step = Morvane::ScopeRing::DecimationStep(configuration.ScopeZoom(), GetSampleRate());
        scopeRing.Feed(dryBuffer.left, dryBuffer.right, out.left, out.right, n, step,
                       scopeFrozen.load(std::memory_order_relaxed));
        MarkEditorDirty(editorShell.Controls().ScopeWaveDrawer);
        break;
    }
    case Morvane::ConfigurationSection::kAboutTab:
        for (int i = 0; i < n; ++i) levelFollower.Step(out.left[i], out.right[i]);
        MarkEditorDirty(editorShell.Controls().LeftLevelEye);
        MarkEditorDirty(editorShell.Controls().RightLevelEye);
        break;
    default:
        break;
    }
}

// Curve edits the editor left for the audio thread; the caller holds the
// mutex. Each is taken with an exchange, so an edit made meanwhile waits for
// the next block instead of being lost.
void SkarnFx::RunPendingCurveAction()
{
    const int action = pendingCurveAction.exchange(Morvane::Distortion::kNoAction, std::memory_order_acq_rel);
    if (action == Morvane::Distortion::kNoAction) return;
    distortion.ApplyCurveAction(action);
    RefreshCurveDisplay();
}

void SkarnFx::RunDeferredCurveEdits()
{
    RunPendingCurveAction();
    ApplyPendingDrawnCurve();
}

// A later call before the next block replaces a waiting action. Should the
// host stop processing just as the action is left, it runs here instead.
void SkarnFx::RunCurveAction(int k)
{
    if (WaitsForAudioThread()) {
        pendingCurveAction.store(k, std::memory_order_release);
        if (WaitsForAudioThread()) return;
        IMutexLock lock(Mutex());
        RunPendingCurveAction();
        return;
    }
    IMutexLock lock(Mutex());
    pendingCurveAction.store(Morvane::Distortion::kNoAction, std::memory_order_release);
    distortion.ApplyCurveAction(k);
    RefreshCurveDisplay();
}

bool SkarnFx::WaitsForAudioThread() const
{
    return IsProcessing() && !ProcessCallsStalled(kProcessingStall);
}

// A host that stops calling process while active and processing does not
// swallow the user's curve edits: once no block came for kProcessingStall,
// the editor's thread runs them.
void SkarnFx::IdleTick()
{
    if (!IsProcessing() || !ProcessCallsStalled(kProcessingStall)) return;
    IMutexLock lock(Mutex());
    RunDeferredCurveEdits();
}

// The gap is written under the mutex so that it never interleaves with a
// block's points.
void SkarnFx::SetScopeFrozen(bool frozen)
{
    scopeFrozen.store(frozen, std::memory_order_relaxed);
    if (frozen) return;
    IMutexLock lock(Mutex());
    for (int i = 0; i < kUnfreezeGapPoints; ++i) scopeRing.WriteGap();
}

void SkarnFx::WatchTempo()
{
    const double tempo = HostTempo();
    if (tempo == lastTempo) return;
    lastTempo = tempo;
    UpdatePhaserTempoSync();
}
