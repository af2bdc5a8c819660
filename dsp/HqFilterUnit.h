#pragma once

#include "dsp/AudioProcessingUnit.h"
#include "dsp/StereoBuffer.h"
#include "platform/dspfilters/Dsp.h"

namespace Morvane {

// A Bessel low-pass and high-pass pair of order 4. The instance builds it and
// keeps it; no audio runs through it in this edition.
class HqFilterUnit : public AudioProcessingUnit {
public:
    static constexpr int kTransition = 512;
    static constexpr int kInitialBlock = 1024;
    static constexpr int kOrder = 4;

    using LowPassFilter = Dsp::SmoothedFilterDesign<Dsp::Bessel::Design::LowPass<4>, 2, Dsp::DirectFormII>;
    using HighPassFilter = Dsp::SmoothedFilterDesign<Dsp::Bessel::Design::HighPass<4>, 2, Dsp::DirectFormII>;

    HqFilterUnit();

    void SetSampleRate(double rate) override;

    StereoBuffer buffer;
    LowPassFilter lowPass{kTransition};
    HighPassFilter highPass{kTransition};
};

} // namespace Morvane
