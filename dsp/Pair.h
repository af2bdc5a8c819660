#pragma once

#include "platform/dspfilters/Pair.h"

#include <emmintrin.h>

// The units use the filter layer's pair of lanes under their own namespace.
namespace Morvane {
using Dsp::AbsPair;
using Dsp::Both;
using Dsp::ClampPair;
using Dsp::LoadPair;
using Dsp::MaxPair;
using Dsp::MinPair;
using Dsp::Pair;
using Dsp::PairMask;
using Dsp::Select;
using Dsp::StorePair;

// A block walked as pairs of lanes: the two channels' samples of frame k ...
struct FramePairs {
    double* left;
    double* right;

    Pair Load(int k) const { return LoadPair(left, right, k); }
    void Store(int k, Pair v) const { StorePair(v, left, right, k); }
    FramePairs From(int k) const { return FramePairs{left + k, right + k}; }
};

// ... or samples 2k and 2k + 1 of one channel, for work that treats every
// sample on its own and keeps no state from one to the next: whole pairs
// load and store without shuffling lanes.
struct SamplePairs {
    double* x;

    Pair Load(int k) const { return (Pair)_mm_loadu_pd(x + 2 * k); }
    void Store(int k, Pair v) const { _mm_storeu_pd(x + 2 * k, (__m128d)v); }
    SamplePairs From(int k) const { return SamplePairs{x + 2 * k}; }
};

// run(pairs, count) over the first n samples of one channel; an odd last
// sample goes as a pair with itself.
template <class Run>
void ForSamplePairs(double* x, int n, Run&& run)
{
    if (n <= 0) return;
    run(SamplePairs{x}, n / 2);
    if (n % 2 == 0) return;
    double last[2] = {x[n - 1], x[n - 1]};
    run(SamplePairs{last}, 1);
    x[n - 1] = last[0];
}

} // namespace Morvane
