#include "dsp/OutputLimiter.h"

#include "platform/base/Clamp.h"

#include <algorithm>
#include <cmath>

namespace Morvane {

void OutputLimiter::SetMode(double v)
{
    mode = SafeToInt(std::floor(NanToZero(v) + 0.5));
}

void OutputLimiter::UpdateFrame()
{
    smoothedLevel = levelCoeff * smoothedLevel + levelInputCoeff * level;
    ratio = 1000.0;
    kneeWidth = std::min(smoothedLevel, 0.02);
    kneeStart = smoothedLevel - kneeWidth / 2.0;
    kneeEnd = smoothedLevel + kneeWidth / 2.0;
}

double OutputLimiter::Transfer(double x) const
{
    const double s = x < 0.0 ? -1.0 : 1.0;
    const double a = std::fabs(x);
    // The threshold is the smoothed level the knee is built around: pairing
    // the knee with the raw level would throw a gliding level's samples far
    // outside the curve, even across zero.
    const double t = smoothedLevel;
    const double w = kneeWidth;
    if (a < kneeStart) return s * a;
    if (a < kneeEnd) {
        const double d = a - t + w / 2.0;
        return s * (a + (1.0 / ratio - 1.0) * d * d / (2.0 * w));
    }
    return s * ((a - t) / ratio + t);
}

// Transfer of both lanes: every part of the curve is computed and the one
// each sample falls in is selected.
Pair OutputLimiter::TransferPair(Pair x) const
{
    const Pair s = Select(x < 0.0, Both(-1.0), Both(1.0));
    const Pair a = AbsPair(x);
    const double t = smoothedLevel;
    const double w = kneeWidth;
    const Pair d = a - t + w / 2.0;
    const Pair knee = s * (a + (1.0 / ratio - 1.0) * d * d / (2.0 * w));
    const Pair above = s * ((a - t) / ratio + t);
    return Select(a < kneeStart, s * a, Select(a < kneeEnd, knee, above));
}

void OutputLimiter::Process(double* left, double* right, int n)
{
    if (n <= 0) return;
    const double previous = smoothedLevel;
    UpdateFrame();
    // Local copies: the sample stores could otherwise alias the members.
    if (smoothedLevel == previous) {
        // The level has settled: every frame's knee is this one.
        const OutputLimiter s = *this;
        for (int i = 0; i < n; ++i) StorePair(s.TransferPair(LoadPair(left, right, i)), left, right, i);
        return;
    }
    OutputLimiter s = *this;
    StorePair(s.TransferPair(LoadPair(left, right, 0)), left, right, 0);
    for (int i = 1; i < n; ++i) {
        s.UpdateFrame();
        StorePair(s.TransferPair(LoadPair(left, right, i)), left, right, i);
    }
    *this = s;
}

} // namespace Morvane
