#pragma once

#include "platform/dspfilters/Butterworth.h"

// Maximally flat group delay, poles normalised to -3 dB at the cutoff, then
// the prewarped bilinear transform (which keeps the -3 dB point exact).
namespace Dsp::Bessel {

constexpr int kMaxSupportedOrder = 8;

int DesignLowPass(double rate, int order, double frequency, Biquad* stages);
int DesignHighPass(double rate, int order, double frequency, Biquad* stages);

namespace Design {

template <int MaxOrder>
struct LowPass : OrderFrequencyDesign<MaxOrder, DesignLowPass> {
    static_assert(MaxOrder >= 1 && MaxOrder <= kMaxSupportedOrder);
};

template <int MaxOrder>
struct HighPass : OrderFrequencyDesign<MaxOrder, DesignHighPass> {
    static_assert(MaxOrder >= 1 && MaxOrder <= kMaxSupportedOrder);
};

} // namespace Design
} // namespace Dsp::Bessel
