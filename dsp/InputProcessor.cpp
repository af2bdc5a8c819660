#include "dsp/InputProcessor.h"

#include <algorithm>

namespace Morvane {

InputProcessor::InputProcessor()
{
    offsetSmoother.SetStartCoefficients();
    gainSmoother.SetStartCoefficients();
}

InputProcessor::~InputProcessor()
{
    scratch.Free();
}

const char* InputProcessor::ChannelModeName(int mode)
{
    static const char* const names[] = {"Stereo", "Inverse Stereo", "Mono Mix (L+R)", "Mono L/L", "Mono R/R"};
    return mode >= 0 && mode <= kMonoRight ? names[mode] : "";
}

void InputProcessor::ApplyChannelMode(StereoBuffer& block, int n) const
{
    double* l = block.left;
    double* r = block.right;
    switch (channelMode) {
    case kInverseStereo: std::swap_ranges(l, l + n, r); break;
    case kMonoMix:
        for (int i = 0; i < n; ++i) l[i] = r[i] = (l[i] + r[i]) * 0.5;
        break;
    case kMonoLeft: std::copy_n(l, n, r); break;
    case kMonoRight: std::copy_n(r, n, l); break;
    default: break;
    }
}

void InputProcessor::Process(StereoBuffer& block, int n)
{
    if (n <= 0) return;
    ApplyChannelMode(block, n);
    // Local copies: the sample stores could otherwise alias the smoother states.
    double* l = block.left;
    double* r = block.right;
    SmoothedValue gain = gainSmoother;
    const double gt = gainTarget;
    if (offsetAmount == 0.5) {
        for (int i = 0; i < n; ++i) {
            const double g = gain.Step(gt);
            l[i] *= g;
            r[i] *= g;
        }
    } else {
        const double e = offsetAmount > 0.5 ? (offsetAmount - 0.5) * 2.0 : -(1.0 - 2.0 * offsetAmount);
        SmoothedValue offset = offsetSmoother;
        for (int i = 0; i < n; ++i) {
            const double g = gain.Step(gt);
            const double o = offset.Step(e);
            l[i] = l[i] * g + o;
            r[i] = r[i] * g + o;
        }
        offsetSmoother = offset;
    }
    gainSmoother = gain;
    saturator.Process(block, n);
}

} // namespace Morvane
