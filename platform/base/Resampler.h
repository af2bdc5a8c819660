#pragma once

namespace Morvane {

// Turns any number of samples into another number of samples: one zero-phase
// low-pass stage against aliasing when shrinking, then linear interpolation.
// The first and last outputs sit on the first and last inputs, so a curve
// keeps its end points. The kernel has no negative taps: constants stay flat
// and monotone input stays monotone.
class Resampler {
public:
    // in: inCount >= 1 values; out: outCount values. Allocates scratch, so it
    // is for the editor thread, never the audio thread.
    static void Process(const double* in, int inCount, double* out, int outCount);
};

} // namespace Morvane
