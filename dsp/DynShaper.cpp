#include "dsp/DynShaper.h"

#include "platform/base/Clamp.h"

#include <algorithm>
#include <cmath>

namespace Morvane {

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
