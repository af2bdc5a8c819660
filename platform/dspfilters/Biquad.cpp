/*
 * Evaluates the transfer function of one section, and of a chain as the product of its sections'
 * responses; a chain of zero sections gives 1.
 */
#include "platform/dspfilters/Biquad.h"

#include <cmath>
#include <numbers>

namespace Dsp {

std::complex<double> Biquad::response(double normalizedFrequency) const
{
    const double w = 2.0 * std::numbers::pi * normalizedFrequency;
    // At 0.25 cycles per sample w is pi/2, so z1 = -i and z2 = -1.
    const std::complex<double> z1 = std::polar(1.0, -w);
    const std::complex<double> z2 = z1 * z1;
    return (b0 + b1 * z1 + b2 * z2) / (1.0 + a1 * z1 + a2 * z2);
}

std::complex<double> CascadeResponse(const Biquad* stages, int count, double normalizedFrequency)
{
    std::complex<double> h = 1.0;
    for (int i = 0; i < count; ++i) h *= stages[i].response(normalizedFrequency);
    return h;
}

} // namespace Dsp
