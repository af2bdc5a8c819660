#pragma once

#include "dsp/Pair.h"
#include "dsp/SampleBuffer.h"
#include "dsp/StereoBuffer.h"

#include <cmath>
#include <cstdint>
#include <numbers>
#include <string>

namespace Morvane {

// A transfer curve over the inputs -1 ... +1, negative half first. `points` is
// what is edited and stored; `workingPoints` is the copy shaping reads, taken
// at the start of every shaping call so edits apply from the next block.
class DistortionCurve {
public:
    static constexpr int kDefaultLength = 512;
    enum Interpolation { kNone = 0, kLinear = 1, kCosine = 2 };

    DistortionCurve();
    DistortionCurve(const DistortionCurve&) = delete;
    DistortionCurve& operator=(const DistortionCurve&) = delete;

    void Reset();
    double Lookup(double x, const double* table) const;
    void Compose();
    void Shape(StereoBuffer& block, int n);

    // Shapes the first n frames of (left, right) in place through the
    // working points (Compose first) and stores post(shaped, input) of each
    // frame's pair instead of the shaped pair, so a unit's own mix runs in
    // the same pass. post is called frame after frame, in order.
    template <class Post>
    void ShapeWith(double* left, double* right, int n, Post&& post) const
    {
        const double* table = workingPoints.data;
        switch (interpolation) {
        case kNone: ShapeFrames<kNone>(left, right, n, table, post); break;
        case kCosine: ShapeFrames<kCosine>(left, right, n, table, post); break;
        default: ShapeFrames<kLinear>(left, right, n, table, post); break;
        }
    }

    std::uint16_t length = kDefaultLength;
    double maxIndex = kDefaultLength - 1;
    int interpolation = kCosine;
    SampleBuffer points;
    SampleBuffer workingPoints;
    std::string name;

private:
    template <int Interpolation, class Post>
    void ShapeFrames(double* left, double* right, int n, const double* table, Post& post) const;
};

// Lookup of both channels of every frame, the interpolation chosen once
// for the block. The two samples of a frame travel as one pair; only the
// table reads are per lane.
template <int Interpolation, class Post>
void DistortionCurve::ShapeFrames(double* left, double* right, int n, const double* table, Post& post) const
{
    using Lanes = std::int32_t __attribute__((vector_size(8)));
    const int last = length - 1;
    const double top = maxIndex;
    for (int k = 0; k < n; ++k) {
        const Pair in = LoadPair(left, right, k);
        // NaN reads point 0, as in Lookup.
        const Pair x = MinPair(MaxPair(in, Both(-1.0)), Both(1.0));
        const Pair p = (x + 1.0) * 0.5 * top;
        const Lanes whole = __builtin_convertvector(p, Lanes);
        const int i0 = whole[0];
        const int i1 = whole[1];
        Pair shaped;
        if constexpr (Interpolation == kNone) {
            shaped = Pair{i0 <= last ? table[i0] : 0.0, i1 <= last ? table[i1] : 0.0};
        } else {
            const Pair f = p - __builtin_convertvector(whole, Pair);
            const Pair below{table[i0], table[i1]};
            const Pair above{table[i0 < last ? i0 + 1 : last], table[i1 < last ? i1 + 1 : last]};
            Pair w = f;
            // The library's cosine: the rendered output is pinned to its
            // exact values, which no cheaper polynomial reproduces.
            if constexpr (Interpolation == kCosine)
                w = (1.0 - Pair{std::cos(f[0] * std::numbers::pi), std::cos(f[1] * std::numbers::pi)}) * 0.5;
            shaped = w * above + (1.0 - w) * below;
        }
        StorePair(post(shaped, in), left, right, k);
    }
}

} // namespace Morvane
