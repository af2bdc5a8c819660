/*
 * Tests ProgramParameters, the values of one program, which are addressed by parameter id through
 * Value, SetValue and ValueAddress. It checks the construction defaults, the mapping from id to
 * field, how out-of-range ids are refused, NaN storage and copy assignment.
 */
#include "parameters/ParameterTable.h"
#include "plugin/program/ProgramParameters.h"

#include <gtest/gtest.h>

#include <cmath>
#include <set>

namespace Morvane {
namespace {

TEST(ProgramParameters, ConstructedWithTheTableDefaults)
{
    const ProgramParameters p;
    for (int id = 0; id < kProgramParameterCount; ++id) EXPECT_EQ(p.Value(id), ParameterDefault(id)) << id;
    // Defaults come from the parameter table, e.g. volume 1.0 and limiter level 0.705; phaserDepth
    // carries fixed texts with id 0.
    EXPECT_EQ(p.limiterLevel.value, 0.705);
    EXPECT_EQ(p.volume.value, 1.0);
    EXPECT_EQ(p.quantization, 1.0);
    EXPECT_EQ(p.phaserDepth.displayName, "Test Parameter");
    EXPECT_EQ(p.phaserDepth.key, "Test");
    EXPECT_EQ(p.phaserDepth.id, 0);
}

TEST(ProgramParameters, EveryEffectIdHasItsOwnFieldAndNoOtherIdHasOne)
{
    ProgramParameters p;
    std::set<const double*> fields;
    for (int id = 0; id < kProgramParameterCount; ++id) {
        // Each id stores id / 100, so 45 distinct addresses prove no two ids share a field, and
        // reading back proves no write overwrote another.
        ASSERT_TRUE(p.SetValue(id, id / 100.0));
        fields.insert(p.ValueAddress(id));
    }
    EXPECT_EQ(fields.size(), 45u);
    for (int id = 0; id < kProgramParameterCount; ++id) EXPECT_EQ(p.Value(id), id / 100.0);

    // Ids outside 0 to 44 read 0, are refused by SetValue, and have no address.
    for (int id : {-1, 45, 62, 63, 1000}) {
        EXPECT_EQ(p.Value(id), 0.0) << id;
        EXPECT_FALSE(p.SetValue(id, 0.5));
        EXPECT_EQ(p.ValueAddress(id), nullptr);
    }
}

TEST(ProgramParameters, FieldsFollowTheirIds)
{
    ProgramParameters p;
    // Some fields are named differently from their ids, e.g. kFilterMode2 maps to filterType2, and
    // some ids address the value member of a composite field.
    EXPECT_EQ(p.ValueAddress(Param::kQuantization), &p.quantization);
    EXPECT_EQ(p.ValueAddress(Param::kSampleRate), &p.sampleRate);
    EXPECT_EQ(p.ValueAddress(Param::kFilterBalance), &p.filterBalance);
    EXPECT_EQ(p.ValueAddress(Param::kFilterMode2), &p.filterType2);
    EXPECT_EQ(p.ValueAddress(Param::kDistortionLoudness), &p.distortionMode);
    EXPECT_EQ(p.ValueAddress(Param::kPhaserTempoSync), &p.phaserTempoSync.value);
    EXPECT_EQ(p.ValueAddress(Param::kLimiterMode), &p.limiterMode.value);
    EXPECT_EQ(p.ValueAddress(Param::kPan), &p.pan);
    EXPECT_EQ(p.ValueAddress(Param::kVolume), &p.volume.value);
    EXPECT_EQ(p.ValueAddress(Param::kOversampling), &p.oversampling.value);
}

TEST(ProgramParameters, NanIsStoredAsZero)
{
    ProgramParameters p;
    // SetValue accepts NaN but stores 0.
    EXPECT_TRUE(p.SetValue(Param::kGate, std::nan("")));
    EXPECT_EQ(p.gate, 0.0);
}

TEST(ProgramParameters, SetDefaultsKeepsTextsAndCopiesAreDeep)
{
    ProgramParameters a;
    a.volume.displayName = "Output Volume";
    a.volume.key = "Volume";
    a.volume.id = 43;
    a.SetValue(Param::kVolume, 0.25);
    // SetDefaults resets values but keeps displayName and id.
    a.SetDefaults();
    EXPECT_EQ(a.volume.value, 1.0);
    EXPECT_EQ(a.volume.displayName, "Output Volume");
    EXPECT_EQ(a.volume.id, 43);

    ProgramParameters b;
    b.SetValue(Param::kGate, 0.5);
    // Assignment copies the texts, and changing the copy's key leaves the source's key unchanged.
    b = a;
    EXPECT_TRUE(b.SameValues(a));
    EXPECT_EQ(b.volume.key, "Volume");
    b.volume.key = "Changed";
    EXPECT_EQ(a.volume.key, "Volume");

    const ProgramParameters& alias = b;
    // Self-assignment must leave b's values and texts intact.
    b = alias;
    EXPECT_EQ(b.volume.key, "Changed");
    b.SetValue(Param::kOversampling, 0.5);
    EXPECT_FALSE(b.SameValues(a));
}

} // namespace
} // namespace Morvane
