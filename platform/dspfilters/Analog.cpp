/*
 * Designs digital biquad cascades: Butterworth, ChebyshevI and Bessel fill a normalised Prototype,
 * and LowPass, HighPass, BandPass and BandStop move its poles to a prewarped frequency, group them
 * into Sections and pass each through Bilinear, folding the prototype's gain into the first stage.
 * The Lanes functions and ChebyshevIWindow repeat that arithmetic on Pair values carrying two
 * frames, in the same order of operations as the scalar code so each lane equals the scalar
 * result, and store stages through StoreLanes. Pole angles come from a table built once; the
 * caches reuse the last prewarped edges while their inputs repeat.
 */
#include "platform/dspfilters/Analog.h"

#include "platform/dspfilters/Pair.h"

#include <cmath>
#include <numbers>

namespace Dsp::Analog {

namespace {

// An order N has N / 2 conjugate pairs, so kMaxPairs pairs allow orders up to 2 kMaxPairs.
constexpr int kMaxTableOrder = 2 * kMaxPairs;

// cos and sin of the pole angles (2k - 1) pi / (2N) of every order, computed
// once: the designs run at every sample of a glide.
struct AngleTable {
    double cosine[kMaxTableOrder + 1][kMaxPairs] = {};
    double sine[kMaxTableOrder + 1][kMaxPairs] = {};

    // Row n holds its n / 2 upper-half angles; order 4 gets pi/8 and 3pi/8. The real pole of odd
    // orders has angle pi/2 and needs no entry.
    AngleTable()
    {
        for (int n = 1; n <= kMaxTableOrder; ++n)
            for (int k = 0; k < n / 2; ++k) {
                const double theta = (2 * k + 1) * std::numbers::pi / (2.0 * n);
                cosine[n][k] = std::cos(theta);
                sine[n][k] = std::sin(theta);
            }
    }
};

const AngleTable& Angles()
{
    static const AngleTable table;
    return table;
}

int ClampOrder(int order)
{
    return order < 1 ? 1 : (order > kMaxTableOrder ? kMaxTableOrder : order);
}

} // namespace

Band ClampBand(double centre, double widthHz, double rate)
{
    const double floor = kLowestFrequency * rate;
    const double top = kHighestFrequency * rate;
    const double c = ClampFrequency(centre, rate);
    const double w = ClampValue(widthHz, floor, top);
    Band b{c - 0.5 * w, c + 0.5 * w};
    if (b.low < floor) b.low = floor;
    if (b.high > top) b.high = top;
    // Width was clamped to at least floor, but clamping the ends can shrink the band again: a
    // centre at top with width floor keeps only half of it, so the band is widened back to floor
    // on whichever side has room.
    if (b.high - b.low < floor) {
        if (b.low + floor <= top)
            b.high = b.low + floor;
        else
            b.low = b.high - floor;
    }
    return b;
}

void BandPrewarpCache::Get(double rate, double centre, double widthHz, double& w1, double& w2)
{
    if (!valid_ || !(rate == rate_) || !(centre == centre_) || !(widthHz == width_)) {
        const Band band = ClampBand(centre, widthHz, rate);
        w1_ = Prewarp(band.low, rate);
        w2_ = Prewarp(band.high, rate);
        rate_ = rate;
        centre_ = centre;
        width_ = widthHz;
        valid_ = true;
    }
    w1 = w1_;
    w2 = w2_;
}

void Butterworth(int order, Prototype& out)
{
    order = ClampOrder(order);
    const AngleTable& t = Angles();
    out.numPairs = order / 2;
    // Poles at -sin + i cos of each angle lie on the unit circle in the left half plane; the odd
    // order's real pole is -1.
    for (int k = 0; k < out.numPairs; ++k) out.pairs[k] = {-t.sine[order][k], t.cosine[order][k]};
    out.hasReal = (order & 1) != 0;
    out.real = -1.0;
    out.gain = 1.0;
}

void ChebyshevI(int order, double rippleDb, Prototype& out)
{
    order = ClampOrder(order);
    const double r = ClampValue(rippleDb, 1e-4, 40.0);
    // eps^2 = 10^(r/10) - 1, with expm1 keeping it accurate for tiny ripples; 1 dB gives 10^0.1 -
    // 1 = 0.2589 and eps 0.5088.
    const double eps = std::sqrt(std::expm1(r * std::numbers::ln10 / 10.0));
    // e^mu with mu = asinh(1/eps)/N, as the N-th root of 1/eps + sqrt(1/eps^2 + 1).
    const double y = 1.0 / eps;
    const double base = y + std::sqrt(y * y + 1.0);
    double e;
    // Orders 1 to 4 use sqrt and cbrt rather than pow; ChebyshevIWindow makes the same choice so
    // its lanes match.
    switch (order) {
    case 1: e = base; break;
    case 2: e = std::sqrt(base); break;
    case 3: e = std::cbrt(base); break;
    case 4: e = std::sqrt(std::sqrt(base)); break;
    default: e = std::pow(base, 1.0 / order); break;
    }
    // sh and ch are sinh and cosh of mu; scaling the Butterworth real parts by sh and imaginary
    // parts by ch puts the poles on an ellipse.
    const double sh = 0.5 * (e - 1.0 / e);
    const double ch = 0.5 * (e + 1.0 / e);
    const AngleTable& t = Angles();
    out.numPairs = order / 2;
    for (int k = 0; k < out.numPairs; ++k) out.pairs[k] = {-sh * t.sine[order][k], ch * t.cosine[order][k]};
    out.hasReal = (order & 1) != 0;
    out.real = -sh;
    // Even orders start the pass band at the bottom of the ripple.
    out.gain = out.hasReal ? 1.0 : 1.0 / std::sqrt(1.0 + eps * eps);
}

void Bessel(int order, Prototype& out)
{
    // Upper-half poles normalised to -3 dB at 1 rad/s, then the real pole.
    struct Row {
        int pairs;
        Complex p[4];
        double real;
    };
    static const Row rows[9] = {
        {0, {}, 0.0},
        {0, {}, -1.0},
        {1, {{-1.1016013305921615, 0.63600982475703438}}, 0.0},
        {1, {{-1.0474091610089356, 0.99926443628063721}}, -1.3226757999104444},
        {2, {{-0.99520876435027361, 1.2571057394546665}, {-1.3700678305514435, 0.41024971749375289}}, 0.0},
        {2,
         {{-0.95767654856268059, 1.4711243207303941}, {-1.3808773258604408, 0.71790958762676793}},
         -1.5023162714474818},
        {3,
         {{-0.93065652294685941, 1.661863268942591},
          {-1.3818580975965646, 0.97147189071157802},
          {-1.5714904036160275, 0.32089637422264228}},
         0.0},
        {3,
         {{-0.90986778062346618, 1.8364513530363928},
          {-1.3789032167954418, 1.1915667778006251},
          {-1.6120387662260607, 0.58924450693151309}},
         -1.6843681792731546},
        {4,
         {{-0.89286971884714095, 1.9983258436413041},
          {-1.3738412176373382, 1.3883565758775831},
          {-1.636939418126907, 0.8227956251397458},
          {-1.7574084004017283, 0.27286757510230414}},
         0.0},
    };
    // The table stops at order 8, below the other designs' 16; row 0 is never used.
    if (order < 1) order = 1;
    if (order > 8) order = 8;
    const Row& row = rows[order];
    out.numPairs = row.pairs;
    for (int k = 0; k < row.pairs; ++k) out.pairs[k] = row.p[k];
    out.hasReal = (order & 1) != 0;
    out.real = row.real;
    out.gain = 1.0;
}

// With u = 1 - z^-1 and v = 1 + z^-1, s = u/v. A root pair with real sum S
// and product P gives (s^2 - S s + P) v^2 = (1 - S + P) + (2P - 2) z^-1 +
// (1 + S + P) z^-2; a single root r gives (s - r) v = (1 - r) - (1 + r) z^-1.
// Roots missing from the numerator stand at s = infinity, i.e. a factor v.
Biquad Bilinear(const Section& s)
{
    // num starts as 1, 0, 0 so each branch sets only the taps that differ; every coefficient is
    // divided by den0 so the denominator's leading tap is 1.
    double num[3] = {1.0, 0.0, 0.0};
    double den0 = 1.0;
    Biquad b;
    if (s.numPoles >= 2) {
        const double sum = (s.poles[0] + s.poles[1]).real();
        const double product = (s.poles[0] * s.poles[1]).real();
        den0 = 1.0 - sum + product;
        b.a1 = (2.0 * product - 2.0) / den0;
        b.a2 = (1.0 + sum + product) / den0;
        if (s.numZeros >= 2) {
            const double zs = (s.zeros[0] + s.zeros[1]).real();
            const double zp = (s.zeros[0] * s.zeros[1]).real();
            num[0] = 1.0 - zs + zp;
            num[1] = 2.0 * zp - 2.0;
            num[2] = 1.0 + zs + zp;
        } else if (s.numZeros == 1) {
            const double z = s.zeros[0].real();
            num[0] = 1.0 - z;
            num[1] = -2.0 * z;
            num[2] = -(1.0 + z);
        } else {
            // Both zeros at infinity leave v^2 = 1 + 2 z^-1 + z^-2.
            num[1] = 2.0;
            num[2] = 1.0;
        }
    } else {
        // A single real pole, as in odd orders: Butterworth order 1 at wc 1 has p -1 and gain 1,
        // giving den0 2, a1 0 and b0 = b1 = 0.5, a two-tap average with DC gain 1.
        const double p = s.poles[0].real();
        den0 = 1.0 - p;
        b.a1 = -(1.0 + p) / den0;
        b.a2 = 0.0;
        if (s.numZeros >= 1) {
            const double z = s.zeros[0].real();
            num[0] = 1.0 - z;
            num[1] = -(1.0 + z);
        } else {
            num[1] = 1.0;
        }
    }
    const double g = s.gain / den0;
    b.b0 = g * num[0];
    b.b1 = g * num[1];
    b.b2 = g * num[2];
    return b;
}

void QuadraticRoots(Complex a, double w0sq, Complex& first, Complex& second)
{
    Complex d = Sqrt(a * a - 4.0 * w0sq);
    // d is turned to point the same way as a, so a + d adds without cancellation; the other root,
    // a - d, would lose digits, so it comes from the product first * second = w0sq.
    if ((Conj(a) * d).real() < 0.0) d = -d;
    first = 0.5 * (a + d);
    second = w0sq / first;
}

int LowPass(const Prototype& p, double wc, Biquad* stages)
{
    int n = 0;
    for (int k = 0; k < p.numPairs; ++k) {
        Section s;
        s.poles[0] = p.pairs[k] * wc;
        s.poles[1] = Conj(s.poles[0]);
        s.numPoles = 2;
        // Gain |pole|^2 equals (s - p)(s - conj p) at s = 0, so each section passes DC at 1.
        s.gain = Norm(s.poles[0]);
        stages[n++] = Bilinear(s);
    }
    if (p.hasReal) {
        Section s;
        s.poles[0] = p.real * wc;
        s.numPoles = 1;
        s.gain = -p.real * wc;
        stages[n++] = Bilinear(s);
    }
    // Only stage 0 takes the prototype's gain; the designs here always yield at least one stage.
    stages[0].b0 *= p.gain;
    stages[0].b1 *= p.gain;
    stages[0].b2 *= p.gain;
    return n;
}

int HighPass(const Prototype& p, double wc, Biquad* stages)
{
    int n = 0;
    for (int k = 0; k < p.numPairs; ++k) {
        Section s;
        // s -> wc / s maps each pole p to wc / p; numZeros 2 with the zeros left at their default
        // 0 puts both zeros at s = 0, and gain 1 gives unity gain at high frequency.
        s.poles[0] = wc / p.pairs[k];
        s.poles[1] = Conj(s.poles[0]);
        s.numPoles = 2;
        s.numZeros = 2;
        stages[n++] = Bilinear(s);
    }
    if (p.hasReal) {
        Section s;
        s.poles[0] = wc / p.real;
        s.numPoles = 1;
        s.numZeros = 1;
        stages[n++] = Bilinear(s);
    }
    stages[0].b0 *= p.gain;
    stages[0].b1 *= p.gain;
    stages[0].b2 *= p.gain;
    return n;
}

int BandPass(const Prototype& p, double w1, double w2, Biquad* stages)
{
    const double bw = w2 - w1;
    // The geometric mean sqrt(w1 w2) is the centre in the prewarped domain.
    const double w0sq = w1 * w2;
    int n = 0;
    for (int k = 0; k < p.numPairs; ++k) {
        Complex r1, r2;
        // s -> (s^2 + w0^2) / (bw s) turns pole p into the roots of s^2 - p bw s + w0sq; each root
        // becomes its own section with its conjugate, one zero at s = 0 and one at infinity, so a
        // pair yields two stages.
        QuadraticRoots(p.pairs[k] * bw, w0sq, r1, r2);
        for (Complex r : {r1, r2}) {
            Section s;
            s.poles[0] = r;
            s.poles[1] = Conj(r);
            s.numPoles = 2;
            s.numZeros = 1;
            s.gain = Abs(p.pairs[k]) * bw;
            stages[n++] = Bilinear(s);
        }
    }
    if (p.hasReal) {
        Section s;
        // A real prototype pole gives two roots, real or conjugate, which share one section.
        QuadraticRoots(p.real * bw, w0sq, s.poles[0], s.poles[1]);
        s.numPoles = 2;
        s.numZeros = 1;
        s.gain = -p.real * bw;
        stages[n++] = Bilinear(s);
    }
    stages[0].b0 *= p.gain;
    stages[0].b1 *= p.gain;
    stages[0].b2 *= p.gain;
    return n;
}

int BandStop(const Prototype& p, double w1, double w2, Biquad* stages)
{
    const double bw = w2 - w1;
    const double w0sq = w1 * w2;
    // Every section's zeros sit at +-i w0, the notch, because s -> bw s / (s^2 + w0^2) sends the
    // prototype's zeros at infinity there.
    const Complex notch(0.0, std::sqrt(w0sq));
    int n = 0;
    auto add = [&](Complex pole1, Complex pole2) {
        Section s;
        s.poles[0] = pole1;
        s.poles[1] = pole2;
        s.numPoles = 2;
        s.zeros[0] = notch;
        s.zeros[1] = Conj(notch);
        s.numZeros = 2;
        stages[n++] = Bilinear(s);
    };
    for (int k = 0; k < p.numPairs; ++k) {
        Complex r1, r2;
        // The inverse transform turns pole p into the roots of s^2 - (bw / p) s + w0sq.
        QuadraticRoots(bw / p.pairs[k], w0sq, r1, r2);
        add(r1, Conj(r1));
        add(r2, Conj(r2));
    }
    if (p.hasReal) {
        Complex r1, r2;
        QuadraticRoots(bw / p.real, w0sq, r1, r2);
        add(r1, r2);
    }
    stages[0].b0 *= p.gain;
    stages[0].b1 *= p.gain;
    stages[0].b2 *= p.gain;
    return n;
}

PairedPrototype BothLanes(const Prototype& p)
{
    PairedPrototype out;
    out.numPairs = p.numPairs;
    for (int k = 0; k < p.numPairs; ++k) {
        out.re[k] = Both(p.pairs[k].re);
        out.im[k] = Both(p.pairs[k].im);
    }
    out.hasReal = p.hasReal;
    out.real = Both(p.real);
    out.gain = Both(p.gain);
    return out;
}

// The operations of ChebyshevI in the same order, two frames to a pair; the
// library calls of all frames run back to back.
void ChebyshevIWindow(int order, const double* rippleDb, int n, PairedPrototype* prototypes, const WindowSections& out)
{
    order = ClampOrder(order);
    double x[kDesignWindow];
    for (int k = 0; k < n; ++k) {
        // Only eps^2 per frame here; its square roots are taken two lanes at a time below.
        x[k] = std::expm1(ClampValue(rippleDb[k], 1e-4, 40.0) * std::numbers::ln10 / 10.0);
        out.Alongside();
    }
    PadWindow(x, n);
    // pairs rounds up, so an odd n has a last pair whose second lane reads x[n]; x goes through
    // PadWindow first.
    const int pairs = (n + 1) / 2;
    Pair eps[kDesignWindow / 2], base[kDesignWindow / 2];
    for (int j = 0; j < pairs; ++j) {
        eps[j] = SqrtPair(LanesAt(x, 2 * j));
        const Pair y = 1.0 / eps[j];
        base[j] = y + SqrtPair(y * y + 1.0);
    }
    // The order's root of base: a library call per lane where it takes one.
    Pair e[kDesignWindow / 2];
    for (int j = 0; j < pairs; ++j) {
        switch (order) {
        case 1: e[j] = base[j]; break;
        case 2: e[j] = SqrtPair(base[j]); break;
        case 4: e[j] = SqrtPair(SqrtPair(base[j])); break;
        case 3: e[j] = Pair{std::cbrt(base[j][0]), std::cbrt(base[j][1])}; break;
        default: e[j] = Pair{std::pow(base[j][0], 1.0 / order), std::pow(base[j][1], 1.0 / order)}; break;
        }
    }
    const AngleTable& t = Angles();
    const bool hasReal = (order & 1) != 0;
    for (int j = 0; j < pairs; ++j) {
        const Pair inverse = 1.0 / e[j];
        const Pair sh = 0.5 * (e[j] - inverse);
        const Pair ch = 0.5 * (e[j] + inverse);
        PairedPrototype& o = prototypes[j];
        o.numPairs = order / 2;
        for (int k = 0; k < o.numPairs; ++k) {
            o.re[k] = -sh * t.sine[order][k];
            o.im[k] = ch * t.cosine[order][k];
        }
        o.hasReal = hasReal;
        o.real = -sh;
        // Even orders start the pass band at the bottom of the ripple.
        o.gain = hasReal ? Both(1.0) : 1.0 / SqrtPair(1.0 + eps[j] * eps[j]);
    }
}

namespace {

// The denominator of Bilinear for the poles re +- i im, lane by lane.
struct PairedDenominator {
    Pair den0, a1, a2;
};

PairedDenominator ConjugateDenominator(Pair re, Pair im)
{
    const Pair sum = re + re;
    // Written as re*re - im*(-im) to follow Complex's product of a pole with its conjugate step
    // for step, so each lane equals Bilinear's value.
    const Pair product = re * re - im * -im;
    const Pair den0 = 1.0 - sum + product;
    return {den0, (2.0 * product - 2.0) / den0, (1.0 + sum + product) / den0};
}

// Stores a section, the first of a cascade scaled by the prototype's gain.
void StoreSection(PairedBiquad b, Pair gain, const WindowSections& out, int k, int stage)
{
    if (stage == 0) {
        b.b0 *= gain;
        b.b1 *= gain;
        b.b2 *= gain;
    }
    StoreLanes(b, out, k, stage);
}

} // namespace

// Bilinear's numerators: no zeros (all at s = infinity) are 1, 2, 1 for a
// pair and 1, 1, 0 for a real pole; zeros at s = 0 are 1, -2, 1 and 1, -1, 0.
int LowPassLanes(const PairedPrototype& p, Pair wc, const WindowSections& out, int k)
{
    int n = 0;
    for (int j = 0; j < p.numPairs; ++j) {
        const Pair re = p.re[j] * wc;
        const Pair im = p.im[j] * wc;
        // re*re + im*im is Norm of the scaled pole: the section's unity DC gain, as in LowPass.
        const Pair gain = re * re + im * im;
        const PairedDenominator d = ConjugateDenominator(re, im);
        const Pair g = gain / d.den0;
        StoreSection({g * 1.0, g * 2.0, g * 1.0, d.a1, d.a2}, p.gain, out, k, n++);
    }
    if (p.hasReal) {
        const Pair pole = p.real * wc;
        const Pair gain = -p.real * wc;
        const Pair den0 = 1.0 - pole;
        const Pair g = gain / den0;
        // g * 0.0 rather than 0 keeps the scalar result, where g multiplies a zero tap; with an
        // infinite g both give NaN.
        StoreSection({g * 1.0, g * 1.0, g * 0.0, -(1.0 + pole) / den0, Both(0.0)}, p.gain, out, k, n++);
    }
    return n;
}

int HighPassLanes(const PairedPrototype& p, Pair wc, const WindowSections& out, int k)
{
    int n = 0;
    for (int j = 0; j < p.numPairs; ++j) {
        // wc / pole as Complex division: (wc + 0i) (re - i im) / |pole|^2.
        const Pair pr = p.re[j];
        const Pair pi = p.im[j];
        const Pair d = 1.0 / (pr * pr + pi * pi);
        // The 0.0 * pi and 0.0 * pr terms are the zero imaginary part of wc in Complex division,
        // kept so rounding and signs match HighPass.
        const Pair re = (wc * pr + 0.0 * pi) * d;
        const Pair im = (0.0 * pr - wc * pi) * d;
        const PairedDenominator den = ConjugateDenominator(re, im);
        const Pair g = 1.0 / den.den0;
        StoreSection({g * 1.0, g * -2.0, g * 1.0, den.a1, den.a2}, p.gain, out, k, n++);
    }
    if (p.hasReal) {
        const Pair pole = wc / p.real;
        const Pair den0 = 1.0 - pole;
        const Pair g = 1.0 / den0;
        StoreSection({g * 1.0, g * -1.0, g * 0.0, -(1.0 + pole) / den0, Both(0.0)}, p.gain, out, k, n++);
    }
    return n;
}

int BandPassLanes(const Prototype& p, Pair w1, Pair w2, const WindowSections& out, int k)
{
    const Pair bw = w2 - w1;
    const Pair w0sq = w1 * w2;
    int n = 0;
    // Only the pairs are transformed: these serve even-order prototypes, which have no real pole.
    for (int j = 0; j < p.numPairs; ++j) {
        const PairedComplex pair = Lanes(p.pairs[j]);
        PairedComplex roots[2];
        QuadraticRoots(pair * bw, w0sq, roots[0], roots[1]);
        for (const PairedComplex& r : roots) {
            PairedSection s;
            s.poles[0] = r;
            s.poles[1] = Conj(r);
            s.numZeros = 1;
            // Abs of the same pole in both lanes, times each lane's bandwidth, as BandPass's
            // per-section gain.
            s.gain = Abs(pair) * bw;
            StoreSection(Bilinear(s), Both(p.gain), out, k, n++);
        }
    }
    return n;
}

int BandStopLanes(const Prototype& p, Pair w1, Pair w2, const WindowSections& out, int k)
{
    const Pair bw = w2 - w1;
    const Pair w0sq = w1 * w2;
    const PairedComplex notch{Both(0.0), SqrtPair(w0sq)};
    int n = 0;
    for (int j = 0; j < p.numPairs; ++j) {
        PairedComplex roots[2];
        // RealOver(bw, pole) is bw / pole as BandStop computes it, with bw widened to a complex
        // value of zero imaginary part.
        QuadraticRoots(RealOver(bw, Lanes(p.pairs[j])), w0sq, roots[0], roots[1]);
        for (const PairedComplex& r : roots) {
            PairedSection s;
            s.poles[0] = r;
            s.poles[1] = Conj(r);
            s.zeros[0] = notch;
            s.zeros[1] = Conj(notch);
            s.numZeros = 2;
            StoreSection(Bilinear(s), Both(p.gain), out, k, n++);
        }
    }
    return n;
}

} // namespace Dsp::Analog
