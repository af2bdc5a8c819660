#include "plugin/SkarnFx.h"

#include "dsp/Pair.h"
#include "editor/about/IMvVuEyeDrawer.h"
#include "editor/scope/IMvWaveDrawer.h"
#include "parameters/ParameterTable.h"
#include "platform/base/AtomicFlag.h"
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

// FiniteSample of both lanes.
Morvane::Pair FinitePair(Morvane::Pair x)
{
    using namespace Morvane;
    return Select(x - x == Both(0.0), x, Both(0.0));
}

// Each output takes its input channel (none: silence), non-finite samples
// as silence. Out of line: a block never comes here once set up.
[[gnu::noinline]] void TakeEachChannel(const double* const* inputs, double** outputs, double** copies, int n)
{
    for (int c = 0; c < 2; ++c) {
        const double* in = inputs ? inputs[c] : nullptr;
        for (int i = 0; i < n; ++i) {
            outputs[c][i] = in ? Morvane::FiniteSample(in[i]) : 0.0;
            if (copies) copies[c][i] = outputs[c][i];
        }
    }
}

} // namespace

// The stages defined inline below run once per block from here only: in
// short blocks their own calls would cost more than their work.
void SkarnFx::ProcessBlock(double** inputs, double** outputs, int n)
{
    if (n <= 0 || !outputs || !outputs[0] || !outputs[1]) return;
    // Only a host that skipped the set-up gets here without buffers: the
    // input passes through.
    if (n > dryBuffer.size) {
        TakeEachChannel(inputs, outputs, nullptr, n);
        return;
    }
    // A tempo that came with this call rules this block already: the first
    // block after a host gives its tempo runs at the rate that tempo gives,
    // not at the one derived before.
    WatchTempo();
    TakeInput(inputs, outputs, n);
    RunPendingCurveAction();

    Morvane::StereoBuffer out = Morvane::StereoBuffer::View(outputs[0], outputs[1], n);
    inputStage.Process(out, n);
    if (programValues.bypass == 0.0) RunEffectChain(out, n);
    VolumeClipAndPeaks(out, n);
    if (configuration.VisibleTabIndex() != Morvane::ConfigurationSection::kPluginTab) FeedEditor(out, n);
    ApplyPendingDrawnCurve();
}

// The dry copy and the outputs start from the input; a non-finite input
// sample counts as silence. Both channels go in one pass, two samples of each
// at a time, then an odd last frame as one pair.
inline void SkarnFx::TakeInput(double** inputs, double** outputs, int n)
{
    using namespace Morvane;
    double* dry[2] = {dryBuffer.left, dryBuffer.right};
    if (!inputs || !inputs[0] || !inputs[1]) {
        TakeEachChannel(inputs, outputs, dry, n);
        return;
    }
    // The host may hand the same array as input and output: each sample is
    // read before it is written.
    const SamplePairs inL{inputs[0]}, inR{inputs[1]};
    const SamplePairs outL{outputs[0]}, outR{outputs[1]}, dryL{dry[0]}, dryR{dry[1]};
    for (int k = 0; k < n / 2; ++k) {
        const Pair l = FinitePair(inL.Load(k));
        dryL.Store(k, l);
        outL.Store(k, l);
        const Pair r = FinitePair(inR.Load(k));
        dryR.Store(k, r);
        outR.Store(k, r);
    }
    if (n % 2 == 0) return;
    const Pair last = FinitePair(LoadPair(inputs[0], inputs[1], n - 1));
    StorePair(last, dry[0], dry[1], n - 1);
    StorePair(last, outputs[0], outputs[1], n - 1);
}

// The units process the outputs in place, one after another.
inline void SkarnFx::RunEffectChain(Morvane::StereoBuffer& out, int n)
{
    filterUnit.Process(out, n);
    phaser.ProcessAfter(ringModulator, out, n);
    distortion.audio.Process(out, n);
    ProcessEqualizerStage(out, n);
    outputSaturator.Process(out, n);
    PanAndMix(out, n);
    if (programValues.limiterMode.value > 0.0 && outputLimiter.IsOn()) outputLimiter.Process(out.left, out.right, n);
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

// Pan and mix with fixed pan factors g (left, right) and weight w: both
// channels in one pass, two samples of each at a time, then an odd last frame
// as one pair.
void PanAndMixFrames(Morvane::StereoBuffer& dry, Morvane::StereoBuffer& out, int n, Morvane::Pair g, double w)
{
    using namespace Morvane;
    const Pair gains[2] = {Both(g[0]), Both(g[1])};
    const SamplePairs drys[2] = {{dry.left}, {dry.right}};
    const SamplePairs outs[2] = {{out.left}, {out.right}};
    for (int k = 0; k < n / 2; ++k) {
        for (int c = 0; c < 2; ++c) {
            const Pair d = drys[c].Load(k) * gains[c];
            const Pair wet = outs[c].Load(k) * gains[c];
            drys[c].Store(k, d);
            outs[c].Store(k, Both(1.0 - w) * d + Both(w) * wet);
        }
    }
    if (n % 2 == 0) return;
    const int i = n - 1;
    const Pair d = LoadPair(dry.left, dry.right, i) * g;
    const Pair wet = LoadPair(out.left, out.right, i) * g;
    StorePair(d, dry.left, dry.right, i);
    StorePair(Both(1.0 - w) * d + Both(w) * wet, out.left, out.right, i);
}

// Volume and clip with a fixed gain g, the same way; returns the new peaks
// (left, right).
Morvane::Pair VolumeClipFrames(Morvane::StereoBuffer& out, int n, double g, Morvane::Pair peak)
{
    using namespace Morvane;
    Pair high[2] = {Both(0.0), Both(0.0)};
    const SamplePairs outs[2] = {{out.left}, {out.right}};
    for (int k = 0; k < n / 2; ++k) {
        for (int c = 0; c < 2; ++c) {
            const Pair y = ClipPair(outs[c].Load(k) * g);
            outs[c].Store(k, y);
            high[c] = MaxPair(AbsPair(y), high[c]);
        }
    }
    // No clipped sample is NaN, so the order of the maxima does not matter.
    peak = MaxPair(Pair{std::max(high[0][0], high[0][1]), std::max(high[1][0], high[1][1])}, peak);
    if (n % 2 == 0) return peak;
    const int i = n - 1;
    const Pair y = ClipPair(LoadPair(out.left, out.right, i) * Both(g));
    StorePair(y, out.left, out.right, i);
    return MaxPair(AbsPair(y), peak);
}

} // namespace

// Pan attenuates one side of both the output and the dry signal, so the
// dry/wet mix keeps the stereo picture. The other side is multiplied by 1,
// which leaves it exactly as it is. Settled smoothers give one pan factor
// and one weight for the block.
inline void SkarnFx::PanAndMix(Morvane::StereoBuffer& out, int n)
{
    using namespace Morvane;
    const double pan = programValues.pan;
    const double mix = programValues.dryWet;
    if (panSmoother.Settled(pan) && dryWetSmoother.Settled(mix)) {
        PanAndMixFrames(dryBuffer, out, n, PanGains(panSmoother.state), dryWetSmoother.state);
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

inline void SkarnFx::VolumeClipAndPeaks(Morvane::StereoBuffer& out, int n)
{
    using namespace Morvane;
    const double volume = programValues.volume.value;
    Pair peak{peakLeft.load(std::memory_order_relaxed), peakRight.load(std::memory_order_relaxed)};
    if (volumeSmoother.Settled(volume)) {
        peak = VolumeClipFrames(out, n, volumeSmoother.state, peak);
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
    if (TakeFlag(peakResetRequested, std::memory_order_relaxed)) peak = Both(0.0);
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
    if (pendingCurveAction.load(std::memory_order_relaxed) == Morvane::Distortion::kNoAction) return;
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
