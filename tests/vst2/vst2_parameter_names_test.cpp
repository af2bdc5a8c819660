// Parameter names as hosts that keep settings by name see them: whole,
// distinct, and enough to save and restore an instance with.
#include "PluginState.h"
#include "Vst2Fixture.h"

#include <cctype>
#include <map>
#include <set>
#include <string>
#include <vector>

namespace SkarnTest {
namespace {

// Once id 44 is reached, the set of names must hold exactly this many entries.
constexpr int kRealParameters = 45;

using ParameterNamesTest = Vst2ModuleTest;

// Asks for the parameter's properties and returns the label up to its first NUL, or the whole
// field if it has none; returns empty when the call does not answer 1, so the comparison in the
// name test fails.
std::string FullName(Vst2Plugin& plugin, int id)
{
    Vst2::ParameterProperties properties{};
    if (plugin.Dispatch(Vst2::kEffGetParameterProperties, id, 0, &properties) != 1) return {};
    return std::string(properties.label, ::strnlen(properties.label, sizeof properties.label));
}

// The cast to unsigned char keeps isalpha and isprint defined for bytes above 127.
bool ReadsAsText(const std::string& text)
{
    if (text.empty() || !std::isalpha(static_cast<unsigned char>(text[0]))) return false;
    for (char c : text) {
        if (!std::isprint(static_cast<unsigned char>(c))) return false;
    }
    return true;
}

TEST_F(ParameterNamesTest, EveryNameIsWholeAndDistinct)
{
    auto plugin = NewPlugin();
    std::set<std::string> names;
    for (int id = 0; id < plugin->Effect()->numParams; ++id) {
        const std::string name = plugin->GetString(effGetParamName, id, Vst2::kParamNameBytes);
        EXPECT_EQ(name, FullName(*plugin, id)) << id;
        EXPECT_TRUE(ReadsAsText(name)) << id << " '" << name << "'";
        // A host that shows only the interface's 8 bytes still shows words.
        EXPECT_TRUE(ReadsAsText(name.substr(0, 7))) << id << " '" << name << "'";
        EXPECT_TRUE(names.insert(name).second) << id << " '" << name << "' is not distinct";
        if (id + 1 == kRealParameters) {
            EXPECT_EQ(names.size(), static_cast<std::size_t>(kRealParameters));
        }
    }
}

// What a host that keeps parameters by name stores of an instance: the
// program it runs and every parameter's value under its name.
struct SavedByName {
    VstIntPtr program = 0;
    std::map<std::string, float> values;
};

// Values are keyed by name, so duplicate names would collapse into one entry; the size check
// against numParams in the factory test catches that.
SavedByName SaveByName(Vst2Plugin& plugin)
{
    SavedByName saved;
    saved.program = plugin.Dispatch(effGetProgram);
    for (int id = 0; id < plugin.Effect()->numParams; ++id) {
        saved.values[plugin.GetString(effGetParamName, id, Vst2::kParamNameBytes)] = plugin.GetParameter(id);
    }
    return saved;
}

// The program is set first so that the saved values then overwrite whatever that program loaded;
// reversing the order would lose them. A name the restoring instance does not know fails the
// assertion and ends the restore.
void RestoreByName(Vst2Plugin& plugin, const SavedByName& saved)
{
    plugin.Dispatch(effSetProgram, 0, saved.program);
    std::map<std::string, int> idOf;
    for (int id = 0; id < plugin.Effect()->numParams; ++id) {
        idOf[plugin.GetString(effGetParamName, id, Vst2::kParamNameBytes)] = id;
    }
    for (const auto& [name, value] : saved.values) {
        const auto found = idOf.find(name);
        ASSERT_NE(found, idOf.end()) << name;
        plugin.SetParameter(found->second, value);
    }
}

// For each of the 100 programs, a fresh instance restored by name must yield byte for byte the
// chunk that GetChunk(true) returns from the source instance.
TEST_F(ParameterNamesTest, SavingAndRestoringByNameReproducesEveryFactoryProgram)
{
    auto reference = NewPlugin();
    const int programs = reference->Effect()->numPrograms;
    ASSERT_EQ(programs, 100);
    for (int program = 0; program < programs; ++program) {
        SCOPED_TRACE(program);
        auto source = NewPlugin();
        source->Dispatch(effSetProgram, 0, program);
        const SavedByName saved = SaveByName(*source);
        ASSERT_EQ(saved.values.size(), static_cast<std::size_t>(source->Effect()->numParams));
        const std::vector<std::uint8_t> bank = source->GetChunk(true);

        auto restored = NewPlugin();
        RestoreByName(*restored, saved);
        const std::vector<std::uint8_t> again = restored->GetChunk(true);
        // FirstDifference gives the first byte where the two chunks disagree.
        ASSERT_EQ(again, bank) << "first difference at byte " << FirstDifference(again, bank);
    }
}

} // namespace
} // namespace SkarnTest
