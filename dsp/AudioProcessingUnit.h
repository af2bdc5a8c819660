#pragma once

#include <algorithm>

namespace Morvane {

// Base of the effect units: the sample rate and a bypass switch with a linear
// crossfade of 0.002 per frame. The fade protocol lives here once; units call
// FadeSkipsBlock, FadeMix and FadeStep and never repeat it.
class AudioProcessingUnit {
public:
    virtual ~AudioProcessingUnit() = default;
    virtual void SetSampleRate(double rate) { sampleRate = rate; }
    virtual void SetBypass(bool on);

    // While switched off and faded out, a unit leaves the block and all its
    // state untouched.
    bool FadeSkipsBlock() const { return fade == 0.0 && bypass; }

    // (1 - fade)*x + fade*y, exactly y while fully faded in.
    double FadeMix(double x, double y) const { return fade == 1.0 ? y : (1.0 - fade) * x + fade * y; }

    // After each frame while a fade runs.
    void FadeStep()
    {
        if (fade != 0.0 && fade != 1.0) fade = std::min(1.0, std::max(0.0, fade + fadeStep));
    }

    bool FadeRunning() const { return fade != 0.0 && fade != 1.0; }

    double sampleRate = 44100.0;
    bool bypass = false;
    double fade = 1.0;
    double fadeStep = 0.002;
};

} // namespace Morvane
