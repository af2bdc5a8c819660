#pragma once

#include "platform/dspfilters/Butterworth.h"

// Equiripple pass band through the bilinear transform: the response stays
// between -ripple dB and 0 dB up to the cutoff (the ripple edge) and falls
// monotonically beyond it.
namespace Dsp::ChebyshevI {

int DesignLowPass(double rate, int order, double frequency, double rippleDb, Biquad* stages);
int DesignHighPass(double rate, int order, double frequency, double rippleDb, Biquad* stages);

namespace Design {

template <int MaxOrder>
struct LowPass {
    static_assert(MaxOrder >= 1 && MaxOrder <= Butterworth::kMaxSupportedOrder);
    static constexpr int kNumParams = 4, kMaxStages = (MaxOrder + 1) / 2, kMaxOrder = MaxOrder;
    static ParamId Id(int i)
    {
        constexpr ParamId ids[kNumParams] = {kParamSampleRate, kParamOrder, kParamFrequency, kParamRippleDb};
        return ids[i];
    }
    static int Setup(const Params& p, Biquad* s)
    {
        return DesignLowPass(p[0], OrderOf(p[1], MaxOrder), p[2], p[3], s);
    }
};

template <int MaxOrder>
struct HighPass {
    static_assert(MaxOrder >= 1 && MaxOrder <= Butterworth::kMaxSupportedOrder);
    static constexpr int kNumParams = 4, kMaxStages = (MaxOrder + 1) / 2, kMaxOrder = MaxOrder;
    static ParamId Id(int i) { return LowPass<MaxOrder>::Id(i); }
    static int Setup(const Params& p, Biquad* s)
    {
        return DesignHighPass(p[0], OrderOf(p[1], MaxOrder), p[2], p[3], s);
    }
};

} // namespace Design
} // namespace Dsp::ChebyshevI
