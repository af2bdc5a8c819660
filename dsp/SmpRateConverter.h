#pragma once

#include "dsp/AudioProcessingUnit.h"
#include "dsp/StereoBuffer.h"

#include <vector>

namespace Morvane {

// Sample-rate reduction: keeps the share f of a block's samples and stretches
// them back over the block. Each block starts afresh, so the hold pattern
// depends on the block size. It obeys its bypass flag at once (no fade).
class SmpRateConverter : public AudioProcessingUnit {
public:
    static constexpr int kInitialHoldFrames = 1024;

    SmpRateConverter();
    ~SmpRateConverter() override = default;

    // A block larger than the hold buffer, or empty, is left untouched.
    void Process(StereoBuffer& block, int n)
    {
        // At least two frames are kept, so a block of one or two shows every
        // frame as it is.
        if (bypass || factor == 1.0 || n <= 2) return;
        Reduce(block, n);
    }
    // Grows the hold buffer (never shrinks) and clears it.
    void SetBlockSize(int n);
    // Parameter value 0 ... 1 (NaN counts as 0): f = v^3.
    void SetFactor(double v);
    int HoldFrames() const { return hold.size; }

    double factor = 1.0;
    StereoBuffer hold;

private:
    void Reduce(StereoBuffer& block, int n);
    // Which input frame each output frame of an n-frame block keeping m
    // frames shows, kept while n and m stay as they are.
    void MapFrames(int n, int m);

    std::vector<int> source;
    int mappedFrames = 0;
    int mappedKept = 0;
    // Every output frame shows itself or an earlier one, so one backward
    // pass in place gives the block without a copy.
    bool backwardInPlace = false;
};

} // namespace Morvane
