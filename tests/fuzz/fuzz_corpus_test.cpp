// Replays the fuzzers' seed corpus, so every test run covers the inputs the
// fuzzers start from.
#include "FuzzTargets.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>

namespace {

int Replay(const char* folder, int (*target)(const std::uint8_t*, std::size_t))
{
    int count = 0;
    for (const auto& entry : std::filesystem::directory_iterator(std::string(SKARN_CORPUS_DIR) + "/" + folder)) {
        std::ifstream in(entry.path(), std::ios::binary);
        const std::string bytes((std::istreambuf_iterator<char>(in)), {});
        target(reinterpret_cast<const std::uint8_t*>(bytes.data()), bytes.size());
        ++count;
    }
    return count;
}

} // namespace

TEST(FuzzCorpus, CurveText) { EXPECT_GT(Replay("curve_text", FuzzCurveText), 0); }
TEST(FuzzCorpus, WavFile) { EXPECT_GT(Replay("wav_file", FuzzWavFile), 0); }
TEST(FuzzCorpus, Vst2Chunks) { EXPECT_GT(Replay("vst2_chunks", FuzzVst2Chunks), 0); }
