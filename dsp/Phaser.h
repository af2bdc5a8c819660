#pragma once

#include "dsp/AudioProcessingUnit.h"
#include "dsp/Pair.h"
#include "dsp/RingModulator.h"
#include "dsp/SmoothedValue.h"
#include "dsp/StereoBuffer.h"

#include <array>

namespace Morvane {

// Six first-order all-pass stages per channel with a common coefficient swept
// by a sine LFO and feedback around the chain; the all-pass signal is added to
// the dry signal by a smoothed depth.
class Phaser : public AudioProcessingUnit {
public:
    static constexpr int kStages = 6;
    static constexpr double kMaxFeedback = 0.999;

    Phaser();

    // Parameter values 0 ... 1.
    void SetDepth(double v) { depthTarget = v; }
    void SetFeedback(double v) { feedback = kMaxFeedback * v; }
    // LFO at 20*v Hz for the sample rate stored now.
    void SetRate(double v);

    // One stereo frame (left, right); returns out.
    double* ProcessFrame(double out[2], const double in[2]);

    // The block, in place; leaves block and state untouched while faded out
    // or at a depth of exactly 0.
    void Process(StereoBuffer& block, int n);
    bool SkipsBlock() const { return FadeSkipsBlock() || depthTarget == 0.0; }
    // ring.Process(block, n), then Process(block, n), in one pass.
    void ProcessAfter(RingModulator& ring, StereoBuffer& block, int n);

    // Each stage's memory, both channels as a pair (left, right).
    std::array<Pair, kStages> memory = {};
    // The all-pass coefficient every stage used for the last frame.
    double coefficient = 0.0;
    // Normalised to the construction rate and kept so across rate changes.
    double sweepMin;
    double sweepMax;
    double feedback = 0.5;
    double lfoPhase = 0.0;
    double lfoIncrement;
    double depthTarget = 0.0;
    SmoothedValue depth{kParameterSmoothing};
    // The chains' last outputs (left, right).
    Pair feedbackMemory = {};

private:
    // The coefficients are computed this many frames before their frame is
    // filtered, in a ring of kSweepRing (a power of two above kSweepAhead + 1).
    static constexpr int kSweepAhead = 4;
    static constexpr int kSweepRing = 8;

    // The LFO: each Next gives a frame's all-pass coefficient and moves the
    // phase on.
    struct Sweep {
        double phase;
        double increment;
        double range;
        double low;
        double Next();
    };
    struct Chains;

    Sweep StartSweep() const;
    // Process, each frame first taken through source.Apply, where
    // Source source(from...) holds the state of the units that feed this one
    // and source.StoreInto(from...) writes it back.
    template <class Source, class... From>
    void Filter(StereoBuffer& block, int n, From&... from);
    // Runs (xL, xR) through the six stages of each channel with coefficient a.
    void AllPassChains(double& xL, double& xR, double a);
};

} // namespace Morvane
