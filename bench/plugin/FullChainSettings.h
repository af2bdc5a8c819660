#pragma once

#include "parameters/ParameterTable.h"

#include <utility>

namespace SkarnBench {

// Parameter values that switch every unit of the chain on and make each do
// work: the input stage, both filters, the ring modulator and phaser, the
// whole distortion section, the equalizer and sweep, pan, mix, the output
// saturator and the limiter.
inline constexpr std::pair<int, double> kEveryUnitOn[] = {
    {Morvane::Param::kInputVolume, 0.8},
    {Morvane::Param::kInputDCOffset, 0.6},
    {Morvane::Param::kInputSaturation, 0.4},
    {Morvane::Param::kFilterOnOff, 1.0},
    {Morvane::Param::kFilterInputDrive, 0.3},
    {Morvane::Param::kFilterBalance, 0.5},
    {Morvane::Param::kFilterCutoff, 0.6},
    {Morvane::Param::kFilterResonance, 0.4},
    {Morvane::Param::kFilterMode1, 1.0 / 9.0},
    {Morvane::Param::kFilterMode2, 4.0 / 9.0},
    {Morvane::Param::kModulationOnOff, 1.0},
    {Morvane::Param::kRingModulationAmount, 0.5},
    {Morvane::Param::kRingModulationFrequency, 0.2},
    {Morvane::Param::kRingModulationWaveForm, 0.5},
    {Morvane::Param::kPhaserDepth, 0.6},
    {Morvane::Param::kPhaserFeedback, 0.5},
    {Morvane::Param::kPhaserRate, 0.2},
    {Morvane::Param::kSampleRate, 0.7},
    {Morvane::Param::kQuantization, 0.8},
    {Morvane::Param::kGate, 0.1},
    {Morvane::Param::kDistortion, 0.6},
    {Morvane::Param::kDistortionType, 7.0 / 41.0},
    {Morvane::Param::kDistortionOnOff, 1.0},
    {Morvane::Param::kDynShaper, 0.5},
    {Morvane::Param::kBassAmount, 0.7},
    {Morvane::Param::kMidAmount, 0.4},
    {Morvane::Param::kHighAmount, 0.6},
    {Morvane::Param::kDumpExpand, 0.3},
    {Morvane::Param::kBypassFX, 0.0},
    {Morvane::Param::kPan, 0.4},
    {Morvane::Param::kSaturation, 0.5},
    {Morvane::Param::kDryWet, 0.8},
    {Morvane::Param::kLimiterLevel, 0.6},
    {Morvane::Param::kLimiterMode, 1.0},
    {Morvane::Param::kVolume, 0.9},
};

} // namespace SkarnBench
