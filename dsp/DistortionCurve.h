#pragma once

#include "dsp/SampleBuffer.h"
#include "dsp/StereoBuffer.h"

#include <cstdint>
#include <string>

namespace Morvane {

// A transfer curve over the inputs -1 ... +1, negative half first. `points` is
// what is edited and stored; `workingPoints` is the copy shaping reads, taken
// at the start of every shaping call so edits apply from the next block.
class DistortionCurve {
public:
    static constexpr int kDefaultLength = 512;
    enum Interpolation { kNone = 0, kLinear = 1, kCosine = 2 };

    DistortionCurve();
    DistortionCurve(const DistortionCurve&) = delete;
    DistortionCurve& operator=(const DistortionCurve&) = delete;

    void Reset();
    double Lookup(double x, const double* table) const;
    void Compose();
    void Shape(StereoBuffer& block, int n);

    std::uint16_t length = kDefaultLength;
    double maxIndex = kDefaultLength - 1;
    int interpolation = kCosine;
    SampleBuffer points;
    SampleBuffer workingPoints;
    std::string name;

private:
    template <int Interpolation>
    void ShapeFrames(double* left, double* right, int n, const double* table) const;
};

} // namespace Morvane
