#pragma once

#include "platform/dspfilters/Biquad.h"
#include "platform/dspfilters/DesignWindow.h"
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

enum class Kind { LowPass, HighPass, BandPass1, BandStop };

// The settings of a window's n frames designed together, each exactly as
// the kind's function above gives it.
void DesignWindow(Kind kind, const Params* settings, int n, const WindowSections& out);

namespace Design {

struct LowPass {
    static constexpr int kNumParams = 3, kMaxStages = 1, kMaxOrder = 2;
    static ParamId Id(int i)
    {
        constexpr ParamId ids[kNumParams] = {kParamSampleRate, kParamFrequency, kParamQ};
        return ids[i];
    }
    static int Setup(const Params& p, Biquad* s) { return DesignLowPass(p[0], p[1], p[2], s); }
    static void SetupWindow(const Params* p, int n, const WindowSections& out)
    {
        DesignWindow(Kind::LowPass, p, n, out);
    }
};

struct HighPass {
    static constexpr int kNumParams = 3, kMaxStages = 1, kMaxOrder = 2;
    static ParamId Id(int i) { return LowPass::Id(i); }
    static int Setup(const Params& p, Biquad* s) { return DesignHighPass(p[0], p[1], p[2], s); }
    static void SetupWindow(const Params* p, int n, const WindowSections& out)
    {
        DesignWindow(Kind::HighPass, p, n, out);
    }
};

struct BandPass1 {
    static constexpr int kNumParams = 3, kMaxStages = 1, kMaxOrder = 2;
    static ParamId Id(int i)
    {
        constexpr ParamId ids[kNumParams] = {kParamSampleRate, kParamFrequency, kParamBandwidthOctaves};
        return ids[i];
    }
    static int Setup(const Params& p, Biquad* s) { return DesignBandPass1(p[0], p[1], p[2], s); }
    static void SetupWindow(const Params* p, int n, const WindowSections& out)
    {
        DesignWindow(Kind::BandPass1, p, n, out);
    }
};

struct BandStop {
    static constexpr int kNumParams = 3, kMaxStages = 1, kMaxOrder = 2;
    static ParamId Id(int i) { return BandPass1::Id(i); }
    static int Setup(const Params& p, Biquad* s) { return DesignBandStop(p[0], p[1], p[2], s); }
    static void SetupWindow(const Params* p, int n, const WindowSections& out)
    {
        DesignWindow(Kind::BandStop, p, n, out);
    }
};

} // namespace Design
} // namespace Dsp::RBJ
