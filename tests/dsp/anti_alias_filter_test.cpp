/*
 * Checks the designed values against reference numbers at a cutoff of 0.0625, and checks for three
 * cutoffs that gain equals one minus the sum of c[1..kPoles]. It also runs the eight-term
 * recursion by hand to see a step settle at 1 without passing 1.01, and to see the response stay
 * above 0.9 at 0.02 and fall below 0.01 at 0.25.
 */
#include "dsp/AntiAliasFilter.h"

#include <gtest/gtest.h>

#include <cmath>
#include <complex>

namespace {

using Morvane::AntiAliasFilter;

TEST(AntiAliasFilter, DesignAtAnEighthOfNyquist)
{
    AntiAliasFilter f;
    f.Design(0.0625);
    EXPECT_NEAR(f.gain, 0.012158720478452, 1e-12);
    EXPECT_NEAR(f.c[1], 3.988080519954173, 1e-12);
    EXPECT_NEAR(f.c[2], -7.328169515721717, 1e-12);
    EXPECT_NEAR(f.c[8], -0.011723204050205, 1e-12);
}

TEST(AntiAliasFilter, UnityGainAtDc)
{
    for (double fc : {0.0625, 0.02, 0.2}) {
        AntiAliasFilter f;
        f.Design(fc);
        double sum = 0.0;
        for (int k = 1; k <= AntiAliasFilter::kPoles; ++k) sum += f.c[k];
        // At zero frequency the recursion's gain is gain / (1 - sum), so unity needs gain = 1 -
        // sum; the tolerance widens with gain once gain exceeds 1.
        EXPECT_NEAR(1.0 - sum, f.gain, 1e-12 * std::max(1.0, f.gain)) << fc;
    }
}

// Runs the recursion on a step and checks it settles at 1 without ringing up,
// and that the magnitude response falls off above the cutoff.
TEST(AntiAliasFilter, StepSettlesAndHighFrequenciesAreCut)
{
    AntiAliasFilter f;
    f.Design(0.0625);
    double y[9] = {};
    double last = 0.0;
    for (int n = 0; n < 400; ++n) {
        double out = f.gain;
        for (int k = 1; k <= 8; ++k) out += f.c[k] * y[k];
        // Shifts the history so y[k] holds the output from k frames back before the newest goes
        // into y[1].
        for (int k = 8; k > 1; --k) y[k] = y[k - 1];
        y[1] = out;
        last = out;
        ASSERT_LT(out, 1.01);
    }
    EXPECT_NEAR(last, 1.0, 1e-9);

    auto magnitude = [&f](double freq) {
        const std::complex<double> zInv = std::polar(1.0, -6.283185307179586 * freq);
        std::complex<double> den = 1.0, p = 1.0;
        for (int k = 1; k <= 8; ++k) {
            p *= zInv;
            den -= f.c[k] * p;
        }
        return std::abs(f.gain / den);
    };
    EXPECT_GT(magnitude(0.02), 0.9);
    EXPECT_LT(magnitude(0.25), 0.01);
}

} // namespace
