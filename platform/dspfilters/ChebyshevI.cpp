#include "platform/dspfilters/ChebyshevI.h"

#include "platform/dspfilters/Analog.h"

namespace Dsp::ChebyshevI {

const Analog::Prototype& DesignCache::PrototypeOf(int order, double rippleDb)
{
    // NaN never equals itself, so a NaN ripple is always worked out afresh.
    if (!valid_ || order != order_ || !(rippleDb == ripple_)) {
        Analog::ChebyshevI(order, rippleDb, prototype_);
        order_ = order;
        ripple_ = rippleDb;
        valid_ = true;
    }
    return prototype_;
}

void DesignCache::PrototypesOf(int order, const double rippleDb[2], Analog::Prototype out[2])
{
    const bool kept = valid_ && order == order_ && (rippleDb[0] == ripple_ || rippleDb[1] == ripple_);
    if (kept) {
        out[0] = PrototypeOf(order, rippleDb[0]);
        out[1] = PrototypeOf(order, rippleDb[1]);
        return;
    }
    Analog::ChebyshevIPair(order, rippleDb, out);
    order_ = order;
    ripple_ = rippleDb[1];
    prototype_ = out[1];
    valid_ = true;
}

void DesignPair(bool highPass, int maxOrder, const Params& first, const Params& second, Biquad* firstStages,
                Biquad* secondStages, int counts[2], DesignCache& cache)
{
    const int order = OrderOf(first[1], maxOrder);
    if (OrderOf(second[1], maxOrder) != order) {
        // An order glide crossing a whole order: each on its own.
        for (int i = 0; i < 2; ++i) {
            const Params& p = i == 0 ? first : second;
            Biquad* stages = i == 0 ? firstStages : secondStages;
            const int o = OrderOf(p[1], maxOrder);
            counts[i] = highPass ? DesignHighPass(p[0], o, p[2], p[3], stages, cache)
                                 : DesignLowPass(p[0], o, p[2], p[3], stages, cache);
        }
        return;
    }
    const auto design = highPass ? Analog::HighPass : Analog::LowPass;
    const double ripples[2] = {first[3], second[3]};
    Analog::Prototype prototypes[2];
    cache.PrototypesOf(order, ripples, prototypes);
    const double w0 = cache.prewarp.Get(Analog::SafeRate(first[0]), first[2]);
    const double w1 = cache.prewarp.Get(Analog::SafeRate(second[0]), second[2]);
    counts[0] = design(prototypes[0], w0, firstStages);
    counts[1] = design(prototypes[1], w1, secondStages);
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
    DesignCache once;
    return DesignLowPass(rate, order, frequency, rippleDb, stages, once);
}

int DesignHighPass(double rate, int order, double frequency, double rippleDb, Biquad* stages)
{
    DesignCache once;
    return DesignHighPass(rate, order, frequency, rippleDb, stages, once);
}

} // namespace Dsp::ChebyshevI
