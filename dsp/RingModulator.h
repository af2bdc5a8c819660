#pragma once

#include "dsp/AudioProcessingUnit.h"
#include "dsp/Pair.h"
#include "dsp/PolyBLEP.h"
#include "dsp/SmoothedValue.h"
#include "dsp/StereoBuffer.h"

#include <type_traits>

namespace Morvane {

// Multiplies the signal by a modulator built from three oscillators at f, 2f
// and 4f and mixes the product with the dry signal by a smoothed amount.
class RingModulator : public AudioProcessingUnit {
public:
    // Modulator shapes as the waveform setting selects them.
    enum Waveform { kSine = 0, kPulse = 1, kSaw = 2, kSine2 = 3, kSine3 = 4 };

    RingModulator();

    void SetSampleRate(double rate) override;

    // Parameter values 0 ... 1.
    void SetAmount(double v) { amountTarget = v; }
    void SetFrequency(double v);
    void SetWaveform(double v);

    void Process(StereoBuffer& block, int n);
    // True when Process leaves the block and the state as they are.
    bool SkipsBlock() const { return FadeSkipsBlock() || frequencyValue == 0.0 || amountTarget == 0.0; }

    // Calls use(std::type_identity<F>) once, F being the frames class of the
    // block's settings: F frames(unit) holds the unit's state, frames.Apply(x)
    // returns the next frame x of the block mixed as Process mixes it, and
    // frames.StoreInto(unit) moves the unit on by the frames applied. For a
    // unit after this one that runs its block frame by frame: both then run
    // in one loop, with the state in that loop's locals.
    template <class Use>
    void WithFrames(Use use);

    static constexpr double maxFrequency = 4000.0;
    double frequencyValue = 0.1;
    double amountTarget = 0.0;
    int waveform = kSine;
    SmoothedValue amount{kParameterSmoothing};
    PolyBLEP osc1;
    PolyBLEP osc2;
    PolyBLEP osc3;

private:
    template <int Shape, int W>
    struct Modulator;
    template <int Shape, int W, bool Settled>
    class Frames;
    template <int Shape, int W, class Use>
    void WithFramesOf(Use& use);
};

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

// The unit's state in locals for a block. Both channels of a frame are
// mixed as one pair; a settled amount without a fade is one weight.
template <int Shape, int W, bool Settled>
class RingModulator::Frames {
public:
    explicit Frames(const RingModulator& unit)
        : m{unit.osc1, unit.osc2, unit.osc3}, smoothed(unit.amount), fader(unit), target(unit.amountTarget),
          weight(unit.amount.state * unit.fade)
    {
    }

    Pair Apply(Pair x)
    {
        const double e = m.Next();
        if constexpr (Settled) {
            return x * weight * e + (1.0 - weight) * x;
        } else {
            const double g = smoothed.Step(target) * fader.fade;
            // This unit steps its fade twice per frame, so a fade lasts 250 frames.
            fader.FadeStep();
            fader.FadeStep();
            return x * g * e + (1.0 - g) * x;
        }
    }

    // Only what the frames move: the oscillators the shape steps and, unless
    // settled, the amount and the fade.
    void StoreInto(RingModulator& unit) const
    {
        unit.osc1.phase = m.o1.phase;
        if constexpr (Shape == kSine2 || Shape == kSine3) unit.osc2.phase = m.o2.phase;
        if constexpr (Shape == kSine3) unit.osc3.phase = m.o3.phase;
        if constexpr (!Settled) {
            unit.amount = smoothed;
            unit.fade = fader.fade;
        }
    }

private:
    Modulator<Shape, W> m;
    SmoothedValue smoothed;
    AudioProcessingUnit fader;
    double target;
    double weight;
};

template <class Use>
void RingModulator::WithFrames(Use use)
{
    switch (waveform) {
    case kSine2: WithFramesOf<kSine2, 0>(use); break;
    case kSine3: WithFramesOf<kSine3, 0>(use); break;
    default:
        // The increment stays for the block, and with it the sounding waveform.
        switch (osc1.SoundingWaveform()) {
        case PolyBLEP::kSine: WithFramesOf<kSine, PolyBLEP::kSine>(use); break;
        case PolyBLEP::kSquare: WithFramesOf<kSine, PolyBLEP::kSquare>(use); break;
        case PolyBLEP::kSawtooth: WithFramesOf<kSine, PolyBLEP::kSawtooth>(use); break;
        default: WithFramesOf<kSine, -1>(use); break;
        }
        break;
    }
}

template <int Shape, int W, class Use>
void RingModulator::WithFramesOf(Use& use)
{
    if (!FadeRunning() && amount.Settled(amountTarget))
        use(std::type_identity<Frames<Shape, W, true>>{});
    else
        use(std::type_identity<Frames<Shape, W, false>>{});
}

} // namespace Morvane
