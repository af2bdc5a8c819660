/*
 * Builds one normalized biquad per design from the cookbook formulas: the angle w0, an alpha from
 * Q or from an octave bandwidth, then six raw coefficients divided through by a0. DesignWindow
 * runs the same formulas for many frames, two at a time in Pair lanes, in the scalar order of
 * operations, so each frame gets the coefficients its single design would.
 */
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
    // Radians per sample: 2000 Hz at 44100 Hz gives w0 = 2π·2000/44100 ≈ 0.285.
    const double w0 = 2.0 * std::numbers::pi * Analog::ClampFrequency(frequency, rate) / rate;
    return {std::cos(w0), std::sin(w0), w0};
}

double AlphaFromQ(const Angle& a, double q)
{
    // Q is held to 1e-3 ... 1e3 so the division stays finite; Q = 1 gives alpha = sin(w0)/2.
    return a.sine / (2.0 * Analog::ClampValue(q, 1e-3, 1e3));
}

double AlphaFromOctaves(const Angle& a, double octaves)
{
    const double bw = Analog::ClampValue(octaves, 1e-4, 40.0);
    // alpha = sin(w0)·sinh(ln2/2 · BW · w0/sin(w0)); at w0 ≈ 0.285, one octave gives a term of
    // about 0.35.
    const double term = std::min(0.5 * std::numbers::ln2 * bw * a.w0 / a.sine, kMaxBandwidthTerm);
    return a.sine * std::sinh(term);
}

int Store(double b0, double b1, double b2, double a0, double a1, double a2, Biquad* stages)
{
    // Every coefficient is scaled by 1/a0, so the stored section has an implied a0 of 1; the
    // return value is the number of stages written.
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

void DesignWindow(Kind kind, const Params* settings, int n, const WindowSections& out)
{
    // The angles first, every frame's library calls back to back.
    double cosine[kDesignWindow], sine[kDesignWindow], w0[kDesignWindow], alpha[kDesignWindow];
    for (int k = 0; k < n; ++k) {
        const Angle a = AngleOf(settings[k][0], settings[k][1]);
        cosine[k] = a.cosine;
        sine[k] = a.sine;
        w0[k] = a.w0;
        out.Alongside();
    }
    if (kind == Kind::LowPass || kind == Kind::HighPass) {
        // For now the array holds 2Q; the pair loop below overwrites it in place with
        // sin(w0)/(2Q), the same division AlphaFromQ makes.
        for (int k = 0; k < n; ++k) alpha[k] = 2.0 * Analog::ClampValue(settings[k][2], 1e-3, 1e3);
        PadWindow(alpha, n);
        PadWindow(sine, n);
        // The pair loops read index k+1, which lies past n when n is odd; each array they read has
        // gone through PadWindow first.
        for (int k = 0; k < n; k += 2) {
            const Pair a = LanesAt(sine, k) / LanesAt(alpha, k);
            alpha[k] = a[0];
            alpha[k + 1] = a[1];
        }
    } else {
        for (int k = 0; k < n; ++k) {
            alpha[k] = AlphaFromOctaves({cosine[k], sine[k], w0[k]}, settings[k][2]);
            out.Alongside();
        }
    }
    PadWindow(cosine, n);
    PadWindow(sine, n);
    PadWindow(alpha, n);
    for (int k = 0; k < n; k += 2) {
        const Pair c = LanesAt(cosine, k);
        const Pair s = LanesAt(sine, k);
        const Pair a = LanesAt(alpha, k);
        // One reciprocal of a0 = 1 + alpha per lane, multiplied into each coefficient in the same
        // order as Store, so the lanes round as the single designs do.
        const Pair inv = 1.0 / (1.0 + a);
        const Pair a1 = -2.0 * c * inv;
        const Pair a2 = (1.0 - a) * inv;
        PairedBiquad b{};
        switch (kind) {
        case Kind::LowPass: {
            const Pair b1 = 1.0 - c;
            b = {0.5 * b1 * inv, b1 * inv, 0.5 * b1 * inv, a1, a2};
            break;
        }
        case Kind::HighPass: {
            const Pair b1 = 1.0 + c;
            b = {0.5 * b1 * inv, -b1 * inv, 0.5 * b1 * inv, a1, a2};
            break;
        }
        // Using 0.0 * inv instead of a plain 0 keeps the scalar result, including a NaN when inv
        // is NaN.
        case Kind::BandPass1: b = {0.5 * s * inv, 0.0 * inv, -0.5 * s * inv, a1, a2}; break;
        case Kind::BandStop: b = {1.0 * inv, -2.0 * c * inv, 1.0 * inv, a1, a2}; break;
        }
        StoreLanes(b, out, k, 0);
        // Each frame's design is one section, matching what Store reports for the single designs.
        out.counts[k] = 1;
        out.counts[k + 1] = 1;
    }
}

} // namespace Dsp::RBJ
