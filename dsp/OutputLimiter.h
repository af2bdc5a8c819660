#pragma once

#include "dsp/Pair.h"

namespace Morvane {

// Soft-knee limiter of the output stage: identity below the knee, a quadratic
// knee of width W around the threshold and a slope of 1/1000 above it.
struct OutputLimiter {
    double level = 0.705;
    double levelCoeff = 0.9944;
    double levelInputCoeff = 1.0 - 0.9944;
    double smoothedLevel = 0.705;
    double kneeWidth = 0.5;
    double ratio = 10.0;
    double kneeStart = 0.0;
    double kneeEnd = 0.0;
    int mode = 1;

    // Parameter values 0 ... 1.
    void SetLevel(double v) { level = v; }
    void SetMode(double v);
    bool IsOn() const { return mode != 0; }

    // Steps the threshold smoother and places the knee around it.
    void UpdateFrame();
    double Transfer(double x) const;
    Pair TransferPair(Pair x) const;

    // UpdateFrame, then Transfer of the left and the right sample.
    void ProcessFrame(double& left, double& right)
    {
        UpdateFrame();
        left = Transfer(left);
        right = Transfer(right);
    }

    // ProcessFrame for each of the first n frames.
    void Process(double* left, double* right, int n);
};

} // namespace Morvane
