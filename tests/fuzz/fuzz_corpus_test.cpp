// Replays the fuzzers' seed corpus, so every test run covers the inputs the
// fuzzers start from and every input that once broke one of them.
#include "FuzzTargets.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <string>

namespace {

int Replay(const char* folder, int (*target)(const std::uint8_t*, std::size_t))
{
    const std::uint8_t nothing = 0;
    target(&nothing, 0);
    int count = 0;
    for (const auto& entry : std::filesystem::directory_iterator(std::string(SKARN_CORPUS_DIR) + "/" + folder)) {
        // Named first: a broken property stops the whole program.
        std::fprintf(stderr, "%s/%s\n", folder, entry.path().filename().c_str());
        std::ifstream in(entry.path(), std::ios::binary);
        const std::string bytes((std::istreambuf_iterator<char>(in)), {});
        target(reinterpret_cast<const std::uint8_t*>(bytes.data()), bytes.size());
        ++count;
    }
    return count;
}

} // namespace

TEST(FuzzCorpus, CurveText)
{
    EXPECT_GT(Replay("curve_text", FuzzCurveText), 0);
}
TEST(FuzzCorpus, WavFile)
{
    EXPECT_GT(Replay("wav_file", FuzzWavFile), 0);
}
TEST(FuzzCorpus, Vst2Chunks)
{
    EXPECT_GT(Replay("vst2_chunks", FuzzVst2Chunks), 0);
}
TEST(FuzzCorpus, ProgramFile)
{
    EXPECT_GT(Replay("program_file", FuzzProgramFile), 0);
}
TEST(FuzzCorpus, Vst3State)
{
    EXPECT_GT(Replay("vst3_state", FuzzVst3State), 0);
}
