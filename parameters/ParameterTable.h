#pragma once

#include <cstddef>
#include <string>
#include <string_view>

namespace Morvane {

// The 63 host parameters. Plain data: no dependency on the plug-in framework,
// so the plug-in, its program files and the editor all read the same table.
namespace Param {
enum Id : int {
    kInputVolume = 0,
    kInputDCOffset = 1,
    kInputSaturation = 2,
    kInputMode = 3,
    kFilterOnOff = 4,
    kFilterInputDrive = 5,
    kFilterBalance = 6, // program file key "FilterType"
    kFilterCutoff = 7,
    kFilterResonance = 8,
    kFilterMode1 = 9,
    kFilterMode2 = 10,
    kFilterTransition = 11,
    kModulationOnOff = 12,
    kRingModulationAmount = 13,
    kRingModulationFrequency = 14,
    kRingModulationWaveForm = 15,
    kPhaserDepth = 16,
    kPhaserFeedback = 17,
    kPhaserRate = 18,
    kPhaserTempoSync = 19,
    kSampleRate = 20,
    kQuantization = 21,
    kGate = 22,
    kDistortion = 23,
    kDistortionType = 24,
    kDistortionLoudness = 25,
    kDistortionInterpMode = 26,
    kDistortionOnOff = 27,
    kDynShaper = 28,
    kDynShaperInvert = 29,
    kDynShaperType = 30,
    kDynShaperMode = 31,
    kDynShaperPosNegBoth = 32,
    kBassAmount = 33,
    kMidAmount = 34,
    kHighAmount = 35,
    kDumpExpand = 36,
    kBypassFX = 37,
    kPan = 38,
    kSaturation = 39,
    kDryWet = 40,
    kLimiterLevel = 41,
    kLimiterMode = 42,
    kVolume = 43,
    kOversampling = 44,
    kFirstReserved = 45, // 45 ... 62: declared for a fixed count, read by no unit
    // The reserved id that refreshes the curve previews in the VST 3 module.
    kPreviewRefresh = 55,
};
} // namespace Param

inline constexpr int kParameterCount = 63;
// Ids 0 ... 44 are kept by programs; the reserved ids are not.
inline constexpr int kProgramParameterCount = 45;
inline constexpr int kReservedParameterCount = 18;
// What a key that names no parameter maps to.
inline constexpr int kUnknownParameterId = 63;

// The same for every id: minimum 0, maximum 1, linear shape, no rounding to
// the step, no list of value texts.
inline constexpr double kParameterMinimum = 0.0;
inline constexpr double kParameterMaximum = 1.0;
inline constexpr double kParameterShape = 1.0;

struct ParameterInfo {
    int id;
    const char* key;         // program file key, e.g. "InputVolume"
    const char* displayName; // what the host shows, e.g. "Input Volume"
    const char* group;       // editor section caption; "" for BypassFX
    const char* label;       // unit label: "Hz" or ""
    double step;
    double defaultValue;
    int stepCount;        // see ParameterStepCount
    int displayPrecision; // decimals of the value text, from the step
};

// nullptr for an id outside 0 ... 62.
const ParameterInfo* FindParameterInfo(int id);
// The steps between the states the units decode from an id's value: 1 for
// an on/off switch, n - 1 for a selector of n states, 0 for a continuous
// value (and for an id outside 0 ... 62).
int ParameterStepCount(int id);
// 0 for an id outside 0 ... 62.
double ParameterDefault(int id);
// kUnknownParameterId when no key matches (exact, case-sensitive).
int ParameterIdOfKey(std::string_view key);

// Multiplications by 10 that make the step whole, at most 6.
int DisplayPrecisionOfStep(double step);

// The value text: the number with `displayPrecision` decimals; with none, the
// whole part (0.6 gives "0"). C locale; NaN reads as 0. Bounded like snprintf.
std::size_t FormatParameterValue(char* out, std::size_t outSize, double value, int displayPrecision);
// The value text of the id (its own precision); "" for an unknown id.
std::string ParameterValueText(int id, double value);

} // namespace Morvane
