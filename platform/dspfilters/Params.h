#pragma once

namespace Dsp {

// Kinds of filter parameter. The numbers are stable: stored parameter arrays
// and callers that search by kind rely on them.
enum ParamId {
    kParamSampleRate = 0,
    kParamFrequency = 1,
    kParamQ = 2,
    kParamBandwidthOctaves = 3,
    kParamBandwidthHz = 4,
    kParamGain = 5,
    kParamSlope = 6,
    kParamOrder = 7,
    kParamRippleDb = 8,
    kParamNone = -1,
};

constexpr int kMaxParameters = 8;

// The whole parameter array of a filter, in the design's own order.
struct Params {
    double value[kMaxParameters] = {};

    double& operator[](int i) { return value[i]; }
    double operator[](int i) const { return value[i]; }
    bool operator==(const Params&) const = default;
};

// Description of one parameter: its kind, default, and the mapping between a
// control value 0 ... 1 and the native value.
class ParamInfo {
public:
    ParamInfo() = default;
    // maxOrder bounds the order kind's control mapping; other kinds ignore it.
    explicit ParamInfo(ParamId id, int maxOrder = 1) : id_(id), maxOrder_(maxOrder < 1 ? 1 : maxOrder) {}

    ParamId getId() const { return id_; }
    const char* getName() const;
    const char* getUnit() const;
    double getDefaultValue() const;
    // Frequency and bandwidth in Hz: 10*2204^v; Q and octaves: 2^(8v-4);
    // ripple: 0.001 + 11.999v dB; gain: -24 + 48v dB; order: 1 ... maxOrder;
    // sample rate: the value itself (already native). NaN reads as 0.
    double toNativeValue(double controlValue) const;
    double toControlValue(double nativeValue) const;

private:
    ParamId id_ = kParamNone;
    int maxOrder_ = 1;
};

// Whole order from a (possibly gliding) order value: truncated, 1 ... maxOrder.
inline int OrderOf(double value, int maxOrder)
{
    if (!(value >= 1.0)) return 1;
    if (value >= maxOrder) return maxOrder;
    return static_cast<int>(value);
}

} // namespace Dsp
