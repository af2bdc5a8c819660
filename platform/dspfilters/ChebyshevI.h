#pragma once

#include "platform/dspfilters/Analog.h"
#include "platform/dspfilters/Butterworth.h"

// Equiripple pass band through the bilinear transform: the response stays
// between -ripple dB and 0 dB up to the cutoff (the ripple edge) and falls
// monotonically beyond it.
namespace Dsp::ChebyshevI {

int DesignLowPass(double rate, int order, double frequency, double rippleDb, Biquad* stages);
int DesignHighPass(double rate, int order, double frequency, double rippleDb, Biquad* stages);

// The analog prototype of the last order and ripple asked for, and the
// last prewarped cutoff: a glide of the cutoff alone, or of the ripple
// alone, then redesigns without recomputing the other (same values).
class DesignCache {
public:
    const Analog::Prototype& PrototypeOf(int order, double rippleDb);
    // The prototypes of two ripples in turn, the second kept; a pair that
    // is not already kept is worked out in one go.
    void PrototypesOf(int order, const double rippleDb[2], Analog::Prototype out[2]);
    Analog::PrewarpCache prewarp;

private:
    bool valid_ = false;
    int order_ = 0;
    double ripple_ = 0.0;
    Analog::Prototype prototype_;
};

int DesignLowPass(double rate, int order, double frequency, double rippleDb, Biquad* stages, DesignCache& cache);
int DesignHighPass(double rate, int order, double frequency, double rippleDb, Biquad* stages, DesignCache& cache);

// Two successive settings designed together, each exactly as the calls
// above in turn would design it (the cache ends as after the second).
// params[i] = {rate, order, frequency, ripple}; counts receives the stage
// counts.
void DesignPair(bool highPass, int maxOrder, const Params& first, const Params& second, Biquad* firstStages,
                Biquad* secondStages, int counts[2], DesignCache& cache);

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
    using Cache = DesignCache;
    static int Setup(const Params& p, Biquad* s)
    {
        return DesignLowPass(p[0], OrderOf(p[1], MaxOrder), p[2], p[3], s);
    }
    static int Setup(const Params& p, Biquad* s, Cache& cache)
    {
        return DesignLowPass(p[0], OrderOf(p[1], MaxOrder), p[2], p[3], s, cache);
    }
    static void SetupPair(const Params& a, const Params& b, Biquad* sa, Biquad* sb, int counts[2], Cache& cache)
    {
        DesignPair(false, MaxOrder, a, b, sa, sb, counts, cache);
    }
};

template <int MaxOrder>
struct HighPass {
    static_assert(MaxOrder >= 1 && MaxOrder <= Butterworth::kMaxSupportedOrder);
    static constexpr int kNumParams = 4, kMaxStages = (MaxOrder + 1) / 2, kMaxOrder = MaxOrder;
    static ParamId Id(int i) { return LowPass<MaxOrder>::Id(i); }
    using Cache = DesignCache;
    static int Setup(const Params& p, Biquad* s)
    {
        return DesignHighPass(p[0], OrderOf(p[1], MaxOrder), p[2], p[3], s);
    }
    static int Setup(const Params& p, Biquad* s, Cache& cache)
    {
        return DesignHighPass(p[0], OrderOf(p[1], MaxOrder), p[2], p[3], s, cache);
    }
    static void SetupPair(const Params& a, const Params& b, Biquad* sa, Biquad* sb, int counts[2], Cache& cache)
    {
        DesignPair(true, MaxOrder, a, b, sa, sb, counts, cache);
    }
};

} // namespace Design
} // namespace Dsp::ChebyshevI
