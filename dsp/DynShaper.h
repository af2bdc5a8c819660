#pragma once

#include "dsp/AudioProcessingUnit.h"
#include "dsp/FastSine.h"
#include "dsp/Pair.h"
#include "dsp/SmoothedValue.h"

#include <algorithm>
#include <cmath>

namespace Morvane {

// Adds a bump to the magnitude of samples that fall inside a window of width
// w; the window slides from the loudest magnitudes towards zero as the amount
// grows. The chain runs it per frame (it scales the amount by the fade rather
// than mixing), so this class holds the settings and the transfer only.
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
    double Bump(double f) const;
    Pair BumpPair(Pair f) const;
};

inline double DynShaper::Bump(double f) const
{
    switch (waveform) {
    case kSine:
        return f == 0.0 ? 0.0 : SinPi(f);  // most samples lie outside the window
    case kTriangle:
        return f < 0.5 ? 2.0 * f : 1.0 - 2.0 * (f - 0.5);
    case kPulse:
        return (f > 0.0 && f < 0.5) ? 1.0 : 0.0;
    default:
        return 0.0;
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

inline Pair DynShaper::BumpPair(Pair f) const
{
    switch (waveform) {
    case kSine: {
        // Most frames lie outside the window in both channels.
        const PairMask outside = f == 0.0;
        if (outside[0] && outside[1]) return Both(0.0);
        return Select(outside, Both(0.0), SinPi(f));
    }
    case kTriangle:
        return Select(f < 0.5, 2.0 * f, 1.0 - 2.0 * (f - 0.5));
    case kPulse:
        return Select((f > 0.0) & (f < 0.5), Both(1.0), Both(0.0));
    default:
        return Both(0.0);
    }
}

inline Pair DynShaper::ShapePair(Pair x, double b) const
{
    if (width == 0.0 || b == 0.0) return x;
    PairMask keep{};  // no lane kept as it is
    if (polarity == kPositiveOnly) keep = x < 0.0;
    if (polarity == kNegativeOnly) keep = x >= 0.0;
    const double h = width * 0.5;
    const Pair sign = Select(x < 0.0, Both(-1.0), Both(1.0));
    const Pair m = AbsPair(x);
    const double p = (1.0 - b) * (1.0 - 2.0 * h) + h;
    const Pair f = Select((p - h < m) & (m < p + h), (m - (p - h)) / width, Both(0.0));
    Pair bump = BumpPair(f) * (b * kBumpScale);
    if (invert) bump = -bump;
    if (Saturates()) {
        bump = MinPair(kSatGain * b * bump, Both(1.0));
    }
    return Select(keep, x, (bump + m) * sign);
}

} // namespace Morvane
