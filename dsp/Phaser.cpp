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
    coefficient = a;
    for (int k = 0; k < kStages; ++k) {
        const double yL = memory[k][0] - a * xL;
        const double yR = memory[k][1] - a * xR;
        memory[k][0] = a * yL + xL;
        memory[k][1] = a * yR + xR;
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
    double yL = inL + feedback * feedbackMemory[0];
    double yR = inR + feedback * feedbackMemory[1];
    AllPassChains(yL, yR, a);
    feedbackMemory = Pair{yL, yR};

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
        : memory(p.memory), feedbackMemory(p.feedbackMemory), fb(p.feedback), target(p.depthTarget), depth(p.depth),
          fader(p)
    {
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
        p.memory = memory;
        p.coefficient = coefficient;
        p.feedbackMemory = feedbackMemory;
        p.depth = depth;
        p.fade = fader.fade;
    }

    // Whole-array copies, not loops: a copy loop may become a library copy,
    // which would keep the state in memory.
    std::array<Pair, kStages> memory;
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
    static void StoreInto() {}
};

} // namespace

void Phaser::Process(StereoBuffer& block, int n)
{
    if (SkipsBlock()) return;
    Filter<Unchanged>(block, n);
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
    ring.WithFrames([&](auto frames) { Filter<typename decltype(frames)::type>(block, n, ring); });
}

// The all-pass chains with their feedback are one long dependency per frame
// and leave most of the core idle, so the LFO's sines are computed inside the
// same loop, kSweepAhead frames before their frame, in the chains' shadow;
// the coefficients wait in a small ring.
template <class Source, class... From>
void Phaser::Filter(StereoBuffer& block, int n, From&... from)
{
    if (n <= 0) return;
    constexpr int kMask = kSweepRing - 1;
    double* l = block.left;
    double* r = block.right;
    double ring[kSweepRing];
    Sweep lfo = StartSweep();
    if (n == 1) {
        // Nothing to look ahead for: straight through, with no loop to set up.
        const double c = lfo.Next();
        Source source(from...);
        Chains chains(*this);
        chains.Frame(l, r, 0, c, source);
        chains.StoreInto(*this, c);
        lfoPhase = lfo.phase;
        source.StoreInto(from...);
        return;
    }
    for (int j = 0; j < kSweepAhead && j < n; ++j) ring[j] = lfo.Next();
    // Locals, taken after the first sines so that they need not be kept
    // across those calls: the sample stores could otherwise alias the state.
    Source source(from...);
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
    source.StoreInto(from...);
}

} // namespace Morvane
