#include "dsp/Phaser.h"

#include "dsp/Pair.h"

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

// The sweep depends on the LFO alone, so each slice's coefficients come
// first; the all-pass loop then keeps both channels' chains in registers as
// pairs, frame after frame, exactly as ProcessFrame steps them.
void Phaser::Process(StereoBuffer& block, int n)
{
    if (SkipsBlock()) return;
    double sweep[kSweepSlice];
    for (int done = 0; done < n;) {
        const int slice = n - done < kSweepSlice ? n - done : kSweepSlice;
        SweepCoefficients(sweep, slice);
        FilterSlice(block.left + done, block.right + done, sweep, slice);
        done += slice;
    }
}

void Phaser::SweepCoefficients(double* a, int n)
{
    double phase = lfoPhase;
    const double increment = lfoIncrement;
    const double range = sweepMax - sweepMin;
    const double low = sweepMin;
    for (int i = 0; i < n; ++i) {
        const double s = std::sin(phase);
        phase += increment;
        if (phase >= kTwoPi) phase -= kTwoPi;
        const double d = (s + 1.0) * 0.5 * range + low;
        a[i] = (1.0 - d) / (1.0 + d);
    }
    lfoPhase = phase;
}

void Phaser::FilterSlice(double* l, double* r, const double* a, int n)
{
    Pair memory[kStages];
    for (int k = 0; k < kStages; ++k) memory[k] = Pair{left[k].memory, right[k].memory};
    Pair feedbackMemory{leftFeedbackMemory, rightFeedbackMemory};
    const double fb = feedback;
    const double target = depthTarget;
    SmoothedValue smoothedDepth = depth;
    AudioProcessingUnit fader = *this;
    for (int i = 0; i < n; ++i) {
        const Pair in = LoadPair(l, r, i);
        const double c = a[i];
        Pair y = in + fb * feedbackMemory;
        for (int k = 0; k < kStages; ++k) {
            const Pair x = y;
            y = memory[k] - c * x;
            memory[k] = c * y + x;
        }
        feedbackMemory = y;
        const double g = fader.fade * smoothedDepth.Step(target);
        StorePair(g * y + in, l, r, i);
        fader.FadeStep();
    }
    for (int k = 0; k < kStages; ++k) {
        left[k] = {a[n - 1], memory[k][0]};
        right[k] = {a[n - 1], memory[k][1]};
    }
    leftFeedbackMemory = feedbackMemory[0];
    rightFeedbackMemory = feedbackMemory[1];
    depth = smoothedDepth;
    fade = fader.fade;
}

} // namespace Morvane
