#pragma once

namespace Morvane {

// One-pole smoother stepped once per frame: state := a*state + b*target.
// b is derived as 1 - a in double precision so that a settled smoother
// reproduces its target as closely as the arithmetic allows.
struct SmoothedValue {
    double a = 0.0;
    double b = 1.0;
    double state = 0.0;

    SmoothedValue() = default;
    explicit SmoothedValue(double coefficient, double initial = 0.0)
        : a(coefficient), b(1.0 - coefficient), state(initial) {}

    void SetCoefficient(double coefficient)
    {
        a = coefficient;
        b = 1.0 - coefficient;
    }

    double Step(double target)
    {
        state = a * state + b * target;
        return state;
    }
};

} // namespace Morvane
