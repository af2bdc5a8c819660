/*
 * Each parameter kind gets a name, a unit, a default, and a mapping from a control value 0 ... 1
 * to its native value; toControlValue runs each mapping backwards.
 */
#include "platform/dspfilters/Params.h"

#include <cmath>

namespace Dsp {

namespace {

// Span of the logarithmic frequency mapping: control 0 gives 10 Hz and control 1 gives 22040 Hz.
constexpr double kLogSpan = 2204.0;

double LogFrequency(double v)
{
    return 10.0 * std::pow(kLogSpan, v);
}
double LogFrequencyControl(double hz)
{
    return std::log(hz / 10.0) / std::log(kLogSpan);
}
double Octaves(double v)
{
    // Eight octaves centred on 1: v = 0 gives 1/16, v = 0.5 gives 1, and v = 1 gives 16.
    return std::pow(2.0, 8.0 * v - 4.0);
}
double OctavesControl(double q)
{
    return (std::log2(q) + 4.0) / 8.0;
}

} // namespace

const char* ParamInfo::getName() const
{
    switch (id_) {
    case kParamSampleRate: return "Sample Rate";
    case kParamFrequency: return "Frequency";
    case kParamQ: return "Q";
    case kParamBandwidthOctaves: return "Bandwidth";
    case kParamBandwidthHz: return "Bandwidth Hz";
    case kParamGain: return "Gain";
    case kParamSlope: return "Slope";
    case kParamOrder: return "Order";
    case kParamRippleDb: return "Ripple";
    default: return "";
    }
}

const char* ParamInfo::getUnit() const
{
    switch (id_) {
    case kParamSampleRate:
    case kParamFrequency:
    case kParamBandwidthHz: return "Hz";
    case kParamBandwidthOctaves: return "oct";
    case kParamGain:
    case kParamRippleDb: return "dB";
    default: return "";
    }
}

double ParamInfo::getDefaultValue() const
{
    switch (id_) {
    case kParamSampleRate: return 44100.0;
    case kParamFrequency: return 2000.0;
    case kParamQ: return 1.0;
    case kParamBandwidthOctaves: return 1.0;
    case kParamBandwidthHz: return 1720.0;
    case kParamGain: return -6.0;
    case kParamSlope: return 1.0;
    case kParamOrder: return 2.0;
    case kParamRippleDb: return 0.01;
    default: return 0.0;
    }
}

double ParamInfo::toNativeValue(double v) const
{
    // A NaN control lands at the bottom of the range, so a NaN frequency becomes 10 Hz instead of
    // propagating.
    if (std::isnan(v)) v = 0.0;
    switch (id_) {
    case kParamSampleRate: return v;
    case kParamFrequency:
    case kParamBandwidthHz: return LogFrequency(v);
    case kParamQ:
    case kParamBandwidthOctaves: return Octaves(v);
    case kParamGain: return -24.0 + 48.0 * v;
    case kParamSlope: return 0.25 + 0.75 * v;
    // Rounded to the nearest whole order: with maxOrder 8, v = 0.5 gives 1 + floor(4.0) = 5.
    case kParamOrder: return 1.0 + std::floor((maxOrder_ - 1) * v + 0.5);
    case kParamRippleDb: return 0.001 + 11.999 * v;
    default: return v;
    }
}

double ParamInfo::toControlValue(double x) const
{
    switch (id_) {
    case kParamSampleRate: return x;
    case kParamFrequency:
    // A zero or negative value has no logarithm and maps to control 0; values past the native
    // range are not clamped.
    case kParamBandwidthHz: return x > 0.0 ? LogFrequencyControl(x) : 0.0;
    case kParamQ:
    case kParamBandwidthOctaves: return x > 0.0 ? OctavesControl(x) : 0.0;
    case kParamGain: return (x + 24.0) / 48.0;
    case kParamSlope: return (x - 0.25) / 0.75;
    // Linear, without the rounding of the native direction: order 5 with maxOrder 8 reads back as
    // 4/7. With maxOrder 1, every order reads as 0.
    case kParamOrder: return maxOrder_ > 1 ? (x - 1.0) / (maxOrder_ - 1) : 0.0;
    case kParamRippleDb: return (x - 0.001) / 11.999;
    default: return x;
    }
}

} // namespace Dsp
