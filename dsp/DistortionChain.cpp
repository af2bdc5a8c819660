#include "dsp/DistortionChain.h"

#include "dsp/Pair.h"
#include "platform/base/Clamp.h"

#include <algorithm>
#include <cmath>
#include <numbers>

namespace Morvane {

namespace {

double SinePeriodPoint(int j)
{
    return std::sin(2.0 * std::numbers::pi * j / DistortionChain::kSignalPreviewPoints);
}

// std::trunc of both lanes. Below 2^52 the magnitude is rounded to a whole
// number through the 2^52 shift and stepped down where that rounded up, and
// the sign goes back on (so -0.3 gives -0); larger magnitudes, infinities
// and NaN are whole already and pass as they are.
Pair TruncPair(Pair v)
{
    const Pair a = AbsPair(v);
    const Pair shift = Both(4503599627370496.0);
    Pair r = (a + shift) - shift;
    r = Select(r > a, r - 1.0, r);
    r = (Pair)((PairMask)r | ((PairMask)v & (PairMask)Both(-0.0)));
    return Select(a < shift, r, v);
}

// Below the threshold a sample is silenced, beyond the knee end it passes,
// and in between it is lifted across the knee. Right after the threshold
// drops below the smoothed level the knee is far wider than its width; the
// capped factor keeps its output below twice the knee end instead of
// amplifying by a hundred. Both channels of a frame at once.
Pair GatePair(Pair x, double threshold, double width, double end)
{
    const Pair m = AbsPair(x);
    // In SSE2 terms, so that the masks stay in registers for the test.
    const __m128d cut = _mm_cmplt_pd((__m128d)m, _mm_set1_pd(threshold));
    const __m128d settled = _mm_or_pd(cut, _mm_cmpge_pd((__m128d)m, _mm_set1_pd(end)));
    const Pair y = (Pair)_mm_andnot_pd(cut, (__m128d)x); // +0 where cut
    // Most frames lie outside the knee in both channels (NaN lies in it):
    // its division is left out for them.
    if (_mm_movemask_pd(settled) == 3) return y;
    const Pair q = (m - threshold) / width;
    const Pair factor = MinPair(q, Both(1.0));
    const Pair lifted = factor * end + m;
    return Select((PairMask)settled, y, Select(x < 0.0, -lifted, lifted));
}

} // namespace

DistortionChain::DistortionChain(DistortionDataProvider* provider) : distortion(provider)
{
    previewBlock.EnsureSize(kSignalPreviewPoints);
}

DistortionChain::~DistortionChain() = default;

int DistortionChain::PreparedFrames() const
{
    return std::min(distortion.BlockFrames(), rateConverter.HoldFrames());
}

void DistortionChain::Process(StereoBuffer& block, int n)
{
    if (n <= 0 || n > PreparedFrames() || n > block.size) return;
    rateConverter.Process(block, n);
    // The quantizer and the gate are one pass over the frames.
    const bool quantize = !quantizerOff && quantizerAmount != 1.0;
    if (gateThreshold == 0.0)
        Quantize(block, n);
    else if (quantize)
        Gate<true>(block, n);
    else
        Gate<false>(block, n);
    distortion.Process(block, n);
    Shape(block, n);
}

void DistortionChain::Quantize(StereoBuffer& block, int n)
{
    if (quantizerOff || quantizerAmount == 1.0 || n > block.size) return;
    // Truncation on the double: the scaled sample can exceed any integer type.
    const double levels = quantizerLevels;
    double* left = block.left;
    double* right = block.right;
    for (int i = 0; i < n; ++i) StorePair(TruncPair(LoadPair(left, right, i) * levels) / levels, left, right, i);
}

// Each frame quantized first where Quantized says so.
template <bool Quantized>
void DistortionChain::Gate(StereoBuffer& block, int n)
{
    const double t = gateThreshold;
    const double levels = quantizerLevels;
    double* left = block.left;
    double* right = block.right;
    const auto input = [&](int i) {
        const Pair x = LoadPair(left, right, i);
        if constexpr (Quantized) return TruncPair(x * levels) / levels;
        return x;
    };
    if (gateLevel.Settled(t)) {
        // The knee stands still for the whole block.
        const double c = gateLevel.state;
        const double k = std::min(c, kKneeWidth);
        const double e = k + c;
        for (int i = 0; i < n; ++i) StorePair(GatePair(input(i), t, k, e), left, right, i);
        if (n > 0) {
            kneeWidth = k;
            kneeEnd = e;
        }
        return;
    }
    double k = kneeWidth;
    double e = kneeEnd;
    // Locals, so the per-frame state stays in registers rather than being
    // stored for every frame (the block could alias it as far as the
    // compiler knows).
    SmoothedValue level = gateLevel;
    for (int i = 0; i < n; ++i) {
        const double c = level.Step(t);
        k = std::min(c, kKneeWidth);
        e = k + c;
        StorePair(GatePair(input(i), t, k, e), left, right, i);
    }
    gateLevel = level;
    kneeWidth = k;
    kneeEnd = e;
}

void DistortionChain::Shape(StereoBuffer& block, int n)
{
    shaper.Process(block.left, block.right, n);
}

void DistortionChain::SetBlockSize(int n)
{
    distortion.SetBlockSize(n);
    rateConverter.SetBlockSize(n);
}

void DistortionChain::SetSampleRate(double rate)
{
    distortion.sampleRate = rate;
    shaper.SetSampleRate(rate);
    rateConverter.SetSampleRate(rate);
}

void DistortionChain::RenderCurvePreview(double* curvePoints, double* signalPoints)
{
    DistortionCurve* curve = distortion.currentCurve;
    if (curve != nullptr) {
        curve->Compose();
        for (int i = 0; i < kCurvePreviewPoints; ++i)
            curvePoints[i] = curve->Lookup(i * (2.0 / (kCurvePreviewPoints - 1)) - 1.0, curve->points.data);
    }
    for (int j = 0; j < kSignalPreviewPoints; ++j) {
        previewBlock.left[j] = SinePeriodPoint(j);
        previewBlock.right[j] = previewBlock.left[j];
    }
    distortion.Process(previewBlock, kSignalPreviewPoints);
    std::copy_n(previewBlock.left, kSignalPreviewPoints, signalPoints);
}

void DistortionChain::RenderShaperPreview(double* shaperPoints, double* shaperSignal) const
{
    const double b = shaper.targetAmount;
    for (int i = 0; i < kShaperPreviewPoints; ++i) shaperPoints[i] = shaper.Shape(i / 64.0 - 1.0, b);
    for (int j = 0; j < kSignalPreviewPoints; ++j) shaperSignal[j] = shaper.Shape(SinePeriodPoint(j), b);
}

void DistortionChain::SetSampleRateReduction(double v)
{
    rateConverter.SetFactor(v);
}

void DistortionChain::SetQuantization(double v)
{
    const double c = ClampUnit(v);
    quantizerAmount = c * c;
    quantizerBits = quantizerAmount == 1.0 ? kFullBits : 63.0 * quantizerAmount + 1.0;
    quantizerLevels = std::exp2(quantizerBits);
}

void DistortionChain::SetGateLevel(double v)
{
    const double c = ClampUnit(v);
    gateThreshold = c * c * c * c;
}

void DistortionChain::SetDrive(double v)
{
    distortion.SetDrive(v);
}

void DistortionChain::SetDistortionType(double v)
{
    distortion.SetType(v);
}

void DistortionChain::SetLoudness(double v)
{
    distortion.SetLoudnessMode(v);
}

void DistortionChain::SetInterpolation(double v)
{
    distortion.SetInterpolation(v);
}

void DistortionChain::SetUnitOn(double v)
{
    const bool off = NanToZero(v) == 0.0;
    distortion.SetOff(off);
    quantizerOff = off;
    shaper.SetBypass(off);
    rateConverter.SetBypass(off);
}

void DistortionChain::SetShaperAmount(double v)
{
    shaper.SetAmount(v);
}

void DistortionChain::SetShaperInvert(double v)
{
    shaper.SetInvert(v);
}

void DistortionChain::SetShaperWaveform(double v)
{
    shaper.SetWaveform(v);
}

void DistortionChain::SetShaperMode(double v)
{
    shaper.SetMode(v);
}

void DistortionChain::SetShaperPolarity(double v)
{
    shaper.SetPolarity(v);
}

} // namespace Morvane
