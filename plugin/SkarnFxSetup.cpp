/*
 * Puts the instance's units in their starting state. It resets the distortion and the program
 * values, clears the pending peak-reset and curve-action flags, and loads the three saturators'
 * curves from the distortion provider. It gives the smoothers their coefficients and start values,
 * then declares the reserved parameters.
 */
#include "plugin/SkarnFx.h"

#include "parameters/ParameterTable.h"

#include <cmath>
#include <cstdio>

void SkarnFx::SetupUnits()
{
    distortion.Init();
    programValues.SetDefaults();
    peakResetRequested.store(false);
    pendingCurveAction.store(Morvane::Distortion::kNoAction);

    filterUnit.saturator.LoadCurve(distortion.provider);
    // Set after LoadCurve, so these replace what loading leaves.
    filterUnit.saturator.blendThreshold = 0.25;
    filterUnit.saturator.blendSlope = 4.0;
    filterUnit.balanceSmoother.SetCoefficient(Morvane::kParameterSmoothing);

    inputStage.offsetSmoother.SetCoefficient(0.999);
    inputStage.gainTarget = 1.0;
    inputStage.offsetAmount = 0.5;
    inputStage.gainSmoother.SetCoefficient(Morvane::kParameterSmoothing);
    // Loading sets these two to blend threshold 0.5 and slope 2.0.
    inputStage.saturator.LoadCurve(distortion.provider);
    outputSaturator.LoadCurve(distortion.provider);

    bypassSmoother.SetCoefficient(0.988);
    panSmoother.state = 0.5;
    volumeSmoother.state = 1.0;
    panSmoother.SetCoefficient(Morvane::kParameterSmoothing);
    volumeSmoother.SetCoefficient(Morvane::kParameterSmoothing);
    dryWetSmoother.SetCoefficient(Morvane::kParameterSmoothing);

    // Each coefficient is exp(-1 / (rate x time)), using whatever rate the follower holds now: at
    // 48000 Hz the attack is exp(-1/480) ≈ 0.99792 and the release is exp(-1/24000) ≈ 0.99996.
    const double rate = levelFollower.sampleRate;
    levelFollower.attackTime = 0.01;
    levelFollower.attackCoeff = std::exp(-1.0 / (rate * 0.01));
    levelFollower.releaseTime = 0.5;
    levelFollower.releaseCoeff = std::exp(-1.0 / (rate * 0.5));

    scopeRing.Reset(Morvane::ScopeRing::kPoints);

    DeclareReservedParameters();
}

void SkarnFx::DeclareReservedParameters()
{
    for (int n = 0; n < Morvane::kReservedParameterCount; ++n) {
        char name[IParam::kMaxNameLength];
        // %2.2d pads to two digits: n = 3 gives "Reserved Parameter 03".
        std::snprintf(name, sizeof(name), "Reserved Parameter %2.2d", n);
        DeclareParameter(Morvane::Param::kFirstReserved + n, name, 0.0, 0.0, 1.0, 0.001, "", "Reserved Group", 1.0);
    }
}
