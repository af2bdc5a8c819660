#pragma once

#include "dsp/AudioProcessingUnit.h"
#include "dsp/FastSine.h"
#include "dsp/Pair.h"
#include "dsp/SmoothedValue.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstring>

namespace Morvane {

// Adds a bump to the magnitude of samples that fall inside a window of width
// w; the window slides from the loudest magnitudes towards zero as the amount
// grows. The chain runs it per frame: it scales the amount by the fade
// rather than mixing.
class DynShaper : public AudioProcessingUnit {
public:
    enum Waveform { kSine = 0, kTriangle = 1, kPulse = 2 };
    enum Mode { kShaper = 0, kSatShaper = 1, kBoostShaper = 2, kBoostSatShaper = 3 };
    enum Polarity { kBoth = 0, kPositiveOnly = 1, kNegativeOnly = 2 };

    static constexpr double kAmountCoefficient = 0.99;
    static constexpr double kWidth = 0.25;
    static constexpr double kBumpScale = 0.777;
    static constexpr double kSatGain = 4.0;
    static constexpr double kBoostGain = 5.0;

    ~DynShaper() override = default;

    // Shapes the first n frames in place at the smoothed amount times the
    // fade, boosting the input first in the boost modes. Nothing happens
    // while faded out or at a target amount of 0.
    void Process(double* left, double* right, int n)
    {
        if (FadeSkipsBlock() || targetAmount == 0.0) return;
        switch (waveform) {
        case kSine: ProcessFrames<kSine>(left, right, n); break;
        case kTriangle: ProcessFrames<kTriangle>(left, right, n); break;
        case kPulse: ProcessFrames<kPulse>(left, right, n); break;
        default: ProcessFrames<-1>(left, right, n); break;
        }
    }

    // The transfer for one sample at amount b (inline: it runs per sample).
    double Shape(double x, double b) const;
    // Shape of both lanes, without a branch on either sample.
    Pair ShapePair(Pair x, double b) const;

    bool BoostsInput() const { return mode == kBoostShaper || mode == kBoostSatShaper; }
    bool Saturates() const { return mode == kSatShaper || mode == kBoostSatShaper; }

    // Parameter values 0 ... 1; NaN counts as 0, others are clamped.
    void SetAmount(double v);
    void SetInvert(double v);
    void SetWaveform(double v);
    void SetMode(double v);
    void SetPolarity(double v);

    SmoothedValue amount{kAmountCoefficient};
    double targetAmount = 0.0;
    double width = kWidth;
    int waveform = kSine;
    bool invert = false;
    int mode = kShaper;
    int polarity = kBoth;

private:
    // The transfer of both lanes with what depends only on the settings, or
    // only on the amount, taken once: for a block at a constant amount, or
    // per frame while the amount moves. Pairs hold the same value twice.
    struct Transfer {
        double half;
        Pair width;
        // 1 / width where multiplying by it divides exactly (a power of two).
        Pair inverse;
        bool exactInverse;
        bool invert;
        bool saturates;
        bool polar;
        PairMask keepNegative;
        PairMask keepPositive;

        bool identity;
        Pair low;
        Pair high;
        Pair scale;
        Pair satGain;

        void SetAmount(double b);
    };
    Transfer Settings() const;
    template <int Waveform>
    static Pair Bump(Pair f);
    template <int Waveform>
    static Pair Apply(const Transfer& t, Pair x);
    template <int Waveform>
    void ProcessFrames(double* left, double* right, int n);

    double Bump(double f) const;
};

inline double DynShaper::Bump(double f) const
{
    switch (waveform) {
    case kSine: return f == 0.0 ? 0.0 : SinPi(f); // most samples lie outside the window
    case kTriangle: return f < 0.5 ? 2.0 * f : 1.0 - 2.0 * (f - 0.5);
    case kPulse: return (f > 0.0 && f < 0.5) ? 1.0 : 0.0;
    default: return 0.0;
    }
}

inline double DynShaper::Shape(double x, double b) const
{
    if (width == 0.0 || b == 0.0) return x;
    if (x < 0.0 && polarity == kPositiveOnly) return x;
    if (x >= 0.0 && polarity == kNegativeOnly) return x;
    const double h = width * 0.5;
    const double sign = x < 0.0 ? -1.0 : 1.0;
    const double m = std::fabs(x);
    const double p = (1.0 - b) * (1.0 - 2.0 * h) + h;
    const double f = (p - h < m && m < p + h) ? (m - (p - h)) / width : 0.0;
    double bump = Bump(f) * (b * kBumpScale);
    if (invert) bump = -bump;
    if (Saturates()) return (std::min(1.0, kSatGain * b * bump) + m) * sign;
    return (bump + m) * sign;
}

inline DynShaper::Transfer DynShaper::Settings() const
{
    Transfer t{};
    t.half = width * 0.5;
    t.width = Both(width);
    t.inverse = Both(1.0 / width);
    // x / 2^k and x * 2^-k are the same rounding of the same number. A
    // positive normal number without fraction bits is such a power.
    std::uint64_t bits = 0;
    std::memcpy(&bits, &width, sizeof bits);
    const bool powerOfTwo = width > 0.0 && (bits & ((std::uint64_t{1} << 52) - 1)) == 0;
    t.exactInverse = powerOfTwo && std::isfinite(t.inverse[0]) && t.inverse[0] != 0.0;
    t.invert = invert;
    t.saturates = Saturates();
    t.polar = polarity == kPositiveOnly || polarity == kNegativeOnly;
    const auto all = [](bool on) { return on ? ~PairMask{} : PairMask{}; };
    t.keepNegative = all(polarity == kPositiveOnly);
    t.keepPositive = all(polarity == kNegativeOnly);
    return t;
}

// The same operations as Shape: the bump times -s where Shape negates the
// bump times s gives the same bits.
inline void DynShaper::Transfer::SetAmount(double b)
{
    identity = width[0] == 0.0 || b == 0.0;
    const double p = (1.0 - b) * (1.0 - 2.0 * half) + half;
    low = Both(p - half);
    high = Both(p + half);
    scale = Both(invert ? -(b * kBumpScale) : b * kBumpScale);
    satGain = Both(kSatGain * b);
}

template <int Waveform>
inline Pair DynShaper::Bump(Pair f)
{
    if constexpr (Waveform == kSine) {
        // Most frames lie outside the window in both channels. (The mask
        // in SSE2 terms stays in a register for the test.)
        const __m128d outside = _mm_cmpeq_pd((__m128d)f, _mm_setzero_pd());
        if (_mm_movemask_pd(outside) == 3) return Both(0.0);
        return (Pair)_mm_andnot_pd(outside, (__m128d)SinPi(f));
    } else if constexpr (Waveform == kTriangle) {
        return Select(f < 0.5, 2.0 * f, 1.0 - 2.0 * (f - 0.5));
    } else if constexpr (Waveform == kPulse) {
        return Select((f > 0.0) & (f < 0.5), Both(1.0), Both(0.0));
    } else {
        return Both(0.0);
    }
}

template <int Waveform>
inline Pair DynShaper::Apply(const Transfer& t, Pair x)
{
    const PairMask negative = x < 0.0;
    const Pair m = AbsPair(x);
    const Pair q = m - t.low;
    const Pair inside = t.exactInverse ? q * t.inverse : q / t.width;
    const Pair f = Select((t.low < m) & (m < t.high), inside, Both(0.0));
    Pair bump = Bump<Waveform>(f) * t.scale;
    if (t.saturates) bump = MinPair(t.satGain * bump, Both(1.0));
    // Times -1 below zero, else times 1.
    const Pair sign = (Pair)((PairMask)Both(1.0) | (negative & (PairMask)Both(-0.0)));
    const Pair y = (bump + m) * sign;
    if (!t.polar) return y;
    const __m128d keep = _mm_or_pd(_mm_and_pd((__m128d)negative, (__m128d)t.keepNegative),
                                   _mm_and_pd(_mm_cmpge_pd((__m128d)x, _mm_setzero_pd()), (__m128d)t.keepPositive));
    return (Pair)_mm_or_pd(_mm_and_pd(keep, (__m128d)x), _mm_andnot_pd(keep, (__m128d)y));
}

inline Pair DynShaper::ShapePair(Pair x, double b) const
{
    Transfer t = Settings();
    t.SetAmount(b);
    if (t.identity) return x;
    switch (waveform) {
    case kSine: return Apply<kSine>(t, x);
    case kTriangle: return Apply<kTriangle>(t, x);
    case kPulse: return Apply<kPulse>(t, x);
    default: return Apply<-1>(t, x);
    }
}

} // namespace Morvane
