/*
 * Stores a program's parameters as named fields and lets callers reach them by numeric id. kFields
 * maps each id to a member pointer, either a plain double or the value inside a NamedParameter.
 * ValueAddress resolves that mapping, and Value, SetValue, SetDefaults and SameValues all go
 * through it.
 */
#include "plugin/program/ProgramParameters.h"

#include "parameters/ParameterTable.h"
#include "platform/base/Clamp.h"

#include <cstring>

namespace Morvane {

ProgramParameters::ProgramParameters()
{
    SetDefaults();
}

void ProgramParameters::SetDefaults()
{
    // Sets every id in order through SetValue, so defaults go through the same checks as any other
    // write.
    for (int id = 0; id < kProgramParameterCount; ++id) SetValue(id, ParameterDefault(id));
}

namespace {

using P = ProgramParameters;

// Where each id's value lives: a plain field or the value of a named one.
struct Field {
    int id;
    // Exactly one of plain and named is set in each entry; the static_assert below enforces this.
    double P::*plain = nullptr;
    NamedParameter P::*named = nullptr;
};

// Ids 0 ... 44 in id order.
constexpr Field kFields[kProgramParameterCount] = {
    {Param::kInputVolume, &P::inputVolume},
    {Param::kInputDCOffset, &P::inputOffset},
    {Param::kInputSaturation, &P::inputSaturation},
    {Param::kInputMode, &P::inputMode},
    {Param::kFilterOnOff, &P::filterOnOff},
    {Param::kFilterInputDrive, &P::filterInputDrive},
    {Param::kFilterBalance, &P::filterBalance},
    {Param::kFilterCutoff, &P::filterCutoff},
    {Param::kFilterResonance, &P::filterResonance},
    {Param::kFilterMode1, &P::filterType1},
    {Param::kFilterMode2, &P::filterType2},
    {Param::kFilterTransition, &P::filterTransition},
    {Param::kModulationOnOff, &P::modulationOnOff},
    {Param::kRingModulationAmount, &P::ringModAmount},
    {Param::kRingModulationFrequency, &P::ringModFrequency},
    {Param::kRingModulationWaveForm, &P::ringModWaveform},
    {Param::kPhaserDepth, nullptr, &P::phaserDepth},
    {Param::kPhaserFeedback, nullptr, &P::phaserFeedback},
    {Param::kPhaserRate, nullptr, &P::phaserRate},
    {Param::kPhaserTempoSync, nullptr, &P::phaserTempoSync},
    {Param::kSampleRate, &P::sampleRate},
    {Param::kQuantization, &P::quantization},
    {Param::kGate, &P::gate},
    {Param::kDistortion, &P::distortion},
    {Param::kDistortionType, &P::distortionType},
    {Param::kDistortionLoudness, &P::distortionMode},
    {Param::kDistortionInterpMode, &P::curveInterpolation},
    {Param::kDistortionOnOff, &P::distortionOnOff},
    {Param::kDynShaper, &P::dynShaper},
    {Param::kDynShaperInvert, &P::dynShaperInvert},
    {Param::kDynShaperType, &P::dynShaperWaveform},
    {Param::kDynShaperMode, &P::dynShaperMode},
    {Param::kDynShaperPosNegBoth, &P::dynShaperPolarity},
    {Param::kBassAmount, &P::eqBass},
    {Param::kMidAmount, &P::eqMid},
    {Param::kHighAmount, &P::eqHigh},
    {Param::kDumpExpand, &P::eqLowHighPass},
    {Param::kBypassFX, &P::bypass},
    {Param::kPan, &P::pan},
    {Param::kSaturation, &P::saturation},
    {Param::kDryWet, &P::dryWet},
    {Param::kLimiterLevel, nullptr, &P::limiterLevel},
    {Param::kLimiterMode, nullptr, &P::limiterMode},
    {Param::kVolume, nullptr, &P::volume},
    {Param::kOversampling, nullptr, &P::oversampling},
};

constexpr bool FieldsInIdOrder()
{
    for (int id = 0; id < kProgramParameterCount; ++id)
        if (kFields[id].id != id || !kFields[id].plain == !kFields[id].named) return false;
    return true;
}
static_assert(FieldsInIdOrder());

} // namespace

double* ProgramParameters::ValueAddress(int id)
{
    // The const_cast is sound here because this overload is reached only through a non-const
    // object.
    return const_cast<double*>(static_cast<const ProgramParameters*>(this)->ValueAddress(id));
}

const double* ProgramParameters::ValueAddress(int id) const
{
    // Negative or too-large ids return null; Value then yields 0.0 and SetValue yields false,
    // leaving every field unchanged.
    if (id < 0 || id >= kProgramParameterCount) return nullptr;
    const Field& field = kFields[id];
    return field.plain ? &(this->*field.plain) : &(this->*field.named).value;
}

double ProgramParameters::Value(int id) const
{
    const double* field = ValueAddress(id);
    return field ? *field : 0.0;
}

bool ProgramParameters::SetValue(int id, double value)
{
    double* field = ValueAddress(id);
    if (!field) return false;
    *field = NanToZero(value);
    return true;
}

bool ProgramParameters::SameValues(const ProgramParameters& other) const
{
    for (int id = 0; id < kProgramParameterCount; ++id) {
        const double a = Value(id);
        const double b = other.Value(id);
        // Compares bit patterns rather than using ==, so 0.0 and -0.0 count as different, while
        // two NaNs with the same bits count as equal.
        if (std::memcmp(&a, &b, sizeof a) != 0) return false;
    }
    return true;
}

} // namespace Morvane
