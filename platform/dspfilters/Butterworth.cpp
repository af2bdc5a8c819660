#include "platform/dspfilters/Butterworth.h"

#include "platform/dspfilters/Analog.h"

#include <cmath>
#include <numbers>

namespace Dsp::Butterworth {

namespace {

using Analog::Complex;
using Analog::Conj;

constexpr double kMaxGainDb = 96.0;

// Shelf prototype with its transition at 1 rad/s: Butterworth poles moved in
// by g^(1/2N) and zeros out by the same, so the gain is g far inside the
// shelf, 1 far outside and sqrt(g) at the transition.
struct Shelf {
    Analog::Prototype poles;
    double zeroScale;
    double poleScale;
};

Shelf MakeShelf(int order, double gainDb)
{
    Shelf s;
    Analog::Butterworth(order, s.poles);
    const int n = 2 * s.poles.numPairs + (s.poles.hasReal ? 1 : 0);
    const double db = Analog::ClampValue(gainDb, -kMaxGainDb, kMaxGainDb);
    s.zeroScale = std::pow(10.0, db / (40.0 * n));
    s.poleScale = 1.0 / s.zeroScale;
    return s;
}

Biquad PairSection(Complex zero, Complex pole, double gain)
{
    Analog::Section s;
    s.poles[0] = pole;
    s.poles[1] = Conj(pole);
    s.numPoles = 2;
    s.zeros[0] = zero;
    s.zeros[1] = Conj(zero);
    s.numZeros = 2;
    s.gain = gain;
    return Analog::Bilinear(s);
}

Biquad TwoRootSection(Complex z1, Complex z2, Complex p1, Complex p2, double gain)
{
    Analog::Section s;
    s.poles[0] = p1;
    s.poles[1] = p2;
    s.numPoles = 2;
    s.zeros[0] = z1;
    s.zeros[1] = z2;
    s.numZeros = 2;
    s.gain = gain;
    return Analog::Bilinear(s);
}

Biquad RealSection(double zero, double pole, double gain)
{
    Analog::Section s;
    s.poles[0] = pole;
    s.numPoles = 1;
    s.zeros[0] = zero;
    s.numZeros = 1;
    s.gain = gain;
    return Analog::Bilinear(s);
}

} // namespace

int DesignLowPass(double rate, int order, double frequency, Biquad* stages)
{
    rate = Analog::SafeRate(rate);
    Analog::Prototype p;
    Analog::Butterworth(order, p);
    return Analog::LowPass(p, Analog::Prewarp(Analog::ClampFrequency(frequency, rate), rate), stages);
}

int DesignHighPass(double rate, int order, double frequency, Biquad* stages)
{
    rate = Analog::SafeRate(rate);
    Analog::Prototype p;
    Analog::Butterworth(order, p);
    return Analog::HighPass(p, Analog::Prewarp(Analog::ClampFrequency(frequency, rate), rate), stages);
}

int DesignBandPass(double rate, int order, double centre, double widthHz, Biquad* stages)
{
    rate = Analog::SafeRate(rate);
    const Analog::Band b = Analog::ClampBand(centre, widthHz, rate);
    Analog::Prototype p;
    Analog::Butterworth(order, p);
    return Analog::BandPass(p, Analog::Prewarp(b.low, rate), Analog::Prewarp(b.high, rate), stages);
}

int DesignBandStop(double rate, int order, double centre, double widthHz, Biquad* stages)
{
    rate = Analog::SafeRate(rate);
    const Analog::Band b = Analog::ClampBand(centre, widthHz, rate);
    Analog::Prototype p;
    Analog::Butterworth(order, p);
    return Analog::BandStop(p, Analog::Prewarp(b.low, rate), Analog::Prewarp(b.high, rate), stages);
}

void DesignBandWindow(bool stop, int maxOrder, const Params* settings, int n, const WindowSections& out)
{
    // The band edges' tangents first, every frame's back to back.
    double w1[kDesignWindow], w2[kDesignWindow];
    for (int k = 0; k < n; ++k) {
        const double rate = Analog::SafeRate(settings[k][0]);
        const Analog::Band b = Analog::ClampBand(settings[k][2], settings[k][3], rate);
        w1[k] = Analog::Prewarp(b.low, rate);
        w2[k] = Analog::Prewarp(b.high, rate);
        out.Alongside();
    }
    Analog::Prototype p;
    int order = 0;
    for (int k = 0; k < n; ++k) {
        const int o = OrderOf(settings[k][1], maxOrder);
        if (o != order) {
            Analog::Butterworth(o, p);
            order = o;
        }
        out.counts[k] = stop ? Analog::BandStop(p, w1[k], w2[k], out.At(k)) : Analog::BandPass(p, w1[k], w2[k], out.At(k));
    }
}

int DesignLowShelf(double rate, int order, double frequency, double gainDb, Biquad* stages,
                   Analog::PrewarpCache& cache)
{
    rate = Analog::SafeRate(rate);
    const double wc = cache.Get(rate, frequency);
    const Shelf sh = MakeShelf(order, gainDb);
    int n = 0;
    for (int k = 0; k < sh.poles.numPairs; ++k) {
        const Complex b = sh.poles.pairs[k] * wc;
        stages[n++] = PairSection(b * sh.zeroScale, b * sh.poleScale, 1.0);
    }
    if (sh.poles.hasReal) stages[n++] = RealSection(-wc * sh.zeroScale, -wc * sh.poleScale, 1.0);
    return n;
}

int DesignLowShelf(double rate, int order, double frequency, double gainDb, Biquad* stages)
{
    Analog::PrewarpCache once;
    return DesignLowShelf(rate, order, frequency, gainDb, stages, once);
}

int DesignHighShelf(double rate, int order, double frequency, double gainDb, Biquad* stages,
                    Analog::PrewarpCache& cache)
{
    rate = Analog::SafeRate(rate);
    const double wc = cache.Get(rate, frequency);
    const Shelf sh = MakeShelf(order, gainDb);
    // The low shelf mirrored by s -> wc/s: each factor (s - z)/(s - p) becomes
    // (z/p) (s - wc/z)/(s - wc/p).
    const double ratio = sh.zeroScale / sh.poleScale;
    int n = 0;
    for (int k = 0; k < sh.poles.numPairs; ++k) {
        const Complex b = sh.poles.pairs[k];
        stages[n++] = PairSection(wc / (b * sh.zeroScale), wc / (b * sh.poleScale), ratio * ratio);
    }
    if (sh.poles.hasReal) stages[n++] = RealSection(-wc / sh.zeroScale, -wc / sh.poleScale, ratio);
    return n;
}

int DesignHighShelf(double rate, int order, double frequency, double gainDb, Biquad* stages)
{
    Analog::PrewarpCache once;
    return DesignHighShelf(rate, order, frequency, gainDb, stages, once);
}

int DesignBandShelf(double rate, int order, double centre, double widthHz, double gainDb, Biquad* stages,
                    Analog::BandPrewarpCache& cache)
{
    rate = Analog::SafeRate(rate);
    double w1 = 0.0, w2 = 0.0;
    cache.Get(rate, centre, widthHz, w1, w2);
    const double bw = w2 - w1;
    const double w0sq = w1 * w2;
    const Shelf sh = MakeShelf(order, gainDb);
    int n = 0;
    // s -> (s^2 + w0^2)/(B s) turns each factor (S - Z)/(S - P) into a ratio of
    // two quadratics; the larger roots go together, and so do the smaller.
    for (int k = 0; k < sh.poles.numPairs; ++k) {
        const Complex b = sh.poles.pairs[k];
        Complex z1, z2, p1, p2;
        Analog::QuadraticRoots(b * sh.zeroScale * bw, w0sq, z1, z2);
        Analog::QuadraticRoots(b * sh.poleScale * bw, w0sq, p1, p2);
        stages[n++] = PairSection(z1, p1, 1.0);
        stages[n++] = PairSection(z2, p2, 1.0);
    }
    if (sh.poles.hasReal) {
        Complex z1, z2, p1, p2;
        Analog::QuadraticRoots(-sh.zeroScale * bw, w0sq, z1, z2);
        Analog::QuadraticRoots(-sh.poleScale * bw, w0sq, p1, p2);
        stages[n++] = TwoRootSection(z1, z2, p1, p2, 1.0);
    }
    return n;
}

int DesignBandShelf(double rate, int order, double centre, double widthHz, double gainDb, Biquad* stages)
{
    Analog::BandPrewarpCache once;
    return DesignBandShelf(rate, order, centre, widthHz, gainDb, stages, once);
}

} // namespace Dsp::Butterworth
