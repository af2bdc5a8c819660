/*
 * Checks the Morvane parameter table directly, with no plugin host involved: lookup by id and by
 * key, the texts of sample rows, the naming rule of the reserved rows, the display precision each
 * step gives, and how values are formatted as text. Ids outside 0 to kParameterCount - 1 find no
 * row, and their default is 0.
 */
#include "parameters/ParameterTable.h"

#include <gtest/gtest.h>

#include <cmath>
#include <set>
#include <string>

namespace Morvane {
namespace {

TEST(ParameterTable, HoldsSixtyThreeParametersWithUniqueKeys)
{
    std::set<std::string> keys;
    std::set<std::string> names;
    for (int id = 0; id < kParameterCount; ++id) {
        const ParameterInfo* info = FindParameterInfo(id);
        ASSERT_NE(info, nullptr) << id;
        EXPECT_EQ(info->id, id);
        keys.insert(info->key);
        names.insert(info->displayName);
        EXPECT_EQ(ParameterIdOfKey(info->key), id) << info->key;
    }
    EXPECT_EQ(keys.size(), 63u);
    EXPECT_EQ(names.size(), 63u);
    EXPECT_EQ(FindParameterInfo(-1), nullptr);
    EXPECT_EQ(FindParameterInfo(63), nullptr);
    EXPECT_EQ(ParameterDefault(63), 0.0);
    EXPECT_EQ(ParameterDefault(-5), 0.0);
}

TEST(ParameterTable, UnknownKeysMapToSixtyThree)
{
    // Keys match exactly and case-sensitively: changed case, added spaces, a reserved index past
    // 17, another table's name or the empty string all give kUnknownParameterId.
    for (const char* key : {"", "gate", "Gat", "Gate ", " Gate", "Reserved_18", "Name", "DistortionCurveData"}) {
        EXPECT_EQ(ParameterIdOfKey(key), kUnknownParameterId) << key;
    }
}

struct Row {
    int id;
    const char* key;
    const char* displayName;
    const char* group;
    const char* label;
    double step;
    double defaultValue;
};

TEST(ParameterTable, RowsAsDeclared)
{
    // Keys and display names are checked separately because they can disagree, as with FilterType,
    // shown as Filter 1/2 Balance.
    const Row rows[] = {
        {0, "InputVolume", "Input Volume", "Input", "", 0.001, 1.0},
        {3, "InputMode", "Input Mono/Stereo Mode", "Input", "", 0.2, 0.0},
        {6, "FilterType", "Filter 1/2 Balance", "Filter FX", "", 0.001, 0.0},
        {7, "FilterCutoff", "Filter Cutoff Frequency", "Filter FX", "Hz", 0.001, 1.0},
        {11, "FilterTransition", "Filter FX Transition Speed", "Filter FX", "", 1.0 / 3.0, 1.0},
        {12, "ModulationOnOff", "Modulation Fx Unit On/Off", "Modulation FX", "", 1.0, 1.0},
        {14, "RingModulationFrequency", "Ring Modulation Frequency", "Modulation FX", "Hz", 0.1, 0.0},
        {18, "PhaserRate", "Phaser Rate", "Modulation FX", "Hz", 0.001, 0.0},
        {20, "SampleRate", "Sample-Rate Reduction", "Distortion/Dynamic Shaper", "", 0.001, 1.0},
        {25, "DistortionLoudness", "Distortion Mode", "Distortion/Dynamic Shaper", "", 1.0 / 3.0, 0.5},
        {36, "DumpExpand", "EQ Low-Pass/High-Pass Filter", "3-Band Equalizer", "", 0.001, 0.5},
        {37, "BypassFX", "Bypass All Effect Units", "", "", 1.0, 0.0},
        {41, "LimiterLevel", "Output Limiter Level", "Output", "", 0.001, 0.705},
        {42, "LimiterMode", "Output Limiter Mode", "Output", "", 0.25, 1.0},
        {43, "Volume", "Output Volume", "Output", "", 0.001, 1.0},
        {44, "Oversampling", "Oversampling", "Output", "", 0.001, 0.0},
        {45, "Reserved_00", "Reserved Parameter 00", "Reserved Group", "", 0.001, 0.0},
        {53, "Reserved_08", "Reserved Parameter 08", "Reserved Group", "", 0.001, 0.0},
        {62, "Reserved_17", "Reserved Parameter 17", "Reserved Group", "", 0.001, 0.0},
    };
    for (const Row& r : rows) {
        const ParameterInfo* info = FindParameterInfo(r.id);
        ASSERT_NE(info, nullptr);
        EXPECT_STREQ(info->key, r.key);
        EXPECT_STREQ(info->displayName, r.displayName);
        EXPECT_STREQ(info->group, r.group) << r.id;
        EXPECT_STREQ(info->label, r.label) << r.id;
        EXPECT_EQ(info->step, r.step) << r.id; // one third is the nearest double, not a decimal
        EXPECT_EQ(info->defaultValue, r.defaultValue) << r.id;
    }
}

TEST(ParameterTable, ReservedParametersFollowTheirRule)
{
    // Reserved rows start at Param::kFirstReserved and are numbered from 00 with two digits, so
    // the fifth one has the key Reserved_04.
    for (int n = 0; n < kReservedParameterCount; ++n) {
        const ParameterInfo* info = FindParameterInfo(Param::kFirstReserved + n);
        char key[32];
        char name[40];
        std::snprintf(key, sizeof key, "Reserved_%02d", n);
        std::snprintf(name, sizeof name, "Reserved Parameter %02d", n);
        EXPECT_STREQ(info->key, key);
        EXPECT_STREQ(info->displayName, name);
        EXPECT_STREQ(info->group, "Reserved Group");
        EXPECT_EQ(info->defaultValue, 0.0);
    }
}

TEST(ParameterTable, DisplayPrecisionFollowsTheStep)
{
    for (int id = 0; id < kParameterCount; ++id) {
        // The step gives the precision: one-third steps need six decimals, 0.25 two, 0.2 or 0.1
        // one, 1.0 none, and the usual 0.001 three.
        int expected = 3;
        switch (id) {
        case 11:
        case 25:
        case 30:
        case 32: expected = 6; break;
        case 42: expected = 2; break;
        case 3:
        case 9:
        case 10:
        case 14:
        case 15:
        case 19: expected = 1; break;
        case 4:
        case 12:
        case 27:
        case 29:
        case 37: expected = 0; break;
        default: break;
        }
        EXPECT_EQ(FindParameterInfo(id)->displayPrecision, expected) << id;
    }
    // A tiny step like 1e-9 is capped at six decimals, and a NaN step falls back to zero.
    EXPECT_EQ(DisplayPrecisionOfStep(0.25), 2);
    EXPECT_EQ(DisplayPrecisionOfStep(1e-9), 6);
    EXPECT_EQ(DisplayPrecisionOfStep(std::nan("")), 0);
}

TEST(ParameterTable, ValueTextShowsTheStepDecimalsUnrounded)
{
    struct Case {
        int id;
        double value;
        const char* text;
    } cases[] = {
        {4, 0.6, "0"},
        {4, 1.0, "1"},
        {37, 0.999, "0"},
        {41, 0.705, "0.705"},
        {11, 1.0 / 3.0, "0.333333"},
        {42, 0.37, "0.37"},
        {9, 0.45, "0.5"},
        {0, std::nan(""), "0.000"},
        {62, 0.25, "0.250"},
        {63, 0.5, ""},
    };
    // The unknown id 63 gives an empty text, and a NaN value shows as zero at the row's precision.
    for (const Case& c : cases) EXPECT_EQ(ParameterValueText(c.id, c.value), c.text) << c.id << " " << c.value;

    // Four bytes hold three characters and the terminator, so the text is cut to 0.7; the call
    // still returns 5, the length 0.705 needs, as snprintf does.
    char small[4];
    EXPECT_EQ(FormatParameterValue(small, sizeof small, 0.705, 3), 5u);
    EXPECT_STREQ(small, "0.7");
}

} // namespace
} // namespace Morvane
