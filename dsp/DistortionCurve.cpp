#include "dsp/DistortionCurve.h"

#include "dsp/Pair.h"

#include <cmath>
#include <numbers>

namespace Morvane {

DistortionCurve::DistortionCurve()
{
    points.EnsureSize(length);
    workingPoints.EnsureSize(length);
    Reset();
}

void DistortionCurve::Reset()
{
    const double s = 2.0 / (length - 1);
    for (int i = 0; i < length; ++i) {
        points.data[i] = i * s - 1.0;
        workingPoints.data[i] = points.data[i];
    }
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

void DistortionCurve::Compose()
{
    for (int i = 0; i < length; ++i) workingPoints.data[i] = points.data[i];
}

// Lookup of both channels of every frame, the interpolation chosen once
// for the block. The two samples of a frame travel as one pair; only the
// table reads are per lane.
template <int Interpolation>
void DistortionCurve::ShapeFrames(double* left, double* right, int n, const double* table) const
{
    using Lanes = std::int32_t __attribute__((vector_size(8)));
    const int last = length - 1;
    const double top = maxIndex;
    for (int k = 0; k < n; ++k) {
        Pair x = LoadPair(left, right, k);
        x = Select(x >= -1.0, x, Both(-1.0));
        x = Select(x > 1.0, Both(1.0), x);
        const Pair p = (x + 1.0) * 0.5 * top;
        const Lanes whole = __builtin_convertvector(p, Lanes);
        const int i0 = whole[0];
        const int i1 = whole[1];
        if constexpr (Interpolation == kNone) {
            StorePair(Pair{i0 <= last ? table[i0] : 0.0, i1 <= last ? table[i1] : 0.0}, left, right, k);
        } else {
            const Pair f = p - __builtin_convertvector(whole, Pair);
            const Pair below{table[i0], table[i1]};
            const Pair above{table[i0 < last ? i0 + 1 : last], table[i1 < last ? i1 + 1 : last]};
            Pair w = f;
            // The library's cosine: the rendered output is pinned to its
            // exact values, which no cheaper polynomial reproduces.
            if constexpr (Interpolation == kCosine)
                w = (1.0 - Pair{std::cos(f[0] * std::numbers::pi), std::cos(f[1] * std::numbers::pi)}) * 0.5;
            StorePair(w * above + (1.0 - w) * below, left, right, k);
        }
    }
}

void DistortionCurve::Shape(StereoBuffer& block, int n)
{
    Compose();
    const double* table = workingPoints.data;
    switch (interpolation) {
    case kNone: ShapeFrames<kNone>(block.left, block.right, n, table); break;
    case kCosine: ShapeFrames<kCosine>(block.left, block.right, n, table); break;
    default: ShapeFrames<kLinear>(block.left, block.right, n, table); break;
    }
}

} // namespace Morvane
