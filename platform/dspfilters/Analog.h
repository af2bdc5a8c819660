#pragma once

// Shared pieces of the designs: parameter clamping, normalised analog
// prototypes, the frequency transforms and the bilinear transform.
// The analog variable is scaled so that s = (1 - z^-1) / (1 + z^-1); a digital
// frequency f maps to the analog frequency tan(pi f / rate).

#include "platform/dspfilters/Biquad.h"
#include "platform/dspfilters/DesignWindow.h"

#include <cmath>
#include <numbers>

namespace Dsp::Analog {

// Plain complex arithmetic: the designs run at every sample of a glide, and
// their values are clamped, so the library's overflow-careful (and
// out-of-line) multiplication and division are not needed.
struct Complex {
    double re = 0.0;
    double im = 0.0;

    constexpr Complex() = default;
    constexpr Complex(double r, double i = 0.0) : re(r), im(i) {}
    constexpr double real() const { return re; }
    constexpr double imag() const { return im; }
};

constexpr Complex operator+(Complex a, Complex b)
{
    return {a.re + b.re, a.im + b.im};
}
constexpr Complex operator-(Complex a, Complex b)
{
    return {a.re - b.re, a.im - b.im};
}
constexpr Complex operator-(Complex a)
{
    return {-a.re, -a.im};
}
constexpr Complex operator*(Complex a, Complex b)
{
    return {a.re * b.re - a.im * b.im, a.re * b.im + a.im * b.re};
}
constexpr Complex operator*(Complex a, double b)
{
    return {a.re * b, a.im * b};
}
constexpr Complex operator*(double a, Complex b)
{
    return {a * b.re, a * b.im};
}
constexpr double Norm(Complex a)
{
    return a.re * a.re + a.im * a.im;
}
constexpr Complex Conj(Complex a)
{
    return {a.re, -a.im};
}
constexpr Complex operator/(Complex a, Complex b)
{
    const double d = 1.0 / Norm(b);
    return {(a.re * b.re + a.im * b.im) * d, (a.im * b.re - a.re * b.im) * d};
}
constexpr Complex operator/(Complex a, double b)
{
    return {a.re / b, a.im / b};
}
inline double Abs(Complex a)
{
    return std::sqrt(Norm(a));
}
// Principal square root, without cancellation in either part.
inline Complex Sqrt(Complex a)
{
    const double m = Abs(a);
    if (m == 0.0) return {};
    if (a.re >= 0.0) {
        const double t = std::sqrt(0.5 * (m + a.re));
        return {t, a.im / (2.0 * t)};
    }
    const double t = std::sqrt(0.5 * (m - a.re));
    return {std::fabs(a.im) / (2.0 * t), std::copysign(t, a.im)};
}

constexpr double kHighestFrequency = 0.4999; // x rate
constexpr double kLowestFrequency = 1e-5;    // x rate, also the narrowest band
constexpr int kMaxPairs = 8;

// Inline: the designs of a glide call these at every frame.
// A rate that is not finite and positive reads as 44100.
inline double SafeRate(double rate)
{
    return std::isfinite(rate) && rate > 0.0 ? rate : 44100.0;
}
// NaN reads as 0, then the value is clamped into [lo, hi].
inline double ClampValue(double v, double lo, double hi)
{
    if (std::isnan(v)) v = 0.0;
    return v < lo ? lo : (v > hi ? hi : v);
}
// NaN reads as 0; the result lies in [kLowest, kHighest] x rate.
inline double ClampFrequency(double hz, double rate)
{
    return ClampValue(hz, kLowestFrequency * rate, kHighestFrequency * rate);
}

// Band edges centre -/+ width/2 clamped inside (0, rate/2), at least
// kLowestFrequency x rate apart.
struct Band {
    double low;
    double high;
};
Band ClampBand(double centre, double widthHz, double rate);

// tan(pi f / rate) of a clamped frequency.
inline double Prewarp(double hz, double rate)
{
    return std::tan(std::numbers::pi * hz / rate);
}

// Prewarp(ClampFrequency(hz, rate), rate) of the last rate and frequency
// asked for, kept while both stay (a NaN is always worked out afresh).
class PrewarpCache {
public:
    double Get(double rate, double hz)
    {
        if (!valid_ || !(rate == rate_) || !(hz == hz_)) {
            w_ = Prewarp(ClampFrequency(hz, rate), rate);
            rate_ = rate;
            hz_ = hz;
            valid_ = true;
        }
        return w_;
    }

private:
    bool valid_ = false;
    double rate_ = 0.0;
    double hz_ = 0.0;
    double w_ = 0.0;
};

// The prewarped edges of ClampBand(centre, width, rate), kept likewise.
class BandPrewarpCache {
public:
    void Get(double rate, double centre, double widthHz, double& w1, double& w2);

private:
    bool valid_ = false;
    double rate_ = 0.0;
    double centre_ = 0.0;
    double width_ = 0.0;
    double w1_ = 0.0;
    double w2_ = 0.0;
};

// A normalised low-pass prototype (pass-band edge at 1 rad/s): upper-half
// poles, each standing with its conjugate, an optional real pole, and the
// factor that sets the pass-band peak to 1.
struct Prototype {
    int numPairs = 0;
    Complex pairs[kMaxPairs];
    bool hasReal = false;
    double real = 0.0;
    double gain = 1.0;
};

void Butterworth(int order, Prototype& out);
void ChebyshevI(int order, double rippleDb, Prototype& out);
void Bessel(int order, Prototype& out);

// gain * prod(s - zeros) / prod(s - poles), one or two of each; the poles and
// zeros are conjugate pairs or real.
struct Section {
    Complex poles[2];
    int numPoles = 0;
    Complex zeros[2];
    int numZeros = 0;
    double gain = 1.0;
};

Biquad Bilinear(const Section& s);

// Roots of s^2 - a s + w0sq, the larger first, the second from the product so
// that neither loses precision.
void QuadraticRoots(Complex a, double w0sq, Complex& first, Complex& second);

// Transforms of a prototype to digital sections; each returns the count.
int LowPass(const Prototype& p, double wc, Biquad* stages);
int HighPass(const Prototype& p, double wc, Biquad* stages);
int BandPass(const Prototype& p, double w1, double w2, Biquad* stages);
int BandStop(const Prototype& p, double w1, double w2, Biquad* stages);

// Prototypes of two frames of a window, lane by lane.
struct PairedPrototype {
    int numPairs = 0;
    Pair re[kMaxPairs];
    Pair im[kMaxPairs];
    bool hasReal = false;
    Pair real{};
    Pair gain{};
};

// The same prototype in both lanes.
PairedPrototype BothLanes(const Prototype& p);

// The ChebyshevI prototypes of the ripples of a window's n frames at one
// order, each exactly as ChebyshevI gives it: out[j] holds frames 2j and
// 2j + 1.
// Runs out's work alongside its library calls.
void ChebyshevIWindow(int order, const double* rippleDb, int n, PairedPrototype* prototypes, const WindowSections& out);

// LowPass and HighPass of two frames at once, each lane exactly as those
// give it: the sections go to frames k and k + 1 of out; returns the count.
int LowPassLanes(const PairedPrototype& p, Pair wc, const WindowSections& out, int k);
int HighPassLanes(const PairedPrototype& p, Pair wc, const WindowSections& out, int k);

// Complex values of two frames, each lane with Complex's operations.
struct PairedComplex {
    Pair re{};
    Pair im{};
};

// A section with two poles, for Bilinear lane by lane.
struct PairedSection {
    PairedComplex poles[2];
    PairedComplex zeros[2];
    int numZeros = 0;
    Pair gain = Both(1.0);
};

// Complex's operations and the helpers above, each lane with the same
// formulas in the same order (inline: they run at every frame of a glide).
inline PairedComplex Lanes(Complex a)
{
    return {Both(a.re), Both(a.im)};
}

inline PairedComplex operator+(PairedComplex a, PairedComplex b)
{
    return {a.re + b.re, a.im + b.im};
}

inline PairedComplex operator*(PairedComplex a, PairedComplex b)
{
    return {a.re * b.re - a.im * b.im, a.re * b.im + a.im * b.re};
}

inline PairedComplex operator*(PairedComplex a, Pair b)
{
    return {a.re * b, a.im * b};
}

inline PairedComplex operator/(PairedComplex a, PairedComplex b)
{
    const Pair d = 1.0 / (b.re * b.re + b.im * b.im);
    return {(a.re * b.re + a.im * b.im) * d, (a.im * b.re - a.re * b.im) * d};
}

inline PairedComplex RealOver(Pair b, PairedComplex a)
{
    return PairedComplex{b, Both(0.0)} / a;
}

inline PairedComplex Conj(PairedComplex a)
{
    return {a.re, -a.im};
}

inline Pair Abs(PairedComplex a)
{
    return SqrtPair(a.re * a.re + a.im * a.im);
}

// Both branches of Sqrt, each lane taking its own.
inline PairedComplex Sqrt(PairedComplex a)
{
    const Pair m = Abs(a);
    const PairMask upper = a.re >= 0.0;
    const Pair t = SqrtPair(0.5 * Select(upper, m + a.re, m - a.re));
    const Pair q = Select(upper, a.im, AbsPair(a.im)) / (2.0 * t);
    const PairMask sign = (PairMask)Both(-0.0);
    const Pair signedT = (Pair)(((PairMask)t & ~sign) | ((PairMask)a.im & sign));
    const PairMask zero = m == 0.0;
    return {Select(zero, Both(0.0), Select(upper, t, q)), Select(zero, Both(0.0), Select(upper, q, signedT))};
}

inline void QuadraticRoots(PairedComplex a, Pair w0sq, PairedComplex& first, PairedComplex& second)
{
    const PairedComplex square = a * a;
    PairedComplex d = Sqrt({square.re - 4.0 * w0sq, square.im - 0.0});
    const PairedComplex test = Conj(a) * d;
    const PairMask flip = test.re < 0.0;
    d = {Select(flip, -d.re, d.re), Select(flip, -d.im, d.im)};
    first = {0.5 * (a.re + d.re), 0.5 * (a.im + d.im)};
    second = RealOver(w0sq, first);
}

inline PairedBiquad Bilinear(const PairedSection& s)
{
    const Pair sum = (s.poles[0] + s.poles[1]).re;
    const Pair product = (s.poles[0] * s.poles[1]).re;
    const Pair den0 = 1.0 - sum + product;
    Pair num[3] = {Both(1.0), Both(2.0), Both(1.0)};
    if (s.numZeros >= 2) {
        const Pair zs = (s.zeros[0] + s.zeros[1]).re;
        const Pair zp = (s.zeros[0] * s.zeros[1]).re;
        num[0] = 1.0 - zs + zp;
        num[1] = 2.0 * zp - 2.0;
        num[2] = 1.0 + zs + zp;
    } else if (s.numZeros == 1) {
        const Pair z = s.zeros[0].re;
        num[0] = 1.0 - z;
        num[1] = -2.0 * z;
        num[2] = -(1.0 + z);
    }
    const Pair g = s.gain / den0;
    return {g * num[0], g * num[1], g * num[2], (2.0 * product - 2.0) / den0, (1.0 + sum + product) / den0};
}

// BandPass and BandStop of an even-order prototype for two frames at once,
// each lane exactly as those give it; the sections go to frames k, k + 1.
int BandPassLanes(const Prototype& p, Pair w1, Pair w2, const WindowSections& out, int k);
int BandStopLanes(const Prototype& p, Pair w1, Pair w2, const WindowSections& out, int k);

} // namespace Dsp::Analog
