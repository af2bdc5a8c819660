#include "dsp/RingModulator.h"

#include "dsp/Pair.h"
#include "platform/base/Clamp.h"

#include <cmath>

namespace Morvane {

RingModulator::RingModulator() = default;

void RingModulator::SetSampleRate(double rate)
{
    // A rate of zero or less (or NaN) would turn every phase into NaN for good.
    if (!(rate > 0.0) || !std::isfinite(rate)) return;
    sampleRate = rate;
    for (PolyBLEP* osc : {&osc1, &osc2, &osc3}) {
        // Keep each oscillator's frequency in Hz across the change.
        const double hz = osc->increment * osc->sampleRate;
        osc->sampleRate = rate;
        osc->increment = hz / rate;
    }
}

void RingModulator::SetFrequency(double v)
{
    frequencyValue = v;
    const double f = v * maxFrequency;
    osc1.increment = f / osc1.sampleRate;
    osc2.increment = 2.0 * f / osc2.sampleRate;
    osc3.increment = 4.0 * f / osc3.sampleRate;
}

void RingModulator::SetWaveform(double v)
{
    waveform = SteppedValue(ClampUnit(v), 4);
    switch (waveform) {
    case kPulse:
        osc1.waveform = PolyBLEP::kSquare;
        break;
    case kSaw:
        osc1.waveform = PolyBLEP::kSawtooth;
        break;
    default:
        osc1.waveform = osc2.waveform = osc3.waveform = PolyBLEP::kSine;
        break;
    }
}

template <int Shape>
double RingModulator::Modulator(PolyBLEP& osc1, PolyBLEP& osc2, PolyBLEP& osc3)
{
    switch (Shape) {
    case kSine2: {
        // Oscillator 1 steps twice per frame and so sounds 2f; oscillator 2
        // only keeps its phase running.
        osc1.AdvancePhase();
        osc2.AdvancePhase();
        const double e = osc1.CurrentValue();
        osc1.AdvancePhase();
        return e;
    }
    case kSine3: {
        const double a = osc1.CurrentValue();
        osc1.AdvancePhase();
        const double b = osc2.CurrentValue();
        osc2.AdvancePhase();
        const double c = osc3.CurrentValue();
        osc3.AdvancePhase();
        return (c + (b - a)) * 0.3;
    }
    default: {
        const double e = osc1.CurrentValue();
        osc1.AdvancePhase();
        return e;
    }
    }
}

void RingModulator::Process(StereoBuffer& block, int n)
{
    if (FadeSkipsBlock()) return;
    if (frequencyValue == 0.0 || amountTarget == 0.0) return;
    switch (waveform) {
    case kSine2: ProcessFrames<kSine2>(block.left, block.right, n); break;
    case kSine3: ProcessFrames<kSine3>(block.left, block.right, n); break;
    default: ProcessFrames<kSine>(block.left, block.right, n); break;
    }
}

// The waveform is chosen once per block; both channels of a frame are mixed
// as one pair.
template <int Shape>
void RingModulator::ProcessFrames(double* left, double* right, int n)
{
    // Local copies: the sample stores could otherwise alias the members.
    PolyBLEP o1 = osc1, o2 = osc2, o3 = osc3;
    SmoothedValue smoothed = amount;
    AudioProcessingUnit fader = *this;
    const double target = amountTarget;
    for (int i = 0; i < n; ++i) {
        const double e = Modulator<Shape>(o1, o2, o3);
        const double g = smoothed.Step(target) * fader.fade;
        const Pair x = LoadPair(left, right, i);
        StorePair(x * g * e + (1.0 - g) * x, left, right, i);
        // This unit steps its fade twice per frame, so a fade lasts 250 frames.
        fader.FadeStep();
        fader.FadeStep();
    }
    osc1.phase = o1.phase;
    osc2.phase = o2.phase;
    osc3.phase = o3.phase;
    amount = smoothed;
    fade = fader.fade;
}

} // namespace Morvane
