#pragma once

#include "dsp/AudioProcessingUnit.h"
#include "dsp/StereoBuffer.h"
#include "platform/dspfilters/Dsp.h"

#include <algorithm>

namespace Morvane {

// Three Butterworth shelves in series: low shelf at 400 Hz, band shelf at
// 2000 Hz (1500 Hz wide), high shelf at 4000 Hz, each -24 ... +24 dB. Settings
// glide over 512 samples.
class Equalizer : public AudioProcessingUnit {
public:
    static constexpr int kTransition = 512;
    static constexpr int kInitialBlock = 1024;

    using LowShelfFilter = Dsp::SmoothedFilterDesign<Dsp::Butterworth::Design::LowShelf<2>, 2, Dsp::DirectFormI>;
    using BandShelfFilter = Dsp::SmoothedFilterDesign<Dsp::Butterworth::Design::BandShelf<2>, 2, Dsp::DirectFormI>;
    using HighShelfFilter = Dsp::SmoothedFilterDesign<Dsp::Butterworth::Design::HighShelf<2>, 2, Dsp::DirectFormI>;

    Equalizer();

    void SetSampleRate(double rate) override;

    // Parameter values 0 ... 1; 0.5 is 0 dB.
    void SetBassAmount(double v);
    void SetMidAmount(double v);
    void SetHighAmount(double v);

    // The stream reset: the rate, blocks of up to blockSize frames, and
    // cleared filter memories.
    void Reset(double rate, int blockSize);
    void EnsureBlockSize(int blockSize) { blockFrames = std::max(blockFrames, blockSize); }
    void ClearMemory();

    // The first n frames, in place. A block longer than blockFrames, or a
    // faded-out unit, leaves the block untouched.
    void Process(StereoBuffer& block, int n);

    double lowFrequency = 400.0;
    LowShelfFilter lowShelf{kTransition};
    Dsp::Params lowParams;
    double bandFrequency = 2000.0;
    double bandWidth = 1500.0;
    BandShelfFilter bandShelf{kTransition};
    Dsp::Params bandParams;
    double highFrequency = 4000.0;
    HighShelfFilter highShelf{kTransition};
    Dsp::Params highParams;
    double bassAmount = 0.5;
    double midAmount = 0.5;
    double highAmount = 0.5;
    // The longest block it takes (never lowered); the shelves filter in place.
    int blockFrames = kInitialBlock;

private:
    // Writes the gain for v into the band's array and sets it on the filter.
    static void ApplyGain(Dsp::Filter& filter, Dsp::Params& params, double v);
    static void SetEntry(const Dsp::Filter& filter, Dsp::Params& params, Dsp::ParamId id, double value);
};

} // namespace Morvane
