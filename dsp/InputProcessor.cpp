/*
 * Runs the input stage on a block in place: the channel mode rearranges the channels, each sample
 * is scaled by the smoothed gain and, unless the offset amount sits at 0.5, shifted by a smoothed
 * offset, and the saturator runs last. Smoothers are copied into locals for the block and written
 * back after it.
 */
#include "dsp/InputProcessor.h"

#include "dsp/Pair.h"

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
    // Any mode outside 0 ... 4 gives an empty name.
    return mode >= 0 && mode <= kMonoRight ? names[mode] : "";
}

void InputProcessor::ApplyChannelMode(StereoBuffer& block, int n) const
{
    double* l = block.left;
    double* r = block.right;
    switch (channelMode) {
    case kInverseStereo: std::swap_ranges(l, l + n, r); break;
    // Both channels become the average: l = 0.4 and r = 0.2 give 0.3 on each.
    case kMonoMix:
        for (int i = 0; i < n; ++i) l[i] = r[i] = (l[i] + r[i]) * 0.5;
        break;
    case kMonoLeft: std::copy_n(l, n, r); break;
    case kMonoRight: std::copy_n(r, n, l); break;
    default: break;
    }
}

namespace {

// x := f(x) for every sample of the first n frames: a few frames as pairs,
// more channel by channel, which the compiler vectorises.
template <class F>
void ForEverySample(double* l, double* r, int n, F f)
{
    if (n < 4) {
        for (int i = 0; i < n; ++i) StorePair(f(LoadPair(l, r, i)), l, r, i);
        return;
    }
    for (double* channel : {l, r})
        for (int i = 0; i < n; ++i) channel[i] = f(channel[i]);
}

} // namespace

void InputProcessor::Process(StereoBuffer& block, int n)
{
    // An empty or negative block steps no smoother and skips the saturator.
    if (n <= 0) return;
    if (channelMode != kStereo) ApplyChannelMode(block, n);
    // Local copies: the sample stores could otherwise alias the smoother states.
    double* l = block.left;
    double* r = block.right;
    SmoothedValue gain = gainSmoother;
    const double gt = gainTarget;
    // At exactly 0.5 no offset is added and the offset smoother is not stepped, so it keeps its
    // last state until the amount moves again.
    if (offsetAmount == 0.5) {
        if (gain.Settled(gt)) {
            // A settled volume is one gain for the block.
            const double g = gain.state;
            ForEverySample(l, r, n, [g](auto x) { return x * g; });
        } else {
            // Each frame steps the gain once, so both channels of a frame get the same factor.
            for (int i = 0; i < n; ++i) {
                const double g = gain.Step(gt);
                StorePair(LoadPair(l, r, i) * g, l, r, i);
            }
        }
    } else {
        // Maps the amount 0 ... 1 to an offset -1 ... 1: 0.75 gives (0.25) * 2 = 0.5, and 0.25
        // gives -(1 - 0.5) = -0.5.
        const double e = offsetAmount > 0.5 ? (offsetAmount - 0.5) * 2.0 : -(1.0 - 2.0 * offsetAmount);
        SmoothedValue offset = offsetSmoother;
        if (gain.Settled(gt) && offset.Settled(e)) {
            const double g = gain.state;
            const double o = offset.state;
            ForEverySample(l, r, n, [g, o](auto x) { return x * g + o; });
        } else {
            for (int i = 0; i < n; ++i) {
                const double g = gain.Step(gt);
                const double o = offset.Step(e);
                StorePair(LoadPair(l, r, i) * g + o, l, r, i);
            }
        }
        offsetSmoother = offset;
    }
    gainSmoother = gain;
    saturator.Process(block, n);
}

} // namespace Morvane
