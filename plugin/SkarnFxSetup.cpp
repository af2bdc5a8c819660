#include "plugin/SkarnFx.h"

#include "plugin/ParameterTable.h"

#include <cstdio>

void SkarnFx::SetupUnits()
{
    distortion.Init();
    programValues.SetDefaults();
    peakResetRequested.store(false);
    pendingCurveAction.store(Morvane::Distortion::kNoAction);

    bypassSmoother.SetCoefficient(0.988);
    panSmoother.state = 0.5;
    volumeSmoother.state = 1.0;
    panSmoother.SetCoefficient(0.9777);
    volumeSmoother.SetCoefficient(0.9777);
    dryWetSmoother.SetCoefficient(0.9777);

    DeclareReservedParameters();
}

void SkarnFx::DeclareReservedParameters()
{
    for (int n = 0; n < Morvane::kReservedParameterCount; ++n) {
        char name[IParam::kMaxNameLength];
        std::snprintf(name, sizeof(name), "Reserved Parameter %2.2d", n);
        DeclareParameter(Morvane::Param::kFirstReserved + n, name, 0.0, 0.0, 1.0, 0.001, "", "Reserved Group", 1.0);
    }
}
