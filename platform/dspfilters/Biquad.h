#pragma once

#include <complex>

namespace Dsp {

// One second-order section, normalised so that a0 = 1:
// y = b0 x + b1 x[-1] + b2 x[-2] - a1 y[-1] - a2 y[-2].
// A first-order section has b2 = a2 = 0.
struct Biquad {
    double b0 = 1.0;
    double b1 = 0.0;
    double b2 = 0.0;
    double a1 = 0.0;
    double a2 = 0.0;

    // Complex response at a frequency in cycles per sample (0 ... 0.5).
    std::complex<double> response(double normalizedFrequency) const;
};

// Response of a chain of sections.
std::complex<double> CascadeResponse(const Biquad* stages, int count, double normalizedFrequency);

// Per-section memory in direct form I: two inputs and two outputs.
struct DirectFormI {
    double x1 = 0.0, x2 = 0.0, y1 = 0.0, y2 = 0.0;

    void reset() { x1 = x2 = y1 = y2 = 0.0; }
    double process1(double in, const Biquad& s)
    {
        const double out = s.b0 * in + s.b1 * x1 + s.b2 * x2 - s.a1 * y1 - s.a2 * y2;
        x2 = x1;
        x1 = in;
        y2 = y1;
        y1 = out;
        return out;
    }
};

// Per-section memory in direct form II, transposed: the two delays hold
// partial sums of the output rather than the recursion's raw feedback, which
// on narrow low bands grows to thousands of times the signal and turns every
// coefficient glide into a burst.
struct DirectFormII {
    double w1 = 0.0, w2 = 0.0;

    void reset() { w1 = w2 = 0.0; }
    double process1(double in, const Biquad& s)
    {
        const double out = s.b0 * in + w1;
        w1 = s.b1 * in - s.a1 * out + w2;
        w2 = s.b2 * in - s.a2 * out;
        return out;
    }
};

} // namespace Dsp
