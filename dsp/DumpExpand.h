#pragma once

#include "dsp/AudioProcessingUnit.h"
#include "dsp/StereoBuffer.h"
#include "platform/dspfilters/Dsp.h"

namespace Morvane {

// A Chebyshev low-pass and high-pass in series swept by one control: below the
// centre the low-pass comes down from the top of the spectrum, above it the
// high-pass goes up from the bottom; at the centre both stand aside.
class DumpExpand : public AudioProcessingUnit {
public:
    static constexpr int kTransition = 512;
    static constexpr int kInitialBlock = 1024;
    static constexpr int kOrder = 2;
    // Cutoffs are held within this range at sample rates up to kLimitRate.
    static constexpr double kLimitRate = 44100.0;
    static constexpr double kLowestCutoff = 20.0;
    static constexpr double kHighestCutoff = 21000.0;

    using LowPassFilter = Dsp::SmoothedFilterDesign<Dsp::ChebyshevI::Design::LowPass<4>, 2, Dsp::DirectFormI>;
    using HighPassFilter = Dsp::SmoothedFilterDesign<Dsp::ChebyshevI::Design::HighPass<4>, 2, Dsp::DirectFormI>;

    DumpExpand();

    // Places the cutoffs for the current position at the new rate.
    void SetSampleRate(double rate) override;

    // Sweep position 0 ... 1 (values outside are clamped).
    void SetAmount(double x);

    // Cutoff in Hz of the filter the position moves: the high-pass from 0.5
    // on, else the low-pass (the target of a glide in progress).
    double ActiveCutoff() const;
    bool HighPassActive() const { return amount >= 0.5; }

    // The stream reset: the rate, blocks of up to blockSize frames, and
    // cleared filter memories.
    void Reset(double rate, int blockSize);
    // Raises the longest block it takes to blockSize (never lowers it).
    void EnsureBlockSize(int blockSize);
    void ClearMemory();

    // The first n frames, in place. A block longer than blockFrames, or a
    // faded-out unit, leaves the block untouched.
    void Process(StereoBuffer& block, int n);

    LowPassFilter lowPass{kTransition};
    Dsp::Params lowPassParams;
    HighPassFilter highPass{kTransition};
    Dsp::Params highPassParams;
    double amount = 0.5;
    // The filters work in place: no copy of the block is needed.
    int blockFrames = kInitialBlock;

private:
    // Moves one filter's cutoff to the position control c (0 ... 1).
    void MoveCutoff(Dsp::Filter& filter, Dsp::Params& params, double c);
    static void SetOrderAndFrequency(Dsp::Filter& filter, Dsp::Params& params, double hz);
};

} // namespace Morvane
