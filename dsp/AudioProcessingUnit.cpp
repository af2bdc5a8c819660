#include "dsp/AudioProcessingUnit.h"

namespace Morvane {

void AudioProcessingUnit::SetBypass(bool on)
{
    if (on == bypass) return;
    bypass = on;
    // A switch mid-fade restarts from the far end rather than reversing.
    if (on) {
        fadeStep = -0.002;
        fade = 1.0 + fadeStep;
    } else {
        fadeStep = 0.002;
        fade = 0.0 + fadeStep;
    }
}

} // namespace Morvane
