#pragma once

#include "platform/dspfilters/Biquad.h"
#include "platform/dspfilters/Pair.h"
#include "platform/dspfilters/Params.h"

namespace Dsp {

// A glide designs the sections of a window of successive frames at once:
// the designs of the frames do not depend on each other, so their library
// calls run back to back and their arithmetic runs two frames to a pair,
// instead of the processor waiting on one long chain after another.
constexpr int kDesignWindow = 16;

// Where the sections of a window's frames go: frame k's sections start at
// stages + k * stride and its section count goes to counts[k]. The arrays
// hold kDesignWindow frames, so a window of an odd frame count may design
// one frame beyond its last (a copy of it) as the second lane of a pair.
//
// A design's library calls leave the processor room for independent work
// with a long chain of its own (the glide stepping its next window's values):
// the design runs alongside() once per library call, and the owner finishes
// what is left of that work afterwards.
struct WindowSections {
    struct Work {
        void (*step)(void* context) = [](void*) {};
        void* context = nullptr;
    };

    Biquad* stages;
    int stride;
    int* counts;
    Work work{};

    Biquad* At(int k) const { return stages + k * stride; }
    void Alongside() const { work.step(work.context); }
};

// Values of frames k and k + 1 of a window as one pair.
inline Pair LanesAt(const double* values, int k)
{
    return Pair{values[k], values[k + 1]};
}

// A section per lane, stored into the sections of frames k and k + 1.
inline void StoreLanes(const PairedBiquad& b, const WindowSections& out, int k, int stage)
{
    for (int lane = 0; lane < 2; ++lane)
        out.At(k + lane)[stage] = {b.b0[lane], b.b1[lane], b.b2[lane], b.a1[lane], b.a2[lane]};
}

// A window's frames in pairs, the last pair of an odd count padded with a
// copy of the last frame's value (so the spare lane computes a valid value).
inline void PadWindow(double* values, int n)
{
    if (n > 0 && (n & 1)) values[n] = values[n - 1];
}

} // namespace Dsp
