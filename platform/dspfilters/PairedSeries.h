#pragma once

#include "platform/dspfilters/Biquad.h"
#include "platform/dspfilters/Pair.h"

namespace Dsp {

// Sections of one or more two-channel cascades, taken out to run in one
// loop: each frame goes through all of them in order, both channels as one
// pair, with every coefficient and memory held in locals. The loop is
// compiled for each chain length up to kMaxSections, so the chain unrolls.
template <class StateType>
class PairedSeries {
public:
    static constexpr int kMaxSections = 8;
    using Memory = typename StateType::template Of<Pair>;

    // Appends the cascades' sections in order; false, nothing appended,
    // when they would pass the limit.
    template <class... Cascades>
    bool Append(const Cascades&... cascades)
    {
        if (count_ + (cascades.NumStages() + ...) > kMaxSections) return false;
        (AppendOne(cascades), ...);
        return true;
    }

    // Writes the memory back in the order the cascades were appended.
    template <class Cascade, class... More>
    void GiveBack(Cascade& cascade, More&... more)
    {
        GiveBackFrom(0, cascade, more...);
    }

    int Count() const { return count_; }

    // One frame through every section.
    template <int N>
    static Pair Step(Pair x, const Biquad* stages, Memory* memory)
    {
        for (int s = 0; s < N; ++s) x = memory[s].process1(x, stages[s]);
        return x;
    }

    void Run(double* left, double* right, int n) { Dispatch<kMaxSections>(left, right, n); }

    const Biquad* Stages() const { return stages_; }
    const Memory* Memories() const { return memory_; }
    Memory* Memories() { return memory_; }

private:
    template <int N>
    void Dispatch(double* left, double* right, int n)
    {
        if (count_ == N) {
            // A single frame runs on the series' own arrays: copying them
            // into locals and back would cost more than the frame.
            if (n == 1) {
                StorePair(Step<N>(LoadPair(left, right, 0), stages_, memory_), left, right, 0);
                return;
            }
            Biquad stages[N > 0 ? N : 1];
            Memory memory[N > 0 ? N : 1];
            for (int s = 0; s < N; ++s) {
                stages[s] = stages_[s];
                memory[s] = memory_[s];
            }
            for (int i = 0; i < n; ++i) StorePair(Step<N>(LoadPair(left, right, i), stages, memory), left, right, i);
            for (int s = 0; s < N; ++s) memory_[s] = memory[s];
            return;
        }
        if constexpr (N > 0) Dispatch<N - 1>(left, right, n);
    }

    template <class Cascade>
    void AppendOne(const Cascade& cascade)
    {
        cascade.CopySections(stages_ + count_, memory_ + count_);
        count_ += cascade.NumStages();
    }

    template <class Cascade, class... More>
    void GiveBackFrom(int at, Cascade& cascade, More&... more)
    {
        cascade.TakeMemory(memory_ + at);
        if constexpr (sizeof...(More) > 0) GiveBackFrom(at + cascade.NumStages(), more...);
    }

    Biquad stages_[kMaxSections];
    Memory memory_[kMaxSections];
    int count_ = 0;
};

} // namespace Dsp
