/*
 * Computes the oscillator's output at its phase in [0, 1): a sine, or a square or sawtooth whose
 * jumps are rounded by a polynomial correction over one increment on each side. The phase then
 * moves on by the increment, kept to its fractional part.
 */
#include "dsp/PolyBLEP.h"

#include <cmath>

namespace {

constexpr double kTwoPi = 6.283185307179586;

double Frac(double y)
{
    return y - std::trunc(y);
}

} // namespace

double PolyBLEP::Blep(double x) const
{
    const double dt = increment;
    if (x < dt) {
        // With increment 0.01, x = 0.005 gives t = -0.5 and a correction of -0.25; x = 0 gives the
        // full -1.
        const double t = x / dt - 1.0;
        return -(t * t);
    }
    if (x > 1.0 - dt) {
        const double t = (x - 1.0) / dt + 1.0;
        return t * t;
    }
    return 0.0;
}

double PolyBLEP::CurrentValue() const
{
    const double t = phase;
    // From a quarter of the sample rate on, the corrections would overlap:
    // every waveform falls back to a sine.
    if (sampleRate * increment >= sampleRate * 0.25) return amplitude * std::sin(kTwoPi * t);
    switch (waveform) {
    case kSine:
        return amplitude * std::sin(kTwoPi * t);
    case kSquare: {
        const double s = t < 0.5 ? 1.0 : -1.0;
        return amplitude * (s + Blep(t) - Blep(Frac(t + 0.5)));
    }
    case kSawtooth: {
        const double u = Frac(t + 0.5);
        return amplitude * (2.0 * u - 1.0 - Blep(u));
    }
    default:
        return 0.0;
    }
}

void PolyBLEP::AdvancePhase()
{
    phase = Frac(phase + increment);
}
