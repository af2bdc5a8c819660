#include "dsp/DynShaper.h"

#include "platform/base/Clamp.h"

#include <algorithm>
#include <cmath>

namespace Morvane {

template <int Waveform>
void DynShaper::ProcessFrames(double* left, double* right, int n)
{
    Transfer t = Settings();
    const double target = targetAmount;
    const bool boost = BoostsInput();
    if (amount.Settled(target) && !FadeRunning()) {
        // One amount for the whole block; at amount 0 without the boost the
        // block stays as it is.
        const double c = amount.state * fade;
        t.SetAmount(c);
        if (t.identity && !boost) return;
        const double boostGain = kBoostGain * c;
        for (int i = 0; i < n; ++i) {
            Pair x = LoadPair(left, right, i);
            if (boost) x = ClampPair(boostGain * x, -1.0, 1.0);
            StorePair(t.identity ? x : Apply<Waveform>(t, x), left, right, i);
        }
        return;
    }
    // A copy keeps the amount and the fade in registers (the block could
    // alias them as far as the compiler knows); they go back afterwards.
    DynShaper s = *this;
    for (int i = 0; i < n; ++i) {
        const double c = s.amount.Step(target) * s.fade;
        Pair x = LoadPair(left, right, i);
        if (boost) x = ClampPair(kBoostGain * c * x, -1.0, 1.0);
        t.SetAmount(c);
        StorePair(t.identity ? x : Apply<Waveform>(t, x), left, right, i);
        s.FadeStep();
    }
    amount = s.amount;
    fade = s.fade;
}

template void DynShaper::ProcessFrames<DynShaper::kSine>(double*, double*, int);
template void DynShaper::ProcessFrames<DynShaper::kTriangle>(double*, double*, int);
template void DynShaper::ProcessFrames<DynShaper::kPulse>(double*, double*, int);
template void DynShaper::ProcessFrames<-1>(double*, double*, int);

void DynShaper::SetAmount(double v)
{
    const double a = ClampUnit(v);
    targetAmount = a * a;
}

void DynShaper::SetInvert(double v)
{
    invert = NanToZero(v) != 0.0;
}

void DynShaper::SetWaveform(double v)
{
    waveform = SteppedValue(ClampUnit(v), 2);
}

void DynShaper::SetMode(double v)
{
    mode = SteppedValue(ClampUnit(v), 3);
}

void DynShaper::SetPolarity(double v)
{
    polarity = SteppedValue(ClampUnit(v), 2);
}

} // namespace Morvane
