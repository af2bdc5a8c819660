// The VST 3 state stream, restored as a host restores a saved project.
// Properties:
//  - a refused stream leaves the state exactly as it was;
//  - an accepted one restores its curve exactly and its parameter values
//    (NaN as 0, the rest clamped to 0 ... 1), and leaves a state that
//    restores to itself byte for byte and finite output.
#include "FuzzCheck.h"
#include "FuzzPlugin.h"
#include "FuzzTargets.h"
#include "StateLayout.h"

#include "parameters/ParameterTable.h"
#include "platform/base/Clamp.h"

#include <cstring>
#include <vector>

namespace {

using SkarnTest::CurvePointAt;
using SkarnTest::DoubleAt;
using SkarnTest::kBypassAt;
using SkarnTest::ParamAt;

// The restored state holds what the stream said.
bool RestoredAsSaid(const std::vector<std::uint8_t>& restored, const std::uint8_t* data, std::size_t size)
{
    if (size < kBypassAt) return false;
    for (std::size_t i = 0; i < SkarnTest::kStateCurvePoints; ++i) {
        if (DoubleAt(restored, CurvePointAt(i)) != DoubleAt(data, CurvePointAt(i))) return false;
    }
    auto said = [data](int id) { return Morvane::ClampUnit(DoubleAt(data, ParamAt(id))); };
    // While tempo sync is on, the host tempo sets the phaser rate.
    const bool rateFromTempo = Morvane::SteppedValue(said(Morvane::Param::kPhaserTempoSync), 9) != 0;
    for (int id = 0; id < SkarnFuzz::FuzzPlugin::kParameterCount; ++id) {
        if (id == Morvane::Param::kPhaserRate && rateFromTempo) continue;
        if (SkarnFuzz::FuzzPlugin::StateParameter(restored, id) != said(id)) return false;
    }
    std::int32_t bypass = 0;
    if (size >= kBypassAt + 4) std::memcpy(&bypass, data + kBypassAt, sizeof bypass);
    return restored[kBypassAt] == (bypass != 0 ? 1 : 0);
}

} // namespace

int FuzzVst3State(const std::uint8_t* data, std::size_t size)
{
    // One instance for the run (a new one per input is five times slower),
    // brought back to its first state before each input.
    static SkarnFuzz::FuzzPlugin plugin;
    static const std::vector<std::uint8_t> initial = plugin.GetState();
    FUZZ_CHECK(plugin.SetState(initial.data(), initial.size()) == Steinberg::kResultOk);
    const std::vector<std::uint8_t> before = plugin.GetState();
    FUZZ_CHECK(SkarnFuzz::FuzzPlugin::StateIsSound(before));

    if (plugin.SetState(data, size) != Steinberg::kResultOk) {
        FUZZ_CHECK(plugin.GetState() == before);
        return 0;
    }
    const std::vector<std::uint8_t> restored = plugin.GetState();
    FUZZ_CHECK(SkarnFuzz::FuzzPlugin::StateIsSound(restored));
    FUZZ_CHECK(RestoredAsSaid(restored, data, size));
    FUZZ_CHECK(plugin.ParametersInRange());
    FUZZ_CHECK(plugin.ProcessIsFinite());

    FUZZ_CHECK(plugin.SetState(restored.data(), restored.size()) == Steinberg::kResultOk);
    FUZZ_CHECK(plugin.GetState() == restored);
    return 0;
}
