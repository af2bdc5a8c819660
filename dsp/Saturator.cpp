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

// Both smoothers stepped per frame, carried through the pass by value (the
// sample stores could otherwise alias the members).
struct SteppedBlend {
    SmoothedValue drive;
    SmoothedValue gain;
    double driveTarget;
    double gainTarget;
    double threshold;
    double slope;

    Pair operator()(Pair shaped, Pair x)
    {
        const double ds = drive.Step(driveTarget);
        const double k = gain.Step(gainTarget) * ds;
        Pair y = ClampPair(k * shaped, -1.0, 1.0);
        if (ds < threshold) {
            const double w = ds * slope;
            y = (1.0 - w) * x + w * y;
        }
        return y;
    }
};

} // namespace

Saturator::Saturator(int modeValue) : mode(modeValue)
{
    SetConstructionCoefficients(driveSmoother);
    SetConstructionCoefficients(gainSmoother);
}

Saturator::~Saturator() = default;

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

void Saturator::ProcessInSlices(StereoBuffer& block, int n)
{
    if (sliceFrames <= 0) return;
    for (int done = 0; done < n;) {
        const int slice = std::min(n - done, sliceFrames);
        ProcessSlice(block.left + done, block.right + done, slice);
        done += slice;
    }
}

// A block of a few frames goes as frame pairs in one pass: the passes per
// channel cost more to set up than they save.
template <class Post>
void Saturator::ShapeSettled(double* left, double* right, int n, const Post& post) const
{
    if (n < kFramePairsBelow)
        curve.ShapeWith(left, right, n, post);
    else
        ShapeChannels(left, right, n, post);
}

// Each lane of a pair is shaped on its own, so the last sample of an odd
// block goes through with the other channel's, one pass for both. Out of
// line, so that the few-frame path does not pay for its set-up.
template <class Post>
[[gnu::noinline]] void Saturator::ShapeChannels(double* left, double* right, int n, const Post& post) const
{
    const int pairs = n - n % 2;
    curve.ShapeSamples(left, pairs, post);
    curve.ShapeSamples(right, pairs, post);
    if (pairs == n) return;
    double last[2] = {left[n - 1], right[n - 1]};
    curve.ShapeSamples(last, 2, post);
    left[n - 1] = last[0];
    right[n - 1] = last[1];
}

// The lookup and the mix run in one pass over the frames.
void Saturator::ProcessSlice(double* left, double* right, int n)
{
    curve.Compose();
    if (!driveSmoother.Settled(drive) || !gainSmoother.Settled(gainTarget)) {
        ShapeStepping(left, right, n);
        return;
    }
    // Both smoothers settled: one gain and one blend for the whole block.
    const double ds = driveSmoother.state;
    const double k = gainSmoother.state * ds;
    const double w = ds * blendSlope;
    // Every sample on its own: each channel two samples at a time.
    if (ds < blendThreshold) {
        const auto blend = [k, w](Pair shaped, Pair x) { return (1.0 - w) * x + w * ClampPair(k * shaped, -1.0, 1.0); };
        ShapeSettled(left, right, n, blend);
    } else {
        const auto shape = [k](Pair shaped, Pair) { return ClampPair(k * shaped, -1.0, 1.0); };
        ShapeSettled(left, right, n, shape);
    }
}

// Out of line, so that its state and set-up stay out of the settled path,
// which runs on nearly every block.
[[gnu::noinline]] void Saturator::ShapeStepping(double* left, double* right, int n)
{
    const SteppedBlend done = curve.ShapeWith(
        left, right, n, SteppedBlend{driveSmoother, gainSmoother, drive, gainTarget, blendThreshold, blendSlope});
    driveSmoother = done.drive;
    gainSmoother = done.gain;
}

} // namespace Morvane
