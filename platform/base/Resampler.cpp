/*
 * Process shrinks or stretches a sample array: with more inputs than outputs it first smooths them
 * with two passes of a centred moving average, then it interpolates linearly on a grid whose first
 * and last points land on the first and last inputs.
 */
#include "platform/base/Resampler.h"

#include <algorithm>
#include <cmath>
#include <vector>

namespace Morvane {

namespace {

// Centred moving average over 2r+1 samples, ends held; O(n) for any r.
std::vector<double> Box(const std::vector<double>& in, int r)
{
    const int n = static_cast<int>(in.size());
    // Prefix sums over the input padded by r copies of each end sample; n 3, r 1 pads to in0 in0
    // in1 in2 in2, so out[0] is (2 in0 + in1) / 3.
    std::vector<double> prefix(static_cast<std::size_t>(n + 2 * r + 1), 0.0);
    for (int i = 0; i < n + 2 * r; ++i) {
        const int j = std::clamp(i - r, 0, n - 1);
        prefix[static_cast<std::size_t>(i + 1)] = prefix[static_cast<std::size_t>(i)] + in[static_cast<std::size_t>(j)];
    }
    std::vector<double> out(in.size());
    for (int i = 0; i < n; ++i)
        out[static_cast<std::size_t>(i)] =
            (prefix[static_cast<std::size_t>(i + 2 * r + 1)] - prefix[static_cast<std::size_t>(i)]) / (2 * r + 1);
    return out;
}

// Two moving averages make a triangular kernel spanning about two output
// periods: what falls between two outputs is averaged away.
std::vector<double> LowPass(const double* in, int n, double ratio)
{
    // Ratio 4 gives r 2: two 5-wide boxes make a 9-sample triangle.
    const int r = static_cast<int>(std::ceil(ratio * 0.5));
    return Box(Box(std::vector<double>(in, in + n), r), r);
}

} // namespace

void Resampler::Process(const double* in, int inCount, double* out, int outCount)
{
    if (outCount <= 0) return;
    if (!in || inCount <= 0) {
        std::fill_n(out, outCount, 0.0);
        return;
    }
    const double ratio = static_cast<double>(inCount) / outCount;
    std::vector<double> src = ratio > 1.0 ? LowPass(in, inCount, ratio) : std::vector<double>(in, in + inCount);
    // With one input or one output, step would divide by zero or lack a neighbour, so every output
    // takes src[0].
    if (inCount == 1 || outCount == 1) {
        std::fill_n(out, outCount, src[0]);
        return;
    }
    const double step = static_cast<double>(inCount - 1) / (outCount - 1);
    for (int i = 0; i < outCount; ++i) {
        const double pos = i * step;
        // Capping j keeps j + 1 in range; the last output, at pos near inCount - 1, gets f near 1
        // and lands on the last input.
        const int j = std::min(static_cast<int>(pos), inCount - 2);
        const double f = pos - j;
        out[i] = src[static_cast<std::size_t>(j)] +
                 f * (src[static_cast<std::size_t>(j + 1)] - src[static_cast<std::size_t>(j)]);
    }
}

} // namespace Morvane
