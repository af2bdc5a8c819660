/*
 * Sanitises each parameter declaration and maps values between plain, normalised and text forms.
 * InitDouble replaces non-finite bounds, step and shape with fallbacks before anything reads them.
 * Every later write goes through Bounded, so the atomic value stays within [min, max].
 */
#include "platform/iplug/IParam.h"

#include "platform/base/Clamp.h"
#include "platform/base/NumberText.h"

#include <cmath>
#include <cstdio>

namespace {

void CopyText(char* out, std::size_t outSize, const char* text)
{
    // Printing through "%s" truncates to the buffer and terminates it whenever outSize is above 0;
    // a null text becomes empty.
    std::snprintf(out, outSize, "%s", text ? text : "");
}

} // namespace

void IParam::InitDouble(const char* newName, double defaultVal, double minVal, double maxVal, double newStep,
                        const char* newLabel, const char* newGroup, double newShape)
{
    if (type == kTypeNone) type = kTypeDouble;
    CopyText(name, sizeof(name), newName);
    CopyText(label, sizeof(label), newLabel);
    CopyText(group, sizeof(group), newGroup);
    minValue = Morvane::FiniteOr(minVal, 0.0);
    maxValue = Morvane::FiniteOr(maxVal, 1.0);
    // An inverted range collapses onto its minimum: min 5 and max 2 give 5 ... 5, and ToNormalized
    // then returns 0.
    if (maxValue < minValue) maxValue = minValue;
    step = Morvane::FiniteOr(newStep, 0.0);
    // A zero, negative or non-finite shape falls back to 1, the linear mapping.
    shape = std::isfinite(newShape) && newShape > 0.0 ? newShape : 1.0;
    displayPrecision = DisplayPrecisionOfStep(step);
    // The default is clamped only after the range is final, so it has to follow the lines above.
    defaultValue = Bounded(defaultVal);
    value.store(defaultValue, std::memory_order_relaxed);
}

double IParam::Bounded(double v) const
{
    return Morvane::Clamp(v, minValue, maxValue);
}

void IParam::Set(double v)
{
    value.store(Bounded(v), std::memory_order_relaxed);
}

double IParam::ToNormalized(double v) const
{
    const double range = maxValue - minValue;
    // A zero range returns 0 here instead of dividing by zero.
    if (!(range > 0.0)) return 0.0;
    const double linear = (Bounded(v) - minValue) / range;
    // Shape 2 bends the curve: a linear position of 0.25 reports 0.25^(1/2) = 0.5, and
    // FromNormalized(0.5) gives 0.5^2 = 0.25 back.
    return shape == 1.0 ? linear : std::pow(linear, 1.0 / shape);
}

double IParam::FromNormalized(double normalized) const
{
    const double n = Morvane::ClampUnit(normalized);
    const double shaped = shape == 1.0 ? n : std::pow(n, shape);
    return Bounded(minValue + shaped * (maxValue - minValue));
}

int IParam::DisplayPrecisionOfStep(double s)
{
    return Morvane::DecimalsOfStep(s, kMaxDisplayPrecision);
}

std::size_t IParam::GetDisplayForHost(double v, char* out, std::size_t outSize) const
{
    return Morvane::FormatValueWithDecimals(out, outSize, v, displayPrecision);
}

double IParam::ValueFromDisplay(const char* text) const
{
    return Bounded(Morvane::ParseDouble(text ? text : ""));
}
