#include "dsp/DynShaper.h"

#include "dsp/Clamp.h"

#include <algorithm>
#include <cmath>
#include <numbers>

namespace Morvane {

double DynShaper::Bump(double f) const
{
    switch (waveform) {
    case kSine:
        // Outside the window f is 0 and so is the sine: skip the call.
        return f == 0.0 ? 0.0 : std::sin(f * std::numbers::pi);
    case kTriangle:
        return f < 0.5 ? 2.0 * f : 1.0 - 2.0 * (f - 0.5);
    case kPulse:
        return (f > 0.0 && f < 0.5) ? 1.0 : 0.0;
    default:
        return 0.0;
    }
}

double DynShaper::Shape(double x, double b) const
{
    if (width == 0.0 || b == 0.0) return x;
    if (x < 0.0 && polarity == kPositiveOnly) return x;
    if (x >= 0.0 && polarity == kNegativeOnly) return x;
    const double h = width * 0.5;
    const double sign = x < 0.0 ? -1.0 : 1.0;
    const double m = std::fabs(x);
    const double p = (1.0 - b) * (1.0 - 2.0 * h) + h;
    const double f = (p - h < m && m < p + h) ? (m - (p - h)) / width : 0.0;
    double bump = Bump(f) * (b * kBumpScale);
    if (invert) bump = -bump;
    if (Saturates()) return (std::min(1.0, kSatGain * b * bump) + m) * sign;
    return (bump + m) * sign;
}

void DynShaper::SetAmount(double v)
{
    const double a = ClampUnit(v);
    targetAmount = a * a;
}

void DynShaper::SetInvert(double v)
{
    invert = NanToZero(v) != 0.0;
}

void DynShaper::SetWaveform(double v)
{
    waveform = SteppedValue(ClampUnit(v), 2);
}

void DynShaper::SetMode(double v)
{
    mode = SteppedValue(ClampUnit(v), 3);
}

void DynShaper::SetPolarity(double v)
{
    polarity = SteppedValue(ClampUnit(v), 2);
}

} // namespace Morvane
