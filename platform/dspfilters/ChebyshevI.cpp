#include "platform/dspfilters/ChebyshevI.h"

#include "platform/dspfilters/Analog.h"

namespace Dsp::ChebyshevI {

const Analog::Prototype& DesignCache::PrototypeOf(int order, double rippleDb)
{
    // NaN never equals itself, so a NaN ripple is always worked out afresh.
    if (!valid_ || order != order_ || !(rippleDb == ripple_)) {
        // The prototype is rebuilt only when the order or the ripple changes, and the reference
        // returned stays valid until the next rebuild.
        Analog::ChebyshevI(order, rippleDb, prototype_);
        order_ = order;
        ripple_ = rippleDb;
        valid_ = true;
    }
    return prototype_;
}

void DesignWindow(bool highPass, int maxOrder, const Params* settings, int n, const WindowSections& out,
                  DesignCache& cache)
{
    // The paired path needs every frame to have frame 0's order, while sameRipple and sameCutoff
    // decide whether one prototype and one prewarp can serve every frame.
    const int order = OrderOf(settings[0][1], maxOrder);
    bool sameRipple = true, sameCutoff = true;
    for (int k = 0; k < n; ++k) {
        const Params& p = settings[k];
        if (OrderOf(p[1], maxOrder) != order) {
            // An order glide crossing a whole order: each on its own.
            for (int f = 0; f < n; ++f) {
                const Params& q = settings[f];
                const int o = OrderOf(q[1], maxOrder);
                out.counts[f] = highPass ? DesignHighPass(q[0], o, q[2], q[3], out.At(f), cache)
                                         : DesignLowPass(q[0], o, q[2], q[3], out.At(f), cache);
            }
            return;
        }
        sameRipple = sameRipple && p[3] == settings[0][3];
        sameCutoff = sameCutoff && p[0] == settings[0][0] && p[2] == settings[0][2];
    }
    double wc[kDesignWindow];
    if (sameCutoff) {
        // Every frame shares frame 0's rate and cutoff here, so one cached prewarp fills all n
        // slots.
        const double w = cache.prewarp.Get(Analog::SafeRate(settings[0][0]), settings[0][2]);
        for (int k = 0; k < n; ++k) wc[k] = w;
    } else {
        for (int k = 0; k < n; ++k) {
            const double rate = Analog::SafeRate(settings[k][0]);
            wc[k] = Analog::Prewarp(Analog::ClampFrequency(settings[k][2], rate), rate);
            // Each frame's own library call gives the owner's independent work one step to run
            // beside it.
            out.Alongside();
        }
    }
    PadWindow(wc, n);
    Analog::PairedPrototype prototypes[kDesignWindow / 2];
    // Frames are paired by lanes, so n = 5 gives 3 pairs, with the spare lane of the third pair
    // designing slot 5, which is a copy of frame 4.
    const int pairs = (n + 1) / 2;
    if (sameRipple) {
        prototypes[0] = Analog::BothLanes(cache.PrototypeOf(order, settings[0][3]));
    } else {
        double ripples[kDesignWindow];
        for (int k = 0; k < n; ++k) ripples[k] = settings[k][3];
        PadWindow(ripples, n);
        Analog::ChebyshevIWindow(order, ripples, n, prototypes, out);
    }
    for (int j = 0; j < pairs; ++j) {
        // With one ripple, only prototype 0 is filled, holding the same prototype in both lanes,
        // and it serves every pair.
        const Analog::PairedPrototype& p = prototypes[sameRipple ? 0 : j];
        const int count = highPass ? Analog::HighPassLanes(p, LanesAt(wc, 2 * j), out, 2 * j)
                                   : Analog::LowPassLanes(p, LanesAt(wc, 2 * j), out, 2 * j);
        // Both lanes share one order, so one count fits both frames, and this includes the padded
        // frame n when n is odd.
        out.counts[2 * j] = count;
        out.counts[2 * j + 1] = count;
    }
}

int DesignLowPass(double rate, int order, double frequency, double rippleDb, Biquad* stages, DesignCache& cache)
{
    rate = Analog::SafeRate(rate);
    const Analog::Prototype& p = cache.PrototypeOf(order, rippleDb);
    return Analog::LowPass(p, cache.prewarp.Get(rate, frequency), stages);
}

int DesignHighPass(double rate, int order, double frequency, double rippleDb, Biquad* stages, DesignCache& cache)
{
    rate = Analog::SafeRate(rate);
    const Analog::Prototype& p = cache.PrototypeOf(order, rippleDb);
    return Analog::HighPass(p, cache.prewarp.Get(rate, frequency), stages);
}

int DesignLowPass(double rate, int order, double frequency, double rippleDb, Biquad* stages)
{
    // A fresh cache is made for each call, so nothing carries over between calls.
    DesignCache once;
    return DesignLowPass(rate, order, frequency, rippleDb, stages, once);
}

int DesignHighPass(double rate, int order, double frequency, double rippleDb, Biquad* stages)
{
    DesignCache once;
    return DesignHighPass(rate, order, frequency, rippleDb, stages, once);
}

} // namespace Dsp::ChebyshevI
