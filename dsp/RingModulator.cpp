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

// The modulator of a waveform setting with its own copies of the
// oscillators, so that their phases stay in registers while the samples are
// stored. W is oscillator 1's sounding waveform for the single shapes.
template <int Shape, int W>
struct RingModulator::Modulator {
    PolyBLEP o1, o2, o3;

    double Next()
    {
        if constexpr (Shape == kSine2) {
            // Oscillator 1 steps twice per frame and so sounds 2f;
            // oscillator 2 only keeps its phase running.
            o1.AdvancePhase();
            o2.AdvancePhase();
            const double e = o1.CurrentValue();
            o1.AdvancePhase();
            return e;
        } else if constexpr (Shape == kSine3) {
            const double a = o1.CurrentValue();
            o1.AdvancePhase();
            const double b = o2.CurrentValue();
            o2.AdvancePhase();
            const double c = o3.CurrentValue();
            o3.AdvancePhase();
            return (c + (b - a)) * 0.3;
        } else {
            const double e = o1.template ValueOf<W>();
            o1.AdvancePhase();
            return e;
        }
    }
};

void RingModulator::Process(StereoBuffer& block, int n)
{
    if (FadeSkipsBlock()) return;
    if (frequencyValue == 0.0 || amountTarget == 0.0) return;
    double* l = block.left;
    double* r = block.right;
    switch (waveform) {
    case kSine2: Mix<kSine2, 0>(l, r, n); break;
    case kSine3: Mix<kSine3, 0>(l, r, n); break;
    default:
        // The increment stays for the block, and with it the sounding waveform.
        switch (osc1.SoundingWaveform()) {
        case PolyBLEP::kSine: Mix<kSine, PolyBLEP::kSine>(l, r, n); break;
        case PolyBLEP::kSquare: Mix<kSine, PolyBLEP::kSquare>(l, r, n); break;
        case PolyBLEP::kSawtooth: Mix<kSine, PolyBLEP::kSawtooth>(l, r, n); break;
        default: Mix<kSine, -1>(l, r, n); break;
        }
        break;
    }
}

// Both channels of a frame are mixed as one pair with the modulator's next
// value. A settled amount without a fade is one weight for the block.
template <int Shape, int W>
void RingModulator::Mix(double* left, double* right, int n)
{
    Modulator<Shape, W> m{osc1, osc2, osc3};
    if (!FadeRunning() && amount.Settled(amountTarget)) {
        const double g = amount.state * fade;
        for (int i = 0; i < n; ++i) {
            const double e = m.Next();
            const Pair x = LoadPair(left, right, i);
            StorePair(x * g * e + (1.0 - g) * x, left, right, i);
        }
    } else {
        SmoothedValue smoothed = amount;
        AudioProcessingUnit fader = *this;
        const double target = amountTarget;
        for (int i = 0; i < n; ++i) {
            const double e = m.Next();
            const double g = smoothed.Step(target) * fader.fade;
            const Pair x = LoadPair(left, right, i);
            StorePair(x * g * e + (1.0 - g) * x, left, right, i);
            // This unit steps its fade twice per frame, so a fade lasts 250 frames.
            fader.FadeStep();
            fader.FadeStep();
        }
        amount = smoothed;
        fade = fader.fade;
    }
    osc1.phase = m.o1.phase;
    osc2.phase = m.o2.phase;
    osc3.phase = m.o3.phase;
}

} // namespace Morvane
