#pragma once

#include "dsp/AudioProcessingUnit.h"
#include "dsp/SmoothedValue.h"

namespace Morvane {

// Adds a bump to the magnitude of samples that fall inside a window of width
// w; the window slides from the loudest magnitudes towards zero as the amount
// grows. The chain runs it per frame (it scales the amount by the fade rather
// than mixing), so this class holds the settings and the transfer only.
class DynShaper : public AudioProcessingUnit {
public:
    enum Waveform { kSine = 0, kTriangle = 1, kPulse = 2 };
    enum Mode { kShaper = 0, kSatShaper = 1, kBoostShaper = 2, kBoostSatShaper = 3 };
    enum Polarity { kBoth = 0, kPositiveOnly = 1, kNegativeOnly = 2 };

    static constexpr double kAmountCoefficient = 0.99;
    static constexpr double kWidth = 0.25;
    static constexpr double kBumpScale = 0.777;
    static constexpr double kSatGain = 4.0;
    static constexpr double kBoostGain = 5.0;

    ~DynShaper() override = default;

    // The transfer for one sample at amount b.
    double Shape(double x, double b) const;

    bool BoostsInput() const { return mode == kBoostShaper || mode == kBoostSatShaper; }
    bool Saturates() const { return mode == kSatShaper || mode == kBoostSatShaper; }

    // Parameter values 0 ... 1; NaN counts as 0, others are clamped.
    void SetAmount(double v);
    void SetInvert(double v);
    void SetWaveform(double v);
    void SetMode(double v);
    void SetPolarity(double v);

    SmoothedValue amount{kAmountCoefficient};
    double targetAmount = 0.0;
    double width = kWidth;
    int waveform = kSine;
    bool invert = false;
    int mode = kShaper;
    int polarity = kBoth;

private:
    double Bump(double f) const;
};

} // namespace Morvane
