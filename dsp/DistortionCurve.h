#pragma once

#include "dsp/CosineBatch.h"
#include "dsp/Pair.h"
#include "dsp/SampleBuffer.h"
#include "dsp/StereoBuffer.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstring>
#include <numbers>
#include <string>
#include <utility>

namespace Morvane {

// A transfer curve over the inputs -1 ... +1, negative half first. `points` is
// what is edited and stored; `workingPoints` is the copy shaping reads, taken
// at the start of every shaping call so edits apply from the next block. The
// working copy holds one point more than the curve, a repeat of its last, so
// that the block paths read both neighbours of a position at once.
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
    // A curve of n points (at least 1); grown buffers start zeroed.
    void Resize(std::uint16_t n);

    // Shapes the first n frames of (left, right) in place through the
    // working points (Compose first) and stores post(shaped, input) of each
    // frame's pair instead of the shaped pair, so a unit's own mix runs in
    // the same pass. post is called frame after frame, in order, on a copy
    // that is returned: a post that keeps state (a smoother, say) keeps it
    // in registers rather than in memory the block could alias.
    template <class Post>
    Post ShapeWith(double* left, double* right, int n, Post post) const
    {
        return ShapePairs(FramePairs{left, right}, n, std::move(post));
    }

    // The same for the first n samples of one channel, two at a time, with
    // a post that keeps no state and treats each lane on its own.
    template <class Post>
    void ShapeSamples(double* x, int n, const Post& post) const
    {
        ForSamplePairs(x, n, [&](SamplePairs pairs, int count) { ShapePairs(pairs, count, post); });
    }

    std::uint16_t length = kDefaultLength;
    double maxIndex = kDefaultLength - 1;
    int interpolation = kCosine;
    SampleBuffer points;
    SampleBuffer workingPoints;
    std::string name;

private:
    using Lanes = std::int32_t __attribute__((vector_size(8)));

    // The table position of both lanes: the whole parts, lane 0's in the low
    // half of a word and lane 1's in the high half (a position is never
    // negative), and the fractions. halfTop is half the last index.
    struct Position {
        std::uint64_t whole;
        Pair fraction;
    };
    static Position Locate(Pair in, double halfTop);
    // The pairs (t[i0], t[i1]) and (t[i0 + 1], t[i1 + 1]) of the padded table.
    static void Neighbours(const double* table, std::uint64_t whole, Pair& below, Pair& above);

    template <class Pairs, class Post>
    Post ShapePairs(Pairs io, int n, Post post) const
    {
        const double* table = workingPoints.data;
        switch (interpolation) {
        case kNone: return ShapeFrames<kNone>(io, n, table, std::move(post));
        case kCosine: return ShapeCosineFrames(io, n, table, std::move(post));
        default: return ShapeFrames<kLinear>(io, n, table, std::move(post));
        }
    }
    template <int Interpolation, class Pairs, class Post>
    Post ShapeFrames(Pairs io, int n, const double* table, Post post) const;
    template <class Pairs, class Post>
    Post ShapeCosineFrames(Pairs io, int n, const double* table, Post post) const;
};

// (x + 1) * 0.5 is exact (x + 1 is 0 or at least 2^-53), so scaling it by
// the last index rounds the same product as scaling x + 1 by half of it.
inline DistortionCurve::Position DistortionCurve::Locate(Pair in, double halfTop)
{
    // NaN reads point 0, as in Lookup.
    const Pair x = MinPair(MaxPair(in, Both(-1.0)), Both(1.0));
    const Pair p = (x + 1.0) * halfTop;
    const Lanes whole = __builtin_convertvector(p, Lanes);
    Position at;
    std::memcpy(&at.whole, &whole, sizeof at.whole);
    at.fraction = p - __builtin_convertvector(whole, Pair);
    return at;
}

inline void DistortionCurve::Neighbours(const double* table, std::uint64_t whole, Pair& below, Pair& above)
{
    const __m128d a = _mm_loadu_pd(table + static_cast<std::uint32_t>(whole));
    const __m128d b = _mm_loadu_pd(table + (whole >> 32));
    below = (Pair)_mm_unpacklo_pd(a, b);
    above = (Pair)_mm_unpackhi_pd(a, b);
}

// Lookup of both lanes of every pair, the interpolation chosen once for the
// block; only the table reads are per lane. A position at most at the last point reads the
// padding point as its upper neighbour, which repeats the last point.
template <int Interpolation, class Pairs, class Post>
Post DistortionCurve::ShapeFrames(Pairs io, int n, const double* table, Post post) const
{
    const std::uint64_t last = length - 1;
    const double halfTop = 0.5 * maxIndex;
    for (int k = 0; k < n; ++k) {
        const Pair in = io.Load(k);
        const Position at = Locate(in, halfTop);
        Pair shaped;
        if constexpr (Interpolation == kNone) {
            const std::uint64_t i0 = static_cast<std::uint32_t>(at.whole), i1 = at.whole >> 32;
            shaped = Pair{i0 <= last ? table[i0] : 0.0, i1 <= last ? table[i1] : 0.0};
        } else {
            Pair below, above;
            Neighbours(table, at.whole, below, above);
            const Pair f = at.fraction;
            shaped = f * above + (1.0 - f) * below;
        }
        io.Store(k, post(shaped, in));
    }
    return post;
}

// The cosine lookup in three passes over every CosineBatch::kFrames frames: the
// weights' angles, the library's cosine of each (the calls are independent of
// one another and of post, so several run at once), then the lookup and post.
// The library's cosine it is: the rendered output is pinned to its exact
// values, which no cheaper polynomial reproduces.
template <class Pairs, class Post>
Post DistortionCurve::ShapeCosineFrames(Pairs io, int frames, const double* table, Post post) const
{
    const double halfTop = 0.5 * maxIndex;
    CosineBatch batch;
    std::uint64_t whole[CosineBatch::kFrames];
    for (int done = 0; done < frames; done += CosineBatch::kFrames) {
        const Pairs part = io.From(done);
        const int n = std::min(CosineBatch::kFrames, frames - done);
        for (int k = 0; k < n; ++k) {
            const Position at = Locate(part.Load(k), halfTop);
            whole[k] = at.whole;
            batch.angle[k] = at.fraction * std::numbers::pi;
        }
        batch.Compute(n);
        for (int k = 0; k < n; ++k) {
            const Pair in = part.Load(k);
            Pair below, above;
            Neighbours(table, whole[k], below, above);
            const Pair w = (1.0 - batch.Cosine(k)) * 0.5;
            part.Store(k, post(w * above + (1.0 - w) * below, in));
        }
    }
    return post;
}

} // namespace Morvane
