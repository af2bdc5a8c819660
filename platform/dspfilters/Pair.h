#pragma once

#include <cstdint>
#include <emmintrin.h>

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

// a > b ? a : b and a < b ? a : b lane by lane (b where either is NaN):
// one SSE2 instruction each, where the compiler would build a select.
inline Pair MaxPair(Pair a, Pair b)
{
    return (Pair)_mm_max_pd((__m128d)a, (__m128d)b);
}

inline Pair MinPair(Pair a, Pair b)
{
    return (Pair)_mm_min_pd((__m128d)a, (__m128d)b);
}

// std::clamp(v, lo, hi) lane by lane, NaN passing through as it does there:
// lo > v ? lo : v, then hi < that ? hi : that.
inline Pair ClampPair(Pair v, double lo, double hi)
{
    return MinPair(Both(hi), MaxPair(Both(lo), v));
}

// The correctly rounded square root of each lane, as std::sqrt gives it.
inline Pair SqrtPair(Pair v)
{
    return (Pair)_mm_sqrt_pd((__m128d)v);
}

inline Pair AbsPair(Pair v)
{
    const PairMask sign = (PairMask)Both(-0.0);
    return (Pair)((PairMask)v & ~sign);
}

} // namespace Dsp
