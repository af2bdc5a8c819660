// Every factory preset as the module gives it to a host: its state bytes, and
// one rendered block of a fixed signal, compared with reference data recorded
// from the module. Any change to the plug-in's structure must leave both as
// they are.
//
// Hosts split their blocks as they like, so the same rendering must come out
// of one-frame, short and odd-sized process calls too.
//
// SKARN_WRITE_PRESET_REFERENCE=<folder> writes fresh reference files into the
// folder instead of comparing (only when the sound is meant to change).
#include "StateLayout.h"
#include "Vst3Fixture.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

using namespace Steinberg;
using namespace Steinberg::Vst;
using namespace SkarnTest;

namespace {

constexpr ParamID kProgramId = 64;
constexpr int kPresets = 100;
constexpr int kFrames = 512;
constexpr double kRate = 44100.0;
constexpr double kTolerance = 1e-12;
const char* const kStatesFile = "factory_preset_states.bin";
const char* const kRenderFile = "factory_preset_render.bin";

std::string DataPath(const char* name)
{
    return std::string(SKARN_HOST_TEST_DATA_DIR) + "/" + name;
}

std::vector<std::uint8_t> ReadBytes(const std::string& path)
{
    std::ifstream in(path, std::ios::binary);
    return std::vector<std::uint8_t>(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

void WriteBytes(const std::string& path, const void* data, std::size_t size)
{
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    out.write(static_cast<const char*>(data), static_cast<std::streamsize>(size));
    ASSERT_TRUE(out.good()) << path;
}

// Two different tones with a slow swell, loud enough to reach every stage.
PlanarBuffer<double> TestSignal(int offset)
{
    PlanarBuffer<double> in(2, kFrames);
    for (int i = 0; i < kFrames; ++i) {
        const double t = (offset + i) / kRate;
        const double swell = 0.5 + 0.4 * std::sin(2.0 * M_PI * 3.0 * t);
        in[0][static_cast<std::size_t>(i)] =
            swell * (0.7 * std::sin(2.0 * M_PI * 110.0 * t) + 0.2 * std::sin(2.0 * M_PI * 2750.0 * t));
        in[1][static_cast<std::size_t>(i)] =
            swell * (0.6 * std::sin(2.0 * M_PI * 165.0 * t) + 0.3 * std::sin(2.0 * M_PI * 4100.0 * t));
    }
    return in;
}

struct PresetResult {
    std::vector<std::uint8_t> state;
    std::vector<double> render; // left then right
};

class FactoryPresetReferenceTest : public Vst3ModuleTest {
protected:
    // A host selects the preset from its program list (another one first, so
    // the selection is never the one already current); the instance then
    // renders a warm-up block and the block that is kept, each in process
    // calls of `block` frames.
    PresetResult Run(int n, int block = kFrames)
    {
        PresetResult result;
        auto plugin = RunningPlugin(kRate, kFrames, kSample64);
        if (!plugin) return result;
        IEditController* controller = plugin->Controller();
        controller->setParamNormalized(kProgramId, ((n + 1) % kPresets) / 99.0);
        controller->setParamNormalized(kProgramId, n / 99.0);
        result.state = plugin->GetState();

        PlanarBuffer<double> out(2, kFrames);
        PlanarBuffer<double> warmUp = TestSignal(0);
        ProcessInCalls(*plugin, warmUp, out, block);
        PlanarBuffer<double> kept = TestSignal(kFrames);
        ProcessInCalls(*plugin, kept, out, block);
        result.render = out[0];
        result.render.insert(result.render.end(), out[1].begin(), out[1].end());
        return result;
    }

    static void ProcessInCalls(Vst3Plugin& plugin, PlanarBuffer<double>& in, PlanarBuffer<double>& out, int block)
    {
        for (int done = 0; done < kFrames; done += block) {
            const int n = std::min(block, kFrames - done);
            const double* from[2] = {in[0].data() + done, in[1].data() + done};
            double* to[2] = {out[0].data() + done, out[1].data() + done};
            plugin.Process64(from, to, n);
        }
    }
};

std::vector<double> ReferenceRender(int n)
{
    static const std::vector<std::uint8_t> bytes = ReadBytes(DataPath(kRenderFile));
    std::vector<double> values(2 * kFrames);
    const std::size_t first = static_cast<std::size_t>(n) * values.size() * sizeof(double);
    if (bytes.size() >= first + values.size() * sizeof(double))
        std::memcpy(values.data(), bytes.data() + first, values.size() * sizeof(double));
    return values;
}

double WorstDifference(const std::vector<double>& a, const std::vector<double>& b)
{
    if (a.size() != b.size()) return INFINITY;
    double worst = 0.0;
    for (std::size_t i = 0; i < a.size(); ++i) worst = std::max(worst, std::fabs(a[i] - b[i]));
    return worst;
}

TEST_F(FactoryPresetReferenceTest, StatesAndRenderedBlocksMatchTheReference)
{
    std::vector<PresetResult> results;
    for (int n = 0; n < kPresets; ++n) results.push_back(Run(n));

    if (const char* folder = std::getenv("SKARN_WRITE_PRESET_REFERENCE")) {
        std::vector<std::uint8_t> states;
        std::vector<double> renders;
        for (const PresetResult& r : results) {
            ASSERT_EQ(r.state.size(), kVst3StateBytes);
            states.insert(states.end(), r.state.begin(), r.state.end());
            renders.insert(renders.end(), r.render.begin(), r.render.end());
        }
        WriteBytes(std::string(folder) + "/" + kStatesFile, states.data(), states.size());
        WriteBytes(std::string(folder) + "/" + kRenderFile, renders.data(), renders.size() * sizeof(double));
        GTEST_SKIP() << "reference written to " << folder;
    }

    const std::vector<std::uint8_t> states = ReadBytes(DataPath(kStatesFile));
    const std::vector<std::uint8_t> renderBytes = ReadBytes(DataPath(kRenderFile));
    const std::size_t renderValues = 2 * kFrames;
    ASSERT_EQ(states.size(), kPresets * kVst3StateBytes);
    ASSERT_EQ(renderBytes.size(), kPresets * renderValues * sizeof(double));

    for (int n = 0; n < kPresets; ++n) {
        const PresetResult& r = results[static_cast<std::size_t>(n)];
        const auto first = states.begin() + static_cast<std::ptrdiff_t>(n * kVst3StateBytes);
        EXPECT_TRUE(std::vector<std::uint8_t>(first, first + kVst3StateBytes) == r.state) << "state of preset " << n;

        ASSERT_EQ(r.render.size(), renderValues);
        EXPECT_LE(WorstDifference(ReferenceRender(n), r.render), kTolerance) << "rendered block of preset " << n;
    }
}

TEST_F(FactoryPresetReferenceTest, ShortAndOddProcessCallsRenderTheReference)
{
    if (std::getenv("SKARN_WRITE_PRESET_REFERENCE")) GTEST_SKIP();
    for (int block : {1, 16, 77}) {
        for (int n = 0; n < kPresets; ++n) {
            EXPECT_LE(WorstDifference(ReferenceRender(n), Run(n, block).render), kTolerance)
                << "preset " << n << " in calls of " << block << " frames";
        }
    }
}

} // namespace
