/*
 * Runs one edit action, chosen by code, on the current curve in place. Codes with no case,
 * kProOnly and kNoAction among them, change nothing.
 */
#include "dsp/Distortion.h"

#include "dsp/DistortionDataProvider.h"
#include "dsp/Random.h"

#include <algorithm>

namespace Morvane {

void Distortion::ApplyCurveAction(int k)
{
    if (currentCurve == nullptr) return;
    DistortionCurve& c = *currentCurve;
    switch (k) {
    case kRestore: Restore(c); break;
    case kNormalize: NormalizePeak(c.points.data, c.length, 1.0); break;
    case kSmooth: Smooth(c); break;
    case kSmoothZeroCrossing: SmoothZeroCrossing(c); break;
    case kAddNoise: AddNoise(c); break;
    case kQuantize16: Quantize16(c); break;
    case kResetIdentity: c.Reset(); break;
    default: break;
    }
}

void Distortion::Restore(DistortionCurve& c)
{
    const double* table = OriginalTable(typeId);
    // With no bank, or a curve longer than the table, the curve is kept as it is.
    if (table == nullptr || c.length > DistortionDataProvider::kTableLength) return;
    std::copy_n(table, c.length, c.points.data);
}

// A running mean of each point with its already smoothed neighbour, forward
// and then backward, so the result spreads evenly to both sides.
void Distortion::Smooth(DistortionCurve& c)
{
    double* p = c.points.data;
    const int n = c.length;
    // Starting from p[0] leaves the first point unchanged. For 0,1,0 the forward pass gives
    // 0,0.5,0.25 and the backward pass gives 0.1875,0.375,0.25.
    double q = p[0];
    for (int i = 0; i < n; ++i) {
        p[i] = std::clamp((q + p[i]) * 0.5, -1.0, 1.0);
        q = p[i];
    }
    q = p[n - 1];
    for (int i = n - 1; i >= 0; --i) {
        p[i] = std::clamp((q + p[i]) * 0.5, -1.0, 1.0);
        q = p[i];
    }
}

void Distortion::SmoothZeroCrossing(DistortionCurve& c)
{
    double* p = c.points.data;
    const int centre = c.length / 2;
    const int taper = std::min(8, centre);
    // The two points at the centre are scaled by 0 and the points further out by 1/8 up to 7/8.
    // For 512 points, p[255] and p[256] become 0.
    for (int j = 0; j < taper; ++j) {
        const double w = j / 8.0;
        p[centre - 1 - j] *= w;
        p[centre + j] *= w;
    }
}

void Distortion::AddNoise(DistortionCurve& c)
{
    double* p = c.points.data;
    for (int i = 0; i < c.length; ++i) {
        // The noise is signed by the point, so positive noise moves the point away from zero. A
        // point at zero counts as positive.
        const double sign = p[i] < 0.0 ? -1.0 : 1.0;
        const int r = Rand() % 32767;
        // r runs from 0 to 32766, so the noise runs from -0.0777 to just under +0.0777.
        const double noise = (r - 16383.5) / 16383.5 * 0.0777;
        p[i] = std::clamp(p[i] + sign * noise, -1.0, 1.0);
    }
}

void Distortion::Quantize16(DistortionCurve& c)
{
    double* p = c.points.data;
    // For 512 points the step is 32. Points 0, 32, 64 and so on keep their values and the points
    // after each take them on, giving 16 flat steps. Curves shorter than 16 points are left
    // unchanged.
    const int step = c.length / 16;
    if (step <= 0) return;
    double held = p[0];
    int boundary = step;
    for (int i = 0; i < c.length; ++i) {
        if (i == boundary) {
            held = p[i];
            boundary += step;
        } else {
            p[i] = held;
        }
    }
}

} // namespace Morvane
