/*
 * Builds, once and on first use, the one table of all 63 parameters. The 45 program rows are
 * copied from a constant list in id order, the 18 reserved rows are made by rule, and each row's
 * display precision is derived from its step. All lookups go through that table: by id with a
 * range check, by key with a linear search, and value text with the row's precision. An unknown id
 * yields nullptr, 0 or an empty string; an unknown key yields kUnknownParameterId.
 */
#include "parameters/ParameterTable.h"

#include "dsp/DistortionType.h"
#include "platform/base/Clamp.h"
#include "platform/base/NumberText.h"

#include <array>
#include <cmath>
#include <cstdio>

namespace Morvane {

namespace {

// Step of the three-state selectors (stepCount 2); it never becomes whole when multiplied by 10,
// so their precision is the cap of 6.
constexpr double kThird = 1.0 / 3.0;

// Group names, shown as editor section captions; BypassFX has none.
constexpr const char* kInput = "Input";
constexpr const char* kFilterFx = "Filter FX";
constexpr const char* kModulationFx = "Modulation FX";
constexpr const char* kShaper = "Distortion/Dynamic Shaper";
constexpr const char* kEqualizer = "3-Band Equalizer";
constexpr const char* kOutput = "Output";
constexpr const char* kReservedGroup = "Reserved Group";

// One program parameter as written in the list; the id is its position and the precision is
// derived, so neither is stored.
struct EffectRow {
    const char* key;
    const char* displayName;
    const char* group;
    const char* label;
    double step;
    double defaultValue;
    int stepCount;
};

constexpr int kContinuous = 0;
constexpr int kOnOff = 1;
// A selector of n states has n - 1 steps.
constexpr int kDistortionTypeSteps = kDistortionTypeCount - 1;

// Ids 0 ... 44 in id order.
constexpr EffectRow kEffectRows[kProgramParameterCount] = {
    {"InputVolume", "Input Volume", kInput, "", 0.001, 1.0, kContinuous},
    {"InputDCOffset", "Input DC Offset", kInput, "", 0.001, 0.5, kContinuous},
    {"InputSaturation", "Input Saturation", kInput, "", 0.001, 0.0, kContinuous},
    {"InputMode", "Input Mono/Stereo Mode", kInput, "", 0.2, 0.0, 4},
    {"FilterOnOff", "Filter Unit On/Off", kFilterFx, "", 1.0, 1.0, kOnOff},
    {"FilterInputDrive", "Filter Input Drive", kFilterFx, "", 0.001, 0.0, kContinuous},
    {"FilterType", "Filter 1/2 Balance", kFilterFx, "", 0.001, 0.0, kContinuous},
    {"FilterCutoff", "Filter Cutoff Frequency", kFilterFx, "Hz", 0.001, 1.0, kContinuous},
    {"FilterResonance", "Filter Resonance/Band-Width", kFilterFx, "", 0.001, 0.0, kContinuous},
    {"FilterMode1", "Filter 1 Type", kFilterFx, "", 0.1, 0.0, 9},
    {"FilterMode2", "Filter 2 Type", kFilterFx, "", 0.1, 0.0, 9},
    {"FilterTransition", "Filter FX Transition Speed", kFilterFx, "", kThird, 1.0, 2},
    {"ModulationOnOff", "Modulation Fx Unit On/Off", kModulationFx, "", 1.0, 1.0, kOnOff},
    {"RingModulationAmount", "Ring Modulation Amount", kModulationFx, "", 0.001, 0.0, kContinuous},
    {"RingModulationFrequency", "Ring Modulation Frequency", kModulationFx, "Hz", 0.1, 0.0, kContinuous},
    {"RingModulationWaveForm", "Ring Modulation Waveform", kModulationFx, "", 0.2, 0.0, 4},
    {"PhaserDepth", "Phaser Depth", kModulationFx, "", 0.001, 0.0, kContinuous},
    {"PhaserFeedback", "Phaser Feedback", kModulationFx, "", 0.001, 0.0, kContinuous},
    {"PhaserRate", "Phaser Rate", kModulationFx, "Hz", 0.001, 0.0, kContinuous},
    {"PhaserTempoSync", "Phaser Tempo Sync", kModulationFx, "", 0.1, 0.0, 9},
    {"SampleRate", "Sample-Rate Reduction", kShaper, "", 0.001, 1.0, kContinuous},
    {"Quantization", "Bit-Crash Quantization", kShaper, "", 0.001, 1.0, kContinuous},
    {"Gate", "Noise-Gate Level", kShaper, "", 0.001, 0.0, kContinuous},
    {"Distortion", "Distortion Amount", kShaper, "", 0.001, 0.0, kContinuous},
    {"DistortionType", "Distortion Type", kShaper, "", 0.001, 0.0, kDistortionTypeSteps},
    {"DistortionLoudness", "Distortion Mode", kShaper, "", kThird, 0.5, 2},
    {"DistortionInterpMode", "Distortion Curve Interpolation", kShaper, "", 0.001, 1.0, 2},
    {"DistortionOnOff", "Distortion Unit On/Off", kShaper, "", 1.0, 1.0, kOnOff},
    {"DynShaper", "Dynamic Shaper Amount", kShaper, "", 0.001, 0.0, kContinuous},
    {"DynShaperInvert", "Dynamic Shaper Invert Shape", kShaper, "", 1.0, 0.0, kOnOff},
    {"DynShaperType", "Dynamic Shaper Waveform", kShaper, "", kThird, 0.0, 2},
    {"DynShaperMode", "Dynamic Shaper Mode", kShaper, "", 0.001, 0.0, 3},
    {"DynShaperPosNegBoth", "Dynamic Shaper Polarity", kShaper, "", kThird, 0.0, 2},
    {"BassAmount", "EQ Bass Range", kEqualizer, "", 0.001, 0.5, kContinuous},
    {"MidAmount", "EQ Mid Range", kEqualizer, "", 0.001, 0.5, kContinuous},
    {"HighAmount", "EQ High Range", kEqualizer, "", 0.001, 0.5, kContinuous},
    {"DumpExpand", "EQ Low-Pass/High-Pass Filter", kEqualizer, "", 0.001, 0.5, kContinuous},
    {"BypassFX", "Bypass All Effect Units", "", "", 1.0, 0.0, kOnOff},
    {"Pan", "Output Stereo Panning", kOutput, "", 0.001, 0.5, kContinuous},
    {"Saturation", "Output Saturation", kOutput, "", 0.001, 0.0, kContinuous},
    {"DryWet", "Output Dry/Wet Mix", kOutput, "", 0.001, 1.0, kContinuous},
    {"LimiterLevel", "Output Limiter Level", kOutput, "", 0.001, 0.705, kContinuous},
    {"LimiterMode", "Output Limiter Mode", kOutput, "", 0.25, 1.0, kOnOff},
    {"Volume", "Output Volume", kOutput, "", 0.001, 1.0, kContinuous},
    {"Oversampling", "Oversampling", kOutput, "", 0.001, 0.0, kContinuous},
};

// Three multiplications by 10 make 0.001 whole, so reserved values show three decimals.
constexpr double kReservedStep = 0.001;

struct Table {
    // Value-initialised, then every one of the 63 rows is written by the two loops: 0 ... 44 and
    // 45 ... 62.
    std::array<ParameterInfo, kParameterCount> rows{};
    // The reserved keys and names are made by rule; they live here.
    char reservedKeys[kReservedParameterCount][16]{};
    // The widest text is "Reserved Parameter 17", 21 characters plus the terminator, inside 32;
    // keys such as "Reserved_17" fit in 16. The rows point into these arrays, which live as long
    // as the table.
    char reservedNames[kReservedParameterCount][32]{};

    Table()
    {
        for (int id = 0; id < kProgramParameterCount; ++id) {
            const EffectRow& r = kEffectRows[id];
            // The row's index becomes its id, so the list must stay in Param::Id order; a step of
            // 0.2 gives precision 1, and 0.25 gives 2.
            rows[id] = {id,
                        r.key,
                        r.displayName,
                        r.group,
                        r.label,
                        r.step,
                        r.defaultValue,
                        r.stepCount,
                        DisplayPrecisionOfStep(r.step)};
        }
        for (int n = 0; n < kReservedParameterCount; ++n) {
            std::snprintf(reservedKeys[n], sizeof reservedKeys[n], "Reserved_%02d", n);
            // Precision 2 pads with zeros as %02d does: n = 5 gives "Reserved Parameter 05".
            std::snprintf(reservedNames[n], sizeof reservedNames[n], "Reserved Parameter %2.2d", n);
            // Reserved ids run from 45 to 62, right after the program ids.
            const int id = Param::kFirstReserved + n;
            rows[id] = {id,
                        reservedKeys[n],
                        reservedNames[n],
                        kReservedGroup,
                        "",
                        kReservedStep,
                        0.0,
                        kContinuous,
                        DisplayPrecisionOfStep(kReservedStep)};
        }
    }
};

const Table& TheTable()
{
    // A function-local static is built once, on first call, and its construction is thread-safe;
    // later calls reuse it.
    static const Table table;
    return table;
}

} // namespace

const ParameterInfo* FindParameterInfo(int id)
{
    // Bounds 0 ... 62; anything else, negative included, has no row.
    if (id < 0 || id >= kParameterCount) return nullptr;
    return &TheTable().rows[static_cast<std::size_t>(id)];
}

int ParameterStepCount(int id)
{
    const ParameterInfo* info = FindParameterInfo(id);
    return info ? info->stepCount : 0;
}

double ParameterDefault(int id)
{
    const ParameterInfo* info = FindParameterInfo(id);
    return info ? info->defaultValue : 0.0;
}

int ParameterIdOfKey(std::string_view key)
{
    // Compares against every row, reserved ones included, so "Reserved_03" yields 48; the first
    // exact match wins.
    for (const ParameterInfo& info : TheTable().rows) {
        if (key == info.key) return info.id;
    }
    // 63 is one past the last id, so it never names a row.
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
    // Formats with the row's own precision, so a continuous value shows three decimals and an
    // on/off switch none.
    return info ? FormatValueWithDecimals(value, info->displayPrecision) : std::string();
}

} // namespace Morvane
