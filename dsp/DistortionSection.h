#pragma once

#include "dsp/DistortionChain.h"
#include "dsp/DistortionDataProvider.h"

namespace Morvane {

// The two distortion chains with the curve bank they share. The preview
// chain holds what the editor shows, edits, exports and saves, and renders
// the previews; the audio chain plays. Settings go into both, the preview
// chain first, so the two agree except for processing state.
class DistortionSection {
public:
    DistortionSection();
    ~DistortionSection();
    DistortionSection(const DistortionSection&) = delete;
    DistortionSection& operator=(const DistortionSection&) = delete;

    // Loads the built-in curves into both distortion units.
    void Init();
    void SetSampleRate(double rate);
    void SetBlockSize(int n);

    // Runs a curve action so that both chains end with the same curve. An
    // action that draws random numbers runs on the preview chain only and
    // its result is copied into the audio chain.
    void ApplyCurveAction(int k);
    // The audio chain's current curve := the preview chain's.
    void CopyPreviewCurveToAudio();

    // Applies a setting to the preview chain, then to the audio chain.
    template <typename F>
    void ForEachChain(F&& set)
    {
        set(preview);
        set(audio);
    }

    // The previews always come from the preview chain.
    void RenderCurvePreview(double* curvePoints, double* signalPoints);
    void RenderShaperPreview(double* shaperPoints, double* shaperSignal) const;

    DistortionChain preview;
    DistortionChain audio;
    DistortionDataProvider provider;
};

} // namespace Morvane
