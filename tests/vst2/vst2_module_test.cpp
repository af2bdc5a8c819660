/*
 * Checks the VST 2 module as a host first meets it. The shared object must export exactly two
 * symbols, found by running nm on it. Each entry point must return an effect record with the
 * expected fields and all-zero reserved bytes. Instances must keep separate parameter state, and
 * eight threads must be able to create instances at the same moment.
 */
#include "Vst2Fixture.h"

#include <atomic>
#include <cstdio>
#include <set>
#include <string>
#include <thread>
#include <vector>

namespace SkarnTest {
namespace {

using ModuleTest = Vst2ModuleTest;

// Reads nm's dynamic, defined-only listing through a pipe and keeps the third field of each line
// that has three fields; if the pipe cannot be opened, the empty set it returns makes the export
// test fail.
std::set<std::string> ExportedSymbols(const char* file)
{
    std::set<std::string> names;
    const std::string command = std::string("nm -D --defined-only '") + file + "'";
    FILE* pipe = ::popen(command.c_str(), "r");
    if (!pipe) return names;
    char line[1024];
    while (std::fgets(line, sizeof line, pipe)) {
        char address[64], type[8], name[900];
        // The widths 63, 7 and 899 leave room for each array's terminator, and fgets hands over at
        // most 1023 characters per line.
        if (std::sscanf(line, "%63s %7s %899s", address, type, name) == 3) names.insert(name);
    }
    ::pclose(pipe);
    return names;
}

TEST_F(ModuleTest, ExportsOnlyItsTwoEntries)
{
    // Both names must be present and nothing else may be exported, so any extra symbol fails the
    // comparison.
    EXPECT_EQ(ExportedSymbols(SKARN_VST2_MODULE_FILE), (std::set<std::string>{"VSTPluginMain", "main"}));
    EXPECT_NE(module->PluginMain(), nullptr);
    EXPECT_NE(module->Main(), nullptr);
}

// The record a host receives, field by field, and the interface's reserved
// bytes after it.
TEST_F(ModuleTest, EffectRecordFields)
{
    // Each entry point builds its own instance, so both are held to the same record.
    for (auto entry : {module->PluginMain(), module->Main()}) {
        Vst2Plugin plugin(*module, entry);
        const AEffect* e = plugin.Effect();
        ASSERT_NE(e, nullptr);
        EXPECT_EQ(e->magic, 0x56737450);
        EXPECT_EQ(e->numPrograms, 100);
        EXPECT_EQ(e->numParams, 63);
        EXPECT_EQ(e->numInputs, 2);
        EXPECT_EQ(e->numOutputs, 2);
        // Editor, mono, replacing, program chunks, double replacing.
        EXPECT_EQ(e->flags, 0x1039);
        EXPECT_EQ(e->uniqueID, 0x536B4678); // "SkFx"
        EXPECT_EQ(e->version, 10701);
        EXPECT_EQ(e->float1, 1.0f);
        EXPECT_EQ(e->initialDelay, 0);
        EXPECT_NE(e->dispatcher, nullptr);
        EXPECT_NE(e->process, nullptr);
        EXPECT_NE(e->setParameter, nullptr);
        EXPECT_NE(e->getParameter, nullptr);
        EXPECT_NE(e->processReplacing, nullptr);
        EXPECT_NE(e->processDoubleReplacing, nullptr);
        // The module must leave this field alone; the expected value is the wrapper's own address.
        EXPECT_EQ(e->user, &plugin) << "the host's field stays the host's";
        // The module's fuller record reaches the 56 reserved bytes, and each of them must be zero.
        const auto* full = reinterpret_cast<const Vst2::EffectRecord*>(e);
        EXPECT_EQ(std::vector<char>(full->future, full->future + 56), std::vector<char>(56, 0));
    }
}

TEST_F(ModuleTest, InstancesAreIndependent)
{
    auto a = NewPlugin();
    auto b = NewPlugin();
    ASSERT_NE(a->Effect(), b->Effect());
    a->SetParameter(43, 0.25f);
    EXPECT_FLOAT_EQ(a->GetParameter(43), 0.25f);
    // The test relies on the second instance's own value of parameter 43 differing from 0.25.
    EXPECT_NE(b->GetParameter(43), 0.25f);
}

TEST_F(ModuleTest, EightThreadsCreateInstancesAtOnce)
{
    constexpr int kThreads = 8;
    constexpr int kEach = 3;
    std::atomic<int> ready{0};
    std::atomic<int> good{0};
    std::vector<std::thread> threads;
    for (int t = 0; t < kThreads; ++t) {
        threads.emplace_back([&, t] {
            ready.fetch_add(1);
            while (ready.load() < kThreads) std::this_thread::yield();
            for (int i = 0; i < kEach; ++i) {
                Vst2Plugin plugin(*module);
                // A failed instance is skipped rather than asserted, so it shows up as a shortfall
                // in good, which must reach 8 × 3 = 24.
                if (!plugin.Effect() || plugin.Effect()->numParams != 63) continue;
                plugin.SetParameter(0, 0.01f * static_cast<float>(t));
                // The value must round-trip exactly; thread 3, for example, writes and reads back
                // 0.03f.
                if (plugin.GetParameter(0) == 0.01f * static_cast<float>(t)) good.fetch_add(1);
            }
        });
    }
    for (auto& thread : threads) thread.join();
    EXPECT_EQ(good.load(), kThreads * kEach);
}

} // namespace
} // namespace SkarnTest
