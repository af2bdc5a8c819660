/*
 * Reads RIFF/WAVE bytes into one double per frame and writes frames back as a 32-bit float file.
 * ReadFromBytes checks the fixed header fields, resolves the sample encoding, finds the data chunk
 * and decodes each frame, averaging two channels. Integer samples keep their integer scale and are
 * not normalized. HeaderAndData emits the canonical 44-byte header, then each value once per
 * channel.
 */
#include "dsp/WavFile.h"

#include "platform/base/FileIo.h"

#include <cmath>
#include <cstring>

namespace Morvane {

namespace {

std::uint32_t U16(const unsigned char* p)
{
    return p[0] | (p[1] << 8);
}

std::uint32_t U32(const unsigned char* p)
{
    return static_cast<std::uint32_t>(p[0]) | (static_cast<std::uint32_t>(p[1]) << 8) |
           (static_cast<std::uint32_t>(p[2]) << 16) | (static_cast<std::uint32_t>(p[3]) << 24);
}

// Unsupported depths map to 9, which ReadFromBytes rejects outright.
int BytesPerSample(std::uint32_t bits)
{
    switch (bits) {
    case 8: return 1;
    case 16: return 2;
    case 24: return 3;
    case 32: return 4;
    case 64: return 8;
    default: return 9;
    }
}

// The sample encoding the tag names; extensible files carry it in their sub-format.
int EffectiveTag(const unsigned char* d, std::uint64_t size, int tag)
{
    // An extensible fmt chunk must be at least 40 bytes, and the first two bytes of its sub-format
    // GUID, at offset 44, give the real tag; otherwise tag 0 comes back and DepthFitsTag rejects
    // it.
    if (tag != WavFile::kExtensible) return tag;
    const std::uint32_t fmtSize = U32(d + 16);
    if (fmtSize < 40 || size < 20 + 26) return 0;
    return static_cast<int>(U16(d + 44));
}

bool DepthFitsTag(int tag, int bytes)
{
    // 64-bit PCM passes BytesPerSample but is refused here.
    if (tag == WavFile::kPcm) return bytes >= 1 && bytes <= 4;
    if (tag == WavFile::kIeeeFloat) return bytes == 4 || bytes == 8;
    return false;
}

double DecodeSample(const unsigned char* p, int bytes, int tag)
{
    if (tag == WavFile::kIeeeFloat) {
        if (bytes == 4) {
            float f;
            std::uint32_t u = U32(p);
            std::memcpy(&f, &u, 4);
            return f;
        }
        std::uint64_t u = static_cast<std::uint64_t>(U32(p)) | (static_cast<std::uint64_t>(U32(p + 4)) << 32);
        double d;
        std::memcpy(&d, &u, 8);
        return d;
    }
    switch (bytes) {
    // 8-bit samples are unsigned with 128 as zero: byte 0 gives -128 and byte 255 gives 127.
    case 1: return static_cast<int>(p[0]) - 128;
    case 2: return static_cast<std::int16_t>(U16(p));
    case 3: {
        // The 24-bit value placed in the top of 32 bits, built without shifting into the sign bit.
        std::int32_t v = static_cast<std::int32_t>(p[0]) | (static_cast<std::int32_t>(p[1]) << 8) |
                         (static_cast<std::int32_t>(p[2]) << 16);
        // Sign extension of bit 23: bytes 00 00 80 give 0x800000, then -8388608, which the scaling
        // by 256 turns into -2147483648, the 32-bit PCM scale.
        if (v & 0x800000) v -= 0x1000000;
        return static_cast<double>(v) * 256.0;
    }
    case 4: return static_cast<std::int32_t>(U32(p));
    default: return 0.0;
    }
}

void PutU16(std::string& s, std::uint32_t v)
{
    s.push_back(static_cast<char>(v & 0xFF));
    s.push_back(static_cast<char>((v >> 8) & 0xFF));
}

void PutU32(std::string& s, std::uint32_t v)
{
    PutU16(s, v & 0xFFFF);
    PutU16(s, v >> 16);
}

} // namespace

bool WavFile::Read()
{
    std::string bytes;
    if (!ReadRegularFile(path.c_str(), kMaxFileBytes, bytes)) return false;
    return ReadFromBytes(reinterpret_cast<const unsigned char*>(bytes.data()), bytes.size());
}

bool WavFile::ReadFromBytes(const unsigned char* d, std::uint64_t size)
{
    // Every fixed offset read below lies inside these first 44 bytes.
    if (size < 44 || size > kMaxFileBytes) return false;
    const int b = BytesPerSample(U16(d + 34));
    const std::uint32_t channels = U16(d + 22);
    if (std::memcmp(d, "RIFF", 4) != 0 || std::memcmp(d + 8, "WAVE", 4) != 0 || b == 9 ||
        (channels != 1 && channels != 2))
        return false;
    const int tag = static_cast<int>(U16(d + 20));
    const int sampleTag = EffectiveTag(d, size, tag);
    if (!DepthFitsTag(sampleTag, b)) return false;

    std::uint64_t start = 0;
    std::int64_t count = 0;
    // This is the canonical layout, with the data chunk right after a 16-byte fmt chunk: samples
    // start at 44, and the chunk size sits at 40.
    if (std::memcmp(d + 36, "data", 4) == 0) {
        start = 44;
        const std::uint64_t samples = U32(d + 40) / static_cast<std::uint64_t>(b);
        count = static_cast<std::int64_t>(samples / channels);
        if (samples == 1) count = static_cast<std::int64_t>(U32(d + 4) / static_cast<std::uint64_t>(b) / channels) - 36;
    } else {
        // The bytes from 44 on are scanned one at a time for the first data tag whose 8-byte chunk
        // header fits; with none, start stays 0.
        for (std::uint64_t q = 44; q + 8 <= size; ++q) {
            if (std::memcmp(d + q, "data", 4) == 0) {
                start = q + 8;
                count = static_cast<std::int64_t>(U32(d + q + 4) / static_cast<std::uint64_t>(b) / channels);
                break;
            }
        }
    }
    const std::uint64_t frameBytes = static_cast<std::uint64_t>(b) * channels;
    // The declared count is capped by the whole frames actually present: 1000 bytes of 16-bit
    // stereo after start hold 250 frames.
    const std::int64_t present = start ? static_cast<std::int64_t>((size - start) / frameBytes) : 0;
    if (count > present) count = present;

    // The raw tag is stored, so an extensible file keeps kExtensible here.
    formatTag = tag;
    bytesPerSample = b;
    frames.clear();
    // A missing or empty data chunk still reads successfully, with frames left empty.
    if (count <= 0) return true;
    frames.resize(static_cast<std::size_t>(count));
    const unsigned char* p = d + start;
    for (std::int64_t i = 0; i < count; ++i, p += frameBytes) {
        const double first = DecodeSample(p, b, sampleTag);
        frames[static_cast<std::size_t>(i)] = channels == 2 ? (DecodeSample(p + b, b, sampleTag) + first) * 0.5 : first;
    }
    return true;
}

std::string WavFile::HeaderAndData() const
{
    const std::uint32_t n = static_cast<std::uint32_t>(frames.size());
    const std::uint32_t rate = static_cast<std::uint32_t>(sampleRate);
    std::string s;
    s.reserve(44 + 4 * frames.size());
    s.append("RIFF");
    // The RIFF size is the 36 header bytes after this field plus the data: 100 mono frames give
    // 400 data bytes and 436 here.
    PutU32(s, 36 + 4 * n * channelCount);
    s.append("WAVEfmt ");
    PutU32(s, 16);
    PutU16(s, kIeeeFloat);
    PutU16(s, channelCount);
    PutU32(s, rate);
    PutU32(s, rate * 4 * channelCount);
    PutU16(s, 4 * channelCount);
    PutU16(s, 32);
    s.append("data");
    PutU32(s, 4 * n * channelCount);
    // Each value is narrowed to float, and the same bits are written once per channel.
    for (double v : frames) {
        const float f = static_cast<float>(v);
        std::uint32_t u;
        std::memcpy(&u, &f, 4);
        for (int c = 0; c < channelCount; ++c) PutU32(s, u);
    }
    return s;
}

bool WavFile::Write() const
{
    // An empty frame list writes nothing and returns false.
    if (frames.empty()) return false;
    return WriteFileAtomically(path.c_str(), HeaderAndData());
}

void WavFile::SetMonoData(const double* values, int count)
{
    channelCount = 1;
    // A zero or negative count stores no frames.
    frames.assign(values, values + (count > 0 ? count : 0));
}

} // namespace Morvane
