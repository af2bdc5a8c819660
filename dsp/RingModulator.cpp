/*
 * Sets up three oscillators from the unit's parameters and runs blocks through the frames class
 * WithFrames picks. Each increment is frequency over sample rate. Process copies the state into a
 * frames object, mixes each frame pair in place, and then writes the moved state back.
 */
#include "dsp/RingModulator.h"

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
    // With v = 0.1, f is 400 Hz, so at 44.1 kHz the three increments are about 0.0091, 0.0181 and
    // 0.0363.
    const double f = v * maxFrequency;
    osc1.increment = f / osc1.sampleRate;
    osc2.increment = 2.0 * f / osc2.sampleRate;
    osc3.increment = 4.0 * f / osc3.sampleRate;
}

void RingModulator::SetWaveform(double v)
{
    waveform = SteppedValue(ClampUnit(v), 4);
    switch (waveform) {
    case kPulse: osc1.waveform = PolyBLEP::kSquare; break;
    case kSaw: osc1.waveform = PolyBLEP::kSawtooth; break;
    // Every other setting, the two multi-oscillator shapes included, sets all three oscillators to
    // sine; pulse and saw change only oscillator 1.
    default: osc1.waveform = osc2.waveform = osc3.waveform = PolyBLEP::kSine; break;
    }
}

void RingModulator::Process(StereoBuffer& block, int n)
{
    if (SkipsBlock()) return;
    double* l = block.left;
    double* r = block.right;
    WithFrames([&](auto type) {
        typename decltype(type)::type frames(*this);
        for (int i = 0; i < n; ++i) StorePair(frames.Apply(LoadPair(l, r, i)), l, r, i);
        frames.StoreInto(*this);
    });
}

} // namespace Morvane
