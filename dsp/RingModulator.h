#pragma once

#include "dsp/AudioProcessingUnit.h"
#include "dsp/PolyBLEP.h"
#include "dsp/SmoothedValue.h"
#include "dsp/StereoBuffer.h"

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
    template <int Shape, int W>
    void Mix(double* left, double* right, int n);
};

} // namespace Morvane
