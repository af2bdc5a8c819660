/*
 * Tracks each channel's level with a one-pole smoother over the clamped absolute sample, taking
 * the attack coefficient while the input rises above the envelope and the release coefficient
 * otherwise. Only SetSampleRate turns attackTime and releaseTime into coefficients, so a changed
 * time takes effect at the next SetSampleRate call. Step advances one frame through the atomics;
 * Process runs a whole block in locals and stores once.
 */
#include "dsp/EnvFollower.h"

#include <algorithm>
#include <cmath>

namespace Morvane {

namespace {

// exp(-1/(rate*time)); a rate or time that is not positive gives an
// immediate response instead of a coefficient above 1.
double Coefficient(double rate, double time)
{
    // The time constant in samples, e.g. 44100 Hz times 0.01 s gives 441 samples and a coefficient
    // of exp(-1/441), about 0.99773.
    const double samples = rate * time;
    return samples > 0.0 ? std::exp(-1.0 / samples) : 0.0;
}

double Follow(double envelope, double x, double attack, double release)
{
    // Clamping to 1 keeps the envelope within 0 ... 1, since each step is a weighted average of it
    // and a value in that range.
    const double a = std::min(1.0, std::fabs(x));
    // c weights the old envelope; an input equal to the envelope takes the release coefficient.
    const double c = a > envelope ? attack : release;
    return (1.0 - c) * a + c * envelope;
}

} // namespace

EnvFollower::EnvFollower()
{
    // Computes the coefficients from the sampleRate already held, so Step and Process work before
    // the host sets a rate.
    SetSampleRate(sampleRate);
}

void EnvFollower::SetSampleRate(double rate)
{
    sampleRate = rate;
    attackCoeff = Coefficient(rate, attackTime);
    releaseCoeff = Coefficient(rate, releaseTime);
}

void EnvFollower::Step(double left, double right)
{
    envelopeLeft.store(Follow(envelopeLeft.load(std::memory_order_relaxed), left, attackCoeff, releaseCoeff),
                       std::memory_order_relaxed);
    envelopeRight.store(Follow(envelopeRight.load(std::memory_order_relaxed), right, attackCoeff, releaseCoeff),
                        std::memory_order_relaxed);
}

void EnvFollower::Process(const double* left, const double* right, int n)
{
    // Locals carry the envelope through the block; a reader of the atomics sees only values from
    // block ends.
    double l = envelopeLeft.load(std::memory_order_relaxed);
    double r = envelopeRight.load(std::memory_order_relaxed);
    for (int i = 0; i < n; ++i) {
        l = Follow(l, left[i], attackCoeff, releaseCoeff);
        r = Follow(r, right[i], attackCoeff, releaseCoeff);
    }
    envelopeLeft.store(l, std::memory_order_relaxed);
    envelopeRight.store(r, std::memory_order_relaxed);
}

} // namespace Morvane
