#include "dsp/DistortionCurve.h"

#include <algorithm>
#include <cmath>
#include <numbers>

namespace Morvane {

DistortionCurve::DistortionCurve()
{
    Resize(length);
    Reset();
}

void DistortionCurve::Reset()
{
    const double s = 2.0 / (length - 1);
    for (int i = 0; i < length; ++i) points.data[i] = i * s - 1.0;
    Compose();
}

// The buffer keeps the room of the longest curve it held, its size that
// curve's length, and the repeat point in its last place.
void DistortionCurve::Resize(std::uint16_t n)
{
    length = std::max<std::uint16_t>(n, 1);
    if (points.capacity < length + 1) {
        points.EnsureSize(length + 1);
        points.size = length;
    }
    maxIndex = length - 1;
}

double DistortionCurve::Lookup(double x, const double* table) const
{
    // NaN reads point 0: the comparisons below would let it through.
    if (!(x >= -1.0)) x = -1.0;
    if (x > 1.0) x = 1.0;
    const double p = (x + 1.0) * 0.5 * maxIndex;
    const std::uint16_t i = static_cast<std::uint16_t>(p);
    const double f = p - i;
    if (interpolation == kNone) return i < length ? table[i] : 0.0;
    const int j = i + 1 < length ? i + 1 : length - 1;
    if (interpolation == kCosine) {
        const double w = (1.0 - std::cos(f * std::numbers::pi)) * 0.5;
        return w * table[j] + (1.0 - w) * table[i];
    }
    return f * table[j] + (1.0 - f) * table[i];
}

void DistortionCurve::Shape(StereoBuffer& block, int n)
{
    Compose();
    ShapeWith(block.left, block.right, n, [](Pair shaped, Pair) { return shaped; });
}

} // namespace Morvane
