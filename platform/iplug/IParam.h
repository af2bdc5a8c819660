#pragma once

#include <atomic>
#include <cstddef>

// One framework parameter: its declaration (texts in fixed buffers, range,
// step, shape) and its current value. The value is atomic because the host's
// UI thread reads it while the audio thread writes it; every text lives in a
// buffer that never reallocates.
class IParam {
public:
    enum EParamType { kTypeNone, kTypeDouble };

    static constexpr int kMaxNameLength = 64;
    static constexpr int kMaxLabelLength = 32;
    static constexpr int kMaxGroupLength = 64;
    // Decimals of a value text are capped: steps such as one third never
    // become whole.
    static constexpr int kMaxDisplayPrecision = 6;

    IParam() = default;
    IParam(const IParam&) = delete;
    IParam& operator=(const IParam&) = delete;

    // Declares (or re-declares) the parameter as a continuous value. The value
    // becomes the default.
    void InitDouble(const char* name, double defaultVal, double minVal, double maxVal, double step, const char* label,
                    const char* group, double shape);

    EParamType Type() const { return type; }

    double Value() const { return value.load(std::memory_order_relaxed); }
    // NaN becomes 0, then the value is clamped to the range. Not rounded to the step.
    void Set(double v);
    // The value Set(v) would store.
    double Bounded(double v) const;

    double GetNormalized() const { return ToNormalized(Value()); }
    void SetNormalized(double normalized) { Set(FromNormalized(normalized)); }
    double ToNormalized(double v) const;
    double FromNormalized(double normalized) const;

    const char* GetNameForHost() const { return name; }
    const char* GetLabelForHost() const { return label; }
    const char* GetParamGroupForHost() const { return group; }
    double GetDefault() const { return defaultValue; }
    double GetDefaultNormalized() const { return ToNormalized(defaultValue); }
    double GetMin() const { return minValue; }
    double GetMax() const { return maxValue; }
    double GetStep() const { return step; }
    double GetShape() const { return shape; }
    int GetDisplayPrecision() const { return displayPrecision; }
    // The number of steps between the parameter's states as hosts see it:
    // 0 for a continuous value, 1 for an on/off switch, n - 1 for a selector
    // of n states. What the parameter accepts and stores does not change.
    int GetStepCount() const { return stepCount; }
    void SetStepCount(int steps) { stepCount = steps > 0 ? steps : 0; }

    // The value text of a value (not normalised): the number with the
    // display precision's decimals, or its whole part when that is 0.
    // Bounded like snprintf; returns the untruncated length.
    std::size_t GetDisplayForHost(double v, char* out, std::size_t outSize) const;
    std::size_t GetDisplayForHost(char* out, std::size_t outSize) const
    {
        return GetDisplayForHost(Value(), out, outSize);
    }
    // The value (not normalised) that a text names, with the atof grammar;
    // clamped like Set.
    double ValueFromDisplay(const char* text) const;

    // Multiplications by 10 that make the step whole, at most kMaxDisplayPrecision.
    static int DisplayPrecisionOfStep(double step);

private:
    EParamType type = kTypeNone;
    std::atomic<double> value{0.0};
    char name[kMaxNameLength] = {};
    char label[kMaxLabelLength] = {};
    char group[kMaxGroupLength] = {};
    double defaultValue = 0.0;
    double minValue = 0.0;
    double maxValue = 1.0;
    double step = 0.001;
    double shape = 1.0;
    int displayPrecision = 3;
    int stepCount = 0;
};
