#pragma once

#include <cstdint>

namespace Dsp {

// Two doubles handled as one value: the left and right samples of a frame,
// or two lanes of one computation. The compiler turns the arithmetic into
// SSE2 instructions, which round lane by lane exactly as the scalar
// operations do, so a unit gives the same samples either way.
using Pair = double __attribute__((vector_size(16)));
// A lane-wise comparison result: all bits set where true.
using PairMask = std::int64_t __attribute__((vector_size(16)));

inline Pair Both(double v)
{
    return Pair{v, v};
}

inline Pair LoadPair(const double* left, const double* right, int i)
{
    return Pair{left[i], right[i]};
}

inline void StorePair(Pair v, double* left, double* right, int i)
{
    left[i] = v[0];
    right[i] = v[1];
}

// m ? a : b, lane by lane.
inline Pair Select(PairMask m, Pair a, Pair b)
{
    return m ? a : b;
}

// std::clamp(v, lo, hi) lane by lane, NaN passing through as it does there.
inline Pair ClampPair(Pair v, double lo, double hi)
{
    const Pair l = Both(lo);
    const Pair h = Both(hi);
    return Select(v < l, l, Select(h < v, h, v));
}

inline Pair AbsPair(Pair v)
{
    const PairMask sign = (PairMask)Both(-0.0);
    return (Pair)((PairMask)v & ~sign);
}

} // namespace Dsp
