#pragma once

namespace Morvane {

// The coefficients the units share. A smoother runs with kParameterSmoothing
// once its unit is set up (about 1 ms to settle at 44.1 kHz); before that it
// starts with kStartSmoothing and its exact complement kStartSmoothingB.
inline constexpr double kParameterSmoothing = 0.9777;
inline constexpr double kStartSmoothing = 0.99;
inline constexpr double kStartSmoothingB = 0.01;

// One-pole smoother stepped once per frame: state := a*state + b*target.
// b is derived as 1 - a in double precision so that a settled smoother
// reproduces its target as closely as the arithmetic allows.
struct SmoothedValue {
    double a = 0.0;
    double b = 1.0;
    double state = 0.0;

    SmoothedValue() = default;
    explicit SmoothedValue(double coefficient, double initial = 0.0)
        : a(coefficient), b(1.0 - coefficient), state(initial)
    {
    }

    void SetCoefficient(double coefficient)
    {
        a = coefficient;
        b = 1.0 - coefficient;
    }

    // a = 0.99 with b = 0.01 as written, not 1 - a.
    void SetStartCoefficients()
    {
        a = kStartSmoothing;
        b = kStartSmoothingB;
    }

    double Step(double target)
    {
        state = a * state + b * target;
        return state;
    }

    // True when a step towards target would leave the state exactly as it
    // is, and so would every later one: the value is constant from here on.
    bool Settled(double target) const { return a * state + b * target == state; }
};

} // namespace Morvane
