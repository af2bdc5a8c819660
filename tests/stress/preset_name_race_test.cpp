// Program names read by the host and the editor while another thread renames
// the program: every read must see one whole name, never a mix of two.
//
// Built in every build; under ThreadSanitizer (make test-tsan) an unguarded
// read of a name being written ends the run. In the other builds the test
// sees torn names when they happen.
#include "StressHost.h"

#include "plugin/SkarnFx.h"

#include "pluginterfaces/vst/ivstunits.h"

#include <gtest/gtest.h>

#include <atomic>
#include <string>
#include <thread>
#include <vector>

using namespace SkarnStress;
using namespace Steinberg;
using namespace Steinberg::Vst;

namespace {

constexpr int kRenames = 20000;

// Two names of the same length, so a torn read cannot pass for either.
const std::string kNameA(200, 'a');
const std::string kNameB(200, 'b');

bool WholeName(const std::string& name, const std::string& prefix = "")
{
    return name == prefix + kNameA || name == prefix + kNameB;
}

std::string Narrow(const String128 wide)
{
    std::string out;
    for (int i = 0; i < 128 && wide[i]; ++i) out.push_back(static_cast<char>(wide[i]));
    return out;
}

TEST(PresetNameRace, NamesReadWhileRenamedAreWhole)
{
    StressPlugin plugin;
    SkarnFx& fx = plugin.Instance();
    IUnitInfo* units = nullptr;
    ASSERT_EQ(plugin.Controller().queryInterface(IUnitInfo::iid, reinterpret_cast<void**>(&units)), kResultOk);
    ASSERT_NE(units, nullptr);
    ProgramListInfo list{};
    ASSERT_EQ(units->getProgramListInfo(0, list), kResultOk);

    fx.ModifyCurrentPreset(kNameA.c_str());
    const int current = fx.GetCurrentPresetIndex();
    std::atomic<bool> renaming{true};
    std::atomic<int> torn{0};
    std::atomic<long> reads{0};

    std::thread writer([&] {
        for (int i = 0; i < kRenames; ++i) fx.ModifyCurrentPreset(i % 2 ? kNameA.c_str() : kNameB.c_str());
        renaming.store(false);
    });
    // The host asks through the program list; a 200-byte name arrives cut
    // to the 127 characters a String128 holds.
    std::thread host([&] {
        String128 name{};
        do {
            if (units->getProgramName(list.id, current, name) != kResultOk) torn.fetch_add(1);
            const std::string got = Narrow(name);
            if (got != kNameA.substr(0, got.size()) && got != kNameB.substr(0, got.size())) torn.fetch_add(1);
            if (got.empty()) torn.fetch_add(1);
            reads.fetch_add(1, std::memory_order_relaxed);
        } while (renaming.load());
    });
    std::thread editor([&] {
        char number[16];
        std::snprintf(number, sizeof number, "%02d: ", current + 1);
        do {
            if (!WholeName(fx.CurrentPresetDisplayName(), number)) torn.fetch_add(1);
            if (!WholeName(fx.GetPresetName(current))) torn.fetch_add(1);
            reads.fetch_add(1, std::memory_order_relaxed);
        } while (renaming.load());
    });
    writer.join();
    host.join();
    editor.join();
    units->release();

    EXPECT_EQ(torn.load(), 0) << "of " << reads.load() << " reads";
}

} // namespace
