#include "dsp/InputProcessor.h"

#include <algorithm>

namespace Morvane {

InputProcessor::InputProcessor()
{
    offsetSmoother.a = 0.99;
    offsetSmoother.b = 0.01;
    gainSmoother.a = 0.99;
    gainSmoother.b = 0.01;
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
    for (int i = 0; i < n; ++i) {
        const double g = gainSmoother.Step(gainTarget);
        block.left[i] *= g;
        block.right[i] *= g;
    }
    if (offsetAmount != 0.5) {
        const double e = offsetAmount > 0.5 ? (offsetAmount - 0.5) * 2.0 : -(1.0 - 2.0 * offsetAmount);
        for (int i = 0; i < n; ++i) {
            const double o = offsetSmoother.Step(e);
            block.left[i] += o;
            block.right[i] += o;
        }
    }
    saturator.Process(block, n);
}

} // namespace Morvane
