#pragma once

#include <cmath>
#include <cstdint>
#include <limits>

namespace Morvane {

// Values from outside (hosts, files, controls) may be NaN: NaN becomes 0 before
// any clamp or conversion, so a comparison never lets it through.
inline double FiniteOr(double v, double fallback)
{
    return std::isfinite(v) ? v : fallback;
}

// An audio sample that is not finite becomes silence. v - v is exactly 0 for
// every finite value and NaN otherwise: a test without a branch, so loops over
// samples run on vectors.
template <typename Sample>
Sample FiniteSample(Sample v)
{
    return v - v == Sample(0) ? v : Sample(0);
}

inline double NanToZero(double v)
{
    return std::isnan(v) ? 0.0 : v;
}

inline double Clamp(double v, double lo, double hi)
{
    if (std::isnan(v)) v = 0.0;
    return v < lo ? lo : (v > hi ? hi : v);
}

inline double ClampUnit(double v)
{
    return Clamp(v, 0.0, 1.0);
}

// Float to int without undefined behaviour: NaN gives 0, out-of-range values
// saturate at the limits of int.
inline int SafeToInt(double v)
{
    if (std::isnan(v)) return 0;
    if (v >= 2147483647.0) return std::numeric_limits<int>::max();
    if (v <= -2147483648.0) return std::numeric_limits<int>::min();
    return static_cast<int>(v);
}

// A stepped parameter value v (0 ... 1) as an integer setting: floor(n*v + 0.5).
inline int SteppedValue(double v, int n)
{
    return SafeToInt(std::floor(static_cast<double>(n) * NanToZero(v) + 0.5));
}

} // namespace Morvane
