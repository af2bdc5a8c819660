/*
 * Renders every factory preset through a fresh SkarnFx and compares the output with a stored
 * rendering. One seeded Noise source supplies the input samples, the block lengths and the
 * parameter automation, in a single draw sequence. Render folds the output of each group of 40
 * blocks into a GroupSummary. Line writes these summaries as hex floats, and ReadReference parses
 * them back by preset. The test either rewrites the reference file or checks each group against
 * it, reporting at most three bad groups per preset.
 */
#include "plugin/SkarnFx.h"

#include "TestFiles.h"
#include "parameters/ParameterTable.h"
#include "platform/iplug/DenormalGuard.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <memory>
#include <sstream>
#include <string>
#include <vector>

// The whole chain's output for every factory preset, over 2000 blocks of
// noise of varying length with automation, unit switches and filter glides,
// compared with a stored rendering. Speed work on the units must leave the
// output where it was (within 1e-9 per sample).
//
// Set SKARN_WRITE_CHAIN_REFERENCE to a path to write the rendering there
// instead of comparing (only when the output is meant to change).

namespace {

using namespace Morvane;

// This gives 50 groups of 40 blocks. kBlocks must stay a multiple of kBlocksPerGroup, or block /
// kBlocksPerGroup reaches kGroups and indexes past the summaries.
constexpr int kBlocks = 2000;
constexpr int kBlocksPerGroup = 40;
constexpr int kGroups = kBlocks / kBlocksPerGroup;
// Render sizes its buffers to this value and draws block lengths from 1 to kMaxBlock.
constexpr int kMaxBlock = 256;
constexpr double kTolerance = 1e-9;

// Lets a unique_ptr own the instance and delete it when the rendering ends.
struct Releaser {
    void operator()(SkarnFx* fx) const { delete fx; }
};
using Instance = std::unique_ptr<SkarnFx, Releaser>;

// A fixed generator, so the rendering never depends on the library's.
class Noise {
public:
    // The shifts in Next map a zero state to zero forever, so the state must not start at zero.
    // The multiply spreads the neighbouring preset seeds apart.
    explicit Noise(std::uint64_t seed) : state(seed * 0x9E3779B97F4A7C15ull + 1) {}
    std::uint64_t Next()
    {
        state ^= state << 13;
        state ^= state >> 7;
        state ^= state << 17;
        return state;
    }
    // Keeps the top 53 bits and scales them by 2^-53, giving a double in [0, 1) that is exactly
    // representable.
    double Unit() { return static_cast<double>(Next() >> 11) * 0x1.0p-53; }
    // Maps Unit onto [-1, 1).
    double Signed() { return 2.0 * Unit() - 1.0; }
    // n must be positive, and the modulo gives 0 to n - 1.
    int Below(int n) { return static_cast<int>(Next() % static_cast<std::uint64_t>(n)); }

private:
    std::uint64_t state;
};

// What the automation moves: continuous controls freely, switches and
// stepped controls now and then.
constexpr int kContinuous[] = {
    Param::kInputVolume,
    Param::kInputDCOffset,
    Param::kInputSaturation,
    Param::kFilterInputDrive,
    Param::kFilterBalance,
    Param::kFilterCutoff,
    Param::kFilterResonance,
    Param::kRingModulationAmount,
    Param::kRingModulationFrequency,
    Param::kPhaserDepth,
    Param::kPhaserFeedback,
    Param::kPhaserRate,
    Param::kSampleRate,
    Param::kQuantization,
    Param::kGate,
    Param::kDistortion,
    Param::kDynShaper,
    Param::kBassAmount,
    Param::kMidAmount,
    Param::kHighAmount,
    Param::kDumpExpand,
    Param::kPan,
    Param::kSaturation,
    Param::kDryWet,
    Param::kLimiterLevel,
    Param::kVolume,
};
constexpr int kSwitches[] = {
    Param::kInputMode,
    Param::kFilterOnOff,
    Param::kFilterMode1,
    Param::kFilterMode2,
    Param::kFilterTransition,
    Param::kModulationOnOff,
    Param::kRingModulationWaveForm,
    Param::kDistortionType,
    Param::kDistortionLoudness,
    Param::kDistortionInterpMode,
    Param::kDistortionOnOff,
    Param::kDynShaperInvert,
    Param::kDynShaperType,
    Param::kDynShaperMode,
    Param::kDynShaperPosNegBoth,
    Param::kBypassFX,
    Param::kLimiterMode,
};

// Adding, removing or reordering a draw from noise here shifts every later input sample and block
// length. That changes the rendering and needs a new reference.
void Automate(SkarnFx& fx, Noise& noise, int block)
{
    // Both filters glide often: cutoff and resonance move together.
    if (block % 7 == 3) {
        fx.SetParameterFromEditor(Param::kFilterCutoff, noise.Unit());
        fx.SetParameterFromEditor(Param::kFilterResonance, noise.Unit());
    }
    // About one block in three moves a continuous control to a value in [0, 1).
    if (noise.Below(3) == 0) {
        const int id = kContinuous[noise.Below(static_cast<int>(std::size(kContinuous)))];
        fx.SetParameterFromEditor(id, noise.Unit());
    }
    // About one block in forty changes a switch or stepped control.
    if (noise.Below(40) == 0) {
        const int id = kSwitches[noise.Below(static_cast<int>(std::size(kSwitches)))];
        // The bypass comes back off soon, so most of the rendering runs the chain.
        const double v = id == Param::kBypassFX ? (noise.Below(4) == 0 ? 1.0 : 0.0) : noise.Unit();
        fx.SetParameterFromEditor(id, v);
    }
}

// Per group of blocks: a weighted sum of every output sample (weights in
// -1 ... 1), the sample count behind it, and the group's last left and right
// samples.
struct GroupSummary {
    double weightedSum = 0.0;
    double samples = 0.0;
    double lastLeft = 0.0;
    double lastRight = 0.0;
};

// Maps a sample's position in the whole rendering to one of 2001 weights, from -1.0 to 1.0 in
// steps of 0.001. Index 0 gives -1.0; index 1 gives 2654435761 % 2001 = 1207, so 0.207.
double Weight(std::uint64_t index)
{
    return static_cast<double>((index * 2654435761u) % 2001u) / 1000.0 - 1.0;
}

std::vector<GroupSummary> Render(int preset)
{
    static constexpr double kRates[] = {44100.0, 48000.0, 96000.0};
    // Presets cycle through three stream rates; preset 4, for example, runs at 48000 Hz.
    const double rate = kRates[preset % 3];
    Instance fx(new SkarnFx(IPlugInstanceInfo{}));
    // A failed setup is reported, but the rendering still runs.
    EXPECT_TRUE(fx->SetStreamFormat(rate, kMaxBlock));
    EXPECT_TRUE(fx->RecallPreset(preset));

    // Each preset gets its own seed, and so its own input and automation.
    Noise noise(static_cast<std::uint64_t>(preset) + 1);
    std::vector<double> in[2], out[2];
    for (int c = 0; c < 2; ++c) {
        in[c].resize(kMaxBlock);
        out[c].resize(kMaxBlock);
    }
    std::vector<GroupSummary> groups(kGroups);
    std::uint64_t index = 0;
    // Stays in scope for the whole loop, so every ProcessBlock runs under it.
    DenormalGuard denormals; // as the host's process call runs it
    for (int block = 0; block < kBlocks; ++block) {
        Automate(*fx, noise, block);
        // Draws 1 to 256 samples, so out[c][n - 1] below always exists.
        const int n = 1 + noise.Below(kMaxBlock);
        // Sets the block's loudness in [0.05, 1.0).
        const double level = 0.05 + 0.95 * noise.Unit();
        for (int i = 0; i < n; ++i) {
            in[0][i] = level * noise.Signed();
            in[1][i] = level * noise.Signed();
        }
        double* i[2] = {in[0].data(), in[1].data()};
        double* o[2] = {out[0].data(), out[1].data()};
        fx->ProcessBlock(i, o, n);
        // Block 85, for example, falls in group 2 (85 / 40).
        GroupSummary& g = groups[block / kBlocksPerGroup];
        for (int k = 0; k < n; ++k) {
            // index runs on across blocks, with the channels interleaved. Each weight therefore
            // depends on the sample's place in the whole rendering, not its place in its block.
            g.weightedSum += Weight(index++) * out[0][k];
            g.weightedSum += Weight(index++) * out[1][k];
        }
        // Both channels count, so a 100-sample block adds 200. The test compares this count
        // exactly and scales the sum tolerance by it.
        g.samples += 2.0 * n;
        g.lastLeft = out[0][n - 1];
        g.lastRight = out[1][n - 1];
    }
    return groups;
}

std::string ReferencePath()
{
    // Resolves next to this source file, as __FILE__ names it at compile time.
    return (std::filesystem::path(__FILE__).parent_path() / "data" / "chain_output_reference.txt").string();
}

std::string Line(int preset, const std::vector<GroupSummary>& groups)
{
    std::string line = std::to_string(preset);
    char text[64];
    for (const GroupSummary& g : groups)
        for (double v : {g.weightedSum, g.samples, g.lastLeft, g.lastRight}) {
            // %a writes the exact binary value as a hex float, which strtod reads back bit for
            // bit.
            std::snprintf(text, sizeof text, " %a", v);
            line += text;
        }
    return line + "\n";
}

// The stored groups of each preset, by preset.
std::vector<std::vector<GroupSummary>> ReadReference()
{
    // One slot per factory preset. A preset with no usable line keeps an empty slot, and the test
    // reports it.
    std::vector<std::vector<GroupSummary>> all(SkarnFxIdentity::kPresetCount);
    std::istringstream lines(SkarnTest::ReadFileText(ReferencePath()));
    std::string line;
    while (std::getline(lines, line)) {
        std::istringstream fields(line);
        int preset = -1;
        fields >> preset;
        // Skips lines whose preset lies outside the range. The field count check below also drops
        // lines that carry no parsable values.
        if (preset < 0 || preset >= SkarnFxIdentity::kPresetCount) continue;
        std::string token;
        std::vector<double> values;
        while (fields >> token) values.push_back(std::strtod(token.c_str(), nullptr));
        // A complete line carries 4 values for each of the 50 groups, 200 in all. Any other count
        // leaves the preset's slot as it was.
        if (values.size() != 4u * kGroups) continue;
        std::vector<GroupSummary>& groups = all[preset];
        groups.resize(kGroups);
        for (int g = 0; g < kGroups; ++g)
            groups[g] = {values[4 * g], values[4 * g + 1], values[4 * g + 2], values[4 * g + 3]};
    }
    return all;
}

TEST(ChainOutputReference, EveryFactoryPresetRendersAsStored)
{
    // With the variable set, every preset is rendered and written to that path, and the comparison
    // is skipped.
    if (const char* path = std::getenv("SKARN_WRITE_CHAIN_REFERENCE")) {
        std::string text;
        for (int p = 0; p < SkarnFxIdentity::kPresetCount; ++p) text += Line(p, Render(p));
        SkarnTest::WriteFileText(path, text);
        GTEST_SKIP() << "reference written to " << path;
    }
    const auto reference = ReadReference();
    for (int p = 0; p < SkarnFxIdentity::kPresetCount; ++p) {
        // Stops the test at the first preset without a stored rendering.
        ASSERT_EQ(reference[p].size(), static_cast<std::size_t>(kGroups)) << "no stored rendering of preset " << p;
        const std::vector<GroupSummary> groups = Render(p);
        int failures = 0;
        // Reporting stops after three mismatched groups of a preset; the next preset is still
        // checked.
        for (int g = 0; g < kGroups && failures < 3; ++g) {
            const GroupSummary& want = reference[p][g];
            const GroupSummary& got = groups[g];
            // samples must match exactly, because the block lengths come from the noise, so a
            // mismatch means the draw sequence itself moved. Weights are at most 1 in size, so a
            // change of 1e-9 per sample moves the sum by at most 1e-9 times samples. For 10240
            // samples that bound is 1.024e-5, while the last samples get 1e-9 each.
            const bool same = got.samples == want.samples &&
                              std::fabs(got.weightedSum - want.weightedSum) <= kTolerance * want.samples &&
                              std::fabs(got.lastLeft - want.lastLeft) <= kTolerance &&
                              std::fabs(got.lastRight - want.lastRight) <= kTolerance;
            if (same) continue;
            ++failures;
            ADD_FAILURE() << "preset " << p << ", blocks " << g * kBlocksPerGroup << " ... "
                          << (g + 1) * kBlocksPerGroup - 1 << ": sum " << got.weightedSum << " (stored "
                          << want.weightedSum << "), last " << got.lastLeft << ", " << got.lastRight << " (stored "
                          << want.lastLeft << ", " << want.lastRight << ")";
        }
    }
}

} // namespace
