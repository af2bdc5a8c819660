#pragma once

#include "platform/dspfilters/Pair.h"

#include <complex>

namespace Dsp {

// One second-order section, normalised so that a0 = 1:
// y = b0 x + b1 x[-1] + b2 x[-2] - a1 y[-1] - a2 y[-2].
// A first-order section has b2 = a2 = 0.
struct Biquad {
    double b0 = 1.0;
    double b1 = 0.0;
    double b2 = 0.0;
    double a1 = 0.0;
    double a2 = 0.0;

    // Complex response at a frequency in cycles per sample (0 ... 0.5).
    std::complex<double> response(double normalizedFrequency) const;
};

// Response of a chain of sections.
std::complex<double> CascadeResponse(const Biquad* stages, int count, double normalizedFrequency);

// A section whose coefficients are pairs: a section per lane, or one section
// in both lanes for both channels of a frame.
struct PairedBiquad {
    Pair b0, b1, b2, a1, a2;
};

inline PairedBiquad BothLanes(const Biquad& s)
{
    return {Both(s.b0), Both(s.b1), Both(s.b2), Both(s.a1), Both(s.a2)};
}

// Per-section memory in direct form I: two inputs and two outputs. T is a
// sample (double) or both channels' samples as one pair (Pair), which
// rounds lane by lane exactly as the scalar form.
template <class T>
struct DirectFormIOf {
    template <class U>
    using Of = DirectFormIOf<U>;

    T x1{}, x2{}, y1{}, y2{};

    void reset() { x1 = x2 = y1 = y2 = T{}; }
    // S is a Biquad, or a PairedBiquad for pairs: the same products either way.
    template <class S>
    T process1(T in, const S& s)
    {
        const T out = s.b0 * in + s.b1 * x1 + s.b2 * x2 - s.a1 * y1 - s.a2 * y2;
        x2 = x1;
        x1 = in;
        y2 = y1;
        y1 = out;
        return out;
    }
};
using DirectFormI = DirectFormIOf<double>;

inline DirectFormIOf<Pair> Join(const DirectFormI& l, const DirectFormI& r)
{
    return {Pair{l.x1, r.x1}, Pair{l.x2, r.x2}, Pair{l.y1, r.y1}, Pair{l.y2, r.y2}};
}

inline void Split(const DirectFormIOf<Pair>& p, DirectFormI& l, DirectFormI& r)
{
    l = {p.x1[0], p.x2[0], p.y1[0], p.y2[0]};
    r = {p.x1[1], p.x2[1], p.y1[1], p.y2[1]};
}

// Per-section memory in direct form II, transposed: the two delays hold
// partial sums of the output rather than the recursion's raw feedback, which
// on narrow low bands grows to thousands of times the signal and turns every
// coefficient glide into a burst. T as for direct form I.
template <class T>
struct DirectFormIIOf {
    template <class U>
    using Of = DirectFormIIOf<U>;

    T w1{}, w2{};

    void reset() { w1 = w2 = T{}; }
    template <class S>
    T process1(T in, const S& s)
    {
        const T out = s.b0 * in + w1;
        w1 = s.b1 * in - s.a1 * out + w2;
        w2 = s.b2 * in - s.a2 * out;
        return out;
    }
};
using DirectFormII = DirectFormIIOf<double>;

inline DirectFormIIOf<Pair> Join(const DirectFormII& l, const DirectFormII& r)
{
    return {Pair{l.w1, r.w1}, Pair{l.w2, r.w2}};
}

inline void Split(const DirectFormIIOf<Pair>& p, DirectFormII& l, DirectFormII& r)
{
    l = {p.w1[0], p.w2[0]};
    r = {p.w1[1], p.w2[1]};
}

// A section of a two-channel cascade as a frame loop runs it: the
// coefficients in both lanes and both channels' memory as pairs, so that
// nothing is gathered or broadcast per block.
template <class StateType>
struct StereoSection {
    PairedBiquad coefficients;
    typename StateType::template Of<Pair> memory;

    Pair Process(Pair x) { return memory.process1(x, coefficients); }
};

} // namespace Dsp
