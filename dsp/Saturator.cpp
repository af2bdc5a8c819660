#include "dsp/Saturator.h"

#include "dsp/DistortionDataProvider.h"

#include <algorithm>

namespace Morvane {

namespace {

constexpr double kSettledCoefficient = 0.9777;

void SetConstructionCoefficients(SmoothedValue& s)
{
    s.a = 0.99;
    s.b = 0.01;
    s.state = 0.0;
}

} // namespace

Saturator::Saturator(int modeValue) : mode(modeValue)
{
    SetConstructionCoefficients(driveSmoother);
    SetConstructionCoefficients(gainSmoother);
    work.EnsureSize(kWorkFrames);
}

Saturator::~Saturator()
{
    work.Free();
}

void Saturator::LoadCurve(const DistortionDataProvider& bank)
{
    const int table = mode == 1 ? 82 : (mode == 0 ? 80 : -1);
    if (table >= 0) {
        const CurveTable& t = bank.tables[table];
        const int n = std::min<int>(t.count, curve.length);
        if (t.data && curve.points.data) std::copy_n(t.data, n, curve.points.data);
    }
    curve.interpolation = DistortionCurve::kLinear;
    blendThreshold = 0.5;
    blendSlope = 2.0;
    driveSmoother.SetCoefficient(kSettledCoefficient);
    gainSmoother.SetCoefficient(kSettledCoefficient);
}

void Saturator::Process(StereoBuffer& block, int n)
{
    if (drive == 0.0 || work.size <= 0) return;
    for (int done = 0; done < n;) {
        const int slice = std::min(n - done, static_cast<int>(work.size));
        ProcessSlice(block.left + done, block.right + done, slice);
        done += slice;
    }
}

void Saturator::ProcessSlice(double* left, double* right, int n)
{
    std::copy_n(left, n, work.left);
    std::copy_n(right, n, work.right);
    curve.Shape(work, n);
    for (int i = 0; i < n; ++i) {
        const double d = driveSmoother.Step(drive);
        const double k = gainSmoother.Step(gainTarget) * d;
        double yl = std::clamp(k * work.left[i], -1.0, 1.0);
        double yr = std::clamp(k * work.right[i], -1.0, 1.0);
        if (d < blendThreshold) {
            const double w = d * blendSlope;
            yl = (1.0 - w) * left[i] + w * yl;
            yr = (1.0 - w) * right[i] + w * yr;
        }
        left[i] = yl;
        right[i] = yr;
    }
}

} // namespace Morvane
