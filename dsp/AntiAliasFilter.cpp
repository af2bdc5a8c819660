#include "dsp/AntiAliasFilter.h"

#include <cmath>
#include <complex>

namespace Morvane {

namespace {

using Complex = std::complex<double>;

// 8th-order Bessel low-pass poles normalised to -3 dB at 1 rad/s; each stands
// with its complex conjugate.
struct AnalogPole {
    double sigma;
    double omega;
};
constexpr AnalogPole kBesselPoles[4] = {
    {-1.7574084004017807, 0.272867575102548},
    {-1.636939418126819, 0.8227956251396226},
    {-1.3738412176373478, 1.3883565758775174},
    {-0.8928697188471307, 1.9983258436412903},
};

// a := a * (1 - z*x^-1) over the coefficients a[0] ... a[order].
void MultiplyRoot(Complex* a, int order, Complex z)
{
    for (int k = order; k >= 1; --k) a[k] -= z * a[k - 1];
}

} // namespace

void AntiAliasFilter::Design(double fc)
{
    const double w = 6.283185307179586 * fc;
    Complex a[kPoles + 1] = {Complex(1.0, 0.0)};
    int order = 0;
    // Matched z-transform of the analog poles scaled to the cutoff.
    for (const AnalogPole& p : kBesselPoles) {
        const double r = std::exp(p.sigma * w);
        const Complex z(r * std::cos(p.omega * w), r * std::sin(p.omega * w));
        MultiplyRoot(a, ++order, z);
        MultiplyRoot(a, ++order, std::conj(z));
    }
    Complex sum(0.0, 0.0);
    for (const Complex& ak : a) sum += ak;
    const Complex inv = 1.0 / sum;
    gain = 1.0 / std::hypot(inv.imag(), inv.real());
    c[0] = 0.0;
    for (int k = 1; k <= kPoles; ++k) c[k] = -a[k].real() / a[0].real();
}

} // namespace Morvane
