#pragma once

namespace Morvane {

// An 8-pole all-pole Bessel low-pass:
// y[n] = gain*x[n] + c[1]*y[n-1] + ... + c[8]*y[n-8].
struct AntiAliasFilter {
    static constexpr int kPoles = 8;

    double gain = 0.0;
    double c[kPoles + 1] = {}; // c[0] is unused, so c[k] weighs y[n-k]

    // For the cutoff fc in cycles per sample, with unity gain at DC.
    void Design(double fc);
};

} // namespace Morvane
