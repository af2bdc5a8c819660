#include "dsp/DistortionSection.h"

namespace Morvane {

// The chains only store the bank's address; the bank is built after them.
DistortionSection::DistortionSection() : preview(&provider), audio(&provider) {}

DistortionSection::~DistortionSection() = default;

void DistortionSection::Init()
{
    preview.distortion.Init();
    audio.distortion.Init();
}

void DistortionSection::SetSampleRate(double rate)
{
    preview.SetSampleRate(rate);
    audio.SetSampleRate(rate);
}

void DistortionSection::SetBlockSize(int n)
{
    preview.SetBlockSize(n);
    audio.SetBlockSize(n);
}

void DistortionSection::ApplyCurveAction(int k)
{
    preview.distortion.ApplyCurveAction(k);
    // Noise drawn twice would differ: the audio chain would play a curve other
    // than the one shown, exported and saved. It takes the preview's instead.
    if (k == Distortion::kAddNoise)
        CopyPreviewCurveToAudio();
    else
        audio.distortion.ApplyCurveAction(k);
}

void DistortionSection::CopyPreviewCurveToAudio()
{
    audio.distortion.CopyCurveFrom(&preview.distortion);
}

void DistortionSection::RenderCurvePreview(double* curvePoints, double* signalPoints)
{
    preview.RenderCurvePreview(curvePoints, signalPoints);
}

void DistortionSection::RenderShaperPreview(double* shaperPoints, double* shaperSignal) const
{
    preview.RenderShaperPreview(shaperPoints, shaperSignal);
}

} // namespace Morvane
