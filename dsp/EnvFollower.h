#pragma once

#include "dsp/AudioProcessingUnit.h"

#include <atomic>

namespace Morvane {

// Two-channel level follower with separate attack and release. The editor
// reads the envelopes without a lock, hence the atomics.
class EnvFollower : public AudioProcessingUnit {
public:
    EnvFollower();

    void SetSampleRate(double rate) override;
    void Step(double left, double right);
    void Process(const double* left, const double* right, int n);

    double attackTime = 0.01;
    double releaseTime = 0.5;
    double attackCoeff = 0.0;
    double releaseCoeff = 0.0;
    std::atomic<double> envelopeLeft{0.0};
    std::atomic<double> envelopeRight{0.0};
};

} // namespace Morvane
