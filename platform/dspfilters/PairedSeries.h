#pragma once

#include "platform/dspfilters/Biquad.h"
#include "platform/dspfilters/Pair.h"

namespace Dsp {

// The sections of one or more two-channel cascades, run in one loop: each
// frame goes through all of them in order, both channels as one pair. The
// series points at the cascades' own sections; a run of several frames
// holds every coefficient and memory in locals, compiled for each chain
// length up to kMaxSections so that the chain unrolls, and writes the
// memory back at its end.
template <class StateType>
class PairedSeries {
public:
    static constexpr int kMaxSections = 8;
    using Section = StereoSection<StateType>;

    // Appends the cascades' sections in order; false, nothing appended,
    // when they would pass the limit.
    template <class... Cascades>
    bool Append(Cascades&... cascades)
    {
        if (count_ + (cascades.NumStages() + ...) > kMaxSections) return false;
        (AppendOne(cascades), ...);
        return true;
    }

    int Count() const { return count_; }

    // One frame through N sections.
    template <int N>
    static Pair Step(Pair x, Section* sections)
    {
        for (int s = 0; s < N; ++s) x = sections[s].Process(x);
        return x;
    }

    // N sections' coefficients and memory into locals for a run of frames,
    // and their memory back afterwards.
    template <int N>
    struct Locals {
        explicit Locals(Section* const* from) : from_(from)
        {
            for (int s = 0; s < N; ++s) sections[s] = *from[s];
        }
        ~Locals()
        {
            for (int s = 0; s < N; ++s) from_[s]->memory = sections[s].memory;
        }
        Locals(const Locals&) = delete;
        Locals& operator=(const Locals&) = delete;

        Section sections[N > 0 ? N : 1];

    private:
        Section* const* from_;
    };

    void Run(double* left, double* right, int n)
    {
        if (n == 1) {
            // A single frame runs on the sections in place: copying them
            // into locals and back would cost more than the frame.
            Pair x = LoadPair(left, right, 0);
            for (int s = 0; s < count_; ++s) x = sections_[s]->Process(x);
            StorePair(x, left, right, 0);
            return;
        }
        RunFrames(left, right, n);
    }

private:
    // Out of line: one copy of the unrolled chains serves every cascade that
    // runs on this state type, instead of one inlined into each design.
    [[gnu::noinline]] void RunFrames(double* left, double* right, int n) { Dispatch<kMaxSections>(left, right, n); }

    template <int N>
    void Dispatch(double* left, double* right, int n)
    {
        if (count_ == N) {
            Locals<N> locals(sections_);
            for (int i = 0; i < n; ++i) StorePair(Step<N>(LoadPair(left, right, i), locals.sections), left, right, i);
            return;
        }
        if constexpr (N > 0) Dispatch<N - 1>(left, right, n);
    }

    template <class Cascade>
    void AppendOne(Cascade& cascade)
    {
        for (int s = 0; s < cascade.NumStages(); ++s) sections_[count_++] = cascade.Sections() + s;
    }

    Section* sections_[kMaxSections];
    int count_ = 0;
};

} // namespace Dsp
