/*
 * Builds one static table of parameter descriptions on first use and answers lookups by id or key
 * from it. The first kProgramParameterCount rows come from kEffectRows in id order. The remaining
 * rows are reserved parameters whose keys and names are generated and stored inside the table
 * itself. Each row's display precision is derived from its step through DecimalsOfStep, and value
 * text uses that precision. Step counts for discrete parameters come from a separate switch, not
 * from the step column.
 */
#include "plugin/ParameterTable.h"

#include "dsp/DistortionType.h"
#include "platform/base/Clamp.h"
#include "platform/base/NumberText.h"

#include <array>
#include <cmath>
#include <cstdio>

namespace Morvane {

namespace {

constexpr double kThird = 1.0 / 3.0;

constexpr const char* kInput = "Input";
constexpr const char* kFilterFx = "Filter FX";
constexpr const char* kModulationFx = "Modulation FX";
constexpr const char* kShaper = "Distortion/Dynamic Shaper";
constexpr const char* kEqualizer = "3-Band Equalizer";
constexpr const char* kOutput = "Output";
constexpr const char* kReservedGroup = "Reserved Group";

// Each row holds the host-visible key, the display name, the group, the unit label, the step and
// the default value of one effect parameter.
struct EffectRow {
    const char* key;
    const char* displayName;
    const char* group;
    const char* label;
    double step;
    double defaultValue;
};

// Ids 0 ... 44 in id order.
constexpr EffectRow kEffectRows[kProgramParameterCount] = {
    {"InputVolume", "Input Volume", kInput, "", 0.001, 1.0},
    {"InputDCOffset", "Input DC Offset", kInput, "", 0.001, 0.5},
    {"InputSaturation", "Input Saturation", kInput, "", 0.001, 0.0},
    {"InputMode", "Input Mono/Stereo Mode", kInput, "", 0.2, 0.0},
    {"FilterOnOff", "Filter Unit On/Off", kFilterFx, "", 1.0, 1.0},
    {"FilterInputDrive", "Filter Input Drive", kFilterFx, "", 0.001, 0.0},
    {"FilterType", "Filter 1/2 Balance", kFilterFx, "", 0.001, 0.0},
    {"FilterCutoff", "Filter Cutoff Frequency", kFilterFx, "Hz", 0.001, 1.0},
    {"FilterResonance", "Filter Resonance/Band-Width", kFilterFx, "", 0.001, 0.0},
    {"FilterMode1", "Filter 1 Type", kFilterFx, "", 0.1, 0.0},
    {"FilterMode2", "Filter 2 Type", kFilterFx, "", 0.1, 0.0},
    {"FilterTransition", "Filter FX Transition Speed", kFilterFx, "", kThird, 1.0},
    {"ModulationOnOff", "Modulation Fx Unit On/Off", kModulationFx, "", 1.0, 1.0},
    {"RingModulationAmount", "Ring Modulation Amount", kModulationFx, "", 0.001, 0.0},
    {"RingModulationFrequency", "Ring Modulation Frequency", kModulationFx, "Hz", 0.1, 0.0},
    {"RingModulationWaveForm", "Ring Modulation Waveform", kModulationFx, "", 0.2, 0.0},
    {"PhaserDepth", "Phaser Depth", kModulationFx, "", 0.001, 0.0},
    {"PhaserFeedback", "Phaser Feedback", kModulationFx, "", 0.001, 0.0},
    {"PhaserRate", "Phaser Rate", kModulationFx, "Hz", 0.001, 0.0},
    {"PhaserTempoSync", "Phaser Tempo Sync", kModulationFx, "", 0.1, 0.0},
    {"SampleRate", "Sample-Rate Reduction", kShaper, "", 0.001, 1.0},
    {"Quantization", "Bit-Crash Quantization", kShaper, "", 0.001, 1.0},
    {"Gate", "Noise-Gate Level", kShaper, "", 0.001, 0.0},
    {"Distortion", "Distortion Amount", kShaper, "", 0.001, 0.0},
    {"DistortionType", "Distortion Type", kShaper, "", 0.001, 0.0},
    {"DistortionLoudness", "Distortion Mode", kShaper, "", kThird, 0.5},
    {"DistortionInterpMode", "Distortion Curve Interpolation", kShaper, "", 0.001, 1.0},
    {"DistortionOnOff", "Distortion Unit On/Off", kShaper, "", 1.0, 1.0},
    {"DynShaper", "Dynamic Shaper Amount", kShaper, "", 0.001, 0.0},
    {"DynShaperInvert", "Dynamic Shaper Invert Shape", kShaper, "", 1.0, 0.0},
    {"DynShaperType", "Dynamic Shaper Waveform", kShaper, "", kThird, 0.0},
    {"DynShaperMode", "Dynamic Shaper Mode", kShaper, "", 0.001, 0.0},
    {"DynShaperPosNegBoth", "Dynamic Shaper Polarity", kShaper, "", kThird, 0.0},
    {"BassAmount", "EQ Bass Range", kEqualizer, "", 0.001, 0.5},
    {"MidAmount", "EQ Mid Range", kEqualizer, "", 0.001, 0.5},
    {"HighAmount", "EQ High Range", kEqualizer, "", 0.001, 0.5},
    {"DumpExpand", "EQ Low-Pass/High-Pass Filter", kEqualizer, "", 0.001, 0.5},
    {"BypassFX", "Bypass All Effect Units", "", "", 1.0, 0.0},
    {"Pan", "Output Stereo Panning", kOutput, "", 0.001, 0.5},
    {"Saturation", "Output Saturation", kOutput, "", 0.001, 0.0},
    {"DryWet", "Output Dry/Wet Mix", kOutput, "", 0.001, 1.0},
    {"LimiterLevel", "Output Limiter Level", kOutput, "", 0.001, 0.705},
    {"LimiterMode", "Output Limiter Mode", kOutput, "", 0.25, 1.0},
    {"Volume", "Output Volume", kOutput, "", 0.001, 1.0},
    {"Oversampling", "Oversampling", kOutput, "", 0.001, 0.0},
};

constexpr double kReservedStep = 0.001;

// rows point into reservedKeys and reservedNames, so those buffers must live as long as rows; as
// members of the one static table, they do.
struct Table {
    std::array<ParameterInfo, kParameterCount> rows{};
    // The reserved keys and names are made by rule; they live here.
    char reservedKeys[kReservedParameterCount][16]{};
    char reservedNames[kReservedParameterCount][32]{};

    Table()
    {
        // Each row's id equals its index, which lets FindParameterInfo index rows directly.
        for (int id = 0; id < kProgramParameterCount; ++id) {
            const EffectRow& r = kEffectRows[id];
            rows[id] = {id, r.key, r.displayName, r.group, r.label, r.step, r.defaultValue,
                        DisplayPrecisionOfStep(r.step)};
        }
        for (int n = 0; n < kReservedParameterCount; ++n) {
            // Example: n = 3 gives the key Reserved_03 and the name Reserved Parameter 03; %2.2d
            // pads to two digits just as %02d does.
            std::snprintf(reservedKeys[n], sizeof reservedKeys[n], "Reserved_%02d", n);
            std::snprintf(reservedNames[n], sizeof reservedNames[n], "Reserved Parameter %2.2d", n);
            // Reserved rows follow from Param::kFirstReserved + n, all in one group, with an empty
            // label, step 0.001 and default 0.
            const int id = Param::kFirstReserved + n;
            rows[id] = {id, reservedKeys[n], reservedNames[n], kReservedGroup, "", kReservedStep, 0.0,
                        DisplayPrecisionOfStep(kReservedStep)};
        }
    }
};

const Table& TheTable()
{
    // The table is built once, on the first call; C++ initializes a function-local static only
    // once, even with concurrent callers.
    static const Table table;
    return table;
}

} // namespace

const ParameterInfo* FindParameterInfo(int id)
{
    // Ids outside 0 to kParameterCount - 1 give nullptr instead of indexing past the array.
    if (id < 0 || id >= kParameterCount) return nullptr;
    return &TheTable().rows[static_cast<std::size_t>(id)];
}

int ParameterStepCount(int id)
{
    // Returns the number of steps for a discrete parameter and 0 for a continuous one. Positions
    // are steps plus one, so each on/off switch here has two positions.
    switch (id) {
    case Param::kFilterOnOff:
    case Param::kModulationOnOff:
    case Param::kDistortionOnOff:
    case Param::kDynShaperInvert:
    case Param::kBypassFX:
    case Param::kLimiterMode: return 1;
    case Param::kFilterTransition:
    case Param::kDistortionLoudness:
    case Param::kDistortionInterpMode:
    case Param::kDynShaperType:
    case Param::kDynShaperPosNegBoth: return 2;
    case Param::kDynShaperMode: return 3;
    case Param::kInputMode:
    case Param::kRingModulationWaveForm: return 4;
    case Param::kFilterMode1:
    case Param::kFilterMode2:
    case Param::kPhaserTempoSync: return 9;
    // Each distortion type is one position, so the step count is the type count minus one.
    case Param::kDistortionType: return kDistortionTypeCount - 1;
    default: return 0;
    }
}

double ParameterDefault(int id)
{
    const ParameterInfo* info = FindParameterInfo(id);
    // An unknown id falls back to 0.0.
    return info ? info->defaultValue : 0.0;
}

int ParameterIdOfKey(std::string_view key)
{
    // This is a linear search over every row, reserved ones included, with an exact,
    // case-sensitive match. A key that is not found gives kUnknownParameterId.
    for (const ParameterInfo& info : TheTable().rows) {
        if (key == info.key) return info.id;
    }
    return kUnknownParameterId;
}

int DisplayPrecisionOfStep(double step)
{
    return DecimalsOfStep(step);
}

std::size_t FormatParameterValue(char* out, std::size_t outSize, double value, int displayPrecision)
{
    return FormatValueWithDecimals(out, outSize, value, displayPrecision);
}

std::string ParameterValueText(int id, double value)
{
    const ParameterInfo* info = FindParameterInfo(id);
    // An unknown id gives an empty string; otherwise the value is formatted with the row's
    // precision.
    return info ? FormatValueWithDecimals(value, info->displayPrecision) : std::string();
}

} // namespace Morvane
