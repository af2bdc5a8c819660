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
