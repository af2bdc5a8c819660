#pragma once

#include "platform/dspfilters/Biquad.h"
#include "platform/dspfilters/Params.h"

// Single-biquad designs after the audio-EQ cookbook formulas.
namespace Dsp::RBJ {

// Parameters (rate, frequency, Q): Q is the gain at the cutoff.
int DesignLowPass(double rate, double frequency, double q, Biquad* stages);
int DesignHighPass(double rate, double frequency, double q, Biquad* stages);
// Parameters (rate, centre, bandwidth in octaves). The band-pass has constant
// skirt gain: its peak gain is the Q that the bandwidth implies.
int DesignBandPass1(double rate, double centre, double octaves, Biquad* stages);
int DesignBandStop(double rate, double centre, double octaves, Biquad* stages);

namespace Design {

struct LowPass {
    static constexpr int kNumParams = 3, kMaxStages = 1, kMaxOrder = 2;
    static ParamId Id(int i)
    {
        constexpr ParamId ids[kNumParams] = {kParamSampleRate, kParamFrequency, kParamQ};
        return ids[i];
    }
    static int Setup(const Params& p, Biquad* s) { return DesignLowPass(p[0], p[1], p[2], s); }
};

struct HighPass {
    static constexpr int kNumParams = 3, kMaxStages = 1, kMaxOrder = 2;
    static ParamId Id(int i) { return LowPass::Id(i); }
    static int Setup(const Params& p, Biquad* s) { return DesignHighPass(p[0], p[1], p[2], s); }
};

struct BandPass1 {
    static constexpr int kNumParams = 3, kMaxStages = 1, kMaxOrder = 2;
    static ParamId Id(int i)
    {
        constexpr ParamId ids[kNumParams] = {kParamSampleRate, kParamFrequency, kParamBandwidthOctaves};
        return ids[i];
    }
    static int Setup(const Params& p, Biquad* s) { return DesignBandPass1(p[0], p[1], p[2], s); }
};

struct BandStop {
    static constexpr int kNumParams = 3, kMaxStages = 1, kMaxOrder = 2;
    static ParamId Id(int i) { return BandPass1::Id(i); }
    static int Setup(const Params& p, Biquad* s) { return DesignBandStop(p[0], p[1], p[2], s); }
};

} // namespace Design
} // namespace Dsp::RBJ
