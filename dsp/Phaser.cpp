#include "dsp/Phaser.h"

#include "dsp/Pair.h"

#include <cmath>

namespace Morvane {

namespace {
constexpr double kTwoPi = 6.283185307179586;
constexpr double kLfoMaxHz = 20.0;
} // namespace

Phaser::Phaser()
    : sweepMin(440.0 / (44100.0 / 2.0)), sweepMax(1600.0 / (44100.0 / 2.0)),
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
    Sweep lfo = StartSweep();
    const double a = lfo.Next();
    lfoPhase = lfo.phase;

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

Phaser::Sweep Phaser::StartSweep() const
{
    return {lfoPhase, lfoIncrement, sweepMax - sweepMin, sweepMin};
}

double Phaser::Sweep::Next()
{
    const double s = std::sin(phase);
    phase += increment;
    if (phase >= kTwoPi) phase -= kTwoPi;
    const double d = (s + 1.0) * 0.5 * range + low;
    return (1.0 - d) / (1.0 + d);
}

// The units' state in locals for a block, both channels as pairs, so that
// the sample stores cannot alias it.
struct Phaser::Chains {
    explicit Chains(const Phaser& p)
        : feedbackMemory{p.leftFeedbackMemory, p.rightFeedbackMemory}, fb(p.feedback), target(p.depthTarget),
          depth(p.depth), fader(p)
    {
        for (int k = 0; k < kStages; ++k) memory[k] = Pair{p.left[k].memory, p.right[k].memory};
    }

    // Frame i of the block with coefficient c, exactly as ProcessFrame, on
    // the source's output for the frame.
    template <class Source>
    void Frame(double* l, double* r, int i, double c, Source& source)
    {
        const Pair in = source.Apply(LoadPair(l, r, i));
        Pair y = in + fb * feedbackMemory;
        for (int k = 0; k < kStages; ++k) {
            const Pair x = y;
            y = memory[k] - c * x;
            memory[k] = c * y + x;
        }
        feedbackMemory = y;
        const double g = fader.fade * depth.Step(target);
        StorePair(g * y + in, l, r, i);
        fader.FadeStep();
    }

    void StoreInto(Phaser& p, double coefficient) const
    {
        for (int k = 0; k < kStages; ++k) {
            p.left[k] = {coefficient, memory[k][0]};
            p.right[k] = {coefficient, memory[k][1]};
        }
        p.leftFeedbackMemory = feedbackMemory[0];
        p.rightFeedbackMemory = feedbackMemory[1];
        p.depth = depth;
        p.fade = fader.fade;
    }

    Pair memory[kStages];
    Pair feedbackMemory;
    double fb;
    double target;
    SmoothedValue depth;
    AudioProcessingUnit fader;
};

namespace {

// The block's own frames as the phaser's input.
struct Unchanged {
    static Pair Apply(Pair x) { return x; }
};

} // namespace

void Phaser::Process(StereoBuffer& block, int n)
{
    if (SkipsBlock()) return;
    Unchanged frames;
    Filter(block, n, frames);
}

// The ring modulator's frames go straight into the chains: its work runs in
// their shadow, and the block is stored once.
void Phaser::ProcessAfter(RingModulator& ring, StereoBuffer& block, int n)
{
    if (SkipsBlock()) {
        ring.Process(block, n);
        return;
    }
    if (ring.SkipsBlock()) {
        Process(block, n);
        return;
    }
    ring.WithFrames([&](auto& frames) { Filter(block, n, frames); });
}

// The all-pass chains with their feedback are one long dependency per frame
// and leave most of the core idle, so the LFO's sines are computed inside the
// same loop, kSweepAhead frames before their frame, in the chains' shadow;
// the coefficients wait in a small ring.
template <class Source>
void Phaser::Filter(StereoBuffer& block, int n, Source& from)
{
    if (n <= 0) return;
    // A local copy: the sample stores could otherwise alias its state.
    Source source = from;
    constexpr int kMask = kSweepRing - 1;
    double* l = block.left;
    double* r = block.right;
    double ring[kSweepRing];
    Sweep lfo = StartSweep();
    for (int j = 0; j < kSweepAhead && j < n; ++j) ring[j] = lfo.Next();
    Chains chains(*this);
    int i = 0;
    for (; i + kSweepAhead + 2 <= n; i += 2) {
        ring[(i + kSweepAhead) & kMask] = lfo.Next();
        ring[(i + kSweepAhead + 1) & kMask] = lfo.Next();
        chains.Frame(l, r, i, ring[i & kMask], source);
        chains.Frame(l, r, i + 1, ring[(i + 1) & kMask], source);
    }
    for (; i < n; ++i) {
        if (i + kSweepAhead < n) ring[(i + kSweepAhead) & kMask] = lfo.Next();
        chains.Frame(l, r, i, ring[i & kMask], source);
    }
    chains.StoreInto(*this, ring[(n - 1) & kMask]);
    lfoPhase = lfo.phase;
    from = source;
}

} // namespace Morvane
