/*
 * Tests WavFile's reader on WAV images built in memory and its writer on a real temporary file.
 * Build assembles a RIFF/WAVE image byte by byte from a WavSpec: a fmt chunk with a fixed 44100 Hz
 * rate, an optional extensible tail, an optional extra chunk, and then the data chunk. ReadImage
 * hands the bytes to ReadFromBytes and returns its frames, one value per frame. A table of cases
 * lists which formats are accepted and what they decode to. The write test checks the 44-byte
 * float header the writer emits and reads the file back.
 */
#include "dsp/WavFile.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <cstring>
#include <fstream>
#include <string>
#include <unistd.h>
#include <vector>

using namespace Morvane;

namespace {

// Appends the low 16 bits of v, low byte first (little-endian).
void Put16(std::string& s, std::uint32_t v)
{
    s.push_back(static_cast<char>(v & 0xFF));
    s.push_back(static_cast<char>((v >> 8) & 0xFF));
}
// Little-endian 32-bit value, written as two 16-bit halves with the low half first.
void Put32(std::string& s, std::uint32_t v)
{
    Put16(s, v & 0xFFFF);
    Put16(s, v >> 16);
}

// A WAV image with the given format; `samples` are already encoded.
struct WavSpec {
    // fmt format tag: 1 for integer PCM and 3 for float in the cases below. It is not written when
    // extensible is set, because 0xFFFE goes there instead.
    std::uint16_t tag = 1;
    std::uint16_t channels = 1;
    std::uint16_t bits = 16;
    std::string samples;
    bool extensible = false;
    // Written as the first two bytes of the extensible subformat; only used when extensible is
    // true.
    std::uint16_t subFormat = 1;
    // Raw bytes of a whole extra chunk, inserted between fmt and data.
    std::string chunkBeforeData; // pushes "data" away from offset 36
    // A negative value writes the true samples length as the data size. Any other value is written
    // as is, even if it is larger than what follows.
    std::int64_t dataSizeOverride = -1;
};

// Byte rate and block align are derived from channels and bits, so stereo 16-bit gives align 4 and
// rate 176400. With extensible set, the fmt chunk grows from 16 to 40 bytes: cbSize 22, valid
// bits, channel mask 0 and a 16-byte subformat.
std::string Build(const WavSpec& w)
{
    std::string fmt;
    Put16(fmt, w.extensible ? 0xFFFE : w.tag);
    Put16(fmt, w.channels);
    Put32(fmt, 44100);
    Put32(fmt, 44100u * w.channels * w.bits / 8);
    Put16(fmt, static_cast<std::uint32_t>(w.channels * w.bits / 8));
    Put16(fmt, w.bits);
    if (w.extensible) {
        Put16(fmt, 22);
        Put16(fmt, w.bits);
        Put32(fmt, 0);
        Put16(fmt, w.subFormat);
        fmt += std::string("\x00\x00\x00\x00\x10\x00\x80\x00\x00\xAA\x00\x38\x9B\x71", 14);
    }
    std::string body = "WAVEfmt ";
    Put32(body, static_cast<std::uint32_t>(fmt.size()));
    body += fmt + w.chunkBeforeData + "data";
    Put32(body, w.dataSizeOverride >= 0 ? static_cast<std::uint32_t>(w.dataSizeOverride)
                                        : static_cast<std::uint32_t>(w.samples.size()));
    body += w.samples;
    std::string file = "RIFF";
    // The RIFF size counts everything after itself: "WAVE", every chunk and the samples.
    Put32(file, static_cast<std::uint32_t>(body.size()));
    return file + body;
}

std::string Pcm16(const std::vector<int>& v)
{
    std::string s;
    // Each int is cut to its low 16 bits, so -2 is written as 0xFFFE (two's complement).
    for (int x : v) Put16(s, static_cast<std::uint32_t>(x) & 0xFFFF);
    return s;
}
std::string Float32(const std::vector<float>& v)
{
    std::string s;
    for (float f : v) {
        std::uint32_t u;
        // Copies the float's bit pattern unchanged, then writes it little-endian.
        std::memcpy(&u, &f, 4);
        Put32(s, u);
    }
    return s;
}
std::string Float64(const std::vector<double>& v)
{
    std::string s;
    for (double d : v) {
        std::uint64_t u;
        std::memcpy(&u, &d, 8);
        // Low 32 bits first, then high, which puts the whole 64-bit pattern in little-endian
        // order.
        Put32(s, static_cast<std::uint32_t>(u));
        Put32(s, static_cast<std::uint32_t>(u >> 32));
    }
    return s;
}

bool ReadImage(const std::string& image, std::vector<double>& frames)
{
    WavFile f;
    const bool ok = f.ReadFromBytes(reinterpret_cast<const unsigned char*>(image.data()), image.size());
    // frames is copied even when the read fails. Callers look at it only when the result is true.
    frames = f.frames;
    return ok;
}

struct ReadCase {
    const char* label;
    WavSpec spec;
    bool accepted;
    std::vector<double> frames;
};

} // namespace

// Decoded values keep each format's integer range, except 24-bit, which comes out multiplied by
// 256 (256, -256, -8388608 × 256). 8-bit samples are unsigned around 128, as the expected 0, 127,
// -128 show. Stereo frames are the mean of the two channels: (100 + 300) / 2 = 200 and (-10 - 20)
// / 2 = -15.
TEST(WavFile, ReadTable)
{
    WavSpec pcm8;
    pcm8.bits = 8;
    pcm8.samples = std::string("\x80\xFF\x00", 3);
    WavSpec pcm16;
    pcm16.samples = Pcm16({1, -2, 32767});
    WavSpec pcm24;
    pcm24.bits = 24;
    pcm24.samples = std::string("\x01\x00\x00\xFF\xFF\xFF\x00\x00\x80", 9);
    WavSpec pcm32;
    pcm32.bits = 32;
    pcm32.samples = std::string("\xFF\xFF\xFF\x7F\x00\x00\x00\x80", 8);
    WavSpec f32;
    f32.tag = 3;
    f32.bits = 32;
    f32.samples = Float32({0.5f, -0.25f});
    WavSpec f64;
    f64.tag = 3;
    f64.bits = 64;
    f64.samples = Float64({0.125, -1.5});
    WavSpec ext = f32;
    ext.extensible = true;
    ext.subFormat = 3;
    WavSpec stereo;
    stereo.channels = 2;
    stereo.samples = Pcm16({100, 300, -10, -20});
    WavSpec moved = pcm16;
    // A 12-byte LIST chunk (8-byte header, 4-byte body) moves "data" from offset 36 to 48. The
    // reader must therefore walk the chunks rather than expect data at a fixed place.
    moved.chunkBeforeData = std::string("LIST\x04\x00\x00\x00"
                                        "abcd",
                                        12);
    WavSpec oversized = pcm16;
    // Declares 100000 data bytes while only 6 follow. The read is still accepted and returns the
    // three samples present.
    oversized.dataSizeOverride = 100000;
    WavSpec pcm64 = pcm16;
    pcm64.bits = 64;
    pcm64.samples = std::string(16, '\0');
    WavSpec float16 = pcm16;
    float16.tag = 3;
    WavSpec alaw = pcm16;
    alaw.tag = 6;
    WavSpec extUnknown = f32;
    extUnknown.extensible = true;
    extUnknown.subFormat = 2;
    WavSpec bits12 = pcm16;
    bits12.bits = 12;
    WavSpec threeChannels = pcm16;
    threeChannels.channels = 3;

    // Rejected: 64-bit integer PCM, the float tag with 16 bits, tag 6, extensible subformat 2,
    // 12-bit samples and more than two channels. The expected frames of rejected cases are never
    // compared.
    const ReadCase cases[] = {
        {"8-bit", pcm8, true, {0, 127, -128}},
        {"16-bit", pcm16, true, {1, -2, 32767}},
        {"24-bit", pcm24, true, {256, -256, -8388608.0 * 256}},
        {"32-bit", pcm32, true, {2147483647.0, -2147483648.0}},
        {"float", f32, true, {0.5, -0.25}},
        {"double", f64, true, {0.125, -1.5}},
        {"extensible float", ext, true, {0.5, -0.25}},
        {"stereo mean", stereo, true, {200, -15}},
        {"data not at 36", moved, true, {1, -2, 32767}},
        {"data size beyond the file", oversized, true, {1, -2, 32767}},
        {"64-bit PCM", pcm64, false, {}},
        {"16-bit float", float16, false, {}},
        {"A-law", alaw, false, {}},
        {"extensible ADPCM", extUnknown, false, {}},
        {"12 bits", bits12, false, {}},
        {"three channels", threeChannels, false, {}},
    };
    for (const auto& c : cases) {
        std::vector<double> frames;
        EXPECT_EQ(ReadImage(Build(c.spec), frames), c.accepted) << c.label;
        if (c.accepted) {
            EXPECT_EQ(frames, c.frames) << c.label;
        }
    }
}

TEST(WavFile, RejectsDamagedFiles)
{
    // The good image has a 44-byte header and 8 data bytes.
    WavSpec pcm16;
    pcm16.samples = Pcm16({1, 2, 3, 4});
    const std::string good = Build(pcm16);
    std::vector<double> frames;
    // Cuts at 0, 10 and 43 bytes all end inside the 44-byte header.
    for (size_t cut : {0ul, 10ul, 43ul}) EXPECT_FALSE(ReadImage(good.substr(0, cut), frames)) << cut;
    // 47 bytes leave 3 data bytes, enough for one whole 16-bit frame, and the partial one is
    // dropped.
    EXPECT_TRUE(ReadImage(good.substr(0, 47), frames));
    EXPECT_EQ(frames, std::vector<double>{1}) << "only whole frames present";
    std::string notRiff = good;
    notRiff[0] = 'X';
    EXPECT_FALSE(ReadImage(notRiff, frames));
    std::string notWave = good;
    notWave[8] = 'X';
    EXPECT_FALSE(ReadImage(notWave, frames));
    std::string noData = good;
    // With the data tag overwritten the read still succeeds, but no frames are decoded.
    noData.replace(36, 4, "junk");
    EXPECT_TRUE(ReadImage(noData, frames));
    EXPECT_TRUE(frames.empty());
    // An image larger than kMaxFileBytes is refused even though it begins with a valid file.
    EXPECT_FALSE(ReadImage(good + std::string(WavFile::kMaxFileBytes, '\0'), frames));
}

TEST(WavFile, WritesTheFloatHeaderAndReadsItBack)
{
    std::vector<double> values(512);
    // Runs from -0.5 up to 0.5 across the 512 samples.
    for (int i = 0; i < 512; ++i) values[static_cast<size_t>(i)] = i / 511.0 - 0.5;
    WavFile out;
    out.path = testing::TempDir() + "wav_file_test.wav";
    out.SetMonoData(values.data(), 512);
    ASSERT_TRUE(out.Write());
    std::ifstream in(out.path, std::ios::binary);
    const std::string bytes((std::istreambuf_iterator<char>(in)), {});
    // 2092 = 44-byte header + 512 samples × 4 bytes. The header below expects mono 32-bit float
    // (tag 3), RIFF size 2092 - 8 = 2084 and byte rate 44100 × 4 = 176400.
    ASSERT_EQ(bytes.size(), 2092u);
    std::string header = "RIFF";
    Put32(header, 2084);
    header += "WAVEfmt ";
    Put32(header, 16);
    Put16(header, 3);
    Put16(header, 1);
    Put32(header, 44100);
    Put32(header, 176400);
    Put16(header, 4);
    Put16(header, 32);
    header += "data";
    Put32(header, 2048);
    EXPECT_EQ(bytes.substr(0, 44), header);

    WavFile back;
    back.path = out.path;
    ASSERT_TRUE(back.Read());
    ASSERT_EQ(back.frames.size(), 512u);
    // Samples pass through 32-bit float, so the read-back equals the input rounded to float, not
    // the original double.
    for (int i = 0; i < 512; ++i)
        ASSERT_EQ(back.frames[static_cast<size_t>(i)], static_cast<float>(values[static_cast<size_t>(i)]));
    ::unlink(out.path.c_str());
}

TEST(WavFile, NoFramesOrNoFileFails)
{
    // Write fails with no frames or with an unreachable directory. Read fails for a missing path
    // and for a directory.
    WavFile empty;
    empty.path = testing::TempDir() + "wav_file_empty.wav";
    EXPECT_FALSE(empty.Write());
    WavFile missing;
    missing.path = testing::TempDir() + "no/such/dir/x.wav";
    EXPECT_FALSE(missing.Read());
    missing.SetMonoData(std::vector<double>(4, 0.0).data(), 4);
    EXPECT_FALSE(missing.Write());
    WavFile dir;
    dir.path = testing::TempDir();
    EXPECT_FALSE(dir.Read()) << "only regular files are read";
}
