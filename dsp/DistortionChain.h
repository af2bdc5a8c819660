#pragma once

#include "dsp/Distortion.h"
#include "dsp/DynShaper.h"
#include "dsp/SmoothedValue.h"
#include "dsp/SmpRateConverter.h"
#include "dsp/StereoBuffer.h"

namespace Morvane {

struct DistortionDataProvider;

// The signal path of the distortion section: sample-rate reducer, quantizer,
// noise gate, distortion unit and dynamic shaper, in that order. Two of them
// exist side by side: one renders the editor's previews, one plays audio.
class DistortionChain {
public:
    static constexpr int kCurvePreviewPoints = 128;
    static constexpr int kSignalPreviewPoints = 120;
    static constexpr int kShaperPreviewPoints = 128;
    static constexpr double kGateCoefficient = 0.9944;
    static constexpr double kKneeWidth = 0.01;
    static constexpr double kFullBits = 64.0;

    explicit DistortionChain(DistortionDataProvider* provider);
    ~DistortionChain();
    DistortionChain(const DistortionChain&) = delete;
    DistortionChain& operator=(const DistortionChain&) = delete;

    // Processes the first n frames in place. A frame count beyond the
    // prepared buffers or the block, or of zero, leaves the block and every
    // state untouched.
    void Process(StereoBuffer& block, int n);
    // The quantizer step alone.
    void Quantize(StereoBuffer& block, int n);

    // Grows the distortion unit's work block and the reducer's hold buffer
    // to n frames (never shrinks) and clears both.
    void SetBlockSize(int n);
    // The most frames Process accepts.
    int PreparedFrames() const;
    void SetSampleRate(double rate);

    // 128 points of the current curve over -1 ... +1, and one sine period of
    // 120 frames through this chain's distortion unit (its drive smoothing
    // advances by 120 frames).
    void RenderCurvePreview(double* curvePoints, double* signalPoints);
    // 128 points of the shaper transfer over -1 ... 0.984375 and one sine
    // period of 120 points through it, at the target amount.
    void RenderShaperPreview(double* shaperPoints, double* shaperSignal) const;

    // Parameter values 0 ... 1. NaN counts as 0 and every value is clamped
    // into 0 ... 1 (the interpolation setter keeps its own rounding).
    void SetSampleRateReduction(double v);
    void SetQuantization(double v);
    void SetGateLevel(double v);
    void SetDrive(double v);
    void SetDistortionType(double v);
    void SetLoudness(double v);
    void SetInterpolation(double v);
    // Switches the distortion unit, the quantizer, the shaper and the reducer
    // together (off exactly at 0); the gate stays in.
    void SetUnitOn(double v);
    void SetShaperAmount(double v);
    void SetShaperInvert(double v);
    void SetShaperWaveform(double v);
    void SetShaperMode(double v);
    void SetShaperPolarity(double v);

    bool quantizerOff = false;
    double quantizerAmount = 1.0;
    double quantizerBits = kFullBits;
    double quantizerLevels = 18446744073709551616.0; // 2^64
    double gateThreshold = 0.0;
    SmoothedValue gateLevel{kGateCoefficient};
    double kneeWidth = kKneeWidth;
    double kneeEnd = 0.0;
    Distortion distortion;
    DynShaper shaper;
    SmpRateConverter rateConverter;

private:
    template <bool Quantized>
    void Gate(StereoBuffer& block, int n);
    void Shape(StereoBuffer& block, int n);

    // The preview's one sine period: allocated with the chain so rendering
    // never allocates (it also runs on the audio thread after a drawn curve).
    StereoBuffer previewBlock;
};

} // namespace Morvane
