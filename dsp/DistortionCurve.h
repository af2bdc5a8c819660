#pragma once

#include "dsp/CosineBatch.h"
#include "dsp/Pair.h"
#include "dsp/SampleBuffer.h"
#include "dsp/StereoBuffer.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstring>
#include <limits>
#include <numbers>
#include <string>
#include <utility>

namespace Morvane {

// A transfer curve over the inputs -1 ... +1, negative half first. `points` is
// what is edited, stored and shaped with: its writers hold the plug-in's
// lock, which a block holds too, so an edit applies from the next block.
// Beyond its `length` points the buffer holds one more, a repeat of the
// last (Compose sets it), so that the block paths read both neighbours of a
// position at once.
class DistortionCurve {
public:
    static constexpr int kDefaultLength = 512;
    enum Interpolation { kNone = 0, kLinear = 1, kCosine = 2 };

    DistortionCurve();
    DistortionCurve(const DistortionCurve&) = delete;
    DistortionCurve& operator=(const DistortionCurve&) = delete;

    void Reset();
    double Lookup(double x, const double* table) const;
    // Readies the points for shaping after any edit: sets the repeat of the
    // last point. One store, whatever changed.
    void Compose() { points.data[length] = points.data[length - 1]; }
    void Shape(StereoBuffer& block, int n);
    // A curve of n points (at least 1); grown buffers start zeroed.
    void Resize(std::uint16_t n);

    // Shapes the first n frames of (left, right) in place through the
    // points (Compose first) and stores post(shaped, input) of each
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
    // `size` counts the curve's points; the repeat lies beyond it.
    SampleBuffer points;
    std::string name;

private:
    // Blocks from this length on take their cosines in batches.
    static constexpr int kBatchFramesFrom = 4;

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

    // The lanes where ClampPair(gain * (w * above + (1 - w) * below), -1, 1),
    // computed as the cosine lookup does, is exactly 1 or exactly -1 for
    // every weight w within 0 ... 1: both points on one side of zero and far
    // enough from it that no rounding brings the blend back inside the clip.
    // gain must be positive and finite.
    static __m128d ClipsWhateverTheWeight(Pair below, Pair above, double gain);
    // The angle pair a frame adds to the cosine batch: a lane whose weight
    // goes unused takes the other lane's angle, a frame whose two weights go
    // unused takes 0 in both, so that the batch spends at most one call on a
    // run of such frames.
    static Pair SpareUnusedAngles(Pair angle, __m128d unused);

    template <class Pairs, class Post>
    Post ShapePairs(Pairs io, int n, Post post) const
    {
        const double* table = points.data;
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
    // Where a frame reads the table, and the angles of its weights for the
    // cosine lookup, unused ones spared where the post clips right after a
    // constant gain (spare, with that gain).
    struct CosinePositions {
        const double* table;
        double halfTop;
        double clipGain;
        bool spare;

        Pair operator()(Pair in, Pair& below, Pair& above) const;
    };
    template <class Pairs, class Post>
    static Post ShapeCosineBatches(Pairs io, int frames, const CosinePositions& positions, Post post);
    // The cosine lookup between two neighbours from the cosine of the angle
    // of the position's fraction.
    static Pair CosineBlend(Pair below, Pair above, Pair cosine)
    {
        const Pair w = (1.0 - cosine) * 0.5;
        return w * above + (1.0 - w) * below;
    }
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

// With both points of one sign, w * above + (1 - w) * below adds two terms
// of that sign, each off by at most two roundings of 2^-53, and the sum by
// one more: the blend stays within (1 - 2^-53)^3 of the nearer point's
// magnitude at least. A margin of 2^-30 on the clip covers that with the
// product's own rounding; finite points keep every term finite.
inline __m128d DistortionCurve::ClipsWhateverTheWeight(Pair below, Pair above, double gain)
{
    // In SSE2 terms throughout, so that the masks stay in registers. A
    // positive product puts both points on one side of zero (one too small
    // to show only leaves the weight in use).
    const __m128d a = (__m128d)AbsPair(below);
    const __m128d b = (__m128d)AbsPair(above);
    const __m128d oneSide = _mm_cmpgt_pd(_mm_mul_pd((__m128d)below, (__m128d)above), _mm_setzero_pd());
    const __m128d clips = _mm_cmpge_pd(_mm_mul_pd(_mm_set1_pd(gain), _mm_min_pd(a, b)), _mm_set1_pd(1.0 + 0x1p-30));
    const __m128d finite = _mm_cmple_pd(_mm_max_pd(a, b), _mm_set1_pd(1e300));
    return _mm_and_pd(_mm_and_pd(oneSide, clips), finite);
}

inline Pair DistortionCurve::SpareUnusedAngles(Pair angle, __m128d unused)
{
    const __m128d a = (__m128d)angle;
    const __m128d both = _mm_and_pd(unused, _mm_shuffle_pd(unused, unused, 1));
    const __m128d own = _mm_or_pd(_mm_and_pd(unused, _mm_shuffle_pd(a, a, 1)), _mm_andnot_pd(unused, a));
    return (Pair)_mm_andnot_pd(both, own);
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

inline Pair DistortionCurve::CosinePositions::operator()(Pair in, Pair& below, Pair& above) const
{
    const Position at = Locate(in, halfTop);
    Neighbours(table, at.whole, below, above);
    const Pair angle = at.fraction * std::numbers::pi;
    return spare ? SpareUnusedAngles(angle, ClipsWhateverTheWeight(below, above, clipGain)) : angle;
}

// The cosine lookup frame by frame for a block of a few frames, in batches
// for longer ones. The library's cosine it is: the rendered output is pinned
// to its exact values, which no cheaper polynomial reproduces.
template <class Pairs, class Post>
Post DistortionCurve::ShapeCosineFrames(Pairs io, int frames, const double* table, Post post) const
{
    // A post that clips right after a constant gain says so: where the clip
    // gives the same whatever the weight, the weight's call is spared.
    double clipGain = 0.0;
    if constexpr (requires { post.clipGain; }) clipGain = post.clipGain;
    const bool spare = clipGain > 0.0 && clipGain < std::numeric_limits<double>::infinity();
    const CosinePositions positions{table, 0.5 * maxIndex, clipGain, spare};
    if (frames >= kBatchFramesFrom) return ShapeCosineBatches(io, frames, positions, std::move(post));
    for (int k = 0; k < frames; ++k) {
        const Pair in = io.Load(k);
        Pair below, above;
        const Pair angle = positions(in, below, above);
        io.Store(k, post(CosineBlend(below, above, CosineBatch::CosineOf(angle)), in));
    }
    return post;
}

// Three passes over every CosineBatch::kFrames frames: the weights' angles,
// the library's cosine of each (the calls are independent of one another and
// of post, so several run at once), then the lookup and post. Out of line, so
// that the few-frame path does not pay for its set-up.
template <class Pairs, class Post>
[[gnu::noinline]] Post DistortionCurve::ShapeCosineBatches(Pairs io, int frames, const CosinePositions& positions,
                                                           Post post)
{
    CosineBatch batch;
    // Each frame's neighbours, read in the first pass.
    Pair below[CosineBatch::kFrames];
    Pair above[CosineBatch::kFrames];
    for (int done = 0; done < frames; done += CosineBatch::kFrames) {
        const Pairs part = io.From(done);
        const int n = std::min(CosineBatch::kFrames, frames - done);
        for (int k = 0; k < n; ++k) batch.angle[k] = positions(part.Load(k), below[k], above[k]);
        batch.Compute(n);
        for (int k = 0; k < n; ++k) part.Store(k, post(CosineBlend(below[k], above[k], batch.Cosine(k)), part.Load(k)));
    }
    return post;
}

} // namespace Morvane
