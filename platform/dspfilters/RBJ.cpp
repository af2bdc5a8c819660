#include "platform/dspfilters/RBJ.h"

#include "platform/dspfilters/Analog.h"

#include <algorithm>
#include <cmath>
#include <numbers>

namespace Dsp::RBJ {

namespace {

// Beyond this the bandwidth term only pushes alpha towards infinity (near
// Nyquist w0/sin(w0) grows without bound); the band is already wider than
// the spectrum there.
constexpr double kMaxBandwidthTerm = 20.0;

struct Angle {
    double cosine;
    double sine;
    double w0;
};

Angle AngleOf(double rate, double frequency)
{
    rate = Analog::SafeRate(rate);
    const double w0 = 2.0 * std::numbers::pi * Analog::ClampFrequency(frequency, rate) / rate;
    return {std::cos(w0), std::sin(w0), w0};
}

double AlphaFromQ(const Angle& a, double q)
{
    return a.sine / (2.0 * Analog::ClampValue(q, 1e-3, 1e3));
}

double AlphaFromOctaves(const Angle& a, double octaves)
{
    const double bw = Analog::ClampValue(octaves, 1e-4, 40.0);
    const double term = std::min(0.5 * std::numbers::ln2 * bw * a.w0 / a.sine, kMaxBandwidthTerm);
    return a.sine * std::sinh(term);
}

int Store(double b0, double b1, double b2, double a0, double a1, double a2, Biquad* stages)
{
    const double inv = 1.0 / a0;
    stages[0] = {b0 * inv, b1 * inv, b2 * inv, a1 * inv, a2 * inv};
    return 1;
}

} // namespace

int DesignLowPass(double rate, double frequency, double q, Biquad* stages)
{
    const Angle a = AngleOf(rate, frequency);
    const double alpha = AlphaFromQ(a, q);
    const double b1 = 1.0 - a.cosine;
    return Store(0.5 * b1, b1, 0.5 * b1, 1.0 + alpha, -2.0 * a.cosine, 1.0 - alpha, stages);
}

int DesignHighPass(double rate, double frequency, double q, Biquad* stages)
{
    const Angle a = AngleOf(rate, frequency);
    const double alpha = AlphaFromQ(a, q);
    const double b1 = 1.0 + a.cosine;
    return Store(0.5 * b1, -b1, 0.5 * b1, 1.0 + alpha, -2.0 * a.cosine, 1.0 - alpha, stages);
}

int DesignBandPass1(double rate, double centre, double octaves, Biquad* stages)
{
    const Angle a = AngleOf(rate, centre);
    const double alpha = AlphaFromOctaves(a, octaves);
    return Store(0.5 * a.sine, 0.0, -0.5 * a.sine, 1.0 + alpha, -2.0 * a.cosine, 1.0 - alpha, stages);
}

int DesignBandStop(double rate, double centre, double octaves, Biquad* stages)
{
    const Angle a = AngleOf(rate, centre);
    const double alpha = AlphaFromOctaves(a, octaves);
    return Store(1.0, -2.0 * a.cosine, 1.0, 1.0 + alpha, -2.0 * a.cosine, 1.0 - alpha, stages);
}

} // namespace Dsp::RBJ
