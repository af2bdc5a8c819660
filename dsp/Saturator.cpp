#include "dsp/Saturator.h"

#include "dsp/DistortionDataProvider.h"
#include "dsp/Pair.h"

#include <algorithm>

namespace Morvane {

namespace {

void SetConstructionCoefficients(SmoothedValue& s)
{
    s.SetStartCoefficients();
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
    driveSmoother.SetCoefficient(kParameterSmoothing);
    gainSmoother.SetCoefficient(kParameterSmoothing);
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
    if (driveSmoother.Settled(drive) && gainSmoother.Settled(gainTarget)) {
        MixSettled(left, right, n);
        return;
    }
    // Local copies: the sample stores could otherwise alias the members.
    SmoothedValue d = driveSmoother;
    SmoothedValue g = gainSmoother;
    const double target = drive, gt = gainTarget, threshold = blendThreshold, slope = blendSlope;
    const double* wl = work.left;
    const double* wr = work.right;
    for (int i = 0; i < n; ++i) {
        const double ds = d.Step(target);
        const double k = g.Step(gt) * ds;
        Pair y = ClampPair(k * LoadPair(wl, wr, i), -1.0, 1.0);
        if (ds < threshold) {
            const double w = ds * slope;
            y = (1.0 - w) * LoadPair(left, right, i) + w * y;
        }
        StorePair(y, left, right, i);
    }
    driveSmoother = d;
    gainSmoother = g;
}

// Both smoothers settled: one gain and one blend for the whole block, so the
// loops run on whole vectors of frames.
void Saturator::MixSettled(double* left, double* right, int n) const
{
    const double ds = driveSmoother.state;
    const double k = gainSmoother.state * ds;
    const bool blend = ds < blendThreshold;
    const double w = ds * blendSlope;
    for (double* channel : {left, right}) {
        const double* shaped = channel == left ? work.left : work.right;
        if (blend) {
            for (int i = 0; i < n; ++i) channel[i] = (1.0 - w) * channel[i] + w * std::clamp(k * shaped[i], -1.0, 1.0);
        } else {
            for (int i = 0; i < n; ++i) channel[i] = std::clamp(k * shaped[i], -1.0, 1.0);
        }
    }
}

} // namespace Morvane
