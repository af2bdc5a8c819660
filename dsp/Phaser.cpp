#include "dsp/Phaser.h"

#include <cmath>

namespace Morvane {

namespace {
constexpr double kTwoPi = 6.283185307179586;
constexpr double kLfoMaxHz = 20.0;
} // namespace

Phaser::Phaser()
    : sweepMin(440.0 / (44100.0 / 2.0)),
      sweepMax(1600.0 / (44100.0 / 2.0)),
      lfoIncrement(0.1 / 44100.0 * kTwoPi * kLfoMaxHz)
{
}

void Phaser::SetRate(double v)
{
    // Without a usable rate the increment would be infinite and the LFO NaN.
    if (!(sampleRate > 0.0)) return;
    lfoIncrement = v / sampleRate * kTwoPi * kLfoMaxHz;
}

void Phaser::AllPassChains(double& xL, double& xR, double a)
{
    // Both channels in one pass so that their independent chains overlap.
    for (int k = 0; k < kStages; ++k) {
        Stage& l = left[k];
        Stage& r = right[k];
        l.coefficient = a;
        r.coefficient = a;
        const double yL = l.memory - a * xL;
        const double yR = r.memory - a * xR;
        l.memory = a * yL + xL;
        r.memory = a * yR + xR;
        xL = yL;
        xR = yR;
    }
}

double* Phaser::ProcessFrame(double out[2], const double in[2])
{
    const double s = std::sin(lfoPhase);
    lfoPhase += lfoIncrement;
    if (lfoPhase >= kTwoPi) lfoPhase -= kTwoPi;

    const double d = (s + 1.0) * 0.5 * (sweepMax - sweepMin) + sweepMin;
    const double a = (1.0 - d) / (1.0 + d);

    const double inL = in[0];
    const double inR = in[1];
    double yL = inL + feedback * leftFeedbackMemory;
    double yR = inR + feedback * rightFeedbackMemory;
    AllPassChains(yL, yR, a);
    leftFeedbackMemory = yL;
    rightFeedbackMemory = yR;

    const double g = fade * depth.Step(depthTarget);
    out[0] = g * yL + inL;
    out[1] = g * yR + inR;
    FadeStep();
    return out;
}

void Phaser::Process(StereoBuffer& block, int n)
{
    if (SkipsBlock()) return;
    double* l = block.left;
    double* r = block.right;
    for (int i = 0; i < n; ++i) {
        const double in[2] = {l[i], r[i]};
        double out[2];
        ProcessFrame(out, in);
        l[i] = out[0];
        r[i] = out[1];
    }
}

} // namespace Morvane
