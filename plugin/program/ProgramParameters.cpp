#include "plugin/program/ProgramParameters.h"

#include "platform/base/Clamp.h"
#include "plugin/ParameterTable.h"

#include <cstring>

namespace Morvane {

ProgramParameters::ProgramParameters()
{
    SetDefaults();
}

void ProgramParameters::SetDefaults()
{
    for (int id = 0; id < kProgramParameterCount; ++id) SetValue(id, ParameterDefault(id));
}

double* ProgramParameters::ValueAddress(int id)
{
    return const_cast<double*>(static_cast<const ProgramParameters*>(this)->ValueAddress(id));
}

const double* ProgramParameters::ValueAddress(int id) const
{
    switch (id) {
    case Param::kInputVolume: return &inputVolume;
    case Param::kInputDCOffset: return &inputOffset;
    case Param::kInputSaturation: return &inputSaturation;
    case Param::kInputMode: return &inputMode;
    case Param::kFilterOnOff: return &filterOnOff;
    case Param::kFilterInputDrive: return &filterInputDrive;
    case Param::kFilterType: return &filterBalance;
    case Param::kFilterCutoff: return &filterCutoff;
    case Param::kFilterResonance: return &filterResonance;
    case Param::kFilterMode1: return &filterType1;
    case Param::kFilterMode2: return &filterType2;
    case Param::kFilterTransition: return &filterTransition;
    case Param::kModulationOnOff: return &modulationOnOff;
    case Param::kRingModulationAmount: return &ringModAmount;
    case Param::kRingModulationFrequency: return &ringModFrequency;
    case Param::kRingModulationWaveForm: return &ringModWaveform;
    case Param::kPhaserDepth: return &phaserDepth.value;
    case Param::kPhaserFeedback: return &phaserFeedback.value;
    case Param::kPhaserRate: return &phaserRate.value;
    case Param::kPhaserTempoSync: return &phaserTempoSync.value;
    case Param::kSampleRate: return &sampleRate;
    case Param::kQuantization: return &quantization;
    case Param::kGate: return &gate;
    case Param::kDistortion: return &distortion;
    case Param::kDistortionType: return &distortionType;
    case Param::kDistortionLoudness: return &distortionMode;
    case Param::kDistortionInterpMode: return &curveInterpolation;
    case Param::kDistortionOnOff: return &distortionOnOff;
    case Param::kDynShaper: return &dynShaper;
    case Param::kDynShaperInvert: return &dynShaperInvert;
    case Param::kDynShaperType: return &dynShaperWaveform;
    case Param::kDynShaperMode: return &dynShaperMode;
    case Param::kDynShaperPosNegBoth: return &dynShaperPolarity;
    case Param::kBassAmount: return &eqBass;
    case Param::kMidAmount: return &eqMid;
    case Param::kHighAmount: return &eqHigh;
    case Param::kDumpExpand: return &eqLowHighPass;
    case Param::kBypassFX: return &bypass;
    case Param::kPan: return &pan;
    case Param::kSaturation: return &saturation;
    case Param::kDryWet: return &dryWet;
    case Param::kLimiterLevel: return &limiterLevel.value;
    case Param::kLimiterMode: return &limiterMode.value;
    case Param::kVolume: return &volume.value;
    case Param::kOversampling: return &oversampling.value;
    default: return nullptr;
    }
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
        if (std::memcmp(&a, &b, sizeof a) != 0) return false;
    }
    return true;
}

} // namespace Morvane
