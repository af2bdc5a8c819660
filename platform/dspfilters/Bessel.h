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
struct LowPass {
    static_assert(MaxOrder >= 1 && MaxOrder <= kMaxSupportedOrder);
    static constexpr int kNumParams = 3, kMaxStages = (MaxOrder + 1) / 2, kMaxOrder = MaxOrder;
    static ParamId Id(int i)
    {
        constexpr ParamId ids[kNumParams] = {kParamSampleRate, kParamOrder, kParamFrequency};
        return ids[i];
    }
    static int Setup(const Params& p, Biquad* s) { return DesignLowPass(p[0], OrderOf(p[1], MaxOrder), p[2], s); }
};

template <int MaxOrder>
struct HighPass {
    static_assert(MaxOrder >= 1 && MaxOrder <= kMaxSupportedOrder);
    static constexpr int kNumParams = 3, kMaxStages = (MaxOrder + 1) / 2, kMaxOrder = MaxOrder;
    static ParamId Id(int i) { return LowPass<MaxOrder>::Id(i); }
    static int Setup(const Params& p, Biquad* s) { return DesignHighPass(p[0], OrderOf(p[1], MaxOrder), p[2], s); }
};

} // namespace Design
} // namespace Dsp::Bessel
