/*
 * Designs Butterworth cascades of Biquad sections and returns how many sections it wrote. Pass and
 * stop designs build the analog prototype and hand it to Analog's transforms. Shelves scale the
 * prototype poles into their own zeros and poles and convert each section with Analog::Bilinear.
 * The window designers fill WindowSections for n frames: when all frames share one even order they
 * design two frames per Pair, from lanes k and k+1 of padded arrays, and give both frames the same
 * count. Otherwise they design frame by frame. The cached shelf overloads take prewarped
 * frequencies from a cache the caller keeps across calls.
 */
#include "platform/dspfilters/Butterworth.h"

#include "platform/dspfilters/Analog.h"

#include <cmath>
#include <numbers>

namespace Dsp::Butterworth {

namespace {

using Analog::Complex;
using Analog::Conj;
using Analog::PairedComplex;

// Shelf gains are clamped to ±96 dB before the root scales are taken.
constexpr double kMaxGainDb = 96.0;

// Shelf prototype with its transition at 1 rad/s: Butterworth poles moved in
// by g^(1/2N) and zeros out by the same, so the gain is g far inside the
// shelf, 1 far outside and sqrt(g) at the transition.
struct Shelf {
    // Butterworth prototype of the requested order; its poles are scaled into the shelf's zeros
    // and poles.
    Analog::Prototype poles;
    // Multiplies a prototype pole to give a zero.
    double zeroScale;
    // Always the reciprocal of zeroScale, so a zero and its pole move by the same factor in
    // opposite directions.
    double poleScale;
};

Shelf MakeShelf(int order, double gainDb)
{
    Shelf s;
    Analog::Butterworth(order, s.poles);
    // n counts prototype poles: two per conjugate pair, plus one real pole.
    const int n = 2 * s.poles.numPairs + (s.poles.hasReal ? 1 : 0);
    const double db = Analog::ClampValue(gainDb, -kMaxGainDb, kMaxGainDb);
    // With n = 2 and 12 dB, zeroScale = 10^(12/80) ≈ 1.413 and poleScale ≈ 0.708. Each root
    // contributes zeroScale/poleScale ≈ 1.995, and over both roots that gives 3.98, which is 12
    // dB.
    s.zeroScale = std::pow(10.0, db / (40.0 * n));
    s.poleScale = 1.0 / s.zeroScale;
    return s;
}

// Each root goes in with its conjugate, so the section's coefficients come out real.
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

// Zeros and poles are taken as given rather than as conjugates: the band shelf's real root maps to
// a quadratic whose two roots are passed as they come.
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

// The same pair section for two frames at once, each lane carrying one frame's roots and gain.
PairedBiquad PairSection(PairedComplex zero, PairedComplex pole, Pair gain)
{
    Analog::PairedSection s;
    s.poles[0] = pole;
    s.poles[1] = Analog::Conj(pole);
    s.zeros[0] = zero;
    s.zeros[1] = Analog::Conj(zero);
    s.numZeros = 2;
    s.gain = gain;
    return Analog::Bilinear(s);
}

// One even order throughout the window: its frames design two to a pair.
bool EvenOrderThroughout(const Params* settings, int n, int maxOrder, int& order)
{
    // order receives frame 0's order whatever the result. The paired loops below walk only
    // poles.pairs, while the single-frame designs also add a section for a real pole, so an odd
    // order or a change of order sends the caller frame by frame.
    order = OrderOf(settings[0][1], maxOrder);
    for (int k = 1; k < n; ++k)
        if (OrderOf(settings[k][1], maxOrder) != order) return false;
    return (order & 1) == 0;
}

// The rate and the parameters from index 2 up to `end` (exclusive) stay
// the same through the window.
bool Steady(const Params* settings, int n, int end)
{
    for (int k = 1; k < n; ++k) {
        // Exact comparison: any change in rate or in parameters 2 through end-1 makes the window
        // unsteady. With n = 1 the loop does not run and the window counts as steady.
        if (!(settings[k][0] == settings[0][0])) return false;
        for (int i = 2; i < end; ++i)
            if (!(settings[k][i] == settings[0][i])) return false;
    }
    return true;
}

// The prewarped cutoffs of the window's frames, as the cache gives them.
void Cutoffs(const Params* settings, int n, double* wc, Analog::PrewarpCache& cache, const WindowSections& out)
{
    // end = 3 checks the frequency only, so a glide of gain alone still takes one cache lookup for
    // every frame.
    if (Steady(settings, n, 3)) {
        const double w = cache.Get(Analog::SafeRate(settings[0][0]), settings[0][2]);
        for (int k = 0; k < n; ++k) wc[k] = w;
        return;
    }
    // Otherwise each frame is clamped and prewarped directly, and the cache is left untouched.
    for (int k = 0; k < n; ++k) {
        const double rate = Analog::SafeRate(settings[k][0]);
        wc[k] = Analog::Prewarp(Analog::ClampFrequency(settings[k][2], rate), rate);
        out.Alongside();
    }
}

// MakeShelf's zero scale of each frame's gain (at parameter index gain).
void ZeroScales(const Params* settings, int n, int gain, const Analog::Prototype& poles, double* zeroScales,
                const WindowSections& out)
{
    // Same formula as MakeShelf, so the window and single-frame designs get equal scales; gain is
    // index 3 for low and high shelves and 4 for the band shelf.
    const int order = 2 * poles.numPairs + (poles.hasReal ? 1 : 0);
    for (int k = 0; k < n; ++k) {
        const double db = Analog::ClampValue(settings[k][gain], -kMaxGainDb, kMaxGainDb);
        zeroScales[k] = std::pow(10.0, db / (40.0 * order));
        out.Alongside();
    }
}

// First-order section for an odd order's real pole: one real zero and one real pole.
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

// Each band edge is prewarped on its own before BandPass maps the prototype onto the two edges.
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

namespace {

// The prewarped band edges of every frame (centre and width in parameters 2
// and 3), their tangents back to back.
void BandEdges(const Params* settings, int n, double* w1, double* w2, const WindowSections& out)
{
    // No cache here: every frame clamps its band and prewarps both edges.
    for (int k = 0; k < n; ++k) {
        const double rate = Analog::SafeRate(settings[k][0]);
        const Analog::Band b = Analog::ClampBand(settings[k][2], settings[k][3], rate);
        w1[k] = Analog::Prewarp(b.low, rate);
        w2[k] = Analog::Prewarp(b.high, rate);
        out.Alongside();
    }
}

} // namespace

void DesignBandWindow(bool stop, int maxOrder, const Params* settings, int n, const WindowSections& out)
{
    // n must not exceed kDesignWindow, the size of these arrays.
    double w1[kDesignWindow], w2[kDesignWindow];
    BandEdges(settings, n, w1, w2, out);
    Analog::Prototype p;
    int order = 0;
    if (EvenOrderThroughout(settings, n, maxOrder, order)) {
        Analog::Butterworth(order, p);
        // For odd n the last step reads index n as its second lane, so the arrays are padded
        // first: n = 3 designs frames 0 and 1 together, then frame 2 with a padded partner.
        PadWindow(w1, n);
        PadWindow(w2, n);
        for (int k = 0; k < n; k += 2) {
            const int count = stop ? Analog::BandStopLanes(p, LanesAt(w1, k), LanesAt(w2, k), out, k)
                                   : Analog::BandPassLanes(p, LanesAt(w1, k), LanesAt(w2, k), out, k);
            // Both frames of a pair share one order, so they get the same section count.
            out.counts[k] = count;
            out.counts[k + 1] = count;
        }
        return;
    }
    // EvenOrderThroughout left frame 0's order here. Resetting it to 0 makes the first frame build
    // its prototype unless its order is 0; later frames rebuild only when the order changes.
    order = 0;
    for (int k = 0; k < n; ++k) {
        const int o = OrderOf(settings[k][1], maxOrder);
        if (o != order) {
            Analog::Butterworth(o, p);
            order = o;
        }
        out.counts[k] =
            stop ? Analog::BandStop(p, w1[k], w2[k], out.At(k)) : Analog::BandPass(p, w1[k], w2[k], out.At(k));
    }
}

void DesignShelfWindow(bool high, int maxOrder, const Params* settings, int n, const WindowSections& out,
                       Analog::PrewarpCache& cache)
{
    int order = 0;
    if (!EvenOrderThroughout(settings, n, maxOrder, order)) {
        // Each frame goes through the cached single-frame design, so the cache sees every frame's
        // rate and frequency in turn.
        for (int k = 0; k < n; ++k) {
            const Params& p = settings[k];
            const int o = OrderOf(p[1], maxOrder);
            out.counts[k] = high ? DesignHighShelf(p[0], o, p[2], p[3], out.At(k), cache)
                                 : DesignLowShelf(p[0], o, p[2], p[3], out.At(k), cache);
            out.Alongside();
        }
        return;
    }
    double wc[kDesignWindow], zeroScales[kDesignWindow];
    // Cutoffs are taken before the prototype is built.
    Cutoffs(settings, n, wc, cache, out);
    Analog::Prototype poles;
    Analog::Butterworth(order, poles);
    ZeroScales(settings, n, 3, poles, zeroScales, out);
    PadWindow(wc, n);
    PadWindow(zeroScales, n);
    for (int k = 0; k < n; k += 2) {
        const Pair zeroScale = LanesAt(zeroScales, k);
        // poleScale stays the reciprocal of zeroScale lane by lane, as in MakeShelf.
        const Pair poleScale = 1.0 / zeroScale;
        const Pair w = LanesAt(wc, k);
        int count = 0;
        if (high) {
            // The low shelf's roots mirrored: w over each, the gain squared.
            const Pair ratio = zeroScale / poleScale;
            for (int j = 0; j < poles.numPairs; ++j) {
                const PairedComplex b = Lanes(poles.pairs[j]);
                StoreLanes(PairSection(RealOver(w, b * zeroScale), RealOver(w, b * poleScale), ratio * ratio), out, k,
                           count++);
            }
        } else {
            for (int j = 0; j < poles.numPairs; ++j) {
                // The prototype pole is moved to the cutoff first, then its zero is scaled out and
                // its pole in; the low shelf needs no extra section gain.
                const PairedComplex b = Lanes(poles.pairs[j]) * w;
                StoreLanes(PairSection(b * zeroScale, b * poleScale, Both(1.0)), out, k, count++);
            }
        }
        out.counts[k] = count;
        out.counts[k + 1] = count;
    }
}

void DesignBandShelfWindow(int maxOrder, const Params* settings, int n, const WindowSections& out,
                           Analog::BandPrewarpCache& cache)
{
    int order = 0;
    if (!EvenOrderThroughout(settings, n, maxOrder, order)) {
        for (int k = 0; k < n; ++k) {
            const Params& p = settings[k];
            out.counts[k] = DesignBandShelf(p[0], OrderOf(p[1], maxOrder), p[2], p[3], p[4], out.At(k), cache);
            out.Alongside();
        }
        return;
    }
    double w1[kDesignWindow], w2[kDesignWindow], zeroScales[kDesignWindow];
    // Rate, centre and width unchanged through the window: one cache lookup serves every frame,
    // while the gain may still vary per frame.
    if (Steady(settings, n, 4)) {
        double a = 0.0, b = 0.0;
        cache.Get(Analog::SafeRate(settings[0][0]), settings[0][2], settings[0][3], a, b);
        for (int k = 0; k < n; ++k) {
            w1[k] = a;
            w2[k] = b;
        }
    } else {
        // Otherwise the edges are computed per frame without the cache.
        BandEdges(settings, n, w1, w2, out);
    }
    Analog::Prototype poles;
    Analog::Butterworth(order, poles);
    ZeroScales(settings, n, 4, poles, zeroScales, out);
    PadWindow(w1, n);
    PadWindow(w2, n);
    PadWindow(zeroScales, n);
    for (int k = 0; k < n; k += 2) {
        const Pair zeroScale = LanesAt(zeroScales, k);
        const Pair poleScale = 1.0 / zeroScale;
        const Pair a = LanesAt(w1, k);
        const Pair b = LanesAt(w2, k);
        const Pair bw = b - a;
        // Product of the edges: the square of their geometric centre.
        const Pair w0sq = a * b;
        int count = 0;
        for (int j = 0; j < poles.numPairs; ++j) {
            const PairedComplex pole = Lanes(poles.pairs[j]);
            PairedComplex z1, z2, p1, p2;
            Analog::QuadraticRoots(pole * zeroScale * bw, w0sq, z1, z2);
            Analog::QuadraticRoots(pole * poleScale * bw, w0sq, p1, p2);
            // Each prototype pair yields two sections per frame, so count ends at 2 * numPairs.
            StoreLanes(PairSection(z1, p1, Both(1.0)), out, k, count++);
            StoreLanes(PairSection(z2, p2, Both(1.0)), out, k, count++);
        }
        out.counts[k] = count;
        out.counts[k + 1] = count;
    }
}

int DesignLowShelf(double rate, int order, double frequency, double gainDb, Biquad* stages, Analog::PrewarpCache& cache)
{
    rate = Analog::SafeRate(rate);
    // The cache supplies the prewarped cutoff; the shelf scales are recomputed on every call.
    const double wc = cache.Get(rate, frequency);
    const Shelf sh = MakeShelf(order, gainDb);
    int n = 0;
    for (int k = 0; k < sh.poles.numPairs; ++k) {
        const Complex b = sh.poles.pairs[k] * wc;
        stages[n++] = PairSection(b * sh.zeroScale, b * sh.poleScale, 1.0);
    }
    // -wc stands in for the real prototype pole at the cutoff. For order 1 at 12 dB: zero at
    // -1.995 wc, pole at -0.501 wc. At s = 0 the factor gives z/p ≈ 3.98 (12 dB), and far above
    // the cutoff it tends to 1.
    if (sh.poles.hasReal) stages[n++] = RealSection(-wc * sh.zeroScale, -wc * sh.poleScale, 1.0);
    return n;
}

// A fresh cache per call, so nothing carries over between calls.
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
        // Two mirrored roots per pair, so the section gain is ratio squared.
        stages[n++] = PairSection(wc / (b * sh.zeroScale), wc / (b * sh.poleScale), ratio * ratio);
    }
    // For order 1 at 12 dB, ratio ≈ 3.98. The zero sits at -wc/1.995 and the pole at -wc/0.501.
    // Far above the cutoff the gain tends to ratio (12 dB); at s = 0 it is 3.98 × 0.251 = 1.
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
    // The cache gives both prewarped band edges, w1 below w2.
    cache.Get(rate, centre, widthHz, w1, w2);
    // Analog bandwidth between the prewarped edges, which scales each prototype root in the band
    // transform.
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
    // The real pole also becomes a quadratic, so it adds one section. Order 3 gives 2 sections
    // from its pair plus 1 here, so 3 in all, which is within kMaxStages = MaxOrder.
    if (sh.poles.hasReal) {
        Complex z1, z2, p1, p2;
        Analog::QuadraticRoots(-sh.zeroScale * bw, w0sq, z1, z2);
        Analog::QuadraticRoots(-sh.poleScale * bw, w0sq, p1, p2);
        stages[n++] = TwoRootSection(z1, z2, p1, p2, 1.0);
    }
    return n;
}

// A fresh band cache per call; both edges are computed every time.
int DesignBandShelf(double rate, int order, double centre, double widthHz, double gainDb, Biquad* stages)
{
    Analog::BandPrewarpCache once;
    return DesignBandShelf(rate, order, centre, widthHz, gainDb, stages, once);
}

} // namespace Dsp::Butterworth
