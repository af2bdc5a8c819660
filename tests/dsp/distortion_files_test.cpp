/*
 * Checks a Distortion unit's curve import and export through CSV, C-array and WAV files in a
 * temporary folder. Each test starts from a sine-shaped current curve, so a successful import
 * visibly replaces it and a rejected one must leave it bit for bit. WAV imports scale their points
 * to a peak magnitude of one and turn stereo into one value per frame, while silence stays at
 * zero. Wav16 assembles 16-bit PCM input files byte by byte, and some tests patch single header
 * bytes afterwards.
 */
#include "TestFiles.h"
#include "dsp/Distortion.h"
#include "dsp/DistortionDataProvider.h"
#include "dsp/WavFile.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <fstream>
#include <memory>
#include <string>
#include <sys/stat.h>
#include <unistd.h>
#include <vector>

using namespace Morvane;

namespace {

class DistortionFiles : public testing::Test {
protected:
    void SetUp() override
    {
        unit = std::make_unique<Distortion>(&bank);
        unit->Init();
        // A sine with a peak below 1, so the WAV round trip has to scale the points up.
        for (int i = 0; i < 512; ++i) Points()[i] = 0.9 * std::sin(i * 0.05);
        ASSERT_FALSE(folder.Path().empty());
        dir = folder.Path() + "/";
    }
    double* Points() { return unit->currentCurve->points.data; }
    std::vector<double> Snapshot() { return std::vector<double>(Points(), Points() + 512); }
    std::string Path(const char* name) { return dir + name; }
    void WriteFile(const char* name, const std::string& bytes) { SkarnTest::WriteFileText(Path(name), bytes); }
    static std::string ReadFile(const std::string& path) { return SkarnTest::ReadFileText(path); }

    SkarnTest::TempFolder folder{"distortion_files"};
    DistortionDataProvider bank;
    std::unique_ptr<Distortion> unit;
    std::string dir;
};

// Builds a 44-byte header for 16-bit PCM at 44100 Hz, followed by the samples stored
// little-endian. samples holds the channels interleaved, so for stereo its size is twice the frame
// count.
std::string Wav16(const std::vector<int>& samples, int channels)
{
    auto put = [](std::string& s, std::uint32_t v, int bytes) {
        for (int i = 0; i < bytes; ++i) s.push_back(static_cast<char>((v >> (8 * i)) & 0xFF));
    };
    std::string s = "RIFF";
    // The RIFF size counts the 36 header bytes after this field plus the data bytes.
    put(s, static_cast<std::uint32_t>(36 + 2 * samples.size()), 4);
    s += "WAVEfmt ";
    put(s, 16, 4);
    put(s, 1, 2);
    put(s, static_cast<std::uint32_t>(channels), 2);
    put(s, 44100, 4);
    put(s, 44100u * 2 * static_cast<std::uint32_t>(channels), 4);
    put(s, 2u * static_cast<std::uint32_t>(channels), 2);
    put(s, 16, 2);
    s += "data";
    put(s, static_cast<std::uint32_t>(2 * samples.size()), 4);
    // Masking to 16 bits stores negative samples in two's complement.
    for (int v : samples) put(s, static_cast<std::uint32_t>(v) & 0xFFFF, 2);
    return s;
}

} // namespace

TEST_F(DistortionFiles, CsvRoundTrip)
{
    const auto before = Snapshot();
    ASSERT_TRUE(unit->ExportCsvFile(Path("c.csv").c_str()));
    // Export writes exactly the text that CurveToText returns.
    EXPECT_EQ(ReadFile(Path("c.csv")), unit->CurveToText());
    for (int i = 0; i < 512; ++i) Points()[i] = 0.0;
    ASSERT_TRUE(unit->ImportCsvFile(Path("c.csv").c_str()));
    // Text keeps the points only to about 5e-11.
    for (int i = 0; i < 512; ++i) ASSERT_NEAR(Points()[i], before[static_cast<size_t>(i)], 5e-11);
}

TEST_F(DistortionFiles, RejectedImportsLeaveTheCurveBitIdentical)
{
    const auto before = Snapshot();
    std::string shortCsv;
    // A hundred values, far short of the 512 points of a curve.
    for (int i = 0; i < 100; ++i) shortCsv += "0.5,";
    WriteFile("in.csv", shortCsv);
    EXPECT_FALSE(unit->ImportCsvFile(Path("in.csv").c_str()));
    EXPECT_FALSE(unit->ImportCsvFile(Path("missing.csv").c_str()));
    // A directory path cannot be read as a file.
    EXPECT_FALSE(unit->ImportCsvFile(dir.c_str()));
    EXPECT_FALSE(unit->CurveFromText("nan,1"));
    WriteFile("in.wav", "RIFF....WAVEjunk");
    EXPECT_FALSE(unit->ImportWavFile(Path("in.wav").c_str()));

    std::vector<double> bad(512, 0.5);
    bad[7] = NAN;
    WavFile nanWav;
    nanWav.path = Path("in.wav");
    nanWav.SetMonoData(bad.data(), 512);
    ASSERT_TRUE(nanWav.Write());
    EXPECT_FALSE(unit->ImportWavFile(Path("in.wav").c_str()));

    // A peak whose reciprocal overflows cannot be normalised.
    std::string tiny = Wav16({}, 1);
    // Byte 20 is the low byte of the format field that Wav16 writes as 1, and byte 34 is the bit
    // depth, so the header now describes 64-bit samples of format 3, which is IEEE float in the
    // WAV standard.
    tiny[20] = 3;
    tiny[34] = 64;
    const double denormal = 4.9e-324;
    // 512 copies of the smallest positive subnormal double, 8 bytes each, 4096 bytes in all.
    for (int i = 0; i < 512; ++i) tiny.append(reinterpret_cast<const char*>(&denormal), 8);
    tiny[41] = 0x10; // 4096 data bytes
    WriteFile("in.wav", tiny);
    EXPECT_FALSE(unit->ImportWavFile(Path("in.wav").c_str()));
    // Every rejection above leaves the points bit-identical to the starting snapshot.
    EXPECT_EQ(std::memcmp(before.data(), Points(), 512 * sizeof(double)), 0);
}

TEST_F(DistortionFiles, WavRoundTripIsSinglePrecisionAtPeakOne)
{
    const auto before = Snapshot();
    ASSERT_TRUE(unit->ExportWavFile(Path("c.wav").c_str()));
    // 2092 equals 44 + 512 × 4, room for a 44-byte header and 512 four-byte samples.
    EXPECT_EQ(ReadFile(Path("c.wav")).size(), 2092u);
    ASSERT_TRUE(unit->ImportWavFile(Path("c.wav").c_str()));
    double peak = 0;
    // Each point read back is the float-rounded original divided by the largest float-rounded
    // magnitude.
    for (double v : before) peak = std::max(peak, std::fabs(static_cast<double>(static_cast<float>(v))));
    for (int i = 0; i < 512; ++i)
        ASSERT_DOUBLE_EQ(Points()[i], static_cast<float>(before[static_cast<size_t>(i)]) * (1.0 / peak));
}

TEST_F(DistortionFiles, WavShapesBecomeCurves)
{
    std::vector<int> ramp(1024);
    // 1024 samples running from -30720 up to 30660. The most negative sample has the largest
    // magnitude, so the first point normalises to exactly -1.
    for (int i = 0; i < 1024; ++i) ramp[static_cast<size_t>(i)] = (i - 512) * 60;
    WriteFile("in.wav", Wav16(ramp, 1));
    ASSERT_TRUE(unit->ImportWavFile(Path("in.wav").c_str()));
    EXPECT_EQ(Points()[0], -1.0);
    for (int i = 1; i < 512; ++i) ASSERT_GE(Points()[i], Points()[i - 1]);

    std::vector<int> stereo;
    for (int i = 0; i < 512; ++i) {
        stereo.push_back(i);
        stereo.push_back(3 * i);
    }
    WriteFile("in.wav", Wav16(stereo, 2));
    ASSERT_TRUE(unit->ImportWavFile(Path("in.wav").c_str()));
    // Left i and right 3i combine to a value proportional to 2i, whose peak of 2 × 511 scales
    // point i to i/511.
    for (int i = 0; i < 512; ++i) ASSERT_DOUBLE_EQ(Points()[i], (2.0 * i) / (2.0 * 511));

    std::string silence = Wav16({}, 1);
    // 8-bit samples: 300 bytes of 0x80, the zero level of unsigned 8-bit WAV data, with the data
    // size set to 300 in bytes 40 and 41.
    silence[34] = 8;
    silence += std::string(300, '\x80');
    silence[40] = static_cast<char>(300 & 0xFF);
    silence[41] = static_cast<char>(300 >> 8);
    WriteFile("in.wav", silence);
    ASSERT_TRUE(unit->ImportWavFile(Path("in.wav").c_str()));
    // Silence imports as zeros instead of being rejected for its zero peak.
    for (int i = 0; i < 512; ++i) ASSERT_EQ(Points()[i], 0.0);
}

TEST_F(DistortionFiles, FailedExportKeepsNothingHalfWritten)
{
    // Missing folders make every export format fail.
    EXPECT_FALSE(unit->ExportCsvFile((dir + "no/such/dir/c.csv").c_str()));
    EXPECT_FALSE(unit->ExportCArrayFile((dir + "no/such/dir/c.h").c_str()));
    EXPECT_FALSE(unit->ExportWavFile((dir + "no/such/dir/c.wav").c_str()));
    WriteFile("c.csv", "old");
    ::chmod(dir.c_str(), 0555);
    // The folder is read-only for this call alone; the export must fail and leave the old contents
    // whole.
    const bool wrote = unit->ExportCsvFile(Path("c.csv").c_str());
    ::chmod(dir.c_str(), 0755);
    // Root ignores the permission bits, so the outcome is checked only for other users.
    if (::geteuid() != 0) {
        EXPECT_FALSE(wrote);
        EXPECT_EQ(ReadFile(Path("c.csv")), "old");
    }
    // With permissions restored, the C-array export starts with its fixed header line.
    ASSERT_TRUE(unit->ExportCArrayFile(Path("c.h").c_str()));
    EXPECT_EQ(ReadFile(Path("c.h")).rfind("// Morvane distortion-curve data: ", 0), 0u);
}
