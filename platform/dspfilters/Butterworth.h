#pragma once

#include "platform/dspfilters/Analog.h"
#include "platform/dspfilters/Biquad.h"
#include "platform/dspfilters/Params.h"

// Maximally flat designs through the bilinear transform, prewarped so that the
// analog -3 dB points (shelves: the half-gain points) land on the requested
// frequencies. Band designs put their -3 dB points on centre -/+ width/2.
namespace Dsp::Butterworth {

constexpr int kMaxSupportedOrder = 16;

int DesignLowPass(double rate, int order, double frequency, Biquad* stages);
int DesignHighPass(double rate, int order, double frequency, Biquad* stages);
int DesignBandPass(double rate, int order, double centre, double widthHz, Biquad* stages);
int DesignBandStop(double rate, int order, double centre, double widthHz, Biquad* stages);
// The settings of a window's n frames ({rate, order, centre, width}) designed
// together, each exactly as DesignBandPass (or DesignBandStop) gives it.
void DesignBandWindow(bool stop, int maxOrder, const Params* settings, int n, const WindowSections& out);
// Shelves: gain in dB inside the shelf, 0 dB outside, half the gain at the
// cutoff (low/high) or at the band edges (band shelf).
int DesignLowShelf(double rate, int order, double frequency, double gainDb, Biquad* stages);
int DesignHighShelf(double rate, int order, double frequency, double gainDb, Biquad* stages);
int DesignBandShelf(double rate, int order, double centre, double widthHz, double gainDb, Biquad* stages);

// The same shelves with the prewarped frequencies of the last call kept: a
// glide of the gain alone redesigns without the tangents (same values).
int DesignLowShelf(double rate, int order, double frequency, double gainDb, Biquad* stages,
                   Analog::PrewarpCache& cache);
int DesignHighShelf(double rate, int order, double frequency, double gainDb, Biquad* stages,
                    Analog::PrewarpCache& cache);
int DesignBandShelf(double rate, int order, double centre, double widthHz, double gainDb, Biquad* stages,
                    Analog::BandPrewarpCache& cache);
// The shelves of a window's n frames designed together, each exactly as the
// functions above give it.
void DesignShelfWindow(bool high, int maxOrder, const Params* settings, int n, const WindowSections& out,
                       Analog::PrewarpCache& cache);
void DesignBandShelfWindow(int maxOrder, const Params* settings, int n, const WindowSections& out,
                           Analog::BandPrewarpCache& cache);

} // namespace Dsp::Butterworth

namespace Dsp {

// A low- or high-pass design set by sample rate, order and frequency, in that
// parameter order; Fn computes its sections.
template <int MaxOrder, int (*Fn)(double rate, int order, double frequency, Biquad* stages)>
struct OrderFrequencyDesign {
    static constexpr int kNumParams = 3, kMaxStages = (MaxOrder + 1) / 2, kMaxOrder = MaxOrder;
    static ParamId Id(int i)
    {
        constexpr ParamId ids[kNumParams] = {kParamSampleRate, kParamOrder, kParamFrequency};
        return ids[i];
    }
    static int Setup(const Params& p, Biquad* s) { return Fn(p[0], OrderOf(p[1], MaxOrder), p[2], s); }
};

} // namespace Dsp

namespace Dsp::Butterworth::Design {

template <int MaxOrder>
struct LowPass : OrderFrequencyDesign<MaxOrder, DesignLowPass> {
    static_assert(MaxOrder >= 1 && MaxOrder <= kMaxSupportedOrder);
};

template <int MaxOrder>
struct HighPass : OrderFrequencyDesign<MaxOrder, DesignHighPass> {
    static_assert(MaxOrder >= 1 && MaxOrder <= kMaxSupportedOrder);
};

template <int MaxOrder>
struct BandPass {
    static_assert(MaxOrder >= 1 && MaxOrder <= kMaxSupportedOrder);
    static constexpr int kNumParams = 4, kMaxStages = MaxOrder, kMaxOrder = MaxOrder;
    static ParamId Id(int i)
    {
        constexpr ParamId ids[kNumParams] = {kParamSampleRate, kParamOrder, kParamFrequency, kParamBandwidthHz};
        return ids[i];
    }
    static int Setup(const Params& p, Biquad* s)
    {
        return DesignBandPass(p[0], OrderOf(p[1], MaxOrder), p[2], p[3], s);
    }
    static void SetupWindow(const Params* p, int n, const WindowSections& out)
    {
        DesignBandWindow(false, MaxOrder, p, n, out);
    }
};

template <int MaxOrder>
struct BandStop {
    static_assert(MaxOrder >= 1 && MaxOrder <= kMaxSupportedOrder);
    static constexpr int kNumParams = 4, kMaxStages = MaxOrder, kMaxOrder = MaxOrder;
    static ParamId Id(int i) { return BandPass<MaxOrder>::Id(i); }
    static int Setup(const Params& p, Biquad* s)
    {
        return DesignBandStop(p[0], OrderOf(p[1], MaxOrder), p[2], p[3], s);
    }
    static void SetupWindow(const Params* p, int n, const WindowSections& out)
    {
        DesignBandWindow(true, MaxOrder, p, n, out);
    }
};

template <int MaxOrder>
struct LowShelf {
    static_assert(MaxOrder >= 1 && MaxOrder <= kMaxSupportedOrder);
    static constexpr int kNumParams = 4, kMaxStages = (MaxOrder + 1) / 2, kMaxOrder = MaxOrder;
    static ParamId Id(int i)
    {
        constexpr ParamId ids[kNumParams] = {kParamSampleRate, kParamOrder, kParamFrequency, kParamGain};
        return ids[i];
    }
    using Cache = Analog::PrewarpCache;
    static int Setup(const Params& p, Biquad* s)
    {
        return DesignLowShelf(p[0], OrderOf(p[1], MaxOrder), p[2], p[3], s);
    }
    static int Setup(const Params& p, Biquad* s, Cache& cache)
    {
        return DesignLowShelf(p[0], OrderOf(p[1], MaxOrder), p[2], p[3], s, cache);
    }
    static void SetupWindow(const Params* p, int n, const WindowSections& out, Cache& cache)
    {
        DesignShelfWindow(false, MaxOrder, p, n, out, cache);
    }
};

template <int MaxOrder>
struct HighShelf {
    static_assert(MaxOrder >= 1 && MaxOrder <= kMaxSupportedOrder);
    static constexpr int kNumParams = 4, kMaxStages = (MaxOrder + 1) / 2, kMaxOrder = MaxOrder;
    static ParamId Id(int i) { return LowShelf<MaxOrder>::Id(i); }
    using Cache = Analog::PrewarpCache;
    static int Setup(const Params& p, Biquad* s)
    {
        return DesignHighShelf(p[0], OrderOf(p[1], MaxOrder), p[2], p[3], s);
    }
    static int Setup(const Params& p, Biquad* s, Cache& cache)
    {
        return DesignHighShelf(p[0], OrderOf(p[1], MaxOrder), p[2], p[3], s, cache);
    }
    static void SetupWindow(const Params* p, int n, const WindowSections& out, Cache& cache)
    {
        DesignShelfWindow(true, MaxOrder, p, n, out, cache);
    }
};

template <int MaxOrder>
struct BandShelf {
    static_assert(MaxOrder >= 1 && MaxOrder <= kMaxSupportedOrder);
    static constexpr int kNumParams = 5, kMaxStages = MaxOrder, kMaxOrder = MaxOrder;
    static ParamId Id(int i)
    {
        constexpr ParamId ids[kNumParams] = {kParamSampleRate, kParamOrder, kParamFrequency, kParamBandwidthHz,
                                             kParamGain};
        return ids[i];
    }
    using Cache = Analog::BandPrewarpCache;
    static int Setup(const Params& p, Biquad* s)
    {
        return DesignBandShelf(p[0], OrderOf(p[1], MaxOrder), p[2], p[3], p[4], s);
    }
    static int Setup(const Params& p, Biquad* s, Cache& cache)
    {
        return DesignBandShelf(p[0], OrderOf(p[1], MaxOrder), p[2], p[3], p[4], s, cache);
    }
    static void SetupWindow(const Params* p, int n, const WindowSections& out, Cache& cache)
    {
        DesignBandShelfWindow(MaxOrder, p, n, out, cache);
    }
};

} // namespace Dsp::Butterworth::Design
