#pragma once

#include "dsp/SampleBuffer.h"
#include "dsp/Saturator.h"
#include "dsp/SmoothedValue.h"
#include "dsp/StereoBuffer.h"

namespace Morvane {

// First stage of every block: channel mode, smoothed input volume, smoothed
// DC offset, then the input saturation.
class InputProcessor {
public:
    enum ChannelMode { kStereo = 0, kInverseStereo = 1, kMonoMix = 2, kMonoLeft = 3, kMonoRight = 4 };

    InputProcessor();
    virtual ~InputProcessor();

    void Process(StereoBuffer& block, int n);

    static const char* ChannelModeName(int mode);

    double gainTarget = 1.0;
    double offsetAmount = 0.5;
    SmoothedValue offsetSmoother;
    SmoothedValue gainSmoother;
    int channelMode = kStereo;
    // Sized by the reset alongside the other input-stage buffers; the channel
    // exchange swaps in place and needs none of it.
    SampleBuffer scratch;
    Saturator saturator{0};

private:
    void ApplyChannelMode(StereoBuffer& block, int n) const;
};

} // namespace Morvane
