#pragma once

#include "dsp/AntiAliasFilter.h"
#include "dsp/StereoBuffer.h"

namespace Morvane {

// Buffers and anti-alias filter for factor-8 oversampling. The instance keeps
// them sized and designed for the host's stream; no processing uses them yet.
struct Oversampler {
    static constexpr int kStateSize = 36;

    StereoBuffer upBuffer;
    StereoBuffer blockBuffer;
    double hostRate = 44100.0;
    int blockSize = 1024;
    int factor = 8;
    AntiAliasFilter filter;
    double state[kStateSize] = {};

    // Frames of one block at the oversampled rate.
    int OversampledBlockSize() const { return blockSize * factor; }

    // Sizes the buffers for the host's block, designs the filter for half the
    // host rate and clears the filter state.
    void Reset(double rate, int hostBlockSize);
    void ReleaseBuffers();
};

} // namespace Morvane
