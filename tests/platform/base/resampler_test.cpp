/*
 * Tests Resampler::Process, which maps n input samples onto a requested number of output samples.
 * It must keep a constant signal constant and a rising ramp non-decreasing. It must write exactly
 * the requested count and put the first and last inputs on the first and last outputs. An empty
 * input must give zeros. When shrinking, it must suppress content above the output's Nyquist
 * frequency.
 */
#include "platform/base/Resampler.h"

#include <gtest/gtest.h>

#include <cmath>
#include <vector>

using Morvane::Resampler;

TEST(Resampler, ConstantStaysFlatAndRampStaysMonotone)
{
    // Sizes straddle 512 (511, 512, 513) so shrinking, equal and growing lengths all run, along
    // with a single sample and a long 44100-sample input.
    for (int n : {1, 2, 3, 100, 511, 512, 513, 1024, 44100}) {
        std::vector<double> flat(static_cast<size_t>(n), 0.375), ramp(static_cast<size_t>(n));
        // The ramp runs from -1 to 1. With one sample it is just 0, which avoids dividing by n - 1
        // = 0.
        for (int i = 0; i < n; ++i) ramp[static_cast<size_t>(i)] = n > 1 ? -1.0 + 2.0 * i / (n - 1) : 0.0;
        // Four extra slots hold the sentinel 99 so that any write past the 512 requested outputs
        // is detected at out[512].
        std::vector<double> out(516, 99.0), outRamp(516, 99.0);
        Resampler::Process(flat.data(), n, out.data(), 512);
        Resampler::Process(ramp.data(), n, outRamp.data(), 512);
        for (int i = 0; i < 512; ++i) ASSERT_NEAR(out[static_cast<size_t>(i)], 0.375, 1e-12) << n;
        for (int i = 1; i < 512; ++i)
            ASSERT_GE(outRamp[static_cast<size_t>(i)], outRamp[static_cast<size_t>(i - 1)]) << n;
        EXPECT_EQ(out[512], 99.0) << "exactly 512 outputs";
    }
}

TEST(Resampler, ShortInputsAndEndPoints)
{
    const double two[] = {-1.0, 1.0};
    double out[512];
    Resampler::Process(two, 2, out, 512);
    // The ends must be exact, not just close: the first output equals the first input and the last
    // output equals the last input.
    EXPECT_EQ(out[0], -1.0);
    EXPECT_EQ(out[511], 1.0);
    const double three[] = {0.0, 1.0, 0.0};
    Resampler::Process(three, 3, out, 512);
    // With 512 outputs the middle falls between 255 and 256, so out[255] must be within 0.01 of
    // the peak of {0, 1, 0}.
    EXPECT_NEAR(out[255], 1.0, 0.01);
    // A null input of length zero must still fill the output, with zeros.
    Resampler::Process(nullptr, 0, out, 512);
    EXPECT_EQ(out[100], 0.0);
}

TEST(Resampler, ShrinkingRemovesContentAboveTheNewNyquist)
{
    std::vector<double> alternating(4096);
    // Alternating ±1 is a tone at the input's Nyquist frequency. After an 8:1 shrink it lies far
    // above the output's Nyquist and should vanish.
    for (size_t i = 0; i < alternating.size(); ++i) alternating[i] = (i % 2) ? 1.0 : -1.0;
    double out[512];
    Resampler::Process(alternating.data(), 4096, out, 512);
    // Eight outputs at each end are left unchecked.
    for (int i = 8; i < 504; ++i) ASSERT_LT(std::abs(out[i]), 0.05) << i;
}
