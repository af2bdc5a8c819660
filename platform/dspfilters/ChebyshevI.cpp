#include "platform/dspfilters/ChebyshevI.h"

#include "platform/dspfilters/Analog.h"

namespace Dsp::ChebyshevI {

int DesignLowPass(double rate, int order, double frequency, double rippleDb, Biquad* stages)
{
    rate = Analog::SafeRate(rate);
    Analog::Prototype p;
    Analog::ChebyshevI(order, rippleDb, p);
    return Analog::LowPass(p, Analog::Prewarp(Analog::ClampFrequency(frequency, rate), rate), stages);
}

int DesignHighPass(double rate, int order, double frequency, double rippleDb, Biquad* stages)
{
    rate = Analog::SafeRate(rate);
    Analog::Prototype p;
    Analog::ChebyshevI(order, rippleDb, p);
    return Analog::HighPass(p, Analog::Prewarp(Analog::ClampFrequency(frequency, rate), rate), stages);
}

} // namespace Dsp::ChebyshevI
