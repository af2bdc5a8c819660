#pragma once

#include "dsp/AudioProcessingUnit.h"
#include "dsp/StereoBuffer.h"
#include "platform/dspfilters/Dsp.h"

namespace Morvane {

// A Butterworth high-pass at 50 Hz and band-pass around 150 Hz. The instance
// keeps it set up for the stream; no audio runs through it in this edition.
class HardcoreBass : public AudioProcessingUnit {
public:
    static constexpr int kTransition = 512;
    static constexpr int kInitialBlock = 1024;
    static constexpr int kOrder = 2;

    using HighPassFilter = Dsp::SmoothedFilterDesign<Dsp::Butterworth::Design::HighPass<2>, 2, Dsp::DirectFormI>;
    using BandPassFilter = Dsp::SmoothedFilterDesign<Dsp::Butterworth::Design::BandPass<2>, 2, Dsp::DirectFormI>;

    HardcoreBass();

    void SetSampleRate(double rate) override;

    // The stream reset: the rate, both buffers for blocks of blockSize frames,
    // and cleared filter memories.
    void Reset(double rate, int blockSize);
    void EnsureBlockSize(int blockSize);
    void ClearMemory();

    double highPassCutoff = 50.0;
    double bandPassCentre = 150.0;
    double bandPassWidth = 200.0;
    HighPassFilter highPass{kTransition};
    BandPassFilter bandPass{kTransition};
    Dsp::Params highPassParams;
    Dsp::Params bandPassParams;
    StereoBuffer highBuffer;
    StereoBuffer bandBuffer;
};

} // namespace Morvane
