#pragma once

#include "dsp/AudioProcessingUnit.h"
#include "dsp/DistortionCurve.h"
#include "dsp/SmoothedValue.h"
#include "dsp/StereoBuffer.h"

namespace Morvane {

struct DistortionDataProvider;

// Curve-based soft saturator with one control, its drive. Below the blend
// threshold of smoothed drive the shaped signal is mixed with the dry one, so
// the output moves continuously from the dry signal to the fully shaped one.
class Saturator : public AudioProcessingUnit {
public:
    static constexpr int kWorkFrames = 1024;

    // mode 0 shapes with built-in table 80, mode 1 with table 82.
    explicit Saturator(int mode);
    ~Saturator() override;

    void LoadCurve(const DistortionDataProvider& bank);
    // In place on the first n frames; a block longer than sliceFrames is
    // shaped in slices of that length.
    void Process(StereoBuffer& block, int n)
    {
        if (drive == 0.0 || n <= 0) return;
        if (n <= sliceFrames)
            ProcessSlice(block.left, block.right, n);
        else
            ProcessInSlices(block, n);
    }

    double drive = 0.0;
    double blendThreshold = 0.5;
    double blendSlope = 2.0;
    double gainTarget = 5.0;
    SmoothedValue driveSmoother;
    SmoothedValue gainSmoother;
    DistortionCurve curve;
    int mode;
    // Grown to the longest block the host announces, never shrunk; the
    // shaping needs no buffer of its own.
    int sliceFrames = kWorkFrames;

private:
    static constexpr int kFramePairsBelow = 4;

    void ProcessInSlices(StereoBuffer& block, int n);
    void ProcessSlice(double* left, double* right, int n);
    void ShapeStepping(double* left, double* right, int n);
    template <class Post>
    void ShapeSettled(double* left, double* right, int n, const Post& post) const;
    template <class Post>
    void ShapeChannels(double* left, double* right, int n, const Post& post) const;
};

} // namespace Morvane
