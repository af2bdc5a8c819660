#include "plugin/SkarnFx.h"

#include "parameters/ParameterTable.h"
#include "platform/base/Clamp.h"

#include <algorithm>
#include <cmath>

namespace {

// A saturator's work block is sized with the stream and starts silent.
void PrepareSaturator(Morvane::Saturator& saturator, int frames)
{
    saturator.sliceFrames = std::max(saturator.sliceFrames, frames);
}

// LFO cycles per beat for tempo-sync step k; step 0 is off.
double TempoSyncMultiplier(int k)
{
    static constexpr double kMultipliers[] = {0.0, 1.0 / 16.0, 1.0 / 8.0, 0.25, 0.5, 1.0, 2.0, 4.0, 8.0, 16.0};
    return k >= 1 && k <= 9 ? kMultipliers[k] : 1.0;
}

} // namespace

// Buffers only grow; a buffer that grows starts silent, one that fits keeps
// its content. Phases, chain states and fades carry over.
void SkarnFx::ApplyStreamFormat()
{
    IMutexLock lock(Mutex());
    const double rate = GetSampleRate();
    const int frames = std::max(GetBlockSize(), 0);
    for (Morvane::Oversampler& oversampler : oversamplers) oversampler.Reset(rate, frames);
    const int oversampled = oversamplers[2].OversampledBlockSize();

    dryBuffer.EnsureSize(frames);
    inputStage.scratch.EnsureSize(oversampled);
    PrepareSaturator(inputStage.saturator, oversampled);
    ringModulator.SetSampleRate(rate);
    phaser.SetSampleRate(rate);
    distortion.SetSampleRate(rate);
    distortion.SetBlockSize(oversampled);

    filterUnit.SetSampleRate(rate);
    filterUnit.path1.EnsureSize(frames);
    filterUnit.path2.EnsureSize(frames);
    PrepareSaturator(filterUnit.saturator, frames);
    filterUnit.ResetFilters();

    equalizer.Reset(rate, frames);
    bassUnit.Reset(rate, frames);
    sweep.Reset(rate, frames);
    levelFollower.SetSampleRate(rate);
    PrepareSaturator(outputSaturator, oversampled);
    ShowStreamRate();
}

// Switching on: the tempo sync takes the host's tempo. Switching off: once the
// flag is down the editor applies its curve edits itself, and edits that were
// left for a block that will not come run here.
void SkarnFx::SetActive(bool isActive)
{
    if (isActive) {
        UpdatePhaserTempoSync();
        return;
    }
    IMutexLock lock(Mutex());
    RunDeferredCurveEdits();
}

int SkarnFx::TailSamples() const
{
    const bool phaserOn = programValues.Value(Morvane::Param::kModulationOnOff) != 0.0;
    if (phaserOn && programValues.Value(Morvane::Param::kPhaserFeedback) > kSustainingFeedback) return kInfiniteTail;
    return static_cast<int>(std::ceil(kTailSeconds * GetSampleRate()));
}

void SkarnFx::ProcessingChanged(bool isProcessing)
{
    if (isProcessing) return;
    IMutexLock lock(Mutex());
    RunDeferredCurveEdits();
}

// The rate is stored in the running values and set through the framework,
// which clamps it to 1 (a 20 Hz LFO). It is derived, not edited: the host
// learns it with the next block's outputs (or reads it again after a state
// load), never as a user edit. The mutex is recursive: the audio thread and
// parameter changes already hold it.
void SkarnFx::UpdatePhaserTempoSync()
{
    IMutexLock lock(Mutex());
    const int k = Morvane::SteppedValue(programValues.Value(Morvane::Param::kPhaserTempoSync), 9);
    // Without a valid host tempo the rate stays as it was.
    if (k == 0 || !(HostTempo() > 0.0)) return;
    const double rate = HostTempo() * TempoSyncMultiplier(k) / 60.0 / 20.0;
    programValues.SetValue(Morvane::Param::kPhaserRate, rate);
    SetDerivedParameter(Morvane::Param::kPhaserRate, rate);
}
