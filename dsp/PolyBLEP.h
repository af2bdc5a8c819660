#pragma once

// A band-limited oscillator. Its owner advances the phase (AdvancePhase), so
// several oscillators can be stepped in whatever pattern a unit needs.
class PolyBLEP {
public:
    // The waveform ids in use; any other id is silent.
    static constexpr int kSine = 0;
    static constexpr int kSquare = 3;
    static constexpr int kSawtooth = 5;

    virtual ~PolyBLEP() = default;

    // Output at the current phase; the phase does not move.
    double CurrentValue() const;

    // phase := frac(phase + increment)
    void AdvancePhase();

    int waveform = kSine;
    double sampleRate = 44100.0;
    double increment = 440.0 / 44100.0;
    double amplitude = 1.0;
    double phase = 0.0;

private:
    // Correction that rounds a unit jump at x = 0 over one increment each side.
    double Blep(double x) const;
};
