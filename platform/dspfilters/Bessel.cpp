/*
 * Designs Bessel low- and high-pass cascades. Each function builds the prototype for the order,
 * prewarps the clamped cutoff at the adjusted rate, and returns the section count the analog
 * transform writes.
 */
#include "platform/dspfilters/Bessel.h"

#include "platform/dspfilters/Analog.h"

namespace Dsp::Bessel {

int DesignLowPass(double rate, int order, double frequency, Biquad* stages)
{
    rate = Analog::SafeRate(rate);
    Analog::Prototype p;
    Analog::Bessel(order, p);
    return Analog::LowPass(p, Analog::Prewarp(Analog::ClampFrequency(frequency, rate), rate), stages);
}

int DesignHighPass(double rate, int order, double frequency, Biquad* stages)
{
    rate = Analog::SafeRate(rate);
    Analog::Prototype p;
    Analog::Bessel(order, p);
    return Analog::HighPass(p, Analog::Prewarp(Analog::ClampFrequency(frequency, rate), rate), stages);
}

} // namespace Dsp::Bessel
