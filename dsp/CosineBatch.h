#pragma once

#include "dsp/Pair.h"

#include <cmath>
#include <cstdint>

namespace Morvane {

// The library's cosine of both lanes of up to kFrames frames' angles (each
// within 0 ... pi), taken together rather than frame by frame:
// - the calls are independent of one another, so several run at once;
// - a frame that repeats the one before (a held sample) and a lane that
//   repeats the other (a mono signal) share a call: equal values give equal
//   cosines;
// - the calls run grouped by the range of their argument in which the
//   library takes one path, so that its branches stay predictable.
class CosineBatch {
public:
    static constexpr int kFrames = 64;

    // Frame k's angles, for k < n, before Compute(n).
    Pair angle[kFrames];

    void Compute(int n);
    // The cosines of frame k's two angles.
    Pair Cosine(int k) const { return Pair{grouped[place[slot[2 * k]]], grouped[place[slot[2 * k + 1]]]}; }

    // The library's cosine of both lanes of one frame, for a frame or two
    // that a batch would cost more to set up for: lanes that are equal share
    // a call, and an angle of zero needs none (its cosine is exactly 1).
    static Pair CosineOf(Pair a)
    {
        const auto cosine = [](double x) { return x == 0.0 ? 1.0 : std::cos(x); };
        const double c0 = cosine(a[0]);
        return Pair{c0, a[1] == a[0] ? c0 : cosine(a[1])};
    }

private:
    static constexpr int kLanes = 2 * kFrames;

    // The distinct angles in the order met, and their cosines grouped by
    // range: frame k's lane finds its distinct angle at slot[2k + lane] and
    // the cosine of distinct angle i at place[i].
    double distinct[kLanes + 1];
    double grouped[kLanes];
    int slot[kLanes];
    int place[kLanes];
};

} // namespace Morvane
