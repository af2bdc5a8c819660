#pragma once

#include <cmath>

// A band-limited oscillator. Its owner advances the phase (AdvancePhase), so
// several oscillators can be stepped in whatever pattern a unit needs.
// Inline: a unit calls it for every frame.
class PolyBLEP {
public:
    // The waveform ids in use; any other id is silent.
    static constexpr int kSine = 0;
    static constexpr int kSquare = 3;
    static constexpr int kSawtooth = 5;

    // Output at the current phase; the phase does not move.
    double CurrentValue() const;

    // The waveform CurrentValue gives at the current increment: from a
    // quarter of the sample rate on, the corrections would overlap and every
    // waveform falls back to a sine. A unit that keeps the increment for a
    // block chooses once and calls ValueOf for each frame.
    int SoundingWaveform() const { return sampleRate * increment >= sampleRate * 0.25 ? kSine : waveform; }
    // CurrentValue of the sounding waveform W.
    template <int W>
    double ValueOf() const;

    // phase := frac(phase + increment)
    void AdvancePhase() { phase = Wrap(phase + increment); }

    int waveform = kSine;
    double sampleRate = 44100.0;
    double increment = 440.0 / 44100.0;
    double amplitude = 1.0;
    double phase = 0.0;

private:
    static constexpr double kTwoPi = 6.283185307179586;

    static double Frac(double y) { return y - std::trunc(y); }
    // Frac, with the common cases as branches that give its values exactly
    // (y - 0.0 is y for y > 0, trunc is 1 on [1, 2)). They take a fraction of
    // the truncation's latency, which the phase's recursion would wait for,
    // and of its instructions, which the waveforms spend per frame.
    static double Wrap(double y)
    {
        if (y < 1.0) {
            if (y > 0.0) return y;
        } else if (y < 2.0) {
            return y - 1.0;
        }
        return Frac(y);
    }
    // Correction that rounds a unit jump at x = 0 over one increment each side.
    double Blep(double x) const;
};

inline double PolyBLEP::Blep(double x) const
{
    const double dt = increment;
    if (x < dt) {
        const double t = x / dt - 1.0;
        return -(t * t);
    }
    if (x > 1.0 - dt) {
        const double t = (x - 1.0) / dt + 1.0;
        return t * t;
    }
    return 0.0;
}

template <int W>
inline double PolyBLEP::ValueOf() const
{
    const double t = phase;
    if constexpr (W == kSine) {
        return amplitude * std::sin(kTwoPi * t);
    } else if constexpr (W == kSquare) {
        const double s = t < 0.5 ? 1.0 : -1.0;
        return amplitude * (s + Blep(t) - Blep(Wrap(t + 0.5)));
    } else if constexpr (W == kSawtooth) {
        const double u = Wrap(t + 0.5);
        return amplitude * (2.0 * u - 1.0 - Blep(u));
    } else {
        return 0.0;
    }
}

inline double PolyBLEP::CurrentValue() const
{
    switch (SoundingWaveform()) {
    case kSine: return ValueOf<kSine>();
    case kSquare: return ValueOf<kSquare>();
    case kSawtooth: return ValueOf<kSawtooth>();
    default: return 0.0;
    }
}
