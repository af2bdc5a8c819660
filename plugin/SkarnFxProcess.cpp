#include "plugin/SkarnFx.h"

#include "dsp/Pair.h"
#include "editor/about/IMvVuEyeDrawer.h"
#include "editor/scope/IMvWaveDrawer.h"
#include "parameters/ParameterTable.h"
#include "platform/base/Clamp.h"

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

// Both samples of a frame clamped to the clip level; NaN becomes silence.
Morvane::Pair ClipPair(Morvane::Pair x)
{
    using namespace Morvane;
    return Select(x != x, Both(0.0), ClampPair(x, -kClipLevel, kClipLevel));
}

} // namespace

void SkarnFx::ProcessBlock(double** inputs, double** outputs, int n)
{
    if (n <= 0 || !outputs || !outputs[0] || !outputs[1]) return;
    // Only a host that skipped the set-up gets here without buffers: the
    // input passes through.
    if (n > dryBuffer.size) {
        for (int c = 0; c < 2; ++c) {
            const double* in = inputs ? inputs[c] : nullptr;
            for (int i = 0; i < n; ++i) outputs[c][i] = in ? Morvane::FiniteSample(in[i]) : 0.0;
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
        double* out = outputs[c];
        if (in) {
            // The host may hand the same array as input and output.
            for (int i = 0; i < n; ++i) out[i] = dry[c][i] = Morvane::FiniteSample(in[i]);
        } else {
            std::fill_n(dry[c], n, 0.0);
            std::fill_n(out, n, 0.0);
        }
    }
}

// The units process the outputs in place, one after another.
void SkarnFx::RunEffectChain(Morvane::StereoBuffer& out, int n)
{
    filterUnit.Process(out, n);
    phaser.ProcessAfter(ringModulator, out, n);
    distortion.audio.Process(out, n);
    ProcessEqualizerStage(out, n);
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

namespace {

// The pan factors of both channels for a smoothed pan p.
Morvane::Pair PanGains(double p)
{
    return p < 0.5 ? Morvane::Pair{1.0, 2.0 * p} : Morvane::Pair{1.0 - (p - 0.5) * 2.0, 1.0};
}

// Pan and mix of n samples of one channel with a fixed pan factor g and
// weight w, two frames at a time.
void PanAndMixChannel(double* dry, double* out, int n, double g, double w)
{
    using namespace Morvane;
    const SamplePairs drys{dry};
    const SamplePairs outs{out};
    for (int k = 0; k < n / 2; ++k) {
        const Pair d = drys.Load(k) * g;
        const Pair wet = outs.Load(k) * g;
        drys.Store(k, d);
        outs.Store(k, Both(1.0 - w) * d + Both(w) * wet);
    }
    for (int i = n - n % 2; i < n; ++i) {
        dry[i] *= g;
        out[i] = (1.0 - w) * dry[i] + w * (out[i] * g);
    }
}

// Volume, clip and peak of n samples of one channel with a fixed gain g,
// two frames at a time; returns the channel's new peak.
double VolumeClipChannel(double* out, int n, double g, double peak)
{
    using namespace Morvane;
    Pair high = Both(0.0);
    const SamplePairs outs{out};
    for (int k = 0; k < n / 2; ++k) {
        const Pair y = ClipPair(outs.Load(k) * g);
        outs.Store(k, y);
        high = MaxPair(AbsPair(y), high);
    }
    for (int i = n - n % 2; i < n; ++i) {
        const Pair y = ClipPair(Both(out[i] * g));
        out[i] = y[0];
        high = MaxPair(AbsPair(y), high);
    }
    // No clipped sample is NaN, so the order of the maxima does not matter.
    return MaxPair(Both(std::max(high[0], high[1])), Both(peak))[0];
}

} // namespace

// Pan attenuates one side of both the output and the dry signal, so the
// dry/wet mix keeps the stereo picture. The other side is multiplied by 1,
// which leaves it exactly as it is. Settled smoothers give one pan factor
// and one weight for the block, and each channel runs on its own.
void SkarnFx::PanAndMix(Morvane::StereoBuffer& out, int n)
{
    using namespace Morvane;
    const double pan = programValues.Value(Param::kPan);
    const double mix = programValues.Value(Param::kDryWet);
    if (panSmoother.Settled(pan) && dryWetSmoother.Settled(mix)) {
        const Pair g = PanGains(panSmoother.state);
        const double w = dryWetSmoother.state;
        PanAndMixChannel(dryBuffer.left, out.left, n, g[0], w);
        PanAndMixChannel(dryBuffer.right, out.right, n, g[1], w);
        return;
    }
    SmoothedValue panStep = panSmoother;
    SmoothedValue mixStep = dryWetSmoother;
    for (int i = 0; i < n; ++i) {
        const Pair g = PanGains(panStep.Step(pan));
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
    if (volumeSmoother.Settled(volume)) {
        const double g = volumeSmoother.state;
        peak = Pair{VolumeClipChannel(out.left, n, g, peak[0]), VolumeClipChannel(out.right, n, g, peak[1])};
    } else {
        SmoothedValue gain = volumeSmoother;
        for (int i = 0; i < n; ++i) {
            const double g = gain.Step(volume);
            const Pair y = ClipPair(LoadPair(out.left, out.right, i) * Both(g));
            StorePair(y, out.left, out.right, i);
            peak = MaxPair(AbsPair(y), peak);
        }
        volumeSmoother.state = gain.state;
    }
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
    default: break;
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
