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
    Analog::PrewarpCache prewarp;

private:
    bool valid_ = false;
    int order_ = 0;
    double ripple_ = 0.0;
    Analog::Prototype prototype_;
};

int DesignLowPass(double rate, int order, double frequency, double rippleDb, Biquad* stages, DesignCache& cache);
int DesignHighPass(double rate, int order, double frequency, double rippleDb, Biquad* stages, DesignCache& cache);

// The settings of a window's n frames (each {rate, order, frequency,
// ripple}) designed together, each exactly as the calls above give it.
void DesignWindow(bool highPass, int maxOrder, const Params* settings, int n, const WindowSections& out,
                  DesignCache& cache);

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
    static int Setup(const Params& p, Biquad* s) { return DesignLowPass(p[0], OrderOf(p[1], MaxOrder), p[2], p[3], s); }
    static int Setup(const Params& p, Biquad* s, Cache& cache)
    {
        return DesignLowPass(p[0], OrderOf(p[1], MaxOrder), p[2], p[3], s, cache);
    }
    static void SetupWindow(const Params* p, int n, const WindowSections& out, Cache& cache)
    {
        DesignWindow(false, MaxOrder, p, n, out, cache);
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
    static void SetupWindow(const Params* p, int n, const WindowSections& out, Cache& cache)
    {
        DesignWindow(true, MaxOrder, p, n, out, cache);
    }
};

} // namespace Design
} // namespace Dsp::ChebyshevI
